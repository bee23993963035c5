/*
 * Checks the helpers that turn menu values into run parameters against hand-worked numbers. The
 * helpers cover drivetrain efficiency, gear count from a ratio list, the race-length mark plan and
 * sample rate, timing offset, rollout, head wind and the base time step. Each table row keeps its
 * inputs beside the expected value, and the failure message names the case, so a changed formula
 * points to the exact input that moved.
 */
#include <gtest/gtest.h>

#include "sim/run_params.h"
#include "sim/run_prep.h"

using namespace lw::sim;

// Expected efficiencies are written as the arithmetic of their corrections, so each term stays
// visible. For example, the two-gear converter case is 0.98 - 0.04 - 0.03 = 0.91.
TEST(RunParams, EfficiencyDefaultsAndCorrections) {
    struct Case {
        const char* what;
        double loss;
        LaunchDevice device;
        int gears;
        Layout layout;
        // These are the two vehicle-menu loss cells. In the last case, spec34 = 2 contributes the
        // -0.006 term.
        double spec33, spec34;
        double expected;
    } cases[] = {
        // Three-speed automatic, rear drive: 0.97 - 0.06 - 0.03 + 0.01 - 0.01.
        {"3-speed auto RWD default", 0, LaunchDevice::Converter, 3, Layout::Rear, 1, 0, 0.88},
        // Entered 96 % on four-wheel drive: the default-only -0.015 does not apply.
        {"4WD entered loss 5", 5, LaunchDevice::Clutch, 4, Layout::FourWheel, 0, 0, 0.89},
        {"six ratios count as 0 gears", 0, LaunchDevice::Clutch, 0, Layout::Front, 0, 0, 0.96},
        {"4WD default", 0, LaunchDevice::Clutch, 4, Layout::FourWheel, 0, 0, 0.97 - 0.015 - 0.04 - 0.03},
        {"1 gear converter", 0, LaunchDevice::Converter, 1, Layout::Motorcycle, 0, 0, 0.98 - 0.02 - 0.03},
        {"2 gears converter", 0, LaunchDevice::Converter, 2, Layout::Front, 0, 0, 0.98 - 0.04 - 0.03},
        {"RWD spec 3:4", 3, LaunchDevice::Clutch, 4, Layout::Rear, 0, 2, 0.98 - 0.03 + 0.01 - 0.006},
    };
    // The 1e-12 tolerance absorbs rounding in the summed terms while still catching any changed
    // correction.
    for (const auto& c : cases)
        EXPECT_NEAR(efficiencyFor(c.loss, c.device, c.gears, c.layout, c.spec33, c.spec34), c.expected, 1e-12)
            << c.what;
}

// The first zero is searched from slot 1. In the first list it sits at slot 4, giving 4 - 1 = 3. A
// list with all six ratios filled, or one that is all zero, gives 0.
TEST(RunParams, GearCountIsFirstZeroMinusOne) {
    EXPECT_EQ(gearCountOf({0, 2.48, 1.48, 1.0, 0, 0, 0}), 3);
    EXPECT_EQ(gearCountOf({0, 3.0, 2.0, 1.5, 1.2, 1.0, 0.8}), 0); // six ratios read 0
    EXPECT_EQ(gearCountOf({0, 0, 0, 0, 0, 0, 0}), 0);
}

