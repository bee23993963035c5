/*
 * Reads and writes the logger-import settings file, splits logger text lines into fields, and
 * turns the rows of a logger file into a thinned table of graph samples plus the run details for
 * the history log. The settings file holds one line per import item, then a count of column
 * assignments, then that many assignment lines. The reader repairs list items and assignments that
 * are out of range instead of refusing the file. importRefusal checks the time settings that
 * importLoggerRows relies on, and checkImportItem validates the numeric items one at a time.
 */
#include "link/logger_import.h"

#include <algorithm>
#include <cmath>

#include "base/text_io.h"
#include "base/text_number.h"

namespace lw::link {
namespace {

// Rows 0 through kGraphMaxRow, so one more than the last row index.
constexpr int kMaxSampleRows = sim::kGraphMaxRow + 1;

struct Limits {
    double lower;
    double upper;
};

// Limits of the text items; items without limits are not listed.
std::optional<Limits> limitsOf(int item) {
    switch (item) {
    case kTimeIncrement:
        return Limits{0.01, 2};
    case kStartTime:
        return Limits{-100, 10};
    case kEt:
    case kMph:
        return Limits{0, 1000};
    case kSixtyFt:
        return Limits{0, 10};
    case kDensityAltitude:
    case kDryDensityAltitude:
        return Limits{-2000, 15000};
    default:
        return std::nullopt;
    }
}

// Entries of each list item; the other items are text.
int listSize(int item) {
    switch (item) {
    case kSeparator:
    case kTimeSource:
    case kConverter:
        return 2;
    // Track Length offers four choices, so its stored index must be 0 to 3.
    case kTrackLength:
        return 4;
    default:
        return 0;
    }
}

} // namespace

std::filesystem::path importSettingsPath(const std::filesystem::path& programFolder) {
    return programFolder / "importconfig.txt";
}

std::optional<ImportSettings> readImportSettings(const std::filesystem::path& programFolder) {
    const auto lines = base::readLines(importSettingsPath(programFolder));
    // Only a file that cannot be read yields nothing; a short file reads its missing lines as
    // empty text.
    if (!lines) return std::nullopt;
    ImportSettings s;
    const ImportSettings defaults;
    auto line = [&](size_t i) { return i < lines->size() ? (*lines)[i] : std::string(); };
    for (int i = 0; i < kImportItemCount; ++i) {
        // Every item is cut to 200 characters before use.
        std::string v = line(static_cast<size_t>(i)).substr(0, 200);
        if (const int n = listSize(i)) {
            const auto index = base::wholeNumber(base::val(v));
            // A list item keeps its index only when it is a whole number within its list; a
            // separator of 5, with two choices, falls back to the default settings' value.
            v = index && *index >= 0 && *index < n ? std::to_string(*index)
                                                   : defaults.items[static_cast<size_t>(i)];
        }
        s.items[static_cast<size_t>(i)] = v;
    }
    // The count line follows the items; it is clamped to 0..kMaxAssignedColumns, and a count that
    // is not a whole number means no assignments.
    const auto count = base::wholeNumber(base::val(line(kImportItemCount)));
    const int n = count ? std::clamp(*count, 0, kMaxAssignedColumns) : 0;
    for (int j = 0; j < n; ++j) {
        const auto a = base::wholeNumber(base::val(line(static_cast<size_t>(kImportItemCount + 1 + j))));
        // An assignment outside 0..kLastAssignment becomes 0 instead of being dropped, so each
        // column keeps its position.
        s.assignments.push_back(a && *a >= 0 && *a <= kLastAssignment ? *a : 0);
    }
    return s;
}

bool writeImportSettings(const std::filesystem::path& programFolder, const ImportSettings& s,
                         std::string* why) {
    std::vector<std::string> lines(s.items.begin(), s.items.end());
    for (auto& l : lines)
        std::replace_if(
            l.begin(), l.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // Capped at the same limit the reader clamps to, so the count written always matches the lines
    // that follow.
    const size_t n = std::min(s.assignments.size(), static_cast<size_t>(kMaxAssignedColumns));
    lines.push_back(std::to_string(n));
    for (size_t j = 0; j < n; ++j)
        lines.push_back(std::to_string(s.assignments[j]));
    return base::writeFileAtomic(importSettingsPath(programFolder), base::joinCrLf(lines), why);
}

std::vector<std::string> splitLoggerLine(std::string_view line, int separator) {
    std::vector<std::string> pieces;
    std::string cur;
    auto flush = [&] {
        std::string t = base::trim(cur);
        // Fields are trimmed and empty ones dropped, so "1,,2" gives two fields and later fields
        // move one column left.
        if (!t.empty()) pieces.push_back(std::move(t));
        cur.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Separator 0 splits on commas; any other value splits on a tab or on a pair of spaces,
        // whose second space is skipped. A single space stays inside the field, and with separator
        // 1 "0.1  55\t7" gives 0.1, 55 and 7.
        if (separator == 0 ? c == ','
                           : (c == '\t' || (c == ' ' && i + 1 < line.size() && line[i + 1] == ' '))) {
            flush();
            if (c == ' ') ++i;
        } else {
            cur.push_back(c);
        }
    }
    flush();
    return pieces;
}

LoggerHeader readLoggerHeader(std::string_view bytes, int separator) {
    LoggerHeader h;
    const auto lines = base::splitLines(bytes);
    if (lines.empty()) return h;
    h.columns = splitLoggerLine(lines[0], separator);
    // Every line after the header line counts as a data line.
    h.dataLines = lines.size() - 1;
    return h;
}

std::optional<std::string> importRefusal(const ImportSettings& s) {
    // Time source 0 means time is read from an assigned column; any other value means it is
    // generated from the increment.
    const bool timeFromColumn = s.items[kTimeSource] == "0";
    if (timeFromColumn &&
        std::find(s.assignments.begin(), s.assignments.end(), kTimeAssignment) == s.assignments.end())
        return "You have selected to use a data column as Time, but have not set any column as Time.  The "
               "data can "
               "not be imported.";
    if (!timeFromColumn && base::val(s.items[kTimeIncrement]) == 0)
        return "You must set 'Time Increment' to something and not leave it blank.  The data can not be "
               "imported.\"";
    return std::nullopt;
}

ImportedSamples importLoggerRows(std::string_view bytes, const ImportSettings& s) {
    ImportedSamples out;
    const auto lines = base::splitLines(bytes);
    // Data lines, leaving out the header line.
    const size_t n = lines.empty() ? 0 : lines.size() - 1;
    // The thinning step the screen has always used, made larger where it would overflow the table.
    size_t step = std::max<size_t>(1, n / 300);
    step = std::max(step, (n + kMaxSampleRows - 1) / kMaxSampleRows);
    out.step = static_cast<int>(std::max<size_t>(step, 1));
    const int separator = s.items[kSeparator] == "1" ? 1 : 0;
    const bool timeFromColumn = s.items[kTimeSource] == "0";
    const double increment = base::val(s.items[kTimeIncrement]);
    const double start = base::val(s.items[kStartTime]);
    // Starts after the header and takes every step-th line; keptRows also stops the loop at the
    // table size.
    for (size_t i = 1; i < lines.size() && out.keptRows < kMaxSampleRows;
         i += static_cast<size_t>(out.step)) {
        sim::GraphRow row{};
        const auto pieces = splitLoggerLine(lines[i], separator);
        for (size_t j = 0; j < pieces.size() && j < s.assignments.size(); ++j) {
            const int a = s.assignments[j];
            // Column j fills slot a-1 of the row; assignments below kTimeAssignment or above
            // kLastAssignment are skipped.
            if (a < kTimeAssignment || a > kLastAssignment) continue;
            // With generated time, a column assigned Time is ignored and the time comes from the
            // increment instead.
            if (!timeFromColumn && a == kTimeAssignment) continue;
            const double v = base::val(pieces[j]);
            // NaN or infinite readings are stored as 0.
            row[static_cast<size_t>(a - 1)] = std::isfinite(v) ? v : 0;
        }
        // Generated time counts kept rows, not file lines: a start of -0.5 with increment 0.1
        // gives -0.3 on the third kept row, whatever the step.
        if (!timeFromColumn) row[0] = start + increment * out.keptRows;
        out.samples.rows.push_back(row);
        ++out.keptRows;
    }
    // lastRow is the index of the last kept row, 0 when none were kept; an empty file still gets
    // one all-zero row, so the table is never empty.
    out.samples.lastRow = std::max(0, out.keptRows - 1);
    if (out.samples.rows.empty()) out.samples.rows.push_back(sim::GraphRow{});
    return out;
}

results::ImportedRun importedRun(const ImportSettings& s, const std::string& loggerFileName) {
    results::ImportedRun r;
    r.et = s.items[kEt];
    r.mph = base::val(s.items[kMph]);
    r.sixtyFt = s.items[kSixtyFt];
    // The cast truncates the Track Length index toward zero; E.T. and 60 ft stay text while MPH
    // and the altitudes are read as numbers.
    r.raceLengthIndex = static_cast<int>(base::val(s.items[kTrackLength]));
    r.densityAltitudeFt = base::val(s.items[kDensityAltitude]);
    r.dryDensityAltitudeFt = base::val(s.items[kDryDensityAltitude]);
    r.loggerFileName = loggerFileName;
    return r;
}

std::string_view importItemCaption(int item) {
    static constexpr std::array<std::string_view, kImportItemCount> kCaptions{
        "Column Seperator", "Time",         "Time Increment",
        "Start Time",       "Tq Converter", "Default Graph Name",
        "Track Length",     "E.T.",         "MPH",
        "60 ft Time",       "Density Alt.", "Dry Density Alt."};
    // Captions are indexed by item number; an item outside the range gets an empty caption.
    return item >= 0 && item < kImportItemCount ? kCaptions[static_cast<size_t>(item)] : std::string_view();
}

ItemCheck checkImportItem(int item, std::string_view text) {
    ItemCheck c{std::string(text), std::nullopt};
    const auto limits = limitsOf(item);
    // Items without limits and blank entries come back unchanged with no message.
    if (!limits || base::trim(text).empty()) return c;
    const double v = base::val(text);
    // The returned text is rewritten from the parsed number, even when the value is in range.
    c.text = base::plain(v);
    // Both limits are inclusive: a Start Time of -100 passes and -101 draws the message.
    if (v < limits->lower || v > limits->upper)
        c.message = std::string(importItemCaption(item)) + " = " + c.text + ".  Value must be between " +
                    base::str(limits->lower) + " and " + base::str(limits->upper) + " .";
    return c;
}

std::string importDoneText(std::string_view loggerFileName) {
    return "File '" + std::string(loggerFileName) +
           "' read and added to History Log.  These results are available for graphing by going into the "
           "'Graph' screen and clicking on 'History'.";
}

} // namespace lw::link
