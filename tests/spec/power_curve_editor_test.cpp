/*
 * Checks the engine power-curve editor's helpers, each fed a SpecTable or a CurveGrid of RPM,
 * torque and HP text. curvePlot turns the grid rows into plotted points, measured rows, an
 * extension out to a closing point, and an axis end. throttleStopTrace and nitrousTrace turn the
 * detail specs into step and ramp traces running to time 20, each with a y scale.
 * engineDetailsLine, engineCaption and detailsEnabling give the texts and enabling shown around
 * them. curveLoadStep and the two prompt helpers decide how a curve is fetched from the engine
 * program.
 */
#include "spec/power_curve_editor.h"

#include <gtest/gtest.h>

#include "base/prompter.h"
#include "spec/catalogue.h"
#include "support/test_support.h"

namespace lw::spec {
namespace {

using base::Answer;
constexpr char kCr = base::kCr;

// ---- Details line and graphs ----

TEST(EngineDetailsLine, NamesTheActiveItemsWithoutATrailingComma) {
    // Scoop, stop and nitrous values above 0 each add their item in that fixed order, joined by
    // commas. Cells that are 0 or empty add nothing, and with all three so the whole line is
    // empty.
    struct Case {
        std::string scoop, stops, nitrous, line;
    };
    const std::string head = "Engine Details:  Power adjusted during run by...  ";
    for (const Case& c :
         std::vector<Case>{{"0", "0", "0", ""},
                           {"", "", "", ""},
                           {"0", "1", "2", head + "Throttle Stop, Timed Nitrous"},
                           {"2", "0", "0", head + "Hood Scoop"},
                           {"1", "2", "1", head + "Hood Scoop, Throttle Stop, Timed Nitrous"}}) {
        SpecTable t;
        t.set(kHoodScoopType, c.scoop);
        t.set(kThrottleStopCount, c.stops);
        t.set(kNitrousSystem, c.nitrous);
        EXPECT_EQ(engineDetailsLine(t), c.line);
    }
}

// The closing RPM is the top row's RPM plus 100, so 6000 gives 6100. The closing point carries
// 0.67 of that row's torque and HP.
TEST(EngineGraph, ClosingPointLeadsTheRowsInFallingRpm) {
    CurveGrid g{};
    g[0] = {"3000", "400", "228"};
    g[1] = {"6000", "380", "434"};
    g[2] = {"4500", "", ""}; // RPM without torque: at the closing point
    g[5] = {"5000", "420", "400"};
    const CurvePlot p = curvePlot(g);
    // points holds the closing point first, then every row with an RPM in falling order. The 4500
    // row has no torque, so it keeps its place between 5000 and 3000 but is drawn at 6100.
    ASSERT_EQ(p.points.size(), 5u);
    EXPECT_DOUBLE_EQ(p.closingRpm, 6100);
    EXPECT_DOUBLE_EQ(p.points[0].rpm, 6100);
    EXPECT_DOUBLE_EQ(p.points[0].torque, 0.67 * 380);
    EXPECT_DOUBLE_EQ(p.points[0].hp, 0.67 * 434);
    EXPECT_DOUBLE_EQ(p.points[1].rpm, 6000);
    EXPECT_DOUBLE_EQ(p.points[2].rpm, 5000);
    EXPECT_DOUBLE_EQ(p.points[3].rpm, 6100);
    EXPECT_DOUBLE_EQ(p.points[4].rpm, 3000);
    // An empty grid gives no points.
    EXPECT_TRUE(curvePlot(CurveGrid{}).points.empty());
}

TEST(EngineGraph, RowsAreDataAndTheClosingPointAnExtensionInsideTheAxis) {
    CurveGrid g{};
    g[0] = {"3000", "400", "228"};
    g[1] = {"6000", "380", "434"};
    g[2] = {"4500", "", ""};
    g[5] = {"5000", "420", "400"};
    const CurvePlot p = curvePlot(g);
    ASSERT_EQ(p.measured.size(), 3u) << "the rows with torque, without the closing point";
    EXPECT_DOUBLE_EQ(p.measured[0].rpm, 6000);
    EXPECT_DOUBLE_EQ(p.measured[2].rpm, 3000);
    // The extension runs from the top measured row, with its own values, to the closing point at
    // 0.67 of them.
    ASSERT_EQ(p.extension.size(), 2u);
    EXPECT_DOUBLE_EQ(p.extension[0].rpm, 6000);
    EXPECT_DOUBLE_EQ(p.extension[0].hp, 434);
    EXPECT_DOUBLE_EQ(p.extension[1].rpm, 6100);
    EXPECT_DOUBLE_EQ(p.extension[1].torque, 0.67 * 380);
    // The axis ends on a round RPM past the closing point, so its end is not cut at the edge.
    struct Case {
        const char* topRpm;
        double axisEnd;
    };
    // The axis ends at the next multiple of 500 above the closing RPM. 6000 and 6350 close at 6100
    // and 6450 and end at 6500. 6400 closes exactly at 6500, so the axis goes on to 7000. 7400
    // closes at 7500 and ends at 8000.
    for (const Case c : {Case{"6000", 6500}, Case{"6350", 6500}, Case{"6400", 7000}, Case{"7400", 8000}}) {
        CurveGrid one{};
        one[0] = {c.topRpm, "300", "300"};
        EXPECT_DOUBLE_EQ(curvePlot(one).axisEndRpm, c.axisEnd) << c.topRpm;
        EXPECT_GT(curvePlot(one).axisEndRpm, curvePlot(one).closingRpm);
    }
    EXPECT_TRUE(curvePlot(CurveGrid{}).extension.empty());
}

// The example name is added only when it differs from the file name ignoring case; an empty file
// name shows as Untitled.
TEST(EngineCaption, NamesTheFileAndANamedExample) {
    struct Case {
        const char* file;
        const char* example;
        const char* caption;
    };
    const Case cases[] = {
        {"", "", "Engine Specs   [ Untitled ]"},
        {"BB454-CARB", "", "Engine Specs   [ BB454-CARB ]"},
        {"", "TURBO4-2.0", "Engine Specs   [ Untitled ]   Example:  TURBO4-2.0"},
        {"TURBO4-2.0", "turbo4-2.0", "Engine Specs   [ TURBO4-2.0 ]"},
        {"MY BIKE", "SPORTBIKE-1000", "Engine Specs   [ MY BIKE ]   Example:  SPORTBIKE-1000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engineCaption(c.file, c.example), c.caption) << c.file << "|" << c.example;
    EXPECT_EQ(namedExampleItem("TURBO4-2.0"), "Example:  TURBO4-2.0");
}

// Each stop steps up at its start and down at start plus duration, so 1 + 2 = 3 and 5 + 1.5 = 6.5.
// The trace starts at (0,0) and ends flat at 20.
TEST(EngineGraph, ThrottleStopTraceStepsBetweenStops) {
    SpecTable t;
    t.set(kThrottleStopCount, "2");
    t.set(kStop1Start, "1");
    t.set(kStop1Duration, "2");
    t.set(kStop1PercentClosed, "60");
    t.set(kStop2Start, "5");
    t.set(kStop2Duration, "1.5");
    t.set(kStop2PercentClosed, "80");
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(throttleStopTrace(t).points,
              (P{{0, 0}, {1, 0}, {1, 60}, {3, 60}, {3, 0}, {5, 0}, {5, 80}, {6.5, 80}, {6.5, 0}, {20, 0}}));
    // With the count at 1 only the first stop is drawn, giving six points, and the scale stays at
    // 100.
    t.set(kThrottleStopCount, "1");
    EXPECT_EQ(throttleStopTrace(t).points.size(), 6u);
    EXPECT_DOUBLE_EQ(throttleStopTrace(t).yMax, 100);
}

// The ramp jumps from 0 to its start HP at its start time, rises to the end point and holds until
// 20. yMax adds 10 percent head room: 150 × 1.1 = 165.
TEST(EngineGraph, NitrousTraceRampAndStagesWithHeadRoom) {
    using P = std::vector<std::pair<double, double>>;
    SpecTable t;
    t.set(kNitrousSystem, "1");
    t.set(kNitrousRampStartTime, "1");
    t.set(kNitrousRampStartHp, "50");
    t.set(kNitrousRampEndTime, "3");
    t.set(kNitrousRampEndHp, "150");
    TimeTrace tr = nitrousTrace(t);
    EXPECT_EQ(tr.points, (P{{0, 0}, {1, 0}, {1, 50}, {3, 150}, {20, 150}}));
    EXPECT_DOUBLE_EQ(tr.yMax, 165);

    t.set(kNitrousSystem, "4");
    t.set(nitrousStageStart(1), "0");
    t.set(nitrousStageHp(1), "100");
    t.set(nitrousStageStart(2), "2");
    t.set(nitrousStageHp(2), "200");
    t.set(nitrousStageStart(3), "2"); // not later than stage 2: skipped, yet counts for the scale
    t.set(nitrousStageHp(3), "300");
    tr = nitrousTrace(t);
    // Stage 1 at time 0 gives a repeated (0,0) before its rise. The scale uses the largest stage
    // HP, 300 × 1.1 = 330, even though stage 3 is not drawn.
    EXPECT_EQ(tr.points, (P{{0, 0}, {0, 0}, {0, 100}, {2, 100}, {2, 200}, {20, 200}}));
    EXPECT_DOUBLE_EQ(tr.yMax, 330);
}

// One throttle stop and nitrous system 3 enable the first stop's specs and some nitrous specs,
// both graphs and the nitrous headings; the indices are positions on the details screen.
TEST(EngineDetails, ListsEnableTheirSpecsAndGraphs) {
    SpecTable t;
    t.set(kThrottleStopCount, "1");
    t.set(kNitrousSystem, "3");
    const DetailsEnabling d = detailsEnabling(t);
    EXPECT_FALSE(d.spec[16]);
    EXPECT_TRUE(d.spec[20]);
    EXPECT_TRUE(d.spec[23]);
    EXPECT_FALSE(d.spec[24]);
    EXPECT_FALSE(d.spec[28]);
    EXPECT_TRUE(d.spec[33]);
    EXPECT_TRUE(d.spec[36]);
    EXPECT_FALSE(d.spec[34]);
    EXPECT_TRUE(d.throttleGraph);
    EXPECT_TRUE(d.nitrousGraph);
    EXPECT_TRUE(d.nitrousHeadings);
}

} // namespace
} // namespace lw::spec

namespace lw::spec {
namespace {

// Traced steps: a false first argument asks to start the engine program. True with 1 or 2 reads
// the transfer file. True with 0 asks whether to start or read.
TEST(EngineProgramLoad, StepDependsOnTheFileAndWhoStartedTheProgram) {
    EXPECT_EQ(curveLoadStep(false, 1), CurveLoadStep::AskStartEngineProgram);
    EXPECT_EQ(curveLoadStep(true, 1), CurveLoadStep::ReadTransferFile);
    EXPECT_EQ(curveLoadStep(true, 2), CurveLoadStep::ReadTransferFile);
    EXPECT_EQ(curveLoadStep(true, 0), CurveLoadStep::AskStartOrRead);
    const base::Prompt p = engineProgramNotRunningPrompt();
    EXPECT_EQ(p.title, "Motorvex Not Running");
    EXPECT_EQ(p.buttons, base::Buttons::YesNoCancel);
    // Default button 2 is the second button, No, of the Yes/No/Cancel prompt.
    EXPECT_EQ(p.defaultButton, 2);
}

// Only a first argument of 1 gives a notice. With the peak-HP method the notice is its own. With
// the full-curve method it comes only when the third argument is true, and then as Beginner Level
// Help.
TEST(EngineProgramLoad, NoticeOnlyWhenStartedByTheEngineProgram) {
    EXPECT_FALSE(engineProgramNotice(0, kMethodPeakHp, false));
    EXPECT_FALSE(engineProgramNotice(2, kMethodPeakHp, false));
    EXPECT_EQ(engineProgramNotice(1, kMethodPeakHp, false)->title, "Motorvex Power Curve Available");
    EXPECT_FALSE(engineProgramNotice(1, kMethodFullCurve, false));
    EXPECT_EQ(engineProgramNotice(1, kMethodFullCurve, true)->title, "Beginner Level Help");
}

} // namespace
} // namespace lw::spec
