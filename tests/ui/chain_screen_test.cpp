// The chain screen from the conditions screen: an auto-optimise of three specs ranked on the results
// screen, a chain of two graphed against its first spec, and a chain cancelled halfway that leaves the
// specs, the last results and the chain results file as they were.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "app/ui/chain_route.h"
#include "app/ui/conditions_screen.h"
#include "app/ui/main_screen.h"
#include "app/ui/run_route.h"
#include "app/ui/screen_factory.h"
#include "graph_setup_helpers.h"
#include "platform/chart.h"
#include "predict/chain_definition.h"
#include "predict/ui/chain_screen.h"
#include "results/ui/chain_graph_screen.h"
#include "results/ui/history_screen.h"
#include "results/ui/progress_screen.h"
#include "results/ui/results_screen.h"
#include "ui_fixtures.h"

using namespace lw;

namespace {

// Fills row r of the screen: spec s of menu m from start to end in steps, as a user types them.
void fillRow(predict::ui::ChainScreen& c, int r, int m, int s, const char* start, const char* end,
             const char* step) {
    c.chooseCategory(r, m);
    const auto items = predict::specsOfCategory(c.adjustable(), m);
    int index = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].spec == s) index = static_cast<int>(i);
    ASSERT_GE(index, 0) << m << ":" << s;
    c.chooseSpec(r, index);
    const std::pair<predict::RowColumn, const char*> fields[] = {
        {predict::kRowStart, start}, {predict::kRowEnd, end}, {predict::kRowStep, step}};
    for (const auto& [column, text] : fields) {
        c.field(r, column)->setText(text);
        c.leaveField(r, column);
    }
}

predict::ui::ChainScreen* openFromConditions(app::ui::MainScreen& main, int option, const char* button) {
    auto* conditions = qobject_cast<app::ui::ConditionsScreen*>(app::ui::createSpecScreen(5, main));
    if (!conditions) return nullptr;
    conditions->findChild<QRadioButton*>(QString("option%1").arg(option))->click();
    conditions->findChild<QPushButton*>(button)->click();
    return main.findChild<predict::ui::ChainScreen*>(option == 1 ? "optimiseScreen" : "chainScreen");
}

} // namespace

TEST(ChainScreen, OptimiseChainGraphAndCancel) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    p.session.screens.infoTips.fill(2);
    ASSERT_GT(app::ui::calculateWithScreens(main), 0); // a run the series must not replace
    const std::string lastEt = p.session.calc.last.summary.et;
    app::ui::seriesRouteOptions() = {};
    app::ui::seriesRouteOptions().threads = 2;

    // Auto Optimize: three specs, 5 x 3 x 3 combinations.
    predict::ui::ChainScreen* opt = openFromConditions(main, 1, "autoOptimize");
    ASSERT_TRUE(opt);
    EXPECT_EQ(opt->mode(), predict::ChainMode::Optimise);
    fillRow(*opt, 0, 3, 1, "3.23", "4.11", ".22");
    fillRow(*opt, 1, 3, 0, "3200", "3600", "200");
    fillRow(*opt, 2, 4, 7, "9.5", "11.5", "1");
    EXPECT_EQ(opt->windowTitle(), "Auto-Optimize  [45 combinations ]");
    EXPECT_TRUE(opt->categoryList(3)->isEnabled());
    EXPECT_FALSE(opt->categoryList(4)->isEnabled());
    opt->criterionList()->setCurrentIndex(0);
    ASSERT_TRUE(opt->startRun()) << (prompter.texts().empty() ? "" : prompter.texts().back());
    results::ui::ResultsScreen* r = app::ui::resultsScreenOf(main);
    ASSERT_TRUE(r->showsSeries());
    QTableWidget* grid = r->grid();
    EXPECT_EQ(grid->columnCount(), 15);
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(grid->horizontalHeaderItem(10)->text(), "ET,sec");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(),
              "Vehicle\n" + grid->horizontalHeaderItem(0)->text().section('\n', 1));
    ASSERT_FALSE(grid->item(0, 10)->text().isEmpty());
    EXPECT_LE(grid->item(0, 10)->text().toDouble(), grid->item(9, 10)->text().toDouble());
    EXPECT_FALSE(r->findChild<QPushButton*>("graphButton")->isVisible()); // no graph of a ranking
    EXPECT_EQ(p.session.calc.last.summary.et, lastEt);
    r->close();
    EXPECT_EQ(p.session.chain.resultsMode, predict::ChainMode::Off);
    EXPECT_TRUE(opt->isVisible()); // back to the chain screen

    // Chain Calcs: two specs, graphed against the first one, a line per value of the second.
    opt->close();
    predict::ui::ChainScreen* chain = openFromConditions(main, 2, "chainCalcs");
    ASSERT_TRUE(chain);
    fillRow(*chain, 0, 3, 1, "3.23", "4.11", ".22");
    fillRow(*chain, 1, 3, 0, "3200", "3600", "200");
    EXPECT_EQ(chain->windowTitle(), "Chain Calculations  [15 combinations ]");
    ASSERT_TRUE(chain->startRun());
    ASSERT_TRUE(r->showsSeries());
    EXPECT_EQ(grid->columnCount(), 11);
    EXPECT_EQ(grid->rowCount(), 15);
    EXPECT_EQ(grid->item(1, 0)->text(), "3.45");
    EXPECT_EQ(grid->item(5, 1)->text(), "3400");
    bool refused = false;
    test::whenGraphSetupOpens([&](calc::ui::CalculatorScreen& c) {
        refused = c.windowTitle() == "Chain Graph";
        c.chooseItem(1, 1); // MPH
        c.useButton()->click();
    });
    r->findChild<QPushButton*>("graphButton")->click();
    EXPECT_TRUE(refused);
    results::ui::ChainGraphScreen* g = r->chainGraphScreen();
    ASSERT_TRUE(g);
    ASSERT_EQ(g->graph().sets.size(), 3u);
    EXPECT_EQ(g->graph().sets[1].points.size(), 5u);
    EXPECT_EQ(g->graph().yName, "MPH");
    EXPECT_EQ(g->chart()->setCount(), 3);
    const std::string file = test::readText(p.dir.path() / "ChainRes.txt");
    r->close();

    // A longer chain cancelled halfway changes nothing.
    chain->activate();
    // Big enough that the series can not finish between two progress reports.
    fillRow(*chain, 0, 3, 0, "3000", "3990", "10");
    fillRow(*chain, 1, 3, 1, "2.50", "7.40", ".1");
    chain->store(); // starting stores the rows; the series itself must change nothing
    const spec::SpecTable specs = p.session.specs;
    long seenTotal = 0;
    int percentShown = -1;
    app::ui::seriesRouteOptions().onProgress = [&](results::ui::ProgressScreen& progress, long done,
                                                   long total) {
        seenTotal = total;
        EXPECT_EQ(progress.form(), results::ProgressForm::MultiRun);
        EXPECT_EQ(progress.chainCount(), QString("%1 of %2 runs").arg(done).arg(total));
        if (done * 2 >= total && percentShown < 0) {
            percentShown = progress.chainPercent().trimmed().section(' ', 0, 0).toInt();
            progress.cancelButton()->click();
        }
    };
    EXPECT_FALSE(chain->startRun() && p.session.chain.resultsMode != predict::ChainMode::Off);
    app::ui::seriesRouteOptions() = {};
    EXPECT_EQ(seenTotal, 5000) << (prompter.texts().empty() ? std::string() : prompter.texts().back());
    EXPECT_GE(percentShown, 50);
    EXPECT_LT(percentShown, 100);
    EXPECT_EQ(p.session.specs, specs);
    EXPECT_EQ(p.session.calc.last.summary.et, lastEt);
    EXPECT_EQ(test::readText(p.dir.path() / "ChainRes.txt"), file);
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(chain->isVisible());
}

