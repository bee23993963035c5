// The example library's windows as the screenshot command shows them.
#pragma once

#include <string>

class QWidget;

namespace lw::app::ui {

class MainScreen;

// "examples": the transmission examples (the engines when there are none); "examples-compare": the
// current vehicle beside the second of them. nullptr for other names.
QWidget* exampleScreenshotTarget(MainScreen& main, const std::string& name);

} // namespace lw::app::ui
