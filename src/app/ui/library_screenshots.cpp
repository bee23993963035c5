#include "app/ui/library_screenshots.h"

#include <QListWidget>

#include "app/calc_driver.h"
#include "app/history_actions.h"
#include "app/ui/calc_route.h"
#include "app/ui/library_commands.h"
#include "app/ui/main_screen.h"
#include "base/text_number.h"
#include "files/file_paths.h"
#include "files/library.h"
#include "files/ui/library_screen.h"
#include "files/ui/save_screen.h"
#include "results/ui/graph_screen.h"
#include "results/ui/history_screen.h"
#include "results/ui/progress_screen.h"
#include "results/ui/results_screen.h"

namespace lw::app::ui {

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
        s.specs.set(spec::kMenuVehicle, 0, base::plain(s.specs.value(spec::kMenuVehicle, 0) + 200));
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
        const double weight = s.specs.value(spec::kMenuVehicle, 0);
        for (double extra : {250.0, 120.0}) {
            s.specs.set(spec::kMenuVehicle, 0, base::plain(weight + extra));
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
        results::ui::GraphScreen* g = r->openGraph();
        if (!g) return nullptr;
        g->rebuild();
        const auto& m = g->model();
        g->placeCursor(m.xMin + 0.45 * (m.xMax - m.xMin));
        return g;
    }
    return nullptr;
}

} // namespace lw::app::ui
