// The match screens: the toolbar's Match command from the entry screen's OK through the progress window to
// the results screen and back, the fields a clutch or converter car can use, Clear Entries, and Cancel.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/ui/main_screen.h"
#include "app/ui/match_commands.h"
#include "app/vehicle_document.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "predict/ui/match_entry_screen.h"
#include "predict/ui/match_results_screen.h"
#include "results/ui/progress_screen.h"
#include "sim/run_loop.h"
#include "ui_fixtures.h"

using namespace lw;
using app::ui::MainScreen;

namespace {

// Fixture for one match session: a prepared session, a scripted prompter that answers questions in
// order, and a main screen with the Match command installed, shown and activated so its toolbar
// actions open their screens.
struct MatchStarted {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    std::unique_ptr<MainScreen> main;
    MatchStarted() {
        // The screen must exist before installMatch can add the Match command to it, so the order
        // of these calls matters.
        main = std::make_unique<MainScreen>(p.session, prompter, MainScreen::Options{false, false});
        app::ui::installMatch(*main);
        main->show();
        main->activate();
    }
    // Finds the entry screen among the main screen's children by its object name. It is null until
    // the Match action has been triggered, which is why every test asserts on it first.
    predict::ui::MatchEntryScreen* entry() const {
        return main->findChild<predict::ui::MatchEntryScreen*>("matchEntry");
    }
    // Types the street car's slip a little slower than it runs, as a racer would.
    void typeSlip(predict::ui::MatchEntryScreen& e, bool eighth = false) {
        // The trial run works on a copy, so the session's specs are untouched until the match
        // itself changes them. Cell (6,7) is "1" for the eighth and "0" otherwise, and list 0
        // below picks the matching index.
        spec::SpecTable raced = p.session.specs;
        raced.set(6, 7, eighth ? "1" : "0");
        // A real simulation of the car. A code of zero or less fails the assertion and ends this
        // helper, leaving the entry screen partly filled.
        const sim::RunResult r = sim::runOnce(raced, p.session.curveTable, sim::RunContext{});
        ASSERT_GT(r.code, 0);
        // The finish row is the lower of the run's code and kTraceLastRow, so reading the gear
        // never goes past the trace's last row. For example, a code of 900 with a last row of 500
        // reads row 500.
        const int last = std::min(r.code, sim::kTraceLastRow);
        e.list(0)->setCurrentIndex(eighth ? 1 : 0);
        // Launch RPM from the run, rounded to a whole number before it is typed.
        e.edit(1)->setText(QString::number(std::round(predict::matchLaunchRpm(r, p.session.specs))));
        // The 60-foot time is 3% longer and the speed 3% lower than simulated. For example, 1.500
        // s is typed as "1.545" and 100 mph as "97.00", so the slip is slower than the car's own
        // run.
        e.edit(2)->setText(QString::number(r.summary.sixtyFtS * 1.03, 'f', 3));
        e.edit(3)->setText(QString::number(r.summary.mph * 0.97, 'f', 2));
        e.edit(4)->setText("");
        // The trace gear counts from 1 and the list from 0, so a finish in gear 3 selects index 2.
        e.list(5)->setCurrentIndex(static_cast<int>(r.trace.value(last, sim::kColGear)) - 1);
        e.list(6)->setCurrentIndex(0);
    }
};

// Clicks the given button of the results screen as soon as it shows (it waits modally).
void whenResultsShow(const char* button, QString* note = nullptr, int tries = 200) {
    // The results screen waits modally after OK, so this check runs from a timer inside that modal
    // loop. It polls every 20 ms and gives up after 200 tries, about 4 s, without clicking
    // anything.
    QTimer::singleShot(20, [button, note, tries] {
        auto* r = qobject_cast<predict::ui::MatchResultsScreen*>(QApplication::activeModalWidget());
        if (r && r->isVisible()) {
            // The note is read before the click because the click closes the screen.
            if (note) *note = r->noteLabel()->text();
            r->findChild<QPushButton*>(button)->click();
        } else if (tries > 0) {
            // Each retry arms a new single-shot timer, so retries do not nest on the stack.
            whenResultsShow(button, note, tries - 1);
        }
    });
}

} // namespace

