/*
 * Tests the torque-converter model through its free functions. couplingValue and converterSetup
 * build a ConverterSetup. converterCharacteristic maps output RPM and input torque to speed and
 * torque ratios. stallRpm scans a torque curve for the stall point, checkConverter judges that
 * stall against the launch and shift RPMs, and converterStep advances one time step. The step
 * tests pass one ConverterState by reference across successive calls, so later expectations depend
 * on what earlier calls left in delivered, sampleTime, sampleRpm, prevRates and smoothedRate.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "support/test_curves.h"

#include "sim/converter.h"

using namespace lw::sim;

namespace {

using lw::test::testCurve;

// The RPM span every stall scan here walks; its upper end, 6300, is also the curveLastRpm that
// stepParams hands to converterStep.
const CurveSpan kSpan{300, 6300};

// The coupling value here is 270 (by the first test), which lies above the capacity 200, so this
// setup takes the "above" branch: slope 131.74, top speed ratio 0.98, no slip rise, stall torque
// ratio 2.0.
ConverterSetup tightSetup() {
    return converterSetup(200, couplingValue(200, 5), 2.0);
}

} // namespace

TEST(ConverterSetup, CouplingAboveAndBelowCapacity) {
    // The second argument moves the coupling value for the same capacity: 5 gives 270 and 0 gives
    // 180, so one test reaches both sides of the capacity.
    EXPECT_DOUBLE_EQ(couplingValue(200, 5), 270);
    EXPECT_DOUBLE_EQ(couplingValue(200, 0), 180);

    // Coupling 270 is over capacity 200, so the base stays at the coupling value, a slope appears,
    // and there is no slip rise.
    const ConverterSetup above = converterSetup(200, 270, 2);
    EXPECT_DOUBLE_EQ(above.baseK0, 270);
    EXPECT_NEAR(above.slope, 131.74, 1e-9);
    EXPECT_DOUBLE_EQ(above.topSpeedRatio, 0.98);
    EXPECT_DOUBLE_EQ(above.slipRise, 0);

    // Coupling 180 is under capacity 200, so the base falls back to the capacity and the slope is
    // 0. The top speed ratio drops from 0.98 to 0.96 and a slip rise of 0.2 appears.
    const ConverterSetup below = converterSetup(200, 180, 2);
    EXPECT_DOUBLE_EQ(below.baseK0, 200);
    EXPECT_DOUBLE_EQ(below.slope, 0);
    EXPECT_NEAR(below.topSpeedRatio, 0.96, 1e-12);
    EXPECT_NEAR(below.slipRise, 0.2, 1e-12);

    // A capacity of 0 with a negative coupling value must not divide by the capacity.
    const ConverterSetup zero = converterSetup(0, -10, 2);
    EXPECT_TRUE(std::isfinite(zero.topSpeedRatio) && std::isfinite(zero.slipRise));
}

TEST(ConverterCharacteristic, RangesAndShaping) {
    const ConverterSetup tight = tightSetup();                  // K 200, Kc 270, c 2.0
    const ConverterSetup loose = converterSetup(200, 180, 2.2); // K0 200, top 0.96, rise 0.2
    struct Case {
        const char* name;
        const ConverterSetup* conv;
        double outputRpm, torque;
        double v, u;
    };
    // Each case gives a setup, an output RPM and an input torque, then the speed ratio v and
    // torque ratio u expected within 1e-12; once v passes about 0.8, u is exactly 1.
    const Case cases[] = {
        {"converter range, low speed", &tight, 1000, 300, 0.28383096737635105, 1.645211290779561},
        {"converter range", &tight, 2000, 300, 0.5524142883585477, 1.3094821395518155},
        {"converter range near 0.8", &tight, 3000, 300, 0.7726590061862135, 1.0341762422672331},
        {"converter range above 0.8", &tight, 4000, 300, 0.8896808259633191, 1},
        {"coupling scan", &tight, 5000, 300, 0.912, 1},
        {"coupling scan higher", &tight, 6000, 300, 0.934, 1},
        {"coupling scan near the pole", &tight, 6000, 50, 0.968, 1},
        // The pole candidate 0.98 counts as infinite and always stops the scan: 0.978.
        {"scan reaches the pole", &tight, 6000, 2, 0.978, 1},
        {"no input torque", &tight, 3000, 0, 0.98, 1},
        {"no input torque, negative", &tight, 3000, -5, 0.98, 1},
        {"standing output", &tight, 0, 300, 0, 2.0},
        {"slip rise, converter range", &loose, 1000, 300, 0.28867513459481287, 1.7669872981077808},
        {"slip rise above 0.8", &loose, 3000, 300, 0.8697332306087853, 1},
        {"slip rise, coupling, past top", &loose, 4000, 300, 0.9444968, 1},
        {"slip rise at the pole", &loose, 6000, 2, 0.97584504, 1},
    };
    for (const Case& c : cases) {
        const ConverterRatios r = converterCharacteristic(*c.conv, c.outputRpm, c.torque);
        EXPECT_NEAR(r.speedRatio, c.v, 1e-12) << c.name;
        EXPECT_NEAR(r.torqueRatio, c.u, 1e-12) << c.name;
    }
}

TEST(StallRpm, ScanOfTheCurve) {
    struct Case {
        const char* name;
        double k, throttle;
        bool quiet;
        double rpm;
        StallNote note;
    };
    // Each row gives the capacity, the throttle and the quiet flag, then the stall RPM and note
    // expected on testCurve over kSpan. A larger capacity stalls higher: 100 gives 1850, 200 gives
    // 3920 and 300 gives 5650.
    const Case cases[] = {
        {"K 200", 200, 1, false, 3920, StallNote::None},
        {"K 200 quiet", 200, 1, true, 3920, StallNote::None},
        {"half throttle", 200, 0.5, false, 2790, StallNote::None},
        {"K 100", 100, 1, false, 1850, StallNote::None},
        {"K 300", 300, 1, false, 5650, StallNote::None},
        {"K 600", 600, 1, false, 6210, StallNote::None},
        {"too small", 50, 1, false, 0, StallNote::CapacityTooSmall},
        {"too small quiet, never below stall", 50, 1, true, 0, StallNote::None},
        // Throttle 0: no RPM reaches a third of a zero peak, so no torque counts and no stall is found.
        {"zero throttle", 200, 0, false, 0, StallNote::CapacityTooSmall},
        {"zero capacity", 0, 1, false, 0, StallNote::CapacityTooSmall},
    };
    for (const Case& c : cases) {
        const StallResult r = stallRpm(c.k, kSpan, testCurve, c.throttle, c.quiet);
        EXPECT_EQ(r.rpm, c.rpm) << c.name;
        EXPECT_EQ(r.note, c.note) << c.name;
    }
}

TEST(StallRpm, ConverterTooLargeAndNeverHeld) {
    // A torque that stays up past the end point lets the capacity outrun the curve.
    auto flat = [](double rpm) { return rpm > 300 ? 400.0 : 0.0; };
    struct Case {
        double k;
        bool quiet;
        double rpm;
        StallNote note;
    };
    const Case cases[] = {
        {200, false, 4000, StallNote::None},          // 200 x 20 = 4000: equality is not yet "below"
        {318, false, 0, StallNote::CapacityTooLarge}, // stall 6360 lies beyond the end point
        {318, true, -6360, StallNote::None},
        {400, true, 1, StallNote::None}, // below stall everywhere, never caught up
        {400, false, 0, StallNote::CapacityTooSmall},
    };
    for (const Case& c : cases) {
        const StallResult r = stallRpm(c.k, kSpan, flat, 1, c.quiet);
        EXPECT_EQ(r.rpm, c.rpm) << c.k << (c.quiet ? " quiet" : "");
        EXPECT_EQ(r.note, c.note) << c.k;
    }
    EXPECT_EQ(stallNoteText(StallNote::CapacityTooLarge), "CONV CAP TOO LARGE FOR THIS ENGINE.");
    EXPECT_EQ(stallNoteText(StallNote::CapacityTooSmall), "CONV CAP TOO SMALL.  THIS ENGINE WILL STALL.");
}

TEST(StallRpm, WildSpanIsBounded) {
    int calls = 0;
    auto counting = [&](double) {
        ++calls;
        return 100.0;
    };
    // A span of 0 to 1e300 must still end in under five million torque calls, so the scan cannot
    // step through the whole range.
    stallRpm(200, {0, 1e300}, counting, 1, false);
    EXPECT_LT(calls, 5000000);
    calls = 0;
    // A NaN start RPM must end the scan before the curve is asked for any torque.
    stallRpm(200, {NAN, 6000}, counting, 1, false);
    EXPECT_EQ(calls, 0);
}

TEST(ConverterCheck, Outcomes) {
    // The 100000 entries are shift points the engine never reaches; the last case shows such
    // shifts are left unchecked.
    const std::array<double, 5> shifts6000{6000, 6000, 6000, 100000, 100000};
    ConverterCheckInput in;
    in.shiftRpms = shifts6000;
    in.capacityK = 250;
    in.launchRpm = 100000; // converter with program launch: limited to the stall
    in.engineInertia = 4.23;

    in.stall = 500;
    ConverterCheckResult r = checkConverter(in);
    EXPECT_EQ(r.outcome, ConverterCheckOutcome::Pass);
    EXPECT_EQ(r.resultCode, 0);
    // A launch RPM above the stall is cut down to the stall, 500 here.
    EXPECT_EQ(r.launchRpm, 500);
    // With launch equal to stall, the factor (stall - launch) / stall x inertia is 0.
    EXPECT_EQ(r.launchInertiaFactor, 0);

    in.stall = 3000;
    in.launchRpm = 2400;
    r = checkConverter(in);
    EXPECT_EQ(r.outcome, ConverterCheckOutcome::Pass);
    EXPECT_EQ(r.launchRpm, 2400);
    // (3000 - 2400) / 3000 x 4.23 = 0.846: the factor grows as the launch sits further below the
    // stall.
    EXPECT_NEAR(r.launchInertiaFactor, 600.0 / 3000 * 4.23, 1e-12);

    // 499 is below the curve's low RPM: too tight, whatever the shift points.
    in.stall = 499;
    r = checkConverter(in);
    EXPECT_EQ(r.outcome, ConverterCheckOutcome::TooTight);
    EXPECT_EQ(r.resultCode, -1);
    EXPECT_EQ(r.message.title, "Converter Too Tight for Engine");
    EXPECT_EQ(
        r.message.text,
        "Engine torque is too low for this converter, or this converter is too tight for this torque "
        "curve.\r\rEither increase the engine's torque, 'loosen up' the converter by increasing Converter "
        "Capacity, or go to a clutch system.");
    in.stall = 0;
    // A stall of 0, which stallRpm returns when it finds none, is also too tight.
    EXPECT_EQ(checkConverter(in).outcome, ConverterCheckOutcome::TooTight);

    // 6000 < 5600 + 500: too loose.
    in.stall = 5600;
    r = checkConverter(in);
    EXPECT_EQ(r.outcome, ConverterCheckOutcome::TooLoose);
    EXPECT_EQ(r.resultCode, -1);
    EXPECT_EQ(r.message.title, "");
    EXPECT_EQ(r.message.text,
              "This converter is too loose (Converter Capacity too large) for this engine power curve or the "
              "Shift RPMs specified or chosen by the computer.\r\rYou must change these specs before "
              "calculations can continue:\r\r  -  Reduce engine torque or HP\r  -  Reduce the Converter "
              "Capacity spec\r  -  Increase shift RPMs");
    // 5500 + 500 = 6000 equals the shift RPM rather than exceeding it, so this passes.
    in.stall = 5500; // 6000 is not below 6000
    EXPECT_EQ(checkConverter(in).outcome, ConverterCheckOutcome::Pass);

    // Shifts that never happen are not checked.
    in.stall = 5600;
    // Every shift RPM here is at least 99000, so none of them is compared with 5600 + 500.
    in.shiftRpms = {99000, 99500, 100000, 100000, 100000};
    EXPECT_EQ(checkConverter(in).outcome, ConverterCheckOutcome::Pass);
}

TEST(ConverterCheck, MatchSearchLoosensAndQuietTooLarge) {
    ConverterCheckInput in;
    in.shiftRpms = {6000, 6000, 100000, 100000, 100000};
    in.matchSearch = true;
    in.capacityK = 250.3;
    in.stall = 5600;
    in.launchRpm = 100000;
    ConverterCheckResult r = checkConverter(in);
    // In match-search mode a too-loose result lowers the capacity and returns it as text with
    // result code 0. For example, 250.3 x 0.8 = 200.24 writes as "200.2".
    EXPECT_EQ(r.outcome, ConverterCheckOutcome::Loosen);
    EXPECT_EQ(r.resultCode, 0);
    EXPECT_EQ(r.newCapacityText, "200.2");
    in.capacityK = 0.2; // 0.16 writes back as ".2": a fixed point the caller must stop on
    EXPECT_EQ(checkConverter(in).newCapacityText, ".2");

    // -6360 is what a quiet scan returns when the stall lies past the curve's end, as in the
    // StallRpm cases above.
    in.stall = -6360;
    r = checkConverter(in);
    EXPECT_EQ(r.outcome, ConverterCheckOutcome::PassQuietTooLarge);
    EXPECT_EQ(r.launchRpm, 100000);
    EXPECT_EQ(r.launchInertiaFactor, 0) << "a negative stall is never a divisor";
}

TEST(ConverterCheck, BatchLogAndMenuStallText) {
    std::string log = "earlier";
    // Appending puts two carriage returns between the earlier log and the message text; the title
    // is not written.
    appendToMessageLog(log, {"t", "text"});
    EXPECT_EQ(log, "earlier\r\rtext");

    struct Case {
        double stall;
        const char* text;
    } cases[] = {{0, " too low"}, {-6360, " too low"}, {1, "0"},
                 {3920, "3920"},  {3924.9, "3920"},    {3925, "3930"}};
    for (const auto& c : cases)
        EXPECT_EQ(calculatedStallText(c.stall), c.text) << c.stall;
}

namespace {

ConverterStepParams stepParams() {
    ConverterStepParams p;
    p.setup = tightSetup();
    p.stallRpm = 3920;
    p.curveLastRpm = 6300;
    p.engineInertia = 4.23;
    // The same formula as checkConverter's factor, with a launch at 3000: (3920 - 3000) / 3920 x
    // 4.23, about 0.993.
    p.launchInertiaFactor = (3920.0 - 3000) / 3920 * 4.23;
    return p;
}

} // namespace

TEST(ConverterStep, StandingStart) {
    const ConverterStepParams p = stepParams();
    struct Case {
        const char* name;
        double n, co, throttle, stall;
        int gear;
        double torque, v, ti, rise;
    };
    // 0.05 x 400 x launchInertiaFactor is about 19.86, where 400 is the torque in the 3000 RPM
    // rows below. That gives a rise rate of 10 x 19.86 / 4.23, about 46.9.
    const double launchTi = 0.05 * 400 * p.launchInertiaFactor;
    const Case cases[] = {
        {"at stall", 3920, 0, 1, 3920, 1, testCurve(3920), 0, 0, 0},
        {"rolling below 50", 3920, 40, 0.5, 3920, 1, 0.5 * testCurve(3920), 40.0 / 3920, 0, 0},
        {"below stall in first", 3000, 0, 1, 3920, 1, 400, 0, launchTi, 10 * launchTi / 4.23},
        {"below stall in second", 3000, 0, 1, 3920, 2, 400, 0, 0, 0},
        {"no stall found", 3000, 30, 1, 0, 1, 400, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ConverterStepParams params = p;
        params.stallRpm = c.stall;
        ConverterState st;
        ConverterStepInput in;
        in.engineRpm = c.n;
        in.outputRpm = c.co;
        in.gear = c.gear;
        in.throttle = c.throttle;
        in.launchRow = true;
        const ConverterStepResult r = converterStep(params, st, in, testCurve);
        EXPECT_FALSE(r.engineFailed);
        EXPECT_DOUBLE_EQ(r.engineTorque, c.torque) << c.name;
        EXPECT_DOUBLE_EQ(r.ratios.speedRatio, c.v) << c.name;
        // On a launch row the torque ratio is the stall ratio 2.0 in every case.
        EXPECT_DOUBLE_EQ(r.ratios.torqueRatio, 2.0) << c.name;
        EXPECT_NEAR(r.inertiaTorque, c.ti, 1e-12) << c.name;
        EXPECT_NEAR(r.launchRiseRate, c.rise, 1e-12) << c.name;
        EXPECT_NEAR(r.converterTorque, c.torque - c.ti, 1e-12) << c.name;
        EXPECT_EQ(r.engineRpm, c.n) << c.name;
        EXPECT_TRUE(r.slipping);
    }
}

TEST(ConverterStep, EngineAndConverterAgree) {
    const ConverterStepParams p = stepParams();
    struct Case {
        const char* name;
        double co, n;
        int gear;
        double previousTorque;
        double torque, v, u, rpm;
    };
    const Case cases[] = {
        {"settles in two passes", 3000, 3500, 2, 350, 379.2839928466421, 0.7070534948553835,
         1.1161831314307706, 4242.960429201474},
        {"three passes: mean of the last two", 3000, 3500, 2, 10, 378.80114224334864, 0.7023347652121539,
         1.1220815434848075, 4227.403037018852},
        {"first gear below stall keeps the engine RPM", 3000, 3000, 1, 300, 400, 0.6938508021950143,
         1.1326864972562323, 3000},
        {"first gear: once below stall the engine is left alone", 2000, 3920, 1, 300, 389.6588139811146,
         0.4898928927859341, 1.3876338840175824, 3620.471161133125},
        {"output beyond the curve", 6200, 6500, 2, 300, 0, 0.98, 1, 6623.931623931623},
    };
    for (const Case& c : cases) {
        ConverterState st;
        // delivered seeds the torque that the engine/converter agreement starts from. 350 lies
        // near the answer and settles in two passes, while 10 is far off and needs three.
        st.delivered = c.previousTorque;
        ConverterStepInput in;
        in.timeSinceLaunch = 0.05;
        in.outputRpm = c.co;
        in.engineRpm = c.n;
        in.gear = c.gear;
        const ConverterStepResult r = converterStep(p, st, in, testCurve);
        EXPECT_NEAR(r.engineTorque, c.torque, 1e-9) << c.name;
        EXPECT_NEAR(r.ratios.speedRatio, c.v, 1e-12) << c.name;
        EXPECT_NEAR(r.ratios.torqueRatio, c.u, 1e-12) << c.name;
        EXPECT_NEAR(r.engineRpm, c.rpm, 1e-9) << c.name;
        // converterStep writes the agreed torque back into the state, so the next call starts from
        // it.
        EXPECT_EQ(st.delivered, r.engineTorque) << "the next step starts from this torque";
    }
}

TEST(ConverterStep, FallingBelowStallInFirstUsesLaunchInertia) {
    const ConverterStepParams p = stepParams();
    ConverterState st;
    st.delivered = 300;
    ConverterStepInput in;
    in.timeSinceLaunch = 0.05;
    in.outputRpm = 2000;
    in.engineRpm = 3920;
    in.gear = 1;
    const ConverterStepResult r = converterStep(p, st, in, testCurve);
    // The launch inertia torque scales with the agreed engine torque 389.66 from the matching case
    // above, not with 400.
    const double ti = 0.05 * 389.6588139811146 * p.launchInertiaFactor;
    EXPECT_NEAR(r.inertiaTorque, ti, 1e-9);
    EXPECT_NEAR(r.launchRiseRate, 10 * ti / 4.23, 1e-9);
}

TEST(ConverterStep, EngineFailureIsReported) {
    auto broken = [](double) { return NAN; };
    ConverterState st;
    ConverterStepInput in;
    in.outputRpm = 3000;
    in.engineRpm = 3500;
    in.gear = 2;
    EXPECT_TRUE(converterStep(stepParams(), st, in, broken).engineFailed);
    in.outputRpm = 0;
    EXPECT_TRUE(converterStep(stepParams(), st, in, broken).engineFailed);
}

TEST(ConverterStep, RateHistoryAndInertiaTorque) {
    const ConverterStepParams p = stepParams();
    auto flat = [](double) { return 300.0; };
    // 0.7726... is the characteristic's speed ratio for output 3000 at 300 ft-lb, so n, about
    // 3883, is the engine RPM the step must settle on.
    const double n = 3000 / 0.7726590061862135; // Co 3000 at 300 ft-lb settles in one pass

    ConverterState st;
    st.delivered = 300;
    st.sampleTime = 0.5;
    st.sampleRpm = 3000;
    st.prevRates = {100, 200, 300};
    ConverterStepInput in;
    in.outputRpm = 3000;
    in.engineRpm = 3800;
    in.gear = 2;

    // 0.6 - 0.5 = 0.1 s since the sample is not more than 0.1, so no rate is taken and no inertia
    // torque results.
    in.timeSinceLaunch = 0.6; // not more than 0.1 s since the sample: no new rate
    ConverterStepResult r = converterStep(p, st, in, flat);
    EXPECT_EQ(st.smoothedRate, 0);
    EXPECT_EQ(r.inertiaTorque, 0);

    // The new sample RPM is (3800 + 3882.7) / 2, about 3841.3. (3841.3 - 3000) / (0.65 - 0.5) is
    // about 5609, which is clamped to 2000 and averaged with the three earlier rates.
    in.timeSinceLaunch = 0.65; // (3841.3 - 3000) / 0.15 is clamped to 2000
    r = converterStep(p, st, in, flat);
    EXPECT_NEAR(r.engineRpm, n, 1e-9);
    EXPECT_DOUBLE_EQ(st.smoothedRate, (2000 + 100 + 200 + 300) / 4.0);
    EXPECT_EQ(st.sampleRpm, (3800 + r.engineRpm) / 2);
    EXPECT_EQ(st.sampleTime, 0.65);
    // The smoothed rate (2000 + 100 + 200 + 300) / 4 = 650 becomes torque through 0.10472 x
    // inertia / 32.2, and that torque is taken from what the converter receives.
    EXPECT_NEAR(r.inertiaTorque, 650 * 0.10472 * 4.23 / 32.2, 1e-12);
    EXPECT_NEAR(r.converterTorque, 300 - r.inertiaTorque, 1e-12);

    in.timeSinceLaunch = 0.8; // falling RPM counts as 0
    in.engineRpm = 3000;
    converterStep(p, st, in, flat);
    // Engine RPM 3000 is below the last sample, so a rate of 0 enters at the front and the oldest
    // rate, 300, drops out: 2300 / 4 = 575.
    EXPECT_DOUBLE_EQ(st.smoothedRate, (0 + 2000 + 100 + 200) / 4.0);

    // The inertia torque never exceeds half the engine torque.
    auto weak = [](double) { return 10.0; };
    st.delivered = 10;
    in.timeSinceLaunch = 1.0;
    r = converterStep(p, st, in, weak);
    // Half of 10 ft-lb caps the inertia torque at 5.
    EXPECT_DOUBLE_EQ(r.inertiaTorque, 5);

    // The launch row shows the stall torque ratio and no rate; a standing start clears the history.
    in.launchRow = true;
    in.outputRpm = 0;
    in.timeSinceLaunch = 1.2;
    r = converterStep(p, st, in, flat);
    EXPECT_EQ(st.smoothedRate, 0);
    EXPECT_EQ(r.ratios.torqueRatio, 2.0);
    EXPECT_EQ(st.prevRates[1], 0);
}

TEST(ConverterStep, ShiftReleaseAndLockUp) {
    const ConverterStepParams p = stepParams();
    auto flat = [](double) { return 300.0; };
    const double v = 0.7726590061862135;
    const double n = 3000 / v;

    ConverterState st;
    st.delivered = 300;
    st.smoothedRate = 800;
    st.prevRates = {800, 800, 800};
    ConverterStepInput in;
    in.outputRpm = 3000;
    in.engineRpm = 5000;
    in.gear = 2;
    in.timeSinceLaunch = 2.0;
    st.sampleTime = 1.95;
    in.shiftJustCompleted = true;
    // The release window runs from this row's time: with the 0.3 s drop time it ends at 2.24.
    in.shiftRowTime = 1.94; // the shift row, 0.06 s before the shift completed
    in.shiftRowOutputRpm = 2950;
    in.shiftRowEngineRpm = 6000;
    in.shiftTime = 0.2; // the RPM-drop time is at least 0.3 s

    ConverterStepResult r = converterStep(p, st, in, flat);
    // The RPM drop counts the output's fall once and the engine's fall twice, then divides by the
    // drop time 0.3 s, since shiftTime 0.2 is below that floor.
    const double drop = ((2950 - v * n) + 2 * (6000 - n)) / 3 / 0.3;
    // The drop rate becomes torque through 0.10472 x inertia / 32.2, minus 0.1 x engine torque x
    // drop time.
    const double tr = drop * 0.10472 * 4.23 / 32.2 - 0.1 * 300 * 0.3;
    ASSERT_GT(tr, 0);
    EXPECT_EQ(st.smoothedRate, 0) << "history cleared after the shift";
    EXPECT_EQ(r.inertiaTorque, 0);
    EXPECT_NEAR(r.releaseTorque, tr, 1e-9);
    EXPECT_NEAR(r.converterTorque, 300 + tr, 1e-9);

    // The release lasts its drop time counted from the shift row, not from the completion.
    in.shiftJustCompleted = false;
    in.timeSinceLaunch = 2.23;
    // 2.23 lies within 1.94 + 0.3 = 2.24, so the release still applies; 2.25 lies past it.
    EXPECT_NEAR(converterStep(p, st, in, flat).releaseTorque, tr, 1e-9);
    in.timeSinceLaunch = 2.25;
    EXPECT_EQ(converterStep(p, st, in, flat).releaseTorque, 0);

    // A release that would hold the engine back is softened to 0.3 of it.
    ConverterState st2;
    st2.delivered = 300;
    in.shiftJustCompleted = true;
    in.shiftRowEngineRpm = 3000;
    in.shiftRowOutputRpm = 2500;
    in.shiftRowTime = 2.95;
    in.timeSinceLaunch = 3.0;
    st2.sampleTime = 3.0;
    r = converterStep(p, st2, in, flat);
    // The engine here starts at 3000, below the settling RPM n of about 3883, so the drop is
    // negative and the release torque falls below 0.
    const double drop2 = ((2500 - v * n) + 2 * (3000 - n)) / 3 / 0.3;
    const double tr2 = drop2 * 0.10472 * 4.23 / 32.2 - 0.1 * 300 * 0.3;
    ASSERT_LT(tr2, 0);
    EXPECT_NEAR(r.releaseTorque, 0.3 * tr2, 1e-9);

    // A locked-up gear couples engine and output.
    ConverterState st3;
    st3.delivered = 300;
    st3.smoothedRate = 800;
    in.shiftJustCompleted = false;
    in.lockedGear = true;
    in.timeSinceLaunch = 4.0;
    st3.sampleTime = 4.0;
    // With lockedGear set there is no slip and both ratios are 1. No inertia torque is taken, even
    // with a smoothed rate of 800 left in the state.
    r = converterStep(p, st3, in, flat);
    EXPECT_FALSE(r.slipping);
    EXPECT_EQ(r.ratios.speedRatio, 1);
    EXPECT_EQ(r.ratios.torqueRatio, 1);
    EXPECT_EQ(r.inertiaTorque, 0);
}
