/*
 * Builds the run analysis report: it compares the run with a typical vehicle worked out from
 * corrected power and weight, then adds notes read from the program folder, chosen and graded from
 * the run table and the input's times and RPMs. buildAnalysisReport drives the steps in a fixed
 * order: it rejects other race lengths, writes the comparison block, lets a NoteWriter emit the
 * notes while it records page breaks in pageStarts, then adds the steering warning and the closing
 * line. analysisPrintout later cuts the lines at pageStarts into pages, each with a three-line
 * header. readNotice reads a separate text notice and sizes its window.
 */
#include "results/analysis_report.h"

#include <algorithm>
#include <cmath>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"

namespace lw::results {

using base::fmt;
using base::Int;
using base::str;
using base::val;

TypicalVehicle typicalVehicle(double correctedHp, double weightLb, bool converter) {
    TypicalVehicle t;
    // Driveline loss is 2% plus 0.005% per horsepower, capped at 7%. For example, 500 hp gives
    // 0.045, and a converter car then uses 500 / 1.045 ≈ 478.5 hp; from 1000 hp up the loss stays
    // at 0.07.
    const double loss = std::min(0.07, 0.02 + 0.00005 * correctedHp);
    t.hpUsed = converter ? correctedHp / (1 + loss) : correctedHp;
    // No weight or no power: no typical vehicle to compare with.
    if (weightLb <= 0 || t.hpUsed <= 0) return t;
    // Speed comes from power per pound raised to 0.318, and each time comes from that speed. For
    // example, 478.5 hp and 3000 lb give about 129.4 MPH and a quarter-mile ET of about 1226/129.4
    // + 0.779 ≈ 10.25 s.
    t.mph = 232 * std::pow(t.hpUsed / weightLb, 0.318);
    t.et1320 = 1226 / t.mph + 0.779;
    t.et660 = 793 / t.mph + 0.402;
    t.t60 = 151.2 / t.mph + 0.237;
    return t;
}

// Levels 0 to 2 pick a word, and any other level, such as the -1 of an ungraded note, gives a lone
// space. The blanks on each side are needed because the word is spliced between note fields.
std::string severityWord(int level) {
    switch (level) {
    case 0:
        return " somewhat ";
    case 1:
        return " Very ";
    case 2:
        return " EXTREMELY ";
    default:
        return " ";
    }
}

// The thresholds are strict: 26% gives level 1 and 41% gives level 2. Ten percent or less gives no
// level, so the caller emits no note.
std::optional<int> percentLevel(int percent) {
    if (percent > 40) return 2;
    if (percent > 25) return 1;
    if (percent > 10) return 0;
    return std::nullopt;
}

// Collects at most 30 comma-separated fields across all lines. An unquoted field is trimmed. A
// quoted field drops whatever follows its closing quote up to the next comma, and an unclosed
// quote takes the rest of the line. A blank line yields no field.
std::vector<std::string> parseNoteFields(const std::vector<std::string>& fileLines) {
    // Quoted fields keep their blanks: the notes' words are joined to the numbers by them.
    std::vector<std::string> fields;
    for (const auto& line : fileLines) {
        size_t i = 0;
        while (i < line.size() && fields.size() < 30) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i >= line.size()) break;
            std::string f;
            if (line[i] == '"') {
                const size_t close = line.find('"', i + 1);
                f = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
                i = close == std::string::npos ? line.size() : close + 1;
                const size_t comma = line.find(',', i);
                i = comma == std::string::npos ? line.size() : comma + 1;
            } else {
                const size_t comma = line.find(',', i);
                f = base::trim(line.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
                i = comma == std::string::npos ? line.size() : comma + 1;
            }
            fields.push_back(f);
        }
        if (fields.size() >= 30) break;
    }
    return fields;
}