TEST(MatchScreens, ToolbarMatchKeepsTheNewSpecs) {
    MatchStarted s;
    // A snapshot taken before the match, to show that keeping the result changed the specs.
    const spec::SpecTable before = s.p.session.specs;
    s.main->findAction("matchButton")->trigger();
    predict::ui::MatchEntryScreen* e = s.entry();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Match Vehicle Performance");
    s.typeSlip(*e);
    // The watcher must be armed before OK, since OK does not return until the results screen is
    // closed.
    whenResultsShow("keepButton");
    e->okButton()->click();
    // Lets events queued while the modal loop was ending run before the checks.
    QApplication::processEvents();
    EXPECT_FALSE(s.p.session.specs == before);
    EXPECT_LT(s.p.session.specs.value(1, 4), before.value(1, 4));
    EXPECT_TRUE(s.p.session.specsChanged);
    // After a kept match, no run is marked as running and the Run command is enabled again.
    EXPECT_FALSE(s.p.session.resultsView.running);
    EXPECT_TRUE(s.main->findAction("runButton")->isEnabled());
    // Counts the "Found a 1% Match" questions. At most one may be asked during the whole match.
    int questions = 0;
    for (const auto& p : s.prompter.asked())
        questions += p.title == "Found a 1% Match";
    EXPECT_LE(questions, 1);
}

TEST(MatchScreens, ReturnToOldSpecsAndCancelLeaveTheVehicleAndItsWorkingCopy) {
    // The same checks run once with a declined result and once with Cancel pressed in the progress
    // window.
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "Return to Old Specs");
        MatchStarted s;
        s.main->findAction("matchButton")->trigger();
        predict::ui::MatchEntryScreen* e = s.entry();
        ASSERT_NE(e, nullptr);
        s.typeSlip(*e);
        // The entries are stored before the snapshot, so the comparison below covers only what the
        // match run did.
        e->store();
        const spec::SpecTable before = s.p.session.specs;
        app::ui::MatchRouteOptions o;
        // Called when the progress window appears. It checks that the window has the Match form
        // and, in the Cancel case, cancels at once.
        o.onProgressShown = [cancel](results::ui::ProgressScreen& p) {
            EXPECT_EQ(p.form(), results::ProgressForm::Match);
            if (cancel) p.cancelButton()->click();
        };
        bool asked = false;
        // Records that the choice was offered and declines the match, which gives the Restore
        // state. After Cancel the choice is never reached, hence asked equals !cancel.
        o.choose = [&asked](const predict::MatchReport&) { return !(asked = true); };
        const auto state = app::ui::runMatchWithScreens(*s.main, *e, o);
        // The working copy's bytes before the save below, or "" if the file does not exist yet.
        const std::string copy =
            base::readBytes(files::workingCopyPath(s.p.session.programFolder)).value_or("");
        EXPECT_EQ(state, predict::MatchState::Restore);
        EXPECT_EQ(asked, !cancel);
        EXPECT_TRUE(s.p.session.specs == before);
        EXPECT_TRUE(e->isVisible()) << "the entry screen stays for another try";
        // Saving the working copy again must give the same bytes, so neither outcome left a change
        // that would reach that file.
        ASSERT_TRUE(app::saveVehicleFile(s.p.session, s.prompter, files::FileKind::Vehicle,
                                         app::SaveMode::WorkingCopy)
                        .ok);
        EXPECT_EQ(base::readBytes(files::workingCopyPath(s.p.session.programFolder)).value_or("?"), copy);
    }
}

