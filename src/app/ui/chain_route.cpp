/*
 * Carries a chain or auto-optimise series through the Qt screens. A main screen keeps one chain
 * screen per mode as a named direct child, found again by that name and made on first use; its run
 * command calls runSeriesWithScreens with the program-wide options. A series run marks the results
 * state as running and shows a progress window whose callback pumps events and turns Cancel into
 * an atomic flag. On completion the results screen gets callbacks for picking chain graph data and
 * for going back to the chain screen.
 */
#include "app/ui/chain_route.h"

#include <QApplication>
#include <atomic>

#include "app/chain_session.h"
#include "app/session.h"
#include "app/ui/main_screen.h"
#include "app/ui/run_route.h"
#include "calc/graph_setup.h"
#include "calc/ui/calculator_screen.h"
#include "platform/window_size.h"
#include "predict/ui/chain_screen.h"
#include "results/ui/progress_screen.h"
#include "results/ui/results_screen.h"
#include "spec/help_pages.h"
#include "spec/launch_device.h"
#include "spec/ui/help_viewer.h"

namespace lw::app::ui {

namespace {

QString screenName(predict::ChainMode mode) {
    // The object name keeps the two modes' screens apart, so each mode has its own screen under
    // the same main screen.
    return mode == predict::ChainMode::Chain ? "chainScreen" : "optimiseScreen";
}

predict::ui::ChainScreen* existingChainScreen(MainScreen& main, predict::ChainMode mode) {
    return main.findChild<predict::ui::ChainScreen*>(screenName(mode), Qt::FindDirectChildrenOnly);
}

std::optional<int> chooseChainData(Session& session, base::Prompter& prompter, QWidget* parent, int current) {
    calc::ui::CalculatorScreen screen(session, prompter, calc::kGraphSetupCalc, false, parent, std::nullopt,
                                      current);
    screen.setWindowFlag(Qt::Window, true);
    platform::openAtSize(screen);
    // The calculator runs modally; a result other than Accepted picks nothing.
    if (screen.exec() != QDialog::Accepted) return std::nullopt;
    return screen.madeChainGraph();
}

} // namespace

SeriesRouteOptions& seriesRouteOptions() {
    // A function-local static, so every chain screen's run command shares this one object, which
    // tests change.
    static SeriesRouteOptions options;
    return options;
}

predict::ui::ChainScreen* openChainScreen(MainScreen& main, predict::ChainMode mode) {
    predict::ui::ChainScreen* screen = existingChainScreen(main, mode);
    if (!screen) {
        // The screen is a child of main, so it is deleted with main; that keeps main alive for the
        // lambdas below that capture it by reference.
        screen = new predict::ui::ChainScreen(main.session(), main.prompter(), mode, &main);
        screen->setWindowFlag(Qt::Window, true);
        screen->runSeries = [&main](predict::ChainMode m) {
            runSeriesWithScreens(main, m, seriesRouteOptions());
        };
        screen->showHelp = [&main](int topic, QWidget* parent) {
            spec::ui::HelpViewer::open(main.session().programFolder, spec::numberedHelp(topic), parent);
        };
        platform::openAtSize(*screen);
    }
    screen->activate();
    screen->show();
    screen->raise();
    screen->activateWindow();
    return screen;
}

bool runSeriesWithScreens(MainScreen& main, predict::ChainMode mode, const SeriesRouteOptions& options) {
    Session& s = main.session();
    results::ResultsState& view = s.resultsView;
    // A series already running makes a second call return false without touching anything.
    if (view.running) return false;
    view.running = true;
    setStartingCommands(main, false);

    results::ui::ProgressScreen progress(&main);
    progress.setForm(results::ProgressForm::MultiRun);
    progress.setChainFraction(0);
    progress.show();
    // Lets the progress window paint before the calculation blocks this thread.
    QApplication::processEvents();

    std::atomic<bool> cancel{false};
    ChainCalcOptions o;
    o.mode = mode;
    o.threads = options.threads;
    o.cancel = &cancel;
    o.run = options.run;
    o.progress = [&](long done, long total) {
        progress.setChainCount(done, total);
        // For example, 12 of 48 done gives 0.25. A zero total shows as complete rather than
        // dividing by zero.
        progress.setChainFraction(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0);
        QApplication::processEvents();
        if (options.onProgress) options.onProgress(progress, done, total);
        // The calculation reads this atomic flag, so Cancel takes effect at its next check rather
        // than at once.
        if (progress.cancelled()) cancel = true;
    };
    const ChainCalcOutcome out = runChainCalculation(s, main.prompter(), o);
    // The window closes and the running mark clears whether or not the series completed.
    progress.close();
    view.running = false;
    setStartingCommands(main, true);

    if (!out.completed) {
        if (auto* c = existingChainScreen(main, mode)) c->show();
        main.activate();
        return false;
    }
    results::ui::ResultsScreen* r = resultsScreenOf(main);
    r->chooseChainData = [&main](QWidget* parent, int current) {
        return chooseChainData(main.session(), main.prompter(), parent, current);
    };
    r->seriesClosed = [&main, mode] {
        if (auto* c = existingChainScreen(main, mode)) {
            c->activate();
            c->show();
        }
    };
    // As after a single run: "Show History Now" lasts for one results display, "Always" stays.
    if (s.config.historyDisplay != 2) s.config.historyDisplay = 0;
    r->fillChain();
    r->showPlaced();
    r->raise();
    r->activateWindow();
    return true;
}

namespace {

// Row r of the chain menu varies spec s of menu m; false when the vehicle offers no such spec.
bool setRow(Session& s, int r, int m, int spec, const char* start, const char* end, const char* step) {
    // The row's spec cell stores the spec's position among the adjustable specs of category m, not
    // the spec number. If spec 5 is the third item listed, "2" is stored.
    const auto items = predict::specsOfCategory(predict::adjustableSpecs(s.programFolder, s.specs), m);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].spec == spec) {
            auto& t = s.specs;
            t.set(predict::kChainMenu, predict::rowCell(r, predict::kRowCategory), std::to_string(m));
            t.set(predict::kChainMenu, predict::rowCell(r, predict::kRowSpec), std::to_string(i));
            t.set(predict::kChainMenu, predict::rowCell(r, predict::kRowStart), start);
            t.set(predict::kChainMenu, predict::rowCell(r, predict::kRowEnd), end);
            t.set(predict::kChainMenu, predict::rowCell(r, predict::kRowStep), step);
            return true;
        }
    return false;
}

} // namespace

