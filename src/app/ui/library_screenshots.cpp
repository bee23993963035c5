#include "app/ui/library_screenshots.h"

#include <QListWidget>

#include "app/calc_driver.h"
#include "app/ui/calc_route.h"
#include "app/ui/library_commands.h"
#include "app/ui/main_screen.h"
#include "base/text_number.h"
#include "files/file_paths.h"
#include "files/library.h"
#include "files/ui/library_screen.h"
#include "files/ui/save_screen.h"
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
    return nullptr;
}

} // namespace lw::app::ui
