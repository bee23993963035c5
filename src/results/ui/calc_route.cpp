/*
 * Routes a run from the main screen. calculateWithScreens refuses a second run while one is going
 * and turns the starting commands off. It snapshots the session's specs, curve table and last
 * result, then runs the calculation with a progress window as observer. It restores the snapshot
 * when the run was cancelled and refused. A positive result code fills and shows the results
 * screen, which resultsScreenOf makes once as a child of the main screen. The shared flag
 * resultsView.running keeps that screen's close handler from turning the commands back on during a
 * run.
 */
#include "results/ui/calc_route.h"

#include <QAction>
#include <QApplication>

#include "app/ui/main_screen.h"
#include "results/ui/progress_screen.h"
#include "results/ui/results_screen.h"
#include "sim/run_loop.h"

namespace lw::results::ui {

namespace {

// Action names looked up on the main screen; any name not found is skipped.
const char* const kStartingCommands[] = {"calcEt", "runButton",  "open",  "openButton",
                                         "save",   "saveButton", "saveAs"};

} // namespace

void setStartingCommands(app::ui::MainScreen& main, bool enabled) {
    for (const char* name : kStartingCommands)
        if (QAction* a = main.findAction(name)) a->setEnabled(enabled);
}

ResultsScreen* resultsScreenOf(app::ui::MainScreen& main) {
    // An existing screen is found by object name among direct children only; the close connection
    // is made once, when the screen is first made.
    auto* r = main.findChild<ResultsScreen*>("resultsScreen", Qt::FindDirectChildrenOnly);
    if (!r) {
        r = new ResultsScreen(main.session(), main.prompter(), &main);
        QObject::connect(r, &ResultsScreen::closed, &main, [&main] {
            if (!main.session().resultsView.running) setStartingCommands(main, true);
        });
    }
    return r;
}

int calculateWithScreens(app::ui::MainScreen& main, const CalcRouteOptions& options) {
    app::Session& s = main.session();
    ResultsState& view = s.resultsView;
    // A click that arrives while a run lets events through must not start a second one.
    if (view.running) return sim::kResultRefused;
    view.running = true;
    setStartingCommands(main, false);

    // What a cancelled run must leave as it was.
    const spec::SpecTable specs = s.specs;
    const spec::PowerCurveTable curve = s.curveTable;
    const bool changed = s.specsChanged;
    const sim::RunResult last = s.calc.last;
    const bool hadResult = s.calc.hasResult;

    ProgressScreen progress(&main);
    progress.setForm(ProgressForm::Plain);
    progress.show();
    // Lets the progress window paint before the calculation takes over.
    QApplication::processEvents();
    if (options.onProgressShown) options.onProgressShown(progress);

    sim::CalcOptions o;
    o.observer = &progress;
    o.run = options.run ? options.run : sim::RunFunction(sim::runOnce);
    if (options.persistence) o.persistence = *options.persistence;
    const sim::CalcOutcome out = sim::calculatePerformance(s, main.prompter(), o);
    progress.close();

    // Restores only when the window was cancelled and the result was refused; a refusal without
    // Cancel keeps whatever the run changed.
    if (progress.cancelled() && out.code == sim::kResultRefused) {
        s.specs = specs;
        s.curveTable = curve;
        s.specsChanged = changed;
        s.calc.last = last;
        s.calc.hasResult = hadResult;
    }
    // The flag is cleared and the commands re-enabled before any results screen shows.
    view.running = false;
    setStartingCommands(main, true);

    if (out.code > 0) {
        view.beginnerHelpState = 0;
        view.fromHistory = false;
        // A historyDisplay of 2 is kept; any other value is reset to 0.
        if (view.historyDisplay != 2) view.historyDisplay = 0;
        ResultsScreen* r = resultsScreenOf(main);
        r->fill();
        r->showMaximized();
        r->raise();
        r->activateWindow();
    }
    // The main screen is activated whatever the result code, including a refusal.
    main.activate();
    return out.code;
}

void installCalculation(app::ui::MainScreen& main) {
    main.runCalculation = [&main] { calculateWithScreens(main); };
}

} // namespace lw::results::ui
