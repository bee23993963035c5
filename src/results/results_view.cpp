/*
 * Turns a run's trace and the history slots into the texts of the results screen: the grid rows,
 * the nine headline cells comparing the current run with the last, the definition box of a clicked
 * cell and the sizes of the progress window. raceLengthCode feeds traceHeadings, which
 * runTableRows puts in row 0; definitionText reads that same row 0 for the heading, and
 * definitionLine supplies its help line from the program folder. headlineFromHistory maps history
 * slots through headlineRunOf into headline. No state is kept between calls; each function works
 * only from its arguments and, for definitionLine, the help file.
 */
#include "results/results_view.h"

#include <algorithm>

#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "sim/run_params.h"
#include "spec/catalogue.h"

namespace lw::results {

using base::fmt;
using base::val;

int raceLengthCode(const spec::SpecTable& specs) {
    // The run's mark plan knows the whole codes 1 to 5; any other value races the quarter mile.
    const double v = specs.value(spec::kTrackLength);
    // The code is compared as a double against whole numbers, so a typed 2.5 matches none of them
    // and returns 0.
    for (int code = 1; code <= 5; ++code)
        if (v == code) return code;
    return 0;
}

std::array<std::string, sim::kTraceColumns> traceHeadings(int raceLengthCode) {
    std::array<std::string, sim::kTraceColumns> h{"Gear",   "Time",   "MPH",     "Accel Gs", "Feet",
                                                  "C RPM",  "EngRPM", "Tq Mult", "C Slip",   "Eng HP",
                                                  "% Thrt", "T Slip", "Tr Wt",   "Str Wt"};
    if (raceLengthCode >= 2 && raceLengthCode <= 4) h[sim::kColFeet] = "Miles";
    return h;
}

std::vector<std::array<std::string, sim::kTraceColumns>> runTableRows(const sim::RunTrace& trace, int lastRow,
                                                                      int raceLengthCode) {
    // Clamping keeps every index read below kTraceLastRow: a negative lastRow gives only the
    // headings row, and a lastRow at or past kTraceLastRow is cut to kTraceLastRow - 1.
    const int n = std::clamp(lastRow, 0, sim::kTraceLastRow - 1);
    std::vector<std::array<std::string, sim::kTraceColumns>> rows;
    // One slot for the headings plus n trace rows.
    rows.reserve(static_cast<size_t>(n) + 1);
    rows.push_back(traceHeadings(raceLengthCode));
    for (int r = 1; r <= n; ++r)
        rows.push_back(trace.rows[static_cast<size_t>(r)].text);
    return rows;
}

HeadlineRun headlineRunOf(const HistoryEntry& e) {
    HeadlineRun r;
    // A slot whose race length is 0 counts as empty, which makes headline drop the last-run and
    // improvement lines.
    r.present = e.raceLengthFt != 0;
    r.et = e.et;
    r.mph = e.mph;
    r.sixtyFt = e.firstSplit;
    r.timer = e.timer;
    r.timerSetting = e.timerCondition;
    r.trap = sim::trapEntryFor(e.raceLengthFt) > 0;
    return r;
}

Headline headline(const HeadlineRun& cur, const HeadlineRun& last, bool extraDecimals) {
    // Time texts in the ET, 60 ft and Timer columns share this pattern: two decimals, or three
    // with extraDecimals.
    const char* timeFmt = extraDecimals ? "####.000" : "####.00";
    const std::string cr(1, base::kCr);
    // Without a last run there is nothing to compare: an "improvement" against nothing would mislead.
    auto lines = [&](const std::string& a, const std::string& b, const std::string& diff) {
        return last.present ? a + cr + b + cr + diff : a;
    };
    Headline h;
    h.cells[0] = "Current:" + cr + "Last:" + cr + "Improvement:";
    h.cells[1] = "ET";
    // Improvement is last minus current, so a quicker run is positive: last "12.50" and current
    // "12.30" give 0.2 formatted with two decimals.
    h.cells[2] = lines(cur.et, last.et, fmt(val(last.et) - val(cur.et), timeFmt));
    // The headline speed and the table's last line differ on a run with a trap: say which one this is.
    h.cells[3] = cur.trap ? "Trap MPH" : "MPH";
    if (cur.trap)
        h.mphTooltip = "Trap speed: the average speed over the last 66 ft before the finish line, as the "
                       "track's timers measure it.  The last line of the table shows the speed at the "
                       "finish line itself.";
    // The speed difference runs the other way, current minus last, so a faster run is also
    // positive: 101.5 against 100.0 gives 1.5.
    h.cells[4] =
        lines(fmt(static_cast<double>(cur.mph), "###.00"), fmt(static_cast<double>(last.mph), "###.00"),
              fmt(static_cast<double>(cur.mph) - static_cast<double>(last.mph), "###.00"));
    h.cells[5] = "60 ft";
    h.cells[6] = lines(cur.sixtyFt, last.sixtyFt, fmt(val(last.sixtyFt) - val(cur.sixtyFt), timeFmt));
    h.cells[7] = "Timer";
    h.timerTooltip = "Special Timer set to:  " + cur.timerSetting;
    // Timer cell cases: no last run shows only the current time; equal settings add the
    // difference; different settings show both times without a difference, and the tooltip names
    // both settings.
    if (!last.present) {
        h.cells[8] = cur.timer;
    } else if (cur.timer.empty() && last.timer.empty()) {
        // No special timer in either run: no difference to show.
        h.cells[8] = cr;
    } else if (cur.timerSetting == last.timerSetting) {
        h.cells[8] = cur.timer + cr + last.timer + cr + fmt(val(last.timer) - val(cur.timer), timeFmt);
    } else {
        h.cells[8] = cur.timer + cr + last.timer;
        h.timerTooltip += " and " + last.timerSetting;
    }
    return h;
}

Headline headlineFromHistory(const std::vector<HistoryEntry>& slots, bool extraDecimals) {
    // A missing slot becomes a default HeadlineRun with present false, so an empty vector gives
    // empty current values and no comparison lines.
    const HeadlineRun cur = slots.size() > 0 ? headlineRunOf(slots[0]) : HeadlineRun{};
    const HeadlineRun last = slots.size() > 1 ? headlineRunOf(slots[1]) : HeadlineRun{};
    return headline(cur, last, extraDecimals);
}

std::optional<std::string> definitionLine(const std::filesystem::path& programFolder, int column) {
    if (column < 0) return std::nullopt;
    // Column 0 reads the file's first line; a missing file or a column past the last line both
    // return nothing.
    const auto lines = base::readLines(base::resolve(programFolder, "\\TEXT\\OUTHELP.TXT"));
    if (!lines || static_cast<size_t>(column) >= lines->size()) return std::nullopt;
    return (*lines)[static_cast<size_t>(column)];
}

std::string definitionText(const std::vector<std::array<std::string, sim::kTraceColumns>>& rows, int row,
                           int column, const std::string& helpLine) {
    // Any row or column outside the grid gives an empty text rather than reading past the arrays.
    if (rows.empty() || row < 0 || static_cast<size_t>(row) >= rows.size() || column < 0 ||
        column >= sim::kTraceColumns)
        return {};
    const auto& r = rows[static_cast<size_t>(row)];
    const std::string& heading = rows[0][static_cast<size_t>(column)];
    const std::string cr2(2, base::kCr);
    // The heading comes from row 0 and the time, speed and distance from the clicked row, so the
    // box names the point of the run the value belongs to.
    return heading + "  =  " + r[static_cast<size_t>(column)] + " at the conditions:" + cr2 +
           r[sim::kColTime] + " sec,    " + r[sim::kColMph] + " MPH,    " + r[sim::kColFeet] +
           " feet     into the run." + cr2 + "Definition of " + heading + ":  " + helpLine;
}

// Match is the tallest form and the only one with the match frame; MultiRun alone shows the chain
// bar; Plain and any other value fall to 1740 twips with neither.
ProgressLayout progressLayout(ProgressForm form) {
    switch (form) {
    case ProgressForm::Match:
        return {3965, true, false};
    case ProgressForm::MultiRun:
        return {2740, false, true};
    case ProgressForm::Plain:
        break;
    }
    return {1740, false, false};
}

int progressBarTwips(double fraction) {
    // The negated test also catches zero, negatives and NaN; values above 1 are capped, and 0.5
    // gives 3615 x 0.5 = 1807.5, truncated to 1807.
    if (!(fraction > 0)) return 0;
    return static_cast<int>(kProgressBarTwips * std::min(fraction, 1.0));
}

std::string chainPercentText(double fraction) {
    // Int drops the fraction before the text is made: 0.456 gives Int(45.6), which is 45.
    return base::str(base::Int(100 * fraction)) + " %";
}

} // namespace lw::results
