// The values a vehicle brings from its file, held to the limits its help files give a typed entry, and its
// list choices to the items of their lists, before a run: a damaged or hand-edited file must not run with a
// weight of -3200, a shift point of 1e38 or a weather method of -1.7e11 as if it were a car.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::spec {

struct ValueOutsideLimits {
    int menu = 0;
    int spec = 0;
    std::string name; // as the help file or the screen names the spec
    std::string text; // the cell as the file has it
    float minimum = 0;
    float maximum = 0;
    bool integer = false;
    int listItems = 0; // a list spec: how many items its list has (its limits are 0 and listItems - 1)
};

// The cells the menus hold to limits for the choices a vehicle's lists make: the number specs its menu
// screens (the six spec menus and the conditions) leave open for an entry, held to their help-file limits,
// and the list specs, held to their lists. Read once from the program folder, so a series of runs that only
// changes number specs (a chain) checks each run's values without reading a file.
class ValueLimits {
public:
    ValueLimits(const std::filesystem::path& programFolder, const SpecTable& specs);
    // The first cell of specs outside its limits, in menu order. Empty cells pass, as an empty entry box
    // does; a list cell of -1 (nothing chosen) passes too.
    std::optional<ValueOutsideLimits> firstOutside(const SpecTable& specs) const;
    // One cell's text; nothing when it is within its limits or the cell is not held to any (a disabled
    // spec, a free text, a cell no screen shows).
    std::optional<ValueOutsideLimits> check(int menu, int spec, const std::string& text) const;

private:
    struct Held {
        int menu = 0;
        int spec = 0;
        std::string name;
        float minimum = 0;
        float maximum = 0;
        bool integer = false;
        int listItems = 0;   // a list: its item count
        int namedValue = -1; // a list with an example link: the value that names the example
    };
    std::optional<ValueOutsideLimits> outside(const Held& h, const std::string& text) const;
    std::vector<Held> m_held;
};

// ValueLimits(programFolder, specs).firstOutside(specs).
std::optional<ValueOutsideLimits> firstValueOutsideLimits(const std::filesystem::path& programFolder,
                                                          const SpecTable& specs);

// While the engine is described by its full power curve, the first table cell outside the limits the engine
// screen's table takes (RPM 500 to 30000, torque and HP 1 to 6000), as the refusal; nothing otherwise.
std::optional<std::string> curveCellOutsideLimits(const SpecTable& specs, const PowerCurveTable& table);

// The refusal: the menu, the spec, the value and its limits (or its list).
std::string valueOutsideLimitsText(const ValueOutsideLimits& v);

} // namespace lw::spec
