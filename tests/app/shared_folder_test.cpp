// Two copies of the program on one program folder: the folder lock, the history merge, and two writers at
// once losing and mixing nothing.
#include "app/shared_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sstream>
#include <thread>
#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/run_driver.h"
#include "app/session.h"
#include "app/startup.h"
#include "base/folder_lock.h"
#include "base/text_io.h"
#include "files/configuration.h"
#include "support/test_support.h"

namespace lw::cli {
int cmdCalc(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
            std::ostream& err);
}

namespace lw::app {
namespace {

using namespace std::chrono_literals;

int processId() {
#ifdef _WIN32
    return ::_getpid();
#else
    return ::getpid();
#endif
}

TEST(FolderLock, OneHolderAtATimeAndAKilledHolderLeavesNoLock) {
    test::TempDir dir;
    {
        base::FolderLock first = base::FolderLock::acquire(dir.path(), 1s);
        ASSERT_TRUE(first.held());
        std::string why;
        base::FolderLock second = base::FolderLock::acquire(dir.path(), 50ms, &why);
        EXPECT_FALSE(second.held());
        EXPECT_NE(why.find("busy"), std::string::npos) << why;
        EXPECT_NE(why.find("process " + std::to_string(processId())), std::string::npos) << why;
    }
    EXPECT_TRUE(base::FolderLock::acquire(dir.path(), 50ms).held()) << "released when its holder went";

    // A copy killed while it holds the lock leaves the lock file behind, and the next copy takes it at once.
#ifndef _WIN32 // Windows has no fork; the system drops a killed process's LockFileEx locks with its handles
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        base::FolderLock held = base::FolderLock::acquire(dir.path(), 1s);
        const char c = held.held() ? 'y' : 'n';
        static_cast<void>(::write(ready[1], &c, 1));
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_FALSE(base::FolderLock::acquire(dir.path(), 20ms).held());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / base::kFolderLockFileName));
    EXPECT_TRUE(base::FolderLock::acquire(dir.path(), 200ms).held());
#endif

    std::string why;
    EXPECT_FALSE(base::FolderLock::acquire(dir.path() / "missing", 10ms, &why).held());
    EXPECT_NE(why.find("Cannot open the lock file"), std::string::npos) << why;
}

TEST(HistoryMerge, AnotherCopysRunsAreNeverLost) {
    files::HistoryFields base, mine, theirs;
    mine.history[0].title = "mine";
    theirs.history[0].title = "theirs";
    struct Case {
        const files::HistoryFields* mine;
        const files::HistoryFields* theirs;
        const files::HistoryFields* expected;
    } cases[] = {
        {&base, &base, &base},     // nobody changed anything
        {&mine, &base, &mine},     // only this copy changed it (a mark set on the history screen)
        {&base, &theirs, &theirs}, // another copy appended a run
        {&mine, &theirs, &theirs}, // both: this copy's runs were written as they were made
    };
    for (const auto& c : cases)
        EXPECT_EQ(&files::mergeHistory(base, *c.mine, *c.theirs), c.expected);
}

// A session on the folder whose run is scripted: each run's ET names its writer and its number.
struct Writer {
    Session session;
    test::ScriptedPrompter prompter;
    explicit Writer(const std::filesystem::path& home) {
        session.programFolder = home;
        startUp(session, prompter);
        session.current.vehiclePath = home / "LWPFiles" / "My-Cars" / "Untitled";
        auto& t = session.specs;
        t.set(spec::kMenuEngine, 1, "350");
        t.set(spec::kMenuEngine, 4, "300");
        t.set(spec::kMenuEngine, 5, "5000");
        t.set(spec::kMenuTransmission, 12, "2.5");
        t.set(spec::kMenuVehicle, 0, "3400");
        t.set(spec::kMenuConditions, 1, "29.92");
        t.set(spec::kMenuConditions, 2, "60");
        t.set(spec::kMenuConditions, 39, "NONE");
    }
    bool run(const std::string& et) {
        CalcOptions o;
        o.run = [et](const spec::SpecTable&, const spec::PowerCurveTable&, const sim::RunContext&,
                     sim::RunObserver*) {
            sim::RunResult r;
            r.code = 9;
            r.trace.lastRow = 9;
            r.summary.et = et;
            r.summary.mph = 98.76f;
            r.summary.sixtyFtS = 2.051;
            r.summary.raceLengthFt = 1320;
            r.samples.rows.assign(3, sim::GraphRow{});
            r.samples.lastRow = 2;
            return r;
        };
        return calculatePerformance(session, prompter, o).historyWritten;
    }
};

