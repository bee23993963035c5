#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "base/text_number.h"
#include "sim/run_loop.h"
#include "sim/run_test_vehicles.h"

using namespace lw::sim;
using lw::base::val;
using lw::spec::kMenuConditions;
using lw::spec::kMenuDriving;
using lw::spec::kMenuTransmission;
using lw::spec::kMenuVehicle;
using lw::spec::PowerCurveTable;
using lw::spec::SpecTable;

namespace {

RunResult run(const SpecTable& t, RunContext ctx = {}) {
    return runOnce(t, PowerCurveTable{}, ctx);
}

// The properties every finished run must have.
void expectFinishedRunInvariants(const RunResult& r, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_GT(r.code, 0);
    EXPECT_EQ(r.summary.resultCode, r.code);
    EXPECT_EQ(r.trace.lastRow, r.code);
    const TraceRow& fin = r.trace.rows[static_cast<size_t>(r.code)];
    EXPECT_TRUE(fin.written);
    EXPECT_DOUBLE_EQ(fin.values[kColFeet], r.summary.raceLengthFt);
    EXPECT_EQ(r.summary.et, fin.text[kColTime]);
    EXPECT_DOUBLE_EQ(r.summary.etS, val(fin.text[kColTime]));
    double last = -1e9;
    for (int i = 1; i <= r.code; ++i) {
        const TraceRow& row = r.trace.rows[static_cast<size_t>(i)];
        if (!row.written) continue;
        EXPECT_GE(row.values[kColTime], last) << "row " << i;
        last = row.values[kColTime];
        for (double v : row.values)
            EXPECT_TRUE(std::isfinite(v)) << "row " << i;
    }
    const auto& m = r.summary.marks;
    if (r.summary.raceLengthFt == 1320) {
        ASSERT_TRUE(m[kMark60].reached && m[kMark330].reached && m[kMarkEighth].reached &&
                    m[kMark1000].reached);
        EXPECT_LT(m[kMark60].timeS, m[kMark330].timeS);
        EXPECT_LT(m[kMark330].timeS, m[kMarkEighth].timeS);
        EXPECT_LT(m[kMarkEighth].timeS, m[kMark1000].timeS);
        EXPECT_LT(m[kMark1000].timeS, r.summary.etS);
        EXPECT_DOUBLE_EQ(r.summary.sixtyFtS, m[kMark60].timeS);
    }
}

bool sameResults(const RunResult& a, const RunResult& b) {
    if (a.code != b.code || a.trace.lastRow != b.trace.lastRow) return false;
    for (int i = 0; i <= a.trace.lastRow; ++i) {
        const auto& ra = a.trace.rows[static_cast<size_t>(i)];
        const auto& rb = b.trace.rows[static_cast<size_t>(i)];
        if (ra.text != rb.text || ra.values != rb.values) return false;
    }
    return a.summary.et == b.summary.et && a.summary.mph == b.summary.mph &&
           a.summary.sixtyFtS == b.summary.sixtyFtS && a.samples.rows == b.samples.rows;
}

const TraceRow* findRow(const RunResult& r, const std::string& gearText) {
    for (int i = 1; i <= r.trace.lastRow; ++i)
        if (r.trace.rows[static_cast<size_t>(i)].text[kColGear] == gearText)
            return &r.trace.rows[static_cast<size_t>(i)];
    return nullptr;
}

} // namespace

TEST(RunLoop, MotionUsesTheUpdatedSpeed) {
    double v = 0, x = 0;
    advanceMotion(v, x, 32.2, 0.02);
    EXPECT_NEAR(v, 0.644, 1e-12);
    EXPECT_NEAR(x, 0.01932, 1e-12); // 0.02 * 0.644 + 0.5 * 32.2 * 0.0004
}

TEST(RunLoop, TimeStepBySlipState) {
    const double h = 0.02;
    EXPECT_EQ(timeStepFor(h, true, true, false), 0.02);   // launch: clutch slips, tires spin
    EXPECT_EQ(timeStepFor(h, true, false, false), 0.04);  // clutch slips, tires grip
    EXPECT_EQ(timeStepFor(h, false, true, false), 0.04);  // locked, spinning
    EXPECT_EQ(timeStepFor(h, false, false, false), 0.08); // locked and gripping
    EXPECT_EQ(timeStepFor(h, false, false, true), 0.02);  // during a shift
}

