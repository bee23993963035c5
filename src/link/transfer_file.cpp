/*
 * Reads the engine program's transfer file and turns it into the Engine menu's power curve.
 * parseTransferFile splits the text into items: the window title, the displacement, four weather
 * items, then RPM, torque and HP triples. summarise finds the valid row count, both peaks and the
 * weather's correction factor. unusable and summaryPrompt work on that summary before anything
 * changes. applyTransfer then picks rows through chooseRows and writes them into the spec and
 * curve tables, so parse, then summarise, then apply is the order the results depend on.
 */
#include "link/transfer_file.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"
#include "sim/air.h"
#include "spec/catalogue.h"

namespace lw::link {

namespace {

// Free-format items: a comma or a line end ends an item; quotes keep commas inside and are dropped. A
// blank line holds no item, so a stray empty line does not shift the rows.
std::vector<std::string> items(std::string_view bytes) {
    // Example: `a, ,b` on one line, a blank line, then ` c` gives "a", "", "b", "c"; the blank
    // line adds nothing.
    std::vector<std::string> out;
    std::string cur;
    // any: the current item holds a visible character or a quote; lineUsed: a comma has already
    // ended an item on this line.
    bool quoted = false, any = false, lineUsed = false;
    for (char c : bytes) {
        if (c == '"') {
            // A quote counts as content, so `""` still yields an empty item instead of being
            // skipped like a blank line.
            quoted = !quoted;
            any = true;
        } else if (!quoted && c == ',') {
            out.push_back(base::trim(cur));
            cur.clear();
            any = false;
            lineUsed = true;
        } else if (!quoted && c == '\n') {
            // An empty piece after a comma (as in `a,` at a line end) is still an item, so the
            // columns of that row stay aligned; only a line with nothing at all is skipped.
            if (any || lineUsed || !base::trim(cur).empty()) out.push_back(base::trim(cur));
            cur.clear();
            any = lineUsed = false;
        } else if (c != '\r') {
            cur.push_back(c);
            if (c != ' ' && c != '\t') any = true;
        }
    }
    // A last item with no line end after it is kept only when it holds something, so a trailing
    // newline or trailing blanks add no empty item.
    if (any) out.push_back(base::trim(cur));
    return out;
}

std::string twoBreaks() {
    // Two carriage returns act as the paragraph break inside the prompt text.
    return "\r\r";
}

// The table's form of a value: more decimals for small values, as the value read decides.
std::string tableForm(double read, double value) {
    // The decimals follow the raw value, not the corrected one, so a correction that moves a value
    // across 10 or 100 does not change its decimals.
    if (read < 10) return base::fmt(value, "#####.00");
    if (read < 100) return base::fmt(value, "#####.0");
    return base::fmt(value, "#####0");
}

} // namespace

TransferFile parseTransferFile(std::string_view bytes) {
    const auto it = items(bytes);
    // Items past the end read as empty strings, so a short file leaves the later fields and row
    // cells empty without any range error.
    auto at = [&](size_t i) { return i < it.size() ? it[i] : std::string(); };
    TransferFile f;
    f.windowTitle = at(0);
    f.displacement = at(1);
    for (size_t i = 0; i < 4; ++i)
        f.weather[i] = at(2 + i);
    // Rows start at item 6, three items each, and stop at kMaxTransferRows; a final partial triple
    // still makes a row with empty cells.
    for (size_t i = 6; i < it.size() && f.rows.size() < kMaxTransferRows; i += 3) {
        const double tq = base::val(at(i + 1)), hp = base::val(at(i + 2));
        // Non-finite torque or HP numbers are stored as 0, so they can never become a peak.
        f.rows.push_back({at(i), std::isfinite(tq) ? tq : 0, std::isfinite(hp) ? hp : 0});
    }
    return f;
}

TransferSummary summarise(const TransferFile& f) {
    TransferSummary s;
    int valid = 0;
    for (const auto& r : f.rows)
        if (base::val(r.rpm) > 0) ++valid;
    // lastRow is the count of rows with RPM above 0, less one; the peak scan covers that many rows
    // from the top by position. Example: 18 such rows give lastRow 17 and a scan of rows 0..17.
    s.lastRow = valid - 1;
    for (int i = 0; i <= s.lastRow && i < static_cast<int>(f.rows.size()); ++i) {
        const auto& r = f.rows[static_cast<size_t>(i)];
        // The strict comparison keeps the earliest row on a tie; the peaks start at 0, so rows
        // with zero or negative values never win, and the peak rows stay 0.
        if (r.hp > s.peakHp) {
            s.peakHp = r.hp;
            s.peakHpRpm = base::val(r.rpm);
            s.peakHpRow = i;
        }
        if (r.torque > s.peakTorque) {
            s.peakTorque = r.torque;
            s.peakTorqueRpm = base::val(r.rpm);
            s.peakTorqueRow = i;
        }
    }
    const double b = base::val(f.weather[0]), t = base::val(f.weather[1]), d = base::val(f.weather[2]),
                 e = base::val(f.weather[3]);
    s.standard = sim::curveRatingStandard(b, t, d, e);
    const sim::WeatherResult w =
        sim::evaluateWeather(sim::storedWeather(b, t, d, e), sim::RatingStandard::StandardDyno);
    // An unusable weather result or a non-positive factor falls back to 1, which leaves values
    // unchanged when they are divided later.
    s.correction = w.usable && w.correctionFactor > 0 ? w.correctionFactor : 1;
    return s;
}

bool unusable(const TransferFile& f, const TransferSummary& s) {
    // The negated `> 0` tests also catch a NaN from an unreadable number.
    if (!(base::val(f.displacement) > 0) || !(s.peakHp > 0) || !(s.peakTorque > 0)) return true;
    if (s.peakHpRpm < 500 || s.peakTorqueRpm < 500) return true;
    // Example: 400 HP against 4500 ft lbs fails, since 400 is below 450.
    return s.peakHp < s.peakTorque / 10 || s.peakTorque < s.peakHp / 10;
}

std::string_view standardText(int standard) {
    switch (standard) {
    case sim::kCurveStdDyno:
        return "Power is corrected to 'Std Dyno: 29.92 & 60 deg F'.";
    case sim::kCurveSae:
        return "Power is corrected to 'SAE: 29.6 & 77 deg F'.";
    default:
        return "Power is not corrected to standard conditions, but will be corrected to 'Std Dyno: 29.92 & "
               "60 deg F'.";
    }
}

base::Prompt summaryPrompt(const TransferFile& f, const TransferSummary& s) {
    std::string text = "Power Curve found of" + base::str(static_cast<double>(s.lastRow + 1)) +
                       " RPMs for a " + f.displacement + " cubic inch engine with:" + twoBreaks() + "    " +
                       base::plain(s.peakTorque) + "  Peak Tq (ft lbs) @  " + base::plain(s.peakTorqueRpm) +
                       " RPM" + twoBreaks() + "    " + base::plain(s.peakHp) + " Peak HP              @  " +
                       base::plain(s.peakHpRpm) + " RPM" + twoBreaks() +
                       std::string(standardText(s.standard)) + twoBreaks() +
                       "Do you want to use this power curve?";
    return base::Prompt{std::string(33, ' ') + "Summary of Power Curve" + std::string(30, ' '), text,
                        base::Buttons::YesNo, base::Icon::Question, 1};
}

std::vector<int> chooseRows(const TransferFile& f, const TransferSummary& s) {
    // last is clamped to the real row count, so a lastRow beyond the rows cannot index past the
    // vector.
    const int last = std::min<int>(s.lastRow, static_cast<int>(f.rows.size()) - 1);
    if (last < 0) return {};
    std::vector<bool> chosen(static_cast<size_t>(last + 1), false);
    auto torqueAt = [&](int i) { return f.rows[static_cast<size_t>(i)].torque; };
    if (last > 13) {
        // With at most kMaxTransferRows rows, last is at most 19, so the step rounds to 1 and
        // every row up to last - 1 with torque above 0 is taken.
        const int step = std::max(1, static_cast<int>(std::lround(last / 14.0)));
        for (int i = 0; i <= last - 1; i += step)
            if (torqueAt(i) > 0) chosen[static_cast<size_t>(i)] = true;
    } else {
        for (int i = 0; i <= last; ++i)
            if (torqueAt(i) > 0) chosen[static_cast<size_t>(i)] = true;
    }
    // Both peak rows and the next-to-last row are always chosen, even when their torque is 0.
    for (int i : {s.peakHpRow, s.peakTorqueRow, last - 1})
        if (i >= 0 && i <= last) chosen[static_cast<size_t>(i)] = true;
    auto count = [&] { return static_cast<int>(std::count(chosen.begin(), chosen.end(), true)); };
    // Trimming drops rows from row 1 upward, skipping the peaks; row 0 and the last two rows are
    // never dropped. Example, if spec::kCurveRows is 14 and all 20 rows have torque: rows 0..18
    // are chosen, rows 1..5 go, leaving 0 and 6..18.
    for (int i = 1; count() > spec::kCurveRows && i <= last - 2; ++i)
        if (i != s.peakHpRow && i != s.peakTorqueRow) chosen[static_cast<size_t>(i)] = false;
    // The top-up from the end only runs when the trim left fewer than spec::kCurveRows rows
    // chosen.
    if (last > 13)
        for (int i = last; count() < spec::kCurveRows && i >= 0; --i)
            chosen[static_cast<size_t>(i)] = true;
    std::vector<int> rows;
    for (int i = 0; i <= last; ++i)
        if (chosen[static_cast<size_t>(i)]) rows.push_back(i);
    return rows;
}

void applyTransfer(const TransferFile& f, const TransferSummary& s, spec::SpecTable& specs,
                   spec::PowerCurveTable& curve) {
    const std::vector<int> rows = chooseRows(f, s);
    curve.clear();
    specs.set(spec::kEngineDisplacement, f.displacement);
    specs.set(spec::kEngineRatingStandard, s.standard == sim::kCurveSae ? "1" : "0");
    // Only a curve corrected to no standard is divided by the weather's factor; curves already
    // rated to a standard are copied as they are.
    const double divisor = s.standard == sim::kCurveUncorrected ? s.correction : 1;
    int to = 0;
    for (int i : rows) {
        const TransferRow& r = f.rows[static_cast<size_t>(i)];
        // to counts only the rows written, so a skipped row leaves no gap in the table.
        if (!(base::val(r.rpm) > 0) || to >= spec::kCurveRows) continue;
        curve.setCell(to, 0, r.rpm);
        curve.setCell(to, 1, tableForm(r.torque, r.torque / divisor));
        curve.setCell(to, 2, tableForm(r.hp, r.hp / divisor));
        ++to;
    }
    // A handed-over curve is nobody's example any more.
    specs.set(spec::kEngineExampleName, "");
    specs.set(spec::kEngineExampleMethod, "");
    specs.set(spec::kEngineMethod, "2");
}

} // namespace lw::link
