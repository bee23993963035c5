#include "results/graph_model.h"

#include <gtest/gtest.h>

namespace lw::results {
namespace {

// A run of n samples 0.1 s apart: engine RPM rising to 7000, MPH to 180, distance growing.
GraphRun rampRun(int n, const char* legend = "run   ") {
    GraphRun r;
    r.legend = legend;
    r.transmissionType = "2";
    r.rows.assign(static_cast<size_t>(n + 1), sim::GraphRow{});
    for (int i = 1; i <= n; ++i) {
        const double f = static_cast<double>(i) / n;
        auto& row = r.rows[static_cast<size_t>(i)];
        row[0] = 0.1 * (i - 1);
        row[1] = 7000 * f;
        row[2] = 180 * f;
        row[3] = 1320 * f * f;
        row[8] = 3000 * f; // clutch RPM
    }
    return r;
}

GraphSetup channels(std::initializer_list<int> cs) {
    GraphSetup s;
    for (int c : cs)
        s.channels[static_cast<size_t>(c)] = true;
    return s;
}

TEST(GraphRuns, MarksAndSetLimits) {
    std::vector<HistoryEntry> slots(25);
    for (int i = 1; i <= 9; ++i) {
        slots[static_cast<size_t>(i)].raceLengthFt = 1320;
        slots[static_cast<size_t>(i)].graphMark = 1;
    }
    const auto picked = pickGraphSlots(slots, 25);
    EXPECT_EQ(picked, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(slots[8].graphMark, 0); // past the eighth run
    EXPECT_EQ(slots[9].graphMark, 0);

    // Four channels and eight runs: 30 sets hold 7 runs.
    std::vector<GraphRun> runs(8, rampRun(20));
    const GraphModel g = buildGraph(channels({1, 2, 3, 4, 5}), runs, {});
    EXPECT_EQ(g.channels, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(g.runs.size(), 7u);
    EXPECT_EQ(g.sets.size(), 28u);
    EXPECT_EQ(g.sets[4 * 3 + 2].run, 3); // set t x C + c
    EXPECT_EQ(g.sets[4 * 3 + 2].channel, 3);
}

TEST(GraphModelScaling, SmallChannelsAreScaledAndReadOutTrue) {
    GraphModel g = buildGraph(channels({1, 2}), {rampRun(70)}, {});
    ASSERT_EQ(g.sets.size(), 2u);
    EXPECT_EQ(g.sets[0].name, "Eng RPM");
    EXPECT_EQ(g.sets[1].name, "MPH x 10");
    EXPECT_EQ(g.title, "Eng RPM, MPH vs Time, sec");
    EXPECT_DOUBLE_EQ(g.yMax, 7000);
    // Halfway between samples 35 and 36 (t 3.4 and 3.5 s): 90 and 92.57 MPH.
    const auto mph = valueAt(g.sets[1], 3.45);
    ASSERT_TRUE(mph);
    EXPECT_NEAR(*mph, 180 * 35.5 / 70, 1e-9);
    EXPECT_EQ(readoutText(valueAt(g.sets[0], 6.9)), "7000");

    // Horsepower channels share one scale: nothing is scaled.
    const GraphModel hp = buildGraph(channels({5, 10}), {rampRun(10)}, {});
    EXPECT_EQ(hp.sets[0].factor, 1);
    EXPECT_EQ(hp.sets[1].factor, 1);
    // A converter's clutch channel reads "Convtr".
    EXPECT_EQ(buildGraph(channels({8}), {rampRun(10)}, {}).sets[0].name, "Convtr RPM");
}

TEST(GraphModelCursor, ReadoutsStepsAndSpans) {
    GraphModel g = buildGraph(channels({1}), {rampRun(70), rampRun(30, "short   ")}, {});
    ASSERT_EQ(g.sets.size(), 2u);
    // The shorter run ends at 2.9 s: past it its set shows the at sign.
    EXPECT_EQ(readoutText(valueAt(g.sets[1], 5.0)), "@");
    EXPECT_NE(readoutText(valueAt(g.sets[0], 5.0)), "@");
    EXPECT_EQ(readoutText(valueAt(g.sets[0], -1)), "@");
    EXPECT_DOUBLE_EQ(*firstVisibleX(g, 1.05, 10), 1.1);
    EXPECT_NEAR(*cursorStep(g, 1.0, 1, 0, 6.9, false), 1.1, 1e-12);
    EXPECT_NEAR(*cursorStep(g, 1.0, -1, 0, 6.9, false), 0.9, 1e-12);
    EXPECT_NEAR(*cursorStep(g, 1.0, 1, 0, 6.9, true), 2.4, 1e-9); // 20 % of 6.9 s away
    EXPECT_FALSE(cursorStep(g, 6.9, 1, 0, 6.9, false));
    const SpanFigures f = spanFigures(g.sets[0], 0, 0.2); // samples 1..3: 100, 200, 300
    EXPECT_DOUBLE_EQ(*f.maximum, 300);
    EXPECT_DOUBLE_EQ(*f.minimum, 100);
    EXPECT_DOUBLE_EQ(*f.average, 200);
}

TEST(GraphModelHistogram, TimeSpentPerRpmBand) {
    // 0.2 s steps; 1.2 s between 5875 and 6125 RPM, then 0.4 s at 7000.
    GraphRun r;
    r.rows.assign(1, sim::GraphRow{});
    const double rpm[] = {3000, 5900, 5950, 6000, 6050, 6100, 6120, 7000, 7000};
    for (int i = 0; i < 9; ++i) {
        sim::GraphRow row{};
        row[0] = 0.2 * i;
        row[1] = rpm[i];
        r.rows.push_back(row);
    }
    GraphSetup s = channels({1});
    s.type = 5;
    const GraphModel g = buildGraph(s, {r}, {});
    ASSERT_EQ(g.sets.size(), 1u);
    EXPECT_EQ(g.sets[0].name, "% of Run");
    EXPECT_EQ(g.title, "Histogram: % of Run at Eng RPMs");
    EXPECT_EQ(g.xAxisName, "   RPM");
    const auto& p = g.sets[0].points;
    ASSERT_EQ(p.size(), 5u); // bands 6000 to 7000 by 250 RPM
    EXPECT_DOUBLE_EQ(p[0].x, 6000);
    EXPECT_NEAR(p[0].y, 100 * 1.2 / 1.6, 1e-9);
    EXPECT_NEAR(p[4].y, 100 * 0.4 / 1.6, 1e-9);
    // A damaged RPM far outside the band table is left out instead of written past it: its 0.2 s go
    // nowhere and the other bands keep theirs.
    r.rows[3][1] = 1e9;
    const auto bands = histogramRows(r.rows, 1); // 100 RPM bands
    ASSERT_EQ(bands.size(), 13u);                // 5900 to 7000
    EXPECT_DOUBLE_EQ(bands[1][0], 5900);
    EXPECT_NEAR(bands[1][1], 0.2, 1e-9);
    EXPECT_NEAR(bands[2][1], 0.2, 1e-9); // 6000
    EXPECT_NEAR(bands[3][1], 0.6, 1e-9); // 6100: 6050, 6100 and 6120
    EXPECT_DOUBLE_EQ(bands[12][0], 7000);
    EXPECT_NEAR(bands[12][1], 0.4, 1e-9);
    double total = 0;
    for (size_t i = 1; i < bands.size(); ++i)
        total += bands[i][1];
    EXPECT_NEAR(total, 1.4, 1e-9);
}

TEST(GraphAxis, TidySteps) {
    struct Case {
        double lo, hi, step, start, end;
    } cases[] = {
        {0, 7000, 1000, 0, 7000}, // a whole number of steps is preferred to 2500
        {0, 180, 20, 0, 180},
        {0, 12.34, 1.25, 0, 12.5},  // no whole count: 2.5 in 5 steps becomes 10 steps of half the size
        {-3, 97, 12.5, -12.5, 100}, // 25 gives 4 steps: 8 of half the size, the start rounded down
        {0, 4, .5, 0, 4},
        {0, 0, .125, 0, .125},
    };
    for (const auto& c : cases) {
        const AxisScale a = tidyAxis(c.lo, c.hi);
        EXPECT_DOUBLE_EQ(a.step, c.step) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(a.start, c.start) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(a.end, c.end) << c.lo << ".." << c.hi;
    }
    const AxisScale a{0, 7000, 1000};
    EXPECT_DOUBLE_EQ(panAxis(a, 1, false).start, 1000);
    EXPECT_DOUBLE_EQ(panAxis(a, -1, true).end, 3000);
    EXPECT_DOUBLE_EQ(zoomAxis(a, true, false).start, 1000);
    EXPECT_DOUBLE_EQ(zoomAxis(a, true, true).start, 500); // four steps would leave nothing: half a step
    EXPECT_DOUBLE_EQ(zoomAxis(a, false, false).end, 8000);
}

TEST(GraphTimeShift, ShiftsMoveTheSelectedRunAndALargerSizeAsksForAReset) {
    TimeShifts t;
    t.adjusted = true;
    t.selectedRun = 1;
    t.size = 0.01;
    EXPECT_FALSE(sizeChangeNeedsReset(t, 0.1));
    shiftRun(t, 1, false);
    shiftRun(t, 1, true);
    EXPECT_NEAR(t.seconds[1], 0.11, 1e-12);
    EXPECT_TRUE(sizeChangeNeedsReset(t, 0.1));
    EXPECT_FALSE(sizeChangeNeedsReset(t, 0.001));
    const GraphModel g = buildGraph(channels({1}), {rampRun(10), rampRun(10)}, t);
    EXPECT_NEAR(g.sets[1].points[0].x, 0.11, 1e-12);
    EXPECT_EQ(g.sets[0].points[0].x, 0);
}

TEST(GraphScales, BoxesAndLimits) {
    EXPECT_EQ(scaleBoxWarning(2, 30000),
              "Y Maximum you entered =  30000.  Value must be between -100 and  20000 .");
    EXPECT_FALSE(scaleBoxWarning(0, 12));
    EXPECT_EQ(*scalesWarning({5, 4.5, 100, 0}),
              "X Maximum = 5    X Minimum = 4.5\r\rX Maximum must be at least 1 sec greater than X Minimum");
    EXPECT_NE(scalesWarning({5, 0, 1, 0.8})->find(".5 units of Y data"), std::string::npos);
    EXPECT_FALSE(scalesWarning({5, 0, 1, 0.5}));
    const UserScales raised = raisedScales({0, 0, 0, 0});
    EXPECT_DOUBLE_EQ(raised.xMax, 0.1);
    EXPECT_DOUBLE_EQ(raised.yMax, 5);
}

TEST(InfoTips, ThreeStates) {
    InfoTipFlags flags{};
    EXPECT_TRUE(infoTipDue(flags, 14));
    infoTipClosed(flags, 14, false);
    EXPECT_EQ(flags[14], 1);
    EXPECT_FALSE(infoTipDue(flags, 14)); // shown in this program run
    infoTipClosed(flags, 26, true);
    EXPECT_EQ(flags[26], 2);
    EXPECT_FALSE(infoTipDue(flags, 26));
    EXPECT_FALSE(infoTipDue(flags, 40));
    EXPECT_FALSE(infoTipText(26).empty());
}

} // namespace
} // namespace lw::results
