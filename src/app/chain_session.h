// A chain or auto-optimise started from the chain screen or the command line: the checks of the chain
// menu's rows, the working copy saved first, the calculate driver's checks once, then every condition
// (see predict/chain_run.h). The series is published into the session (ranked rows, or the chain results
// file) only when it completes: a cancelled or refused series changes nothing. The session's specs are
// never written by a condition, so nothing has to be reloaded afterwards.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "base/prompter.h"
#include "predict/chain_run.h"
#include "results/history_log.h"
#include "sim/run_loop.h"

namespace lw::app {

struct Session;

struct ChainCalcOptions {
    predict::ChainMode mode = predict::ChainMode::Optimise;
    int threads = 0; // 0: every core
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(long done, long total)> progress; // on the calling thread; may set cancel
    int progressEveryMs = 20;
    std::optional<results::LocalTime> clock; // titles of the ranked rows
    sim::RunFunction run;                    // empty: the real run
    // Saves the working copy before the series (empty: the vehicle file's working-copy save). Tests
    // without a program folder pass one that does nothing.
    std::function<bool(Session&, base::Prompter&)> saveWorkingCopy;
    // A definition made elsewhere (the command line) instead of the chain menu's rows.
    std::optional<predict::ChainDefinition> definition;
    bool writeResultsFile = true; // a chain writes \ChainRes.txt in the program folder
};

struct ChainCalcOutcome {
    bool completed = false;
    bool cancelled = false;
    bool refused = false;     // the rows, the checks or the many-conditions question stopped it
    bool writeFailed = false; // the chain results file could not be written (the user was told)
    long total = 0;
    long conditionsRun = 0;
    std::string message;          // why it was refused
    predict::ChainOutcome series; // what the series found (also when it is not published)
};

ChainCalcOutcome runChainCalculation(Session& session, base::Prompter& prompter,
                                     const ChainCalcOptions& options);

// The grid the results screen shows after a series: the ranked rows, or the chain results file.
predict::ChainGrid chainResultsGrid(const Session& session);

} // namespace lw::app