TEST(RunLoop, StreetCarsFinishWithinTheSanityBand) {
    struct Case {
        const char* what;
        SpecTable specs;
    } cases[] = {{"manual", lw::test::streetCarManual()}, {"automatic", lw::test::streetCarAutomatic()}};
    for (const auto& c : cases) {
        const RunResult r = run(c.specs);
        expectFinishedRunInvariants(r, c.what);
        // 3500 lb, 350 HP: ET 5.8..6.3 x (W/HP)^(1/3), MPH 225..234 x (HP/W)^(1/3), give or take 10 %.
        const double k = std::cbrt(3500.0 / 350.0);
        EXPECT_GT(r.summary.etS, 5.8 * k * 0.9) << c.what;
        EXPECT_LT(r.summary.etS, 6.3 * k * 1.1) << c.what;
        EXPECT_GT(r.summary.mph, 225 / k * 0.9) << c.what;
        EXPECT_LT(r.summary.mph, 234 / k * 1.1) << c.what;
        EXPECT_EQ(r.trace.rows[static_cast<size_t>(r.code)].text[kColFeet], "1320") << c.what;
    }
}

TEST(RunLoop, TrapSpeedIsTheMeanOverTheLastSixtySixFeet) {
    const RunResult r = run(lw::test::streetCarManual());
    ASSERT_GT(r.code, 0);
    EXPECT_GT(r.summary.trapEntrySpeedFtPerS, 0);
    EXPECT_LT(r.summary.trapEntrySpeedFtPerS, r.summary.finishSpeedFtPerS);
    EXPECT_DOUBLE_EQ(r.summary.mph,
                     (r.summary.trapEntrySpeedFtPerS + r.summary.finishSpeedFtPerS) / 2 / 1.467);
    // A 300 ft race has no trap: the finish speed is reported.
    SpecTable shortRace = lw::test::streetCarManual();
    shortRace.set(kMenuConditions, 7, "5");
    const RunResult s = run(shortRace);
    expectFinishedRunInvariants(s, "300 ft");
    EXPECT_EQ(s.summary.trapEntrySpeedFtPerS, 0);
    EXPECT_DOUBLE_EQ(s.summary.mph, s.summary.finishSpeedFtPerS / 1.467);
}

TEST(RunLoop, SameResultsOnRepeatAndAcrossThreads) {
    const SpecTable manual = lw::test::streetCarManual();
    const SpecTable automatic = lw::test::streetCarAutomatic();
    const RunResult refManual = run(manual);
    const RunResult refAuto = run(automatic);
    EXPECT_TRUE(sameResults(refManual, run(manual)));
    std::vector<RunResult> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = run(i % 2 ? automatic : manual); });
    for (auto& t : threads)
        t.join();
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_TRUE(sameResults(results[i], i % 2 ? refAuto : refManual)) << i;
}

TEST(RunLoop, RolloutRebasesTheEarlierRows) {
    const RunResult r = run(lw::test::streetCarManual()); // 14-inch rollout
    ASSERT_GT(r.code, 2);
    const TraceRow& launch = r.trace.rows[1];
    const TraceRow& ro = r.trace.rows[2];
    EXPECT_EQ(ro.text[kColGear], "RO");
    EXPECT_EQ(ro.text[kColTime], ".00");
    EXPECT_EQ(ro.text[kColFeet], "0");
    EXPECT_LT(launch.values[kColTime], 0);
    EXPECT_EQ(launch.text[kColTime].substr(0, 2), "-.");
    // The 60 ft time counts from the rollout point.
    bool sixtyRow = false;
    for (int i = 3; i <= r.code; ++i) {
        const TraceRow& row = r.trace.rows[static_cast<size_t>(i)];
        if (row.text[kColFeet] == "60") {
            EXPECT_DOUBLE_EQ(row.values[kColTime], r.summary.sixtyFtS);
            sixtyRow = true;
        }
    }
    EXPECT_TRUE(sixtyRow);

    SpecTable none = lw::test::streetCarManual();
    none.set(kMenuConditions, 11, "3"); // no rollout: the clock starts at launch
    const RunResult n = run(none);
    expectFinishedRunInvariants(n, "no rollout");
    EXPECT_EQ(n.trace.rows[1].text[kColTime], ".00");
    EXPECT_EQ(findRow(n, "RO"), nullptr);
    EXPECT_GT(n.summary.sixtyFtS, r.summary.sixtyFtS); // the roll-out distance is now timed too
}

