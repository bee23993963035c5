// The match search on the current vehicle: the vehicle goes to the working copy first, the search runs
// over the session's specs, and a match that is stopped, fails or is answered "Return to Old Specs" leaves
// the vehicle exactly as it was (specs, power curve and the unsaved-changes flag).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/run_driver.h"
#include "base/prompter.h"
#include "predict/match_trial.h"

namespace lw::app {

struct Session;

struct MatchHooks {
    sim::RunFunction run; // empty: the real run
    sim::RunObserver* observer = nullptr;
    std::function<void(int pass)> passStarted;
    std::function<bool()> stopped;
    predict::MatchSearch::Chooser choose; // empty keeps the new specs
    bool saveWorkingCopy = true;          // off for the command line, which leaves the program folder alone
};

struct MatchSessionOutcome {
    predict::MatchState state = predict::MatchState::Restore;
    int runs = 0;
    predict::MatchReport report;
    bool finished = false;
    bool notStarted = false; // the working copy could not be written (the prompter was told)
    // Why the match was refused before it started (the vehicle's own values) or its best specs were not
    // kept (a value outside its limits, a run that fails); the prompter was told. Empty otherwise.
    std::string refusal;
};

// The reason the specs cannot be the vehicle a match leaves: a value outside its limits, or a run the way
// the run button runs them that is refused or fails. Nothing when they run. The session is as it was
// afterwards.
std::optional<std::string> matchedSpecsProblem(Session& session, const spec::SpecTable& specs,
                                               const spec::PowerCurveTable& table);

MatchSessionOutcome matchOnSession(Session& session, base::Prompter& prompter, const MatchHooks& hooks);

// The matched vehicle as it races: the session's specs with the vehicle's own race length and shift RPMs
// (predict::ownRaceSpecs), calculated the way the run button calculates, with its checks and messages, but
// published nowhere: the session's specs, curve, results and check memory are as they were afterwards.
struct OwnRacePrediction {
    CalcOutcome outcome;
    sim::RunResult run; // the run made (its trace, marks and summary)
    std::string slip;   // the time slip; empty when the run was refused or failed
};
OwnRacePrediction predictOwnRace(Session& session, base::Prompter& prompter, const spec::SpecTable& own);

} // namespace lw::app
