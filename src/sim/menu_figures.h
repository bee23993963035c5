// Figures the spec menus show that need the run's models: the converter's stall RPM against the corrected
// power curve (and the capacity for a typed stall), and the shift RPMs the program would pick.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::sim {

// The engine's torque curve as the Transmission menu sees it: corrected for the conditions menu's weather.
struct StallContext {
    const spec::SpecTable& specs;
    const spec::PowerCurveTable& curveTable;
    int relDensityPreference = 0;
};

// Spec 18 of a converter: the stall RPM of the current capacity against the power curve (" too low" when
// the converter stalls the engine below the curve); empty when no curve can be built.
std::string converterStallText(const StallContext& c);

// A typed stall RPM: the capacity that gives it, and the stall that capacity really gives. Nothing when
// no curve can be built or the curve has no torque at that RPM.
struct StallBackCalculation {
    std::string capacity;  // for spec 5, "####.0"
    std::string stallText; // for spec 18
    double stall = 0;
};
std::optional<StallBackCalculation> backCalculateStall(const StallContext& c, double wantedStall);

// The shift RPMs the program would pick for each shift the transmission makes: (shift number, RPM).
std::vector<std::pair<int, double>> computerShiftRpms(const spec::SpecTable& specs,
                                                      const spec::PowerCurveTable& curveTable);

// Why the program found no shift RPMs to suggest (computerShiftRpms gave none), for the racer.
std::string noShiftRpmsReason(const spec::SpecTable& specs, const spec::PowerCurveTable& curveTable);

} // namespace lw::sim