// Every case uses 3000 lb and 300 HP, a ratio of 10, so no sample halving applies. Index 9 falls
// back to the quarter-mile plan of index 0. Trap entry is 66 ft before the finish only for 1320
// and 660 ft, as in 1320 - 66 = 1254.
TEST(RunParams, RaceLengthsMarksAndSampleRates) {
    struct Case {
        double index;
        double length;
        std::array<double, 4> slots;
        int rate;
        double trap;
    } cases[] = {
        {0, 1320, {60, 660, 330, 1000}, 20, 1254},      {1, 660, {60, 660, 330, 1000}, 20, 594},
        {2, 5280, {660, 2640, 1320, 5280}, 4, 0},       {3, 7040, {660, 2640, 1320, 5280}, 4, 0},
        {4, 26400, {10560, 15840, 11880, 21120}, 2, 0}, {5, 300, {60, 660, 330, 1000}, 20, 0},
        {9, 1320, {60, 660, 330, 1000}, 20, 1254},
    };
    for (const auto& c : cases) {
        const MarkPlan m = markPlanFor(c.index, 3000, 300);
        EXPECT_EQ(m.raceLengthFt, c.length) << c.index;
        EXPECT_EQ(m.slotsFt, c.slots) << c.index;
        EXPECT_EQ(m.sampleRate, c.rate) << c.index;
        EXPECT_EQ(m.trapEntryFt, c.trap) << c.index;
        // For a 1320 ft race, the progress step is 132 ft.
        EXPECT_EQ(m.progressStepFt, c.length / 10);
        EXPECT_EQ(m.feetInMiles, c.index >= 2 && c.index <= 4) << c.index; // with the "Miles" heading
    }
    // Heavy for its power (W / HP > 30): half the samples; a five-mile race then shows miles.
    EXPECT_EQ(markPlanFor(0, 3100, 100).sampleRate, 10);
    // The five-mile plan's rate of 2 halves to 1.
    EXPECT_EQ(markPlanFor(4, 3100, 100).sampleRate, 1);
    // The one-mile plan's rate of 4 halves to 2.
    EXPECT_EQ(markPlanFor(2, 3100, 100).sampleRate, 2);
    EXPECT_TRUE(markPlanFor(2, 3100, 100).feetInMiles);
    EXPECT_EQ(markPlanFor(0, 3000, 100).sampleRate, 20); // exactly 30 is not above
}

TEST(RunParams, TimingOffsetRolloutAndWind) {
    // Choices 0 to 4 give fixed offsets and ignore the second argument. Choice 5 returns the typed
    // value itself.
    EXPECT_EQ(timingOffset(0, 9), 0);
    EXPECT_EQ(timingOffset(1, 9), 0.03);
    EXPECT_EQ(timingOffset(2, 9), 0.075);
    EXPECT_EQ(timingOffset(3, 9), 0.1);
    EXPECT_EQ(timingOffset(4, 9), 0.15);
    EXPECT_EQ(timingOffset(5, 0.2), 0.2);

    // Choices 0, 1 and 2 are 6, 10 and 14 inches in feet. Choices 3 and -1 give no rollout
    // whatever is typed. Choice 4 uses the typed inches, as in 18 / 12 = 1.5 ft.
    EXPECT_DOUBLE_EQ(rolloutFor(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(rolloutFor(1, 0), 10.0 / 12);
    EXPECT_DOUBLE_EQ(rolloutFor(2, 0), 14.0 / 12);
    EXPECT_EQ(rolloutFor(3, 20), 0);
    EXPECT_EQ(rolloutFor(-1, 20), 0);
    EXPECT_DOUBLE_EQ(rolloutFor(4, 18), 1.5);

    // 1 mph is about 1.467 ft/s, so 10 mph is 14.67 ft/s.
    const double w = 10 * 1.467;
    // Direction 0 gives no wind and 1 a full head wind. Direction 2 is a full tail wind
    // (negative), and 3 to 5 give fractions of the speed.
    EXPECT_EQ(headWindFor(10, 0), 0);
    EXPECT_DOUBLE_EQ(headWindFor(10, 1), w);
    EXPECT_DOUBLE_EQ(headWindFor(10, 2), -w);
    EXPECT_DOUBLE_EQ(headWindFor(10, 3), 0.5 * w);
    EXPECT_DOUBLE_EQ(headWindFor(10, 4), 0.75 * w);
    EXPECT_DOUBLE_EQ(headWindFor(10, 5), -0.25 * w);
}

// Peak torque up to 1000 gives 0.02 s and 2000 gives 0.01 s. The extra flag divides by five, so
// 0.02 becomes 0.004.
TEST(RunParams, BaseTimeStep) {
    struct Case {
        double peakTorque;
        bool extra;
        double h;
    } cases[] = {
        {400, false, 0.02}, {2000, false, 0.01}, {400, true, 0.004}, {2000, true, 0.002}, {1000, false, 0.02},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(baseTimeStep(c.peakTorque, c.extra), c.h) << c.peakTorque;
    // A torque that is not above 0 never gives a step that runs the clock backwards.
    EXPECT_GT(baseTimeStep(-50, false), 0);
    // A zero torque with the extra flag still yields a positive step.
    EXPECT_GT(baseTimeStep(0, true), 0);
}
