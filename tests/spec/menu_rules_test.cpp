// Per-menu rules of the spec menus: enabling, clutch meanings, aero defaults, tire weights, beginner level.
#include "base/prompter.h"
#include "base/text_number.h"
#include "spec/menu_rules.h"

#include <gtest/gtest.h>

using namespace lw;
using spec::SpecTable;

// Both cells rise by the same amount, so the change is the raise times the tire count. Layout 0
// counts 2 front and 2 rear: 3 × 4 = 12 and -2.5 × 4 = -10. Layout 3 counts 1 and 1: 3 × 2 = 6.
// Raises of 1 and -1 give 4 lbs and ask nothing.
TEST(TireWeightChange, AsksFromFivePoundsForBothAxles) {
    struct Case {
        const char* layout;
        double raise;
        bool asks;
        const char* text;
    };
    const Case cases[] = {
        {"0", 3, true,
         "The combined weights of the 2 front and 2 rear Wheels/Tires has increased 12 lbs.\r\rDo you want "
         "the "
         "current Vehicle Weight of  3200 changed by this amount also?"},
        {"0", 1, false, ""},
        {"3", 3, true,
         "The combined weights of the 1 front and 1 rear Wheels/Tires has increased 6 lbs.\r\rDo you want "
         "the "
         "current Vehicle Weight of  3200 changed by this amount also?"},
        {"0", -1, false, ""},
        {"0", -2.5, true,
         "The combined weights of the 2 front and 2 rear Wheels/Tires has dropped 10 lbs.\r\rDo you want the "
         "current Vehicle Weight of  3200 changed by this amount also?"},
    };
    for (const auto& c : cases) {
        SpecTable t;
        t.set(3, 0, "3200");
        t.set(3, 4, c.layout);
        t.set(4, 1, base::plain(20 + c.raise));
        t.set(4, 4, base::plain(40 + c.raise));
        // 20 and 40 are the values the two cells set above held before the edit; the question is
        // built from the difference.
        const auto q = spec::weightChangeQuestion(t, 20, 40, true);
        ASSERT_EQ(q.has_value(), c.asks) << c.raise;
        if (!q) continue;
        EXPECT_EQ(q->question.title, "Change Vehicle Weight Also?");
        EXPECT_EQ(q->question.buttons, base::Buttons::YesNo);
        EXPECT_EQ(q->question.icon, base::Icon::Question);
        EXPECT_EQ(q->question.text, c.text);
    }
    SpecTable t;
    t.set(3, 0, "3200");
    t.set(4, 1, "30");
    t.set(4, 4, "50");
    EXPECT_FALSE(spec::weightChangeQuestion(t, 20, 40, false)) << "reminder switched off";
    // 12.4 lbs is added to 3200 and rounded to a whole 3212, which is both stored and reported.
    const auto done = spec::applyWeightChange(t, 12.4);
    EXPECT_EQ(t.get(3, 0), "3212");
    EXPECT_EQ(done.text, "Vehicle Weight increased to 3212 lbs.");
}

// With (2,0) at 3, spec 20 set to 1 forces the later specs 21 and 23 to 1 and disables 21. Spec 20
// itself, set directly, stays enabled and is not forced.
TEST(TransmissionRules, ConverterLocksLaterGearsOnceOneIsLocked) {
    SpecTable t;
    t.set(2, 0, "3");
    t.set(2, 19, "0");
    t.set(2, 20, "1");
    t.set(2, 21, "0");
    const auto r = spec::transmissionRules(t);
    EXPECT_TRUE(r.at(19).enabled);
    EXPECT_TRUE(r.at(20).enabled);
    EXPECT_FALSE(r.at(21).enabled);
    EXPECT_EQ(r.forcedListValues.at(21), 1);
    EXPECT_EQ(r.forcedListValues.at(23), 1);
    EXPECT_FALSE(r.forcedListValues.count(20));
    // In this case specs 1 to 4 are all disabled and spec 8 is hidden.
    for (int s = 1; s <= 4; ++s)
        EXPECT_FALSE(r.at(s).enabled) << s;
    EXPECT_FALSE(r.at(8).visible);
    EXPECT_FALSE(r.centrifugalButtonVisible);
}

// With (2,0) at 0, every spec from 1 to 8 is off, and the centrifugal button shows but is
// disabled. At 1, spec 3 is enabled, spec 8 shows, the button is enabled and spec 19 is disabled.
TEST(TransmissionRules, ClutchKindsEnableTheirFields) {
    SpecTable t;
    t.set(2, 0, "0");
    t.set(2, 1, "2");
    auto r = spec::transmissionRules(t);
    for (int s = 1; s <= 8; ++s)
        EXPECT_FALSE(r.at(s).enabled) << s;
    EXPECT_TRUE(r.centrifugalButtonVisible);
    EXPECT_FALSE(r.centrifugalButtonEnabled);
    t.set(2, 0, "1");
    r = spec::transmissionRules(t);
    EXPECT_TRUE(r.at(3).enabled);
    EXPECT_TRUE(r.at(8).visible);
    EXPECT_FALSE(r.at(19).enabled);
    EXPECT_TRUE(r.centrifugalButtonEnabled);
}

