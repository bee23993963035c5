/*
 * Drives a performance run from the main screen through its windows. calculateWithScreens refuses
 * a second run, turns the starting commands off, and shows a progress window that acts as the
 * run's observer while app::calculatePerformance works on the session. Specs, curve table, changed
 * flag and last result are copied beforehand so a cancelled, refused run can put them back. A
 * positive result code fills and raises the results screen, which resultsScreenOf builds once as a
 * child of the main screen.
 */
#include "app/ui/run_route.h"

#include <QAction>
#include <QApplication>

#include "app/ui/main_screen.h"
#include "app/ui/screen_factory.h"
#include "results/ui/progress_screen.h"
#include "results/ui/results_screen.h"
#include "sim/run_loop.h"
#include "spec/help_pages.h"
#include "spec/ui/help_viewer.h"

namespace lw::app::ui {

namespace {

// Looked up by object name on the main screen; a name with no matching action is skipped.
const char* const kStartingCommands[] = {"calcEt", "runButton",  "open",  "openButton",
                                         "save",   "saveButton", "saveAs"};

} // namespace

void setStartingCommands(MainScreen& main, bool enabled) {
    for (const char* name : kStartingCommands)
        if (QAction* a = main.findAction(name)) a->setEnabled(enabled);
}

results::ui::ResultsScreen* resultsScreenOf(MainScreen& main) {
    // Searched only among the main screen's direct children by the object name resultsScreen; when
    // none is found one is built with the main screen as parent, which then owns it.
    auto* r = main.findChild<results::ui::ResultsScreen*>("resultsScreen", Qt::FindDirectChildrenOnly);
    if (!r) {
        r = new results::ui::ResultsScreen(main.session(), main.prompter(), &main);
        r->returnToEngineProgram = [&main] {
            if (main.returnToEngineProgram) main.returnToEngineProgram(true);
        };
        QObject::connect(r, &results::ui::ResultsScreen::closed, &main, [&main] {
            // Closing the results screen turns the starting commands back on only when no run is
            // in progress.
            if (!main.session().resultsView.running) setStartingCommands(main, true);
        });
        QObject::connect(r, &results::ui::ResultsScreen::specsRetrieved, &main, [&main] { main.activate(); });
        r->showHelp = [&main](int topic, QWidget* parent) {
            spec::ui::HelpViewer::open(main.session().programFolder, spec::numberedHelp(topic), parent);
        };
        r->chooseGraphSetup = [&main](QWidget* parent, const results::GraphSetup& current) {
            return chooseGraphSetup(main.session(), main.prompter(), parent, current);
        };
    }
    return r;
}

int calculateWithScreens(MainScreen& main, const CalcRouteOptions& options) {
    app::Session& s = main.session();
    results::ResultsState& view = s.resultsView;
    // A click that arrives while a run lets events through must not start a second one.
    if (view.running) return sim::kResultRefused;
    // Cleared again on every path below, refused or not, so the flag cannot stay set after a
    // failed run.
    view.running = true;
    setStartingCommands(main, false);

    // What a cancelled run must leave as it was.
    const spec::SpecTable specs = s.specs;
    const spec::PowerCurveTable curve = s.curveTable;
    const bool changed = s.specsChanged;
    const sim::RunResult last = s.calc.last;
    const bool hadResult = s.calc.hasResult;

    results::ui::ProgressScreen progress(&main);
    progress.setForm(results::ProgressForm::Plain);
    progress.show();
    // Lets the progress window paint before calculatePerformance takes over.
    QApplication::processEvents();
    if (options.onProgressShown) options.onProgressShown(progress);

    app::CalcOptions o;
    o.observer = &progress;
    // An empty run function falls back to sim::runOnce; persistence is replaced only when the
    // caller supplies one.
    o.run = options.run ? options.run : sim::RunFunction(sim::runOnce);
    if (options.persistence) o.persistence = *options.persistence;
    const app::CalcOutcome out = app::calculatePerformance(s, main.prompter(), o);
    progress.close();

    // Rolled back only when the run was cancelled and also refused; a cancelled run that still
    // returned another code keeps its changes.
    if (progress.cancelled() && out.code == sim::kResultRefused) {
        s.specs = specs;
        s.curveTable = curve;
        s.specsChanged = changed;
        s.calc.last = last;
        s.calc.hasResult = hadResult;
    }
    view.running = false;
    setStartingCommands(main, true);

    if (out.code > 0) {
        view.beginnerHelpState = 0;
        view.fromHistory = false;
        // Leaves a history display of 2 as it is and resets any other value to 0.
        if (s.config.historyDisplay != 2) s.config.historyDisplay = 0;
        results::ui::ResultsScreen* r = resultsScreenOf(main);
        r->fill();
        r->showPlaced();
        r->raise();
        r->activateWindow();
    }
    // Reached on every outcome, after the results screen when one was raised.
    main.activate();
    return out.code;
}

void installCalculation(MainScreen& main) {
    // Uses the default route options; the result code is dropped.
    main.runCalculation = [&main] { calculateWithScreens(main); };
}

} // namespace lw::app::ui
