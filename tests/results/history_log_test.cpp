/*
 * Checks the history log. makeRoomForNewest shifts slots around entries that carry a save mark,
 * log lengths are limited, and new runs get the lowest free file number. It also covers summary
 * and timestamp text, appendRun filling slot zero, and the writing and reading of graph files.
 * labelledSlots titles each slot with its starting index, so a moved entry can be traced by its
 * title. The appendRun case expects the same drop and numbering outcome as the standalone slot
 * checks. The graph file cases write text into a temporary directory and read it back.
 */
#include "results/history_log.h"

#include <gtest/gtest.h>

#include "base/text_number.h"
#include "support/test_support.h"

namespace lw::results {
namespace {

// Slots labelled by their old index through the title, so moves are easy to follow.
std::vector<HistoryEntry> labelledSlots(int n) {
    // Every slot gets a race length of 1320 ft and a file number one above its index, so slot 0
    // holds "1" and slot 24 holds "25".
    std::vector<HistoryEntry> slots(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        slots[static_cast<size_t>(i)].title = "old" + std::to_string(i);
        slots[static_cast<size_t>(i)].raceLengthFt = 1320;
        slots[static_cast<size_t>(i)].fileNumber = base::plain(static_cast<double>(i + 1));
    }
    return slots;
}

TEST(HistorySlots, MovesAroundKeptSlots) {
    // Each case names the slots marked to keep and the index that makeRoomForNewest must return as
    // dropped.
    struct Case {
        const char* name;
        std::vector<int> kept;
        int dropped;
    } cases[] = {
        {"none kept: the oldest goes", {}, 24},
        {"slot 24 kept, 23 not", {24}, 23},
        {"slots 20 to 24 kept", {20, 21, 22, 23, 24}, 19},
        {"kept slots in the middle stay", {5, 10}, 24},
    };
    for (const auto& c : cases) {
        auto slots = labelledSlots(25);
        for (int k : c.kept)
            slots[static_cast<size_t>(k)].saveMark = 1;
        // A copy taken before the call lets kept slots above the dropped index be compared whole.
        const auto before = slots;
        EXPECT_EQ(makeRoomForNewest(slots, 25), c.dropped) << c.name;
        for (int k : c.kept) {
            // Only kept slots above the dropped index must stay untouched. With slots 5 and 10
            // kept and slot 24 dropped, both kept slots lie below and shift to 6 and 11.
            if (k > c.dropped) {
                EXPECT_EQ(slots[static_cast<size_t>(k)], before[static_cast<size_t>(k)]) << c.name;
            }
        }
        // Every slot below the dropped one moved up by one, kept or not (a kept slot below the dropped one
        // moves with the others).
        for (int i = 1; i <= c.dropped; ++i)
            EXPECT_EQ(slots[static_cast<size_t>(i)].title, "old" + std::to_string(i - 1))
                << c.name << " " << i;
    }
}

TEST(HistorySlots, EveryKeptSlotMeansSlotZeroIsOverwritten) {
    auto slots = labelledSlots(25);
    for (auto& s : slots)
        s.saveMark = 1;
    const auto before = slots;
    // When every slot is kept there is nothing to drop: the call returns -1 and no entry moves.
    EXPECT_EQ(makeRoomForNewest(slots, 25), -1);
    EXPECT_EQ(slots, before);
}

TEST(HistorySlots, LengthIsAtLeast25AndAtMost100) {
    // Lengths are clamped to the range 25 to 100: 0 becomes 25, 50 stays 50, and 500 becomes 100.
    EXPECT_EQ(historyLength(0), 25);
    EXPECT_EQ(historyLength(50), 50);
    EXPECT_EQ(historyLength(500), 100);
    std::vector<HistoryEntry> slots; // an empty log grows to its length
    // The empty log is grown to 25 slots, and the returned index 24 is the last of them.
    EXPECT_EQ(makeRoomForNewest(slots, 25), 24);
    EXPECT_EQ(slots.size(), 25u);
}

TEST(HistoryFileNumbers, LowestFreeNumberAndFullLogs) {
    auto slots = labelledSlots(25); // slots hold 1..25
    slots[0].fileNumber = "1";      // slot 0 is about to be replaced: its number is free
    slots[3].fileNumber = "abc";
    // Slot 0's number counts as free and "abc" names no number, so the lowest unused number is 1.
    EXPECT_EQ(newFileNumber(slots, 25), "1");
    slots[0].fileNumber = "";
    slots[1].fileNumber = "1";
    slots[2].fileNumber = "2";
    EXPECT_EQ(newFileNumber(slots, 25), "3"); // slot 3's text names no number; 4 up are used

    // Every length up to 100 finds a number even when every other slot holds a different one.
    for (int length : {25, 50, 75, 100}) {
        // Slot 0 stays blank and slots 1 to length - 1 hold those numbers. For length 100, every
        // value from 1 to 99 is taken, and fileNumberValue rejects "100", so the answer must lie
        // outside 1 to 99 and still parse.
        std::vector<HistoryEntry> full(static_cast<size_t>(length));
        for (int i = 1; i < length; ++i)
            full[static_cast<size_t>(i)].fileNumber = base::plain(double(i));
        const auto n = fileNumberValue(newFileNumber(full, length));
        ASSERT_TRUE(n.has_value()) << length;
        for (int i = 1; i < length; ++i)
            EXPECT_NE(full[static_cast<size_t>(i)].fileNumber, base::plain(double(*n)));
    }
}

TEST(HistoryFileNumbers, OnlyPlainNumbersNameFiles) {
    // Only whole numbers below 100 name a file, and a leading space is accepted. Empty, negative,
    // fractional, dotted and lettered texts are all rejected.
    EXPECT_EQ(fileNumberValue(" 7"), 7);
    EXPECT_EQ(fileNumberValue("99"), 99);
    for (const char* bad : {"", "100", "-1", "..", "1/2", "7.5", "x"})
        EXPECT_FALSE(fileNumberValue(bad)) << bad;
}

TEST(HistoryEntryText, SummaryLineBlanksAndTimestamps) {
    // MPH gets two decimals (128.3 becomes 128.30), density altitudes print as whole numbers, and
    // the ET and 60 ft texts pass through as given.
    EXPECT_EQ(sim::summaryLine("10.50", 128.3, "1.45", 1320, 1234, 1100),
              "ET: 10.50    MPH: 128.30    60 ft: 1.45    Ft: 1320    Dens Alt:  1234    Dry Dens Alt: 1100");
    // Each date gets its weekday, and the year shows as two digits. Hours 0 and 12 both print as
    // 12: 21:05 gives 9:05 pm, 0:30 gives 12:30 am, and noon gives 12:00 pm.
    EXPECT_EQ(historyTimestamp({2026, 12, 12, 21, 5, 6}), "Sat Dec 12 26  9:05 pm");
    EXPECT_EQ(historyTimestamp({2009, 1, 4, 0, 30, 0}), "Sun Jan 4 09  12:30 am");
    EXPECT_EQ(historyTimestamp({2010, 7, 31, 12, 0, 6}), "Sat Jul 31 10  12:00 pm");
}

TEST(HistoryEntryText, AppendFillsSlotZero) {
    sim::RunSummary s;
    s.et = "10.503";
    s.etS = 10.503;
    s.mph = 128.3;
    s.sixtyFtS = 1.4519;
    s.raceLengthFt = 1320;
    s.densityAltitudeFt = 1234.6;
    s.dryDensityAltitudeFt = 1100.2;
    s.extraDecimals = true;
    s.hasSpecialTimer = true;
    s.specialTimerS = 0.8765;
    auto slots = labelledSlots(25);
    // The vehicle name is lowercased for both titles. The 60 ft time rounds to three decimals
    // (1.4519 becomes 1.452), and the special timer rounds the same way with no leading zero
    // (0.8765 becomes .877).
    const auto& e = appendRun(slots, 25, {"STOCK35", {2026, 12, 12, 21, 5, 6}, &s, "60 Feet to 330 Feet"});
    EXPECT_EQ(e.title, "stock35: Sat Dec 12 26  9:05 pm");
    EXPECT_EQ(e.graphTitle, "stock35");
    EXPECT_EQ(e.firstSplit, "1.452");
    EXPECT_EQ(e.timer, ".877");
    EXPECT_EQ(e.timerCondition, "60 Feet to 330 Feet");
    EXPECT_EQ(e.mph, 128.3f);
    EXPECT_EQ(e.fileNumber, "25"); // slot 24 (number 25) dropped out, slots 1..24 hold 1..24
    EXPECT_EQ(
        e.summary,
        "ET: 10.503    MPH: 128.30    60 ft: 1.452    Ft: 1320    Dens Alt:  1234    Dry Dens Alt: 1100");
    // The previous slot 0 entry moved down to slot 1 before the new run filled slot 0.
    EXPECT_EQ(slots[1].title, "old0");
}

TEST(HistoryGraphFile, RoundTripAndShortFiles) {
    test::TempDir dir;
    sim::GraphSamples g;
    g.rows.assign(3, sim::GraphRow{});
    g.lastRow = 2;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < sim::kGraphColumns; ++c)
            g.rows[size_t(r)][size_t(c)] = r * 100 + c + 0.25;
    const std::string text = graphFileText("1", g, "ET: 1", "line one\r\nline two\r\n");
    // The text opens with a format tag, the transmission type and the last row index, and every
    // line ends in CR LF.
    EXPECT_EQ(text.substr(0, 20), "LWP-KVN*2.00\r\n1\r\n2\r\n");
    // Values are written column by column: column 0 of rows 1 and 2 (100.25 and 200.25) comes
    // before column 1 of row 0 (1.25).
    EXPECT_NE(text.find("\r\n100.25\r\n200.25\r\n1.25\r\n"), std::string::npos) << "column by column";
    EXPECT_EQ(text.substr(text.size() - 27), "ET: 1\r\nline one\r\nline two\r\n");

