// Connects the main screen's File Open and Save As to the vehicle library and save screens.
#pragma once

#include <filesystem>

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

// Opens a vehicle file named from outside the program (its command line, a file manager) into the main
// screen, unsaved-changes question first (Yes: the save screen, and the file once saved). True when opened.
bool openVehicleFile(MainScreen& main, const std::filesystem::path& file);

} // namespace lw::app::ui