NoteReader noteFolderReader(const std::filesystem::path& programFolder) {
    // The closure holds its own copy of the folder. A note file that can't be read gives nullopt,
    // and emit then records only the code.
    return [programFolder](const std::string& code) -> std::optional<std::vector<std::string>> {
        // The code is one of the report's own names, never outside input.
        const auto lines = base::readLines(base::resolve(programFolder, "\\ANALYS\\" + code));
        if (!lines) return std::nullopt;
        return parseNoteFields(*lines);
    };
}

// For a graded note, the first field is a line of its own. The second line splices fields with the
// values: field1 + number + field2 [+ second + field3] + severity word + the next field. Fields
// past the end read as empty. For example, fields ["T","Speed ", " vs ", " typ", "."] with number
// "120.5", second "130.0" and level 1 give "Speed 120.5 vs 130.0 typ Very .".
std::vector<std::string> noteLines(const ChosenNote& note, const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    if (!note.graded) return fields;
    size_t i = 0;
    auto next = [&]() -> std::string { return i < fields.size() ? fields[i++] : std::string(); };
    if (i < fields.size()) out.push_back(next());
    if (i < fields.size()) {
        std::string line = next();
        line += note.number.value_or("");
        line += next();
        if (note.second) {
            line += *note.second;
            line += next();
        }
        line += severityWord(note.level);
        line += next();
        out.push_back(line);
    }
    while (i < fields.size())
        out.push_back(next());
    return out;
}

// Below 10 is EXTREMELY and below 20 is Very. At 30 or more the word is empty, which
// addSteeringAndEnd takes to mean no warning.
std::string steeringWord(double s) {
    if (s < 10) return "EXTREMELY ";
    if (s < 20) return "Very ";
    if (s < 30) return "Somewhat ";
    return "";
}

// Every line, the last one included, ends with CR LF.
std::string AnalysisReport::text() const {
    std::string t;
    for (const auto& l : lines)
        t += l + "\r\n";
    return t;
}