TEST(ChainScreen, StartChecksTheRows) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    predict::ui::ChainScreen* chain = app::ui::openChainScreen(main, predict::ChainMode::Chain);
    chain->chooseCategory(0, 0);
    EXPECT_FALSE(chain->startRun());
    ASSERT_FALSE(prompter.texts().empty());
    EXPECT_EQ(prompter.texts().back(), predict::kNoCategoryText);
    fillRow(*chain, 0, 3, 1, "3.23", "4.11", ".22");
    chain->chooseCategory(1, 3);
    EXPECT_FALSE(chain->startRun());
    EXPECT_EQ(prompter.texts().back(), "Row 2 is incomplete.  Calculations can not be done.  Please fill in "
                                       "all specs in Row 2 to continue.");
    // A start outside the spec's own limits is refused and put back.
    chain->field(0, predict::kRowStart)->setText("99");
    chain->leaveField(0, predict::kRowStart);
    EXPECT_EQ(chain->field(0, predict::kRowStart)->text(), "3.23");
}

// The spec lists show each spec's caption and nothing else.
TEST(ChainScreen, SpecListsShowTheCaptionsOnly) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    predict::ui::ChainScreen* chain = app::ui::openChainScreen(main, predict::ChainMode::Chain);
    fillRow(*chain, 0, 3, 1, "3.23", "4.11", ".22");
    auto* list = chain->findChild<QComboBox*>("spec0");
    ASSERT_NE(list, nullptr);
    const auto items = predict::specsOfCategory(chain->adjustable(), 3);
    ASSERT_EQ(list->count(), static_cast<int>(items.size()));
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->itemText(i).toStdString(), items[static_cast<size_t>(i)].caption);
    EXPECT_EQ(list->currentText(), "Rear Axle Ratio");
}

// A series run while the history is to be shown always opens its results over the history pane, as a
// single run's do; "Show History Now" lasted for one display, so then the results open alone, full size.
TEST(ChainScreen, SeriesResultsKeepTheHistoryPaneWhileItIsShown) {
    for (int state : {2, 1}) {
        SCOPED_TRACE(state == 2 ? "Always Show History" : "Show History Now");
        test::PreparedSession p;
        test::ScriptedPrompter prompter;
        app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
        main.resize(1155, 699);
        p.session.screens.infoTips.fill(2);
        ASSERT_GT(app::ui::calculateWithScreens(main), 0);
        results::ui::ResultsScreen* r = app::ui::resultsScreenOf(main);
        const QSize alone = r->size();
        r->findChild<QAction*>(QString("historyState%1").arg(state))->trigger();
        ASSERT_TRUE(r->historyScreen() && r->historyScreen()->isVisible());
        const QSize overHistory = r->size();
        ASSERT_LT(overHistory.height(), alone.height());
        r->close();

        app::ui::seriesRouteOptions() = {};
        predict::ui::ChainScreen* chain = app::ui::openChainScreen(main, predict::ChainMode::Chain);
        fillRow(*chain, 0, 3, 1, "3.23", "3.45", ".22");
        ASSERT_TRUE(chain->startRun());
        ASSERT_TRUE(r->showsSeries());
        EXPECT_TRUE(r->isVisible());
        const bool pane = r->historyScreen() && r->historyScreen()->isVisible();
        if (state == 2) {
            EXPECT_TRUE(pane);
            EXPECT_EQ(r->size(), overHistory);
        } else {
            EXPECT_FALSE(pane);
            EXPECT_EQ(p.session.config.historyDisplay, 0);
            EXPECT_GE(r->height(), alone.height());
        }
        r->close();
    }
}
