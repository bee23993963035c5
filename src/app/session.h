// All program state of one program run: the spec table, the power-curve table, the current-file state,
// preferences, configuration, run modes and published results. Created at start and passed by reference;
// tests make as many as they like. Each feature keeps its own state in a struct of its own header and
// adds one member here.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_state.h"
#include "files/baseline_table.h"
#include "files/configuration.h"
#include "files/preferences.h"

#include "app/prediction.h"
#include "app/run_driver.h"
#include "predict/chain_run.h"
#include "results/results_view.h"
#include "spec/power_curve_editor.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::app {

enum class StartMode { Normal = 0, FromEngineProgram = 1, Unattended = 2 };

// Start mode from the command-line words: "/E" gives 1, "/E" with "/M" gives 2, otherwise 0.
StartMode parseStartMode(const std::vector<std::string>& args);

// The current vehicle and the files its other parts came from.
struct CurrentFileState {
    std::filesystem::path vehiclePath; // full path of the current vehicle file
    std::string displayName;           // vehicle path relative to LWPFiles, upper case
    std::string parentFolder;          // folder name holding the current vehicle
    std::string vehicleComment;
    std::string dialInComment;
    std::string throttleStopComment;
    std::string engineComment;
    std::string dialInFile;       // relative to DIALIN
    std::string throttleStopFile; // relative to THRTLSTP
    std::string engineFile;       // relative to ENGINE (or XENGINE for an example engine)
};

struct Session {
    StartMode startMode = StartMode::Normal;
    std::filesystem::path programFolder; // the program folder: data tree and the files the program writes
    std::filesystem::path dataRoot;      // where LWPFiles and the other data folders are looked up

    spec::SpecTable specs;
    spec::PowerCurveTable curveTable;
    CurrentFileState current;
    bool specsChanged = false;
    bool beginnerLevel = false;
    // Barometer, temperature, dew point and elevation a curve brought in from outside was measured in
    // (an older vehicle file, a transferred curve); empty when none was.
    std::optional<std::array<std::string, 4>> storedWeather;
    std::string engineProgramTitle; // the engine program's window, once a transfer named it

    files::Configuration config;           // lwpcnfg.kvn, read at start and written at exit
    files::HistoryFields historyOnDisk;    // config's history as this copy last read or wrote it
    files::Preferences prefs;              // pref
    files::BaselineTable baseline;         // baseplot.kvn
    spec::EngineScreenState engineScreens; // the engine screens' graph comment and once-per-run notice
    ScreenState screens;                   // once-per-run notices and remembered values of the screens
    bool configReadErrorShown = false;     // the settings read-error message is shown once per program run
    app::CalcState calc;                   // checks' memory, published run results
    results::ResultsState resultsView;     // results screen and calculation progress
    app::PredictionState prediction;       // dial-in and throttle-stop screens: factor, mode, shown results
    predict::ChainState chain;             // the last completed chain or auto-optimise
};

} // namespace lw::app
