/*
 * Reads calculator definition text into a CalcDefinition and maps calculator numbers to their
 * definition files. parseCalcDefinition walks the lines in a fixed order through one
 * FreeFormatReader: caption, result name, normal limits, the description block, the result names,
 * then the input counts and the groups with their number boxes and lists. Every count passes
 * through count() and the running room, so both groups together never hold more than kMaxInputs
 * inputs. readCalcDefinition joins the name lookup, the file read and the parse, giving an empty
 * definition when the number has no file name or the file cannot be read.
 */
#include "calc/definition.h"

#include <algorithm>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"

namespace lw::calc {

namespace {

// Turns a number read from the file into a count from 0 to most, e.g. 12 with most 10 gives 10;
// when wholeNumber yields no value the count is 0.
int count(double x, int most) {
    const auto n = base::wholeNumber(x);
    return n ? std::clamp(*n, 0, most) : 0;
}

} // namespace

CalcDefinition parseCalcDefinition(const std::vector<std::string>& lines) {
    CalcDefinition d;
    base::FreeFormatReader r(lines);
    double x = 0;
    if (!r.nextLine(d.caption)) return d;
    if (!r.nextLine(d.resultName)) return d;
    r.nextNumber(d.normalMax);
    r.nextNumber(d.normalMin);
    // This third number is read only to step past it; x is overwritten before it is used.
    r.nextNumber(x);
    std::string line;
    if (!r.nextLine(line)) return d;
    // A line starting with n or N means no description; any other line, an empty one included,
    // opens the description block.
    if (!(!line.empty() && (line[0] == 'n' || line[0] == 'N'))) {
        d.hasDescription = true;
        r.nextLine(d.descriptionCaption);
        r.nextNumber(x);
        d.descriptionLines = count(x, 40);
        r.nextLine(d.description);
    }
    if (!r.nextNumber(x)) return d;
    // At least one result name is always read, even for a count of 0; a count of 5 is held to 3.
    const int results = std::max(1, count(x, 3));
    for (int i = 0; i < results; ++i) {
        std::string name;
        r.nextLine(name);
        d.resultNames.push_back(name);
    }
    double last = 0, groups = 0, n1 = 0, n2 = 0;
    r.nextNumber(last);
    r.nextNumber(groups);
    r.nextNumber(n1);
    r.nextNumber(n2);
    d.lastInput = count(last, kMaxInputs);
    // A group count of 0 still reads one group, and more than 2 reads two.
    const int g = std::clamp(count(groups, 2), 1, 2);
    int room = kMaxInputs;
    for (int gi = 0; gi < g && !r.atEnd(); ++gi) {
        GroupDef group;
        r.nextLine(group.caption);
        // room caps the second group by what the first used: with 7 inputs read first and n2 of 8,
        // only 3 are read.
        const int n = std::min(count(gi == 0 ? n1 : n2, kMaxInputs), room);
        for (int i = 0; i < n && !r.atEnd(); ++i) {
            InputDef in;
            std::string head;
            r.nextLine(head);
            // The caption of a list is the head without its "cmb" prefix, followed by the item
            // count and one line per item.
            if (base::startsWith(head, "cmb")) {
                in.list = true;
                in.caption = head.substr(3);
                double items = 0;
                r.nextNumber(items);
                const int k = count(items, 1000);
                for (int j = 0; j < k && !r.atEnd(); ++j) {
                    std::string item;
                    r.nextLine(item);
                    in.items.push_back(item);
                }
            } else {
                in.caption = head;
                r.nextNumber(in.max);
                r.nextNumber(in.min);
            }
            group.inputs.push_back(std::move(in));
        }
        // Subtracts the inputs actually read, which can be fewer than asked when the file ends
        // early.
        room -= static_cast<int>(group.inputs.size());
        d.groups.push_back(std::move(group));
    }
    return d;
}

// Several numbers share one file: 4, 5 and 7; 18 and 19; 21 to 23; and 40 to 51, where even
// numbers take DEWPNT and odd ones RELHUM.
std::string calcFileName(int n) {
    switch (n) {
    case 1:
        return "finldrve";
    case 2:
        return "wtdist";
    case 3:
        return "frntarea";
    case 4:
    case 5:
    case 7:
        return "tiredia";
    case 6:
        return "HPCURV";
    case 8:
        return "traction";
    case 9:
        return "growth";
    case 10:
        return "graph";
    case 11:
        return "inertia";
    case 12:
        return "special";
    case 13:
        return "disp";
    case 14:
        return "cght";
    case 15:
        return "dragcoef";
    case 16:
        return "aerolift";
    case 17:
        return "HSEffcy";
    case 18:
    case 19:
        return "TSClosed";
    case 20:
        return "CarbCFM";
    case 21:
    case 22:
    case 23:
        return "Static";
    case 24:
        return "VehWt";
    case 31:
        return "WSCalib";
    default:
        if (n >= 40 && n <= 51) return n % 2 == 0 ? "DEWPNT" : "RELHUM";
        return "";
    }
}

bool isCalculator(int n) {
    return !calcFileName(n).empty();
}

CalcDefinition readCalcDefinition(const std::filesystem::path& programFolder, int number) {
    const std::string name = calcFileName(number);
    if (name.empty()) return {};
    // The path \CALC\<name>.CLC is resolved against the program folder.
    const auto lines = base::readLines(base::resolve(programFolder, "\\CALC\\" + name + ".CLC"));
    if (!lines) return {};
    return parseCalcDefinition(*lines);
}

} // namespace lw::calc
