// The Qt side of the screens program (launchwise-gui): the program's windows and the commands that need Qt.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/prompter.h"

namespace lw::app {
struct Session;
namespace ui {
class MainScreen;
}
} // namespace lw::app

namespace lw::gui {

// Runs a command that needs Qt (such as screenshot); false when words[0] is not one of them.
bool runGuiCommand(int argc, char** argv, const std::vector<std::string>& words, const std::string& home,
                   int& exitCode);

// Lets the command line's print command draw with the program's page painter.
void installPrintBackend();

// Opens the program. words are the remaining command-line words ("/E", "/M"); vehicleFile (checked by
// cli::readStartWords, then words hold no switch) is opened once the main screen is up, as the library's
// Open opens a vehicle.
int runGui(int argc, char** argv, const std::vector<std::string>& words, const std::string& home,
           const std::string& vehicleFile = {});

// The program folder of home (or the default one) made ready, its install problems on stderr; false when
// there is none. incomplete (when given) receives what the racer is told about delivered files that could
// not be copied, or nothing.
bool prepareFolder(app::Session& session, const std::string& home, std::string* incomplete = nullptr);
// The main screen as the program opens it, every command installed and print problems told through the
// prompter. Shown by the caller, then brought up with bringUp.
std::unique_ptr<app::ui::MainScreen> makeMainScreen(app::Session& session, base::Prompter& prompter);
// The main screen takes over once the splash is gone: enabled, active, start-up run, Engine focused.
void bringUp(app::ui::MainScreen& main);

// Start mode 2: calculates once with the started-up session and returns (no window, no question).
void runUnattended(app::Session& session, base::Prompter& prompter);
} // namespace lw::gui
