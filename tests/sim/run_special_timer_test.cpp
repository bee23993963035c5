/*
 * Tests the special-timer text parser. splitSpecialTimer cuts "start to end" into a value and a
 * unit on each side. parseSpecialTimer turns these into start and end events, each with a kind, a
 * value and a gear number, plus a flag for the Additional form. The cases cover distance, RPM in a
 * gear, shift start and completion, speed and time events, and padded spacing. Empty or NONE text
 * in any letter case gives an undefined timer, and malformed text must give defaults without a
 * crash.
 */
#include <gtest/gtest.h>

#include "sim/special_timer.h"

using namespace lw::sim;

TEST(SpecialTimerParser, SplitsIntoFourParts) {
    // "At" has no number, so it is kept as the end value, and the whole shift phrase becomes the
    // unit.
    const SpecialTimerParts p = splitSpecialTimer("4000 RPM in 2nd Gear to At Completion of 2-3 Shift");
    EXPECT_EQ(p.startValue, "4000");
    EXPECT_EQ(p.startUnit, "RPM in 2nd Gear");
    EXPECT_EQ(p.endValue, "At");
    EXPECT_EQ(p.endUnit, "Completion of 2-3 Shift");
}

TEST(SpecialTimerParser, EventKinds) {
    struct Case {
        const char* text;
        TimerEventKind startKind;
        double startValue;
        int startNumber;
        TimerEventKind endKind;
        double endValue;
        int endNumber;
        bool additional;
    } cases[] = {
        {"60 Feet to 330 Feet", TimerEventKind::Distance, 60, 0, TimerEventKind::Distance, 330, 0, false},
        {"4000 RPM in 2nd Gear to At Completion of 2-3 Shift", TimerEventKind::EngineRpm, 4000, 2,
         TimerEventKind::ShiftCompletion, 0, 3, false},
        {"At Start of 1-2 Shift to 100 MPH", TimerEventKind::ShiftStart, 0, 1, TimerEventKind::Speed, 100, 0,
         false},
        {"60 MPH to 20 Additional MPH", TimerEventKind::Speed, 60, 0, TimerEventKind::Speed, 20, 0, true},
        {"1.5 Seconds to 2.5 Seconds", TimerEventKind::Time, 1.5, 0, TimerEventKind::Time, 2.5, 0, false},
        {"  330 Feet   to  1000 Feet  ", TimerEventKind::Distance, 330, 0, TimerEventKind::Distance, 1000, 0,
         false},
    };
    // For RPM the number is the named gear (2nd gives 2). Shift completion takes the gear shifted
    // into (2-3 gives 3), and shift start the gear shifted out of (1-2 gives 1). A shift event's
    // value is 0.
    for (const auto& c : cases) {
        const SpecialTimerDef d = parseSpecialTimer(c.text);
        ASSERT_TRUE(d.defined) << c.text;
        EXPECT_EQ(d.start.kind, c.startKind) << c.text;
        EXPECT_EQ(d.start.value, c.startValue) << c.text;
        EXPECT_EQ(d.start.number, c.startNumber) << c.text;
        EXPECT_EQ(d.end.kind, c.endKind) << c.text;
        EXPECT_EQ(d.end.value, c.endValue) << c.text;
        EXPECT_EQ(d.end.number, c.endNumber) << c.text;
        // "20 Additional MPH" keeps 20 as its value with additional set. The parser does not add
        // it to the start's 60.
        EXPECT_EQ(d.additional, c.additional) << c.text;
    }
}

TEST(SpecialTimerParser, NoneEmptyAndMalformed) {
    EXPECT_FALSE(parseSpecialTimer("").defined);
    EXPECT_FALSE(parseSpecialTimer("   ").defined);
    EXPECT_FALSE(parseSpecialTimer("NONE").defined);
    EXPECT_FALSE(parseSpecialTimer("none").defined);
    EXPECT_FALSE(parseSpecialTimer("None").defined);
    // The gear digit sits four characters before "Gear"; too near the start there is none (no crash).
    const SpecialTimerDef d = parseSpecialTimer("5 Gear RPM to 2 Feet");
    EXPECT_EQ(d.start.kind, TimerEventKind::EngineRpm);
    EXPECT_EQ(d.start.number, 0);
    // "Shift" with no gear pair and no " to " part leaves the start at the Time kind.
    const SpecialTimerDef e = parseSpecialTimer("x Shift");
    EXPECT_EQ(e.start.kind, TimerEventKind::Time);
}
