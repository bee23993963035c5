// The values a vehicle brings from its file, held to the limits its help files give a typed entry, before a
// run: a damaged or hand-edited file must not run with a weight of -3200 or a shift point of 1e38 as if it
// were a car.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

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
};

// The first value of a spec that a menu screen types in (list choices and free texts are not limits'
// business) that lies outside its limits, compared as the entry check compares a typed value. Empty cells
// pass, as an empty entry box does. The launch-device specs are held to the limits of their current meaning.
std::optional<ValueOutsideLimits> firstValueOutsideLimits(const std::filesystem::path& programFolder,
                                                          const SpecTable& specs);

// The refusal: the menu, the spec, the value and its limits.
std::string valueOutsideLimitsText(const ValueOutsideLimits& v);

} // namespace lw::spec
