// The progress window and the results screen: the three forms, Cancel ending a run with nothing changed,
// the beginner message once per run, and the refusals after a history retrieval.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ui/main_screen.h"
#include "app/ui/run_route.h"
#include "app/vehicle_document.h"
#include "results/notes.h"
#include "results/ui/progress_screen.h"
#include "results/ui/results_screen.h"
#include "sim/run_loop.h"
#include "ui_fixtures.h"

using namespace lw;
using results::ProgressForm;
using results::ui::ProgressScreen;

TEST(ResultsScreens, ProgressFormsBarsAndCancel) {
    ProgressScreen p;
    struct Case {
        ProgressForm form;
        int heightTwips;
    } cases[] = {{ProgressForm::Plain, 1740}, {ProgressForm::MultiRun, 2740}, {ProgressForm::Match, 3965}};
    for (const auto& c : cases) {
        p.setForm(c.form);
        EXPECT_EQ(p.height(), c.heightTwips / 15);
    }
    p.progress(.25);
    EXPECT_EQ(p.runBarWidthTwips(), 903);
    p.markReached(330);
    EXPECT_EQ(p.distanceText(), "330");
    p.setChainFraction(.375);
    EXPECT_EQ(p.chainPercent(), " 37 %");
    EXPECT_FALSE(p.cancelled());
    p.cancelButton()->click();
    EXPECT_TRUE(p.cancelled());
}

TEST(ResultsScreens, CancelEndsTheRunWithMinusOneAndNothingElseChanges) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    app::Session& s = p.session;
    // A first run to have published results.
    ASSERT_GT(app::ui::calculateWithScreens(main), 0);
    app::ui::resultsScreenOf(main)->close();
    const std::string et = s.calc.last.summary.et;
    const spec::SpecTable specs = s.specs;
    const files::Configuration config = s.config;
    s.specsChanged = true;
    const auto history = p.dir.path() / "LWHISTRY";
    const auto filesBefore = std::distance(std::filesystem::directory_iterator(history), {});

    app::ui::CalcRouteOptions o;
    o.onProgressShown = [](ProgressScreen& progress) { progress.cancelButton()->click(); };
    EXPECT_EQ(app::ui::calculateWithScreens(main, o), -1);
    EXPECT_EQ(s.calc.last.summary.et, et);
    EXPECT_TRUE(s.calc.hasResult);
    EXPECT_TRUE(s.specsChanged);
    for (int i = 0; i < spec::kCellCount; ++i)
        ASSERT_EQ(s.specs.at(i), specs.at(i)) << i;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(history), {}), filesBefore);
    EXPECT_FALSE(app::ui::resultsScreenOf(main)->isVisible());
    EXPECT_TRUE(main.findAction("runButton")->isEnabled());
    EXPECT_FALSE(s.resultsView.running);
}

TEST(ResultsScreens, AResultNoCarCanMakeShowsItsReasonInsteadOfATimeSlip) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    // A barometer of 1E+38 at the Beginner level once gave a time slip at hundreds of MPH.
    p.session.beginnerLevel = true;
    ASSERT_TRUE(app::readVehicleFile(p.session, prompter, files::FileKind::Vehicle, app::ReadMode::ChosenFile,
                                     test::fixture("fuzz/calc/MUSCLE70--barometer-1e38-beginner")));
    prompter.clear();
    EXPECT_EQ(app::ui::calculateWithScreens(main), sim::kResultRefused);
    // Among the Beginner level's notices, the stop and its reason: the barometer's limits now stop it before
    // the run (which once stopped it for its result, not physical).
    EXPECT_TRUE(std::any_of(prompter.asked().begin(), prompter.asked().end(), [](const base::Prompt& a) {
        return a.text.find("Barometer (spec 1) = 1E+38.  Value must be between  20 and  35 .") !=
               std::string::npos;
    })) << testing::PrintToString(prompter.texts());
    EXPECT_FALSE(app::ui::resultsScreenOf(main)->isVisible());
    EXPECT_TRUE(main.findAction("runButton")->isEnabled());

    // A weight of -1E+38 once gave a time slip of microseconds at thousands of MPH: a value no entry box
    // takes now stops the run before it starts, naming the menu, the spec, the value and the limits.
    p.session.beginnerLevel = false;
    ASSERT_TRUE(app::readVehicleFile(p.session, prompter, files::FileKind::Vehicle, app::ReadMode::ChosenFile,
                                     test::fixture("fuzz/calc/SPORTBIK--weight-minus-1e38")));
    prompter.clear();
    EXPECT_EQ(app::ui::calculateWithScreens(main), sim::kResultRefused);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text.rfind("Vehicle menu, Vehicle Weight, lbs (spec 0) = -1", 0), 0u)
        << prompter.asked()[0].text;
    EXPECT_NE(prompter.asked()[0].text.find("Value must be between  100 and  15000 ."), std::string::npos);
    EXPECT_FALSE(app::ui::resultsScreenOf(main)->isVisible());
    EXPECT_TRUE(main.findAction("runButton")->isEnabled());
}

