/*
 * Connects the main screen's Open and Save As to the library and save screens, each made anew as a
 * direct child of the main screen after any earlier one is closed. A finished open or save brings
 * the main screen up to date through activate. Every lambda installed here holds a reference to
 * main, so it must outlive them.
 */
#include "app/ui/library_commands.h"

#include "app/library_actions.h"
#include "app/ui/main_screen.h"
#include "files/ui/file_screen_parts.h"
#include "files/ui/library_screen.h"
#include "files/ui/save_screen.h"
#include "spec/ui/help_viewer.h"

namespace lw::app::ui {

namespace {

// An earlier screen is found only if it carries name as its object name; it is closed and deleted
// later, so at most one stays. The new screen deletes itself on close.
template <class Screen> Screen* reuse(MainScreen& main, const char* name) {
    if (auto* old = main.findChild<Screen*>(name, Qt::FindDirectChildrenOnly)) {
        old->close();
        old->deleteLater();
    }
    auto* s = new Screen(main.session(), main.prompter(), &main);
    s->setAttribute(Qt::WA_DeleteOnClose);
    return s;
}

} // namespace

files::ui::LibraryScreen* openLibraryScreen(MainScreen& main) {
    auto* lib = reuse<files::ui::LibraryScreen>(main, "libraryScreen");
    QObject::connect(lib, &files::ui::LibraryScreen::vehicleOpened, &main, [&main] { main.activate(); });
    lib->saveInstead = [&main] { openSaveScreen(main); };
    lib->activate();
    lib->show();
    lib->raise();
    lib->activateWindow();
    return lib;
}

files::ui::SaveScreen* openSaveScreen(MainScreen& main) {
    auto* save = reuse<files::ui::SaveScreen>(main, "saveScreen");
    QObject::connect(save, &files::ui::SaveScreen::vehicleSaved, &main, [&main] { main.activate(); });
    save->activate();
    save->show();
    save->raise();
    save->activateWindow();
    return save;
}

bool openVehicleFile(MainScreen& main, const std::filesystem::path& file) {
    const auto saveCurrent = [&main] {
        bool saved = false;
        files::ui::SaveScreen* save = openSaveScreen(main);
        const auto heard =
            QObject::connect(save, &files::ui::SaveScreen::vehicleSaved, save, [&saved] { saved = true; });
        save->exec();
        QObject::disconnect(heard); // saved is gone once this returns; the screen may outlive it
        return saved;
    };
    // saveCurrent shows the save screen modally and reports whether a save happened. On false
    // nothing is opened and the main screen is left as it was.
    if (!app::openGivenVehicle(main.session(), main.prompter(), file, saveCurrent)) return false;
    main.activate();
    return true;
}

void installLibraryCommands(MainScreen& main) {
    files::ui::fileScreensHelp() = [&main](const spec::HelpTopic& topic, QWidget* parent) {
        spec::ui::HelpViewer::open(main.session().programFolder, topic, parent);
    };
    main.openVehicle = [&main] { openLibraryScreen(main); };
    main.saveVehicleAs = [&main] { openSaveScreen(main); };
}

} // namespace lw::app::ui