TEST(RunLoop, TimedShiftHappensAtTheEnteredTimeLessTheResponseTime) {
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuConditions, 11, "3"); // no rollout
    t.set(kMenuConditions, 15, "2"); // 0.075 s response
    t.set(kMenuDriving, 9, "2");     // shift by time
    t.set(kMenuDriving, 15, "1.5");
    t.set(kMenuDriving, 16, "4");
    t.set(kMenuDriving, 17, "7");
    RunContext ctx;
    ctx.extraDecimals = true;
    const RunResult r = run(t, ctx);
    expectFinishedRunInvariants(r, "timed shifts");
    bool found = false;
    for (int i = 1; i < r.code; ++i) {
        const TraceRow& row = r.trace.rows[static_cast<size_t>(i)];
        const TraceRow& next = r.trace.rows[static_cast<size_t>(i + 1)];
        if (row.text[kColGear] == " 1" && next.text[kColGear] != " 1") {
            EXPECT_EQ(row.text[kColTime], "1.425");
            found = true;
            break;
        }
    }
    EXPECT_TRUE(found);

    // With a rollout the shift still comes 1.425 s after launch: the run clock restarts at the rollout, so
    // the shift row shows 1.425 less the launch-to-rollout time (lowered once, not twice).
    t.set(kMenuConditions, 11, "2");
    const RunResult ro = run(t, ctx);
    expectFinishedRunInvariants(ro, "timed shifts with rollout");
    const double t0 = -ro.trace.rows[1].values[kColTime];
    ASSERT_GT(t0, 0.1);
    found = false;
    for (int i = 1; i < ro.code; ++i) {
        const TraceRow& row = ro.trace.rows[static_cast<size_t>(i)];
        const TraceRow& next = ro.trace.rows[static_cast<size_t>(i + 1)];
        if (row.text[kColGear] == " 1" && next.text[kColGear] != " 1" && next.text[kColGear] != "RO") {
            EXPECT_NEAR(row.values[kColTime] + t0, 1.425, 1e-9);
            found = true;
            break;
        }
    }
    EXPECT_TRUE(found);
}

TEST(RunLoop, ExtraDecimalsFormatsAndStep) {
    RunContext fine;
    fine.extraDecimals = true;
    const RunResult r = run(lw::test::streetCarAutomatic(), fine);
    expectFinishedRunInvariants(r, "extra decimals");
    const std::string et = r.summary.et;
    ASSERT_NE(et.find('.'), std::string::npos);
    EXPECT_EQ(et.size() - et.find('.'), 4u); // "#####.000"
    const std::string mph = r.trace.rows[static_cast<size_t>(r.code)].text[kColMph];
    EXPECT_EQ(mph.size() - mph.find('.'), 3u); // "#####.00"
    // The finer step lands within a few hundredths of the default run.
    const RunResult coarse = run(lw::test::streetCarAutomatic());
    EXPECT_NEAR(r.summary.etS, coarse.summary.etS, 0.1);
}

TEST(RunLoop, SpeedWindowRowsAndTheFinishRowPastTheTableEnd) {
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuConditions, 17, "1");
    t.set(kMenuConditions, 18, "0"); // speed
    t.set(kMenuConditions, 19, "30");
    t.set(kMenuConditions, 20, "60");
    t.set(kMenuConditions, 21, "10");
    const RunResult r = run(t);
    expectFinishedRunInvariants(r, "30..60 by 10");
    std::vector<std::string> mphRows;
    for (int i = 1; i <= r.code; ++i) {
        const std::string& m = r.trace.rows[static_cast<size_t>(i)].text[kColMph];
        if (m == "30.0" || m == "40.0" || m == "50.0" || m == "60.0") mphRows.push_back(m);
    }
    EXPECT_EQ(mphRows, (std::vector<std::string>{"30.0", "40.0", "50.0", "60.0"}));

    // One row per MPH: far more rows than the table holds; the finish still lands where the code points.
    t.set(kMenuConditions, 19, "1");
    t.set(kMenuConditions, 20, "200");
    t.set(kMenuConditions, 21, "1");
    const RunResult many = run(t);
    expectFinishedRunInvariants(many, "1 MPH steps");
    EXPECT_EQ(many.code, kTraceLastRow);
    EXPECT_NEAR(many.summary.etS, r.summary.etS, 0.02);
}

