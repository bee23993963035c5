// The Qt side of the launchwise executable: the program's windows and the commands that need Qt.
#pragma once

#include <string>
#include <vector>

#include "base/prompter.h"

namespace lw::gui {

// Usage lines of the commands that need Qt (for --help).
std::vector<std::string> usageLines();

// Runs a command that needs Qt (such as screenshot); false when words[0] is not one of them.
bool runGuiCommand(int argc, char** argv, const std::vector<std::string>& words, const std::string& home,
                   int& exitCode);

// Lets the command line's print command draw with the program's page painter.
void installPrintBackend();

// Opens the program. words are the remaining command-line words ("/E", "/M").
int runGui(int argc, char** argv, const std::vector<std::string>& words, const std::string& home);

} // namespace lw::gui

namespace lw::app {
struct Session;
} // namespace lw::app

namespace lw::base {
class Prompter;
}

namespace lw::gui {
// Start mode 2: calculates once with the started-up session and returns (no window, no question).
void runUnattended(app::Session& session, base::Prompter& prompter);
} // namespace lw::gui