namespace {

// A number padded on the left to its pattern's length.
std::string padded(double v, const std::string& pattern) {
    // Results longer than the pattern are kept whole, not cut.
    std::string s = fmt(v, pattern);
    if (s.size() < pattern.size()) s.insert(0, pattern.size() - s.size(), ' ');
    return s;
}

std::string comparisonRow(const char* label, const std::string& pattern, double thisVeh, double typ,
                          double advantage, int gap, const char* unit) {
    return std::string(label) + padded(thisVeh, pattern) + std::string(static_cast<size_t>(gap), ' ') +
           padded(typ, pattern) + std::string(static_cast<size_t>(gap), ' ') + padded(advantage, pattern) +
           unit;
}

// The percentage is rounded to the nearest whole number; for example, 1.3 s of a 10 s ET gives 13.
// A zero or negative ET gives 0. The capped form never goes above 100.
int percentOf(double timeS, double etS, bool capped) {
    if (etS <= 0) return 0;
    const int p = static_cast<int>(Int(0.5 + 100 * timeS / etS));
    return capped ? std::min(p, 100) : p;
}

// The run's figures read from the run table.
struct RunFigures {
    // Steering starts at 100 so that an empty run table raises no steering warning.
    double et660 = 0, rpm660 = 0, rpm1320 = 0, launchRpm = 0, steering = 100;
    int lastGear = 0;
};

RunFigures runFigures(const AnalysisInput& in) {
    RunFigures f;
    // Row 0 is skipped and row 1 is the launch. Only rows at exactly 660 or 1320 feet count, and a
    // later matching row overrides an earlier one.
    for (size_t row = 1; row < in.rows.size(); ++row) {
        const auto& cells = in.rows[row];
        const double feet = val(cells[sim::kColFeet]);
        if (feet == 660) {
            f.et660 = val(cells[sim::kColTime]);
            f.rpm660 = val(cells[sim::kColEngineRpm]);
        }
        if (feet == 1320) f.rpm1320 = val(cells[sim::kColEngineRpm]);
    }
    if (in.rows.size() > 1) {
        f.launchRpm = val(in.rows[1][sim::kColEngineRpm]);
        const auto& last = in.rows.back();
        f.lastGear = static_cast<int>(val(last[sim::kColGear]));
        // A '-' in the gear cell makes lastGear negative. shiftBand and the shift-point note then
        // treat it like a single gear.
        if (last[sim::kColGear].find('-') != std::string::npos) f.lastGear = -f.lastGear;
        f.steering = val(last[sim::kColSteeringWt]);
    }
    return f;
}

// The band the optimum shift points of the gears used lie in.
struct ShiftBand {
    double hi = 0, lo = 0;
};

// Uses the optimum shift RPM of gears 1 to min(lastGear-1, 6), rounded down to the hundred and
// skipped when not positive. With none, or with one gear, both ends are topRpm - 400.
ShiftBand shiftBand(const AnalysisInput& in, int lastGear) {
    double hi = 0, lo = 0;
    if (lastGear <= 1) {
        hi = lo = in.topRpm - 400;
    } else {
        bool any = false;
        for (int g = 1; g <= std::min(lastGear - 1, 6); ++g) {
            const double v = in.optimumShiftRpm[static_cast<size_t>(g)];
            if (v <= 0) continue;
            const double rounded = Int(v / 100) * 100;
            hi = any ? std::max(hi, rounded) : rounded;
            lo = any ? std::min(lo, rounded) : rounded;
            any = true;
        }
        if (!any) hi = lo = in.topRpm - 400;
    }
    // The band is kept at least 200 wide by lowering lo. For example, shifts of 6450 and 6520 give
    // 6400 to 6500, which is widened to 6300 to 6500.
    if (hi <= lo + 200) lo = hi - 200;
    return {hi, lo};
}

// The title, the weight-to-power ratio and the comparison with the typical vehicle.
void addComparison(std::vector<std::string>& L, const AnalysisInput& in, double hpc,
                   const TypicalVehicle& typ, double t60, double et660, double et1320, double mph) {
    L.push_back(kAnalysisTitle);
    L.push_back(" ");
    // The ratio shows 0 when the corrected power is not positive, so there is no division by zero.
    L.push_back("  Wt/HP Ratio = " + fmt(hpc > 0 ? in.weightLb / hpc : 0.0, "###.##") +
                " (corrected for weather at track)");
    L.push_back(" ");
    L.push_back("  Comparison of this vehicle's performance to a typical race vehicle:");
    L.push_back(" ");
    L.push_back("                           This Veh      Typ Veh        Advantage *");
    L.push_back(" ");
    // For times the advantage is typical minus this vehicle, and for MPH it is this minus typical,
    // so a positive value always favors this vehicle. The MPH row's wider pattern is offset by a
    // gap of 7 instead of 8, which keeps the columns aligned.
    L.push_back(
        comparisonRow("    60   foot (sec)           ", "##.00", t60, typ.t60, typ.t60 - t60, 8, " sec"));
    if (et660 != 0)
        L.push_back(comparisonRow("    660  foot (1/8 mile)      ", "##.00", et660, typ.et660,
                                  typ.et660 - et660, 8, " sec"));
    if (et1320 != 0)
        L.push_back(comparisonRow("    1320 foot (1/4 mile)      ", "##.00", et1320, typ.et1320,
                                  typ.et1320 - et1320, 8, " sec"));
    if (mph != 0)
        L.push_back(
            comparisonRow("    1320 foot MPH            ", "###.00", mph, typ.mph, mph - typ.mph, 7, " MPH"));
    L.push_back(" ");
    L.push_back(std::string("    * Advantage of This Vehicle over the Typical Vehicle (") +
                (in.converter ? "tq conv)" : "clutch)"));
    L.push_back(" ");
}

ChosenNote graded(std::string code, std::optional<std::string> number, std::optional<std::string> second,
                  int level) {
    // A graded note goes through noteLines' splicing. A plain note has level -1 and its fields are
    // printed as they are.
    return ChosenNote{std::move(code), std::move(number), std::move(second), level, true};
}

ChosenNote plain(std::string code) {
    return ChosenNote{std::move(code), std::nullopt, std::nullopt, -1, false};
}

std::string rounded1(double v) {
    // Rounds half up to one decimal; for example, 129.44 gives Int(1294.9)/10 = 129.4.
    return str(Int(v * 10 + 0.5) / 10);
}

// Appends the chosen notes to the report, starting a new page where a note would not fit whole.
class NoteWriter {
public:
    NoteWriter(AnalysisReport& r, const NoteReader& notes) : m_report(r), m_notes(notes) {}