TEST(RunLoop, WindowStepZeroDoesNotHang) {
    for (const char* kind : {"0", "1", "2"}) {
        SpecTable t = lw::test::streetCarManual();
        t.set(kMenuConditions, 17, "2");
        t.set(kMenuConditions, 18, kind);
        t.set(kMenuConditions, 19, "5");
        t.set(kMenuConditions, 20, "50");
        t.set(kMenuConditions, 21, "0");
        t.set(kMenuConditions, 22, kind);
        t.set(kMenuConditions, 23, "7");
        t.set(kMenuConditions, 24, "50");
        t.set(kMenuConditions, 25, "-3");
        expectFinishedRunInvariants(run(t), std::string("kind ") + kind);
    }
}

TEST(RunLoop, SpecialTimerBetweenMarks) {
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuConditions, 39, "60 Feet to 330 Feet");
    const RunResult r = run(t);
    expectFinishedRunInvariants(r, "60 to 330");
    ASSERT_TRUE(r.summary.hasSpecialTimer);
    EXPECT_NEAR(r.summary.specialTimerS, r.summary.marks[kMark330].timeS - r.summary.marks[kMark60].timeS,
                1e-9);
    EXPECT_EQ(r.summary.specialTimerDefinition, "60 Feet to 330 Feet");

    t.set(kMenuConditions, 39, "5000 RPM in 2nd Gear to At Completion of 2-3 Shift");
    const RunResult s = run(t);
    expectFinishedRunInvariants(s, "rpm to shift");
    ASSERT_TRUE(s.summary.hasSpecialTimer);
    // From the row where the engine rises through 5000 in second to the completion row of the 2-3 shift.
    double start = -1, end = -1;
    for (int i = 1; i <= s.code; ++i) {
        const TraceRow& row = s.trace.rows[static_cast<size_t>(i)];
        if (start < 0 && row.text[kColGear] == " 2" && std::abs(row.values[kColEngineRpm] - 5000) < 1e-6)
            start = row.values[kColTime];
        if (end < 0 && row.text[kColGear] == " 3") end = row.values[kColTime];
    }
    ASSERT_GT(start, 0);
    ASSERT_GT(end, start);
    EXPECT_NEAR(s.summary.specialTimerS, end - start, 1e-9);
}

TEST(RunLoop, MinimumRpmAndLaunchFigures) {
    const RunResult r = run(lw::test::streetCarManual());
    ASSERT_GT(r.code, 0);
    EXPECT_GT(r.summary.minimumRpm, 0);
    EXPECT_LT(r.summary.minimumRpm, 100000);
    EXPECT_GE(r.summary.minimumRpmGear, 1);
    EXPECT_DOUBLE_EQ(r.summary.packedMinimumRpm(),
                     r.summary.minimumRpm + (r.summary.minimumRpmGear + 1) * 10000.0);
    EXPECT_GT(r.summary.launchRpm, 0);
    EXPECT_GT(r.summary.earlyRpm, 0);
    EXPECT_GT(r.summary.finishRpmForMatch, 0);
    EXPECT_GT(r.summary.totalClutchSlipS, 0); // a clutch car launches slipping
    // The launch row shows the clutch slipping: output RPM below the engine's.
    EXPECT_LT(r.trace.rows[1].values[kColClutchRpm], r.trace.rows[1].values[kColEngineRpm]);
}

TEST(RunLoop, AbsurdVehiclesEndWithoutHanging) {
    struct Case {
        const char* what;
        int menu, spec;
        const char* text;
    } cases[] = {
        {"axle ratio 0", kMenuVehicle, 1, "0"},  {"tiny axle ratio rolls back", kMenuVehicle, 1, ".001"},
        {"weight 0", kMenuVehicle, 0, "0"},      {"wheelbase 0", kMenuVehicle, 9, "0"},
        {"drag 0", kMenuVehicle, 14, "0"},       {"first gear 0", kMenuTransmission, 12, "0"},
        {"huge weight", kMenuVehicle, 0, "1e9"}, {"negative weight", kMenuVehicle, 0, "-3000"},
    };
    for (const auto& c : cases) {
        SpecTable t = lw::test::streetCarManual();
        t.set(c.menu, c.spec, c.text);
        const RunResult r = run(t);
        if (r.code > 0)
            expectFinishedRunInvariants(r, c.what);
        else
            EXPECT_EQ(r.code, kResultRefused) << c.what;
    }
}

