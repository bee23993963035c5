// The match search's loop: each trial run goes the way of Calculate Performance (weather, power curve, the
// checks before a run, the run and the spec edits it hands back) but silently and without touching any
// published result, history or file, so the search can run over any spec table and any run function.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/prompter.h"
#include "predict/match_search.h"
#include "sim/input_checks.h"
#include "sim/run_loop.h"
#include "sim/run_params.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::predict {

struct TrialOutcome {
    sim::RunResult result;
    bool refusedByChecks = false;
    bool clutchSwitched = false; // the checks put a small clutch on the program's estimate
};

struct TrialSettings {
    sim::RunContext
        context; // caller becomes the match search; preferences and user level as the user has them
    int airDensityPreference = 0;
};

// One trial run over the specs as they stand; the checks and the run may change them (clutch switch,
// converter loosened, duplicate curve RPMs).
TrialOutcome matchTrial(spec::SpecTable& specs, spec::PowerCurveTable& table, const sim::RunFunction& run,
                        const TrialSettings& settings, sim::CheckMemory& memory, base::Prompter& prompter,
                        sim::RunObserver* observer);

struct MatchLoop {
    sim::RunFunction run; // empty: the real run
    TrialSettings settings;
    sim::CheckMemory* checks = nullptr; // empty: a memory of the loop's own
    sim::RunObserver* observer = nullptr;
    std::function<void(int pass)> passStarted; // the progress window's pass number
    std::function<bool()> stopped;             // the user pressed Cancel
    MatchSearch::Chooser choose;               // the results screen; empty keeps the new specs
    // Why the best specs found cannot be kept (a value outside its limits, a run that fails), or nothing.
    // Asked before the results are offered; a reason restores the old specs.
    std::function<std::optional<std::string>(const spec::SpecTable&, const spec::PowerCurveTable&)> verdict;
};

struct MatchOutcome {
    MatchState state = MatchState::Restore;
    int runs = 0;
    MatchReport report;
    bool finished = false; // the search reached its results (the chooser was asked)
    std::string refusal;   // the verdict's reason: the results were not offered, the old specs come back
};

// Runs the whole match over the specs in place. The caller puts the old specs back for Stopped and Restore.
MatchOutcome runMatch(spec::SpecTable& specs, spec::PowerCurveTable& table, base::Prompter& prompter,
                      const MatchLoop& loop);

} // namespace lw::predict
