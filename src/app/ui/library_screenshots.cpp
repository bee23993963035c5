#include "app/ui/library_screenshots.h"

#include <QDir>
#include <QListWidget>
#include <QTemporaryFile>
#include <cmath>
#include <utility>

#include "app/history_actions.h"
#include "app/import_session.h"
#include "app/run_driver.h"
#include "app/ui/library_commands.h"
#include "app/ui/main_screen.h"
#include "app/ui/run_route.h"
#include "base/text_number.h"
#include "files/file_paths.h"
#include "files/library.h"
#include "files/ui/library_screen.h"
#include "files/ui/save_screen.h"
#include "results/ui/graph_screen.h"
#include "results/ui/history_screen.h"
#include "results/ui/progress_screen.h"
#include "results/ui/results_screen.h"
#include "spec/catalogue.h"

namespace lw::app::ui {

namespace {

// The graph as it first opens, without waiting on the set-up window; the set-up stays on the graph's menus.
results::ui::GraphScreen* graphWithoutSetUp(results::ui::ResultsScreen& r) {
    auto setUp = std::exchange(r.chooseGraphSetup, nullptr);
    results::ui::GraphScreen* g = r.openGraph();
    r.chooseGraphSetup = setUp;
    if (g) g->chooseSetup = setUp;
    return g;
}

} // namespace

QWidget* libraryScreenshotTarget(MainScreen& main, const std::string& name) {
    if (name == "library") {
        files::ui::LibraryScreen* lib = openLibraryScreen(main);
        const std::string current = files::fileNamePart(main.session().current.displayName);
        int row = -1;
        for (int i = 0; i < lib->fileList()->count(); ++i)
            if (lib->fileList()->item(i)->text().compare(QString::fromStdString(current),
                                                         Qt::CaseInsensitive) == 0)
                row = i;
        if (row < 0 && lib->fileList()->count() > 0) row = 0;
        if (row >= 0) lib->chooseFile(row);
        return lib;
    }
    if (name == "save") return openSaveScreen(main);
    if (name == "progress") {
        auto* p = new results::ui::ProgressScreen(&main);
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->setForm(results::ProgressForm::Plain);
        p->show();
        p->markReached(660);
        p->progress(0.6);
        return p;
    }
    if (name == "results") {
        // A last run to compare with: the same vehicle 200 lb heavier.
        app::Session& s = main.session();
        const spec::SpecTable specs = s.specs;
        const bool changed = s.specsChanged;
        s.specs.set(spec::kVehicleWeight, base::plain(s.specs.value(spec::kVehicleWeight) + 200));
        app::calculatePerformance(s, main.prompter(), app::CalcOptions{});
        s.specs = specs;
        s.specsChanged = changed;
        if (app::ui::calculateWithScreens(main) <= 0) return nullptr;
        auto* r = app::ui::resultsScreenOf(main);
        // Maximised on a desktop it fills the desktop; the picture shows the size it opens with.
        r->showNormal();
        return r;
    }
    if (name == "history" || name == "graph") {
        // Three runs of the vehicle: 250 lb heavier, 120 lb heavier, then as it is; the two older ones
        // are marked for the graph and named as a racer would.
        app::Session& s = main.session();
        const spec::SpecTable specs = s.specs;
        const bool changed = s.specsChanged;
        const double weight = s.specs.value(spec::kVehicleWeight);
        for (double extra : {250.0, 120.0}) {
            s.specs.set(spec::kVehicleWeight, base::plain(weight + extra));
            app::calculatePerformance(s, main.prompter(), app::CalcOptions{});
        }
        s.specs = specs;
        s.specsChanged = changed;
        s.screens.infoTips.fill(1); // a tip window would wait for a click
        if (app::ui::calculateWithScreens(main) <= 0) return nullptr;
        auto entries = app::historySlots(s);
        const char* titles[] = {"", "+120 lb ballast", "+250 lb ballast"};
        for (int i = 1; i <= 2; ++i) {
            entries[static_cast<size_t>(i)].graphMark = 1;
            entries[static_cast<size_t>(i)].graphTitle = titles[i];
        }
        entries[2].saveMark = 1;
        app::storeHistorySlots(s, entries);
        auto* r = app::ui::resultsScreenOf(main);
        if (name == "history") {
            r->setHistoryDisplay(1);
            results::ui::HistoryScreen* h = r->historyScreen();
            return h;
        }
        results::ui::GraphScreen* g = graphWithoutSetUp(*r);
        if (!g) return nullptr;
        g->rebuild();
        const auto& m = g->model();
        g->placeCursor(m.xMin + 0.45 * (m.xMax - m.xMin));
        return g;
    }
    if (name == "graph-logger") return loggerGraphScreenshot(main);
    return nullptr;
}

QWidget* loggerGraphScreenshot(MainScreen& main) {
    // A logged pass of the vehicle next to its prediction: the log is the predicted run a little slower, as
    // a first pass on a green track is, sampled 20 times a second as a logger does.
    app::Session& s = main.session();
    s.screens.infoTips.fill(1); // a tip window would wait for a click
    if (app::calculatePerformance(s, main.prompter(), app::CalcOptions{}).code <= 1) return nullptr;
    const sim::GraphSamples& run = s.calc.last.samples;
    static QTemporaryFile log(QDir::tempPath() + "/launchwise-pass-XXXXXX.csv");
    if (!log.open()) return nullptr;
    QByteArray bytes = "Time,Engine RPM,Speed MPH,Distance ft\r\n";
    for (int r = 0; r <= run.lastRow && r < static_cast<int>(run.rows.size()); ++r) {
        const auto& row = run.rows[static_cast<size_t>(r)];
        const double wobble = 1 + 0.015 * std::sin(row[0] * 9);
        bytes += QByteArray::number(row[0] * 1.04, 'f', 2) + "," +
                 QByteArray::number(row[1] * 0.98 * wobble, 'f', 0) + "," +
                 QByteArray::number(row[2] * 0.97, 'f', 1) + "," + QByteArray::number(row[3], 'f', 1) +
                 "\r\n";
    }
    log.write(bytes);
    log.flush();
    link::ImportSettings settings;
    settings.assignments = {1, 2, 3, 4};
    settings.items[link::kGraphName] = "Logged pass";
    if (!app::importLoggerRun(s, main.prompter(), log.fileName().toStdString(), settings).ok) return nullptr;
    if (app::ui::calculateWithScreens(main) <= 0) return nullptr;
    auto entries = app::historySlots(s);
    entries[1].graphMark = 1; // the logged pass, now one below the newest run
    app::storeHistorySlots(s, entries);
    results::ui::GraphScreen* g = graphWithoutSetUp(*app::ui::resultsScreenOf(main));
    if (!g) return nullptr;
    g->rebuild();
    const auto& m = g->model();
    g->placeCursor(m.xMin + 0.45 * (m.xMax - m.xMin));
    return g;
}

} // namespace lw::app::ui
