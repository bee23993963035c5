// The screenshot command: renders a named screen offscreen into a PNG, with the given or current vehicle.
#pragma once

#include <QByteArray>
#include <iosfwd>
#include <string>
#include <vector>

class QTemporaryFile;
class QWidget;

namespace lw::app::ui {

class MainScreen;

std::vector<std::string> screenshotNames();

// Opens the named screen over the main screen, as its button or menu does, at the size it opens with.
// The main screen itself for "main"; nullptr for an unknown name or a screen not available yet.
QWidget* openNamedScreen(MainScreen& main, const std::string& name);

// The offscreen platform with a 1920 x 1080 desktop, so windows open at their own size rather than at the
// platform's small default screen. `description` receives the screen description; keep it until the
// application object exists.
QByteArray offscreenDesktopPlatform(QTemporaryFile& description);

int screenshotCommand(int argc, char** argv, const std::vector<std::string>& args, const std::string& home,
                      std::ostream& out, std::ostream& err);

} // namespace lw::app::ui
