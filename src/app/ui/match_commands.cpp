/*
 * Runs the toolbar's Match command. openMatchScreen reuses or creates the one entry screen and
 * points its runMatch at runMatchWithScreens. That function locks the starting commands, shows a
 * cancellable progress window in its match form, and hands hooks to matchOnSession. Those hooks
 * route pass numbers and cancellation through the window and let a chooser decide whether the new
 * specs are kept. The session's resultsView.running flag is the guard shared with the rest of the
 * shell while events are let through. matchScreenshotTarget stages sample entries and screens for
 * the screenshot command without any user input.
 */
#include "app/ui/match_commands.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "app/ui/main_screen.h"
#include "app/ui/run_route.h"
#include "predict/ui/match_entry_screen.h"
#include "predict/ui/match_results_screen.h"
#include "results/ui/progress_screen.h"
#include "sim/run_loop.h"
#include "spec/catalogue.h"
#include "spec/help_pages.h"
#include "spec/launch_device.h"
#include "spec/ui/help_viewer.h"

namespace lw::app::ui {

predict::MatchState runMatchWithScreens(MainScreen& main, predict::ui::MatchEntryScreen& entry,
                                        const MatchRouteOptions& options) {
    Session& s = main.session();
    // A click that arrives while the runs let events through must not start a second calculation.
    if (s.resultsView.running) return predict::MatchState::Restore;
    // The guard, the starting commands and the entry's OK are all locked before the first
    // processEvents below, so clicks let through by that call find nothing to start; all three are
    // released once matchOnSession returns.
    s.resultsView.running = true;
    setStartingCommands(main, false);
    entry.okButton()->setEnabled(false);

    results::ui::ProgressScreen progress(&main);
    progress.setForm(results::ProgressForm::Match);
    progress.resetCancel();
    progress.show();
    // Paints the window before the calculation holds the event loop, so onProgressShown only runs
    // once the window is really on screen.
    QApplication::processEvents();
    if (options.onProgressShown) options.onProgressShown(progress);

    MatchHooks hooks;
    hooks.run = options.run;
    hooks.observer = &progress;
    // Each pass start lets events through, which is how a Cancel click reaches
    // progress.cancelled() for the stopped hook to poll.
    hooks.passStarted = [&progress](int pass) {
        progress.setPass(pass);
        QApplication::processEvents();
    };
    hooks.stopped = [&progress] { return progress.cancelled(); };
    // Entry screens made by openMatchScreen delete themselves on close; if the racer closes one
    // during the run, this pointer turns null and every later use of entry is checked against it.
    QPointer<predict::ui::MatchEntryScreen> entryAlive(&entry);
    // The vehicle as the racer had it, for the run over its own race length and shift RPMs.
    const spec::SpecTable own = s.specs;
    // Closes the progress window before any chooser runs, so the results screen is not covered.
    // The results screen is parented to the entry while it lives, else to the main screen; its
    // acceptance keeps the new specs.
    hooks.choose = [&](const predict::MatchReport& report) {
        progress.close();
        if (options.choose) return options.choose(report);
        predict::ui::MatchResultsScreen results(
            report, [&] { return predictOwnRace(s, main.prompter(), own).slip; },
            entryAlive ? static_cast<QWidget*>(entryAlive.data()) : static_cast<QWidget*>(&main));
        return results.exec() == QDialog::Accepted;
    };
    const MatchSessionOutcome out = matchOnSession(s, main.prompter(), hooks);
    progress.close();
    s.resultsView.running = false;
    setStartingCommands(main, true);
    if (entryAlive) entry.okButton()->setEnabled(true);

    // Keep ends the entry screen. Every other state except ZeroRatio brings the entry screen
    // forward again, and ZeroRatio leaves it as it is; the main screen is activated in every case.
    if (out.state == predict::MatchState::Keep) {
        if (entryAlive) entry.close();
    } else if (out.state != predict::MatchState::ZeroRatio && entryAlive) {
        entry.activate(); // the old specs are back; the entries stay as typed
    }
    main.activate();
    return out.state;
}

predict::ui::MatchEntryScreen* openMatchScreen(MainScreen& main, const MatchRouteOptions& options) {
    // Looks only among direct children for one already open, so a second Match click raises the
    // same screen; the help hook is set only on a newly made screen.
    auto* entry = main.findChild<predict::ui::MatchEntryScreen*>("matchEntry", Qt::FindDirectChildrenOnly);
    if (!entry) {
        entry = new predict::ui::MatchEntryScreen(main.session(), main.prompter(), &main);
        entry->setAttribute(Qt::WA_DeleteOnClose);
        entry->showHelp = [&main](QWidget* parent) {
            spec::ui::HelpViewer::open(main.session().programFolder, spec::numberedHelp(550), parent);
        };
    }
    // Reassigned on every open, so a reused screen runs with the latest options; options is
    // captured by value, main by reference.
    entry->runMatch = [&main, entry, options] { runMatchWithScreens(main, *entry, options); };
    entry->show();
    entry->raise();
    entry->activateWindow();
    entry->activate();
    return entry;
}

namespace {

// What the current vehicle runs, a little off, as a racer's entries: screenshots show a believable slip.
predict::MatchEntries sampleEntries(const Session& s) {
    // These fixed entries stand whenever the run fails (code not above zero); finishRpm is then
    // left as MatchEntries makes it.
    predict::MatchEntries e;
    e.sixtyFtS = 1.62;
    e.finishMph = 102.5;
    e.finishGear = 4;
    e.stallRpm = 2800;
    const sim::RunResult r = sim::runOnce(s.specs, s.curveTable, sim::RunContext{});
    if (r.code > 0) {
        // Picks the trace row read: the smaller of r.code and kTraceLastRow.
        const int last = std::min(r.code, sim::kTraceLastRow);
        // Each figure is nudged off the run and rounded as a racer would write it. Example: a 1.50
        // s sixty-foot gives 1.545, which rounds to 1.55. A 110 mph finish gives 106.7, and a 2700
        // stall gives 2835, which rounds to 2840.
        e.sixtyFtS = std::round(r.summary.sixtyFtS * 1.03 * 100) / 100;
        e.finishMph = std::round(r.summary.mph * 0.97 * 10) / 10;
        e.finishRpm = std::round(r.trace.value(last, sim::kColEngineRpm) * 0.98 / 10) * 10;
        e.finishGear = static_cast<int>(r.trace.value(last, sim::kColGear));
        e.stallRpm = std::round(predict::matchLaunchRpm(r, s.specs) * 1.05 / 10) * 10;
    }
    return e;
}

} // namespace

QWidget* matchScreenshotTarget(MainScreen& main, const std::string& name) {
    Session& s = main.session();
    if (name == "match-entry" || name == "match-entry-converter") {
        const bool converter = name == "match-entry-converter";
        // Changes the launch device only when the vehicle's converter setting disagrees with the
        // screen name asked for.
        if (spec::converterForRun(s.specs) != converter)
            s.specs.set(spec::kLaunchDevice, converter ? "3" : "0");
        predict::MatchEntries e = sampleEntries(s);
        if (converter) {
            e.otherRpmKind = 1;
            // Example: a 6000 finish RPM gives 5714.3, which is stored to the tens as 5710.
            e.otherRpm = std::round(e.finishRpm / 1.05 / 10) * 10;
        }
        predict::storeMatchEntries(s.specs, e);
        return openMatchScreen(main);
    }
    if (name == "match-results") {
        // Runs a real match whose chooser records the report and the own-race slip and returns
        // false, so the new specs are not kept; saveWorkingCopy is off so nothing is saved. The
        // results screen is then shown modeless with the recorded text.
        predict::storeMatchEntries(s.specs, sampleEntries(s));
        predict::MatchReport shown;
        std::string ownRace;
        const spec::SpecTable own = s.specs;
        MatchHooks hooks;
        hooks.saveWorkingCopy = false;
        hooks.choose = [&](const predict::MatchReport& r) {
            shown = r;
            ownRace = predictOwnRace(s, main.prompter(), own).slip;
            return false;
        };
        matchOnSession(s, main.prompter(), hooks);
        auto* results = new predict::ui::MatchResultsScreen(
            shown, [ownRace] { return ownRace; }, &main);
        results->setModal(false);
        results->setAttribute(Qt::WA_DeleteOnClose);
        results->show();
        results->showOwnRace();
        return results;
    }
    return nullptr;
}

void installMatch(MainScreen& main) {
    main.openMatch = [&main] { openMatchScreen(main); };
}

} // namespace lw::app::ui