    void emit(const ChosenNote& note) {
        // The code is recorded before the file is read, so noteCodes lists every chosen note, even
        // when its file is missing or empty.
        m_report.noteCodes.push_back(note.code);
        const auto fields = m_notes ? m_notes(note.code) : std::nullopt;
        if (!fields) return;
        const auto lines = noteLines(note, *fields);
        const int k = static_cast<int>(lines.size());
        if (k == 0) return;
        // A note that would bring the page to kAnalysisPageLines starts a new page at its first
        // line. A note longer than a page is still kept whole on that new page.
        if (m_pageLines + k < kAnalysisPageLines) {
            m_pageLines += k;
        } else {
            m_report.pageStarts.push_back(static_cast<int>(m_report.lines.size()));
            m_pageLines = k;
        }
        m_report.lines.insert(m_report.lines.end(), lines.begin(), lines.end());
    }

private:
    AnalysisReport& m_report;
    const NoteReader& m_notes;
    // The count starts at 16 to account for the first page's comparison block.
    int m_pageLines = 16;
};

// Notes 1 to 7: top speed, then the converter's stall or the clutch and the engine bogging.
void addSpeedAndLaunchNotes(NoteWriter& w, const AnalysisInput& in, const RunFigures& f,
                            const ShiftBand& band, const TypicalVehicle& typ, bool quarter, double mph) {
    // 1, 2: top speed short of the typical vehicle's.
    bool mphLow = false;
    // For a typical 130 MPH, the limits are 127.7, 125.1 and 122.5 MPH. At 124 MPH the note is
    // made at level 1. MPHLOGS is chosen when the finish RPM is above the shift band's top.
    if (quarter && mph < 0.99 * typ.mph - 1) {
        mphLow = true;
        int level = 0;
        if (mph < 0.97 * typ.mph - 1) level = 1;
        if (mph < 0.95 * typ.mph - 1) level = 2;
        w.emit(graded(f.rpm1320 > band.hi ? "MPHLOGS" : "MPHLO", rounded1(mph), rounded1(typ.mph), level));
    }
    if (in.converter) {
        if (mphLow) w.emit(plain("AUTOMPH"));
        // 3, 4: the converter's stall.
        w.emit(graded("CONVSTAL", str(f.launchRpm), in.tractionLimited ? "100" : in.launchClutchText, -1));
        // Notes only at or below 80% of peak-torque RPM. For example, with a 5000 RPM peak, a 3600
        // RPM launch (72%) gives CSTALLO, and 3000 RPM (60%) gives CSTALVLO.
        if (f.launchRpm <= 0.8 * in.rpmAtPeakTorque)
            w.emit(plain(f.launchRpm > 0.65 * in.rpmAtPeakTorque ? "CSTALLO" : "CSTALVLO"));
    } else {
        // 5, 6: clutch slip; 7: the engine bogging.
        const int slip = percentOf(in.clutchSlipS, in.etS, false);
        if (const auto level = percentLevel(slip)) {
            w.emit(graded("CLSLPHI", str(static_cast<double>(slip)), std::nullopt, *level));
            if (in.tractionLimited)
                w.emit(plain(in.slicks ? "OPTCLTCH.1" : "OPTCLTCH.2"));
            else
                w.emit(plain("CLUTCH"));
        }
        // A low RPM below 90%, 75% or 60% of peak-torque RPM gives levels 0, 1 and 2. The code
        // says "1" for first gear and "2" for any other gear.
        if (in.lowestRpm < 0.9 * in.rpmAtPeakTorque) {
            int level = 0;
            if (in.lowestRpm < 0.75 * in.rpmAtPeakTorque) level = 1;
            if (in.lowestRpm < 0.6 * in.rpmAtPeakTorque) level = 2;
            const std::string code = std::string("BOG") + (in.lowestRpmGear == 1 ? "1" : "2") +
                                     (in.tractionLimited ? "OPT" : "NOPT");
            w.emit(
                graded(code, str(in.lowestRpm), base::plain(static_cast<double>(in.lowestRpmGear)), level));
        }
    }
}

// Notes 8 to 13 and the closing driving note: traction, the finish RPM and the shift points.
void addTractionAndShiftNotes(NoteWriter& w, const AnalysisInput& in, const RunFigures& f,
                              const ShiftBand& band, bool quarter) {
    // 8: power held back to what the tires take.
    if (in.tractionLimited) {
        const int p = percentOf(in.powerLimitedS, in.etS, true);
        if (const auto level = percentLevel(p))
            w.emit(graded("LMTSLPHI", str(static_cast<double>(p)), std::nullopt, *level));
    }
    // 9, 10: tire spin.
    if (!in.tractionLimited) {
        // A positive start for the 1-2 shift replaces the tire-spin note with QKSHFT. Its time is
        // rounded to hundredths.
        if (in.oneTwoShiftStartS > 0) {
            w.emit(graded("QKSHFT", str(Int(in.oneTwoShiftStartS * 100 + 0.5) / 100), " ", -1));
        } else {
            const int p = percentOf(in.tireSpinS, in.etS, true);
            if (const auto level = percentLevel(p))
                w.emit(graded("TRSLPHI", str(static_cast<double>(p)), std::nullopt, *level));
        }
    }
    // 11, 12: the engine short of its power peak at the finish.
    if (!quarter && f.rpm660 <= in.rpmAtPeakHp) w.emit(graded("RPMLO", str(f.rpm660), std::nullopt, -1));
    if (quarter && f.rpm1320 <= in.rpmAtPeakHp) w.emit(graded("RPMLO", str(f.rpm1320), std::nullopt, -1));
    // 13: the racer's shift points outside the band.
    if (in.userShiftRpms && f.lastGear > 1) {
        // Only the first gear whose shift point falls outside the band produces a note, and the
        // loop stops there.
        for (int g = 1; g <= std::min(f.lastGear - 1, 6); ++g) {
            const double s = in.shiftRpmSpec[static_cast<size_t>(g)];
            if (s < band.lo || s > band.hi) {
                w.emit(graded("SHIFTRPM", str(band.hi), str(band.lo), -1));
                break;
            }
        }
    }
    if (!in.converter) w.emit(plain("GOODDRIV"));
}

// The steering warning when Str Wt is low at the finish, and the closing line.
void addSteeringAndEnd(std::vector<std::string>& L, double steering) {
    // These lines bypass the NoteWriter, so they are not counted against the page length.
    const std::string word = steeringWord(steering);
    if (!word.empty()) {
        L.push_back(" ");
        L.push_back(word + "Steering Weight (weight of front wheels or 'Str Wt') is ");
        L.push_back("low at the finish (through the traps).  This indicates a loss of ");
        L.push_back("steering control is possible at the top end, a potentially UNSAFE");
        L.push_back("condition.");
    }
    L.push_back(" ");
    L.push_back("End of Analysis Report");
}

} // namespace

