/*
 * Shows the test history log as a table in its own window, with a menu bar whose commands depend
 * on whether the screen was opened from the results screen or the graph screen. The constructor
 * builds the menus, the grid and the hint line, then refill loads the rows from the session's
 * history slots and applyColumnWidths sizes each column from its twip width scaled to the font. A
 * cell click goes to the app's history actions; any change refills the table and is reported by a
 * signal, specsRetrieved after a retrieval and marksChanged otherwise. The improvement-column
 * choice lives in the session's configuration, so the Options check marks are read from it again
 * each time that menu opens.
 */
#include "results/ui/history_screen.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/history_actions.h"
#include "platform/print_image.h"
#include "results/history_table.h"
#include "results/ui/printouts.h"
#include "spec/menu_rules.h"

namespace lw::results::ui {

namespace {

// Twips of the old grid's small font, grown with the desktop font so the figures fit their columns.
int pixels(const QWidget& w, int twips) {
    // The scale is the width of '0' over 5 pixels, never below 1, so small fonts never shrink the
    // columns. Example: a '0' 7 pixels wide gives 1.4, and 1500 twips become 100 × 1.4 = 140
    // pixels.
    const double scale = std::max(1.0, QFontMetrics(w.font()).horizontalAdvance('0') / 5.0);
    return static_cast<int>(twips / 15.0 * scale);
}

// The improvement columns' choice lives in the configuration's history option (1: hidden).
bool improvementShown(const app::Session& s) {
    // Any value other than 0 hides the columns; setImprovementShown only ever writes 0 or 1.
    return s.config.importHistoryOption == 0;
}

} // namespace

HistoryScreen::HistoryScreen(app::Session& session, base::Prompter& prompter, Mode mode, QWidget* parent)
    : QWidget(parent), m_session(session), m_prompter(prompter), m_mode(mode) {
    setObjectName("historyScreen");
    // With this flag the screen is a top-level window of its own even though it has a parent.
    setWindowFlag(Qt::Window, true);
    setWindowTitle("Test History");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(2);
    m_bar = new QMenuBar(this);
    layout->setMenuBar(m_bar);
    buildMenus(m_bar);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName("historyGrid");
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setAlternatingRowColors(true);
    m_grid->horizontalHeader()->setMinimumSectionSize(1);
    // The table row is passed on as the history slot, so row 0 is slot 0.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int col) { clickCell(row, col); });
    layout->addWidget(m_grid, 1);

    m_hint =
        new QLabel(mode == Mode::FromResults
                       ? "Click on Test Title (1st Column) to Open that test.  Click and slide button on "
                         "right for more History info."
                       : "Click in 'Graph?' column to select or de-select tests for graphing.  Slide "
                         "button right for more History info.",
                   this);
    m_hint->setObjectName("historyHint");
    layout->addWidget(m_hint);
    refill();
}

void HistoryScreen::buildMenus(QMenuBar* bar) {
    // With a null menu the action goes straight onto the menu bar as a top-level command; its
    // object name is what findAction looks up.
    auto add = [this, bar](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* a = menu ? menu->addAction(text) : bar->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    if (m_mode == Mode::FromGraph) {
        add(nullptr, "graphMarked", "Graph Tests Marked 'Yes'", [this] {
            // The choice is emitted before the screen closes, so the graph screen gets it while
            // this screen still exists.
            emit graphChoice(true);
            close();
        });
        add(nullptr, "graphCurrent", "Graph Current Test Only", [this] {
            emit graphChoice(false);
            close();
        });
    } else {
        add(nullptr, "closeHistory", "Close History Log", [this] {
            // Closing from the results screen sets the configuration's historyDisplay to 0 before
            // telling listeners.
            m_session.config.historyDisplay = 0;
            emit closedByUser();
            close();
        });
    }
    add(nullptr, "clearHistory", "Clear (erase) History", [this] {
        // When the clear reports Nothing, neither the table nor the listeners are touched.
        if (app::clearHistoryLog(m_session, m_prompter) != app::HistoryClick::Nothing) {
            refill();
            emit marksChanged();
        }
    });
    QMenu* print = platform::addPrintMenu(*bar, *this, {"Print", "Print History", "Windows Printer Setup"},
                                          [this] { printHistory(m_session, m_prompter, this); });
    print->setObjectName("print");
    // The names are given by position in the print menu's action list.
    print->actions().at(0)->setObjectName("printHistory");
    print->actions().at(1)->setObjectName("printerSetup");
    QMenu* options = bar->addMenu("Options");
    options->setObjectName("options");
    // The choice in force carries a check mark.
    QAction* show =
        add(options, "showImprovement", "Show Improvement Columns", [this] { setImprovementShown(true); });
    QAction* hide = add(options, "hideImprovement", "Don't Show Improvement Columns",
                        [this] { setImprovementShown(false); });
    // The group makes the two checkable choices exclusive, so exactly one carries the mark.
    auto* shownOrNot = new QActionGroup(this);
    for (QAction* a : {show, hide}) {
        a->setCheckable(true);
        shownOrNot->addAction(a);
    }
    auto mark = [this, show, hide] {
        const bool shown = improvementShown(m_session);
        show->setChecked(shown);
        hide->setChecked(!shown);
    };
    // The marks are set again whenever the menu opens, so they follow the configuration even when
    // it changes elsewhere; the call below sets them once at the start.
    connect(options, &QMenu::aboutToShow, this, mark);
    mark();
    add(nullptr, "help", "Help", [this] {
        // Topic 610 from the results screen, 611 from the graph screen; nothing happens while no
        // help handler is plugged in.
        if (showHelp) showHelp(m_mode == Mode::FromResults ? 610 : 611, this);
    });
}

QAction* HistoryScreen::findAction(const QString& name) const {
    return findChild<QAction*>(name);
}

void HistoryScreen::setImprovementShown(bool shown) {
    // Only the widths change; the table's contents stay as they are.
    m_session.config.importHistoryOption = shown ? 0 : 1;
    applyColumnWidths();
}

void HistoryScreen::applyColumnWidths() {
    const bool shown = improvementShown(m_session);
    for (int c = 0; c < kHistoryColumns; ++c) {
        int twips = historyColumnTwips(c, shown);
        // Under the results screen the graph columns matter little: they stay out of the way.
        if (m_mode == Mode::FromResults && (c == kColGraph || c == kColGraphTitle)) twips = 10;
        m_grid->setColumnWidth(c, std::max(1, pixels(*m_grid, twips)));
    }
}

void HistoryScreen::refill() {
    const int length = app::historyLengthOf(m_session);
    const auto rows = historyTableRows(app::historySlots(m_session), length,
                                       m_session.prefs.sw(files::kSwitchTimeStep) == 1);
    // clear removes the items and headings before the table is rebuilt.
    m_grid->clear();
    m_grid->setColumnCount(kHistoryColumns);
    // The first row of the table rows holds the headings, so the grid has one row fewer.
    m_grid->setRowCount(static_cast<int>(rows.size()) - 1);
    QStringList headings;
    for (const auto& h : rows[0])
        headings << QString::fromStdString(h);
    m_grid->setHorizontalHeaderLabels(headings);
    for (size_t r = 1; r < rows.size(); ++r)
        for (int c = 0; c < kHistoryColumns; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][static_cast<size_t>(c)]));
            // Columns from kColFeet through 14 are right-aligned.
            if (c >= kColFeet && c <= 14) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The row index drops by one because the headings took the first row.
            m_grid->setItem(static_cast<int>(r) - 1, c, item);
        }
    applyColumnWidths();
}

