// The match search on the current vehicle: the vehicle goes to the working copy first, the search runs
// over the session's specs, and a match that is stopped, fails or is answered "Return to Old Specs" leaves
// the vehicle exactly as it was (specs, power curve and the unsaved-changes flag).
#pragma once

#include <functional>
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
};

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
