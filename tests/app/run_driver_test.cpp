/*
 * Tests calculatePerformance, the driver that checks a session's inputs, runs the simulation,
 * applies the run's edits to the spec and curve tables, shows its messages, and records history
 * and the working copy. CalcDriver replaces the simulation with a scripted RunResult and replaces
 * the savers with hooks that log their calls. It also fixes the clock, so history titles and file
 * numbers can be predicted. CalcDriverReal runs the real simulation on a delivered example to
 * check cancellation and the result file an unattended run writes.
 */
#include "app/run_driver.h"

#include <gtest/gtest.h>

#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "support/test_support.h"

namespace lw::sim {
namespace {

using spec::kMenuConditions;
using spec::kMenuEngine;
using spec::kMenuTransmission;
using spec::kMenuVehicle;

// A session whose specs pass the checks, and a scripted run standing in for the simulation.
struct CalcDriver : ::testing::Test {
    test::TempDir home;
    app::Session session;
    test::ScriptedPrompter prompter;
    std::vector<std::string> savedRecords;
    int workingCopies = 0;
    RunResult scripted;

    void SetUp() override {
        session.programFolder = home.path();
        session.current.vehiclePath = home.path() / "LWPFiles" / "EXAMPLES" / "Stock35";
        auto& t = session.specs;
        t.set(kMenuEngine, 0, "0");
        t.set(kMenuEngine, 1, "350");
        t.set(kMenuEngine, 4, "300");
        t.set(kMenuEngine, 5, "5000");
        t.set(kMenuTransmission, 0, "0");
        t.set(kMenuTransmission, 12, "2.5");
        t.set(kMenuTransmission, 13, "1.6");
        t.set(kMenuTransmission, 14, "1");
        t.set(kMenuVehicle, 0, "3400");
        t.set(kMenuConditions, 0, "0");
        t.set(kMenuConditions, 1, "29.92");
        t.set(kMenuConditions, 2, "60");
        t.set(kMenuConditions, 3, "50");
        t.set(kMenuConditions, 39, "NONE");

        // The code equals trace.lastRow; a later test sets code 1 for a run too short to keep in
        // history.
        scripted.code = 9;
        scripted.trace.lastRow = 9;
        // The gear text " 3" appears verbatim in the unattended result file.
        scripted.trace.rows[9].text[kColGear] = " 3";
        scripted.summary.et = "14.21";
        scripted.summary.mph = 98.76;
        scripted.summary.sixtyFtS = 2.051;
        scripted.summary.raceLengthFt = 1320;
        scripted.summary.densityAltitudeFt = 1000;
        scripted.summary.dryDensityAltitudeFt = 900;
        scripted.samples.rows.assign(3, GraphRow{});
        scripted.samples.lastRow = 2;
        // One edit is addressed by cell index with row and column -1, the other by curve row 2,
        // column 0 with cell index -1; both must reach the session.
        scripted.edits.push_back({spec::cellIndex(kMenuTransmission, 5), -1, -1, "160.0"});
        scripted.edits.push_back({-1, 2, 0, "4001"});
    }

