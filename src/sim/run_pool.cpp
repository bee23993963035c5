/*
 * Hands the indices [0, count) out from one shared atomic counter to helper threads and to the
 * calling thread, and each runs work on the index it took until the counter passes count or the
 * cancel flag is seen. Only the calling thread calls tick, at most once per tickEvery. When it can
 * take no more pieces, it polls until every piece already taken is done, then joins the helpers
 * and reports the final count.
 */
#include "sim/run_pool.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace lw::sim {

int poolThreads(int requested) {
    if (requested > 0) return requested;
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when it cannot tell; that case falls back to a single
    // thread.
    return n == 0 ? 1 : static_cast<int>(n);
}

long runPieces(long count, const std::function<void(long index)>& work, const PoolOptions& options) {
    // Zero or negative counts start no thread and never call tick.
    if (count <= 0) return 0;
    std::atomic<long> next{0};
    std::atomic<long> done{0};
    auto stopped = [&options] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };
    auto take = [&]() -> long {
        if (stopped()) return -1;
        const long i = next.fetch_add(1, std::memory_order_relaxed);
        // The counter keeps growing past count, because each thread's last take overshoots. Each
        // index below count is still handed out exactly once.
        return i < count ? i : -1;
    };

    // There are never more threads than pieces: count 3 with 8 requested gives 3 threads, the
    // caller plus 2 helpers.
    const int threads = static_cast<int>(std::min<long>(poolThreads(options.threads), count));
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(std::max(0, threads - 1)));
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back([&] {
            for (long i = take(); i >= 0; i = take()) {
                work(i);
                done.fetch_add(1, std::memory_order_release);
            }
        });

    using Clock = std::chrono::steady_clock;
    auto lastTick = Clock::now();
    for (long i = take(); i >= 0; i = take()) {
        work(i);
        done.fetch_add(1, std::memory_order_release);
        if (options.tick && Clock::now() - lastTick >= options.tickEvery) {
            options.tick(done.load(std::memory_order_acquire));
            lastTick = Clock::now();
        }
    }
    // The helpers finish the pieces they hold (one run each, well under the cancel budget); meanwhile the
    // calling thread keeps reporting.
    while (done.load(std::memory_order_acquire) < std::min(next.load(), count)) {
        if (options.tick && Clock::now() - lastTick >= options.tickEvery) {
            options.tick(done.load(std::memory_order_acquire));
            lastTick = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (auto& h : helpers)
        h.join();
    const long ran = done.load(std::memory_order_acquire);
    if (options.tick) options.tick(ran);
    return ran;
}

} // namespace lw::sim
