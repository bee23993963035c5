/*
 * Opens the vehicle library and save screens as children of the main screen and connects them to
 * File Open and Save As. Each open closes and schedules the deletion of an earlier screen with the
 * same object name. It then makes a new screen that deletes itself when closed, connects its
 * signal to refresh the main screen, calls activate() and brings the screen to the front.
 */
#include "files/ui/library_commands.h"

#include "app/ui/main_screen.h"
#include "files/ui/library_screen.h"
#include "files/ui/save_screen.h"

namespace lw::files::ui {

namespace {

// Searches only the main screen's direct children, by object name; the library screen sets
// "libraryScreen" in its own constructor. deleteLater lets an old screen finish any event it is
// still handling.
template <class Screen> Screen* reuse(app::ui::MainScreen& main, const char* name) {
    if (auto* old = main.findChild<Screen*>(name, Qt::FindDirectChildrenOnly)) {
        old->close();
        old->deleteLater();
    }
    auto* s = new Screen(main.session(), main.prompter(), &main);
    s->setAttribute(Qt::WA_DeleteOnClose);
    return s;
}

} // namespace

LibraryScreen* openLibraryScreen(app::ui::MainScreen& main) {
    auto* lib = reuse<LibraryScreen>(main, "libraryScreen");
    QObject::connect(lib, &LibraryScreen::vehicleOpened, &main, [&main] { main.activate(); });
    // Choosing to save instead of opening over changes brings up a fresh save screen.
    lib->saveInstead = [&main] { openSaveScreen(main); };
    lib->activate();
    lib->show();
    lib->raise();
    lib->activateWindow();
    return lib;
}

SaveScreen* openSaveScreen(app::ui::MainScreen& main) {
    auto* save = reuse<SaveScreen>(main, "saveScreen");
    QObject::connect(save, &SaveScreen::vehicleSaved, &main, [&main] { main.activate(); });
    save->activate();
    save->show();
    save->raise();
    save->activateWindow();
    return save;
}

void installLibraryCommands(app::ui::MainScreen& main) {
    main.openVehicle = [&main] { openLibraryScreen(main); };
    main.saveVehicleAs = [&main] { openSaveScreen(main); };
}

} // namespace lw::files::ui
