// The run button's road through the screens: the starting commands go off, the progress window shows
// the run (Cancel ends it with -1 and leaves everything as it was), and a finished run opens the results
// screen.
#pragma once

#include "sim/calc_driver.h"

namespace lw::app::ui {
class MainScreen;
}

namespace lw::results::ui {

class ResultsScreen;
class ProgressScreen;

struct CalcRouteOptions {
    sim::RunFunction run;                        // empty: the real run
    sim::CalcPersistence* persistence = nullptr; // empty: history record and working copy on disk
    // Called with the progress window once it shows (tests press Cancel from here).
    std::function<void(ProgressScreen&)> onProgressShown;
};

// Runs Calculate Performance from the main screen; the result code.
int calculateWithScreens(app::ui::MainScreen& main, const CalcRouteOptions& options = {});

// The main screen's results screen (made on first use).
ResultsScreen* resultsScreenOf(app::ui::MainScreen& main);

// The run button, Calc ET, Open and Save commands on or off.
void setStartingCommands(app::ui::MainScreen& main, bool enabled);

// Points the main screen's run commands at calculateWithScreens.
void installCalculation(app::ui::MainScreen& main);

} // namespace lw::results::ui
