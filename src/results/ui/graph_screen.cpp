/*
 * Graphs one or more runs as a chart with a side panel of legends and cursor readouts. rebuild
 * gathers the runs, from given runs, from history marks or the current run, plus files added by
 * Add Test. It builds m_model with the time shifts and hands off to draw, which pushes every set
 * to the chart and calls applyScale, which sets the axes and calls drawCursors. Menus, toolbar,
 * keys and mouse change the session config, shifts, scale or cursors and then re-enter that chain
 * at the step they affect. Sets are 0-based in the model and the panel but 1-based on the chart,
 * and the side panel reads the screen's model, cursors and shifts directly.
 */
#include "results/ui/graph_screen.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/graph_runs.h"
#include "app/history_actions.h"
#include "base/build_info.h"
#include "base/text_number.h"
#include "files/preferences.h"
#include "platform/chart.h"
#include "platform/dialogs.h"
#include "platform/print_image.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "results/ui/history_screen.h"

namespace lw::results::ui {

using platform::qLines;

namespace {

// Code 15 picks the white row, 7 the grey row, and any other code the black row, so an unexpected
// code draws as black.
files::ColourBackground backgroundRow(int code) {
    return code == 15  ? files::kBackgroundWhite
           : code == 7 ? files::kBackgroundGrey
                       : files::kBackgroundBlack;
}

// The info tip window: the tip, "Don't show this again", OK and Help.
bool runTipWindow(const std::string& text, QWidget* parent, base::Prompter& prompter) {
    // A modal window; the result is only the state of "Don't show this again", whichever way the
    // window is closed.
    QDialog d(parent);
    d.setWindowTitle(QString("Launchwise Pro v%1 Tip").arg(base::kVersion));
    auto* l = new QVBoxLayout(&d);
    auto* label = new QLabel(qLines(text), &d);
    label->setWordWrap(true);
    label->setMinimumWidth(420);
    l->addWidget(label);
    auto* never = new QCheckBox("Don't show this again", &d);
    l->addWidget(never);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton("OK", &d);
    auto* help = new QPushButton("Help", &d);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(help);
    l->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    // Help shows a fixed text through the prompter and leaves the tip window open.
    QObject::connect(help, &QPushButton::clicked, &d, [&prompter] { prompter.message(kInfoTipHelpText); });
    d.exec();
    return never->isChecked();
}

} // namespace

// ---- Side panel -------------------------------------------------------------------------------------------

class GraphSidePanel : public QWidget {
public:
    explicit GraphSidePanel(GraphScreen& g) : QWidget(&g), m_g(g) {
        setObjectName("graphSidePanel");
        // The panel width is kept between 230 and 300 px; the chart takes the rest of the row.
        setMinimumWidth(230);
        setMaximumWidth(300);
    }

    // Set under a panel position, or -1; the foot's three areas: -2 step right, -3 step left, -4 off.
    int hit(const QPoint& p) const {
        // The bottom 24 px are the foot, split into thirds; at width 300, x below 100 gives -2,
        // below 200 gives -3, and the rest gives -4. The foot is reported even when the cursor is
        // off, where stepping returns at once and switching off changes nothing.
        if (p.y() > height() - 24) {
            const int third = width() / 3;
            return p.x() < third ? -2 : p.x() < 2 * third ? -3 : -4;
        }
        // Rows come from the last paint; before the first paint no row is hit.
        for (const auto& [rect, set] : m_rows)
            if (rect.contains(p)) return set;
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Printing uses the white code, matching the chart's print background.
        const int bg =
            m_g.m_printMode != GraphScreen::PrintMode::Screen ? 15 : m_g.m_session.config.graphColourScheme;
        const QColor back = platform::colourFromCode(bg);
        // Light text on the black background, black text on grey or white.
        const QColor fore = bg == 0 ? QColor(235, 235, 235) : QColor(0, 0, 0);
        p.fillRect(rect(), back);
        QFont f = font();
        p.setFont(f);
        const QFontMetrics fm(f);
        const int line = fm.height() + 2;
        // Row rectangles are rebuilt at each paint, so clicks always match what is on screen.
        m_rows.clear();
        const GraphModel& m = m_g.m_model;
        const int channels = static_cast<int>(m.channels.size());
        int y = 6;
        // Each run gets a bold legend line, then a row per channel, then a frame around the whole
        // group.
        for (size_t t = 0; t < m.runs.size(); ++t) {
            const int top = y;
            p.setPen(fore);
            QFont bold = f;
            bold.setBold(true);
            p.setFont(bold);
            p.drawText(8, y + fm.ascent(),
                       fm.elidedText(qLines(base::trimRight(m_g.shownLegend(static_cast<int>(t)))),
                                     Qt::ElideRight, width() - 16));
            p.setFont(f);
            y += line;
            for (int c = 0; c < channels; ++c) {
                // Sets are laid out run by run; with 3 channels, run 1 channel 2 is set 5, drawn
                // in chart colour 6.
                const int set = static_cast<int>(t) * channels + c;
                // If the model holds fewer sets than runs times channels, the run's remaining rows
                // are left out.
                if (set >= static_cast<int>(m.sets.size())) break;
                const GraphSet& s = m.sets[static_cast<size_t>(set)];
                p.setPen(QPen(platform::colourFromCode(m_g.colourOf(set + 1)), 3));
                p.drawLine(10, y + line / 2, 34, y + line / 2);
                p.setPen(fore);
                p.drawText(40, y + fm.ascent(), qLines(m_g.shownSetName(set)));
                QString value;
                if (m_g.m_cursor) {
                    // With two cursors and an analysis chosen, the row shows that figure over the
                    // span between them; otherwise it shows the value at the first cursor.
                    if (m_g.m_cursor2 && m_g.m_analysis) {
                        const SpanFigures sf = spanFigures(s, *m_g.m_cursor, *m_g.m_cursor2);
                        // m_analysis holds the toolbar button number: 18 max, 19 min, and anything
                        // else (the Avg button, 21) average.
                        const auto v = m_g.m_analysis == 18   ? sf.maximum
                                       : m_g.m_analysis == 19 ? sf.minimum
                                                              : sf.average;
                        value = QString(m_g.m_analysis == 18   ? "Max "
                                        : m_g.m_analysis == 19 ? "Min "
                                                               : "Avg ") +
                                qLines(readoutText(v));
                    } else {
                        value = qLines(readoutText(valueAt(s, *m_g.m_cursor)));
                    }
                }
                if (!value.isEmpty()) p.drawText(QRect(0, y, width() - 8, line), Qt::AlignRight, value);
                m_rows.push_back({QRect(0, y, width(), line), set});
                y += line;
            }
            // The highlight marks the run that the time-shift buttons move, and only in adjusted
            // timing.
            const bool selected = m_g.m_shifts.adjusted && m_g.m_shifts.selectedRun == static_cast<int>(t);
            // darker(100) leaves the colour as it is, so the plain frame is dimmed only on black.
            p.setPen(QPen(selected ? platform::colourFromCode(13) : fore.darker(bg == 0 ? 200 : 100),
                          selected ? 2 : 1));
            p.drawRect(3, top - 3, width() - 7, y - top + 4);
            y += 8;
        }
        if (m_g.m_cursor) {
            p.setPen(fore);
            const QString xs = qLines(base::trim(m.xAxisName)) + ": " + qLines(readoutText(*m_g.m_cursor));
            p.drawText(8, y + fm.ascent(), xs);
            if (m_g.m_cursor2)
                p.drawText(8, y + line + fm.ascent(), "2nd: " + qLines(readoutText(*m_g.m_cursor2)));
            // The foot: step right, step left, cursor off.
            const int third = width() / 3;
            // The foot's text sits 22 px up, inside the 24 px zone that hit treats as the foot.
            const int footY = height() - 22;
            p.drawText(QRect(0, footY, third, 20), Qt::AlignCenter, ">>");
            p.drawText(QRect(third, footY, third, 20), Qt::AlignCenter, "<<");
            p.drawText(QRect(2 * third, footY, third, 20), Qt::AlignCenter, "Off");
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        const int h = hit(e->pos());
        if (h == -2) m_g.stepCursor(1, false);
        if (h == -3) m_g.stepCursor(-1, false);
        if (h == -4) m_g.setCursorOn(false);
        // In adjusted timing, a row click picks its run for shifting; for example, with 3
        // channels, set 5 picks run 1.
        if (h >= 0 && m_g.m_shifts.adjusted && !m_g.m_model.channels.empty()) {
            m_g.m_shifts.selectedRun = h / static_cast<int>(m_g.m_model.channels.size());
            update();
        } else if (h >= 0) {
            // Otherwise the clicked set blinks on the chart, so it can be found among the lines.
            m_g.blink(h);
        }
    }

private:
    GraphScreen& m_g;
    std::vector<std::pair<QRect, int>> m_rows;
};

// ---- Screen -----------------------------------------------------------------------------------------------

GraphScreen::GraphScreen(app::Session& session, base::Prompter& prompter, const GraphSetup& setup,
                         QWidget* parent)
    : QMainWindow(parent), m_session(session), m_prompter(prompter), m_setup(setup) {
    setObjectName("graphScreen");
    // Closing hides the screen rather than deleting it; its owner keeps the object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString("Launchwise Pro %1 [ %2 ] ")
                       .arg(base::kVersion, QString::fromStdString(session.current.displayName)));
    // A switch value of 0 means autoscale is on at opening.
    m_autoscale = session.prefs.sw(files::kSwitchAutoscale) == 0;
    // The default tip window; it can be replaced, as printGraphPdf does to keep tips from showing.
    showTip = [this](const std::string& text, QWidget* p) { return runTipWindow(text, p, m_prompter); };

