// The run button and Calc ET: a standard calculation through the calculation driver, and the time slip a
// racer reads afterwards (until the results screen takes over).
#pragma once

#include <string>

#include "sim/calc_driver.h"

namespace lw::app {

struct Session;
class Prompter;

// Resets the run modes (no match, chain or prediction) and calculates once, as the run button does.
sim::CalcOutcome runStandardCalculation(Session& session, Prompter& prompter);
// Start mode 2: the same run unattended; nothing is asked and the result file is written.
sim::CalcOutcome runUnattendedCalculation(Session& session, Prompter& prompter);

// The time slip of the last published run: marks with times and speeds, vehicle and conditions.
std::string timeSlipText(const Session& session);

} // namespace lw::app