// Values outside the limits set here are replaced by defaults that suit the meaning chosen by
// (2,0). Under 3, 7.5 lies below the minimum 70 and becomes 160, and an empty spec 7 becomes 5,
// while 2.1 lies inside 1 to 4 and stays.
TEST(TransmissionRules, LaunchSpecsAreFittedToTheirMeaning) {
    spec::ScreenMetadata meta(spec::helpLayout(spec::HelpScreen::Transmission));
    meta.find(5)->maximum = 600;
    meta.find(5)->minimum = 70;
    meta.find(6)->maximum = 4;
    meta.find(6)->minimum = 1;
    meta.find(7)->maximum = 20;
    meta.find(7)->minimum = 1;
    SpecTable t;
    t.set(2, 0, "3");
    t.set(2, 5, "7.5");
    t.set(2, 6, "2.1");
    t.set(2, 7, "");
    EXPECT_TRUE(spec::fitLaunchDeviceSpecs(t, meta));
    EXPECT_EQ(t.get(2, 5), "160");
    EXPECT_EQ(t.get(2, 6), "2.1");
    EXPECT_EQ(t.get(2, 7), "5");

    // Under 1 the same cells take other values: 160 becomes 8.5 and 2 becomes .35. Spec 7 keeps
    // 350 despite the maximum of 20. A second call finds nothing to change and returns false.
    t.set(2, 0, "1");
    t.set(2, 2, "10.5");
    t.set(2, 5, "160");
    t.set(2, 6, "2");
    t.set(2, 7, "350");
    EXPECT_TRUE(spec::fitLaunchDeviceSpecs(t, meta));
    EXPECT_EQ(t.get(2, 5), "8.5");
    EXPECT_EQ(t.get(2, 6), ".35");
    EXPECT_EQ(t.get(2, 7), "350");
    EXPECT_FALSE(spec::fitLaunchDeviceSpecs(t, meta));
}

TEST(TransmissionRules, StallBackCalculationRefusesMissingTorque) {
    // 175.0 is 3500 divided by the square root of 400. The 1000 RPM case expects 70.0 rather than
    // 50. A torque of zero or below gives no value.
    EXPECT_EQ(spec::capacityForStall(3500, 400), "175.0");
    EXPECT_EQ(spec::capacityForStall(1000, 400), "70.0");
    EXPECT_FALSE(spec::capacityForStall(3500, 0));
    EXPECT_FALSE(spec::capacityForStall(3500, -5));
    EXPECT_EQ(
        spec::stallPanelCaption(true, false),
        "Converter Stall RPM based on\rCurrent Converter Capacity,\rFull Throttle Engine Power Curve and "
        "Weather Specs at the track");
    EXPECT_EQ(
        spec::stallPanelCaption(false, true),
        "Clutch Lock Up RPM based on\rCurrent Clutch Specs,\rFull Throttle Engine Power Curve, Weather Specs "
        "at the track, and Nitrous");
}

// Spec 61 keeps 2 only while (2,0) is 5 and the name in spec 25 contains Use Centrifugal Details.
// Storing with any other name resets it to 0.
TEST(TransmissionRules, CentrifugalSetupFlagIsClearedUnlessFromDetails) {
    SpecTable t;
    t.set(2, 0, "5");
    t.set(2, 25, "Ex Clut Bandit - Use Centrifugal Details");
    t.set(2, 61, "2");
    spec::afterTransmissionStore(t);
    EXPECT_EQ(t.get(2, 61), "2");
    t.set(2, 25, "Ex Clut Bandit");
    spec::afterTransmissionStore(t);
    EXPECT_EQ(t.get(2, 61), "0");
    // Spec 9 is stored on menu 3 but not on menu 2.
    EXPECT_FALSE(spec::storesSpec(2, 9));
    EXPECT_TRUE(spec::storesSpec(3, 9));
}

