// The graph screen: the current run against the history's marked tests, one line per chosen channel and
// run, with a side panel of legends and cursor readouts, a cursor and two analysing cursors, zoom and
// pan, user scales, time alignment of runs, line and grid styles and background colours.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/session.h"
#include "base/page.h"
#include "base/prompter.h"
#include "platform/print_image.h"
#include "results/graph_model.h"

class QToolButton;
class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace lw::platform {
class ChartView;
}

namespace lw::results::ui {

class HistoryScreen;
class GraphSidePanel;

class GraphScreen : public QMainWindow {
    Q_OBJECT
public:
    GraphScreen(app::Session& session, base::Prompter& prompter, const GraphSetup& setup,
                QWidget* parent = nullptr);
    ~GraphScreen() override;

    // Builds the graph from the session's current run and the marked history tests.
    void rebuild();
    // Graphs given runs as they are (a table from another screen); nothing is read from the history.
    void showRuns(std::vector<GraphRun> runs);
    // Names the X axis of a given table whose first column is not time (the clutch screen's RPM).
    void setXAxisName(std::string name) { m_xAxisName = std::move(name); }

    const GraphModel& model() const { return m_model; }
    const GraphSetup& setup() const { return m_setup; }
    platform::ChartView* chart() const { return m_chart; }
    AxisScale xScale() const { return m_x; }
    AxisScale yScale() const { return m_y; }
    const TimeShifts& timeShifts() const { return m_shifts; }

    // Cursor commands, callable from tests.
    bool cursorOn() const { return m_cursor.has_value(); }
    std::optional<double> cursorX() const { return m_cursor; }
    void setCursorOn(bool on);
    void placeCursor(double x, bool second = false);
    void stepCursor(int direction, bool fast);
    void setTwoCursors();
    // The readout of each set at the cursor, in set order.
    std::vector<std::string> readouts() const;
    void setMultipleTests(bool multiple);
    // Makes a set blink so the user can tell which line a legend entry is.
    void blink(int set);
    // Edit Titles/Legend: the new names and whether the graph uses them.
    void editTitles();
    void setNewTitles(const std::vector<std::string>& newNames, bool use);
    std::string shownTitle() const;
    std::string shownLegend(int run) const;
    std::string shownSetName(int set) const;
    // File, Add Test to Graph: a saved test's graph file joins the graph.
    bool addTest(const std::filesystem::path& graphFile);
    void openHistory();
    HistoryScreen* historyScreen() const;

    // Printing (colour: solid lines; otherwise thin dashed lines) on the chosen printer or PDF.
    bool print(bool colour);
    bool printToPdf(const QString& file, bool colour, QString* why = nullptr);
    // One page of the printout as an image, as the page painter draws it for the printer (a preview).
    QImage printedPage(int page, double dpi, bool colour);
    // The Printed Graph Comments dialog.
    void editPrintedComments();
    // Shows info tip n unless the user asked not to see it again.
    void showInfoTip(int n) { tip(n); }
    // Test comment of run k for the printout; setting it keeps it over rebuilds while the screen is open.
    std::string testComment(int run) const;
    void setTestComment(int run, const std::string& text);
    std::string fileName() const; // the graphed vehicle's file name for the printed header
    const std::vector<std::string>& newNames() const { return m_newNames; }
    bool usingNewNames() const { return m_useNewNames; }

    // The graph set-up (graph type, axis, channels). The shell plugs the set-up screen in here; without it
    // the current set-up stays.
    std::function<std::optional<GraphSetup>(QWidget* parent, const GraphSetup& current)> chooseSetup;
    std::function<void(int topic, QWidget* parent)> showHelp;
    // Shows an info tip and returns whether "Don't show this again" was ticked; tests replace it.
    std::function<bool(const std::string& text, QWidget* parent)> showTip;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildMenus();
    void buildFileMenu(QMenuBar* bar);
    void buildFormatMenu(QMenuBar* bar);
    void buildViewMenu(QMenuBar* bar);
    void buildBarCommands();
    template <typename Slot>
    QAction* addMenuAction(QMenu* menu, const char* name, const QString& text, Slot slot);
    template <typename Slot>
    QAction* addOptionAction(QMenu* menu, QActionGroup* group, const char* name, const QString& text,
                             std::function<bool()> current, Slot slot);
    void showOptionMarks();
    void buildToolbar();
    void draw();
    void applyScale();
    void drawCursors();
    void tip(int number);
    void specifyScales();
    void changeSetup();
    void setShiftSize(double size);
    void timeShift(int direction);
    void pan(bool xAxis, int direction);
    void zoom(bool xAxis, bool in);
    bool fast() const;
    int colourOf(int set) const;

    enum class PrintMode { Screen, Colour, BlackWhite };
    QWidget* sidePanel() const;
    bool printDocumentTo(const QString& pdf, bool colour, QString* why);
    // Builds the printout for the chosen page size, hands it to out with the painter of its graph and side
    // panel slots, and gives the screen its own look back afterwards.
    bool printWith(bool colour, const base::PageSize& page,
                   const std::function<bool(const base::PageDocument&, const platform::SlotPainter&)>& out);
    PrintMode m_printMode = PrintMode::Screen;
    std::vector<std::string> m_editedComments;
    friend class GraphSidePanel;
    app::Session& m_session;
    base::Prompter& m_prompter;
    GraphSetup m_setup;
    GraphModel m_model;
    std::optional<std::vector<GraphRun>> m_givenRuns;
    std::optional<std::string> m_xAxisName;
    std::vector<GraphRun> m_addedRuns;
    // New names: the title, then one per run (legends), then one per channel (series names).
    std::vector<std::string> m_newNames;
    bool m_useNewNames = false;
    void applyBeginner();
    TimeShifts m_shifts;
    platform::ChartView* m_chart = nullptr;
    GraphSidePanel* m_panel = nullptr;
    QPointer<HistoryScreen> m_history;
    std::optional<double> m_cursor, m_cursor2;
    int m_analysis = 0; // 18 maximum, 19 minimum, 21 average between the cursors
    bool m_autoscale = true;
    AxisScale m_x, m_y;
    std::vector<int> m_overlays;
    std::array<QToolButton*, 22> m_buttons{};
    std::array<QAction*, 22> m_buttonActions{};
    void showAnalysisButtons(bool shown);
    bool m_zooming = false;
    bool m_dragCursor = false;
    double m_zoomX = 0, m_zoomY = 0;
    int m_zoomBox = 0;
    std::vector<std::pair<QAction*, std::function<bool()>>> m_optionMarks;
};

} // namespace lw::results::ui
