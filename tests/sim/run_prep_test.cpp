/*
 * Tests run preparation and whole runs on the street test cars. Covered are the values read,
 * layout and launch effects, chain values and the match search, converter refusals and repeated
 * loosening, the working-copy contract, the stall memo, and the mile display of a five-mile race.
 * prepareRun returns a PreparedRun whose code is 0 when it may run and whose edits list what it
 * wrote back. runOnce and simulateRun return a RunResult whose code is kResultRefused or, on a
 * run, a positive code that also indexes the last trace row.
 */
#include <gtest/gtest.h>

#include <set>

#include "sim/run_loop.h"
#include "sim/run_prep.h"
#include "sim/run_test_vehicles.h"
#include "sim/shifting.h"
#include "spec/catalogue.h"

using namespace lw::sim;
using lw::spec::cellIndex;
using lw::spec::kMenuConditions;
using lw::spec::kMenuDriving;
using lw::spec::kMenuTransmission;
using lw::spec::kMenuVehicle;
using lw::spec::PowerCurveTable;
using lw::spec::SpecTable;

// Baseline: untouched, the manual car prepares without refusal and with the defaults the other
// tests vary.
TEST(RunPrep, ReadsTheStreetCar) {
    const PreparedRun p = prepareRun(lw::test::streetCarManual(), PowerCurveTable{}, RunContext{});
    ASSERT_EQ(p.code, 0);
    EXPECT_EQ(p.params.device, LaunchDevice::Clutch);
    EXPECT_EQ(p.params.gearCount, 4);
    EXPECT_NEAR(p.params.efficiency, 0.97 - 0.03 + 0.01, 1e-12); // default for 4 gears, rear drive
    EXPECT_DOUBLE_EQ(p.params.rolloutFt, 14.0 / 12);
    EXPECT_TRUE(p.params.programLaunch);
    EXPECT_EQ(p.params.launchClutch, 1); // a program launch engages fully over 0.1 s
    EXPECT_EQ(p.params.rampTimeS, 0.1);
    EXPECT_EQ(p.params.shiftDurationS[1], 0.4);
    EXPECT_EQ(p.params.shiftRpm[4], kNeverRpm); // gear 5 has no ratio
    // The same 0.02 s that baseTimeStep gives a modest torque without the extra flag.
    EXPECT_DOUBLE_EQ(p.baseStepS, 0.02);
    // No chain values and nothing loosened, so nothing is written back.
    EXPECT_TRUE(p.edits.empty());
}

// The table is reused, so each set replaces the previous layout. Front drive locks the axle fully
// and takes 0.7 of the 20 in height. The motorcycle uses a 22.5 lb driving wheel, and four-wheel
// drive puts all the weight on driven wheels.
TEST(RunPrep, LayoutEffects) {
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuVehicle, 6, "1"); // front-wheel drive
    const PreparedRun f = prepareRun(t, PowerCurveTable{}, RunContext{});
    EXPECT_EQ(f.params.axleLockingPct, 100);
    EXPECT_DOUBLE_EQ(f.params.cgHeightIn, 20 * 0.7);
    t.set(kMenuVehicle, 6, "3"); // motorcycle
    const PreparedRun m = prepareRun(t, PowerCurveTable{}, RunContext{});
    EXPECT_EQ(m.params.tireWeightLb, 22.5);
    EXPECT_EQ(m.params.axleLockingPct, 100);
    t.set(kMenuVehicle, 6, "2"); // four-wheel drive
    const PreparedRun a = prepareRun(t, PowerCurveTable{}, RunContext{});
    EXPECT_EQ(a.params.staticDrivingWeightPct, 100);
}

// A typed 20000 RPM is limited to 300 below the curve's end. Launch method 2 uses the midpoint
// between peak-HP RPM and the curve end, with the lowest launch RPM equal to it.
TEST(RunPrep, LaunchRpmLimits) {
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuDriving, 1, "20000");
    const PreparedRun p = prepareRun(t, PowerCurveTable{}, RunContext{});
    EXPECT_DOUBLE_EQ(p.params.launchRpm, p.curve.endRpm - 300);
    t.set(kMenuDriving, 0, "2");
    const PreparedRun q = prepareRun(t, PowerCurveTable{}, RunContext{});
    EXPECT_DOUBLE_EQ(q.params.launchRpm, (q.curve.rpmAtPeakHp + q.curve.endRpm) / 2);
    EXPECT_DOUBLE_EQ(q.params.minLaunchRpm, q.params.launchRpm);
    // A converter with a program launch starts at the stall.
    const PreparedRun c = prepareRun(lw::test::streetCarAutomatic(), PowerCurveTable{}, RunContext{});
    ASSERT_EQ(c.code, 0);
    // Above 500 confirms that a real stall was computed before it is compared with the launch RPM.
    EXPECT_GT(c.converter.stallRpm, 500);
    EXPECT_DOUBLE_EQ(c.params.launchRpm, c.converter.stallRpm);
}

