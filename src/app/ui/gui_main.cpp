#include "app/ui/gui_main.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdlib>
#include <iostream>

#include "app/session.h"

namespace lw::gui {

std::vector<std::string> usageLines() { return {}; }

bool runGuiCommand(int, char**, const std::vector<std::string>&, const std::string&, int&) { return false; }

int runGui(int argc, char** argv, const std::vector<std::string>& words, const std::string& home) {
    (void)home;
    const bool haveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
                             std::getenv("QT_QPA_PLATFORM");
    if (!haveDisplay) {
        std::cerr << "launchwise: no display found (DISPLAY is not set); use a command such as "
                     "'launchwise calc FILE', or run under xvfb-run.\n";
        return 2;
    }
    QApplication app(argc, argv);
    app::Session session;
    session.startMode = app::parseStartMode(words);
    QMainWindow window;
    window.setWindowTitle(" Launchwise Pro v2.0   Korvane");
    window.setCentralWidget(new QLabel(QStringLiteral("Launchwise")));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}

} // namespace lw::gui