AnalysisReport buildAnalysisReport(const AnalysisInput& in, const NoteReader& notes) {
    AnalysisReport r;
    // Only codes 0 (quarter mile) and 1 are analysed; code 1 uses the 660-foot figures.
    if (in.raceLengthCode != 0 && in.raceLengthCode != 1) {
        r.message = kAnalysisNotPossible;
        return r;
    }
    r.possible = true;
    const bool quarter = in.raceLengthCode == 0;
    const double hpc = in.peakHp * in.correctionFactor;
    const TypicalVehicle typ = typicalVehicle(hpc, in.weightLb, in.converter);
    r.typical = typ;

    const RunFigures f = runFigures(in);
    const double t60 = in.sixtyFtS;
    // On the shorter race these are 0. That drops their comparison rows and, with quarter false,
    // the top-speed notes.
    const double et1320 = quarter ? in.etS : 0;
    const double mph = quarter ? in.mph : 0;
    const ShiftBand band = shiftBand(in, f.lastGear);

    addComparison(r.lines, in, hpc, typ, t60, f.et660, et1320, mph);
    r.pageStarts.push_back(0);
    NoteWriter w(r, notes);
    addSpeedAndLaunchNotes(w, in, f, band, typ, quarter, mph);
    addTractionAndShiftNotes(w, in, f, band, quarter);
    addSteeringAndEnd(r.lines, f.steering);
    return r;
}