// The chain value replaces the weight before preparation and is returned in edits. A Chain caller
// still runs (positive code) but collects no graph samples.
TEST(RunPrep, ChainValuesComeFirstAndAreReturned) {
    RunContext ctx;
    ctx.caller = CallerKind::Chain;
    SpecEdit e;
    e.cell = cellIndex(kMenuVehicle, 0);
    e.text = "3000";
    ctx.chainValues.push_back(e);
    const PreparedRun p = prepareRun(lw::test::streetCarManual(), PowerCurveTable{}, ctx);
    EXPECT_EQ(p.params.weightLb, 3000);
    ASSERT_EQ(p.edits.size(), 1u);
    EXPECT_EQ(p.edits[0].text, "3000");
    const RunResult r = simulateRun(p, ctx);
    EXPECT_GT(r.code, 0);
    EXPECT_TRUE(r.samples.rows.empty()); // a chain takes no graph samples
}

// A capacity of 20 is refused with a titled message. A capacity of 900 is also refused, but its
// single message has an empty title.
TEST(RunPrep, ConverterRefusals) {
    SpecTable tight = lw::test::streetCarAutomatic();
    tight.set(kMenuTransmission, 5, "20");
    const RunResult t = runOnce(tight, PowerCurveTable{}, RunContext{});
    EXPECT_EQ(t.code, kResultRefused);
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_EQ(t.messages[0].title, "Converter Too Tight for Engine");

    SpecTable loose = lw::test::streetCarAutomatic();
    loose.set(kMenuTransmission, 5, "900");
    const RunResult l = runOnce(loose, PowerCurveTable{}, RunContext{});
    EXPECT_EQ(l.code, kResultRefused);
    ASSERT_EQ(l.messages.size(), 1u);
    EXPECT_EQ(l.messages[0].title, "");

    // The match search loosens it instead (0.8 K, written back) and runs.
    RunContext match;
    match.caller = CallerKind::MatchSearch;
    const RunResult m = runOnce(loose, PowerCurveTable{}, match);
    EXPECT_TRUE(m.messages.empty());
    ASSERT_FALSE(m.edits.empty());
    EXPECT_EQ(m.edits[0].cell, cellIndex(kMenuTransmission, 5));
    // 900 × 0.8 = 720, written with one decimal.
    EXPECT_EQ(m.edits[0].text, "720.0");
    EXPECT_GT(m.code, 0);

    // Far too loose: loosened again and again (each time from the text written before), within a limit.
    SpecTable huge = lw::test::streetCarAutomatic();
    huge.set(kMenuTransmission, 5, "100000");
    const PreparedRun h = prepareRun(huge, PowerCurveTable{}, match);
    ASSERT_GT(h.edits.size(), 1u);
    EXPECT_LT(h.edits.size(), static_cast<size_t>(kMaxConverterRestarts));
    // 100000 × 0.8 = 80000, then 80000 × 0.8 = 64000. Each step starts from the text written
    // before it.
    EXPECT_EQ(h.edits[0].text, "80000.0");
    EXPECT_EQ(h.edits[1].text, "64000.0");
    EXPECT_EQ(h.code, 0);
}

// A chain prepares its conditions in one working copy of the vehicle: each preparation must leave it as it
// found it, edits made twice to one cell (the converter loosened again and again) included, and prepare what
// a fresh copy would.
TEST(RunPrep, WorkingCopiesAreLeftAsTheyWere) {
    SpecTable huge = lw::test::streetCarAutomatic();
    huge.set(kMenuTransmission, 5, "100000");
    PowerCurveTable curve;
    curve.setCell(0, 0, "2000");
    RunContext ctx;
    ctx.caller = CallerKind::MatchSearch;
    SpecEdit weight;
    weight.cell = cellIndex(kMenuVehicle, 0);
    weight.text = "3000";
    SpecEdit curveRow;
    curveRow.curveRow = 0;
    curveRow.curveColumn = 0;
    curveRow.text = "2500";
    ctx.chainValues = {weight, curveRow};

    // prepareRunIn works on these copies. The equality checks prove both were restored, including
    // the converter cell edited several times and the curve cell set by the chain.
    SpecTable specs = huge;
    PowerCurveTable table = curve;
    const PreparedRun inPlace = prepareRunIn(specs, table, ctx);
    EXPECT_EQ(specs, huge);
    EXPECT_EQ(table, curve);
    const PreparedRun copied = prepareRun(huge, curve, ctx);
    ASSERT_GT(inPlace.edits.size(), 3u); // the two chain values and at least two loosenings
    ASSERT_EQ(inPlace.edits.size(), copied.edits.size());
    for (size_t i = 0; i < copied.edits.size(); ++i)
        EXPECT_EQ(inPlace.edits[i].text, copied.edits[i].text) << i;
    EXPECT_EQ(inPlace.params.weightLb, 3000);
    EXPECT_EQ(inPlace.code, copied.code);
}

