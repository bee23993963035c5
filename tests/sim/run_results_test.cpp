/*
 * Tests how a finished run is turned into display text and summaries. One test formats a trace
 * row's numbers into cell text under different trace formats, and another packs the minimum RPM
 * with its gear. A third builds time-slip marks from the trace when the summary's mark slots are
 * empty, and the last turns an imported run into a history entry. rowWith supplies a row whose
 * varied figures sit at indices 1 to 4, with fixed figures elsewhere. The tests read the results
 * back through the kCol column constants.
 */
#include "sim/run_results.h"

#include <gtest/gtest.h>

#include "results/history_log.h"

namespace lw::sim {
namespace {

// Only the four arguments vary. Index 0 and indices 5 onward are the same in every row, which is
// why every case can expect the same traction-weight text "56.3" and horsepower text "250".
TraceRow rowWith(double t, double mph, double g, double ft) {
    TraceRow r;
    r.values = {1, t, mph, g, ft, 3000, 3100, 1, 3.2, 250.4, 100, 4.5, 56.25, 43.75};
    return r;
}

// The first format flag adds a decimal to time and MPH (1.456, 35.13). The second is feetInMiles.
// A spinning row gets an S after its G text.
TEST(RunResultsFormat, TraceColumnsByPreference) {
    struct Case {
        TraceFormat format;
        bool spinning;
        std::array<const char*, 5> expected; // time, MPH, G, feet, tire slip
    } cases[] = {
        {{false, false}, false, {"1.46", "35.1", ".85", "60", "5"}},
        {{true, false}, true, {"1.456", "35.13", ".85S", "60", "5"}},
        {{false, true}, false, {"1.46", "35.1", ".85", "2.00", "5"}}, // miles below 3 samples per second
    };
    for (const auto& c : cases) {
        // 10560 ft is exactly 2 miles, so the miles case expects "2.00". Otherwise 60.2 ft rounds
        // to "60".
        TraceRow r = rowWith(1.4563, 35.126, 0.8512, c.format.feetInMiles ? 10560 : 60.2);
        formatTraceCells(r, c.format, c.spinning);
        EXPECT_EQ(r.text[kColTime], c.expected[0]);
        EXPECT_EQ(r.text[kColMph], c.expected[1]);
        EXPECT_EQ(r.text[kColAccelG], c.expected[2]);
        EXPECT_EQ(r.text[kColFeet], c.expected[3]);
        EXPECT_EQ(r.text[kColTireSlip], c.expected[4]);
        EXPECT_EQ(r.text[kColTractionWt], "56.3");
        EXPECT_EQ(r.text[kColEngineHp], "250");
        EXPECT_TRUE(r.written);
    }
    // Gear and shift labels are padded with a leading space, so " 1" and " 1-2" line up in the
    // gear column.
    EXPECT_EQ(gearText(1), " 1");
    EXPECT_EQ(shiftLabel(1, 2), " 1-2");
    EXPECT_EQ(shiftLabel(5, 6), " 5-6");
}

TEST(RunResultsSummary, MinimumRpmIsPackedOnlyOnRequest) {
    RunSummary s;
    s.minimumRpm = 11250; // a sport bike: the packed number alone could not tell the gear
    s.minimumRpmGear = 2;
    EXPECT_EQ(s.minimumRpmGear, 2);
    // The expected 41250 fits 2 × 15000 + 11250: the gear and the RPM are packed into one number
    // only when the summary is asked for it.
    EXPECT_DOUBLE_EQ(s.packedMinimumRpm(), 41250);
}

TEST(RunResultsSummary, TimeSlipMarksFromTheTraceWhenTheSlotsAreEmpty) {
    RunResult r;
    r.code = 4;
    r.trace.lastRow = 4;
    r.trace.rows[1] = rowWith(0, 0, 0, 0);
    r.trace.rows[2] = rowWith(1.6, 30, 1, 60);
    r.trace.rows[3] = rowWith(4.5, 70, 0.6, 330);
    r.trace.rows[4] = rowWith(7.1, 90, 0.4, 660);
    // Each row is flagged written, as formatTraceCells leaves a formatted row, so all four count
    // as trace data.
    for (int i = 1; i <= 4; ++i)
        r.trace.rows[static_cast<size_t>(i)].written = true;
    r.summary.raceLengthFt = 660;
    r.summary.etS = 7.1;
    r.summary.mph = 91;
    const auto marks = timeSlipMarks(r);
    ASSERT_EQ(marks.size(), 3u); // 60 and 330 ft, then the finish (1/8 = the race length, 1000 ft beyond it)
    EXPECT_EQ(marks[0].distanceFt, 60);
    EXPECT_EQ(marks[0].timeS, 1.6);
    EXPECT_EQ(marks[1].distanceFt, 330);
    EXPECT_EQ(marks[2].distanceFt, 660);
    EXPECT_EQ(marks[2].mph, 91) << "the finish reports the trap speed";

    // A negative code marks a run without a result, and then no marks are produced at all.
    r.code = -1;
    EXPECT_TRUE(timeSlipMarks(r).empty());
}

TEST(HistoryImportedRun, SlotZeroFromTheImportScreen) {
    std::vector<results::HistoryEntry> slots(25);
    const auto& e = results::appendImportedRun(slots, 25, {"11.02", 121.5, "1.52", 1, 1200, 1000, "Track 3"});
    EXPECT_EQ(e.title, "From file: Track 3");
    EXPECT_EQ(e.raceLengthFt, 660.0f);
    EXPECT_EQ(e.timer, "");
    EXPECT_EQ(e.timerCondition, "");
    EXPECT_EQ(e.fileNumber, "1");
    // With 7 in place of 1 in the fourth field, the imported entry gets a race length of 0.
    EXPECT_EQ(results::entryForImport({"9", 1, "1", 7, 0, 0, "x"}).raceLengthFt, 0.0f);
}

} // namespace
} // namespace lw::sim