// Only the title, Graph?, Save? and graph-title columns act; a click anywhere else returns without
// refreshing.
void HistoryScreen::clickCell(int slot, int column) {
    app::HistoryClick r = app::HistoryClick::Nothing;
    switch (column) {
    case kColTitle:
        r = app::clickHistoryTitle(m_session, m_prompter, slot, m_mode == Mode::FromGraph);
        break;
    case kColGraph:
        // The same mark action serves both mark columns: true for Graph?, false for Save?.
        r = app::clickHistoryMark(m_session, m_prompter, slot, true);
        break;
    case kColSave:
        r = app::clickHistoryMark(m_session, m_prompter, slot, false);
        break;
    case kColGraphTitle:
        r = app::editHistoryGraphTitle(m_session, m_prompter, slot);
        break;
    default:
        return;
    }
    if (r == app::HistoryClick::Nothing) return;
    refill();
    // Retrieved specs get their own signal; every other change is reported as changed marks.
    if (r == app::HistoryClick::Retrieved)
        emit specsRetrieved();
    else
        emit marksChanged();
}

void HistoryScreen::placeUnder(const QRect& w) {
    // From the graph screen the width is 50 pixels narrower. Example: a window at y 100, 800 by
    // 600, gives a top of 100 + 390 = 490, a height of 210 and, from the graph screen, a width of
    // 750; 200 by 120 is the smallest size.
    const int width = m_mode == Mode::FromGraph ? w.width() - 50 : w.width();
    setGeometry(w.x(), w.y() + static_cast<int>(0.65 * w.height()), std::max(200, width),
                std::max(120, static_cast<int>(0.35 * w.height())));
}

} // namespace lw::results::ui