TEST(RunLoop, RollingBackAndNonFiniteStatesEndTheRun) {
    // Far too tall a final drive: the car rolls backwards and the run ends without a question.
    SpecTable back = lw::test::streetCarManual();
    back.set(kMenuVehicle, 1, ".001");
    const RunResult b = run(back);
    EXPECT_EQ(b.code, kResultRefused);
    EXPECT_TRUE(b.messages.empty());
    EXPECT_EQ(b.trace.lastRow, 1); // the launch row stays

    // No weight: the car never gets going; the run ends at the clock guard with a message naming it,
    // instead of looping.
    SpecTable none = lw::test::streetCarManual();
    none.set(kMenuVehicle, 0, "0");
    const RunResult n = run(none);
    EXPECT_EQ(n.code, kResultRefused);
    ASSERT_EQ(n.messages.size(), 1u);
    EXPECT_EQ(n.messages[0].title, kRunStoppedTitle);
    EXPECT_EQ(n.messages[0].text, kRunTooLongText);
}

TEST(RunLoop, AbsurdPeakTorqueEndsAtTheStepLimit) {
    // The step is 20 / peak torque: a torque of 1e9 ft-lb would take hundreds of millions of steps.
    SpecTable t = lw::test::streetCarManual();
    t.set(lw::spec::kMenuEngine, 0, "1");
    t.set(lw::spec::kMenuEngine, 2, "1e9");
    t.set(lw::spec::kMenuEngine, 3, "3000");
    const RunResult r = run(t);
    EXPECT_EQ(r.code, kResultRefused);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].title, kRunStoppedTitle);
    EXPECT_EQ(r.messages[0].text, kRunTooManyStepsText);
}

TEST(RunLoop, CancelEndsTheRunButNotTheMatchSearch) {
    struct Cancel : RunObserver {
        int progressCalls = 0;
        void progress(double) override { ++progressCalls; }
        bool cancelled() const override { return true; }
    } obs;
    const RunResult r = runOnce(lw::test::streetCarManual(), PowerCurveTable{}, RunContext{}, &obs);
    EXPECT_EQ(r.code, kResultRefused);
    EXPECT_GE(obs.progressCalls, 1);
    RunContext match;
    match.caller = CallerKind::MatchSearch;
    const RunResult m = runOnce(lw::test::streetCarManual(), PowerCurveTable{}, match, &obs);
    EXPECT_GT(m.code, 0);
    EXPECT_TRUE(m.samples.rows.empty()); // the match search takes no graph samples
}

