// Runs many independent, pure pieces of work (one run per chain condition) on several threads. Each piece
// writes only its own slot, so the results do not depend on the number of threads or the order the
// threads happen to take them in. The calling thread works too and, between pieces, reports progress so
// a screen can keep its events flowing and notice a Cancel.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

namespace lw::sim {

struct PoolOptions {
    int threads = 1; // 0: one per hardware thread
    // Set by another thread (or by the tick) to stop: no new piece starts once it is seen.
    const std::atomic<bool>* cancel = nullptr;
    // Called on the calling thread with the number of pieces done, at most every tickEvery and once at the
    // end. It may set the cancel flag.
    std::function<void(long done)> tick;
    std::chrono::milliseconds tickEvery{20};
};

// Calls work(i) once for every i in [0, count) unless cancelled first; returns how many pieces ran.
// work must be safe to call from several threads at once for different i.
long runPieces(long count, const std::function<void(long index)>& work, const PoolOptions& options);

// The threads a request of 0 (or less) means.
int poolThreads(int requested);

} // namespace lw::sim
