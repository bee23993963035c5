// Connects the main screen's File Open and Save As to the vehicle library and save screens.
#pragma once

namespace lw::app::ui {
class MainScreen;
}

namespace lw::files::ui {

class LibraryScreen;
class SaveScreen;

// Opens the library (made anew each time) and shows it; the main screen refreshes after an open.
LibraryScreen* openLibraryScreen(app::ui::MainScreen& main);
SaveScreen* openSaveScreen(app::ui::MainScreen& main);

void installLibraryCommands(app::ui::MainScreen& main);

} // namespace lw::files::ui
