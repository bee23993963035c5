// Aerodynamic defaults for a body style: the Body/Axle menu fills frontal area, drag and lift
// coefficients and height (3:13..3:17) from the chosen style's list text.
#pragma once

#include <optional>
#include <string_view>

namespace lw::sim {

struct AeroDefaults {
    double frontalAreaSqFt = 0;
    double dragCoeff = 0;
    double frontLiftCoeff = 0;
    double rearLiftCoeff = 0;
    double heightIn = 0;
};

// Defaults for a style text; nothing when the text names no known style (the specs stay as they are).
// The words are matched case-sensitively anywhere in the text, in a fixed order, first match wins.
std::optional<AeroDefaults> bodyStyleDefaults(std::string_view style);

} // namespace lw::sim
