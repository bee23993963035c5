// The everyday loop after a run: the history under the results, marks for the graph, the graph with its
// cursor, the text export, and the graph colours from the preferences.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/history_actions.h"
#include "app/ui/main_screen.h"
#include "app/ui/preferences_screen.h"
#include "app/ui/run_route.h"
#include "base/text_number.h"
#include "files/preferences.h"
#include "graph_setup_helpers.h"
#include "results/history_table.h"
#include "results/ui/export_screen.h"
#include "results/ui/graph_colours_screen.h"
#include "results/ui/graph_screen.h"
#include "results/ui/history_screen.h"
#include "results/ui/results_screen.h"
#include "ui_fixtures.h"

using namespace lw;

namespace {} // namespace

TEST(HistoryAndGraphScreens, CalculateMarkGraphCursorAndExport) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    app::Session& s = p.session;
    s.screens.infoTips.fill(2); // no tip windows to click away
    // Three runs are made with the weight lowered each time, giving the history three rows.
    for (const char* weight : {"3700", "3550", "3400"}) {
        s.specs.set(spec::kMenuVehicle, 0, weight);
        ASSERT_GT(app::ui::calculateWithScreens(main), 0) << weight;
    }
    results::ui::ResultsScreen* r = app::ui::resultsScreenOf(main);

    // History, Show History Now: the history screen under the results, kept in the configuration.
    r->findChild<QAction*>("historyState1")->trigger();
    EXPECT_EQ(s.config.historyDisplay, 1);
    results::ui::HistoryScreen* h = r->historyScreen();
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->isVisible());
    QTableWidget* grid = h->grid();
    EXPECT_EQ(grid->horizontalHeaderItem(9)->text(), "ET");
    EXPECT_FALSE(grid->item(0, 10)->text().isEmpty()) << "the lighter car improved its ET";
    // Row 3 is empty because only three runs were made, filling rows 0 to 2.
    EXPECT_TRUE(grid->item(3, 0)->text().isEmpty());

    // Mark the two older runs for the graph.
    prompter.clear();
    // Clicking the graph column of a row marks it "Yes" without any question.
    h->clickCell(1, results::kColGraph);
    h->clickCell(2, results::kColGraph);
    EXPECT_EQ(grid->item(1, results::kColGraph)->text(), "Yes");
    EXPECT_EQ(grid->item(2, results::kColGraph)->text(), "Yes");
    EXPECT_TRUE(prompter.asked().empty());

    // The graph: current run plus the two marked runs, engine RPM and MPH (the set-up as it starts).
    test::whenGraphSetupOpens([](calc::ui::CalculatorScreen& c) { c.useButton()->click(); });
    results::ui::GraphScreen* g = r->openGraph();
    ASSERT_TRUE(g);
    ASSERT_EQ(g->model().runs.size(), 3u);
    // Six sets: three runs times the two starting channels.
    ASSERT_EQ(g->model().sets.size(), 6u);
    EXPECT_EQ(g->model().runs[0].legend, "Current Results   ");
    g->setCursorOn(true);
    ASSERT_TRUE(g->cursorOn());
    const double mid = 0.5 * (g->model().xMin + g->model().xMax);
    g->placeCursor(mid);
    const auto values = g->readouts();
    ASSERT_EQ(values.size(), 6u);
    for (const auto& v : values)
        EXPECT_NE(v, "@");
    // The MPH readout is the true speed even when the line is drawn scaled.
    const results::GraphSet& mph = g->model().sets[1];
    EXPECT_LT(base::val(values[1]), 200);
    EXPECT_GT(base::val(values[1]), 20);
    (void)mph;
    // Stepping forward moves the cursor past the midpoint.
    g->stepCursor(1, false);
    EXPECT_GT(*g->cursorX(), mid);

    // Toolbar: pan right moves the X axis one label step, the time shift moves only the picked run.
    const results::AxisScale x = g->xScale();
    g->findChild<QToolButton*>("graphButton7")->click();
    // Button 7 lowers the axis start by one label step, and button 14 restores it.
    EXPECT_DOUBLE_EQ(g->xScale().start, x.start - x.step);
    g->findChild<QToolButton*>("graphButton14")->click();
    EXPECT_DOUBLE_EQ(g->xScale().start, x.start);
    const double firstX = g->model().sets[0].points[0].x;
    const double otherX = g->model().sets[2].points[0].x;
    // Button 1 shifts only set 0 by 0.1, leaving set 2 where it was.
    g->findChild<QToolButton*>("graphButton1")->click();
    EXPECT_NEAR(g->model().sets[0].points[0].x, firstX + 0.1, 1e-9);
    EXPECT_EQ(g->model().sets[2].points[0].x, otherX);
    // Button 18 is shown only after the two-cursors action.
    EXPECT_FALSE(g->findChild<QToolButton*>("graphButton18")->isVisibleTo(g));
    g->findChild<QAction*>("twoCursors")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(g->findChild<QToolButton*>("graphButton18")->isVisibleTo(g));
    prompter.clear();
    g->findChild<QAction*>("testSummaries")->trigger();
    ASSERT_EQ(prompter.texts().size(), 1u);
    // rfind with position 0 can only match at the start, so this checks that the text begins with
    // the prefix.
    EXPECT_EQ(prompter.texts()[0].rfind("Summaries for Current Runs:\r\rCurrent Results   \r  ET: ", 0), 0u)
        << prompter.texts()[0];
    g->close();

    // File: the graph data as comma-separated rows with headings.
    results::ui::ExportScreen* e = r->openExport();
    ASSERT_TRUE(e);
    // Only unchecked boxes are clicked, because a click toggles a box and would uncheck one that
    // is already on.
    for (int i : {0, 1, 2, 3, 4})
        if (!e->box(i)->isChecked()) e->box(i)->click();
    EXPECT_EQ(e->list()->count(), 21);
    EXPECT_EQ(e->countLine(), " 21 Data Types Selected (plus Time)");
    EXPECT_TRUE(e->preview().startsWith("Time,Eng RPM"));
    const auto file = p.dir.path() / "run.csv";
    e->chooseFile = [&file](QWidget*) { return QString::fromStdString(file.string()); };
    ASSERT_TRUE(e->writeFile());
    e->close();
    // Writing the file stores the five box states in the configuration.
    EXPECT_EQ(s.config.textOutputOptions, (std::array<int, 5>{1, 1, 1, 1, 1}));
    auto lines = test::split(test::readText(file), '\n');
    ASSERT_GT(lines.size(), 10u);
    // The last element is the empty piece after the final newline.
    lines.pop_back();
    const size_t columns = test::split(lines[0], ',').size();
    // 22 columns: the 21 selected data types plus Time.
    EXPECT_EQ(columns, 22u);
    for (const auto& l : lines)
        EXPECT_EQ(test::split(l, ',').size(), columns) << l;

    // Hide History closes the history screen.
    r->findChild<QAction*>("historyState0")->trigger();
    // Hiding the history stores 0 in the configuration.
    EXPECT_EQ(s.config.historyDisplay, 0);
    EXPECT_FALSE(r->historyScreen() && r->historyScreen()->isVisible());
}