    test::writeText(dir.path() / "7.plt", text);
    auto back = readGraphFile(dir.path() / "7.plt");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->transmissionType, "1");
    EXPECT_EQ(back->lastRow, 2);
    EXPECT_EQ(back->rows[2][22], 222.25);
    EXPECT_EQ(back->summary, "ET: 1");
    // The comment's CR LF pairs read back as single CRs, and the trailing break is dropped.
    EXPECT_EQ(back->comment, "line one\rline two");

    // A file that stops after two values still reads. A last row of 5 gives six rows, missing
    // values are zero, and the second value lands in row 1 of column 0.
    test::writeText(dir.path() / "8.plt", "LWP-KVN*2.00\r\n0\r\n5\r\n1\r\n2\r\n");
    back = readGraphFile(dir.path() / "8.plt");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows.size(), 6u);
    EXPECT_EQ(back->rows[1][0], 2);
    EXPECT_EQ(back->rows[5][20], 0);
    EXPECT_EQ(back->summary, "");

    test::writeText(dir.path() / "9.plt", "LWP-KVN*2.00\r\n0\r\n99999999\r\n"); // absurd N stays bounded
    back = readGraphFile(dir.path() / "9.plt");
    ASSERT_TRUE(back);
    // A huge declared last row is clamped to sim::kGraphMaxRow, and a missing file gives no
    // result.
    EXPECT_EQ(back->lastRow, sim::kGraphMaxRow);
    EXPECT_FALSE(readGraphFile(dir.path() / "missing.plt"));
}

} // namespace
} // namespace lw::results
