#include "files/ui/library_screenshots.h"

#include <QListWidget>

#include "app/ui/main_screen.h"
#include "files/file_paths.h"
#include "files/library.h"
#include "files/ui/library_commands.h"
#include "files/ui/library_screen.h"
#include "files/ui/save_screen.h"
#include "results/ui/calc_route.h"
#include "results/ui/progress_screen.h"
#include "results/ui/results_screen.h"
#include "sim/calc_driver.h"
#include "spec/text_number.h"

namespace lw::files::ui {

// Opens a named screen in a state worth capturing and returns it. "library" picks the current
// vehicle's file, "save" opens the save screen, "progress" shows a progress screen part way along,
// and "results" does a comparison run and then the calculation screens. An unknown name or a
// failed calculation gives null.
QWidget* libraryScreenshotTarget(app::ui::MainScreen& main, const std::string& name) {
    if (name == "library") {
        LibraryScreen* lib = openLibraryScreen(main);
        const std::string current = fileNamePart(main.session().current.displayName);
        int row = -1;
        // Compares regardless of case and keeps the last match; when nothing matches, the first
        // file is previewed.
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
        // The specs and the changed flag are copied before the first vehicle value is raised, and
        // put back after the run, so the session ends as it was, apart from the stored run.
        const spec::SpecTable specs = s.specs;
        const bool changed = s.specsChanged;
        s.specs.set(spec::kMenuVehicle, 0, spec::plain(s.specs.value(spec::kMenuVehicle, 0) + 200));
        sim::calculatePerformance(s, main.prompter(), sim::CalcOptions{});
        s.specs = specs;
        s.specsChanged = changed;
        // A count of zero or less from the calculation screens ends with null and no results
        // screen.
        if (results::ui::calculateWithScreens(main) <= 0) return nullptr;
        auto* r = results::ui::resultsScreenOf(main);
        r->showNormal();
        r->resize(1280, 760);
        return r;
    }
    return nullptr;
}

} // namespace lw::files::ui
