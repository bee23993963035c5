/*
 * Unit tests for the shift helpers. shiftTorqueFactor scales torque while a shift is under way.
 * shiftDue decides from a ShiftDueInputs snapshot whether the next shift starts now.
 * closeGearStatistics turns a gear's slip and spin seconds into percentages and adds them to run
 * totals. programShiftPoints picks shift RPMs for each gear from a built power curve. Each test
 * fills only the inputs it needs and leaves the others at their struct defaults.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "sim/power_curve.h"
#include "sim/shifting.h"

using namespace lw::sim;

TEST(Shifting, TorqueFactorDuringShift) {
    EXPECT_DOUBLE_EQ(shiftTorqueFactor(1, 6000, 7000), 1);                         // technique 0: full torque
    // 20000 / 21000 ≈ 0.952, and 1 − 2·0.952 ≈ −0.905: a negative factor, so the engine is braked
    // and not driven.
    EXPECT_NEAR(shiftTorqueFactor(0, 6000, 7000), 1 - 2.0 * 20000 / 21000, 1e-12); // -0.905: braked
    EXPECT_NEAR(shiftTorqueFactor(0, 6000, 7000), -0.905, 0.0005);
}

TEST(Shifting, ShiftDue) {
    ShiftDueInputs in;
    // Base case: engine and clutch both at the shift RPM, 1 s since the last shift row, and a next
    // gear present.
    in.shiftRpm = 6000;
    in.engineRpm = 6000;
    in.clutchRpm = 6000;
    in.runClock = 2;
    in.lastShiftRowTime = 1;
    in.nextRatio = 1.5;
    EXPECT_TRUE(shiftDue(in));
    ShiftDueInputs slipping = in;
    slipping.clutchRpm = 5000; // a clutch car needs both RPMs there
    EXPECT_FALSE(shiftDue(slipping));
    slipping.converterCar = true; // a converter car only the engine
    EXPECT_TRUE(shiftDue(slipping));
    ShiftDueInputs soon = in;
    // 2 − 1.8 = 0.2 s, inside the 0.3 s lock-out, so the shift must wait.
    soon.lastShiftRowTime = 1.8; // within 0.3 s of the last shift row
    EXPECT_FALSE(shiftDue(soon));
    ShiftDueInputs noGear = in;
    noGear.nextRatio = 0; // no gear to shift into
    EXPECT_FALSE(shiftDue(noGear));
    ShiftDueInputs timed = in;
    // In a timed shift the engine RPM does not matter (it is 0 here). 1.42 s is before the 1.425 s
    // shift time and 1.43 s is past it.
    timed.byTime = true;
    timed.engineRpm = 0;
    timed.shiftTime = 1.425;
    timed.runClock = 1.42;
    timed.lastShiftRowTime = 0;
    EXPECT_FALSE(shiftDue(timed));
    timed.runClock = 1.43;
    EXPECT_TRUE(shiftDue(timed));
}

TEST(Shifting, GearStatisticsClose) {
    GearStatistics g;
    g.clutchSlipS = 0.5;
    g.tireSpinS = 3;
    double totalClutch = 0.1, totalSpin = 0;
    // The expected figures fit a 2 s span between the two times 3.0 and 1.0. 0.5 s of slip is 25%,
    // and 3 s of spin would be 150%, capped at 100. The seconds are added to the running totals:
    // 0.1 + 0.5 = 0.6, and 0 + 3 = 3.
    const GearPercentages pct = closeGearStatistics(g, 3.0, 1.0, false, totalClutch, totalSpin);
    EXPECT_DOUBLE_EQ(pct.clutchSlipPct, 25);
    EXPECT_DOUBLE_EQ(pct.tireSpinPct, 100); // at most 100
    EXPECT_DOUBLE_EQ(totalClutch, 0.6);
    EXPECT_DOUBLE_EQ(totalSpin, 3);
    const GearPercentages conv = closeGearStatistics(g, 1.0, 1.0, true, totalClutch, totalSpin);
    EXPECT_DOUBLE_EQ(conv.clutchSlipPct, 100); // a converter always slips; bH at least 0.001 s
}

TEST(Shifting, ProgramShiftPointsAreSaneForAClutchCar) {
    PeakFigures peaks;
    peaks.displacementCi = 350;
    peaks.peakHp = 400;
    peaks.rpmAtPeakHp = 5500;
    const PowerCurveBuild build = buildFromPeaks(0, peaks, 1.0);
    ASSERT_TRUE(build.ok);
    ProgramShiftInputs in;
    in.curve = &build.curve;
    in.gearRatio = {0, 2.66, 1.78, 1.3, 1.0, 0, 0};
    in.axleRatio = 3.55;
    in.weightLb = 3400;
    in.tireDiameterIn = 26;
    in.engineInertia = 3.5;
    // The array is indexed by gear. Four ratios give three shifts, so slots 1 to 3 hold RPMs, and
    // the slots for gears that have no next gear hold kNeverRpm.
    const auto shift = programShiftPoints(in);
    const double lastReal = build.curve.point(build.curve.lastIndex() - 1).rpm;
    for (int g = 1; g <= 3; ++g) {
        const double rpm = shift[static_cast<size_t>(g)];
        EXPECT_GT(rpm, build.curve.rpmAtPeakHp - 500) << g;
        EXPECT_LE(rpm, lastReal - 50) << g;
        // Each chosen RPM must lie above the peak-power RPM minus 500, at least 50 below the last
        // real curve point, and on a multiple of 10.
        EXPECT_EQ(std::fmod(rpm, 10.0), 0) << g;
    }
    EXPECT_EQ(shift[4], kNeverRpm); // no fifth gear
    EXPECT_EQ(shift[5], kNeverRpm);
}

TEST(Shifting, ProgramShiftPointsEndOnACurveWithoutPower) {
    // A curve whose peak figure is not above 0 must not scan for ever.
    PeakFigures peaks;
    peaks.displacementCi = 350;
    peaks.peakHp = 400;
    peaks.rpmAtPeakHp = 5500;
    PowerCurveBuild build = buildFromPeaks(0, peaks, 1.0);
    ASSERT_TRUE(build.ok);
    // Forcing the peak figure negative leaves nothing to find above it. The scan must still stop
    // and return a real RPM for gear 1.
    build.curve.peakHp = -10;
    ProgramShiftInputs in;
    in.curve = &build.curve;
    in.gearRatio = {0, 2.66, 1.78, 0, 0, 0, 0};
    in.axleRatio = 3.55;
    in.weightLb = 3400;
    const auto shift = programShiftPoints(in);
    EXPECT_LT(shift[1], kNeverRpm);
}