// (3,6) at 1 disables specs 2 and 10 and enables 7; at 2 it disables 7. (3,12) at 0 enables 13; at
// 3 it disables 17.
TEST(BodyRules, DrivingWheelsAndAeroType) {
    SpecTable t;
    t.set(3, 6, "1");
    t.set(3, 12, "0");
    auto r = spec::bodyRules(t);
    EXPECT_FALSE(r.at(2).enabled);
    EXPECT_FALSE(r.at(10).enabled);
    EXPECT_TRUE(r.at(7).enabled);
    EXPECT_TRUE(r.at(13).enabled);
    t.set(3, 6, "2");
    t.set(3, 12, "3");
    r = spec::bodyRules(t);
    EXPECT_FALSE(r.at(7).enabled);
    EXPECT_FALSE(r.at(17).enabled);

    t.set(3, 13, "20");
    // Each aero value is stored in its own format, rounding half up. 22.04 keeps one decimal as
    // 22.0. .3456 and .125 keep two decimals without a leading zero, giving .35 and .13. -.1 is
    // padded to -.10, and 52.6 becomes a whole 53.
    EXPECT_TRUE(spec::updateAero(t, spec::AeroValues{22.04, .3456, -.1, .125, 52.6}));
    EXPECT_EQ(t.get(3, 13), "22.0");
    EXPECT_EQ(t.get(3, 14), ".35");
    EXPECT_EQ(t.get(3, 15), "-.10");
    EXPECT_EQ(t.get(3, 16), ".13");
    EXPECT_EQ(t.get(3, 17), "53");
    // No values, or (3,12) at 0, change nothing and return false, so 22.0 survives the attempt
    // with all ones.
    EXPECT_FALSE(spec::updateAero(t, std::nullopt));
    t.set(3, 12, "0");
    EXPECT_FALSE(spec::updateAero(t, spec::AeroValues{1, 1, 1, 1, 1}));
    EXPECT_EQ(t.get(3, 13), "22.0");
}

// Gear ratios 2.5, 1.8, 1.3 and 0 give only three gears, so spec 12, the third shift, is off while
// 10 and 11 stay on.
TEST(DrivingRules, LaunchAndShiftEnabling) {
    SpecTable t;
    t.set(2, 12, "2.5");
    t.set(2, 13, "1.8");
    t.set(2, 14, "1.3");
    t.set(2, 15, "0");
    t.set(5, 0, "1");
    t.set(5, 9, "1");
    t.set(5, 7, "4");
    auto r = spec::drivingRules(t, false);
    for (int s = 1; s <= 6; ++s)
        EXPECT_TRUE(r.at(s).enabled) << s;
    EXPECT_TRUE(r.at(10).enabled);
    EXPECT_TRUE(r.at(11).enabled);
    EXPECT_FALSE(r.at(12).enabled) << "no fourth gear, so no third shift";
    EXPECT_FALSE(r.at(15).enabled);
    EXPECT_TRUE(r.at(20).enabled);
    EXPECT_FALSE(r.at(22).enabled);
    // Passing true turns off specs 2, 3 and 8 while 4 stays on. With (5,0) then set to 0, spec 1
    // is off as well.
    r = spec::drivingRules(t, true);
    EXPECT_FALSE(r.at(2).enabled);
    EXPECT_FALSE(r.at(3).enabled);
    EXPECT_TRUE(r.at(4).enabled);
    EXPECT_FALSE(r.at(8).enabled);
    t.set(5, 0, "0");
    r = spec::drivingRules(t, true);
    EXPECT_FALSE(r.at(1).enabled);
    // With (5,9) at 2, (5,7) at 3 and false passed, spec 1 is on, specs 2, 8 and 10 are off, and
    // 15 is on.
    t.set(5, 9, "2");
    t.set(5, 7, "3");
    r = spec::drivingRules(t, false);
    EXPECT_TRUE(r.at(1).enabled);
    EXPECT_FALSE(r.at(2).enabled);
    EXPECT_FALSE(r.at(8).enabled);
    EXPECT_TRUE(r.at(15).enabled);
    EXPECT_FALSE(r.at(10).enabled);
}

TEST(DrivingRules, BeginnerLevelRefusesAdvancedChoices) {
    // Traced outcomes: (0, 1, 2) restores 2 with the Beginner Level message, and (0, 1, 1) and (9,
    // 1, 2) both restore 0. A second argument of 2, or a false last argument, refuses nothing.
    const auto r = spec::beginnerRefusal(0, 1, 2, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->restoredValue, 2);
    EXPECT_EQ(r->message.title, "Beginner Level Help");
    EXPECT_EQ(r->message.text, "This choice is not available when the program is set to Beginner Level.");
    EXPECT_EQ(spec::beginnerRefusal(0, 1, 1, true)->restoredValue, 0);
    EXPECT_EQ(spec::beginnerRefusal(9, 1, 2, true)->restoredValue, 0);
    EXPECT_FALSE(spec::beginnerRefusal(9, 2, 0, true));
    EXPECT_FALSE(spec::beginnerRefusal(0, 1, 0, false));
    SpecTable t;
    t.set(5, 0, "1");
    t.set(5, 7, "2");
    // Activating with true resets both (5,0) and (5,7) to 0.
    spec::beginnerActivation(t, true);
    EXPECT_EQ(t.get(5, 0), "0");
    EXPECT_EQ(t.get(5, 7), "0");
}
