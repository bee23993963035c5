/*
 * Reads the item lists of list specs from files in the program's COMBO folder and builds the list
 * a screen shows for a spec. buildList is the entry point: clutch-arm specs take their items from
 * a caller's source, and other specs go through listFileSpec, listFilePath, readListFile and
 * parseListLines. An unreadable file leaves the items empty and sets an error prompt. When the
 * spec has an example link, its name cell and named value decide whether a name item is appended,
 * what is selected and whether the cell text changes. ListFileSet lists the folder once, so
 * existence checks do not search it each time.
 */
#include "spec/list_file.h"

#include <cmath>

#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/example_links.h"

namespace lw::spec {

// Example: the lines "A", "B", "-9999", "C" give A and B; "A", "B" with no marker give only A; no
// lines give no items.
std::vector<std::string> parseListLines(const std::vector<std::string>& lines) {
    std::vector<std::string> items;
    bool ended = false;
    for (const std::string& raw : lines) {
        std::string line = raw;
        // Trailing carriage returns are dropped so CRLF files still match the end marker and items
        // carry no '\r'.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The marker is compared trimmed, so blanks around it still end the list; nothing after it
        // is read.
        if (base::trim(line) == "-9999") {
            ended = true;
            break;
        }
        // A full list counts as ended, so its last item is kept and not popped below.
        if (static_cast<int>(items.size()) == kMaxListItems) {
            ended = true;
            break;
        }
        items.push_back(std::move(line));
    }
    // Without the end marker the old reader took the end of the file for the last item and discarded it.
    if (!ended && !items.empty()) items.pop_back();
    return items;
}

int listFileSpec(int menu, int spec, bool converterCar) {
    // Only these two Driving specs shift: spec 5 reads spec 4's file and spec 0 reads the file
    // numbered -1.
    if (converterCar && menu == kMenuDriving && (spec == 5 || spec == 0)) return spec - 1;
    return spec;
}

namespace {

// Shared by listFilePath and ListFileSet::has, so both look for the same name.
std::string listFileName(int menu, int fileSpec) {
    return "CMB" + base::plain(static_cast<double>(menu)) + "-" + base::plain(static_cast<double>(fileSpec));
}

} // namespace

std::filesystem::path listFilePath(const std::filesystem::path& programFolder, int menu, int fileSpec) {
    return base::resolve(programFolder, "\\COMBO\\" + listFileName(menu, fileSpec));
}

ListFileSet::ListFileSet(const std::filesystem::path& programFolder)
    : m_folder(base::resolve(programFolder, "\\COMBO")) {
    std::error_code ec;
    // The error-code form means a missing or unlistable folder leaves m_names empty or partial
    // instead of throwing; has then returns false.
    for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec))
        m_names.push_back(it->path().filename().string());
}

bool ListFileSet::has(int menu, int fileSpec) const {
    const std::string name = listFileName(menu, fileSpec);
    for (const std::string& n : m_names) {
        // As listFilePath finds it: the name ignoring case, then the file itself (a link must lead
        // somewhere).
        std::error_code ec;
        // The first name matching without regard to case decides; exists follows links, so a
        // broken link counts as no file.
        if (base::equalsIgnoreCase(n, name)) return std::filesystem::exists(m_folder / n, ec);
    }
    return false;
}

std::optional<std::vector<std::string>> readListFile(const std::filesystem::path& programFolder, int menu,
                                                     int fileSpec) {
    auto lines = base::readLines(listFilePath(programFolder, menu, fileSpec));
    if (!lines) return std::nullopt;
    return parseListLines(*lines);
}

base::Prompt unreadableListPrompt(int menu, int fileSpec) {
    base::Prompt p;
    p.text = "Combo Data for Menu #" + base::str(static_cast<double>(menu)) + ", Spec #" +
             base::str(static_cast<double>(fileSpec)) +
             " is not readable.  You may need to reinstall this program.";
    p.buttons = base::Buttons::Ok;
    return p;
}

bool listFromClutchArms(int menu, int spec) {
    return menu == kMenuTransmission && spec >= 31 && spec <= 33;
}

// Example: "3" with 5 items gives 3; "5" with 5 items, "2.5" and "-1" give -1.
int selectionFor(const std::string& cellText, size_t itemCount) {
    std::string t = base::trim(cellText);
    if (t.empty()) return -1;
    const double v = base::val(t);
    const auto n = base::wholeNumber(v);
    // v != *n rejects fractions; the size test keeps the index inside items.
    if (!n || v != *n || *n < 0 || static_cast<size_t>(*n) >= itemCount) return -1;
    return *n;
}

BuiltList buildList(const std::filesystem::path& programFolder, const SpecTable& table, int menu, int spec,
                    bool converterCar, const ClutchArmSource& arms) {
    BuiltList out;
    const std::string& cell = table.get(menu, spec);
    // Clutch-arm lists skip the file and the example link; with no source the items stay empty, so
    // any cell selects nothing.
    if (listFromClutchArms(menu, spec)) {
        out.fromClutchArms = true;
        if (arms) out.items = arms();
        out.selected = selectionFor(cell, out.items.size());
        return out;
    }

    const int fileSpec = listFileSpec(menu, spec, converterCar);
    // When reading fails, the error is kept but link handling below still runs, so a named example
    // can still be appended to the empty list.
    if (auto items = readListFile(programFolder, menu, fileSpec)) {
        out.items = std::move(*items);
    } else {
        out.error = unreadableListPrompt(menu, fileSpec);
    }

    const ExampleLink* link = linkOfListSpec(menu, spec);
    if (!link) {
        out.selected = selectionFor(cell, out.items.size());
        return out;
    }
    const std::string& name = table.get(link->nameCell);
    // namedValue needs a non-blank cell, because an empty cell would otherwise read as 0.
    const bool namedValue =
        base::trim(cell) != "" && base::val(cell) == static_cast<double>(link->namedValue);
    if (menu == kMenuEngine) {
        // The engine list carries its named-example item itself; the name goes into the screen caption.
        if (!name.empty()) {
            // With a name present, the item at the named value is selected whatever the cell
            // holds.
            out.selected = selectionFor(base::plain(static_cast<double>(link->namedValue)), out.items.size());
        } else {
            out.selected = namedValue ? -1 : selectionFor(cell, out.items.size());
        }
        return out;
    }
    // Example: 10 file items and a name give index 10; a cell already reading "10" stays, any
    // other text becomes "10" in cellText.
    if (namedValue && !name.empty()) {
        out.items.push_back(name);
        out.selected = static_cast<int>(out.items.size()) - 1;
        std::string index = base::plain(static_cast<double>(out.selected));
        if (index != cell) out.cellText = index;
        return out;
    }
    // The named-example value with no name has nothing to select.
    out.selected = namedValue ? -1 : selectionFor(cell, out.items.size());
    return out;
}

} // namespace lw::spec
