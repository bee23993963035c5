// The run button's road through the screens: the starting commands go off, the progress window shows
// the run (Cancel ends it with -1 and leaves everything as it was), and a finished run opens the results
// screen.
#pragma once

#include "app/run_driver.h"

namespace lw::results::ui {
class ResultsScreen;
class ProgressScreen;
} // namespace lw::results::ui

namespace lw::app::ui {

class MainScreen;

struct CalcRouteOptions {
    sim::RunFunction run;                        // empty: the real run
    app::CalcPersistence* persistence = nullptr; // empty: history record and working copy on disk
    // Called with the progress window once it shows (tests press Cancel from here).
    std::function<void(results::ui::ProgressScreen&)> onProgressShown;
};

// Runs Calculate Performance from the main screen; the result code.
int calculateWithScreens(MainScreen& main, const CalcRouteOptions& options = {});

// The main screen's results screen (made on first use).
results::ui::ResultsScreen* resultsScreenOf(MainScreen& main);

// The run button, Calc ET, Open and Save commands on or off.
void setStartingCommands(MainScreen& main, bool enabled);

// Points the main screen's run commands at calculateWithScreens.
void installCalculation(MainScreen& main);

} // namespace lw::app::ui
