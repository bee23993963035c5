// Connects the main screen's File Open and Save As to the vehicle library and save screens.
#pragma once

namespace lw::files::ui {
class LibraryScreen;
class SaveScreen;
} // namespace lw::files::ui

namespace lw::app::ui {

class MainScreen;

// Opens the library (made anew each time) and shows it; the main screen refreshes after an open.
files::ui::LibraryScreen* openLibraryScreen(MainScreen& main);
files::ui::SaveScreen* openSaveScreen(MainScreen& main);

void installLibraryCommands(MainScreen& main);

} // namespace lw::app::ui
