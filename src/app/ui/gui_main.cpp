/*
 * Runs the Qt-based commands and starts the program, either windowed or unattended. runGuiCommand
 * handles manual-pdf and screenshot before any window exists. runGui parses the start mode and
 * takes the unattended path with a logging prompter and no windows. Otherwise it needs a display,
 * prepares the program folder and assembles the main screen through makeMainScreen. It shows a
 * splash for 1.5 s, then bringUp enables the screen, the incomplete-install warning appears and
 * any vehicle file given opens.
 */
#include "app/ui/gui_main.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplashScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/engine_link.h"
#include "app/program_folder.h"
#include "app/run_button.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/ui/library_commands.h"
#include "app/ui/link_commands.h"
#include "app/ui/main_screen.h"
#include "app/ui/manual_pdf.h"
#include "app/ui/match_commands.h"
#include "app/ui/prediction_commands.h"
#include "app/ui/run_route.h"
#include "app/ui/screenshot.h"
#include "base/build_info.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "platform/print_image.h"
#include "platform/qt_prompter.h"

namespace lw::gui {

// Returns true when it handled the words, with exitCode set; false tells the caller to go on. For
// manual-pdf, --images and --pages take the next word and the rest are positional: "manual-pdf
// a.md out.pdf --pages p.txt" gives two files and a pages path. A trailing --pages with nothing
// after it is counted as a file.
bool runGuiCommand(int argc, char** argv, const std::vector<std::string>& words, const std::string& home,
                   int& exitCode) {
    if (!words.empty() && words[0] == "manual-pdf") {
        // Build step: the user manual's PDF from its Markdown, and the page each cited section starts on.
        std::vector<std::string> files;
        std::string images, pages;
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "--images" && i + 1 < words.size())
                images = words[++i];
            else if (words[i] == "--pages" && i + 1 < words.size())
                pages = words[++i];
            else
                files.push_back(words[i]);
        }
        if (files.size() != 2) {
            std::cerr
                << "usage: launchwise manual-pdf MANUAL.md OUT.pdf [--images DIR] [--pages PAGES.TXT]\n";
            exitCode = 2;
            return true;
        }
        const std::filesystem::path markdown = files[0];
        // Set before the QApplication is built, so the PDF is made without any display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const auto manual = app::ui::writeManualPdf(
            markdown, images.empty() ? markdown.parent_path() : std::filesystem::path(images), files[1]);
        std::string why = manual.error;
        // The pages file is written only after a good PDF and only when asked for. A write failure
        // fills why, which makes the exit code 1.
        if (manual.ok && !pages.empty() &&
            !base::writeFileAtomic(pages, base::joinCrLf(spec::manualPagesLines(manual.sections)), &why))
            std::cerr << "launchwise: " << why << "\n";
        exitCode = manual.ok && why.empty() ? 0 : 1;
        if (!manual.ok) std::cerr << "launchwise: manual: " << manual.error << "\n";
        return true;
    }
    if (words.empty() || words[0] != "screenshot") return false;
    // The screenshot command gets the words after its name.
    exitCode = app::ui::screenshotCommand(
        argc, argv, std::vector<std::string>(words.begin() + 1, words.end()), home, std::cout, std::cerr);
    return true;
}

// Returns false only when no folder was found, after printing every install problem. The
// incomplete-install text is built only when a place for it is given.
bool prepareFolder(app::Session& session, const std::string& home, std::string* incomplete) {
    app::InstallReport report;
    session.programFolder = app::prepareProgramFolder(home, &report);
    for (const auto& p : report.problems)
        std::cerr << "launchwise: " << p << "\n";
    if (session.programFolder.empty()) {
        std::cerr << "launchwise: no program folder (use --home DIR)\n";
        return false;
    }
    if (incomplete) *incomplete = app::incompleteInstallText(report, session.programFolder);
    session.dataRoot = session.programFolder;
    return true;
}

std::unique_ptr<app::ui::MainScreen> makeMainScreen(app::Session& session, base::Prompter& prompter) {
    auto main = std::make_unique<app::ui::MainScreen>(session, prompter, app::ui::MainScreen::Options{});
    app::ui::installLibraryCommands(*main);
    app::ui::installLinkCommands(*main);
    app::ui::installCalculation(*main);
    app::ui::installPredictionCommands(*main);
    app::ui::installMatch(*main);
    // The reporter captures the prompter by reference, so the prompter must outlive the main
    // screen. runGui declares it first. Line breaks are turned into base::kCr for the message box.
    platform::setPrintProblemReporter([&prompter](QWidget*, const QString& text) {
        QString t = text;
        t.replace('\n', base::kCr);
        prompter.message(t.toStdString(), "Print", base::Icon::Warning);
    });
    return main;
}

