/*
 * Checks the helpers behind the results view. They cover the trace headings, whose distance column
 * reads Feet or Miles by race length code, and reading that code from the conditions menu. They
 * also cover cutting the run table at the finish row, the column definitions from OUTHELP.TXT, the
 * headline that compares the current run with the last, and the progress form sizes. Multi-line
 * headline cells join their lines with a carriage return, held in kCr.
 */
#include "results/results_view.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace lw::results {
namespace {

const std::string kCr(1, '\r');

TEST(ResultsView, HeadingsAndTheMilesRule) {
    // Codes 0, 1 and 5 head column 4 "Feet"; codes 2, 3 and 4 head it "Miles".
    for (int code : {0, 1, 5})
        EXPECT_EQ(traceHeadings(code)[4], "Feet") << code;
    for (int code : {2, 3, 4})
        EXPECT_EQ(traceHeadings(code)[4], "Miles") << code;
    const auto h = traceHeadings(0);
    EXPECT_EQ(h[0], "Gear");
    EXPECT_EQ(h[7], "Tq Mult");
    EXPECT_EQ(h[13], "Str Wt");
}

TEST(ResultsView, RaceLengthCodeAsTheRunReadsIt) {
    spec::SpecTable specs;
    // Only whole-number text from 0 to 5 keeps its value. Empty, fractional, out-of-range,
    // negative and huge text all read as 0.
    const std::pair<const char*, int> cases[] = {{"", 0},  {"0", 0},  {"1", 1},   {"2", 2},
                                                 {"3", 3}, {"4", 4},  {"5", 5},   {"2.5", 0},
                                                 {"6", 0}, {"-2", 0}, {"1e30", 0}};
    for (const auto& [text, code] : cases) {
        // The race length code lives at spec 7 of the conditions menu.
        specs.set(spec::kMenuConditions, 7, text);
        EXPECT_EQ(raceLengthCode(specs), code) << text;
    }
}

TEST(ResultsView, RunTableEndsAtTheRunsLastRowAsFormatted) {
    sim::RunTrace t;
    t.rows[0].text[1] = "starting row";
    for (int r = 1; r <= 5; ++r)
        t.rows[static_cast<size_t>(r)].text[1] = "t" + std::to_string(r);
    // Row N is the finish; the trace's row N + 1 is never written and is not shown.
    const auto rows = runTableRows(t, 4, 3);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][1], "Time");
    EXPECT_EQ(rows[0][4], "Miles");
    EXPECT_EQ(rows[1][1], "t1");
    EXPECT_EQ(rows[4][1], "t4");
}

TEST(ResultsView, DefinitionsSayWhatTheGridShows) {
    // Reads the definitions from the delivered data folder.
    const auto folder = lw::test::deliveredData();
    // The weights on the tires, the slips and the throttle are shown in percent.
    for (int column : {sim::kColClutchSlip, sim::kColThrottle, sim::kColTireSlip, sim::kColTractionWt,
                       sim::kColSteeringWt}) {
        const auto line = definitionLine(folder, column);
        ASSERT_TRUE(line) << column;
        EXPECT_NE(line->find("percent"), std::string::npos) << *line;
        EXPECT_EQ(line->find("pounds"), std::string::npos) << *line;
    }
    // A shift point keeps the old gear; "1-2" stands only on a row recorded while the shift is under way.
    const auto gear = definitionLine(folder, sim::kColGear);
    ASSERT_TRUE(gear);
    EXPECT_NE(gear->find("old gear"), std::string::npos) << *gear;
    EXPECT_NE(gear->find("while the shift is under way"), std::string::npos) << *gear;
}

TEST(ResultsView, HeadlineSaysWhenItsSpeedIsTheTrapSpeed) {
    // The quarter and the eighth mile have a trap; its speed differs from the finish row's speed.
    struct Case {
        float raceLengthFt;
        const char* caption;
    };
    for (const Case c :
         {Case{1320, "Trap MPH"}, Case{660, "Trap MPH"}, Case{1000, "MPH"}, Case{5280, "MPH"}}) {
        HistoryEntry e;
        e.raceLengthFt = c.raceLengthFt;
        e.et = "10.50";
        e.mph = 128.3f;
        // An empty HeadlineRun stands for no last run, so only the current values are compared
        // against nothing.
        const Headline h = headline(headlineRunOf(e), HeadlineRun{}, false);
        EXPECT_EQ(h.cells[3], c.caption) << c.raceLengthFt;
        // The MPH tooltip is set exactly when the caption is "Trap MPH", that is, for the 1320 and
        // 660 ft cases.
        EXPECT_EQ(h.mphTooltip.empty(), std::string(c.caption) == "MPH") << c.raceLengthFt;
    }
}

