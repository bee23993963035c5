/*
 * Turns the history log's slots into what the history screen shows and does. historyTableRows
 * builds a heading row plus one row per slot in use, filling the improvement columns by comparing
 * each slot with the next-older slot over the same distance. toggleMark sets and clears the Graph?
 * and Save? marks against their limits, clearHistory packs the saved entries just below slot 0,
 * and historyRecordFile and historyGraphFile turn an entry's file number into its two paths. Every
 * function here that takes a length first narrows it through historyLength, so the slots vector
 * may be shorter than the length in use.
 */
#include "results/history_table.h"

#include <algorithm>

#include "base/text_number.h"
#include "files/vehicle_file.h"
#include "sim/run_results.h"

namespace lw::results {

namespace {

// Widths in column order. Indexes 8, 10, 12 and 14 are the improvement columns that
// historyColumnTwips shrinks when they are hidden.
constexpr std::array<int, kHistoryColumns> kTwips{2800, 600, 1200, 600, 600, 800, 1000, 600,
                                                  750,  600, 750,  600, 750, 600, 750,  2800};

bool isImprovementColumn(int c) {
    return c == kColFirstSplitImprovement || c == kColEtImprovement || c == kColMphImprovement ||
           c == kColTimerImprovement;
}

// An index below 0 or past the vector's end returns one shared, default-built entry. Its race
// length of 0 marks it empty, so callers can read slot i + 1 at the log's end, or past a short
// vector, without checking the size first.
const HistoryEntry& slotAt(const std::vector<HistoryEntry>& slots, int i) {
    static const HistoryEntry kEmpty;
    return i >= 0 && i < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(i)] : kEmpty;
}

} // namespace

// An unknown column gets width 0. A hidden improvement column gets 10, not 0, and historyPrintout
// drops every column of width 10 or less.
int historyColumnTwips(int column, bool showImprovement) {
    if (column < 0 || column >= kHistoryColumns) return 0;
    if (!showImprovement && isImprovementColumn(column)) return 10;
    return kTwips[static_cast<size_t>(column)];
}

