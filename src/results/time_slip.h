// A run as text for a racer and for the command line: the time slip (marks with times and speeds, the
// special timer, vehicle, conditions and altitudes) and the run table. The run button and `launchwise calc`
// print these same texts.
#pragma once

#include <string>

#include "sim/air.h"
#include "sim/run_results.h"
#include "spec/spec_table.h"

namespace lw::results {

// The name of a mark on the slip: "60 ft", "330 ft", "1000 ft", "1/8 mile", "1/4 mile", "1/2 mile",
// "1 mile", "2 miles"; any other distance in feet ("15840 ft").
std::string markName(double distanceFt);

// The time slip of a finished run. vehicleName heads it; weather is the evaluation the run used and specs
// give the conditions as typed (barometer and temperature).
std::string timeSlipText(const std::string& vehicleName, const sim::RunResult& run,
                         const sim::WeatherResult& weather, const spec::SpecTable& specs);

// The run table as text: the headings of the results screen (the distance column "Miles" where the
// race length gives its distances in miles) over the rows 1 to the finish, right-aligned in fixed columns.
std::string runTableText(const sim::RunResult& run, int raceLengthCode);

} // namespace lw::results
