// lw_fuzz: the deterministic fuzz harness. Mutates the delivered files with a fixed seed and runs each
// reader of the program on them; a crash or sanitizer report ends the process (naming the case), any other
// finding (time limit, absurd success, silent refusal, lost data) is listed and fails the run.
//
//   lw_fuzz [--reader NAME]... [--cases N] [--first K] [--seed S] [--case K] [--time-limit-ms MS]
//           [--save DIR]
//   lw_fuzz --reader NAME --case K --emit FILE            write case K's bytes instead of running it
//   lw_fuzz --reader NAME --input FILE [--target NAME]   one file as it is
//   lw_fuzz --fixtures DIR                               every DIR/<reader>/<target>--<what> file
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "fuzz/mutate.h"
#include "fuzz/readers.h"

#if defined(__SANITIZE_ADDRESS__)
#define LW_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LW_FUZZ_ASAN 1
#endif
#endif
#ifdef LW_FUZZ_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

// An undefined-behaviour report aborts with its stack, so the harness can name the case it came from.
extern "C" const char* __ubsan_default_options() {
    return "abort_on_error=1:print_stacktrace=1";
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lw::fuzz::Reader;
using lw::fuzz::Seed;

// The case being run, for the report of a crash (written before each case, read by the death handlers).
char g_current[1024] = "no case started";

void describeCurrent(const std::string& text) {
    std::snprintf(g_current, sizeof g_current, "%s", text.c_str());
}

void reportDeath() {
    const char head[] = "\nlw_fuzz: the process died in ";
    (void)!write(2, head, sizeof head - 1);
    (void)!write(2, g_current, std::strlen(g_current));
    (void)!write(2, "\n", 1);
}

void onSignal(int sig) {
    reportDeath();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void installDeathReports() {
    // Address reports end through the sanitizer's death callback; undefined-behaviour reports abort (see
    // below), and without the address sanitizer the faults arrive as signals.
#ifdef LW_FUZZ_ASAN
    __sanitizer_set_death_callback(reportDeath);
    std::signal(SIGABRT, onSignal);
#else
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(sig, onSignal);
#endif
    std::set_terminate([] {
        reportDeath();
        std::abort();
    });
}

// Ends the process when one case runs far past its limit: a hang must name its case, not wait for ctest.
class Watchdog {
public:
    explicit Watchdog(std::chrono::milliseconds hangLimit)
        : m_limit(hangLimit), m_thread([this] { loop(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    void start() {
        std::lock_guard<std::mutex> l(m_mutex);
        m_started = Clock::now();
        m_running = true;
        m_cv.notify_all();
    }
    void stop() {
        std::lock_guard<std::mutex> l(m_mutex);
        m_running = false;
    }

private:
    void loop() {
        std::unique_lock<std::mutex> l(m_mutex);
        while (!m_stop) {
            m_cv.wait_for(l, std::chrono::milliseconds(200));
            if (m_running && Clock::now() - m_started > m_limit) {
                std::fprintf(stderr, "\nlw_fuzz: hang: still running after %lld ms: %s\n",
                             static_cast<long long>(m_limit.count()), g_current);
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }
    std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    Clock::time_point m_started;
    bool m_running = false;
    bool m_stop = false;
    std::thread m_thread;
};

struct Options {
    std::vector<std::string> readers;
    long cases = 500;
    uint64_t seed = 20240612;
    long only = -1;
    long first = 0;
    long timeLimitMs = 2000;
    std::string saveDir;
    std::string input;
    std::string target;
    std::string fixtures;
    std::string emit; // write the case's bytes here instead of running it
};

void usage() {
    std::cerr << "usage: lw_fuzz [--reader NAME]... [--cases N] [--first K] [--seed S] [--case K] "
                 "[--time-limit-ms MS] [--save DIR]\n"
                 "       lw_fuzz --reader NAME --case K --emit FILE\n"
                 "       lw_fuzz --reader NAME --input FILE [--target NAME]\n"
                 "       lw_fuzz --fixtures DIR\n"
                 "       lw_fuzz --list\n";
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Tally {
    long cases = 0;
    long refused = 0;
    long failures = 0;
    long overTime = 0;
    long absurd = 0;
    double slowestS = 0;
    std::string slowest;
};

class Harness {
public:
    Harness(const Options& o, Watchdog& dog) : m_o(o), m_dog(dog) {}

    // One case: runs it, times it, and reports what the judge or the clock found. True when it passed.
    bool runCase(Reader& r, const Seed& seed, const std::string& bytes, const std::string& label,
                 Tally& tally) {
        describeCurrent(r.name() + " " + label);
        lw::fuzz::Outcome out;
        const auto t0 = Clock::now();
        m_dog.start();
        try {
            out = r.run(seed, bytes);
        } catch (const std::exception& e) {
            out.failures.push_back(std::string("exception: ") + e.what());
        } catch (...) {
            out.failures.push_back("exception of unknown type");
        }
        m_dog.stop();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        ++tally.cases;
        if (out.refused) ++tally.refused;
        if (s > tally.slowestS) {
            tally.slowestS = s;
            tally.slowest = label;
        }
        if (s * 1000 > static_cast<double>(m_o.timeLimitMs)) {
            out.failures.push_back("time limit: took " + std::to_string(s) + " s");
            ++tally.overTime;
        }
        for (const auto& f : out.failures)
            if (f.rfind("absurd success", 0) == 0) ++tally.absurd;
        if (out.failures.empty()) return true;
        ++tally.failures;
        for (const auto& f : out.failures)
            std::cout << "FAIL " << r.name() << " " << label << ": " << f << "\n";
        if (!m_o.saveDir.empty()) {
            fs::create_directories(m_o.saveDir);
            std::string name = label.substr(0, label.find(" ("));
            std::replace(name.begin(), name.end(), ' ', '-');
            const fs::path p = fs::path(m_o.saveDir) / (r.name() + "-" + name);
            std::ofstream(p, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            std::cout << "     saved as " << p.string() << "\n";
        }
        std::cout.flush();
        return false;
    }

    // Cases 0..N-1 of a reader: case k mutates seed k mod (number of seeds) with its own generator, so any
    // case can be run again alone with --case k.
    Tally campaign(Reader& r) {
        Tally tally;
        const auto& seeds = r.seeds();
        std::vector<std::string> originals;
        for (const auto& s : seeds)
            originals.push_back(readFile(s.source));
        const uint64_t readerSeed = lw::fuzz::mixSeed(m_o.seed, lw::fuzz::hashText(r.name()));
        const long first = m_o.only >= 0 ? m_o.only : m_o.first;
        const long end = m_o.only >= 0 ? m_o.only + 1 : m_o.cases;
        for (long k = first; k < end; ++k) {
            const size_t i = static_cast<size_t>(k) % seeds.size();
            lw::fuzz::Rng rng(lw::fuzz::mixSeed(readerSeed, static_cast<uint64_t>(k)));
            std::vector<std::string> applied;
            const std::string bytes = lw::fuzz::mutate(originals[i], rng, applied);
            std::string label = "case " + std::to_string(k) + " (" + seeds[i].source.filename().string();
            for (const auto& a : applied)
                label += "; " + a;
            label += ")";
            if (!m_o.emit.empty()) {
                std::ofstream(m_o.emit, std::ios::binary)
                    .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                std::cout << label << "\n";
                continue;
            }
            runCase(r, seeds[i], bytes, label, tally);
        }
        return tally;
    }

private:
    const Options& m_o;
    Watchdog& m_dog;
};

void printTally(const Reader& r, const Tally& t, double seconds) {
    std::cout << r.name() << ": " << t.cases << " cases (" << t.refused << " refused) in " << seconds
              << " s; slowest " << t.slowestS << " s; failures " << t.failures << " (time limit "
              << t.overTime << ", absurd success " << t.absurd << ")\n";
    if (!t.slowest.empty() && t.slowestS > 0.2) std::cout << "  slowest: " << t.slowest << "\n";
    std::cout.flush();
}

const Seed* seedNamed(const Reader& r, const std::string& name) {
    for (const auto& s : r.seeds())
        if (s.source.filename().string() == name || s.target == name) return &s;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--reader")
            o.readers.push_back(next());
        else if (a == "--cases")
            o.cases = std::stol(next());
        else if (a == "--seed")
            o.seed = std::stoull(next());
        else if (a == "--case")
            o.only = std::stol(next());
        else if (a == "--first")
            o.first = std::stol(next());
        else if (a == "--time-limit-ms")
            o.timeLimitMs = std::stol(next());
        else if (a == "--save")
            o.saveDir = next();
        else if (a == "--input")
            o.input = next();
        else if (a == "--target")
            o.target = next();
        else if (a == "--fixtures")
            o.fixtures = next();
        else if (a == "--emit")
            o.emit = next();
        else if (a == "--list")
            list = true;
        else {
            usage();
            return 2;
        }
    }
    installDeathReports();
    lw::fuzz::Workspace ws;
    auto readers = lw::fuzz::makeReaders(ws);
    if (list) {
        for (const auto& r : readers)
            std::cout << r->name() << "  " << r->summary() << " (" << r->seeds().size() << " seed files)\n";
        return 0;
    }
    // A case far over its limit is a hang: stop there and name it.
    Watchdog dog(std::chrono::milliseconds(std::max(10000L, 5 * o.timeLimitMs)));
    Harness h(o, dog);
    const auto chosen = [&](const Reader& r) {
        return o.readers.empty() ||
               std::find(o.readers.begin(), o.readers.end(), r.name()) != o.readers.end();
    };
    for (const auto& n : o.readers)
        if (std::none_of(readers.begin(), readers.end(), [&](const auto& r) { return r->name() == n; })) {
            std::cerr << "lw_fuzz: no reader '" << n << "' (--list names them)\n";
            return 2;
        }

    long failures = 0;
    if (!o.input.empty() || !o.fixtures.empty()) {
        // Files as they are: one given file, or the regression fixtures of every reader.
        std::vector<std::pair<Reader*, fs::path>> work;
        for (auto& r : readers) {
            if (!o.input.empty()) {
                if (chosen(*r) && !o.readers.empty()) work.push_back({r.get(), o.input});
                continue;
            }
            const fs::path dir = fs::path(o.fixtures) / r->name();
            if (!fs::is_directory(dir)) continue;
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(dir))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files)
                work.push_back({r.get(), f});
        }
        if (work.empty()) {
            std::cerr << "lw_fuzz: nothing to run (--input needs --reader)\n";
            return 2;
        }
        Tally tally;
        for (auto& [r, file] : work) {
            // The target is named by --target, or by the fixture's name before "--".
            std::string target = o.target;
            if (target.empty()) {
                const std::string n = file.filename().string();
                const size_t cut = n.find("--");
                target = cut == std::string::npos ? "" : n.substr(0, cut);
            }
            const Seed* seed = target.empty() ? &r->seeds().front() : seedNamed(*r, target);
            if (!seed) {
                std::cerr << "lw_fuzz: reader " << r->name() << " reads no file named '" << target << "'\n";
                return 2;
            }
            if (!h.runCase(*r, *seed, readFile(file), file.filename().string(), tally)) ++failures;
        }
        std::cout << tally.cases << " files, " << failures << " failed\n";
        return failures ? 1 : 0;
    }

    for (auto& r : readers) {
        if (!chosen(*r)) continue;
        const auto t0 = Clock::now();
        const Tally t = h.campaign(*r);
        printTally(*r, t, std::chrono::duration<double>(Clock::now() - t0).count());
        failures += t.failures;
    }
    return failures ? 1 : 0;
}
