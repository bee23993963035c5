// The dial-in and throttle-stop predictions over the session: each column's run goes through Calculate
// Performance with that column's weather and wind, and only the run in the coming weather of a prediction
// the racer asked for enters the test history (the previous runs' re-runs and the weather screen's live
// refreshes never do, so a racer's own runs are not pushed out of it).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/run_driver.h"
#include "base/prompter.h"
#include "files/vehicle_file.h"
#include "predict/prediction_menu.h"
#include "predict/prediction_run.h"
#include "spec/spec_metadata.h"

namespace lw::app {

struct Session;

// What the session keeps of the predictions between screens.
struct PredictionState {
    std::optional<double> factor;              // the current throttle-stop factor (program-wide)
    bool oneRun = false;                       // throttle-stop mode of the screen
    bool instantHelpTipShown = false;          // once per program run
    std::array<bool, 2> leftOverNoticeShown{}; // per kind: 0 Dial In, 1 Throttle Stop
    std::array<std::string, 2> shown{};        // the result label of each kind
};

struct PredictionRunOptions {
    // The weather screen's refresh: no history entry at all.
    bool live = false;
    sim::RunObserver* observer = nullptr;
    sim::RunFunction run;                       // empty: the real simulation
    std::optional<CalcPersistence> persistence; // empty: history and working copy on disk
    // Called after each column's run (the screen keeps its window alive and offers Cancel).
    std::function<void()> afterRun;
};

// Runs the prediction of the session's dial-in or throttle-stop menu. Remembers a two-run factor as the
// current factor and, in one-run mode, takes the typed one.
predict::PredictionOutcome runSessionPrediction(Session& session, base::Prompter& prompter,
                                                predict::PredictionKind kind,
                                                const PredictionRunOptions& options = {});

// The menu-8 help file (both kinds read it) as screen metadata, page references resolved.
spec::ScreenMetadata predictionMetadata(const std::filesystem::path& programFolder);
const spec::HelpFileLayout& predictionHelpLayout();

// The caption a spec shows: the weather captions follow the weather method, the rest come from the
// help file (the Predicted and Run 2 columns take Run 1's).
std::string predictionSpecCaption(const spec::ScreenMetadata& meta, int weatherMethod, int spec);

// Loading the throttle-stop menu: one-run mode when the result cell holds the factor marker, which then
// becomes the factor cell and the current factor.
void loadThrottleStopMode(Session& session);
// Storing it: in one-run mode the result cell takes the marker, else it is left blank.
void storeThrottleStopMode(Session& session);

// The text the prediction screen's result label (and the weather screen's copy of it) shows.
std::string& shownPrediction(Session& session, predict::PredictionKind kind);

// The comment and current file name of a kind.
std::string& kindComment(Session& session, predict::PredictionKind kind);
std::string& kindFileName(Session& session, predict::PredictionKind kind);
files::FileKind fileKindOf(predict::PredictionKind kind);

// File, Save: with no current name the message; else the kind's file under its current name.
bool savePredictionFile(Session& session, base::Prompter& prompter, predict::PredictionKind kind);

} // namespace lw::app