TEST(ResultsScreens, BeginnerMessageOnceAndHistoryRefusals) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    app::Session& s = p.session;
    s.beginnerLevel = true;
    // A real run with its power held back for 30 % of the run.
    app::ui::CalcRouteOptions o;
    o.run = [](const spec::SpecTable& t, const spec::PowerCurveTable& c, const sim::RunContext& ctx,
               sim::RunObserver* obs) {
        sim::RunResult r = sim::runOnce(t, c, ctx, obs);
        r.summary.totalTractionLimitedS = 0.3 * r.summary.etS;
        return r;
    };
    ASSERT_GT(app::ui::calculateWithScreens(main, o), 0);
    auto count = [&] {
        int n = 0;
        for (const auto& a : prompter.asked())
            n += a.title == results::kBeginnerHelpTitle && a.text.rfind("Important:  Engine Power", 0) == 0;
        return n;
    };
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(s.resultsView.beginnerHelpState, 2);
    auto* r = app::ui::resultsScreenOf(main);
    EXPECT_TRUE(r->summaryHighlighted());
    EXPECT_TRUE(r->summaryCaption().contains("Tire Traction Very Low"));
    r->fill(); // a refill (history menu) does not show it again
    EXPECT_EQ(count(), 1);
    // The next run shows it again.
    ASSERT_GT(app::ui::calculateWithScreens(main, o), 0);
    EXPECT_EQ(count(), 2);
    // Two runs: the headline compares them.
    EXPECT_EQ(r->headlineCell(2).count('\n'), 2);

    s.resultsView.fromHistory = true;
    prompter.clear();
    r->findChild<QPushButton*>("graphButton")->click();
    r->findChild<QPushButton*>("notesButton")->click();
    r->findMenu("analyze")->trigger();
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{results::kGraphsFromHistory, results::kNotesFromHistory,
                                        results::kAnalysisFromHistory}));
}

TEST(ResultsScreens, TableEndsAtTheFinishNoNotesShowNoBarAndTheTrapSpeedIsNamed) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    // A real run with nothing for the notes to judge.
    app::ui::CalcRouteOptions o;
    o.run = [](const spec::SpecTable& t, const spec::PowerCurveTable& c, const sim::RunContext& ctx,
               sim::RunObserver* obs) {
        sim::RunResult r = sim::runOnce(t, c, ctx, obs);
        r.summary.rpmAtPeakTorque = 0;
        r.summary.totalClutchSlipS = 0;
        r.summary.totalTireSpinS = 0;
        r.summary.totalTractionLimitedS = 0;
        return r;
    };
    const int code = app::ui::calculateWithScreens(main, o);
    ASSERT_GT(code, 0);
    auto* r = app::ui::resultsScreenOf(main);
    EXPECT_TRUE(r->summaryCaption().isEmpty());
    auto* bar = r->findChild<QLabel*>("notesSummary");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible()) << "no empty highlighted box";

    auto* grid = r->findChild<QTableWidget*>("resultsGrid");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), code);
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_FALSE(grid->item(code - 1, c)->text().isEmpty()) << "the last row is the finish, column " << c;
    EXPECT_EQ(grid->item(code - 1, 4)->text(), "1320");

    EXPECT_EQ(r->headlineCell(3), "Trap MPH");
    EXPECT_FALSE(r->findChild<QLabel*>("headline3")->toolTip().isEmpty());

    // With notes the bar is back.
    o.run = [](const spec::SpecTable& t, const spec::PowerCurveTable& c, const sim::RunContext& ctx,
               sim::RunObserver* obs) {
        sim::RunResult r = sim::runOnce(t, c, ctx, obs);
        r.summary.totalTractionLimitedS = 0.3 * r.summary.etS;
        return r;
    };
    ASSERT_GT(app::ui::calculateWithScreens(main, o), 0);
    EXPECT_FALSE(r->summaryCaption().isEmpty());
    EXPECT_TRUE(bar->isVisible());
}