TEST(ResultsView, HeadlineComparesWithTheLastRun) {
    // The fields, in order, are the present flag, ET, MPH, the cell-6 value, the timer and the
    // timer setting.
    HeadlineRun cur{true, "10.50", 128.3f, "1.45", "4.10", "60-330"};
    HeadlineRun last{true, "10.62", 127.9f, "1.50", "4.20", "60-330"};
    Headline h = headline(cur, last, false);
    EXPECT_EQ(h.cells[0], "Current:" + kCr + "Last:" + kCr + "Improvement:");
    // Each cell stacks current, last and the difference of last minus current: 10.62 - 10.50 =
    // .12, printed without a leading zero.
    EXPECT_EQ(h.cells[2], "10.50" + kCr + "10.62" + kCr + ".12");
    // MPH prints with two decimals: 128.30 against 127.90 gives .40.
    EXPECT_EQ(h.cells[4], "128.30" + kCr + "127.90" + kCr + ".40");
    EXPECT_EQ(h.cells[6], "1.45" + kCr + "1.50" + kCr + ".05");
    EXPECT_EQ(h.cells[8], "4.10" + kCr + "4.20" + kCr + ".10");
    EXPECT_EQ(h.timerTooltip, "Special Timer set to:  60-330");
    // Slower this time, with three decimals.
    h = headline(last, cur, true);
    EXPECT_EQ(h.cells[2], "10.62" + kCr + "10.50" + kCr + "-.120");

    // Different timer settings: two lines, both settings named.
    last.timerSetting = "0-660";
    h = headline(cur, last, false);
    // When the timer settings differ, the difference line is left out and the tooltip names both
    // settings.
    EXPECT_EQ(h.cells[8], "4.10" + kCr + "4.20");
    EXPECT_EQ(h.timerTooltip, "Special Timer set to:  60-330 and 0-660");

    // Without a special timer in either run there is no difference line.
    cur.timer.clear();
    last.timer.clear();
    last.timerSetting = cur.timerSetting;
    // With no timer in either run, the cell holds only the line separator.
    EXPECT_EQ(headline(cur, last, false).cells[8], kCr);

    // The first run has nothing to compare with.
    h = headline(cur, HeadlineRun{}, false);
    EXPECT_EQ(h.cells[2], "10.50");
    EXPECT_EQ(h.cells[4], "128.30");
}

TEST(ResultsView, HeadlineFromHistorySlots) {
    std::vector<HistoryEntry> slots(3);
    slots[0].et = "9.90";
    slots[0].mph = 140;
    slots[0].raceLengthFt = 1320;
    slots[1].et = "10.00";
    slots[1].mph = 139;
    slots[1].raceLengthFt = 1320;
    // Slot 0 is read as the current run and slot 1 as the last.
    const Headline h = headlineFromHistory(slots, false);
    EXPECT_EQ(h.cells[2], "9.90" + kCr + "10.00" + kCr + ".10");
    // A race length of 0 marks a slot as empty, so there is no comparison.
    slots[1].raceLengthFt = 0; // empty slot
    EXPECT_EQ(headlineFromHistory(slots, false).cells[2], "9.90");
}

TEST(ResultsView, DefinitionBoxAndHelpLines) {
    std::vector<std::array<std::string, sim::kTraceColumns>> rows(2);
    rows[0] = traceHeadings(0);
    rows[1][1] = "1.52";
    rows[1][2] = "38.4";
    rows[1][4] = "60";
    rows[1][6] = "5400";
    // The definition uses the heading from row 0 and the time, MPH and distance from columns 1, 2
    // and 4 of the chosen row.
    EXPECT_EQ(definitionText(rows, 1, 6, "Engine RPM."),
              "EngRPM  =  5400 at the conditions:" + kCr + kCr +
                  "1.52 sec,    38.4 MPH,    60 feet     into the run." + kCr + kCr +
                  "Definition of EngRPM:  Engine RPM.");
    // A row index beyond the rows gives an empty string.
    EXPECT_EQ(definitionText(rows, 5, 6, "x"), "");

    // The delivered file has a line per column.
    test::TempDir dir;
    // Only OUTHELP.TXT is copied, which shows that definitionLine needs nothing else in the
    // folder.
    std::filesystem::create_directories(dir.path() / "TEXT");
    std::filesystem::copy_file(test::deliveredData() / "TEXT" / "OUTHELP.TXT",
                               dir.path() / "TEXT" / "OUTHELP.TXT");
    for (int c = 0; c < sim::kTraceColumns; ++c) {
        const auto line = definitionLine(dir.path(), c);
        ASSERT_TRUE(line.has_value()) << c;
        EXPECT_GT(line->size(), 20u) << c;
    }
    EXPECT_NE(definitionLine(dir.path(), 6)->find("Engine RPM"), std::string::npos);
    // Column 40 lies past the trace columns, and a folder without the file gives no line either.
    EXPECT_FALSE(definitionLine(dir.path(), 40).has_value());
    test::TempDir empty;
    EXPECT_FALSE(definitionLine(empty.path(), 0).has_value());
}

TEST(ResultsView, ProgressForms) {
    EXPECT_EQ(progressLayout(ProgressForm::Plain).heightTwips, 1740);
    EXPECT_EQ(progressLayout(ProgressForm::MultiRun).heightTwips, 2740);
    EXPECT_TRUE(progressLayout(ProgressForm::MultiRun).chainBar);
    EXPECT_EQ(progressLayout(ProgressForm::Match).heightTwips, 3965);
    EXPECT_TRUE(progressLayout(ProgressForm::Match).matchFrame);
    // The bar width is the fraction times a full 3615 twips, truncated, and clamped to that range:
    // .5 gives 1807, 1.7 gives the full 3615 and -1 gives 0.
    EXPECT_EQ(progressBarTwips(.5), 1807);
    EXPECT_EQ(progressBarTwips(1.7), 3615);
    EXPECT_EQ(progressBarTwips(-1), 0);
    // 37.5 percent is truncated to 37 and right-aligned in three characters.
    EXPECT_EQ(chainPercentText(.375), " 37 %");
}

} // namespace
} // namespace lw::results