std::vector<HistoryRow> historyTableRows(const std::vector<HistoryEntry>& slots, int length,
                                         bool extraDecimals) {
    // The length is narrowed to 25..100. A preference of 10 therefore still gives 25 slot rows
    // under the heading row.
    length = historyLength(length);
    const char* timeFmt = sim::shortTimePattern(extraDecimals);
    const float firstLength = slotAt(slots, 0).raceLengthFt;
    // The split heading follows slot 0's race length. A 1320 ft run reads "60 ft", a 2640 ft run
    // "1/8 mi" and 10000 ft or more "2 mi". An empty slot 0 (0 ft) reads "60 ft".
    const char* splitHeading = firstLength < 1400 ? "60 ft" : firstLength < 10000 ? "1/8 mi" : "2 mi";
    std::vector<HistoryRow> rows;
    rows.push_back({"Test Title", "Graph?", "Std Graph Title", "Save?", "Feet", "Dnsy Alt", "Dry Dnsy Alt",
                    splitHeading, "Imprvmnt", "ET", "Imprvmnt", "MPH", "Imprvmnt", "Timer", "Imprvmnt",
                    "Timer Condition"});
    for (int i = 0; i < length; ++i) {
        const HistoryEntry& e = slotAt(slots, i);
        const HistoryEntry& older = slotAt(slots, i + 1);
        // An entry with no race length leaves its numeric columns blank rather than showing zeros.
        const bool present = e.raceLengthFt != 0;
        // Improvements compare like with like: the next-older run over the same distance.
        const bool compare = present && i < length - 1 && older.raceLengthFt == e.raceLengthFt;
        // Row i + 1 of the result holds slot i, because row 0 is the headings.
        HistoryRow r;
        r[kColTitle] = e.title;
        // Slot 0 always shows "Yes" whatever its stored mark, matching toggleMark, which never
        // changes slot 0's graph mark.
        r[kColGraph] = (i == 0 || e.graphMark != 0) ? "Yes" : "";
        r[kColGraphTitle] = e.graphTitle;
        r[kColSave] = e.saveMark != 0 ? "Yes" : "";
        if (present) {
            r[kColFeet] = base::fmt(e.raceLengthFt, "#####");
            // Columns 5, 6, 7, 9, 11, 13 and 15 have no enum names. The heading row gives their
            // meaning: density altitude, dry density altitude, first split, ET, MPH, timer and
            // timer condition.
            r[5] = base::fmt(e.densityAltitudeFt, "####0");
            r[6] = base::fmt(e.dryDensityAltitudeFt, "####0");
            r[11] = base::fmt(e.mph, "###.00");
        }
        r[7] = e.firstSplit;
        r[9] = e.et;
        r[13] = e.timer;
        r[15] = e.timerCondition;
        if (compare) {
            // Times are older minus current, so a quicker run is positive: older ET 10.50 and
            // current 10.42 give 0.08. MPH is current minus older, so a faster run is also
            // positive.
            r[kColFirstSplitImprovement] =
                base::fmt(base::val(older.firstSplit) - base::val(e.firstSplit), timeFmt);
            r[kColEtImprovement] = base::fmt(base::val(older.et) - base::val(e.et), timeFmt);
            r[kColMphImprovement] = base::fmt(e.mph - older.mph, "###.00");
            // A run without a timer reading has nothing to compare, whatever its timer setting says.
            if (!e.timerCondition.empty() && e.timerCondition == older.timerCondition && !e.timer.empty() &&
                !older.timer.empty())
                r[kColTimerImprovement] = base::fmt(base::val(older.timer) - base::val(e.timer), timeFmt);
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::string markLimitMessage(MarkKind kind, int length) {
    const bool graph = kind == MarkKind::Graph;
    return std::string("Only up to ") + (graph ? "6" : "10") + " tests can be selected to be " +
           (graph ? "graphed" : "saved") +
           ".\r\rClick on a test already marked 'Yes' to de-select it.  Then " +
           "you can click on this test to select it for " + (graph ? "graphing." : "saving.") +
           "\r\rIf you do not see all the tests marked Yes, click the slide bar at the right side of this "
           "screen to see all" +
           base::str(static_cast<double>(historyLength(length))) + " tests.";
}

// An out-of-range or empty slot returns the default result, whose outcome is Ignored. Clearing a
// mark is never checked against the limit; only setting one is.
MarkResult toggleMark(std::vector<HistoryEntry>& slots, int length, int slot, MarkKind kind) {
    length = historyLength(length);
    if (slot < 0 || slot >= length || slot >= static_cast<int>(slots.size())) return {};
    if (kind == MarkKind::Graph && slot == 0) return {MarkOutcome::CurrentTest, kCurrentTestGraphNotice};
    HistoryEntry& e = slots[static_cast<size_t>(slot)];
    // An empty slot holds no run to graph or keep.
    if (e.raceLengthFt == 0) return {};
    // A pointer to member picks the mark field, so the same clearing, counting and setting code
    // serves both kinds.
    int HistoryEntry::*mark = kind == MarkKind::Graph ? &HistoryEntry::graphMark : &HistoryEntry::saveMark;
    if (e.*mark != 0) {
        e.*mark = 0;
        return {MarkOutcome::Toggled, {}};
    }
    // The graph count starts at 1 for slot 0 and the loop starts at slot 1, so slot 0 is counted
    // once whatever its stored mark. Example: slot 0 plus five other graph marks gives 6, which
    // reaches the limit, so the click is refused.
    int marked = kind == MarkKind::Graph ? 1 : 0; // slot 0 is always graphed
    for (int i = kind == MarkKind::Graph ? 1 : 0; i < length && i < static_cast<int>(slots.size()); ++i)
        if (slots[static_cast<size_t>(i)].*mark != 0) ++marked;
    const int limit = kind == MarkKind::Graph ? kGraphMarkLimit : kSaveMarkLimit;
    if (marked >= limit) return {MarkOutcome::Refused, markLimitMessage(kind, length)};
    e.*mark = 1;
    return {MarkOutcome::Toggled, {}};
}

// Imports are recognised by the title prefix alone, the same test editedTitle uses. A renamed
// import that keeps the prefix therefore stays an import.
bool isImportedEntry(const HistoryEntry& e) {
    return base::startsWith(e.title, "From file:");
}

// An empty entry leaves the title unchanged. If the old title was "From file: a.csv" and "Best
// pass" is typed, the result is "From file: Best pass". Text that already starts with the prefix
// is kept as typed.
std::optional<std::string> editedTitle(const std::string& oldTitle, const std::string& typed) {
    if (typed.empty()) return std::nullopt;
    static constexpr const char* kPrefix = "From file: ";
    if (base::startsWith(oldTitle, "From file:") && !base::startsWith(typed, "From file:"))
        return kPrefix + typed;
    return typed;
}

bool historyRecordMatches(const std::vector<std::string>& lines, const HistoryEntry& entry) {
    if (lines.size() < 3) return false;
    if (base::left(lines[0], 12) != "LWP-KVN*2.00") return false;
    if (lines[1] != entry.et) return false;
    if (base::trim(lines[2]) != base::trim(base::str(entry.mph))) return false;
    if (!entry.firstSplit.empty() && (lines.size() < 4 || lines[3] != entry.firstSplit)) return false;
    return true;
}

// The path is built from the parsed integer, not from the stored text.
std::filesystem::path historyRecordFile(const std::filesystem::path& programFolder, const HistoryEntry& e) {
    // The number comes from the configuration file: only 0..99 names a record.
    const auto n = fileNumberValue(e.fileNumber);
    if (!n) return {};
    return files::historyRecordPath(programFolder, base::plain(static_cast<double>(*n)), false);
}

std::filesystem::path historyGraphFile(const std::filesystem::path& programFolder, const HistoryEntry& e) {
    std::filesystem::path p = historyRecordFile(programFolder, e);
    // An empty path stays empty rather than becoming a bare ".plt".
    if (!p.empty()) p += ".plt";
    return p;
}

int clearHistory(std::vector<HistoryEntry>& slots, int length) {
    length = historyLength(length);
    // The vector grows so slots 1..length-1 exist. Slots past the length are left as they are.
    if (static_cast<int>(slots.size()) < length) slots.resize(static_cast<size_t>(length));
    std::vector<HistoryEntry> kept;
    // Saved entries are copied out first, in slot order, so the rewrite below cannot overwrite one
    // before it is read. Example: length 25 with saves at slots 3 and 7 gives slot 1 = old slot 3,
    // slot 2 = old slot 7, slots 3..24 empty, and a return of 2. Slot 0 is never touched.
    for (int i = 1; i < length; ++i)
        if (slots[static_cast<size_t>(i)].saveMark != 0) kept.push_back(slots[static_cast<size_t>(i)]);
    for (int i = 1; i < length; ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        slots[static_cast<size_t>(i)] = k < kept.size() ? kept[k] : HistoryEntry{};
    }
    return static_cast<int>(kept.size());
}

std::string clearHistoryQuestion(int length) {
    const std::string h = base::str(static_cast<double>(historyLength(length)));
    return "Clear out the History Log of the last" + h +
           " tests?\r\rIf you think you might want to review the results or recall any of the specs which "
           "produced these last" +
           h + " runs, answer No.  (Tests marked 'Save' are not erased.)";
}

std::string clearHistoryReport(int kept) {
    return base::str(static_cast<double>(kept)) +
           " Tests were marked 'Save' and were moved to the top of the History Log list.";
}

} // namespace lw::results
