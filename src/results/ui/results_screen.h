// The results screen of a single run: the headline panel comparing the run with the last one, the notes
// summary with its detailed notes, and the run table whose cells explain themselves when clicked.
#pragma once

#include <functional>

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

#include "app/session.h"
#include "base/prompter.h"
#include "results/graph_model.h"
#include "results/notes.h"
#include "results/results_view.h"

class QLabel;
class QTableWidget;
class QPushButton;
class QAction;

namespace lw::results::ui {

class HistoryScreen;
class ExportScreen;
class GraphScreen;
class PrintoutOptionsScreen;
class AnalysisScreen;
class ChainGraphScreen;

class ResultsScreen : public QMainWindow {
    Q_OBJECT
public:
    // Motorvex: back to the engine program; the shell installs it.
    std::function<void()> returnToEngineProgram;
    ResultsScreen(app::Session& session, base::Prompter& prompter, QWidget* parent = nullptr);

    // Fills the screen from the session's last run (the run's beginner message is shown once).
    void fill();
    // Shows the screen where the history display wants it: maximised, or above the history screen.
    void showPlaced();
    // History menu: 0 hide, 1 show now, 2 always; refills the screen.
    void setHistoryDisplay(int state);
    HistoryScreen* historyScreen() const;
    // File menu: the text export screen over this one.
    ExportScreen* openExport();

    // Graph button and menu: the graph set-up, then the graph screen. Nothing when the set-up is cancelled.
    GraphScreen* openGraph();
    GraphScreen* graphScreen() const;

    // Help topics go through the shell, which owns the help viewer.
    std::function<void(int topic, QWidget* parent)> showHelp;
    // The graph set-up screen; the shell plugs it in. Without it the graph opens with the last set-up
    // (engine RPM and MPH against time at first).
    std::function<std::optional<GraphSetup>(QWidget* parent, const GraphSetup& current)> chooseGraphSetup;

    // Print button and menu: the Printout Options screen; Analyze: the Analysis Report.
    PrintoutOptionsScreen* openPrintoutOptions();
    AnalysisScreen* openAnalysis();
    // After a chain or an auto-optimise: the grid of the series instead of a run (the session's chain
    // results mode says which).
    void fillChain();
    bool showsSeries() const;
    // Graph after a chain: the chain form of the graph set-up gives the result to graph (nothing when it
    // is cancelled); the shell plugs it in. Without it the ET is graphed.
    std::function<std::optional<int>(QWidget* parent, int current)> chooseChainData;
    ChainGraphScreen* openChainGraph();
    ChainGraphScreen* chainGraphScreen() const;
    // Closing the screen after a series: the shell shows the chain screen again.
    std::function<void()> seriesClosed;

    // Buttons and cell clicks, callable from tests.
    void showNotes();
    void showDefinition(int gridRow, int column);
    void showComments();

    QString summaryCaption() const;
    bool summaryHighlighted() const { return m_highlighted; }
    QString headlineCell(int i) const;
    QString timerTooltip() const;
    QTableWidget* grid() const { return m_grid; }
    const Notes& notes() const { return m_notes; }
    QAction* findMenu(const QString& name) const;

signals:
    void closed();
    // Specs came back from the history: the main screen shows them.
    void specsRetrieved();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void openHistory();
    void closeHistory();
    void clearAfterRetrieve();
    void setSeriesLayout(bool series);
    void sizeSeriesColumns();

    app::Session& m_session;
    base::Prompter& m_prompter;
    Notes m_notes;
    bool m_highlighted = false;
    bool m_placedOverHistory = false; // showPlaced gave the window the upper part of the screen
    std::vector<std::array<std::string, sim::kTraceColumns>> m_rows;
    std::string m_lastDefinition;
    QLabel* m_summary = nullptr;
    std::array<QLabel*, 9> m_headline{};
    QTableWidget* m_grid = nullptr;
    QPushButton* m_graphButton = nullptr;
    QLabel* m_hint = nullptr;
    QPointer<HistoryScreen> m_history;
    QPointer<GraphScreen> m_graph;
    GraphSetup m_graphSetup = defaultGraphSetup();
    std::array<QAction*, 3> m_historyItems{};
    QPointer<ChainGraphScreen> m_chainGraph;
    int m_chainData = 0;
    int m_seriesVariables = 0;
};

} // namespace lw::results::ui