// A chain condition and a match trial read only the ET, the marks and the timer, so their runs leave the
// table unformatted: every figure they read must be the one the whole table gives, whatever the race length
// and the decimals.
TEST(RunLoop, AnUnformattedTableKeepsTheEtMarksAndTimer) {
    struct Case {
        const char* what;
        SpecTable specs;
        bool extraDecimals;
    };
    SpecTable miles = lw::test::streetCarAutomatic();
    miles.set(kMenuConditions, 7, "1");
    const Case cases[] = {{"manual", lw::test::streetCarManual(), false},
                          {"automatic, extra decimals", lw::test::streetCarAutomatic(), true},
                          {"eighth mile", miles, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpecTable t = c.specs;
        t.set(kMenuConditions, 39, "60 Feet to 330 Feet");
        RunContext whole;
        whole.extraDecimals = c.extraDecimals;
        RunContext lean = whole;
        lean.wholeTable = false;
        const RunResult a = run(t, whole), b = run(t, lean);
        ASSERT_GT(a.code, 0);
        ASSERT_EQ(b.code, a.code);
        EXPECT_EQ(b.summary.et, a.summary.et);
        EXPECT_EQ(b.summary.etS, a.summary.etS);
        EXPECT_EQ(b.summary.mph, a.summary.mph);
        EXPECT_EQ(b.summary.sixtyFtS, a.summary.sixtyFtS);
        EXPECT_EQ(b.summary.specialTimerS, a.summary.specialTimerS);
        EXPECT_EQ(b.summary.summaryLine, a.summary.summaryLine);
        for (size_t m = 0; m < a.summary.marks.size(); ++m)
            EXPECT_EQ(b.summary.marks[m].timeS, a.summary.marks[m].timeS);
        for (int i = 1; i <= a.code; ++i)
            EXPECT_EQ(b.trace.rows[static_cast<size_t>(i)].values,
                      a.trace.rows[static_cast<size_t>(i)].values);
        // The table itself is left unformatted.
        EXPECT_FALSE(a.trace.rows[1].text[kColMph].empty());
        EXPECT_TRUE(b.trace.rows[1].text[kColMph].empty());
    }
}

TEST(RunLoop, GraphSamples) {
    const RunResult r = run(lw::test::streetCarManual());
    ASSERT_GT(r.code, 0);
    const GraphSamples& g = r.samples;
    ASSERT_GE(g.lastRow, 100);
    ASSERT_LE(g.lastRow, kGraphMaxRow);
    // Times rise; the last sample is the finish.
    for (int i = 2; i <= g.lastRow; ++i)
        EXPECT_GE(g.rows[static_cast<size_t>(i)][0], g.rows[static_cast<size_t>(i - 1)][0] - 1e-9) << i;
    EXPECT_NEAR(g.rows[static_cast<size_t>(g.lastRow)][3], 1320, 1e-9);
    EXPECT_NEAR(g.rows[static_cast<size_t>(g.lastRow)][0], r.summary.etS, 0.006);
}

TEST(RunLoop, LaunchAndCompletionRowsShowTheAccelerationOfTheirStep) {
    // Both rows are written after the traction step of their own step: the launch row shows the launch,
    // not the car at rest, and a completion row the new gear pulling, not the coast of the shift.
    struct Case {
        const char* what;
        SpecTable specs;
    } cases[] = {{"manual", lw::test::streetCarManual()}, {"automatic", lw::test::streetCarAutomatic()}};
    for (const auto& c : cases) {
        const RunResult r = run(c.specs);
        ASSERT_GT(r.code, 2) << c.what;
        const TraceRow* ro = findRow(r, "RO");
        ASSERT_NE(ro, nullptr) << c.what;
        // A program launch holds the tires at their limit through the rollout: the same pull on both rows.
        EXPECT_NEAR(r.trace.rows[1].values[kColAccelG], ro->values[kColAccelG], 0.05) << c.what;
        EXPECT_GT(r.trace.rows[1].values[kColAccelG], 0.5) << c.what;
        int completions = 0;
        for (int i = 2; i <= r.code; ++i) {
            const TraceRow& row = r.trace.rows[static_cast<size_t>(i)];
            const TraceRow& before = r.trace.rows[static_cast<size_t>(i - 1)];
            if (row.text[kColGear] == "RO" || before.text[kColGear] == "RO") continue;
            if (row.values[kColGear] != before.values[kColGear] + 1) continue;
            ++completions;
            EXPECT_GT(row.values[kColAccelG], 0.2) << c.what << " row " << i;
        }
        EXPECT_GE(completions, 2) << c.what;
    }
}

TEST(RunLoop, ConverterRateHistoryStartsFromTheLaunchRpm) {
    // Launched at its stall speed the engine hardly rises at first, so next to nothing of its power goes
    // into spinning it up: the power into the converter (graph column 10) stays with the engine's (column
    // 5). Measured from 0 RPM the first rate sample would read as a 2000 RPM/s rise and hold back power.
    const RunResult r = run(lw::test::streetCarAutomatic());
    ASSERT_GT(r.code, 0);
    const double t0 = -r.trace.rows[1].values[kColTime]; // launch to rollout
    int looked = 0;
    for (int i = 1; i <= r.samples.lastRow; ++i) {
        const GraphRow& g = r.samples.rows[static_cast<size_t>(i)];
        const double sinceLaunch = g[0] + t0;
        if (sinceLaunch < 0.1 || sinceLaunch > 0.5) continue;
        ++looked;
        EXPECT_NEAR(g[10], g[5], 1.5) << "at " << sinceLaunch << " s";
    }
    EXPECT_GE(looked, 4);
}

TEST(RunLoop, WeatherOutsideTheDewPointFitRunsAndAirThatCannotBeIsRefused) {
    // 30 deg F at 1 % humidity once gave a negative air density and a 0.00 s pass at 10,922 MPH.
    SpecTable cold = lw::test::streetCarManual();
    cold.set(kMenuConditions, 0, "0");
    cold.set(kMenuConditions, 2, "30");
    cold.set(kMenuConditions, 3, "1");
    const RunResult r = run(cold);
    expectFinishedRunInvariants(r, "30 deg F, 1 %");
    const double k = std::cbrt(3500.0 / 350.0);
    EXPECT_GT(r.summary.etS, 5.8 * k * 0.9);
    EXPECT_LT(r.summary.mph, 234 / k * 1.1);

    for (const char* baro : {"0", "-5"}) {
        SpecTable none = lw::test::streetCarManual();
        none.set(kMenuConditions, 1, baro);
        const RunResult n = run(none);
        EXPECT_EQ(n.code, kResultRefused) << baro;
        ASSERT_EQ(n.messages.size(), 1u) << baro;
        EXPECT_EQ(n.messages[0].title, kUnusableAirTitle);
        EXPECT_EQ(n.messages[0].text, kUnusableAirText);
    }
}
