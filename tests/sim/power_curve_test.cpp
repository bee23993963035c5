/*
 * Tests power curves built from peak figures (methods 0 and 1) or from an RPM, torque and HP table
 * (method 2). They are then evaluated by straight-line interpolation between points, with options
 * for a ram factor, nitrous, RPM limits and launch hold. A build returns ok, the curve, an
 * omitted-row note and table edits that applyTableEdits writes back; the build leaves the table as
 * it was. Further tests cover the nitrous schedule read from spec cells, folding time-zero nitrous
 * into the points, the throttle-stop power fraction and the ram-air factor.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "sim/power_curve.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"
#include "support/test_support.h"

using namespace lw::sim;
using lw::spec::PowerCurveTable;

namespace {

// The count comes from lastIndex() + 1; RPMs must match exactly and torques within 1e-9.
void expectPoints(const PowerCurve& c, const std::vector<CurvePoint>& expected) {
    ASSERT_EQ(c.lastIndex() + 1, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(c.point(static_cast<int>(i)).rpm, expected[i].rpm) << "point " << i;
        EXPECT_NEAR(c.point(static_cast<int>(i)).torque, expected[i].torque, 1e-9) << "point " << i;
    }
}

// Arguments follow PeakFigures order; the failure cases call the first one displacement.
PeakFigures peaks(double ci, double tq, double rt, double hp, double r) {
    return PeakFigures{ci, tq, rt, hp, r};
}

} // namespace

// Expected curves computed independently from the build rules.
TEST(PowerCurveBuild, PeakMethods) {
    // In each case the end point's torque is 0.02 * peak torque * cf (0.02 * 450 * 0.9 = 8.1), the
    // peak-HP point holds peakHp * 5252 / rpm * cf (400 * 5252 / 5500 = 381.96), and middleRpm is
    // (rpmAtPeakTorque + point 0 RPM / 2) / 2, as (3959 + 225) / 2 = 2092; an estimated
    // torque-peak RPM such as 3959 is reported as is while its point sits at 4000.
    struct Case {
        const char* name;
        int method;
        PeakFigures in;
        double cf;
        double peakTq, rtq, peakHp, rhp, middle, end;
        std::vector<CurvePoint> points;
    } cases[] = {
        {"method 0 estimates 420 ft-lb at 3959",
         0,
         peaks(350, 0, 0, 400, 5500),
         1.0,
         420,
         3959,
         400,
         5500,
         2092,
         6600,
         {{450, 0},
          {2100, 336},
          {3100, 390.6},
          {4000, 420},
          {4800, 415.75},
          {5500, 381.96363636363634},
          {5800, 353.151724137931},
          {6100, 309.95409836065573},
          {6300, 225.0857142857143},
          {6600, 8.4}}},
        {"method 1 pulls the torque peak 300 below the HP peak, CF 0.9 scales only the points",
         1,
         peaks(350, 450, 5400, 400, 5500),
         0.9,
         450,
         5200,
         400,
         5500,
         2712.5,
         6600,
         {{450, 0},
          {2500, 324},
          {3900, 376.65},
          {5200, 405},
          {5400, 360.1},
          {5500, 343.7672727272727},
          {5800, 317.8365517241379},
          {6100, 278.9586885245902},
          {6300, 202.57714285714286},
          {6600, 8.1}}},
        {"method 1 street engine",
         1,
         peaks(302, 330, 4000, 250, 4600),
         1.0,
         330,
         4000,
         250,
         4600,
         2087.5,
         5800,
         {{350, 0},
          {1900, 264},
          {3000, 306.9},
          {4000, 330},
          {4300, 305.75581395348837},
          {4600, 285.4347826086956},
          {5000, 256.035},
          {5300, 222.96226415094338},
          {5500, 161.1409090909091},
          {5800, 6.6}}},
        {"method 0 high-revving engine caps the spread",
         0,
         peaks(90, 0, 0, 180, 9500),
         1.0,
         109,
         7459,
         180,
         9500,
         3942,
         10600,
         {{850, 0},
          {3800, 87.2},
          {5700, 101.37},
          {7500, 109},
          {8500, 107.45823529411764},
          {9500, 99.51157894736842},
          {9800, 94.05367346938776},
          {10100, 84.24},
          {10300, 61.95320388349514},
          {10600, 2.18}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = buildFromPeaks(c.method, c.in, c.cf);
        ASSERT_TRUE(b.ok);
        EXPECT_EQ(b.curve.method, c.method);
        EXPECT_EQ(b.curve.peakTorque, c.peakTq);
        EXPECT_EQ(b.curve.rpmAtPeakTorque, c.rtq);
        EXPECT_EQ(b.curve.peakHp, c.peakHp);
        EXPECT_EQ(b.curve.rpmAtPeakHp, c.rhp);
        EXPECT_DOUBLE_EQ(b.curve.middleRpm, c.middle);
        EXPECT_EQ(b.curve.endRpm, c.end);
        // lowRpm is 500 in all four cases, and peak methods produce no table edits.
        EXPECT_EQ(b.curve.lowRpm, 500);
        EXPECT_TRUE(b.tableEdits.empty());
        expectPoints(b.curve, c.points);
    }
}

TEST(PowerCurveBuild, PeakHpIsRoundedAndLowEndRisesStrictly) {
    // Points 1..3 land 100 apart, so point 2 rounds onto point 3 and is pushed down, then point 1 below it.
    const auto b = buildFromPeaks(1, peaks(50, 60, 450, 20.4, 1500), 1.0);
    ASSERT_TRUE(b.ok);
    // 20.4 HP is reported as 20, and the HP point uses the rounded figure: 20 * 5252 / 1500 =
    // 70.03.
    EXPECT_EQ(b.curve.peakHp, 20);
    expectPoints(b.curve, {{50, 0},
                           {300, 48},
                           {400, 55.8},
                           {500, 60},
                           {1000, 86.28},
                           {1500, 70.02666666666667},
                           {1700, 60.243529411764705},
                           {1900, 49.75578947368422},
                           {2100, 33.76285714285715},
                           {2400, 1.2}});

    // Higher points may tie for a very low-revving engine (points 6 and 7 here); the evaluation copes.
    const auto tied = buildFromPeaks(1, peaks(50, 60, 250, 20.4, 600), 1.0);
    ASSERT_TRUE(tied.ok);
    // For this engine point 0 falls below zero, at -50 RPM.
    EXPECT_EQ(tied.curve.point(0).rpm, -50);
    EXPECT_EQ(tied.curve.point(6).rpm, 700);
    EXPECT_EQ(tied.curve.point(7).rpm, 700);
    // Both 700 and 800 return the torque of the tied pair.
    EXPECT_NEAR(tied.curve.torqueAt(700), 146.3057142857143, 1e-9);
    EXPECT_NEAR(tied.curve.torqueAt(800), 146.3057142857143, 1e-9);
    // 48 * 50 / 150 is the straight line from point 0 (-50 RPM, no torque) to 48 ft-lb at 100 RPM,
    // read at 0.
    EXPECT_NEAR(tied.curve.torqueAt(0), 48 * 50 / 150.0, 1e-9);
}

// Each unusable input leaves ok false and a single-point curve that yields zero torque.
TEST(PowerCurveBuild, NoCurveFromUnusablePeakFigures) {
    struct Case {
        const char* name;
        int method;
        PeakFigures in;
    } cases[] = {
        {"no displacement", 0, peaks(0, 0, 0, 400, 5500)},
        {"no displacement, method 1", 1, peaks(0, 450, 4000, 400, 5500)},
        {"no peak HP", 0, peaks(350, 0, 0, 0, 5500)},
        {"no RPM at peak HP", 1, peaks(350, 450, 4000, 400, 0)},
        {"torque estimate rounds to 0", 0, peaks(0.5, 0, 0, 0.1, 5500)},
        {"RPM too low to place the points", 1, peaks(350, 100, 0, 400, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = buildFromPeaks(c.method, c.in, 1.0);
        EXPECT_FALSE(b.ok);
        EXPECT_EQ(b.curve.lastIndex(), 0);
        EXPECT_EQ(b.curve.torqueAt(3000), 0);
    }
}

// Cell 14 matters only when cell 0 is 4, where it picks method 0, 1 or 2; cell 0 of 2, 3 or 5
// gives method 2, and -1 gives method 0.
TEST(PowerCurveBuild, MethodSelection) {
    struct Case {
        double spec0, spec14;
        int method;
    } cases[] = {{0, 2, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 2}, {4, 0, 0},
                 {4, 1, 1}, {4, 2, 2}, {5, 0, 2}, {-1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(curveMethod(c.spec0, c.spec14), c.method) << c.spec0 << " " << c.spec14;
}

// Menu 1 cells: 0 the method, 1 the displacement, 4 peak HP and 5 its RPM; method 0 estimates 420
// ft-lb from 350, 400 and 5500.
TEST(PowerCurveBuild, FromSpecTable) {
    lw::spec::SpecTable s;
    s.set(1, 0, "0");
    s.set(1, 1, "350");
    s.set(1, 4, "400");
    s.set(1, 5, "5500");
    PowerCurveTable t = lw::test::curveTable({{"3000", "300", "171"}});
    auto b = buildPowerCurve(s, t, 1.0);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.curve.peakTorque, 420);

    // Method 4 with cell 14 at 2 reads the table instead, whose only row supplies the 300 ft-lb
    // peak.
    s.set(1, 0, "4");
    s.set(1, 14, "2");
    b = buildPowerCurve(s, t, 1.0);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.curve.method, 2);
    EXPECT_EQ(b.curve.peakTorque, 300);

    // Method 1 with an empty displacement cell cannot build.
    s.set(1, 0, "1");
    s.set(1, 1, "");
    EXPECT_FALSE(buildPowerCurve(s, t, 1.0).ok);
}

TEST(PowerCurveBuild, FullTableSortsRowsAndFindsPeaks) {
    // Rows out of order; row A has an HP of 0 before anything is inserted (no peak test), row E a torque of 0
    // after (peak-tested, not inserted).
    const auto t = lw::test::curveTable({{"2000", "500", "0"},
                                         {"5000", "350", "333"},
                                         {"3000", "300", "171"},
                                         {"4000", "380", "289"},
                                         {"4500", "0", "340"},
                                         {"", "", ""}});
    // cf 0.5 halves each table torque in the points (300 becomes 150, 380 becomes 190) but not the
    // reported peaks; the end point sits 300 RPM past the last table point with 0.02 * 380 * 0.5.
    const auto b = buildFromTable(t, 0.5);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.curve.method, 2);
    // Point 0 from the lowest row (2000): 900, capped at 500; half that row's torque.
    expectPoints(b.curve, {{500, 125}, {3000, 150}, {4000, 190}, {5000, 175}, {5300, 0.02 * 380 * 0.5}});
    EXPECT_EQ(b.curve.peakTorque, 380);
    EXPECT_EQ(b.curve.rpmAtPeakTorque, 4000);
    EXPECT_EQ(b.curve.peakHp, 340);
    EXPECT_EQ(b.curve.rpmAtPeakHp, 4500);
    // (4000 + 500 / 2) / 2 = 2125: the torque-peak RPM plus half of point 0's RPM, halved.
    EXPECT_DOUBLE_EQ(b.curve.middleRpm, (4000 + 250) / 2.0);
    EXPECT_EQ(b.curve.endRpm, 5300);
    // Rows F to N are empty, so at or below point 0: the last one is noted.
    EXPECT_EQ(b.omittedNote, "ENG PT N OMITTED.  RPM LESS THAN 1/2 IDLE RPM.");
}

TEST(PowerCurveBuild, DuplicateRpmIsInsertedAfterAndReturnedAsAnEdit) {
    auto t = lw::test::curveTable(
        {{"2500", "250", "119"}, {"3000", "300", "171"}, {"3000", "310", "177"}, {"3500", "320", "213"}});
    const auto b = buildFromTable(t, 1.0);
    ASSERT_TRUE(b.ok);
    expectPoints(b.curve,
                 {{500, 125}, {2500, 250}, {3000, 300}, {3000, 310}, {3500, 320}, {3800, 0.02 * 320}});
    // Row 2 is the third table row, the second 3000, to be pushed to 3001.
    ASSERT_EQ(b.tableEdits.size(), 1u);
    EXPECT_EQ(b.tableEdits[0].row, 2);
    EXPECT_EQ(b.tableEdits[0].column, PowerCurveTable::kRpm);
    EXPECT_EQ(b.tableEdits[0].text, "3001");
    EXPECT_EQ(t.cell(2, 0), "3000"); // the build writes nothing itself

    // After the edit is written, a rebuild finds distinct RPMs and proposes nothing more.
    applyTableEdits(t, b.tableEdits);
    EXPECT_EQ(t.cell(2, 0), "3001");
    const auto again = buildFromTable(t, 1.0);
    EXPECT_TRUE(again.tableEdits.empty());
    EXPECT_EQ(again.curve.point(3).rpm, 3001);

    // The equal points evaluate without dividing by zero: the scan stops at the first of the pair and keeps
    // its torque up to the next point, until the edited table is built again.
    EXPECT_DOUBLE_EQ(b.curve.torqueAt(3000), 300);
    EXPECT_DOUBLE_EQ(b.curve.torqueAt(3100), 300);
    // With 3001 the segment to 3500 applies: 310 + 10 * (3100 - 3001) / (3500 - 3001).
    EXPECT_DOUBLE_EQ(again.curve.torqueAt(3100), 310 + 10 * 99 / 499.0);
}

TEST(PowerCurveBuild, PointZeroFollowsTheLowestRow) {
    // n is the expected lastIndex: point 0, every table row above point 0 and the end point,
    // counted from zero.
    struct Case {
        const char* name;
        std::vector<std::array<const char*, 3>> rows;
        double point0;
        int n;
    } cases[] = {
        {"lowest row 800", {{"800", "100", "15"}, {"3000", "300", "171"}}, 300, 3},
        {"a 400 row becomes the lowest and is inserted",
         {{"800", "100", "15"}, {"400", "60", "5"}, {"3000", "300", "171"}},
         100,
         4},
        {"a 250 row moves point 0 to 25", {{"800", "100", "15"}, {"250", "40", "2"}}, 25, 3},
        {"rows at or below point 0 are omitted",
         {{"1000", "100", "19"}, {"400", "60", "5"}, {"-50", "1", "1"}, {"3000", "300", "171"}},
         100,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = buildFromTable(lw::test::curveTable(c.rows), 1.0);
        EXPECT_EQ(b.curve.point(0).rpm, c.point0);
        EXPECT_EQ(b.curve.lastIndex(), c.n);
    }
}

// With rows 1000 to 7500 all are kept: point 0, fourteen rows and an end at 7500 + 300 = 7800, so
// lastIndex is 15.
TEST(PowerCurveBuild, OmittedNoteNamesTheLastSkippedRow) {
    std::vector<std::array<const char*, 3>> rows;
    for (int i = 0; i < 14; ++i)
        rows.push_back({"3000", "300", "171"});
    const char* rpms[] = {"1000", "1500", "2000", "2500", "3000", "3500", "4000",
                          "4500", "5000", "5500", "6000", "6500", "7000", "7500"};
    for (int i = 0; i < 14; ++i)
        rows[static_cast<size_t>(i)][0] = rpms[i];
    auto b = buildFromTable(lw::test::curveTable(rows), 1.0);
    EXPECT_EQ(b.omittedNote, "");
    EXPECT_EQ(b.curve.lastIndex(), 15);
    EXPECT_EQ(b.curve.endRpm, 7800);

    rows[2][0] = "-5";
    rows[4][0] = "400"; // point 0 is 100 RPM (from 400), so only C is skipped
    b = buildFromTable(lw::test::curveTable(rows), 1.0);
    // The note names the skipped row by letter, C being the third row, and one point fewer is
    // built.
    EXPECT_EQ(b.omittedNote, "ENG PT C OMITTED.  RPM LESS THAN 1/2 IDLE RPM.");
    EXPECT_EQ(b.curve.lastIndex(), 14);
}

TEST(PowerCurveBuild, EmptyTableGivesPointZeroAndTheEndPoint) {
    // Even an empty table yields point 0 and an end point 300 above it, with no peaks and zero
    // torque.
    const auto b = buildFromTable(PowerCurveTable{}, 1.0);
    EXPECT_EQ(b.curve.lastIndex(), 1);
    EXPECT_EQ(b.curve.point(1).rpm, b.curve.point(0).rpm + 300);
    EXPECT_EQ(b.curve.peakHp, 0);
    EXPECT_EQ(b.curve.torqueAt(100), 0);
}

class PowerCurveEval : public ::testing::Test {
protected:
    // The first method 0 curve from the build cases: points from 450 to 6600 RPM, peak 420 ft-lb
    // at 4000.
    PowerCurve curve = buildFromPeaks(0, peaks(350, 0, 0, 400, 5500), 1.0).curve;
};

// Below point 0 the RPM is raised to 450 and torque is 0; past the end the RPM passes through and
// torque is 0 too. Between points torque is linear, so 4400, halfway from 4000 (420) to 4800
// (415.75), gives 417.875. HP is torque * rpm / 5252 on the RPM used, and a NaN RPM gives zero
// torque.
TEST_F(PowerCurveEval, InterpolatesAndIsZeroAtBothEnds) {
    struct Case {
        double rpm, torque, usedRpm;
    } cases[] = {
        {450, 0, 450},
        {100, 0, 450},
        {6600, 0, 6600},
        {7000, 0, 7000},
        {4000, 420, 4000},
        {4400, 417.875, 4400},
        {451, 336.0 / 1650, 451},
        {6599, 8.4 + (225.0857142857143 - 8.4) / 300, 6599},
    };
    for (const auto& c : cases) {
        const auto out = curve.evaluate(c.rpm, EvalOptions{});
        EXPECT_NEAR(out.torque, c.torque, 1e-9) << c.rpm;
        EXPECT_EQ(out.rpm, c.usedRpm) << c.rpm;
        EXPECT_NEAR(out.hp, c.torque * c.usedRpm / 5252, 1e-9) << c.rpm;
        EXPECT_NEAR(curve.torqueAt(c.rpm), c.torque, 1e-9) << c.rpm;
    }
    EXPECT_EQ(curve.evaluate(std::nan(""), EvalOptions{}).torque, 0);
}

TEST_F(PowerCurveEval, RamFactorScalesTheCurveButNotTheNitrous) {
    // System 2 with the first stage starting at time 0 and adding 100 HP.
    NitrousSchedule n;
    n.system = 2;
    n.stageStart = {0, 0, 0};
    n.stageHp = {100, 0, 0};
    EvalOptions o;
    o.ramFactor = 1.1;
    // The ram factor multiplies curve torque, 420 * 1.1 = 462, and the nitrous then adds 100 *
    // 5252 / 4000 ft-lb on top, unscaled.
    EXPECT_NEAR(curve.evaluate(4000, o).torque, 462, 1e-9);
    o.nitrous = &n;
    EXPECT_NEAR(curve.evaluate(4000, o).torque, 462 + 100 * 5252 / 4000.0, 1e-9);
    // No nitrous outside the curve.
    EXPECT_EQ(curve.evaluate(6600, o).torque, 0);
    EXPECT_EQ(curve.evaluate(300, o).torque, 0);
}

TEST_F(PowerCurveEval, LimitsAndLaunchHold) {
    EvalOptions o;
    o.applyLimits = true;
    // With limits on, 9000 is cut to the 6600 end RPM, where torque is 0.
    auto out = curve.evaluate(9000, o);
    EXPECT_EQ(out.rpm, 6600);
    EXPECT_EQ(out.torque, 0);

    // Launch hold raises a 2500 request to the 4000 minimum and flags launchHeld; 4500 is already
    // above it and is not held.
    o.launchHold = true;
    o.minLaunchRpm = 4000;
    out = curve.evaluate(2500, o);
    EXPECT_TRUE(out.launchHeld);
    EXPECT_EQ(out.rpm, 4000);
    EXPECT_EQ(out.torque, 420);
    EXPECT_FALSE(curve.evaluate(4500, o).launchHeld);

    // Without applyLimits the hold and the limit are ignored.
    o.applyLimits = false;
    out = curve.evaluate(2500, o);
    EXPECT_FALSE(out.launchHeld);
    EXPECT_EQ(out.rpm, 2500);
}

// Cell 27 picks the system (0 none, 1 a ramp, 2 one stage, 4 three stages), cells 28 to 31 the
// ramp start time, start HP, end time and end HP, cells 32 to 34 the stage start times and 35 to
// 37 the stage HPs.
TEST(NitrousSchedule, RampedAndConstantStagesByTime) {
    lw::spec::SpecTable s;
    s.set(1, 27, "1");
    s.set(1, 28, ".6");
    s.set(1, 29, "100");
    s.set(1, 30, "2.1");
    s.set(1, 31, "200");
    // The second argument is taken off each entered time, so .6 and 2.1 become .5 and 2.0.
    const auto ramp = NitrousSchedule::fromSpecs(s, 0.1); // start .5, end 2.0
    struct Case {
        double t, hp;
    } rampCases[] = {{0.49, 0}, {0.5, 100}, {1.0, 100 + 0.5 * 100 / 1.5}, {2.0, 200}, {5, 200}};
    // Before the start there is none, in between HP climbs linearly from 100 to 200 (1.0 gives 100
    // + 0.5 * 100 / 1.5), and after the end it holds at 200.
    for (const auto& c : rampCases)
        EXPECT_NEAR(ramp.hpAt(c.t), c.hp, 1e-9) << c.t;
    EXPECT_EQ(ramp.timeZeroHp, 0);

    s.set(1, 27, "4");
    s.set(1, 32, "1");
    s.set(1, 33, ".5"); // lower than stage 1: raised to 1
    s.set(1, 34, "3");
    s.set(1, 35, "50");
    s.set(1, 36, "75");
    s.set(1, 37, "150");
    const auto stages = NitrousSchedule::fromSpecs(s, 0);
    EXPECT_EQ(stages.stageStart[1], 1);
    // A later stage replaces the earlier HP instead of adding to it: at 1.0 both stages have
    // started and 75 results, not 125.
    Case stageCases[] = {{0.99, 0}, {1.0, 75}, {2.9, 75}, {3, 150}};
    for (const auto& c : stageCases)
        EXPECT_EQ(stages.hpAt(c.t), c.hp) << c.t;

    s.set(1, 27, "2"); // one stage only
    const auto one = NitrousSchedule::fromSpecs(s, 0);
    EXPECT_EQ(one.hpAt(10), 50);

    s.set(1, 27, "0");
    EXPECT_EQ(NitrousSchedule::fromSpecs(s, 0).hpAt(10), 0);
}

TEST(NitrousSchedule, TimeZeroFoldAddsToEveryPointAndSkipsZeroRpm) {
    lw::spec::SpecTable s;
    s.set(1, 27, "3");
    s.set(1, 32, "0");
    s.set(1, 35, "100");
    const auto n = NitrousSchedule::fromSpecs(s, 0.075); // the entered time, not the run clock, decides
    // A stage starting at time 0 counts in full as time-zero nitrous.
    EXPECT_EQ(n.timeZeroHp, 100);

    auto c = buildFromPeaks(0, peaks(350, 0, 0, 400, 5500), 1.0).curve;
    // The fold adds 100 * 5252 / rpm ft-lb at each point: about 1167.1 at 450 RPM, and 131.3 on
    // top of 420 at 4000.
    c.foldTimeZeroNitrous(n);
    EXPECT_NEAR(c.point(0).torque, 100 * 5252 / 450.0, 1e-9);
    EXPECT_NEAR(c.point(3).torque, 420 + 100 * 5252 / 4000.0, 1e-9);

    // A table whose lowest row is 200 RPM puts point 0 at 0 RPM.
    auto low = buildFromTable(lw::test::curveTable({{"200", "50", "2"}, {"3000", "300", "171"}}), 1.0).curve;
    // A lowest row of 200 puts point 0 at 0 RPM with half that row's torque, 25.
    ASSERT_EQ(low.point(0).rpm, 0);
    low.foldTimeZeroNitrous(n);
    // The zero-RPM point is left unchanged rather than divided by, and the next point still gets a
    // finite sum.
    EXPECT_EQ(low.point(0).torque, 25);
    EXPECT_TRUE(std::isfinite(low.point(1).torque));

    s.set(1, 27, "1");
    s.set(1, 28, "0");
    s.set(1, 29, "80");
    // A ramp starting at time 0 counts its start HP, 80, as time-zero nitrous.
    EXPECT_EQ(NitrousSchedule::fromSpecs(s, 0).timeZeroHp, 80);
}

// closed is held to 0..100, so 150 matches 100 and -20 matches 0; a negative cfm gives the same
// -0.429 as fully closed, and zero HP gives 1.
TEST(ThrottleStop, PowerFraction) {
    struct Case {
        double closed, cfm, hp, fraction;
    } cases[] = {
        {50, 750, 400, 0.9257256341142206},
        {0, 750, 400, 1.0090893018693778},
        {100, 750, 400, -0.429},
        {150, 750, 400, -0.429}, // more than fully closed is fully closed
        {-20, 750, 400, 1.0090893018693778},
        {50, -750, 400, -0.429},
        {50, 750, 0, 1},
    };
    for (const auto& c : cases) {
        const double f = throttleStopPowerFraction(c.closed, c.cfm, c.hp);
        EXPECT_NEAR(f, c.fraction, 1e-12) << c.closed << " " << c.cfm << " " << c.hp;
    }
    // At time 0.34 the fraction during is exactly 1, at 0.35 still within 1e-12 of 1, and at 1.0
    // with a 0.9257 fraction it gives 0.9517, between the two.
    EXPECT_NEAR(throttleStopFractionDuring(1.0, 0.9257256341142206), 0.9517216621742434, 1e-12);
    EXPECT_EQ(throttleStopFractionDuring(0.34, 0.5), 1);
    EXPECT_NEAR(throttleStopFractionDuring(0.35, 0.5), 1, 1e-12);
}

TEST(RamAir, Factor) {
    // A zero first argument gives exactly 1, and a negative third argument also brings the factor
    // to 1.
    EXPECT_EQ(ramAirFactor(0, 300, 30), 1);
    EXPECT_NEAR(ramAirFactor(50, 100, 10), 1.0033275, 1e-12);
    EXPECT_NEAR(ramAirFactor(50, 100, -100), 1, 1e-12);
}