// Fit on the eighth, predict the quarter: the results screen runs the new specs over the car's own race
// length with its own shift points on request, and leaves the match's outcome as it was.
TEST(MatchScreens, ResultsPredictTheCarsOwnRace) {
    MatchStarted s;
    s.main->findAction("matchButton")->trigger();
    predict::ui::MatchEntryScreen* e = s.entry();
    ASSERT_NE(e, nullptr);
    s.typeSlip(*e, true);
    QString slip;
    bool offered = false, visibleAfter = false;
    // A std::function lets the lambda arm itself again. Capturing by reference is sound because
    // the modal loop, and so every callback, ends inside the OK click below.
    std::function<void(int)> whenShown = [&](int tries) {
        QTimer::singleShot(20, [&, tries] {
            auto* r = qobject_cast<predict::ui::MatchResultsScreen*>(QApplication::activeModalWidget());
            if (!r || !r->isVisible()) {
                if (tries > 0) whenShown(tries - 1);
                return;
            }
            // The Predict button must be visible while the predicted slip is still hidden: nothing
            // is run before it is asked for.
            offered = r->predictButton()->isVisible() && !r->predictedSlip()->isVisible();
            r->predictButton()->click();
            // Visibility and text are read right after the click, so the prediction finishes
            // within the click itself.
            visibleAfter = r->predictedSlip()->isVisible();
            slip = r->predictedSlip()->toPlainText();
            // Keep closes the results screen and ends the modal loop that OK started.
            r->keepButton()->click();
        });
    };
    whenShown(200);
    e->okButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(offered) << "offered, not run before it is asked for";
    EXPECT_TRUE(visibleAfter);
    EXPECT_TRUE(slip.startsWith("With the vehicle's own race length and shift RPMs:")) << slip.toStdString();
    EXPECT_TRUE(slip.contains("1/4 mile")) << slip.toStdString();
    EXPECT_EQ(s.p.session.specs.get(6, 7), "1") << "the kept specs are the matched ones, on the eighth";
    EXPECT_FALSE(s.p.session.calc.hasResult) << "the prediction publishes no run";
}

TEST(MatchScreens, FinishGearListOffersTheCarsOwnGears) {
    // Cells (2,12) to (2,17) get the six ratios and cell (7,5) the stored gear. The case then
    // gives the expected number of list items and the selected index.
    struct Case {
        std::vector<const char*> ratios; // gears 1 to 6
        const char* storedGear;          // the Match menu's gear index
        int offered, chosen;
    };
    // The cases show the rules: two nonzero ratios offer two gears; a stored "1" selects index 1,
    // a stored "4" beyond the list selects nothing (-1); six ratios with "5" select index 5;
    // all-zero ratios still offer one gear, selected.
    const std::vector<Case> cases{
        {{"2.48", "1.48", "0", "0", "0", "0"}, "1", 2, 1},
        {{"2.48", "1.48", "0", "0", "0", "0"}, "4", 2, -1}, // left over from a 5-speed
        {{"3.1", "2.1", "1.6", "1.3", "1.1", "1"}, "5", 6, 5},
        {{"0", "0", "0", "0", "0", "0"}, "0", 1, 0}, // no ratios: 1st, which the match then refuses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("gears ") + c.ratios[0] + " ... stored " + c.storedGear);
        MatchStarted s;
        for (int g = 1; g <= 6; ++g)
            s.p.session.specs.set(2, 11 + g, c.ratios[static_cast<size_t>(g - 1)]);
        s.p.session.specs.set(7, 5, c.storedGear);
        s.main->findAction("matchButton")->trigger();
        predict::ui::MatchEntryScreen* e = s.entry();
        ASSERT_NE(e, nullptr);
        QComboBox* gears = e->list(5);
        ASSERT_EQ(gears->count(), c.offered);
        // Items are numbered from 1, so the last item's text equals the count.
        EXPECT_EQ(gears->itemText(c.offered - 1), QString::number(c.offered));
        EXPECT_EQ(gears->currentIndex(), c.chosen);
        e->close();
    }
}

