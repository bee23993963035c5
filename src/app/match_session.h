// The match search on the current vehicle: the vehicle goes to the working copy first, the search runs
// over the session's specs, and a match that is stopped, fails or is answered "Return to Old Specs" leaves
// the vehicle exactly as it was (specs, power curve and the unsaved-changes flag).
#pragma once

#include <functional>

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

} // namespace lw::app