// A chain keeps the converter's stall from one condition to the next on a thread (the memo): it must be
// worked out again whenever the capacity, the curve or the launch throttle changes.
TEST(RunPrep, TheStallMemoFollowsItsInputs) {
    // The memo is shared through a pointer across the steps. The fresh context has none, so each
    // step's memo result is compared with a full recomputation. Repeating 230 checks that the memo
    // is reused. The peak HP and throttle steps, and the return to 190, check that stale stalls
    // are not kept.
    PreparationMemo memo;
    RunContext withMemo;
    withMemo.caller = CallerKind::Chain;
    withMemo.memo = &memo;
    RunContext fresh;
    fresh.caller = CallerKind::Chain;
    struct Step {
        const char* capacity;
        const char* peakHp;
        const char* launchThrottle;
    } steps[] = {{"190", nullptr, nullptr}, {"230", nullptr, nullptr}, {"230", nullptr, nullptr},
                 {"230", "400", nullptr},   {"230", "400", "50"},      {"190", nullptr, nullptr}};
    std::set<double> stalls;
    for (const Step& step : steps) {
        SpecTable car = lw::test::streetCarAutomatic();
        car.set(kMenuTransmission, 5, step.capacity);
        if (step.peakHp) car.set(lw::spec::kEnginePeakHp, step.peakHp);
        if (step.launchThrottle) car.set(lw::spec::kLaunchThrottlePercent, step.launchThrottle);
        const PreparedRun expected = prepareRun(car, PowerCurveTable{}, fresh);
        const PreparedRun got = prepareRun(car, PowerCurveTable{}, withMemo);
        ASSERT_EQ(got.code, expected.code) << step.capacity;
        EXPECT_EQ(got.converter.stallRpm, expected.converter.stallRpm) << step.capacity;
        EXPECT_EQ(got.params.launchRpm, expected.params.launchRpm) << step.capacity;
        stalls.insert(expected.converter.stallRpm);
    }
    // Guards against steps that leave the stall unchanged, which would let a stale memo pass.
    EXPECT_GE(stalls.size(), 3u) << "the steps move the stall";
}

// A 6000 lb plate force on one 10.5 in disc with clutch type 0. Only under the match search does
// this refuse and set clutchLimitStop.
TEST(RunPrep, ClutchStopSignalDuringTheMatchSearch) {
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuTransmission, 0, "1");
    t.set(kMenuTransmission, 1, "0");
    t.set(kMenuTransmission, 2, "10.5");
    t.set(kMenuTransmission, 3, "6000");
    t.set(kMenuTransmission, 4, "1");
    RunContext match;
    match.caller = CallerKind::MatchSearch;
    const RunResult m = runOnce(t, PowerCurveTable{}, match);
    EXPECT_EQ(m.code, kResultRefused);
    EXPECT_TRUE(m.summary.clutchLimitStop);
    EXPECT_GT(runOnce(t, PowerCurveTable{}, RunContext{}).code, 0); // outside the search it just runs
}

// A peak of 0 HP with an empty curve table leaves no power curve, so the run is refused.
TEST(RunPrep, NoPowerCurveIsRefused) {
    SpecTable t = lw::test::streetCarManual();
    t.set(lw::spec::kMenuEngine, 4, "0");
    EXPECT_EQ(runOnce(t, PowerCurveTable{}, RunContext{}).code, kResultRefused);
}

// Race choice 4 is 26400 ft. The feet column then shows miles with two decimals, so 10560 ft reads
// "2.00" and the finish row reads "5.00".
TEST(RunPrep, FiveMileRaceShowsMiles) {
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuConditions, 7, "4");
    const RunResult r = runOnce(t, PowerCurveTable{}, RunContext{});
    ASSERT_GT(r.code, 0);
    bool twoMiles = false;
    for (int i = 1; i <= r.code; ++i)
        if (r.trace.rows[static_cast<size_t>(i)].values[kColFeet] == 10560) {
            EXPECT_EQ(r.trace.rows[static_cast<size_t>(i)].text[kColFeet], "2.00");
            twoMiles = true;
        }
    EXPECT_TRUE(twoMiles);
    EXPECT_EQ(r.trace.rows[1].text[kColFeet], "0.00"); // the launch row, before the rollout
    EXPECT_EQ(r.trace.rows[static_cast<size_t>(r.code)].text[kColFeet], "5.00");
}