// Every listed entry has its own record whose ET is the entry's, and the ETs are exactly the ones made.
void expectHistoryHolds(const std::filesystem::path& home, const std::set<std::string>& made) {
    files::Configuration config;
    ASSERT_EQ(files::readConfiguration(home, config), 0);
    std::set<std::string> listed, numbers;
    for (const auto& slot : config.history) {
        if (slot.raceLengthFt == 0) continue;
        EXPECT_TRUE(listed.insert(slot.et).second) << "listed twice: " << slot.et;
        EXPECT_TRUE(numbers.insert(slot.fileNumber).second) << "file number used twice: " << slot.fileNumber;
        const auto record = base::readLines(home / "LWHISTRY" / slot.fileNumber);
        ASSERT_TRUE(record && record->size() > 1) << slot.fileNumber;
        EXPECT_EQ((*record)[1], slot.et) << "record " << slot.fileNumber << " belongs to another run";
        const auto plt = base::readBytes(home / "LWHISTRY" / (slot.fileNumber + ".plt"));
        ASSERT_TRUE(plt) << slot.fileNumber;
        EXPECT_NE(plt->find("ET: " + slot.et), std::string::npos) << "graph file of another run";
    }
    EXPECT_EQ(listed, made);
}

TEST(TwoWriters, ThreadsAppendingAtOnceLoseAndMixNothing) {
    test::TempDir home;
    constexpr int kRuns = 12; // two writers fill 24 of the 25 slots: nothing is dropped for room
    std::set<std::string> made;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kRuns; ++i)
            made.insert(std::to_string(10 + w) + "." + (i < 10 ? "0" : "") + std::to_string(i));
    Writer a(home.path()), b(home.path());
    auto work = [](Writer& writer, int w, int& written) {
        for (int i = 0; i < kRuns; ++i)
            written += writer.run(std::to_string(10 + w) + "." + (i < 10 ? "0" : "") + std::to_string(i));
    };
    int writtenA = 0, writtenB = 0;
    std::thread ta(work, std::ref(a), 0, std::ref(writtenA));
    std::thread tb(work, std::ref(b), 1, std::ref(writtenB));
    ta.join();
    tb.join();
    EXPECT_EQ(writtenA + writtenB, 2 * kRuns) << (a.prompter.texts().empty() ? "" : a.prompter.texts()[0]);
    expectHistoryHolds(home.path(), made);

    // A window that was open all along quits after both: its configuration keeps their runs.
    Session window;
    window.programFolder = home.path();
    test::ScriptedPrompter quiet;
    files::Configuration before;
    ASSERT_EQ(files::readConfiguration(home.path(), before), 0);
    window.config.graphStyle = 3; // a setting of the window's own
    rememberHistoryOnDisk(window);
    a.run("09.99");
    made.insert("09.99");
    quiet.push(base::Answer::Yes);
    ASSERT_EQ(runExitSequence(window, quiet), ExitOutcome::Quit);
    expectHistoryHolds(home.path(), made);
    files::Configuration after;
    ASSERT_EQ(files::readConfiguration(home.path(), after), 0);
    EXPECT_EQ(after.graphStyle, 3);
}

TEST(TwoWriters, CommandLineProcessesAtOnceLoseAndMixNothing) {
    test::TempDir home;
    const std::string vehicles[] = {(test::deliveredData() / "LWPFiles" / "EXAMPLES" / "BRACKET").string(),
                                    (test::deliveredData() / "LWPFiles" / "EXAMPLES" / "V8AUTO").string()};
    {
        std::ostringstream out, err; // fills the program folder before the race starts
        ASSERT_EQ(cli::cmdCalc({vehicles[0]}, home.path().string(), out, err), 0) << err.str();
    }
#ifdef _WIN32
    GTEST_SKIP() << "two processes at once need fork, which Windows lacks";
#else
    constexpr int kRuns = 6;
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        children[w] = ::fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            int failures = 0;
            for (int i = 0; i < kRuns; ++i) {
                std::ostringstream out, err;
                failures += cli::cmdCalc({vehicles[w], "--history"}, home.path().string(), out, err) != 0;
            }
            ::_exit(failures);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    files::Configuration config;
    ASSERT_EQ(files::readConfiguration(home.path(), config), 0);
    int perVehicle[2] = {0, 0};
    std::set<std::string> ets[2];
    std::set<std::string> numbers;
    for (const auto& slot : config.history) {
        if (slot.raceLengthFt == 0) continue;
        EXPECT_TRUE(numbers.insert(slot.fileNumber).second) << slot.fileNumber;
        const bool bracket = slot.title.rfind("bracket:", 0) == 0;
        ++perVehicle[bracket ? 0 : 1];
        // The record is the entry's own vehicle with the entry's ET.
        const auto record = base::readLines(home.path() / "LWHISTRY" / slot.fileNumber);
        ASSERT_TRUE(record && record->size() > 1);
        EXPECT_EQ((*record)[1], slot.et) << slot.title;
        ets[bracket ? 0 : 1].insert(slot.et);
    }
    EXPECT_EQ(perVehicle[0], kRuns);
    EXPECT_EQ(perVehicle[1], kRuns);
    // One vehicle, one time: an entry listing the other's record would show the other's ET.
    EXPECT_EQ(ets[0], std::set<std::string>{"11.01"});
    EXPECT_EQ(ets[1].size(), 1u);
    EXPECT_EQ(ets[1].count("11.01"), 0u);
#endif
}

} // namespace
} // namespace lw::app
