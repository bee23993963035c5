/*
 * Builds the data-logger import screen and installs the main screen's link commands.
 * openImportScreen takes a file, asking with a dialog when none is given, and remembers the file's
 * folder in the session. It then replaces any earlier import screen and gives the new one its help
 * and print callbacks. A finished import brings the main screen up to date.
 */
#include "app/ui/link_commands.h"

#include <QFileInfo>

#include "app/ui/main_screen.h"
#include "link/ui/engine_switch.h"
#include "link/ui/import_screen.h"
#include "platform/dialogs.h"
#include "platform/print_image.h"
#include "spec/help_pages.h"
#include "spec/ui/help_viewer.h"

namespace lw::app::ui {

link::ui::ImportScreen* openImportScreen(MainScreen& main, const QString& chosen) {
    Session& s = main.session();
    QString file = chosen;
    if (file.isEmpty()) {
        // The dialog starts in the last import's folder, or in the program folder before any
        // import. A cancelled dialog opens nothing.
        const QString folder = s.screens.loggerFolder.empty()
                                   ? QString::fromStdString(s.programFolder.string())
                                   : QString::fromStdString(s.screens.loggerFolder);
        file = platform::chooseFileToOpen(
            &main, QObject::tr("Import Data Logger File"), folder,
            QObject::tr("Data logger files (*.csv *.txt *.dat *.log);;All files (*)"));
        if (file.isEmpty()) return nullptr;
    }
    s.screens.loggerFolder = QFileInfo(file).absolutePath().toStdString(); // the next import starts there
    if (auto* old = main.findChild<link::ui::ImportScreen*>("importScreen", Qt::FindDirectChildrenOnly)) {
        old->close();
        old->deleteLater();
    }
    auto* screen = new link::ui::ImportScreen(s, main.prompter(), file.toStdString(), &main);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->openHelp = [screen, &s] {
        spec::ui::HelpViewer::open(s.programFolder, spec::numberedHelp(550), screen);
    };
    // With setupFirst only the printer choice runs and nothing prints; without it the window's
    // image is printed.
    screen->printScreen = [screen](bool setupFirst) {
        if (setupFirst && !platform::choosePrinter(screen)) return;
        if (!setupFirst) platform::printWindowImage(*screen);
    };
    QObject::connect(screen, &link::ui::ImportScreen::imported, &main, [&main] { main.activate(); });
    screen->activate();
    screen->show();
    screen->raise();
    screen->activateWindow();
    return screen;
}

void installLinkCommands(MainScreen& main) {
    main.importLoggerFile = [&main] { openImportScreen(main); };
    link::ui::switchScreenHelp() = [&main](QWidget* parent) {
        spec::ui::HelpViewer::open(main.session().programFolder, spec::namedHelp("helpsn"), parent);
    };
    main.returnToEngineProgram = [&main](bool askRestart) {
        link::ui::returnToEngineProgram(main.session(), main.prompter(), &main, askRestart);
    };
}

} // namespace lw::app::ui
