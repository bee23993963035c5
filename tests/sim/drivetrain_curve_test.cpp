// The drivetrain models driven by a real power curve, as the run wires them.
#include <cmath>
#include <gtest/gtest.h>

#include "sim/clutch.h"
#include "sim/converter.h"
#include "sim/power_curve.h"

using namespace lw::sim;

namespace {

// 350 cubic inches, 400 HP at 5500 RPM, HP peak only: 420 ft-lb at 3959 RPM.
PowerCurve smallBlock() {
    const PowerCurveBuild b = buildFromPeaks(0, {350, 0, 0, 400, 5500}, 1.0);
    EXPECT_TRUE(b.ok);
    return b.curve;
}

} // namespace

TEST(DrivetrainWithCurve, StallScanAndCheck) {
    const PowerCurve curve = smallBlock();
    const CurveSpan span{curve.point(0).rpm, curve.point(curve.lastIndex()).rpm};
    auto torque = [&](double rpm) { return curve.torqueAt(rpm); };

    double previous = 0;
    for (double k : {150.0, 200.0, 250.0}) {
        const StallResult s = stallRpm(k, span, torque, 1, false);
        ASSERT_EQ(s.note, StallNote::None) << k;
        // The stall is where the converter first holds the engine down again.
        EXPECT_GE(k * std::sqrt(curve.torqueAt(s.rpm)), s.rpm) << k;
        EXPECT_LT(k * std::sqrt(curve.torqueAt(s.rpm + 10)), s.rpm + 10) << k;
        EXPECT_GT(s.rpm, previous) << "a looser converter stalls higher";
        previous = s.rpm;
    }

    // The curve's torque is 0 at its end point, so the scan always finds a stall below it.
    const StallResult huge = stallRpm(5000, span, torque, 1, true);
    EXPECT_GT(huge.rpm, 0);
    EXPECT_LT(huge.rpm, span.lastRpm);

    ConverterCheckInput in;
    in.stall = stallRpm(200, span, torque, 1, false).rpm;
    in.shiftRpms = {6000, 6000, 100000, 100000, 100000};
    in.launchRpm = 100000;
    in.engineInertia = 4.23;
    const ConverterCheckResult r = checkConverter(in);
    EXPECT_EQ(r.outcome, ConverterCheckOutcome::Pass);
    EXPECT_EQ(r.launchRpm, in.stall);
}

TEST(DrivetrainWithCurve, EstimatedClutchAndStandingStart) {
    const PowerCurve curve = smallBlock();
    const ClutchCapacity clutch =
        clutchCapacity(ClutchSpecs{}, {curve.peakTorque, curve.rpmAtPeakHp, 1.0}, false, false);
    EXPECT_NEAR(clutch.staticCapacity, 1.3 * 420, 1e-9);

    ConverterStepParams p;
    p.setup = converterSetup(200, couplingValue(200, 5), 2.0);
    const CurveSpan span{curve.point(0).rpm, curve.point(curve.lastIndex()).rpm};
    p.stallRpm = stallRpm(
                     200, span, [&](double rpm) { return curve.torqueAt(rpm); }, 1, false)
                     .rpm;
    p.curveLastRpm = span.lastRpm;
    p.engineInertia = 4.23;
    ConverterState st;
    ConverterStepInput in;
    in.engineRpm = p.stallRpm;
    in.launchRow = true;
    const ConverterStepResult r = converterStep(p, st, in, [&](double rpm) { return curve.torqueAt(rpm); });
    EXPECT_DOUBLE_EQ(r.engineTorque, curve.torqueAt(p.stallRpm));
    EXPECT_EQ(r.ratios.torqueRatio, 2.0);
}