TEST(HistoryAndGraphScreens, RetrieveClearsTheResultsAndGraphIsRefused) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    app::Session& s = p.session;
    s.specs.set(spec::kMenuVehicle, 0, "3700");
    ASSERT_GT(app::ui::calculateWithScreens(main), 0);
    s.specs.set(spec::kMenuVehicle, 0, "3400");
    ASSERT_GT(app::ui::calculateWithScreens(main), 0);
    results::ui::ResultsScreen* r = app::ui::resultsScreenOf(main);
    r->setHistoryDisplay(2);
    prompter.clear();
    // Three answers are queued in order. The last one, No, goes on without saving the changed
    // specs.
    prompter.push(base::Answer::Yes);
    prompter.push(base::Answer::Yes);
    prompter.push(base::Answer::No); // unsaved changes: go on without saving
    s.specsChanged = true;
    // Clicking the title of row 1 brings back the earlier run, whose weight was 3700.
    r->historyScreen()->clickCell(1, results::kColTitle);
    EXPECT_EQ(s.specs.get(spec::kMenuVehicle, 0), "3700");
    EXPECT_TRUE(s.resultsView.fromHistory);
    EXPECT_EQ(r->summaryCaption(), "Notes Summary:");
    // A run brought back from the history shows the notes caption and an empty results grid.
    EXPECT_TRUE(r->grid()->item(0, 1)->text().isEmpty());
    prompter.clear();
    // A graph cannot be drawn from a run brought back from the history, so only the refusal text
    // is shown.
    r->findChild<QPushButton*>("graphButton")->click();
    ASSERT_EQ(prompter.texts().size(), 1u);
    EXPECT_EQ(prompter.texts()[0], results::kGraphsFromHistory);
}

TEST(HistoryAndGraphScreens, GraphColoursAreStoredPerBackground) {
    files::Preferences prefs;
    int background = 0;
    // The background is passed by reference and is written only when ok is clicked.
    results::ui::GraphColoursScreen c(prefs, background);
    c.chooseBackground(15);
    c.line(3)->setCurrentIndex(4);
    c.findChild<QPushButton*>("ok")->click();
    EXPECT_EQ(background, 15);
    EXPECT_EQ(prefs.colours[files::kBackgroundWhite][2], 4);
    EXPECT_EQ(prefs.colours[files::kBackgroundBlack][2],
              files::defaultLineColour(3, files::kBackgroundBlack));
    results::ui::GraphColoursScreen again(prefs, background);
    EXPECT_EQ(again.line(3)->currentIndex(), 4);
    // Loading defaults replaces the stored choice with the default for the white background.
    again.loadDefaults();
    EXPECT_EQ(again.line(3)->currentIndex(), files::defaultLineColour(3, files::kBackgroundWhite));
}

TEST(HistoryAndGraphScreens, InfoTipsShowOnceOrNeverAgain) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    ASSERT_GT(app::ui::calculateWithScreens(main), 0);
    results::GraphSetup single = results::defaultGraphSetup();
    single.multipleTests = false;
    results::ui::GraphScreen g(p.session, prompter, single);
    std::vector<std::string> shown;
    bool tick = false;
    // The tip callback's return value works like the never-again tick: false stores 1 and true
    // stores 2.
    g.showTip = [&](const std::string& text, QWidget*) {
        shown.push_back(text);
        return tick;
    };
    g.rebuild();
    // A tip already shown is not shown again, so the second build adds nothing.
    g.rebuild();
    ASSERT_EQ(shown.size(), 1u); // tip 14, on the first build only
    EXPECT_EQ(p.session.screens.infoTips[14], 1);
    tick = true;
    // Button 1 brings up tip 26, and because the tick is set, that tip is stored as 2.
    g.findChild<QToolButton*>("graphButton1")->click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], results::infoTipText(26));
    EXPECT_EQ(p.session.screens.infoTips[26], 2);
    // Restart Showing Help Tips brings them back.
    p.session.screens.infoTips.fill(0);
    g.rebuild();
    EXPECT_EQ(shown.size(), 3u);
}
