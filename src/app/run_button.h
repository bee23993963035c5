// The run button and Calc ET: a standard calculation through the calculation driver, and the time slip a
// racer reads afterwards (until the results screen takes over).
#pragma once

#include <string>

#include "app/run_driver.h"

#include "base/prompter.h"

namespace lw::app {

struct Session;

// Resets the run modes (no match, chain or prediction) and calculates once, as the run button does.
app::CalcOutcome runStandardCalculation(Session& session, base::Prompter& prompter);
// Start mode 2: the same run unattended; nothing is asked and the result file is written.
app::CalcOutcome runUnattendedCalculation(Session& session, base::Prompter& prompter);

// The time slip of the last published run (results::timeSlipText), headed by the vehicle's display name or,
// without one, its file name. The run button shows it and `launchwise calc` prints it.
std::string timeSlipText(const Session& session);
// The run table of the last published run (results::runTableText), as `launchwise calc --trace` prints it.
std::string runTableText(const Session& session);

} // namespace lw::app
