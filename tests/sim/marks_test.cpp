/*
 * Covers the helpers that place marks between simulation steps. These are an interpolation factor
 * and a row interpolation for landing on an exact mark, trap-speed estimates, recording windows
 * stepped by speed, time or distance, and per-row timer-event triggers.
 */
#include <gtest/gtest.h>

#include "sim/marks.h"

using namespace lw::sim;

// The factor is the share of the way from the first value to the second at which the third is met,
// held to 0..1; equal ends give 1.
TEST(Marks, InterpolationFactor) {
    EXPECT_DOUBLE_EQ(interpolationFactor(50, 70, 60), 0.5);
    EXPECT_DOUBLE_EQ(interpolationFactor(50, 60, 60), 1); // mark reached exactly at the step's end
    EXPECT_DOUBLE_EQ(interpolationFactor(60, 60, 60), 1); // equal values
    EXPECT_DOUBLE_EQ(interpolationFactor(50, 70, 80), 1); // limited to 0..1
    EXPECT_DOUBLE_EQ(interpolationFactor(50, 70, 40), 0);
}

TEST(Marks, InterpolateRowMovesEveryColumnButTheGear) {
    WorkRow prev{}, cur{};
    for (size_t k = 0; k < prev.size(); ++k) {
        prev[k] = 10.0 * static_cast<double>(k);
        cur[k] = 10.0 * static_cast<double>(k) + 4;
    }
    prev[kColGear] = 1;
    cur[kColGear] = 2;
    // The feet target is one foot into a four-foot step, a factor of 0.25, so each checked column
    // lands at prev + 1 while the gear keeps cur's value.
    interpolateRow(prev, cur, kColFeet, prev[kColFeet] + 1); // a quarter of the way
    EXPECT_EQ(cur[kColGear], 2);
    for (size_t k = 1; k < cur.size(); ++k)
        EXPECT_DOUBLE_EQ(cur[k], prev[k] + 1) << k;
}

TEST(Marks, TrapSpeed) {
    // Entry taken back to 1254 ft from the step that passed it: v = 150, a = 10, step 0.08.
    const double step = 0.08, v = 150, a = 10;
    const double x = 1260;
    // xp is the position one step back, 1260 - (12 + 0.032) = 1247.968; the entry speed is the
    // finish speed less the share of the step's speed gain that falls after 1254.
    const double xp = x - (step * v + 0.5 * a * step * step);
    const double expected = v - a * step * (x - 1254) / (x - xp);
    EXPECT_DOUBLE_EQ(trapEntrySpeed(x, v, a, step, 1254), expected);
    EXPECT_LT(trapEntrySpeed(x, v, a, step, 1254), v);
    // Trap speed is the mean of entry and finish speeds.
    EXPECT_DOUBLE_EQ(trapSpeed(140, 150), 145);
    EXPECT_DOUBLE_EQ(trapSpeed(0, 150), 150); // no trap: the finish speed
}

TEST(Marks, SpeedWindowIncludesItsEnd) {
    // 30 to 60 MPH in steps of 10: the end is 60 + 10 - 0.005, so rows at 30, 40, 50 and 60.
    RunWindow w{true, WindowKind::Speed, 30 * 1.467, 10 * 1.467, (60 + 10 - 0.005) * 1.467};
    std::vector<double> rows;
    for (double mph = 0; mph <= 100; mph += 0.5) {
        // 1.467 turns MPH into feet per second, the unit the window bounds use.
        const double v = mph * 1.467;
        // The inner loop lets a single sample record every row that has become due.
        while (windowDue(w, v, 0, 0)) {
            rows.push_back(windowTarget(w));
            advanceWindow(w);
        }
    }
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NEAR(rows[0], 30, 1e-9);
    EXPECT_NEAR(rows[3], 60, 1e-9);
    EXPECT_EQ(windowColumn(WindowKind::Speed), kColMph);
    EXPECT_EQ(windowColumn(WindowKind::Time), kColTime);
    EXPECT_EQ(windowColumn(WindowKind::Distance), kColFeet);
}

TEST(Marks, WindowWithoutForwardStepRecordsOnceAndSwitchesOff) {
    for (double step : {0.0, -5.0}) {
        RunWindow w{true, WindowKind::Distance, 100, step, 500};
        int rows = 0;
        // The 1000-pass cap keeps the loop finite if the window never switches off.
        for (int i = 0; i < 1000 && windowDue(w, 0, 0, 200); ++i) {
            ++rows;
            advanceWindow(w);
        }
        EXPECT_EQ(rows, 1) << step;
        EXPECT_FALSE(w.on);
    }
}

TEST(Marks, TimerEvents) {
    WorkRow row{};
    row[kColFeet] = 61;
    row[kColEngineRpm] = 4100;
    const TimerEvent feet{TimerEventKind::Distance, 60, 0};
    EXPECT_TRUE(timerEventHappens(feet, TimerRowKind::Ordinary, row, 1, true, 60));
    EXPECT_FALSE(timerEventHappens(feet, TimerRowKind::Ordinary, row, 1, true, 61)); // must exceed
    // The third TimerEvent field is a gear: the RPM event fires only in gear 2 and only while RPM
    // is rising.
    const TimerEvent rpm{TimerEventKind::EngineRpm, 4000, 2};
    EXPECT_TRUE(timerEventHappens(rpm, TimerRowKind::Ordinary, row, 2, true, 4000));
    EXPECT_FALSE(timerEventHappens(rpm, TimerRowKind::Ordinary, row, 1, true, 4000));  // other gear
    EXPECT_FALSE(timerEventHappens(rpm, TimerRowKind::Ordinary, row, 2, false, 4000)); // RPM falling
    const TimerEvent start{TimerEventKind::ShiftStart, 0, 1};
    // Shift events depend on the row kind: ShiftStart needs a ShiftPoint row, and ShiftCompletion
    // needs a ShiftCompleted row in the matching gear.
    EXPECT_TRUE(timerEventHappens(start, TimerRowKind::ShiftPoint, row, 1, true, 0));
    EXPECT_FALSE(timerEventHappens(start, TimerRowKind::Ordinary, row, 1, true, 0));
    const TimerEvent done{TimerEventKind::ShiftCompletion, 0, 3};
    EXPECT_TRUE(timerEventHappens(done, TimerRowKind::ShiftCompleted, row, 3, true, 0));
    EXPECT_FALSE(timerEventHappens(done, TimerRowKind::ShiftCompleted, row, 2, true, 0));
}