TEST(MatchScreens, FieldsOpenForTheCarAndTheGear) {
    struct Case {
        const char* device;
        int gear; // list index
        const char* lockUp3;
        bool stall, more;
    };
    // Cell (2,0) gets the device and (2,20) the lock-up value. The stall field opens except for
    // the clutch case, and More Details only in the last case.
    const std::vector<Case> cases{
        {"0", 2, "0", false, false}, // a clutch car
        {"3", 0, "0", true, false},  // 1st gear
        {"3", 2, "1", true, false},  // a locked-up finish gear
        {"3", 2, "0", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " gear " + std::to_string(c.gear + 1));
        MatchStarted s;
        s.p.session.specs.set(2, 0, c.device);
        s.p.session.specs.set(2, 20, c.lockUp3);
        s.main->findAction("matchButton")->trigger();
        predict::ui::MatchEntryScreen* e = s.entry();
        ASSERT_NE(e, nullptr);
        // The index is set and then chooseItem is called with it, so the screen reacts as it would
        // to a picked item.
        e->list(5)->setCurrentIndex(c.gear);
        e->chooseItem(5, c.gear);
        EXPECT_EQ(e->edit(1)->isEnabled(), c.stall);
        EXPECT_EQ(e->moreDetails()->isEnabled(), c.more);
        // Index 2 of list 6 opens field 7 under the same rule as More Details. Its label reads
        // "Finish Axle RPM" in every case.
        e->list(6)->setCurrentIndex(2);
        e->chooseItem(6, 2);
        EXPECT_EQ(e->edit(7)->isEnabled(), c.more);
        EXPECT_EQ(e->nameLabel(7)->text(), "Finish Axle RPM");
        e->close();
    }
}

TEST(MatchScreens, OkNamesTheMissingEntryAndClearEntriesEmptiesThem) {
    MatchStarted s;
    s.main->findAction("matchButton")->trigger();
    predict::ui::MatchEntryScreen* e = s.entry();
    ASSERT_NE(e, nullptr);
    s.typeSlip(*e);
    // Blanking only the 60-foot time makes OK fail with a message that names that field.
    e->edit(2)->setText("");
    EXPECT_FALSE(e->ok());
    ASSERT_FALSE(s.prompter.asked().empty());
    EXPECT_EQ(s.prompter.asked().back().text,
              "60 Foot Time, sec must be specified before performance can be matched.");

    // Answers the "Clear Out Entries" question with Yes, so the clear goes ahead.
    s.prompter.push(base::Answer::Yes);
    e->clearEntries();
    EXPECT_EQ(s.prompter.asked().back().title, "Clear Out Entries");
    // After clearing, list 0 keeps its first item while lists 5 and 6 have no selection.
    EXPECT_EQ(e->list(0)->currentIndex(), 0);
    EXPECT_EQ(e->list(5)->currentIndex(), -1);
    EXPECT_EQ(e->list(6)->currentIndex(), -1);
    for (int spec : {1, 2, 3, 4, 7})
        EXPECT_TRUE(e->edit(spec)->text().isEmpty()) << spec;
    // With every field empty, OK names the stall RPM, so field 1 is checked before field 2.
    EXPECT_FALSE(e->ok());
    EXPECT_EQ(s.prompter.asked().back().text,
              "Stall RPM at Launch must be specified before performance can be matched.");
}

TEST(MatchScreens, ResultsShadeTheObtainedFigures) {
    // The report is built by hand, so the screen is tested without a run.
    predict::MatchReport r;
    r.converter = false;
    r.entered.sixtyFtS = 1.60;
    r.entered.finishMph = 100;
    r.entered.finishRpm = 6000;
    r.entered.finishGear = 3;
    // 1.60 / 0.95 is about 1.684 s and 100 / 0.88 about 113.6 mph. The finish RPM matches exactly,
    // and the finish gear is 2 against the entered 3.
    r.sixtyFtS = 1.60 / 0.95; // 5 % off
    r.mph = 100 / 0.88;       // 12 % off
    r.finishRpm = 6000;
    r.finishGear = 2;
    // 0.04 appears in the note as "within 4%", together with the entered finish gear 3.
    r.rpmError = 0.04;
    predict::ui::MatchResultsScreen screen(r);
    QTableWidget* t = screen.performanceTable();
    // With converter false, the table has four columns, and row 1's shading is checked per column.
    ASSERT_EQ(t->columnCount(), 4) << "no Conv Stall for a clutch car";
    EXPECT_EQ(t->item(1, 0)->foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(t->item(1, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(t->item(1, 2)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(t->item(1, 3)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(screen.noteLabel()->text(), "RPM would be within 4% if run finished in Gear 3.");
    EXPECT_EQ(screen.specTable()->item(2, 0)->text(), "Clutch Specs");
}
