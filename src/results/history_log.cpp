/*
 * Keeps the history log of runs. Each new simulated or imported run becomes an entry written to
 * slot 0, after the entries above the oldest unsaved one shift down, and it gets the lowest free
 * file number. Entries are copied to and from the stored configuration slot by slot, with timers
 * held in a separate array. A run's graph data is written as CR LF text in column-major order, and
 * readGraphFile reads it back in the same order.
 */
#include "results/history_log.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

#include "base/os.h"
#include "base/text_io.h"
#include "base/text_number.h"

namespace lw::results {

namespace {

// First line of every graph file; readGraphFile skips it without checking.
constexpr const char* kMagic = "LWP-KVN*2.00";

// Pads to two digits: 5 gives "05". Used for minutes and the year.
std::string twoDigits(int n) {
    std::string s = base::plain(static_cast<double>(n));
    return n < 10 ? "0" + s : s;
}

// A comment's lines as the vehicle file writes them: split at CR LF, CR or LF; a final line end adds no
// empty line.
std::vector<std::string> commentLines(const std::string& comment) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < comment.size(); ++i) {
        const char c = comment[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            // A CR followed by LF is one break, but two breaks in a row keep the empty line
            // between them: "a\r\n\r\nb" gives "a", "" and "b".
            if (c == '\r' && i + 1 < comment.size() && comment[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

} // namespace

int historyLength(int preference) {
    // Any preference outside the allowed range is pulled to the nearest bound.
    return std::clamp(preference, kMinHistoryLength, kMaxHistoryLength);
}

LocalTime localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    base::localTime(now, tm);
    // tm counts years from 1900 and months from 0, so both are shifted; the weekday stays 0 for
    // Sunday, matching kDays.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_wday};
}

std::string historyTimestamp(const LocalTime& t) {
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Hours 0 and 12 read 12; hour 13 with minute 5 ends in "1:05 pm", after two spaces.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return std::string(kDays[static_cast<size_t>(std::clamp(t.weekday, 0, 6))]) + " " +
           kMonths[static_cast<size_t>(std::clamp(t.month, 1, 12) - 1)] + " " + base::plain(double(t.day)) +
           " " + twoDigits(((t.year % 100) + 100) % 100) + "  " + base::plain(double(hour12)) + ":" +
           twoDigits(t.minute) + (t.hour < 12 ? " am" : " pm");
}

// Finds the oldest unsaved entry, the highest index below length with saveMark 0, and shifts each
// entry above it down one, overwriting it; the entries past it, all saved, stay put. Length 5 with
// save marks 0,0,1,0,1 drops slot 3: slots 1..3 take the old 0..2, and slot 4 stays. Slot 0 keeps
// its old entry for the caller to replace. With every slot saved, nothing moves and the result is
// -1.
int makeRoomForNewest(std::vector<HistoryEntry>& slots, int length) {
    length = historyLength(length);
    // Grows a short vector so that every slot below length can be read.
    if (static_cast<int>(slots.size()) < length) slots.resize(static_cast<size_t>(length));
    int dropped = -1;
    for (int i = length - 1; i >= 0; --i) {
        if (slots[static_cast<size_t>(i)].saveMark == 0) {
            dropped = i;
            break;
        }
    }
    for (int i = dropped; i >= 1; --i)
        slots[static_cast<size_t>(i)] = slots[static_cast<size_t>(i - 1)];
    return dropped;
}

std::optional<int> fileNumberValue(const std::string& text) {
    const std::string t = base::trim(text);
    // Accepts only one or two decimal digits after trimming: "7", "07" and "42" pass, while "",
    // "100" and "-1" give nothing.
    if (t.empty() || t.size() > 2 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return static_cast<int>(base::val(t));
}

std::string newFileNumber(const std::vector<HistoryEntry>& slots, int length) {
    length = historyLength(length);
    std::array<bool, 100> used{};
    // Slot 0 is skipped: after makeRoomForNewest it duplicates slot 1 and is about to be replaced.
    // Slots 1..3 holding "1", "3" and "x" give "2".
    for (int i = 1; i < length && i < static_cast<int>(slots.size()); ++i) {
        if (auto n = fileNumberValue(slots[static_cast<size_t>(i)].fileNumber))
            used[static_cast<size_t>(*n)] = true;
    }
    // 1..99 first, as numbering always began at 1; 0 keeps a full log of 100 working.
    for (int n = 1; n <= 99; ++n)
        if (!used[static_cast<size_t>(n)]) return base::plain(static_cast<double>(n));
    return "0";
}

HistoryEntry entryForRun(const NewestRun& run) {
    // run.summary is dereferenced, so it must point to a summary.
    const sim::RunSummary& s = *run.summary;
    // The lowered vehicle name serves as the title prefix, the graph title and the vehicle file
    // name.
    const std::string name = base::toLower(run.vehicleFileName);
    const char* pattern = sim::shortTimePattern(s.extraDecimals);
    HistoryEntry e;
    e.title = name + ": " + historyTimestamp(run.time);
    e.et = s.et;
    e.mph = static_cast<float>(s.mph);
    e.raceLengthFt = static_cast<float>(s.raceLengthFt);
    e.densityAltitudeFt = static_cast<float>(s.densityAltitudeFt);
    e.dryDensityAltitudeFt = static_cast<float>(s.dryDensityAltitudeFt);
    e.firstSplit = base::fmt(s.sixtyFtS, pattern);
    // The timer stays blank unless the run had a special timer; the split and the timer share one
    // decimals pattern.
    e.timer = s.hasSpecialTimer ? base::fmt(s.specialTimerS, pattern) : "";
    e.timerCondition = run.timerDefinition;
    e.graphMark = 0;
    e.graphTitle = name;
    e.saveMark = 0;
    e.vehicleFileName = name;
    e.summary = sim::summaryLine(e.et, s.mph, e.firstSplit, s.raceLengthFt, s.densityAltitudeFt,
                                 s.dryDensityAltitudeFt);
    return e;
}

const HistoryEntry& appendRun(std::vector<HistoryEntry>& slots, int length, const NewestRun& run) {
    // Numbering comes after the shift, so the previous newest entry, now in slot 1, counts as
    // used. The returned reference points into slots and lasts until that vector reallocates.
    makeRoomForNewest(slots, length);
    HistoryEntry e = entryForRun(run);
    e.fileNumber = newFileNumber(slots, length);
    slots[0] = std::move(e);
    return slots[0];
}

HistoryEntry entryForImport(const ImportedRun& run) {
    static constexpr double kLengths[] = {1320, 660, 300};
    // Index 0..2 selects 1320, 660 or 300 feet; any other index gives length 0.
    const double length = run.raceLengthIndex >= 0 && run.raceLengthIndex <= 2
                              ? kLengths[static_cast<size_t>(run.raceLengthIndex)]
                              : 0;
    // Marks, timer and file number keep HistoryEntry's defaults; appendImportedRun sets the
    // number.
    HistoryEntry e;
    e.title = "From file: " + run.loggerFileName;
    e.et = run.et;
    e.mph = static_cast<float>(run.mph);
    e.raceLengthFt = static_cast<float>(length);
    e.densityAltitudeFt = static_cast<float>(run.densityAltitudeFt);
    e.dryDensityAltitudeFt = static_cast<float>(run.dryDensityAltitudeFt);
    e.firstSplit = run.sixtyFt;
    e.graphTitle = run.loggerFileName;
    e.vehicleFileName = run.loggerFileName;
    e.summary = sim::summaryLine(e.et, run.mph, e.firstSplit, length, run.densityAltitudeFt,
                                 run.dryDensityAltitudeFt);
    return e;
}

const HistoryEntry& appendImportedRun(std::vector<HistoryEntry>& slots, int length, const ImportedRun& run) {
    makeRoomForNewest(slots, length);
    HistoryEntry e = entryForImport(run);
    e.fileNumber = newFileNumber(slots, length);
    slots[0] = std::move(e);
    return slots[0];
}

std::vector<HistoryEntry> entriesFromConfiguration(const files::Configuration& config) {
    // Always builds kHistorySlots entries, so config.history and historyTimers must hold at least
    // that many. Summary and vehicle file name are not stored in the configuration and keep their
    // defaults.
    std::vector<HistoryEntry> out(static_cast<size_t>(files::kHistorySlots));
    for (size_t i = 0; i < out.size(); ++i) {
        const auto& f = config.history[i];
        auto& e = out[i];
        e.title = f.title;
        e.et = f.et;
        e.mph = f.mph;
        e.raceLengthFt = f.raceLengthFt;
        e.densityAltitudeFt = f.densityAltitudeFt;
        e.dryDensityAltitudeFt = f.dryDensityAltitudeFt;
        e.firstSplit = f.firstSplit;
        e.fileNumber = f.fileNumber;
        e.graphMark = f.graphMark;
        e.graphTitle = f.graphTitle;
        e.saveMark = f.saveMark;
        e.timer = config.historyTimers[i].timer;
        e.timerCondition = config.historyTimers[i].timerCondition;
    }
    return out;
}

void entriesToConfiguration(const std::vector<HistoryEntry>& entries, files::Configuration& config) {
    // Copies as many slots as both hold. historyTimers is indexed alongside history, so it must be
    // at least as long.
    for (size_t i = 0; i < entries.size() && i < config.history.size(); ++i) {
        const auto& e = entries[i];
        auto& f = config.history[i];
        f.title = e.title;
        f.et = e.et;
        f.mph = e.mph;
        f.raceLengthFt = e.raceLengthFt;
        f.densityAltitudeFt = e.densityAltitudeFt;
        f.dryDensityAltitudeFt = e.dryDensityAltitudeFt;
        f.firstSplit = e.firstSplit;
        f.fileNumber = e.fileNumber;
        f.graphMark = e.graphMark;
        f.graphTitle = e.graphTitle;
        f.saveMark = e.saveMark;
        config.historyTimers[i].timer = e.timer;
        config.historyTimers[i].timerCondition = e.timerCondition;
    }
}

std::string graphFileText(const std::string& transmissionType, const sim::GraphSamples& samples,
                          const std::string& summary, const std::string& vehicleComment) {
    // The last row is clamped to 0..kGraphMaxRow; rows missing from samples are written as 0.
    const int n = std::clamp(samples.lastRow, 0, sim::kGraphMaxRow);
    std::string out;
    out.reserve(static_cast<size_t>(24 * (n + 1) * 10));
    auto line = [&out](const std::string& s) {
        out += s;
        out += "\r\n";
    };
    line(kMagic);
    line(transmissionType);
    line(base::plain(static_cast<double>(n)));
    // Column-major: all rows of column 0, then all of column 1, and so on, so n = 2 writes three
    // values per column. readGraphFile reads in the same order.
    for (int c = 0; c < sim::kGraphColumns; ++c) {
        for (int r = 0; r <= n; ++r) {
            const double v = r < static_cast<int>(samples.rows.size())
                                 ? samples.rows[static_cast<size_t>(r)][static_cast<size_t>(c)]
                                 : 0.0;
            line(base::plain(v));
        }
    }
    line(summary);
    for (const auto& l : commentLines(vehicleComment))
        line(l);
    return out;
}

std::optional<GraphFile> readGraphFile(const std::filesystem::path& path) {
    auto lines = base::readLines(path);
    if (!lines) return std::nullopt;
    size_t i = 1; // the magic line is not checked
    // Past the end, next returns empty text, so a short file still yields a full table without
    // failing.
    auto next = [&]() -> std::string { return i < lines->size() ? (*lines)[i++] : std::string(); };
    GraphFile g;
    g.transmissionType = next();
    // A row count that is not a whole number gives 0; the result is then clamped like the
    // writer's.
    g.lastRow = std::clamp(base::wholeNumber(base::val(next())).value_or(0), 0, sim::kGraphMaxRow);
    g.rows.assign(static_cast<size_t>(g.lastRow + 1), sim::GraphRow{});
    for (int c = 0; c < sim::kGraphColumns; ++c)
        for (int r = 0; r <= g.lastRow; ++r)
            g.rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = base::val(next());
    g.summary = next();
    // Each line after the summary joins the comment with a single CR, so CR LF line ends read back
    // as CR; the final CR is dropped.
    while (i < lines->size()) {
        g.comment += (*lines)[i++];
        g.comment += '\r';
    }
    if (!g.comment.empty()) g.comment.pop_back();
    return g;
}

} // namespace lw::results
