// The main screen's commands that bring data in from outside: the data-logger import.
#pragma once

#include <QString>

namespace lw::link::ui {
class ImportScreen;
}

namespace lw::app::ui {

class MainScreen;

// Opens the import screen on a logger file (the file dialog when file is empty).
link::ui::ImportScreen* openImportScreen(MainScreen& main, const QString& file = {});
void installLinkCommands(MainScreen& main);

} // namespace lw::app::ui
