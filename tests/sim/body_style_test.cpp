/*
 * Checks bodyStyleDefaults, which turns a body-style name into a frontal area, drag coefficient,
 * front and rear lift coefficients and height, or into no value for a name it does not know. One
 * table covers the racing classes, where the first matching name wins. It also covers passenger
 * cars, whose base figures are scaled by a leading "Good", a decade word and spoiler words.
 * Further tests cover unknown names and every entry of the delivered style list.
 */
#include <gtest/gtest.h>

#include "base/text_io.h"
#include "sim/body_style.h"
#include "support/test_support.h"

using namespace lw::sim;

// Passenger-car expectations are written as the base figure times each modifier, so each case
// shows how it was derived. For example, "Good" multiplies drag by .94, and in the sports-car case
// the 80's add 5 % to area and 10 % to drag.
TEST(BodyStyle, Defaults) {
    struct Case {
        const char* style;
        double area, drag, frontLift, rearLift, height;
    };
    const Case cases[] = {
        {"Pro Stock Car", 19, 0.33, 0.1, 0.1, 52},
        {"Pro Stock Truck", 20, 0.37, 0.1, 0.1, 54},
        {"Altered/Roadster", 17, 0.6, 0.2, 0.2, 56},
        // First match wins: the longer names are tested before the names they contain.
        {"Sport Motorcycle", 7, 0.6, 0.2, 0.2, 43},
        {"Motorcycle - Street", 7, 0.7, 0.2, 0.2, 45},
        {"Pro Stock Bike", 5, 0.45, 0.1, 0.2, 36},
        {"Jr Dragster", 9, 0.65, 0.2, 0.2, 48},
        {"Dragster - No Wing", 13, 0.6, 0.2, 0.2, 48},
        {"Dragster", 16, 1, -0.4, -0.2, 90},
        {"Dragster - Aero.", 16, 0.9, -0.4, -0.2, 90},
        {"Dragster - Front+Rear Wings", 16, 1.03, -0.4, -0.3, 90},
        {"Dragster - Aero. Front+Rear", 16, 0.93, -0.4, -0.3, 90},
        {"Funny Car", 18.5, 0.45, 0.2, 0.2, 54},
        // Passenger cars: "Good" prefix, decade and spoilers.
        {"Compact", 19, 0.37, 0.3, 0.3, 54},
        {"Good Aero Compact", 19, 0.37 * 0.94, 0.3, 0.3, 54},
        {"Compact, Good Aero", 19, 0.37, 0.3, 0.3, 54}, // "Good" counts only at the start
        {"Sports Car - 80's", 19.5 * 1.05, 0.33 * 1.1, 0.3, 0.3, 48},
        {"Pony Car - 70's - Spoilers", 22, 0.3876, 0.3, 0.3, 52},
        {"Pony Car - 70's", 22, 0.34 * 1.2, 0.3, 0.3, 53},
        {"Intermediate - 50's", 22 * 1.1, 0.37 * 1.4, 0.3, 0.3, 56},
        {"Full Size - 60's", 24 * 1.05, 0.39 * 1.3, 0.3, 0.3, 57},
        {"Full Size - 90's - Spoilers Best Combo", 24, 0.39 * 1.05 * 1.05, 0.2, 0.25, 55},
        {"Good Intermediate - Spoilers Downforce", 22, 0.37 * 0.94 * 1.15, 0.0, 0.2, 53},
        {"Pickup - 50's", 29 * 1.1, 0.5 * 1.4, 0.2, 0.2, 70}, // trucks keep their height
        // Decade words only act on passenger cars.
        {"Funny Car 70's", 18.5, 0.45, 0.2, 0.2, 54},
    };
    for (const Case& c : cases) {
        const auto d = bodyStyleDefaults(c.style);
        ASSERT_TRUE(d.has_value()) << c.style;
        EXPECT_NEAR(d->frontalAreaSqFt, c.area, 1e-12) << c.style;
        EXPECT_NEAR(d->dragCoeff, c.drag, 1e-12) << c.style;
        EXPECT_NEAR(d->frontLiftCoeff, c.frontLift, 1e-12) << c.style;
        EXPECT_NEAR(d->rearLiftCoeff, c.rearLift, 1e-12) << c.style;
        EXPECT_NEAR(d->heightIn, c.height, 1e-12) << c.style;
    }
}

// Matching is exact about letter case. A word that only appears inside a known name, such as
// "Roadster" or "Truck", is not enough to pick that style.
TEST(BodyStyle, UnknownStylesChangeNothing) {
    for (const char* style : {"", "User Defined", "pony car", "Roadster", "Truck"})
        EXPECT_FALSE(bodyStyleDefaults(style).has_value()) << style;
}

// Item 0 of the delivered list holds the user's own figures, so it must have no defaults. The loop
// stops at the end of the file or at the -9999 marker, whichever comes first.
TEST(BodyStyle, EveryDeliveredStyleHasDefaults) {
    const auto lines = lw::base::readLines(lw::test::deliveredData() / "COMBO" / "CMB3-12");
    ASSERT_TRUE(lines.has_value());
    ASSERT_GT(lines->size(), 2u);
    EXPECT_FALSE(bodyStyleDefaults((*lines)[0]).has_value()) << "item 0 is the user's own figures";
    for (size_t i = 1; i < lines->size() && (*lines)[i] != "-9999"; ++i)
        EXPECT_TRUE(bodyStyleDefaults((*lines)[i]).has_value()) << (*lines)[i];
}
