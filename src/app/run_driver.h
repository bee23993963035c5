// Calculate Performance: the one road every caller takes from the specs to a published run. Weather,
// power curve, input checks, the run itself (a pure function), the run's spec edits, then publishing the
// results into the session, the history entry and the working copy, or the result file of an unattended
// run. Questions and messages go through the Prompter.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "results/history_log.h"
#include "sim/air.h"
#include "sim/input_checks.h"
#include "sim/run_loop.h"
#include "sim/run_params.h"
#include "sim/run_results.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::app {

struct Session;

// What the driver keeps in the session between runs.
struct CalcState {
    sim::CheckMemory checks;
    sim::RunResult last;        // the published trace, summary and graph samples
    bool hasResult = false;     // a run has been published since start
    sim::WeatherResult weather; // the last evaluation
    std::string messageLog;     // the last run's warnings and refusals (unattended mode)
};

// Where the driver writes the entry's vehicle record (with its graph companion) and the working copy.
// Tests and silent callers can replace them.
struct CalcPersistence {
    std::function<bool(app::Session&, base::Prompter&, const results::HistoryEntry&,
                       const std::string& pltText)>
        saveHistoryRecord;
    std::function<bool(app::Session&, base::Prompter&)> saveWorkingCopy;
    // The configuration file that lists the new entry, written once the record and its graph file are.
    std::function<bool(app::Session&, base::Prompter&)> saveConfiguration;
};
CalcPersistence defaultPersistence();

struct CalcOptions {
    // Who calls and what it overrides (prediction weather and wind, chain values, match RPM source). The
    // driver fills in the preferences, the user level and the checks' clutch override.
    sim::RunContext context;
    bool unattended = false;                 // start mode 2: nothing asked, \LapDtOut.txt written, no history
    bool writeHistory = true;                // single runs: history entry and working copy
    std::optional<results::LocalTime> clock; // injected time for the history title
    sim::RunObserver* observer = nullptr;
    sim::RunFunction run;                       // empty: runOnce, the real simulation
    std::optional<CalcPersistence> persistence; // empty: defaultPersistence()
};

struct CalcOutcome {
    int code = sim::kResultRefused;
    bool refusedByChecks = false;
    bool refusedForValue = false;     // a value outside its help-file limits (the message names it)
    bool cancelled = false;           // the user cancelled the run; nothing was changed
    bool matchClutchSwitched = false; // the checks switched a small clutch to the estimate (match flag -1)
    std::string messageLog;
    bool historyWritten = false;
    bool workingCopySaved = false;
    bool writeFailed = false; // the history record, its graph file or the working copy could not be written
                              // (the Prompter was told why)
    bool batchFileWritten = false;
};

CalcOutcome calculatePerformance(app::Session& session, base::Prompter& prompter, const CalcOptions& options);

// The vehicle's file name as history titles and the result file name it.
std::string vehicleFileName(const app::Session& session);

} // namespace lw::app
