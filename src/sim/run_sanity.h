// Plausibility of a run: a result no car can make is never reported as a success. Checked before the time
// steps (the air the car would drive through) and after them (the speeds and marks the run produced); a
// run that fails either ends with result -1 and a message that names what is not physical.
#pragma once

#include <optional>
#include <string>

#include "sim/run_prep.h"
#include "sim/run_results.h"

namespace lw::sim {

// Slip and tire growth allowance over the speed the tallest gear gives at the highest engine RPM.
constexpr double kSpeedAllowance = 1.5;
// The most mean acceleration (in g, from the start to a mark) a result may show: about four times what the
// quickest cars pull over the first 60 ft.
constexpr double kMostMeanAccelerationG = 20;

// What is not physical about a prepared run (air density or correction factor), or nothing.
std::optional<std::string> unphysicalPreparation(const PreparedRun& prepared);

// The highest speed (ft/s) a prepared run can reach: the highest RPM of the engine through the tallest
// gear that the run can reach and the largest tire radius, with kSpeedAllowance, plus any tail wind.
// Nothing when the gearing gives no bound (no forward drive ratio).
std::optional<double> speedBoundFtPerS(const PreparedRun& prepared);

// What is not physical about a finished run (figures or run-table cells that are not numbers, a speed
// above the bound anywhere in the run, a mark at 0.00 s, marks out of time order, a mark reached at more
// than kMostMeanAccelerationG), or nothing.
std::optional<std::string> unphysicalResult(const PreparedRun& prepared, const RunResult& result);

// Ends the run with result -1 and the stopped-run message naming the reason.
void stopAsUnphysical(RunResult& result, const std::string& reason);

// The message for a run that ended without one: it rolled back at the start, or the engine could not be
// evaluated. Nothing for a finished or cancelled run, or one that already says why.
std::optional<RunMessage> silentEndMessage(const RunResult& result);

} // namespace lw::sim
