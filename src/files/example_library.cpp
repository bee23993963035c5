/*
 * Keeps the example spec libraries, one file per category in \LWPExmp. parseExampleFile reads a
 * file's name heading, header lines, column definitions and examples, and exampleFileLines writes
 * them back in the same layout, ending with -99. List and compare lines are built from the parsed
 * ExampleFile through displayValues and listLine. loadExample and exampleFromSpecs move values
 * between an example and the spec table through each column's menu and spec. addExample and
 * deleteExample read the file again, change its example list and hand it to rewrite, which writes
 * a temporary file and renames it over the category's file.
 */
#include "files/example_library.h"

#include <algorithm>
#include <system_error>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"
#include "spec/menu_rules.h"

namespace lw::files {

namespace {

// categoryInfo indexes this table by ExampleCategory's value, so the entries must stay in the
// enum's order. categoryByFile matches the file field without regard to case.
const std::array<CategoryInfo, 8> kCategories{{
    {ExampleCategory::Engine, "ENG", "ENG", 36, "", "", 0},
    {ExampleCategory::Clutch, "CLUTCH", "CL", 56, "Clutch", "Clutch", 1},
    {ExampleCategory::Converter, "CONV", "CV", 50, "Converter", "Converter", 2},
    {ExampleCategory::RacingClutch, "RCLUTCH", "RC", 0, "RcCltch", "Race Clutch", 1},
    {ExampleCategory::Transmission, "TRANS", "TR", 51, "Trans", "Trans", 1},
    {ExampleCategory::Body, "BODY", "BD", 46, "Body", "Body", 1},
    {ExampleCategory::FrontTires, "FTIRE", "FTR", 39, "Tire", "Tire", 1},
    {ExampleCategory::RearTires, "RTIRE", "RTR", 84, "Tire", "Tire", 1},
}};

// A value below -98 ends the list, wherever it stands.
bool endMark(const std::string& s) {
    // Any field that reads below -98, such as the -99 that exampleFileLines writes last, stops
    // parsing where it stands.
    return base::val(s) < -98;
}

// Free-format fields of one line: split at commas, blanks trimmed and surrounding quotes stripped.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    // A quote toggles quoting and is itself dropped, and a comma inside quotes stays in the field.
    // The line a, "b,c" gives the fields a and b,c.
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ',' && !quoted) {
            out.push_back(base::trim(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.push_back(base::trim(cur));
    return out;
}

// Transmission specs 13 to 17 are these gears; their lock-up flags sit at spec + 6, specs 19 to
// 23.
bool isConverterGear(const ExampleColumn& c) {
    // Gears 2 to 6 have a lock-up choice six specs further on.
    return c.menu == spec::kMenuTransmission && c.spec >= 13 && c.spec <= 17;
}

const spec::ExampleLink& linkOf(ExampleGroup g) {
    return spec::exampleLinks()[static_cast<size_t>(g)];
}

// Turns a list spec's stored index into the list's text. With the list {a, b, c}, "2" gives c. An
// empty value, a value that is not a whole number, or one outside the list comes back unchanged,
// as does every value when items is not set.
std::string itemText(const ListItems& items, int menu, int spec, const std::string& value) {
    if (!items) return value;
    const std::vector<std::string> list = items(menu, spec);
    const auto i = base::wholeNumber(base::val(value));
    if (base::trim(value).empty() || !i || *i < 0 || static_cast<size_t>(*i) >= list.size()) return value;
    return list[static_cast<size_t>(*i)];
}

// Returns the first column naming this menu and spec, or -1 when there is none.
int columnOf(const ExampleFile& f, int menu, int spec) {
    for (size_t i = 0; i < f.columns.size(); ++i)
        if (f.columns[i].menu == menu && f.columns[i].spec == spec) return static_cast<int>(i);
    return -1;
}

// The example engine's own method: its method column, else the full curve when it has one.
int engineMethodOf(const ExampleFile& f, const Example& e) {
    // A method value of 0, 1 or 2 in the engine method column wins. Otherwise any curve row with
    // an RPM above 0 gives 2, and a curve without one gives 1.
    const int c = columnOf(f, spec::kMenuEngine, 0);
    if (c >= 0 && static_cast<size_t>(c) < e.values.size()) {
        const auto m = base::wholeNumber(base::val(e.values[static_cast<size_t>(c)]));
        if (m && *m >= 0 && *m <= 2) return *m;
    }
    for (const auto& row : e.curve)
        if (base::val(row[0]) > 0) return 2;
    return 1;
}

std::string padTo(std::string s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// Writes the whole file to kTempFileName beside the target, then renames it over the target. On
// any failure the temporary file is removed, the update error is shown and Failed is returned.
RewriteOutcome rewrite(const std::filesystem::path& programFolder, ExampleCategory category,
                       const ExampleFile& file, base::Prompter& prompter) {
    const bool engine = category == ExampleCategory::Engine;
    const std::filesystem::path target = categoryPath(programFolder, category);
    const std::filesystem::path temp = target.parent_path() / std::string(kTempFileName);
    auto fail = [&] {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        prompter.message(std::string(kUpdateErrorText));
        return RewriteOutcome::Failed;
    };
    // Without its column definitions the file cannot be written back whole.
    if (!file.layoutRead) return fail();
    if (!base::writeFileAtomic(temp, base::joinCrLf(exampleFileLines(file, engine)))) return fail();
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) return fail();
    return RewriteOutcome::Done;
}

} // namespace

const std::array<CategoryInfo, 8>& exampleCategories() {
    return kCategories;
}

const CategoryInfo& categoryInfo(ExampleCategory category) {
    return kCategories[static_cast<size_t>(category)];
}

std::optional<ExampleCategory> categoryByFile(std::string_view file) {
    for (const auto& c : kCategories)
        if (base::equalsIgnoreCase(c.file, file)) return c.category;
    return std::nullopt;
}

int ExampleFile::nameWidth() const {
    // The first column's tab marks where the name ends. With no columns the name is taken as 20
    // wide, and a tab below 1 counts as 1.
    return columns.empty() ? 20 : std::max(columns.front().tab, 1);
}

std::filesystem::path categoryPath(const std::filesystem::path& programFolder, ExampleCategory category) {
    return base::resolve(programFolder, "\\LWPExmp\\" + std::string(categoryInfo(category).file));
}

// Any read past the end of the lines marks the file damaged and returns what was parsed so far.
// header[4] holds the column count n, which must be 0 to 100. After it come n groups of four
// free-format fields per column: tab, heading, menu and spec.
ExampleFile parseExampleFile(const std::vector<std::string>& lines, bool engine) {
    ExampleFile f;
    size_t at = 0;
    auto next = [&](std::string& out) {
        if (at >= lines.size()) {
            f.damaged = true;
            return false;
        }
        out = lines[at++];
        return true;
    };
    if (!next(f.nameHeading)) return f;
    for (auto& h : f.header)
        if (!next(h)) return f;
    const auto n = base::wholeNumber(base::val(f.header[4]));
    if (!n || *n < 0 || *n > 100) {
        f.damaged = true;
        return f;
    }
    std::vector<std::string> fields;
    // Column fields may share lines, so lines are read until at least 4n fields are in hand, and
    // any extra fields on the last line are ignored. With n = 3, lines of 5, 5 and 4 fields give
    // 14 fields, of which the last two go unused.
    while (fields.size() < static_cast<size_t>(*n) * 4) {
        std::string line;
        if (!next(line)) return f;
        for (auto& field : fieldsOf(line))
            fields.push_back(std::move(field));
    }
    for (int c = 0; c < *n; ++c) {
        const size_t i = static_cast<size_t>(c) * 4;
        ExampleColumn col;
        col.tab = base::wholeNumber(base::val(fields[i])).value_or(0);
        col.heading = fields[i + 1];
        col.menu = base::wholeNumber(base::val(fields[i + 2])).value_or(0);
        col.spec = base::wholeNumber(base::val(fields[i + 3])).value_or(0);
        // A column must name a cell of the table and stand within a line.
        if (!spec::validCell(col.menu, col.spec) || col.tab < 1 || col.tab > 500) f.damaged = true;
        f.columns.push_back(std::move(col));
    }
    // layoutRead holds only when the header and every column were good. rewrite refuses to write
    // without it, while the examples are still read for display.
    f.layoutRead = !f.damaged;
    // Reads up to kMaxExamples examples. Each is a name line, n value lines and, for engines,
    // kEngineCurveRowsStored rows of three lines. An end mark or the end of the lines stops the
    // loop and drops an example cut short; only the end of the lines sets damaged.
    while (f.examples.size() < static_cast<size_t>(kMaxExamples)) {
        Example e;
        if (!next(e.name) || endMark(e.name)) return f;
        e.name = base::trimRight(e.name);
        for (int c = 0; c < *n; ++c) {
            std::string v;
            if (!next(v) || endMark(v)) return f;
            e.values.push_back(base::trim(v));
        }
        if (engine) {
            for (int r = 0; r < kEngineCurveRowsStored; ++r) {
                std::array<std::string, 3> row;
                for (auto& cell : row) {
                    if (!next(cell) || endMark(cell)) return f;
                    cell = base::trim(cell);
                }
                e.curve.push_back(std::move(row));
            }
        }
        f.examples.push_back(std::move(e));
    }
    return f;
}

// Writes the layout parseExampleFile reads, one column field per line, which the comma splitting
// reads back as single fields. Numbers are written in plain form.
std::vector<std::string> exampleFileLines(const ExampleFile& f, bool engine) {
    std::vector<std::string> out{f.nameHeading};
    out.insert(out.end(), f.header.begin(), f.header.end());
    for (const auto& c : f.columns) {
        out.push_back(base::plain(static_cast<double>(c.tab)));
        // A heading read from quotes may hold a comma, which would split it when read back.
        out.push_back(c.heading.find(',') == std::string::npos ? c.heading : "\"" + c.heading + "\"");
        out.push_back(base::plain(static_cast<double>(c.menu)));
        out.push_back(base::plain(static_cast<double>(c.spec)));
    }
    for (const auto& e : f.examples) {
        // An example that lacks a value, or holds an end mark, would end the list early when read back.
        if (e.values.size() != f.columns.size() || endMark(e.name)) continue;
        if (std::any_of(e.values.begin(), e.values.end(), endMark)) continue;
        if (engine && (e.curve.size() != static_cast<size_t>(kEngineCurveRowsStored) ||
                       std::any_of(e.curve.begin(), e.curve.end(), [](const auto& row) {
                           return std::any_of(row.begin(), row.end(), endMark);
                       })))
            continue;
        out.push_back(e.name);
        out.insert(out.end(), e.values.begin(), e.values.end());
        for (const auto& row : e.curve)
            out.insert(out.end(), row.begin(), row.end());
    }
    // The end mark that stops parseExampleFile.
    out.push_back("-99");
    return out;
}

ExampleFile readExampleFile(const std::filesystem::path& programFolder, ExampleCategory category,
                            base::Prompter* prompter) {
    // A file that cannot be read is parsed as no lines and marked damaged. The corrupted message
    // appears only when a prompter is given.
    const auto lines = base::readLines(categoryPath(programFolder, category));
    ExampleFile f =
        parseExampleFile(lines.value_or(std::vector<std::string>{}), category == ExampleCategory::Engine);
    if (!lines) f.damaged = true;
    if (f.damaged && prompter) prompter->message(std::string(kCorruptedText));
    return f;
}

// ---- List lines ------------------------------------------------------------------------------------------

std::vector<std::string> displayValues(const ExampleFile& f, const Example& e, const ListItems& items) {
    std::vector<std::string> out;
    // A file counts as an engine file when one of its columns is engine spec 0, the method column.
    const bool engine = !f.columns.empty() && columnOf(f, spec::kMenuEngine, 0) >= 0;
    const int method = engine ? engineMethodOf(f, e) : -1;
    // The full curve's highest torque and HP with their RPMs (rows with RPM and HP above 0).
    int curveRows = 0;
    const std::array<std::string, 3>* maxTq = nullptr;
    const std::array<std::string, 3>* maxHp = nullptr;
    // Only rows with RPM and HP above 0 count. On a tie, the first row with the highest torque or
    // HP wins, since only a strictly larger value replaces it.
    for (const auto& row : e.curve) {
        if (base::val(row[0]) <= 0 || base::val(row[2]) <= 0) continue;
        ++curveRows;
        if (!maxTq || base::val(row[1]) > base::val((*maxTq)[1])) maxTq = &row;
        if (!maxHp || base::val(row[2]) > base::val((*maxHp)[2])) maxHp = &row;
    }
    for (size_t i = 0; i < f.columns.size(); ++i) {
        const ExampleColumn& c = f.columns[i];
        const std::string v = i < e.values.size() ? e.values[i] : std::string();
        std::string shown = v;
        // In engine files, method 2 shows "Full Curve (n RPMs)" in the method column. Specs 2 and
        // 3 show the peak-torque row's torque and RPM, and specs 4 and 5 show the peak-HP row's HP
        // and RPM. Method 0 shows "na" in specs 2 and 3 only.
        if (c.menu == spec::kMenuEngine && engine) {
            if (c.spec == 0) {
                shown = itemText(items, c.menu, c.spec, v);
                // The first ten characters are cut only from a list text longer than ten, never
                // from the raw value.
                if (shown.size() > 10 && shown != v) shown = shown.substr(10);
                if (method == 2)
                    shown = "Full Curve (" + base::fmt(static_cast<double>(curveRows), "#0") + " RPMs)";
            } else if (c.spec == 2 || c.spec == 3) {
                if (method == 0)
                    shown = "na";
                else if (method == 2 && maxTq)
                    shown = (*maxTq)[c.spec == 2 ? 1 : 0];
            } else if (c.spec == 4 || c.spec == 5) {
                if (method == 2 && maxHp) shown = (*maxHp)[c.spec == 4 ? 2 : 0];
            } else if (spec::isListSpec(c.menu, c.spec)) {
                shown = itemText(items, c.menu, c.spec, v);
            }
        } else if (spec::isListSpec(c.menu, c.spec) && v.find("na") == std::string::npos) {
            shown = itemText(items, c.menu, c.spec, v);
            if (c.menu == spec::kMenuVehicle && c.spec == 6 && shown != v) {
                const std::string k = base::left(shown, 3);
                shown = k == "Fro" ? "Frnt WD" : k == "All" ? "All WD" : k == "Mot" ? "Motrcycl" : "Rear WD";
            } else if (c.menu == spec::kMenuVehicle && c.spec == 11 && shown != v) {
                const std::string k = base::left(shown, 3);
                shown = k == "Mod" ? "Mod Prod" : k == "No " ? "No SwyBar" : "Drag Race";
            }
        }
        out.push_back(shown);
    }
    return out;
}

std::string listLine(const std::string& name, const std::vector<std::string>& values,
                     const std::vector<ExampleColumn>& columns, bool heading) {
    std::string text = name;
    for (size_t i = 0; i < columns.size(); ++i) {
        // Pads the text out to each column's tab, which is at least 2, before adding the value. A
        // text already past the tab is cut to leave one blank for headings or two for rows. With
        // tab 10, a 12-letter name becomes 8 letters and two blanks.
        const size_t tab = static_cast<size_t>(std::max(columns[i].tab, 2));
        if (text.size() < tab)
            text = padTo(text, tab);
        else if (heading)
            text = text.substr(0, tab - 1) + " ";
        else
            text = text.substr(0, tab - 2) + "  ";
        if (i < values.size()) text += values[i];
    }
    return text;
}

std::string headingLine(const ExampleFile& f) {
    std::vector<std::string> heads;
    for (const auto& c : f.columns)
        heads.push_back(c.heading);
    return listLine(f.nameHeading, heads, f.columns, true);
}

std::vector<std::string> listLines(const ExampleFile& f, const ListItems& items) {
    std::vector<std::string> out;
    for (const auto& e : f.examples)
        out.push_back(listLine(e.name, displayValues(f, e, items), f.columns));
    return out;
}

// ---- Loading and linking ---------------------------------------------------------------------------------

std::string linkedExampleName(const ExampleFile& f, const std::string& line) {
    // The name is whatever stands left of the name width on the list line, with blanks trimmed.
    return base::trim(base::left(line, f.nameWidth()));
}

std::string linkExample(spec::SpecTable& t, const ExampleRequest& r, const std::string& name,
                        int engineMethod, bool added) {
    const CategoryInfo& info = categoryInfo(r.category);
    const spec::ExampleLink& link = linkOf(r.group);
    // Other groups use the category's kind word, or its added-kind word for an added example, and
    // its flag.
    std::string kind(added ? info.addedKindWord : info.kindWord);
    std::string flag = base::plain(static_cast<double>(info.flag));
    // Engine links take their kind word and flag from the method, clamped to 0..2. An engine of
    // method 2 named X links as "Ex Curve: X" with flag 2.
    if (r.group == ExampleGroup::Engine) {
        engineMethod = std::clamp(engineMethod, 0, 2);
        static const char* const kKinds[] = {"Pk HP", "Tq/HP", "Curve"};
        kind = kKinds[engineMethod];
        flag = base::plain(static_cast<double>(engineMethod));
    }
    const std::string linkName = "Ex " + kind + ": " + name;
    t.set(link.nameCell, linkName);
    t.set(link.flagCell, flag);
    t.set(link.listSpec, base::plain(static_cast<double>(link.namedValue)));
    return linkName;
}

LoadedExample loadExample(spec::SpecTable& t, spec::PowerCurveTable& curve, const ExampleFile& f,
                          size_t index, const ExampleRequest& r, const std::string& line) {
    LoadedExample out;
    // An index past the list returns an empty LoadedExample and changes nothing.
    if (index >= f.examples.size()) return out;
    const Example& e = f.examples[index];
    for (size_t i = 0; i < f.columns.size() && i < e.values.size(); ++i) {
        const ExampleColumn& c = f.columns[i];
        const std::string& v = e.values[i];
        // Cells outside the table and values holding "na" are skipped, so those cells keep their
        // current values.
        if (!spec::validCell(c.menu, c.spec) || v.find("na") != std::string::npos) continue;
        if (isConverterGear(c)) {
            // A leading L or l marks a locked gear. "L1.456" sets the ratio to 1.46 and the
            // lock-up cell at spec + 6 to 1, while "2" sets 2 and 0.
            const bool locked = !v.empty() && (v[0] == 'L' || v[0] == 'l');
            const std::string ratio = base::trim(locked ? v.substr(1) : v);
            // Rounded to hundredths, then held in the cells' plain form ("1", not "1.").
            t.set(c.menu, c.spec,
                  ratio.empty() ? std::string()
                                : base::plain(base::val(base::fmt(base::val(ratio), "##.##"))));
            t.set(c.menu, c.spec + 6, locked ? "1" : "0");
            continue;
        }
        t.set(c.menu, c.spec, v);
    }
    // The name comes from the list line when one is given, cut to the name width; otherwise it
    // comes from the example's own name.
    const std::string name = linkedExampleName(f, line.empty() ? e.name : line);
    if (r.group == ExampleGroup::Engine) {
        out.engine = true;
        // Every curve row of the table is written. Rows beyond the example's stored rows are
        // cleared, so nothing of an earlier engine's curve remains.
        for (int row = 0; row < spec::kCurveRows; ++row)
            for (int col = 0; col < 3; ++col)
                curve.setCell(row, col,
                              static_cast<size_t>(row) < e.curve.size() && row < kEngineCurveRowsStored
                                  ? e.curve[static_cast<size_t>(row)][static_cast<size_t>(col)]
                                  : std::string());
        out.engineFileName = name;
        out.engineComment = name + " Example Engine from Std Launchwise.";
    }
    out.linkName = linkExample(t, r, name, r.group == ExampleGroup::Engine ? engineMethodOf(f, e) : 0, false);
    return out;
}

Example exampleFromSpecs(const spec::SpecTable& t, const spec::PowerCurveTable& curve, const ExampleFile& f,
                         const std::string& name, bool engine) {
    // Gives one value per column, in column order, so the value count check in addExample passes.
    // Columns outside the table get an empty value.
    Example e;
    e.name = name;
    for (const auto& c : f.columns) {
        if (!spec::validCell(c.menu, c.spec)) {
            e.values.emplace_back();
            continue;
        }
        std::string v = t.get(c.menu, c.spec);
        if (isConverterGear(c) && t.value(c.menu, c.spec + 6) == 1) v = "L" + v;
        // Tire spec 9 is saved as "na" unless tire construction is 4, the same rule compareLines
        // shows.
        if (c.menu == spec::kMenuTires && c.spec == 9 && t.value(spec::kTireConstruction) != 4) v = "na";
        e.values.push_back(v);
    }
    // Only the first kEngineCurveRowsStored rows of the table's curve are kept, matching what
    // parseExampleFile reads back.
    if (engine)
        for (int r = 0; r < kEngineCurveRowsStored; ++r)
            e.curve.push_back(curve.rows[static_cast<size_t>(r)]);
    return e;
}

// ---- Compare text ----------------------------------------------------------------------------------------

std::vector<std::string> compareLines(const ExampleFile& f, const ExampleRequest& r, const spec::SpecTable& t,
                                      const Example* example, const ListItems& items,
                                      const SpecNameOf& names) {
    std::vector<std::string> out;
    // The example's heading stands over the example's values.
    out.push_back(example ? padTo("Spec Name                   Current Specs", 28 + 49) + "New Example Specs"
                          : std::string("Spec Name                   Current Specs"));
    static const char* const kRacingClutchNames[] = {"Clutch I.Diameter, in", "Friction Coeficent",
                                                     "Centrifutal Force, lbs", "Centrifugal Force RPM"};
    // When the launch device or the non-driving tire choice is "0", every current value of that
    // group shows "estimate".
    const bool estimated =
        (r.group == ExampleGroup::LaunchDevice && t.get(spec::kLaunchDevice) == "0") ||
        (r.group == ExampleGroup::NonDrivingTires && t.get(spec::kNonDrivingTireChoice) == "0");
    const std::vector<std::string> exampleShown =
        example ? displayValues(f, *example, items) : std::vector<std::string>{};
    for (size_t i = 0; i < f.columns.size(); ++i) {
        const ExampleColumn& c = f.columns[i];
        // Racing clutch columns 3 to 6 use fixed names. Other columns take names(menu, spec) when
        // it is set, else the column heading.
        std::string name = r.category == ExampleCategory::RacingClutch && i >= 3 && i <= 6
                               ? std::string(kRacingClutchNames[i - 3])
                           : names ? names(c.menu, c.spec)
                                   : c.heading;
        std::string current;
        if (!spec::validCell(c.menu, c.spec)) {
        } else if (estimated) {
            current = "estimate";
        } else if (c.menu == spec::kMenuVehicle && i >= 7 && t.value(spec::kAeroType) > 0) {
            current = "Program estimates";
        } else if (c.menu == spec::kMenuTires && c.spec == 9 && t.value(spec::kTireConstruction) != 4) {
            current = "na";
        } else if (isConverterGear(c) && t.value(c.menu, c.spec + 6) == 1) {
            current = "L" + t.get(c.menu, c.spec);
        } else if (spec::isListSpec(c.menu, c.spec)) {
            current = itemText(items, c.menu, c.spec, t.get(c.menu, c.spec));
        } else {
            current = t.get(c.menu, c.spec);
        }
        // The name is cut to 27 and padded to 28, and the current value is cut to 48 and padded to
        // 49. The example's value therefore starts at column 77, under its heading padded to 28 +
        // 49.
        std::string line = padTo(base::left(name, 27), 28) + padTo(base::left(current, 48), 49);
        if (example && i < exampleShown.size()) line += exampleShown[i];
        out.push_back(base::trimRight(line));
    }
    return out;
}

// ---- Adding and deleting ---------------------------------------------------------------------------------

base::Prompt deleteQuestion(const std::string& nameOnLine) {
    const std::string two(2, base::kCr);
    return base::Prompt{"Delete Example",
                        "Permanently delete the example:" + two + "    " + nameOnLine + two +
                            "from this list of example specs?",
                        base::Buttons::YesNo, base::Icon::Question, 2};
}

RewriteOutcome deleteExample(const std::filesystem::path& programFolder, ExampleCategory category,
                             size_t index, const std::string& line, bool beginnerLevel,
                             base::Prompter& prompter) {
    // Refusals come before the file is read: beginner level first, then any index below the
    // category's supplied count. The file is then read again, so index refers to its current list.
    if (beginnerLevel) {
        prompter.ask(spec::beginnerHelpPrompt(std::string(kBeginnerDeleteText)));
        return RewriteOutcome::Refused;
    }
    if (index < static_cast<size_t>(categoryInfo(category).supplied)) {
        prompter.message(std::string(kSuppliedText));
        return RewriteOutcome::Refused;
    }
    ExampleFile f = readExampleFile(programFolder, category, nullptr);
    if (index >= f.examples.size()) return RewriteOutcome::Refused;
    if (prompter.ask(deleteQuestion(base::left(line, f.nameWidth()))) != base::Answer::Yes)
        return RewriteOutcome::Declined;
    // Only the in-memory list changes here; the file changes only if rewrite succeeds.
    f.examples.erase(f.examples.begin() + static_cast<long>(index));
    return rewrite(programFolder, category, f, prompter);
}

base::Prompt fileFullQuestion() {
    return base::Prompt{
        "Example File Full",
        "The example file is full (300 examples).  If you save this example, the last example "
        "will be replaced by this new example" +
            std::string(2, base::kCr) + "Replace last example with new example?",
        base::Buttons::YesNo, base::Icon::Question, 1};
}

RewriteOutcome addExample(const std::filesystem::path& programFolder, ExampleCategory category,
                          const Example& example, base::Prompter& prompter) {
    // An empty or all-blank name is refused before the file is read.
    if (base::trim(example.name).empty()) {
        prompter.message(std::string(kEmptyNameText));
        return RewriteOutcome::Refused;
    }
    ExampleFile f = readExampleFile(programFolder, category, nullptr);
    Example e = example;
    // One line per item: a line break typed into the name would shift every later line.
    e.name.erase(std::remove_if(e.name.begin(), e.name.end(), [](char c) { return c == '\r' || c == '\n'; }),
                 e.name.end());
    // An end mark among the values would drop the new example on the rewrite without a word.
    if (e.values.size() != f.columns.size() || endMark(e.name) ||
        std::any_of(e.values.begin(), e.values.end(), endMark)) {
        prompter.message(std::string(kUpdateErrorText));
        return RewriteOutcome::Failed;
    }
    // After a yes, a full file drops its last example so the new one takes that place at the end.
    // The list goes from kMaxExamples to one fewer, then back to full.
    if (f.examples.size() >= static_cast<size_t>(kMaxExamples)) {
        if (prompter.ask(fileFullQuestion()) != base::Answer::Yes) return RewriteOutcome::Declined;
        f.examples.resize(static_cast<size_t>(kMaxExamples) - 1);
    }
    f.examples.push_back(std::move(e));
    return rewrite(programFolder, category, f, prompter);
}

// Joins up to 100 lines of the category's NOTE file with carriage returns. A file that cannot be
// read gives an empty text.
std::string exampleNotes(const std::filesystem::path& programFolder, ExampleCategory category) {
    const auto lines = base::readLines(
        base::resolve(programFolder, "\\LWPExmp\\NOTE" + std::string(categoryInfo(category).noteCode)));
    if (!lines) return {};
    std::string out;
    for (size_t i = 0; i < lines->size() && i < 100; ++i) {
        if (i) out += base::kCr;
        out += (*lines)[i];
    }
    return out;
}

} // namespace lw::files
