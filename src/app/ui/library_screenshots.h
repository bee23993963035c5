// The library, save, progress and results screens as the screenshot command shows them.
#pragma once

#include <string>

class QWidget;

namespace lw::app::ui {

class MainScreen;

// Opens the named screen from the main screen in a state worth looking at (the library with the current
// vehicle previewed, the results of a run of the current vehicle); nullptr when it cannot be shown.
QWidget* libraryScreenshotTarget(MainScreen& main, const std::string& name);
// The graph of a logged pass (imported into the history) next to the vehicle's predicted run.
QWidget* loggerGraphScreenshot(MainScreen& main);

} // namespace lw::app::ui