std::array<std::string, 3> analysisPageHeader(const std::string& banner, const std::string& vehicleName,
                                              const std::string& date, const std::string& time, int page,
                                              int pages) {
    // The left text is padded to 62 columns so the date, time and page column lines up.
    auto pad62 = [](std::string s) {
        if (s.size() < 62) s.append(62 - s.size(), ' ');
        return s;
    };
    return {pad62(banner) + "Date: " + date, pad62("Veh: " + vehicleName) + "Time: " + time,
            pad62(kAnalysisTitle) + "Page" + str(static_cast<double>(page)) + " of" +
                str(static_cast<double>(pages))};
}

base::PageDocument analysisPrintout(const AnalysisReport& report, base::PageSize size,
                                    const std::string& banner, const std::string& vehicleName,
                                    const std::string& date, const std::string& time) {
    base::PageDocument doc;
    doc.size = size;
    // There is always at least one page, even when the report has no page starts.
    const int pages = std::max(1, report.pageCount());
    // 62 columns plus the date must fit the width: the fixed font is sized to the page.
    const double sizePt = std::min(10.0, size.widthPt / (80 * 0.6));
    const double line = base::lineHeight(sizePt);
    for (int p = 0; p < pages; ++p) {
        base::Page page;
        double y = line;
        auto put = [&](const std::string& s) {
            base::PageItem it;
            it.kind = base::PageItem::Kind::Text;
            it.x = 0;
            it.y = y;
            it.text = s;
            it.sizePt = sizePt;
            it.font = base::PageFont::Fixed;
            page.items.push_back(std::move(it));
            y += line;
        };
        for (const auto& h : analysisPageHeader(banner, vehicleName, date, time, p + 1, pages))
            put(h);
        y += line;
        // A page runs from its own start to the next page's start, and the last page runs to the
        // end of the lines.
        const int from = report.pageStarts.empty() ? 0 : report.pageStarts[static_cast<size_t>(p)];
        const int to = p + 1 < pages ? report.pageStarts[static_cast<size_t>(p + 1)]
                                     : static_cast<int>(report.lines.size());
        for (int i = from; i < to; ++i)
            put(report.lines[static_cast<size_t>(i)]);
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

NoticeText readNotice(const std::filesystem::path& programFolder, const std::string& code, int linesToRead) {
    NoticeText n;
    const auto lines = base::readLines(base::resolve(programFolder, "\\TEXT\\" + code + ".TXT"));
    if (!lines) return n;
    for (int i = 0; i < linesToRead && i < static_cast<int>(lines->size()); ++i) {
        const std::string& l = (*lines)[static_cast<size_t>(i)];
        if (i == 0)
            n.caption = l;
        else if (i >= 2)
            n.lines.push_back(l);
    }
    const int count = static_cast<int>(n.lines.size());
    // The height is 160 twips per body line plus 645; five lines give 1445. It is 540 more when
    // any body line is non-blank, which also shows OK.
    n.heightTwips = 160 * (count - 1) + 160 + 645;
    bool any = false;
    for (const auto& l : n.lines)
        if (!base::trim(l).empty()) any = true;
    n.okShown = any;
    if (any) n.heightTwips += 540;
    return n;
}

} // namespace lw::results
