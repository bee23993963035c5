// Graph on the results screen opens the graph set-up; Make Graph draws what it chose, the set-up refuses a
// graph with nothing to draw, and Graph Type on the graph screen brings it back for a histogram.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

#include "app/ui/main_screen.h"
#include "app/ui/run_route.h"
#include "graph_setup_helpers.h"
#include "results/graph_model.h"
#include "results/ui/graph_screen.h"
#include "results/ui/results_screen.h"
#include "ui_fixtures.h"

using namespace lw;

namespace {

void setMarks(calc::ui::CalculatorScreen& c, const std::vector<int>& marked) {
    QListWidget* l = c.multiList(3);
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setSelected(std::find(marked.begin(), marked.end(), i) != marked.end());
}

} // namespace

TEST(GraphSetupScreen, MakeGraphDrawsTheChosenChannelsAndAHistogram) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    p.session.screens.infoTips.fill(2); // no tip windows to click away
    ASSERT_GT(app::ui::calculateWithScreens(main), 0);
    results::ui::ResultsScreen* r = app::ui::resultsScreenOf(main);

    // Graph: the set-up starts on engine RPM and MPH; mark Accel Gs and Engine HP instead of MPH, against
    // distance.
    QString startDescription;
    QStringList shownTexts;
    std::vector<int> secondColumnStarts;
    bool wasMakeGraph = false, resultShown = true;
    test::whenGraphSetupOpens([&](calc::ui::CalculatorScreen& c) {
        startDescription = c.description()->text();
        for (QWidget* w : c.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&c)) continue;
            if (auto* l = qobject_cast<QLabel*>(w)) shownTexts << l->text().split('\n');
            if (auto* b = qobject_cast<QGroupBox*>(w)) shownTexts << b->title();
        }
        secondColumnStarts = test::secondColumnStarts(*c.multiList(3));
        wasMakeGraph = c.useButton()->text() == "Make Graph";
        resultShown = c.resultValue(1)->isVisibleTo(&c);
        setMarks(c, {0, 3, 4});
        c.chooseItem(2, 1);
        c.useButton()->click();
    });
    r->findChild<QPushButton*>("graphButton")->click();
    EXPECT_EQ(startDescription, "Data Types to Graph (4 max):\n\nEng RPM: Engine RPM\nMPH: Vehicle Speed");
    EXPECT_EQ(shownTexts.count("Data Types to Graph (4 max):"), 1) << "the heading shows once";
    ASSERT_GT(secondColumnStarts.size(), 10u);
    const auto [first, last] = std::minmax_element(secondColumnStarts.begin(), secondColumnStarts.end());
    EXPECT_LE(*last - *first, 2) << "the channel descriptions start in one column";
    EXPECT_TRUE(wasMakeGraph);
    EXPECT_FALSE(resultShown);
    results::ui::GraphScreen* g = r->graphScreen();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->model().channels, (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(g->model().sets.size(), 3u);
    EXPECT_EQ(g->model().xAxisName, "   Feet");
    ASSERT_TRUE(g->findChild<QAction*>("graphType")->isVisible());

    // Graph Type: nothing marked is refused and the set-up stays; a histogram then redraws the graph.
    prompter.clear();
    bool stayed = false, channelsDisabled = false;
    QString histogramText;
    test::whenGraphSetupOpens([&](calc::ui::CalculatorScreen& c) {
        setMarks(c, {});
        c.useButton()->click();
        stayed = c.isVisible();
        setMarks(c, {0});
        c.chooseItem(1, 5);
        channelsDisabled = !c.multiList(3)->isEnabled() && !c.list(2)->isEnabled();
        histogramText = c.description()->text();
        c.useButton()->click();
    });
    g->findChild<QAction*>("graphType")->trigger();
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{results::kNoChannelText});
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(channelsDisabled);
    EXPECT_TRUE(histogramText.startsWith("Engine RPM Histogram: the percent (%) of the run spent"))
        << histogramText.toStdString();
    EXPECT_EQ(g->setup().type, 5);
    EXPECT_EQ(g->model().xAxisName, "   RPM");
    EXPECT_EQ(g->model().channels.size(), 1u);

    // Cancel leaves the graph as it is.
    test::whenGraphSetupOpens([](calc::ui::CalculatorScreen& c) {
        c.chooseItem(1, 0);
        c.findChild<QPushButton*>("cancel")->click();
    });
    g->findChild<QAction*>("dataToGraph")->trigger();
    EXPECT_EQ(g->setup().type, 5);
    EXPECT_EQ(g->model().xAxisName, "   RPM");
}