    app::CalcOptions options(bool unattended = false) {
        app::CalcOptions o;
        o.unattended = unattended;
        // A fixed clock makes the history title predictable.
        o.clock = results::LocalTime{2026, 12, 12, 21, 5, 6};
        o.run = [this](const spec::SpecTable&, const spec::PowerCurveTable&, const RunContext& ctx,
                       RunObserver*) {
            lastContext = ctx;
            return scripted;
        };
        app::CalcPersistence p;
        p.saveHistoryRecord = [this](app::Session&, base::Prompter&, const results::HistoryEntry& e,
                                     const std::string& plt) {
            // Each save is logged as its file number plus the first 14 characters of the plt text,
            // which is the header line with its CR LF.
            savedRecords.push_back(e.fileNumber + "|" + plt.substr(0, 14));
            return true;
        };
        p.saveWorkingCopy = [this](app::Session&, base::Prompter&) {
            ++workingCopies;
            return true;
        };
        o.persistence = p;
        return o;
    }
    // Keeps the last run's context so that tests can check which caller kind the driver passed.
    RunContext lastContext;
};

TEST_F(CalcDriver, FinishedRunIsPublishedWithHistoryAndWorkingCopy) {
    scripted.messages.push_back({"Converter Too Tight for Engine", "text"});
    auto out = calculatePerformance(session, prompter, options());
    EXPECT_EQ(out.code, 9);
    EXPECT_TRUE(session.calc.hasResult);
    EXPECT_EQ(session.calc.last.summary.et, "14.21");
    // The run's edits reach the session's tables.
    EXPECT_EQ(session.specs.get(kMenuTransmission, 5), "160.0");
    EXPECT_EQ(session.curveTable.cell(2, 0), "4001");
    // Its message was shown as a plain OK box.
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Converter Too Tight for Engine");
    // History slot 0, its record and the working copy.
    EXPECT_EQ(session.config.history[0].title, "stock35: Sat Dec 12 26  9:05 pm");
    EXPECT_EQ(session.config.history[0].et, "14.21");
    EXPECT_EQ(session.config.historyTimers[0].timerCondition, "NONE");
    EXPECT_EQ(session.calc.last.summary.summaryLine,
              "ET: 14.21    MPH: 98.76    60 ft: 2.05    Ft: 1320    Dens Alt:  1000    Dry Dens Alt: 900");
    EXPECT_EQ(savedRecords, std::vector<std::string>{"1|LWP-KVN*2.00\r\n"});
    EXPECT_EQ(workingCopies, 1);
    EXPECT_EQ(lastContext.caller, CallerKind::Normal);

    // A second run takes the next file number.
    calculatePerformance(session, prompter, options());
    // The second run takes record 2 and moves the first entry into slot 1, which keeps its file
    // number 1.
    EXPECT_EQ(savedRecords.back().substr(0, 2), "2|");
    EXPECT_EQ(session.config.history[1].title, "stock35: Sat Dec 12 26  9:05 pm");
    EXPECT_EQ(session.config.history[1].fileNumber, "1");
}

TEST_F(CalcDriver, DefaultPersistenceWritesRecordCompanionAndWorkingCopy) {
    session.current.vehicleComment = "my car\r\n";
    auto o = options();
    // Without persistence hooks the driver uses its own savers: the record goes to LWHISTRY/1 and
    // its companion to 1.plt.
    o.persistence.reset();
    auto out = calculatePerformance(session, prompter, o);
    EXPECT_TRUE(out.historyWritten) << (prompter.asked().empty() ? "" : prompter.asked()[0].text);
    EXPECT_TRUE(out.workingCopySaved);
    const std::string record = test::readText(home.path() / "LWHISTRY" / "1");
    // 34 characters: header (14), ET (7), MPH (7), and the 60 ft time 2.051 rounded to 2.05 (6).
    EXPECT_EQ(record.substr(0, 34), "LWP-KVN*2.00\r\n14.21\r\n98.76\r\n2.05\r\n");
    const std::string plt = test::readText(home.path() / "LWHISTRY" / "1.plt");
    EXPECT_EQ(plt.substr(0, 20), "LWP-KVN*2.00\r\n0\r\n2\r\n");
    // The plt file ends with the vehicle comment.
    EXPECT_EQ(plt.substr(plt.size() - 10), "\r\nmy car\r\n");
    EXPECT_TRUE(std::filesystem::exists(home.path() / "dpcurveh.kvn"));
}

TEST_F(CalcDriver, NoHistoryForOneRowRunsOrOtherCallers) {
    scripted.code = 1;
    // Code 1 is a one-row run, so it leaves no history.
    calculatePerformance(session, prompter, options());
    scripted.code = 9;
    auto o = options();
    o.context.caller = CallerKind::MatchSearch;
    calculatePerformance(session, prompter, o);
    o.context.caller = CallerKind::Chain;
    calculatePerformance(session, prompter, o);
    EXPECT_TRUE(savedRecords.empty());
    EXPECT_EQ(workingCopies, 0);
    // A race length of 0 in slot 0 shows that no history entry was ever filled.
    EXPECT_EQ(session.config.history[0].raceLengthFt, 0.0f);
    EXPECT_EQ(session.calc.last.code, 9) << "the match search still reads the published run";

    o.context.caller = CallerKind::Prediction; // a prediction's run is a single run of its own
    calculatePerformance(session, prompter, o);
    // Only the prediction's run writes a record.
    EXPECT_EQ(savedRecords.size(), 1u);
}

TEST_F(CalcDriver, ChecksStopBeforeTheRun) {
    // A zero in engine cell 4 fails the input checks; the unattended refusal below names the
    // missing power curve.
    session.specs.set(kMenuEngine, 4, "0");
    bool ran = false;
    auto o = options();
    o.run = [&](const spec::SpecTable&, const spec::PowerCurveTable&, const RunContext&, RunObserver*) {
        ran = true;
        return scripted;
    };
    auto out = calculatePerformance(session, prompter, o);
    EXPECT_TRUE(out.refusedByChecks);
    EXPECT_EQ(out.code, kResultRefused);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(session.calc.hasResult);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Problem with Inputs");
    // An attended refusal writes no LapDtOut.txt.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "LapDtOut.txt"));
}

TEST_F(CalcDriver, UnattendedRunWritesTheResultFileInsteadOfHistory) {
    scripted.messages.push_back({"", "too loose"});
    session.specs.set(kMenuConditions, 1, "28"); // a barometer warning goes to the log, not to a box
    // An unattended run uses the Batch caller, shows no boxes and writes LapDtOut.txt in place of
    // history.
    auto out = calculatePerformance(session, prompter, options(true));
    EXPECT_EQ(out.code, 9);
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_TRUE(out.batchFileWritten);
    EXPECT_EQ(lastContext.caller, CallerKind::Batch);
    EXPECT_TRUE(savedRecords.empty());
    const std::string text = test::readText(home.path() / "LapDtOut.txt");
    EXPECT_EQ(text.substr(0, 7), "14.21\r\n");
    // After the gear and vehicle name, the messages follow joined by CR pairs, and the untitled
    // message closes the file.
    EXPECT_NE(text.find("\r\n 3\r\n0\r\nStock35\r\n\r\r\r\rThe Corr. Barometric"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 13), "\r\rtoo loose\r\n");

    // Refused by the checks: the zero form, with the altitudes of the weather just evaluated.
    session.specs.set(kMenuEngine, 4, "0");
    out = calculatePerformance(session, prompter, options(true));
    EXPECT_TRUE(out.refusedByChecks);
    const std::string refused = test::readText(home.path() / "LapDtOut.txt");
    // The first three lines are zero.
    EXPECT_EQ(refused.substr(0, 9), "0\r\n0\r\n0\r\n");
    // The weight and the vehicle name still appear after the zeros.
    EXPECT_NE(refused.find("\r\n0\r\n3400\r\n0\r\n0\r\nStock35\r\n"), std::string::npos) << refused;
    EXPECT_NE(refused.find("Launchwise calculations can not be done due to:\r\rThere is no power curve"),
              std::string::npos);
    EXPECT_TRUE(prompter.asked().empty());
}

} // namespace
} // namespace lw::sim