QWidget* chainScreenshotTarget(MainScreen& main, const std::string& name) {
    if (name != "chain" && name != "results-chain") return nullptr;
    Session& s = main.session();
    // An auto-optimise of the axle ratio, the launch device and the 1-2 shift for the lowest ET.
    for (int c = 0; c < 70; ++c)
        s.specs.set(predict::kChainMenu, c, "");
    setRow(s, 0, spec::kMenuVehicle, 1, "3.23", "4.11", ".22");
    // When the launch device does not count as a converter for the menus, or the vehicle has no
    // Transmission spec 5, row 1 varies Driving spec 1 instead.
    if (!spec::converterForMenus(s.specs) || !setRow(s, 1, spec::kMenuTransmission, 5, "110", "150", "20"))
        setRow(s, 1, spec::kMenuDriving, 1, "3000", "5000", "1000");
    setRow(s, 2, spec::kMenuDriving, 10, "5600", "6400", "400");
    s.specs.set(predict::kChainMenu, predict::kCriterionSpec, "0");
    predict::ui::ChainScreen* screen = openChainScreen(main, predict::ChainMode::Optimise);
    if (name == "chain") return screen;
    // "results-chain" runs the series from the chain screen and returns the results screen
    // instead.
    screen->startRun();
    results::ui::ResultsScreen* r = resultsScreenOf(main);
    r->showNormal();
    return r;
}

} // namespace lw::app::ui