    auto* centre = new QWidget(this);
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    m_chart = new platform::ChartView(centre);
    m_chart->setObjectName("graphChart");
    // The chart's own legend is hidden, since the side panel lists the sets.
    m_chart->setLegendVisible(false);
    m_chart->setMinimumSize(640, 420);
    row->addWidget(m_chart, 1);
    m_panel = new GraphSidePanel(*this);
    row->addWidget(m_panel);
    setCentralWidget(centre);
    buildMenus();
    buildToolbar();
    applyBeginner();

    connect(m_chart, &platform::ChartView::pointClicked, this, [this](int set, int point) {
        // The chart reports sets and points 1-based; a click outside the model's range is ignored.
        const auto idx = static_cast<size_t>(set - 1);
        if (idx >= m_model.sets.size() || point < 1 ||
            point > static_cast<int>(m_model.sets[idx].points.size()))
            return;
        // Ctrl moves the second cursor, but only once it exists; otherwise the first cursor moves.
        placeCursor(m_model.sets[idx].points[static_cast<size_t>(point - 1)].x,
                    (QApplication::keyboardModifiers() & Qt::ControlModifier) && m_cursor2);
    });
    connect(m_chart, &platform::ChartView::mousePressed, this, [this](double x, double y, Qt::MouseButton b) {
        if (b != Qt::LeftButton) return;
        // With a cursor on, a press drags the cursor; zooming starts only when no cursor is shown.
        if (m_cursor) {
            // The cursor follows the mouse while the button is held.
            m_dragCursor = true;
            placeCursor(x, (QApplication::keyboardModifiers() & Qt::ControlModifier) && m_cursor2);
            return;
        }
        m_zooming = true;
        m_zoomX = x;
        m_zoomY = y;
    });
    // The zoom box is replaced at each move, anchored at the press point, so dragging in any
    // direction works.
    connect(m_chart, &platform::ChartView::mouseMoved, this, [this](double x, double y) {
        if (m_dragCursor) {
            placeCursor(x, (QApplication::keyboardModifiers() & Qt::ControlModifier) && m_cursor2);
        } else if (m_zooming) {
            if (m_zoomBox) m_chart->removeOverlay(m_zoomBox);
            m_zoomBox = m_chart->addBox(std::min(x, m_zoomX), std::min(y, m_zoomY), std::fabs(x - m_zoomX),
                                        std::fabs(y - m_zoomY), platform::ChartView::Dash::Dot, 13);
            m_chart->redraw();
        }
    });
    connect(m_chart, &platform::ChartView::mouseReleased, this, [this](double x, double y, Qt::MouseButton) {
        // Releasing always ends a cursor drag; the rest deals with zooming only.
        m_dragCursor = false;
        if (!m_zooming) return;
        m_zooming = false;
        if (m_zoomBox) m_chart->removeOverlay(m_zoomBox);
        m_zoomBox = 0;
        // A click is no box: only a real outline zooms.
        if (std::fabs(x - m_zoomX) < 0.01 * (m_x.end - m_x.start) ||
            std::fabs(y - m_zoomY) < 0.01 * (m_y.end - m_y.start)) {
            m_chart->redraw();
            return;
        }
        // A zoom ends autoscaling; the axes take the box bounds, each with a tidy step, and
        // applyScale keeps them because their end exceeds their start.
        m_autoscale = false;
        m_x = {std::min(x, m_zoomX), std::max(x, m_zoomX),
               tidyAxis(std::min(x, m_zoomX), std::max(x, m_zoomX)).step};
        m_y = {std::min(y, m_zoomY), std::max(y, m_zoomY),
               tidyAxis(std::min(y, m_zoomY), std::max(y, m_zoomY)).step};
        applyScale();
    });
    platform::openAtSize(*this, platform::textBlock(*this, 200, 44));
}

GraphScreen::~GraphScreen() = default;

void GraphScreen::showOptionMarks() {
    // Each option asks its current state, so marks follow changes made elsewhere, such as from the
    // toolbar or a declined size change.
    for (const auto& [action, current] : m_optionMarks)
        action->setChecked(current());
}

QWidget* GraphScreen::sidePanel() const {
    return m_panel;
}

HistoryScreen* GraphScreen::historyScreen() const {
    return m_history;
}

// An action of a menu, or of the menu bar itself when menu is null.
template <typename Slot>
QAction* GraphScreen::addMenuAction(QMenu* menu, const char* name, const QString& text, Slot slot) {
    // A null menu puts the action straight on the menu bar.
    QAction* a = menu ? menu->addAction(text) : menuBar()->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

// Options that hold one value show it with a check mark when their menu drops down.
template <typename Slot>
QAction* GraphScreen::addOptionAction(QMenu* menu, QActionGroup* group, const char* name, const QString& text,
                                      std::function<bool()> current, Slot slot) {
    QAction* a = addMenuAction(menu, name, text, slot);
    a->setCheckable(true);
    // The group makes the options exclusive; every option is also listed for showOptionMarks.
    group->addAction(a);
    m_optionMarks.emplace_back(a, std::move(current));
    return a;
}

void GraphScreen::buildMenus() {
    QMenuBar* bar = menuBar();
    // Added first, so Back is leftmost on the bar.
    addMenuAction(nullptr, "back", "Back", [this] { close(); });
    // The bar's order: Back, File, Format, View, then the commands on the bar itself.
    buildFileMenu(bar);
    buildFormatMenu(bar);
    buildViewMenu(bar);
    buildBarCommands();
    // Sets the marks once the options exist.
    showOptionMarks();
}

void GraphScreen::buildFileMenu(QMenuBar* bar) {
    QMenu* file = bar->addMenu("File");
    addMenuAction(file, "addTest", "Add Test to Graph", [this] {
        // The file dialog opens in the program folder's history subfolder, showing .plt files by
        // default.
        const QString f = platform::chooseFileToOpen(
            this, "Add Test to Graph",
            QString::fromStdString((m_session.programFolder / "LWHISTRY").string()),
            "Test graph files (*.plt);;all files (*.*)");
        if (!f.isEmpty()) addTest(f.toStdString());
    });
    addMenuAction(file, "printColour", "Print Color (solid lines)", [this] { print(true); });
    addMenuAction(file, "printBlackWhite", "Print Black && White (dashed lines)", [this] { print(false); });
    addMenuAction(file, "printOptions", "Windows Print Options", [this] { platform::choosePrinter(this); });
    // Kept for the old printers' sake: they change nothing, and the second always reads checked.
    QAction* dotMatrix = addMenuAction(file, "dotMatrix", "Using Dot Matrix Printer", [] {});
    QAction* notDotMatrix = addMenuAction(file, "notDotMatrix", "Not Using Dot Matrix Printer", [] {});
    dotMatrix->setCheckable(true);
    notDotMatrix->setCheckable(true);
    connect(file, &QMenu::aboutToShow, this, [dotMatrix, notDotMatrix] {
        dotMatrix->setChecked(false);
        notDotMatrix->setChecked(true);
    });
    addMenuAction(file, "exit", "Exit", [this] { close(); });
}

void GraphScreen::buildFormatMenu(QMenuBar* bar) {
    QMenu* format = bar->addMenu("Format");
    addMenuAction(format, "dataToGraph", "Data To Graph (graph type)", [this] { changeSetup(); });
    addMenuAction(format, "whichTests", "Which Tests to Graph (history log)", [this] { openHistory(); });
    addMenuAction(format, "editTitles", "Edit Titles/Legend", [this] { editTitles(); });
    addMenuAction(format, "printedComments", "Edit Printed Comments and Data Output",
                  [this] { editPrintedComments(); });
    QMenu* lineStyle = format->addMenu("Line Style");
    auto* widths = new QActionGroup(this);
    // Stores the width in the session config and redraws; draw draws a stored 0 as width 1.
    auto setWidth = [this](int w) {
        m_session.config.graphStyle = w;
        draw();
    };
    // Thin is marked for any stored width below 2, that is 0 or 1.
    addOptionAction(
        lineStyle, widths, "thinLines", "Thin Lines", [this] { return m_session.config.graphStyle < 2; },
        [setWidth] { setWidth(0); });
    QMenu* thick = lineStyle->addMenu("Thick Lines");
    const std::tuple<const char*, const char*, int> thicknesses[] = {
        {"thick", "Thick", 2}, {"thicker", "Thicker", 4}, {"thickest", "Thickest", 6}};
    // Structured bindings are copied into named captures, because C++17 lambdas cannot capture
    // them directly.
    for (const auto& [name, text, w] : thicknesses)
        addOptionAction(
            thick, widths, name, text, [this, w = w] { return m_session.config.graphStyle == w; },
            [setWidth, w = w] { setWidth(w); });
    QMenu* grid = format->addMenu("Grid Style");
    auto* grids = new QActionGroup(this);
    const char* gridNames[] = {"Standard Grid", "Fine Grid", "No Grid"};
    // Index 0 is the standard grid, 1 the fine grid and 2 none, as draw reads graphFormat.
    for (int i = 0; i < 3; ++i)
        addOptionAction(
            grid, grids, "grid", gridNames[i], [this, i] { return m_session.config.graphFormat == i; },
            [this, i] {
                m_session.config.graphFormat = i;
                draw();
            });
    QMenu* back = format->addMenu("Back Color");
    auto* backs = new QActionGroup(this);
    // These codes match backgroundRow: 0 black, 7 grey, 15 white.
    const std::pair<const char*, int> backColours[] = {{"Black", 0}, {"Grey", 7}, {"White", 15}};
    for (const auto& [text, code] : backColours)
        addOptionAction(
            back, backs, "backColour", text,
            [this, c = code] { return m_session.config.graphColourScheme == c; },
            [this, c = code] {
                m_session.config.graphColourScheme = c;
                draw();
            });
    connect(format, &QMenu::aboutToShow, this, [this] { showOptionMarks(); });
}

void GraphScreen::buildViewMenu(QMenuBar* bar) {
    QMenu* view = bar->addMenu("View");
    addMenuAction(view, "zoom", "Zoom", [this] {
        // The instructions are shown once per session; the cursor is then switched off, because a
        // press starts a zoom box only when no cursor is on.
        if (!m_session.screens.zoomInstructionsShown) {
            m_session.screens.zoomInstructionsShown = true;
            m_prompter.message("This message is displayed only once for each new program session.\r\rIf the "
                               "zoomed area is too "
                               "small, click on View and then on Full View.  Then click and drag the mouse "
                               "to define the new area "
                               "to zoom in on.  Zooming is possible most any time the vertical Cursor line "
                               "is not on the graph."
                               "\r\rMove the mouse to upper left corner of an area you want to zoom in on.  "
                               "Hold down the left "
                               "mouse button while dragging the mouse to the lower right corner of the area "
                               "to be zoomed.  Then "
                               "release the mouse button to zoom in on this area.\r\rAfter you click off "
                               "this message, the graph "
                               "will be drawn to the last 'Zoomed' scale used.",
                               "Instructions for Zooming");
        }
        setCursorOn(false);
    });
    addMenuAction(view, "fullView", "Full View", [this] {
        // Full View turns autoscale back on and fits the axes to the data.
        m_autoscale = true;
        applyScale();
    });
    addMenuAction(view, "specifyScales", "Specify Scales (axes)", [this] { specifyScales(); });
    auto* timings = new QActionGroup(this);
    addOptionAction(
        view, timings, "adjustedTiming", "Show Adjusted Timing", [this] { return m_shifts.adjusted; },
        [this] {
            // buildGraph reads m_shifts.adjusted, so changing the timing needs a rebuild, not just
            // a redraw.
            m_shifts.adjusted = true;
            rebuild();
        });
    addOptionAction(
        view, timings, "originalTiming", "Show Original Timing", [this] { return !m_shifts.adjusted; },
        [this] {
            m_shifts.adjusted = false;
            rebuild();
        });
    addMenuAction(view, "resetTiming", "Reset Timing to Original Timing", [this] {
        // All runs' shifts return to zero; the chosen shift size stays.
        m_shifts.seconds.fill(0);
        rebuild();
    });
    QMenu* size = view->addMenu("Timing Shift Size");
    auto* sizes = new QActionGroup(this);
    const std::pair<const char*, double> shiftSizes[] = {
        {".001 Seconds", .001}, {".01 Seconds", .01}, {".1 Seconds", .1}, {"1.0 Seconds", 1.0}};
    for (const auto& [text, s] : shiftSizes)
        addOptionAction(
            size, sizes, "shiftSize", text, [this, v = s] { return m_shifts.size == v; },
            [this, v = s] {
                setShiftSize(v);
                showOptionMarks(); // a size the racer declined to change to stays unmarked
            });
    connect(view, &QMenu::aboutToShow, this, [this] { showOptionMarks(); });
    addMenuAction(view, "cursor", "Cursor", [this] {
        if (m_cursor)
            m_prompter.message("The cursor is already turned On");
        else
            setCursorOn(true);
    });
    addMenuAction(view, "twoCursors", "2 Cursors (analyze)", [this] { setTwoCursors(); });
    addMenuAction(view, "testSummaries", "Test Summaries",
                  [this] { m_prompter.message(testSummariesText(m_model)); });
}

void GraphScreen::buildBarCommands() {
    addMenuAction(nullptr, "graphType", "Graph Type", [this] { changeSetup(); });
    // Runs the File menu's Add Test action, so both commands share one file dialog path.
    addMenuAction(nullptr, "addTestMenu", "Add Test", [this] { findChild<QAction*>("addTest")->trigger(); });
    addMenuAction(nullptr, "historyLog", "History Log", [this] { openHistory(); });
    addMenuAction(nullptr, "singleTest", "Single Test", [this] {
        // The tip comes before the switch; the rebuild follows once the tip window closes.
        tip(25);
        setMultipleTests(false);
    });
    addMenuAction(nullptr, "multipleTests", "Multiple Tests", [this] {
        tip(24);
        setMultipleTests(true);
    });
    QAction* help = addMenuAction(nullptr, "help", "Help", [this] {
        if (showHelp) showHelp(800, this);
    });
    // F1 opens the graph screen's help.
    help->setShortcut(QKeySequence(Qt::Key_F1));
}

void GraphScreen::buildToolbar() {
    QToolBar* tb = addToolBar("Graph");
    tb->setObjectName("graphToolbar");
    tb->setMovable(false);
    // A button's number is its slot in m_buttons and m_buttonActions and its case below; the table
    // order is the bar order, which puts 20 before 18, 19 and 21.
    struct Button {
        int number;
        const char* text;
        const char* tooltip;
    };
    static const Button kButtons[] = {
        {0, "<T", "Shift only the highlighted run to the Left (time align)"},
        {1, "T>", "Shift only the highlighted run to the Right (time align)"},
        {2, "Cur On", "Turn ON Cursor (vertical line to pinpoint data values on the graph)"},
        {3, "Cur Off", "Turn OFF Cursor"},
        {4, "<|", "Move Cursor Left (vertical line to pinpoint data values on the graph)"},
        {5, "|>", "Move Cursor Right (vertical line to pinpoint data values on the graph)"},
        {6, "\u2190", "Shift the Graph to the Left"},
        {7, "\u2192", "Shift the Graph to the Right"},
        {8, "\u2191", "Shift the Graph Up"},
        {9, "\u2193", "Shift the Graph Down"},
        {10, "\u2194-", "Shrink the graph horizontally (left/right)"},
        {11, "\u2194+", "Expand (zoom) the graph horizontally (left/right)"},
        {12, "\u2195-", "Shrink the graph vertically (up/down)"},
        {13, "\u2195+", "Expand (zoom) the graph vertically (up/down)"},
        {14, "Full", "Expand the graph to best fit the data (turn ON Autoscaling)"},
        {15, "Scales", "Open screen which lets you enter limits for graph axes (turn OFF Autoscaling)"},
        {16, "Print", "Print graph in Color (click on File and Format for other print options)"},
        {17, "History", "Open the History Log to pick previous runs to include in this graph"},
        {20, "2 Cur", "Turn on 2 Cursors to analyze data between the 2 cursors"},
        {18, "Max", "Display the Maximum value of the data between the 2 cursors"},
        {19, "Min", "Display the Minimum value of the data between the 2 cursors"},
        {21, "Avg", "Display the Average value of the data between the 2 cursors"},
    };
    for (const Button& b : kButtons) {
        auto* btn = new QToolButton(tb);
        btn->setText(b.text);
        btn->setToolTip(b.tooltip);
        btn->setObjectName(QString("graphButton%1").arg(b.number));
        m_buttons[static_cast<size_t>(b.number)] = btn;
        QAction* a = tb->addWidget(btn);
        m_buttonActions[static_cast<size_t>(b.number)] = a;
        // Max, Min and Avg (18, 19 and 21) stay hidden until two cursors are on;
        // showAnalysisButtons shows and hides them.
        if (b.number >= 18 && b.number != 20) a->setVisible(false);
        connect(btn, &QToolButton::clicked, this, [this, n = b.number] {
            switch (n) {
            case 16:
                print(true);
                break;
            case 0:
            case 1:
                // Button 0 shifts the highlighted run left (-1) and button 1 right (+1).
                timeShift(n == 0 ? -1 : 1);
                break;
            case 2:
                if (m_cursor)
                    m_prompter.message("The cursor is already turned On");
                else
                    setCursorOn(true);
                break;
            case 3:
                if (!m_cursor)
                    m_prompter.message("The cursor is already turned Off");
                else
                    setCursorOn(false);
                break;
            case 4:
            case 5:
                if (!m_cursor)
                    m_prompter.message("The cursor is turned Off.  Click on Cur On to turn it on.");
                else
                    stepCursor(n == 4 ? -1 : 1, fast());
                break;
            case 6:
            case 7:
                // The left arrow passes +1 and the right arrow -1; panAxis turns that sign into
                // the direction the axis range moves.
                pan(true, n == 6 ? 1 : -1);
                break;
            case 8:
            case 9:
                pan(false, n == 8 ? -1 : 1);
                break;
            case 10:
            case 11:
                // Button 11 zooms in and 10 zooms out; 13 and 12 do the same for the vertical
                // axis.
                zoom(true, n == 11);
                break;
            case 12:
            case 13:
                zoom(false, n == 13);
                break;
            case 14:
                // Full turns autoscale back on, as View > Full View does.
                m_autoscale = true;
                applyScale();
                break;
            case 15:
                specifyScales();
                break;
            case 17:
                openHistory();
                break;
            case 20:
                if (m_cursor2)
                    m_prompter.message(
                        "2 Cursors for Analyzing Data (average, max, min) are already being displayed");
                else
                    setTwoCursors();
                break;
            default:
                // Only 18, 19 and 21 reach here; the number is kept as the analysis kind, and the
                // side panel repaints with it.
                m_analysis = n;
                m_panel->update();
                break;
            }
        });
    }
}

std::string GraphScreen::shownTitle() const {
    // The new title applies only when new names are in use and slot 0 is not blank.
    if (m_useNewNames && !m_newNames.empty() && !m_newNames[0].empty()) return m_newNames[0];
    return m_model.title;
}

std::string GraphScreen::shownLegend(int run) const {
    const size_t i = static_cast<size_t>(1 + run);
    // A new legend gets three trailing spaces, matching the legends made from file stems in
    // addTest; callers trim them off.
    if (m_useNewNames && i < m_newNames.size() && !m_newNames[i].empty()) return m_newNames[i] + "   ";
    return run >= 0 && run < static_cast<int>(m_model.runs.size())
               ? m_model.runs[static_cast<size_t>(run)].legend
               : std::string();
}

std::string GraphScreen::shownSetName(int set) const {
    if (set < 0 || set >= static_cast<int>(m_model.sets.size())) return {};
    const int channels = static_cast<int>(m_model.channels.size());
    // New names run: title, one per run, then one per channel; with 2 runs and 3 channels, set 4
    // is channel 1, slot 4. max(1, …) avoids a modulo by zero.
    const size_t i = 1 + m_model.runs.size() + static_cast<size_t>(set % std::max(1, channels));
    if (m_useNewNames && i < m_newNames.size() && !m_newNames[i].empty()) return m_newNames[i];
    return m_model.sets[static_cast<size_t>(set)].name;
}

void GraphScreen::setNewTitles(const std::vector<std::string>& names, bool use) {
    // The names replace the old list as given, and the redraw shows them at once.
    m_newNames = names;
    m_useNewNames = use;
    draw();
}

void GraphScreen::editTitles() {
    // This notice is shown once per session.
    if (!m_session.screens.editTitlesNoticeShown) {
        m_session.screens.editTitlesNoticeShown = true;
        m_prompter.message(
            "In this menu, the mouse does not work reliably at picking items from the list (except "
            "for the first pick).\rWe recommend you use the up and down arrow keys for picking items "
            "from the list.\r(This message only shown once.)");
    }
    // Items: the title, each run's legend, each channel's series name.
    std::vector<std::pair<std::string, std::string>> items{{"Title:", m_model.title}};
    for (size_t t = 0; t < m_model.runs.size(); ++t)
        items.push_back({"Grp" + std::to_string(t + 1) + ":", base::trimRight(m_model.runs[t].legend)});
    // The first run's sets are sets 0 to channels-1, so their names stand for the channels.
    for (size_t c = 0; c < m_model.channels.size() && c < m_model.sets.size(); ++c)
        items.push_back({" Itm" + std::to_string(c + 1) + ":", m_model.sets[c].name});
    std::vector<std::string> names = m_newNames;
    // The edit list matches the items: extra old names are dropped, and missing ones start blank.
    names.resize(items.size());

    QDialog d(this);
    d.setWindowTitle("Edit Graph Title and Legend");
    auto* l = new QVBoxLayout(&d);
    auto* table = new QTableWidget(static_cast<int>(items.size()), 3, &d);
    table->setObjectName("titleItems");
    table->setHorizontalHeaderLabels({"Item", "Standard Name", "New Name"});
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& std = items[i].second;
        // Long standard names are cut for display; a 20-character name shows as its first 16
        // characters plus "...".
        const std::string shown = std.size() > 18 ? std.substr(0, 16).append("...") : std;
        auto* a = new QTableWidgetItem(qLines(items[i].first));
        auto* b = new QTableWidgetItem(qLines(shown));
        // Only the New Name column can be edited.
        a->setFlags(a->flags() & ~Qt::ItemIsEditable);
        b->setFlags(b->flags() & ~Qt::ItemIsEditable);
        table->setItem(static_cast<int>(i), 0, a);
        table->setItem(static_cast<int>(i), 1, b);
        table->setItem(static_cast<int>(i), 2, new QTableWidgetItem(qLines(names[i])));
    }
    table->setColumnWidth(0, 70);
    table->setColumnWidth(1, 170);
    l->addWidget(table);
    auto newName = [&](int row) { return table->item(row, 2)->text().toStdString(); };
    auto setNew = [&](int row, const std::string& v) {
        // The title row takes up to 40 characters and the other rows 22.
        table->item(row, 2)->setText(qLines(v.substr(0, row == 0 ? 40 : 22)));
    };
    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    auto button = [&](QHBoxLayout* row, const char* text, auto slot) {
        auto* b = new QPushButton(text, &d);
        // With autoDefault off, pressing Enter in the table does not press the focused button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, &d, slot);
        row->addWidget(b);
    };
    button(row1, "Copy All Std to New Names", [&] {
        for (int i = 0; i < table->rowCount(); ++i)
            setNew(i, items[static_cast<size_t>(i)].second);
    });
    button(row1, "Blank Out All New Names", [&] {
        for (int i = 0; i < table->rowCount(); ++i)
            setNew(i, "");
    });
    button(row1, "Copy Std Name to New", [&] {
        if (table->currentRow() >= 0)
            setNew(table->currentRow(), items[static_cast<size_t>(table->currentRow())].second);
    });
    button(row1, "Blank Out New Name", [&] {
        if (table->currentRow() >= 0) setNew(table->currentRow(), "");
    });
    // Only the two accept buttons set this; Cancel leaves it, and the names, unused.
    bool use = m_useNewNames;
    button(row2, "Use Std Titles", [&] {
        use = false;
        d.accept();
    });
    button(row2, "Use New Titles", [&] {
        use = true;
        d.accept();
    });
    button(row2, "Cancel", [&] { d.reject(); });
    button(row2, "Help", [&] {
        if (showHelp) showHelp(566, &d);
    });
    l->addLayout(row1);
    l->addLayout(row2);
    d.resize(560, 420);
    // Cancel or closing the window leaves the titles as they were.
    if (d.exec() != QDialog::Accepted) return;
    for (int i = 0; i < table->rowCount(); ++i)
        names[static_cast<size_t>(i)] = newName(i).substr(0, i == 0 ? 40 : 22);
    setNewTitles(names, use);
}

bool GraphScreen::addTest(const std::filesystem::path& graphFile) {
    // A file that cannot be read gives a message and adds nothing.
    const auto f = readGraphFile(graphFile);
    if (!f) {
        m_prompter.message(testNotFoundText(graphFile.string()));
        return false;
    }
    GraphRun r;
    // The legend is the file's stem with three trailing spaces, like the other legends.
    r.legend = graphFile.stem().string() + "   ";
    r.summary = f->summary;
    r.comment = f->comment;
    r.transmissionType = f->transmissionType;
    r.rows = f->rows;
    // Added tests last for the screen's lifetime and force multiple-test mode, since rebuild
    // appends them only in that mode.
    m_addedRuns.push_back(std::move(r));
    m_setup.multipleTests = true;
    rebuild();
    return true;
}

void GraphScreen::applyBeginner() {
    // Beginners lose the title, history, scale and style commands and the pan, zoom, scales and
    // history buttons.
    if (!m_session.beginnerLevel) return;
    for (const char* name : {"editTitles", "historyLog", "whichTests", "specifyScales"})
        if (QAction* a = findChild<QAction*>(name)) a->setVisible(false);
    for (QMenu* m : findChildren<QMenu*>())
        if (m->title() == "Line Style" || m->title() == "Grid Style") m->menuAction()->setVisible(false);
    for (int n : {6, 7, 8, 9, 10, 11, 12, 13, 15, 17})
        if (QAction* a = m_buttonActions[static_cast<size_t>(n)]) a->setVisible(false);
    // Beginners are kept on graph type 0; this takes effect at the next rebuild.
    m_setup.type = 0;
}

void GraphScreen::blink(int set) {
    // Hidden and shown six times, 0.2 s apart, in the background colour.
    for (int i = 1; i <= 12; ++i)
        QTimer::singleShot(200 * i, this, [this, set, i] {
            // The model may have been rebuilt during the blink, so a set that no longer exists is
            // skipped.
            if (set >= static_cast<int>(m_model.sets.size())) return;
            m_chart->setSetColour(set + 1, i % 2 ? m_session.config.graphColourScheme : colourOf(set + 1));
            m_chart->redraw();
        });
}

bool GraphScreen::fast() const {
    return QApplication::keyboardModifiers() & Qt::ShiftModifier;
}

void GraphScreen::tip(int number) {
    // A tip shows only when due; the answer to "Don't show this again" is recorded however the
    // window closed.
    if (!infoTipDue(m_session.screens.infoTips, number)) return;
    const bool never = showTip ? showTip(infoTipText(number), this) : false;
    infoTipClosed(m_session.screens.infoTips, number, never);
}

int GraphScreen::colourOf(int set) const {
    const auto row = backgroundRow(m_session.config.graphColourScheme);
    const int line = (set - 1) % files::kColourLines + 1;
    // Option 1 takes the user's table row for the current background; any other option uses the
    // built-in default colours.
    if (m_session.prefs.graphColourOption == 1)
        return m_session.prefs.colours[static_cast<size_t>(row)][static_cast<size_t>(line - 1)];
    return files::defaultLineColour(line, row);
}

void GraphScreen::rebuild() {
    // The set-up screen is plugged in by the shell; until it is, the set-up commands are not offered.
    for (const char* name : {"dataToGraph", "graphType"})
        if (QAction* a = findChild<QAction*>(name)) a->setVisible(static_cast<bool>(chooseSetup));
    // Multiple tests drawn from history need at least one slot, past slot 0, that is marked for
    // graphing and has a race length; with none, the graph is emptied and the racer told.
    if (!m_givenRuns && m_setup.multipleTests && m_addedRuns.empty()) {
        const auto entries = app::historySlots(m_session);
        const bool marked = std::any_of(entries.begin() + 1, entries.end(), [](const HistoryEntry& e) {
            return e.graphMark != 0 && e.raceLengthFt != 0;
        });
        if (!marked) {
            m_prompter.message(kNoTestsPickedText);
            m_model = GraphModel{};
            draw();
            return;
        }
    }
    // The wait cursor covers only the gathering of runs, which can read files and prompt.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Given runs take the place of the history and current runs in every later rebuild.
    std::vector<GraphRun> runs =
        m_givenRuns ? *m_givenRuns : app::graphRuns(m_session, m_prompter, m_setup.multipleTests);
    if (!m_givenRuns && m_setup.multipleTests)
        runs.insert(runs.end(), m_addedRuns.begin(), m_addedRuns.end());
    // The history screen, if open, is refilled so its marks match the runs just gathered.
    if (m_history) m_history->refill();
    QApplication::restoreOverrideCursor();
    // The shifts are applied here, so any change to timing needs a rebuild.
    m_model = buildGraph(m_setup, std::move(runs), m_shifts);
    // An axis name set on the screen overrides the one buildGraph gives.
    if (m_xAxisName) m_model.xAxisName = *m_xAxisName;
    // Test comments come from the runs at every build; one edited for the printout since the screen
    // opened, and not blank, stays.
    for (size_t k = 0; k < m_model.runs.size() && k < m_editedComments.size(); ++k)
        if (!base::trim(m_editedComments[k]).empty()) m_model.runs[k].comment = m_editedComments[k];
    // The message appears only when there are channels to draw but no data for them.
    if (!m_model.hasData && !m_model.channels.empty()) m_prompter.message(kNothingGraphedText);
    draw();
    // The tip is asked after every rebuild; tip itself decides whether it is due.
    tip(14);
}

void GraphScreen::showRuns(std::vector<GraphRun> runs) {
    // From now on, rebuild uses these runs, and neither history nor added tests.
    m_givenRuns = std::move(runs);
    rebuild();
}

void GraphScreen::draw() {
    const int sets = static_cast<int>(m_model.sets.size());
    // The chart keeps at least one set even when the model is empty; that set is emptied below.
    m_chart->setSetCount(std::max(1, sets));
    // Paper is white; black and white prints tell the sets apart by thin dashed lines.
    m_chart->setBackground(m_printMode != PrintMode::Screen ? 15 : m_session.config.graphColourScheme);
    // Beginners always get grid 0, the standard grid.
    const int g = m_session.beginnerLevel ? 0 : m_session.config.graphFormat;
    m_chart->setGrid(g == 2   ? platform::ChartView::Grid::None
                     : g == 1 ? platform::ChartView::Grid::Fine
                              : platform::ChartView::Grid::Major);
    // Beginners see thick lines; otherwise the stored width.
    const int width = m_session.beginnerLevel ? 2 : std::max(1, m_session.config.graphStyle);
    for (int i = 0; i < sets; ++i) {
        const GraphSet& s = m_model.sets[static_cast<size_t>(i)];
        std::vector<std::pair<double, double>> pts;
        pts.reserve(s.points.size());
        for (const auto& p : s.points)
            pts.emplace_back(p.x, p.y);
        m_chart->setPoints(i + 1, pts);
        m_chart->setSetColour(i + 1, colourOf(i + 1));
        // Black and white printouts use width 1 and cycle five dash styles by set, so set 6 gets
        // the same dash as set 1.
        m_chart->setSetThickness(i + 1, m_printMode == PrintMode::BlackWhite ? 1 : width);
        m_chart->setSetDash(i + 1, m_printMode == PrintMode::BlackWhite
                                       ? static_cast<platform::ChartView::Dash>(i % 5)
                                       : platform::ChartView::Dash::Solid);
        m_chart->setSetName(i + 1, qLines(shownSetName(i)));
    }
    // With no sets, the chart's single set is cleared so earlier lines do not stay on screen.
    if (sets == 0) m_chart->setPoints(1, {});
    m_chart->setTitle(qLines(shownTitle()));
    m_chart->setAxisTitle(platform::ChartView::Axis::X, qLines(base::trim(m_model.xAxisName)));
    // The axes are set after the points, so autoscale fits the sets just given.
    applyScale();
}

void GraphScreen::applyScale() {
    if (m_autoscale) {
        // Autoscale refits to the model's bounds at every call.
        m_x = tidyAxis(m_model.xMin, m_model.xMax);
        m_y = tidyAxis(m_model.yMin, m_model.yMax);
    } else if (m_x.end <= m_x.start) {
        const auto& s = m_session.config.graphScales;
        m_x = {s[1], s[0], tidyAxis(s[1], s[0]).step};
        m_y = {s[3], s[2], tidyAxis(s[3], s[2]).step};
    }
    m_chart->setAxisRange(platform::ChartView::Axis::X, m_x.start, m_x.end);
    m_chart->setAxisRange(platform::ChartView::Axis::Y, m_y.start, m_y.end);
    drawCursors();
}

void GraphScreen::drawCursors() {
    // Cursor lines from the last call are removed first, so each call leaves at most two.
    for (int id : m_overlays)
        m_chart->removeOverlay(id);
    m_overlays.clear();
    for (const auto& c : {m_cursor, m_cursor2})
        if (c)
            m_overlays.push_back(
                m_chart->addLine(*c, m_y.start, *c, m_y.end, 1, platform::ChartView::Dash::Solid, 13));
    m_chart->redraw();
    // The panel repaints so its readouts follow the cursors.
    m_panel->update();
}

void GraphScreen::setCursorOn(bool on) {
    if (!on) {
        // Switching off drops both cursors and the analysis choice and hides the analysis buttons.
        m_cursor.reset();
        m_cursor2.reset();
        m_analysis = 0;
        showAnalysisButtons(false);
        drawCursors();
        return;
    }
    // The cursor starts at the first data x inside the current x range; if there is none, it stays
    // off and the racer is told why.
    const auto x = firstVisibleX(m_model, m_x.start, m_x.end);
    if (!x) {
        m_prompter.message(
            "No data points appear on graph.  Select Full View from menu before turning on the Cursor.");
        return;
    }
    m_cursor = *x;
    drawCursors();
}

void GraphScreen::placeCursor(double x, bool second) {
    // The chosen cursor takes the exact x given, with no snapping to a point here.
    if (second)
        m_cursor2 = x;
    else
        m_cursor = x;
    drawCursors();
}

void GraphScreen::stepCursor(int direction, bool fastStep) {
    if (!m_cursor) return;
    // cursorStep gives no position at the edge of the data or range; the beep then says the cursor
    // cannot move.
    if (const auto x = cursorStep(m_model, *m_cursor, direction, m_x.start, m_x.end, fastStep))
        placeCursor(*x);
    else
        QApplication::beep();
}

void GraphScreen::setTwoCursors() {
    tip(27);
    // If the first cursor cannot be switched on, the second is not made either.
    if (!m_cursor) setCursorOn(true);
    if (!m_cursor) return;
    // The second cursor starts at the last visible point.
    std::optional<double> last;
    for (const auto& s : m_model.sets)
        for (const auto& p : s.points)
            if (p.x >= m_x.start && p.x <= m_x.end && (!last || p.x > *last)) last = p.x;
    m_cursor2 = last ? *last : *m_cursor;
    showAnalysisButtons(true);
    drawCursors();
}

void GraphScreen::showAnalysisButtons(bool shown) {
    // Buttons 18, 19 and 21 are Max, Min and Avg.
    for (int n : {18, 19, 21})
        if (QAction* a = m_buttonActions[static_cast<size_t>(n)]) a->setVisible(shown);
}

std::vector<std::string> GraphScreen::readouts() const {
    std::vector<std::string> out;
    for (const auto& s : m_model.sets)
        out.push_back(m_cursor ? readoutText(valueAt(s, *m_cursor)) : std::string());
    return out;
}

void GraphScreen::setMultipleTests(bool multiple) {
    m_setup.multipleTests = multiple;
    rebuild();
}

void GraphScreen::openHistory() {
    // The history screen is made once and reused; it deletes itself when closed.
    if (!m_history) {
        m_history = new HistoryScreen(m_session, m_prompter, HistoryScreen::Mode::FromGraph, this);
        m_history->setAttribute(Qt::WA_DeleteOnClose);
        m_history->showHelp = [this](int topic, QWidget* p) {
            if (showHelp) showHelp(topic, p);
        };
        // A change of marks rebuilds the graph from the new selection.
        connect(m_history, &HistoryScreen::marksChanged, this, [this] { rebuild(); });
        connect(m_history, &HistoryScreen::graphChoice, this,
                [this](bool multiple) { setMultipleTests(multiple); });
    }
    // The history window is placed under the graph window each time it is opened.
    m_history->placeUnder(geometry());
    m_history->show();
    m_history->raise();
}

void GraphScreen::changeSetup() {
    if (!chooseSetup) return;
    // The chooser returns nothing on cancel, leaving the set-up and the graph as they were.
    if (const auto s = chooseSetup(this, m_setup)) {
        m_setup = *s;
        rebuild();
    }
}

void GraphScreen::setShiftSize(double size) {
    // When the new size needs the shifts reset, the racer is asked; a refusal keeps the old size
    // and the old shifts.
    if (sizeChangeNeedsReset(m_shifts, size)) {
        if (m_prompter.ask(base::Prompt{kResetShiftsTitle, kResetShiftsText, base::Buttons::YesNo,
                                        base::Icon::Question, 1}) != base::Answer::Yes)
            return;
        // On agreement, the shifts are zeroed before the new size applies, and the graph is
        // rebuilt to show unshifted runs.
        m_shifts.seconds.fill(0);
        m_shifts.size = size;
        rebuild();
        return;
    }
    // No shifts are affected, so the size changes without a rebuild.
    m_shifts.size = size;
}

void GraphScreen::timeShift(int direction) {
    tip(26);
    // Shifting a run switches to adjusted timing, so the shift shows at once; Shift held makes a
    // fast step.
    m_shifts.adjusted = true;
    shiftRun(m_shifts, direction, fast());
    rebuild();
}

void GraphScreen::pan(bool xAxis, int direction) {
    tip(10);
    // Panning ends autoscaling, so applyScale keeps the moved range.
    m_autoscale = false;
    AxisScale& a = xAxis ? m_x : m_y;
    a = panAxis(a, direction, fast());
    applyScale();
}

void GraphScreen::zoom(bool xAxis, bool in) {
    tip(10);
    // Zooming ends autoscaling too; Shift held gives a fast zoom.
    m_autoscale = false;
    AxisScale& a = xAxis ? m_x : m_y;
    a = zoomAxis(a, in, fast());
    applyScale();
}

void GraphScreen::specifyScales() {
    QDialog d(this);
    d.setWindowTitle("Graph Scales");
    auto* l = new QVBoxLayout(&d);
    auto* autoBox = new QRadioButton("Autoscale (fit the data)", &d);
    auto* userBox = new QRadioButton("Use these limits", &d);
    l->addWidget(autoBox);
    l->addWidget(userBox);
    auto* form = new QFormLayout;
    auto& stored = m_session.config.graphScales;
    // The stored limits pass through raisedScales before display; the fields go in stored order: x
    // max, x min, y max, y min.
    const UserScales raised = raisedScales({stored[0], stored[1], stored[2], stored[3]});
    const double values[] = {raised.xMax, raised.xMin, raised.yMax, raised.yMin};
    const char* names[] = {"X Maximum", "X Minimum", "Y Maximum", "Y Minimum"};
    std::array<QLineEdit*, 4> boxes{};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(qLines(base::plain(values[i])), &d);
        e->setObjectName(QString("scale%1").arg(i));
        boxes[static_cast<size_t>(i)] = e;
        form->addRow(names[i], e);
        // Each box is checked as editing ends; a warning puts back the last accepted text, kept
        // per box in old.
        connect(e, &QLineEdit::editingFinished, &d, [this, e, i, old = e->text()]() mutable {
            if (const auto w = scaleBoxWarning(i, base::val(e->text().toStdString()))) {
                m_prompter.message(*w, "Warning");
                e->setText(old);
            } else {
                old = e->text();
            }
        });
    }
    l->addLayout(form);
    // The limit boxes can be edited only while "Use these limits" is chosen.
    auto enable = [&boxes, userBox] {
        for (auto* b : boxes)
            b->setEnabled(userBox->isChecked());
    };
    connect(userBox, &QRadioButton::toggled, &d, enable);
    (m_autoscale ? autoBox : userBox)->setChecked(true);
    enable();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    l->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &d, [&] {
        // Autoscale needs no limits, so OK closes at once.
        if (autoBox->isChecked()) {
            d.accept();
            return;
        }
        const UserScales s{
            base::val(boxes[0]->text().toStdString()), base::val(boxes[1]->text().toStdString()),
            base::val(boxes[2]->text().toStdString()), base::val(boxes[3]->text().toStdString())};
        // The four limits are checked as a set; a warning keeps the dialog open without storing
        // anything.
        if (const auto w = scalesWarning(s)) {
            m_prompter.message(*w);
            return;
        }
        // Stored only after the check passes, so the config never holds a set that was refused.
        stored[0] = s.xMax;
        stored[1] = s.xMin;
        stored[2] = s.yMax;
        stored[3] = s.yMin;
        d.accept();
    });
    if (d.exec() != QDialog::Accepted) return;
    m_autoscale = autoBox->isChecked();
    // User limits are put straight into the axes, because applyScale would keep an existing valid
    // range rather than read the stored one.
    if (!m_autoscale) {
        m_x = {stored[1], stored[0], tidyAxis(stored[1], stored[0]).step};
        m_y = {stored[3], stored[2], tidyAxis(stored[3], stored[2]).step};
    }
    applyScale();
}

void GraphScreen::keyPressEvent(QKeyEvent* e) {
    // Escape closes the graph screen.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Left and Right step the cursor only while it is on, with Shift for fast steps; otherwise the
    // main window handles the key.
    if (m_cursor && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
        stepCursor(e->key() == Qt::Key_Left ? -1 : 1, e->modifiers() & Qt::ShiftModifier);
        return;
    }
    QMainWindow::keyPressEvent(e);
}

} // namespace lw::results::ui