namespace lw::sim {
namespace {

// The real simulation behind the driver, on a delivered example.
struct CalcDriverReal : ::testing::Test {
    test::TempDir home;
    app::Session session;
    test::ScriptedPrompter prompter;

    void SetUp() override {
        session.programFolder = home.path();
        session.dataRoot = home.path();
        ASSERT_TRUE(app::readVehicleFile(session, prompter, files::FileKind::Vehicle,
                                         app::ReadMode::ChosenFile,
                                         test::deliveredData() / "LWPFiles" / "EXAMPLES" / "V8AUTO"));
    }
};

// An observer that reports cancelled from the start; calls counts progress reports.
struct CancelAtOnce : RunObserver {
    int calls = 0;
    void progress(double) override { ++calls; }
    bool cancelled() const override { return true; }
};

TEST_F(CalcDriverReal, CancelEndsTheRunAndChangesNothing) {
    // A finished run first, so there are published results that a cancelled run must leave alone.
    ASSERT_GT(calculatePerformance(session, prompter, app::CalcOptions{}).code, 1);
    const std::string publishedEt = session.calc.last.summary.et;
    const spec::SpecTable specsBefore = session.specs;
    const auto historyBefore = session.config.history[0].raceLengthFt;
    // LWHISTRY is removed, so any record the cancelled run wrote would show up as a new file 1.
    std::filesystem::remove_all(home.path() / "LWHISTRY");

    CancelAtOnce observer;
    app::CalcOptions o;
    o.observer = &observer;
    const auto out = calculatePerformance(session, prompter, o);
    // A cancelled run returns the refused code and leaves the published ET, specs and history slot
    // as they were.
    EXPECT_EQ(out.code, kResultRefused);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(session.calc.last.summary.et, publishedEt);
    EXPECT_EQ(session.specs, specsBefore);
    EXPECT_FALSE(out.historyWritten);
    EXPECT_FALSE(std::filesystem::exists(home.path() / "LWHISTRY" / "1"));
    EXPECT_EQ(session.config.history[0].raceLengthFt, historyBefore);
}

TEST_F(CalcDriverReal, UnattendedRunWritesElevenLines) {
    app::CalcOptions o;
    o.unattended = true;
    const auto out = calculatePerformance(session, prompter, o);
    ASSERT_GT(out.code, 1);
    auto lines = base::readLines(home.path() / "LapDtOut.txt");
    ASSERT_TRUE(lines);
    // The file has exactly eleven lines. Its first line is the session's published ET, so the file
    // and the session agree.
    ASSERT_EQ(lines->size(), 11u);
    EXPECT_EQ((*lines)[0], session.calc.last.summary.et);
    EXPECT_EQ((*lines)[5], "1320");
    EXPECT_EQ((*lines)[6], "4280");
    EXPECT_EQ((*lines)[8], "1"); // torque converter
    EXPECT_EQ((*lines)[9], "V8AUTO");
    EXPECT_FALSE(std::filesystem::exists(home.path() / "LWHISTRY" / "1"))
        << "an unattended run keeps no history";
    EXPECT_TRUE(prompter.asked().empty());
}

} // namespace
} // namespace lw::sim