void bringUp(app::ui::MainScreen& main) {
    // Undoes the disabling done while the splash showed.
    main.setEnabled(true);
    main.activateWindow();
    main.activate();
    main.specButton(0)->setFocus();
}

namespace {

// Drawn in code at a fixed 520×300, so the splash needs no image file.
QPixmap splashPicture() {
    QPixmap pm(520, 300);
    pm.fill(QColor("#14213d"));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A strip of track with the finish-line stripes.
    p.fillRect(0, 210, 520, 90, QColor("#3a3a3a"));
    for (int x = 0; x < 520; x += 40)
        p.fillRect(x, 252, 22, 5, QColor("#f0f0f0"));
    p.fillRect(440, 210, 8, 90, QColor("#fca311"));
    p.setPen(QColor("#fca311"));
    QFont f("DejaVu Sans", 30, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, 50, 520, 60), Qt::AlignCenter, "Launchwise Pro");
    p.setPen(QColor("#e5e5e5"));
    p.setFont(QFont("DejaVu Sans", 13));
    p.drawText(QRect(0, 115, 520, 30), Qt::AlignCenter, "Version 2.0   Korvane");
    p.drawText(QRect(0, 150, 520, 30), Qt::AlignCenter, "Drag-racing performance prediction");
    return pm;
}

} // namespace

int runGui(int argc, char** argv, const std::vector<std::string>& words, const std::string& home,
           const std::string& vehicleFile) {
    app::Session session;
    // A path such as /home/Eddie/... holds "/E" but is no switch.
    session.startMode = vehicleFile.empty() ? app::parseStartMode(words) : app::StartMode::Normal;
    // Taken before anything can change the working folder.
    std::error_code ec;
    const std::filesystem::path given =
        vehicleFile.empty() ? std::filesystem::path() : std::filesystem::absolute(vehicleFile, ec);

    // Returns 2 when no program folder is found, and 0 otherwise, whatever the logged messages
    // say.
    if (session.startMode == app::StartMode::Unattended) {
        // The unattended run shows no window and waits for no one: every question takes its default.
        if (!prepareFolder(session, home)) return 2;
        base::LoggingPrompter prompter;
        app::startUp(session, prompter);
        // The engine program handed over its curve: it replaces the engine before the run.
        static_cast<void>(app::readTransferFile(session, prompter));
        runUnattended(session, prompter);
        for (const auto& p : prompter.log())
            std::cerr << "launchwise: " << p.text << "\n";
        return 0;
    }

    // Any one of the three variables counts; QT_QPA_PLATFORM lets an offscreen platform run
    // without a display.
    const bool haveDisplay =
        std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
    if (!haveDisplay) {
        std::cerr << "launchwise: no display found (DISPLAY is not set); use a command such as "
                     "'launchwise calc FILE', or run under xvfb-run.\n";
        return 2;
    }
    QApplication app(argc, argv);
    app.setApplicationName("Launchwise");
    // Lets a Wayland desktop match the windows to the installed launcher and its icon.
    QGuiApplication::setDesktopFileName(base::kAppId);
    std::string incomplete;
    if (!prepareFolder(session, home, &incomplete)) return 2;
    platform::QtPrompter prompter;
    // Declared after the prompter, so it is destroyed before the prompter its print reporter
    // refers to.
    const std::unique_ptr<app::ui::MainScreen> screen = makeMainScreen(session, prompter);
    app::ui::MainScreen& main = *screen;

    QSplashScreen splash(splashPicture());
    splash.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Shown disabled behind the splash with a wait cursor until the timer fires.
    main.setEnabled(false);
    main.showMaximized();
    splash.raise();
    // The lambda captures locals by reference, which holds because app.exec runs inside this call.
    // Using main as context drops the timer if the screen goes away.
    QTimer::singleShot(1500, &main, [&] {
        splash.close();
        QApplication::restoreOverrideCursor();
        bringUp(main);
        // The program runs without the files it could not copy; the racer hears why before using it.
        if (!incomplete.empty()) prompter.message(incomplete, "Program Folder", base::Icon::Warning);
        // The vehicle file is opened only once the screen is up and any warning has been shown.
        if (!given.empty()) app::ui::openVehicleFile(main, given);
    });
    return app.exec();
}

} // namespace lw::gui

namespace lw::gui {

void runUnattended(app::Session& session, base::Prompter& prompter) {
    app::runUnattendedCalculation(session, prompter);
}

} // namespace lw::gui
