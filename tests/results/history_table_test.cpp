/*
 * Checks the history table and its marks. historyTableRows builds rows from log slots, including
 * the improvement columns. toggleMark enforces the graph and save mark limits, and clearHistory
 * keeps saved entries. Title editing and matching a stored record against an entry are covered
 * too. The run helper builds a complete entry, so each case changes only what it tests. Row 0 of
 * the table is a header whose first-split label follows slot 0's race length, and slot i appears
 * in row i + 1.
 */
#include "results/history_table.h"

#include <gtest/gtest.h>

namespace lw::results {
namespace {

// Builds a filled entry with fixed density altitudes and file number "1". Timer and condition
// default to empty, so no timer comparison applies unless both are given.
HistoryEntry run(const char* title, const char* et, float mph, const char* sixty, float feet = 1320,
                 const char* timer = "", const char* condition = "") {
    HistoryEntry e;
    e.title = title;
    e.et = et;
    e.mph = mph;
    e.firstSplit = sixty;
    e.raceLengthFt = feet;
    e.densityAltitudeFt = 1234.4f;
    e.dryDensityAltitudeFt = 1100;
    e.timer = timer;
    e.timerCondition = condition;
    e.fileNumber = "1";
    return e;
}

TEST(HistoryTable, ImprovementColumnsCompareWithTheNextOlderRunOverTheSameDistance) {
    std::vector<HistoryEntry> slots(25);
    slots[0] = run("a", "12.10", 110.5f, "1.80", 1320, "5.10", "1000 ft");
    slots[1] = run("b", "12.30", 109.0f, "1.85", 1320, "5.30", "1000 ft");
    slots[2] = run("c", "12.50", 108.0f, "1.90", 1320, "5.50", "330 ft");
    slots[3] = run("d", "7.90", 90.0f, "1.90", 660);
    slots[24] = run("last", "12.00", 111.0f, "1.79");
    // Twenty-five slots give 26 rows: the header plus one row per slot, even for empty entries.
    const auto rows = historyTableRows(slots, 25, false);
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(rows[0][7], "60 ft");
    struct Case {
        int slot;
        std::array<const char*, 4> improvement; // 60 ft, ET, MPH, timer
    } cases[] = {
        {0, {".05", ".20", "1.50", ".20"}}, // same timer condition
        {1, {".05", ".20", "1.00", ""}},    // timer conditions differ
        {2, {"", "", "", ""}},              // the next-older run is over 660 ft
        {4, {"", "", "", ""}},              // empty entry
        {24, {"", "", "", ""}},             // last slot of the log
    };
    for (const auto& c : cases) {
        // Improvements are older minus newer, compared with the next slot. Slot 0 against slot 1
        // gives 1.85 − 1.80 = .05, 12.30 − 12.10 = .20 and 110.5 − 109.0 = 1.50, with no leading
        // zero below 1. The timer difference of .20 appears only because both conditions read
        // "1000 ft".
        const HistoryRow& r = rows[static_cast<size_t>(c.slot + 1)];
        EXPECT_EQ(r[kColFirstSplitImprovement], c.improvement[0]) << c.slot;
        EXPECT_EQ(r[kColEtImprovement], c.improvement[1]) << c.slot;
        EXPECT_EQ(r[kColMphImprovement], c.improvement[2]) << c.slot;
        EXPECT_EQ(r[kColTimerImprovement], c.improvement[3]) << c.slot;
    }
    EXPECT_EQ(rows[1][kColGraph], "Yes"); // the current test is always graphed
    EXPECT_EQ(rows[1][kColFeet], "1320");
    // Density altitude 1234.4 shows as 1234, and MPH 110.5 shows as 110.50.
    EXPECT_EQ(rows[1][5], "1234");
    EXPECT_EQ(rows[1][11], "110.50");
    EXPECT_EQ(rows[5][kColFeet], ""); // empty entries show no numbers
    EXPECT_EQ(rows[5][11], "");

    // The heading follows slot 0's race length: 1500 ft reads "1/8 mi", and 10560 ft reads "2 mi".
    slots[0].raceLengthFt = 1500;
    EXPECT_EQ(historyTableRows(slots, 25, false)[0][7], "1/8 mi");
    slots[0].raceLengthFt = 10560;
    EXPECT_EQ(historyTableRows(slots, 25, false)[0][7], "2 mi");
    // The ET improvement column is 10 twips wide with a false flag and 750 twips with a true flag.
    EXPECT_EQ(historyColumnTwips(kColEtImprovement, false), 10);
    EXPECT_EQ(historyColumnTwips(kColEtImprovement, true), 750);
}

TEST(HistoryMarks, GraphAndSaveMarksKeepTheirLimits) {
    std::vector<HistoryEntry> slots(25);
    for (int i = 0; i < 25; ++i)
        slots[static_cast<size_t>(i)] = run("t", "12.00", 100, "1.8");
    // Slot 0 counts as one graphed test: five more fit, the sixth more (a seventh Yes) is refused.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(toggleMark(slots, 25, i, MarkKind::Graph).outcome, MarkOutcome::Toggled) << i;
    // A refused toggle carries the explanation and leaves the slot's mark at 0.
    const MarkResult refused = toggleMark(slots, 25, 6, MarkKind::Graph);
    EXPECT_EQ(refused.outcome, MarkOutcome::Refused);
    EXPECT_EQ(
        refused.message,
        "Only up to 6 tests can be selected to be graphed.\r\rClick on a test already marked 'Yes' to "
        "de-select it.  Then you can click on this test to select it for graphing.\r\rIf you do not see "
        "all the tests marked Yes, click the slide bar at the right side of this screen to see all 25 "
        "tests.");
    EXPECT_EQ(slots[6].graphMark, 0);
    // Clearing one makes room again.
    EXPECT_EQ(toggleMark(slots, 25, 3, MarkKind::Graph).outcome, MarkOutcome::Toggled);
    EXPECT_EQ(slots[3].graphMark, 0);
    EXPECT_EQ(toggleMark(slots, 25, 6, MarkKind::Graph).outcome, MarkOutcome::Toggled);

    // Save marks may include slot 0, so slots 0 to 9 fill the limit of ten and slot 10 is refused.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(toggleMark(slots, 25, i, MarkKind::Save).outcome, MarkOutcome::Toggled) << i;
    const MarkResult saveRefused = toggleMark(slots, 25, 10, MarkKind::Save);
    EXPECT_EQ(saveRefused.outcome, MarkOutcome::Refused);
    EXPECT_NE(saveRefused.message.find("Only up to 10 tests can be selected to be saved."),
              std::string::npos);

    // Slot 0 cannot be toggled for graphing. Both an empty entry and an index equal to the log
    // length are ignored.
    EXPECT_EQ(toggleMark(slots, 25, 0, MarkKind::Graph).outcome, MarkOutcome::CurrentTest);
    slots[20] = HistoryEntry{};
    EXPECT_EQ(toggleMark(slots, 25, 20, MarkKind::Save).outcome, MarkOutcome::Ignored);
    EXPECT_EQ(toggleMark(slots, 25, 25, MarkKind::Save).outcome, MarkOutcome::Ignored);
}

TEST(HistoryClear, KeepsSlotZeroAndMovesSavedEntriesUpInOrder) {
    std::vector<HistoryEntry> slots(25);
    for (int i = 0; i < 25; ++i)
        slots[static_cast<size_t>(i)] = run(("t" + std::to_string(i)).c_str(), "12.00", 100, "1.8");
    slots[0].saveMark = 1;
    slots[7].saveMark = 1;
    slots[19].saveMark = 1;
    // The return value counts the moved saved entries, not slot 0. Saved slots 7 and 19 land in
    // slots 1 and 2 in their old order, and every other slot is emptied.
    EXPECT_EQ(clearHistory(slots, 25), 2);
    EXPECT_EQ(slots[0].title, "t0");
    EXPECT_EQ(slots[1].title, "t7");
    EXPECT_EQ(slots[2].title, "t19");
    for (int i = 3; i < 25; ++i)
        EXPECT_EQ(slots[static_cast<size_t>(i)], HistoryEntry{}) << i;
    EXPECT_EQ(clearHistoryReport(2),
              " 2 Tests were marked 'Save' and were moved to the top of the History Log list.");
    EXPECT_EQ(clearHistoryQuestion(25).substr(0, 47), "Clear out the History Log of the last 25 tests?");
}

TEST(HistoryTitles, AnImportKeepsItsPrefix) {
    // A title starting with "From file: " keeps that prefix, and any other title is replaced
    // whole. An empty new title gives no result.
    EXPECT_EQ(editedTitle("From file: log7.txt", "Track 3"), "From file: Track 3");
    EXPECT_EQ(editedTitle("stock35: Sat Dec 12 26  9:05 pm", "Track 3"), "Track 3");
    EXPECT_EQ(editedTitle("anything", ""), std::nullopt);
}

TEST(HistoryRecordCheck, TheRecordMustStillCarryTheEntrysFigures) {
    const HistoryEntry e = run("t", "12.34", 105.25f, "1.81");
    // A record matches only when its first line opens with the format tag and the following lines
    // give the entry's ET, MPH and 60 ft in that order. A leading space before a figure is
    // accepted.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool ok;
    } cases[] = {
        {"intact", {"LWP-KVN*2.00 vehicle", "12.34", " 105.25", "1.81", "..."}, true},
        {"lost its ET line", {"LWP-KVN*2.00", " 105.25", "1.81", "..."}, false},
        {"other run", {"LWP-KVN*2.00", "12.35", "105.25", "1.81"}, false},
        {"not a record", {"hello", "12.34", "105.25", "1.81"}, false},
        {"cut short", {"LWP-KVN*2.00", "12.34"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(historyRecordMatches(c.lines, e), c.ok) << c.name;
    HistoryEntry noSplit = e;
    noSplit.firstSplit.clear();
    // Without a 60 ft figure, the record needs only the tag, ET and MPH lines.
    EXPECT_TRUE(historyRecordMatches({"LWP-KVN*2.00", "12.34", "105.25"}, noSplit));
}

} // namespace
} // namespace lw::results
