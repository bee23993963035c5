/*
 * Shows the outcome of a run over a shared app::Session. The constructor and buildMenus build the
 * buttons, menus, notes summary, headline labels and grid once. fill then writes the session's
 * last run into them, and fillChain swaps in a series grid whenever the chain results mode is not
 * Off. The graph, chain graph, history and export windows open on demand and delete themselves on
 * close, which turns the QPointer members null. showPlaced and setHistoryDisplay use
 * config.historyDisplay to decide whether this window is maximised or shares the screen with the
 * history window.
 */
#include "results/ui/results_screen.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/chain_session.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "platform/print_image.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "results/history_log.h"
#include "results/ui/analysis_screen.h"
#include "results/ui/chain_graph_screen.h"
#include "results/ui/export_screen.h"
#include "results/ui/graph_screen.h"
#include "results/ui/history_screen.h"
#include "results/ui/printout_options_screen.h"
#include "spec/menu_rules.h"
#include "spec/spec_table.h"

namespace lw::results::ui {

using platform::q;

namespace {

// CR is the program's line break.
QString lines(const std::string& s) {
    // Each CR becomes a newline, so a cell with two parts shows on two lines in a QLabel or a grid
    // header.
    QString t = q(s);
    t.replace('\r', '\n');
    return t;
}

// Column width in twips. At 15 twips a pixel, as sizeSeriesColumns also counts, 833 / 15 gives a
// 55 px minimum section and a 63 px default one.
constexpr int kColumnTwips = 833;

// fill picks the highlighted style when the judged notes are flagged as highlighted;
// clearAfterRetrieve puts the normal one back.
const char* kSummaryNormal = "QLabel { background: #fdfdf5; color: palette(window-text); padding: 4px 8px; "
                             "border: 1px solid #b8b8a8; }";
const char* kSummaryHighlighted = "QLabel { background: #fff1a8; color: #b00000; font-weight: bold; "
                                  "padding: 4px 8px; border: 1px solid #c09000; }";

} // namespace

ResultsScreen::ResultsScreen(app::Session& session, base::Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_prompter(prompter) {
    setObjectName("resultsScreen");
    // Closing hides the window instead of deleting it, so the same object can be filled and shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildMenus();

    auto* centre = new QWidget(this);
    auto* outer = new QVBoxLayout(centre);
    outer->setContentsMargins(10, 8, 10, 8);
    outer->setSpacing(8);

    auto* bar = new QHBoxLayout;
    // Captures bar and centre by reference, so it is only usable while the constructor runs.
    auto addButton = [&](const char* name, const char* text, auto slot) {
        auto* b = new QPushButton(text, centre);
        b->setObjectName(name);
        b->setMinimumWidth(90);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    addButton("commentsButton", "C&mnts", [this] { showComments(); });
    m_graphButton = addButton("graphButton", "&Graph", [this] {
        // When the results come from the history, the button only shows a message and opens no
        // graph.
        if (m_session.resultsView.fromHistory)
            m_prompter.message(kGraphsFromHistory);
        else
            openGraph();
    });
    addButton("printButton", "&Print", [this] { openPrintoutOptions(); });
    addButton("notesButton", "&Notes", [this] { showNotes(); });
    bar->addStretch();
    outer->addLayout(bar);

    m_summary = new QLabel(centre);
    m_summary->setObjectName("notesSummary");
    m_summary->setWordWrap(true);
    m_summary->setStyleSheet(kSummaryNormal);
    m_summary->setMinimumHeight(30);
    outer->addWidget(m_summary);

    auto* head = new QFrame(centre);
    head->setObjectName("headline");
    head->setFrameShape(QFrame::StyledPanel);
    head->setStyleSheet("#headline { background: #f4f6fb; }");
    QFont headlineFont = head->font();
    // Headline text is 11/9 of the window's font size, e.g. 9 pt becomes 11 pt.
    headlineFont.setPointSizeF(headlineFont.pointSizeF() * 11 / 9);
    head->setFont(headlineFont);
    auto* hl = new QHBoxLayout(head);
    hl->setContentsMargins(10, 6, 10, 6);
    hl->setSpacing(14);
    // Label 0 is left-aligned, odd labels are bold centred captions, and even labels after 0 are
    // right-aligned values. The tooltips in fill and the clearing in clearAfterRetrieve rely on
    // this caption-then-value pairing (3 with 4, 7 with 8).
    for (size_t i = 0; i < m_headline.size(); ++i) {
        auto* l = new QLabel(head);
        m_headline[i] = l;
        l->setObjectName(QString("headline%1").arg(i));
        const bool caption = i % 2 == 1;
        l->setAlignment((i == 0    ? Qt::AlignLeft
                         : caption ? Qt::AlignHCenter
                                   : Qt::AlignRight) |
                        Qt::AlignTop);
        if (caption) l->setStyleSheet("font-weight: bold; color: #1d3557;");
        if (i == 0) l->setStyleSheet("color: #444;");
        l->setMinimumWidth(i == 0 ? 110 : caption ? 50 : 80);
        hl->addWidget(l);
    }
    hl->addStretch();
    outer->addWidget(head);

    m_grid = new QTableWidget(centre);
    m_grid->setObjectName("resultsGrid");
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setAlternatingRowColors(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setDefaultSectionSize(kColumnTwips / 15 + 8);
    m_grid->horizontalHeader()->setMinimumSectionSize(kColumnTwips / 15);
    // Wider windows share the room among the columns rather than leave it blank.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    // Grid row 0 shows m_rows[1], because m_rows[0] holds the headings; the +1 turns a table row
    // into an m_rows index.
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int col) { showDefinition(row + 1, col); });
    outer->addWidget(m_grid, 1);

    m_hint =
        new QLabel("Click on Test Title (1st column) to change it or to retrieve specs which produced those "
                   "results.  Click in other columns for definitions.",
                   centre);
    // Shown by fill only while the history display is on.
    m_hint->setVisible(false);
    outer->addWidget(m_hint);
    setCentralWidget(centre);
    platform::openAtSize(*this, platform::textBlock(*this, 180, 50));
}

void ResultsScreen::buildMenus() {
    // Actions are found later through findMenu by object name, so the padded menu text never has
    // to match.
    auto add = [this](const char* name, const QString& text, auto slot) {
        auto* a = menuBar()->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("back", "Back   ", [this] { close(); });
    // Goes through the button so the menu shares its from-history check.
    add("graph", "Graph   ", [this] { m_graphButton->click(); });
    QMenu* print = menuBar()->addMenu("Print   ");
    print->setObjectName("print");
    // Object names are the text without spaces, e.g. PrintResults. Every item except Windows
    // Printer Setup opens the Printout Options screen.
    for (const char* t :
         {"Print Results", "Print Blank Worksheet", "Program Printer Setup", "Windows Printer Setup"}) {
        auto* a = print->addAction(t);
        if (QString(t) == "Program Printer Setup") a->setShortcut(QKeySequence("Ctrl+P"));
        a->setObjectName(QString(t).remove(' '));
        if (QString(t) == "Windows Printer Setup")
            connect(a, &QAction::triggered, this, [this] { platform::choosePrinter(this); });
        else
            connect(a, &QAction::triggered, this, [this] { openPrintoutOptions(); });
    }
    add("analyze", "&Analyze   ", [this] {
        if (m_session.resultsView.fromHistory)
            m_prompter.message(kAnalysisFromHistory);
        else
            openAnalysis();
    });
    QMenu* history = menuBar()->addMenu("History   ");
    history->setObjectName("history");
    const char* items[] = {"Hide History", "Show History Now", "Always Show History"};
    // Three checkable items act as a radio group by hand. Each is checked when
    // config.historyDisplay equals its index, and fill and the history window's closedByUser keep
    // the checks in step.
    for (int i = 0; i < 3; ++i) {
        QAction* a = history->addAction(items[i]);
        a->setObjectName(QString("historyState%1").arg(i));
        a->setCheckable(true);
        a->setChecked(m_session.config.historyDisplay == i);
        m_historyItems[static_cast<size_t>(i)] = a;
        connect(a, &QAction::triggered, this, [this, i] { setHistoryDisplay(i); });
    }
    add("file", "File   ", [this] { openExport(); });
    QAction* help = add("help", "Help(F1)   ", [this] {
        // Help topic 900 goes to the shell; without showHelp the item does nothing.
        if (showHelp) showHelp(900, this);
    });
    help->setShortcut(QKeySequence(Qt::Key_F1));
    auto* mv = add("motorvex", "Motorvex", [this] {
        if (returnToEngineProgram) returnToEngineProgram();
    });
    // Hidden until fill finds the session started in a mode other than Normal.
    mv->setVisible(false);
}

QAction* ResultsScreen::findMenu(const QString& name) const {
    // Matches an action's own name or the name of the menu it opens, so print and history resolve
    // to their menu-bar entries; nullptr when nothing matches.
    for (QAction* a : menuBar()->actions())
        if (a->objectName() == name || (a->menu() && a->menu()->objectName() == name)) return a;
    return nullptr;
}

PrintoutOptionsScreen* ResultsScreen::openPrintoutOptions() {
    // The last argument tells the options screen whether the history display is on (any state but
    // 0).
    return PrintoutOptionsScreen::open(m_session, m_prompter, m_session.config.historyDisplay != 0, this);
}

AnalysisScreen* ResultsScreen::openAnalysis() {
    return AnalysisScreen::open(m_session, m_prompter, this);
}

void ResultsScreen::fill() {
    ResultsState& st = m_session.resultsView;
    const sim::RunResult& run = m_session.calc.last;
    if (QWidget* main = parentWidget()) setWindowTitle(main->windowTitle());
    // Restores the single-run layout that a previous fillChain may have hidden.
    setSeriesLayout(false);
    if (QAction* mv = findMenu("motorvex")) mv->setVisible(m_session.startMode != app::StartMode::Normal);

    // Notes, judged before the headings replace the starting row.
    st.detailedNotes.clear();
    // beginnerHelpState goes into judgeNotes and comes back from it. When it comes back as 1, the
    // beginner message is shown at the end of fill and the state becomes 2, so the message appears
    // once.
    m_notes = judgeNotes(notesInputFor(run, m_session.specs, m_session.beginnerLevel, st.beginnerHelpState));
    st.detailedNotes = m_notes.detailed;
    st.beginnerHelpState = m_notes.beginnerHelpState;
    m_highlighted = m_notes.highlighted;
    m_summary->setText(q(m_notes.caption));
    m_summary->setStyleSheet(m_highlighted ? kSummaryHighlighted : kSummaryNormal);
    // Without notes there is nothing to frame: an empty box would read as a note that failed to show.
    m_summary->setVisible(!m_notes.caption.empty());

    // The run table.
    m_rows = runTableRows(run.trace, run.code, raceLengthCode(m_session.specs));
    m_grid->clear();
    m_grid->setColumnCount(sim::kTraceColumns);
    // The first row of the run table is the headings, so the grid gets one data row fewer than
    // m_rows.
    m_grid->setRowCount(static_cast<int>(m_rows.size()) - 1);
    QStringList headings;
    for (const auto& h : m_rows[0])
        headings << q(h);
    m_grid->setHorizontalHeaderLabels(headings);
    for (size_t r = 1; r < m_rows.size(); ++r)
        for (int c = 0; c < sim::kTraceColumns; ++c) {
            auto* item = new QTableWidgetItem(q(m_rows[r][static_cast<size_t>(c)]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(static_cast<int>(r) - 1, c, item);
        }
    // Lets showDefinition answer cell clicks; fillChain clears it again.
    st.gridFilled = true;

    // Headline: the run is slot 0 of the history, the last run slot 1.
    const Headline h =
        headlineFromHistory(entriesFromConfiguration(m_session.config), run.summary.extraDecimals);
    for (size_t i = 0; i < m_headline.size(); ++i)
        m_headline[i]->setText(lines(h.cells[i]));
    // Each tooltip goes on both the caption and the value label of a pair, so hovering either one
    // shows it.
    m_headline[3]->setToolTip(q(h.mphTooltip));
    m_headline[4]->setToolTip(q(h.mphTooltip));
    m_headline[7]->setToolTip(q(h.timerTooltip));
    m_headline[8]->setToolTip(q(h.timerTooltip));

    // Re-syncs the hand-made radio items and the hint with the stored display state.
    for (int i = 0; i < 3; ++i)
        m_historyItems[static_cast<size_t>(i)]->setChecked(m_session.config.historyDisplay == i);
    m_hint->setVisible(m_session.config.historyDisplay != 0);

    m_grid->setCurrentCell(0, 0);
    if (st.beginnerHelpState == 1) {
        m_prompter.message(m_notes.beginnerMessage, kBeginnerHelpTitle);
        st.beginnerHelpState = 2;
    }
}

void ResultsScreen::showNotes() {
    const ResultsState& st = m_session.resultsView;
    // Three outcomes: a fixed message for results from the history, the full notes window when
    // fill stored detailed notes, and otherwise the no-notes text.
    if (st.fromHistory) {
        m_prompter.message(kNotesFromHistory);
    } else if (!st.detailedNotes.empty()) {
        m_prompter.message(notesWindowText(m_notes), notesWindowTitle());
    } else {
        m_prompter.message(kNoNotesText);
    }
}

void ResultsScreen::showDefinition(int gridRow, int column) {
    // Returns quietly until a run table is shown; a series grid has no definitions.
    if (!m_session.resultsView.gridFilled) return;
    // When definitionLine finds nothing for this column, the previous definition line is reused.
    if (const auto line = definitionLine(m_session.programFolder, column)) m_lastDefinition = *line;
    const std::string text = definitionText(m_rows, gridRow, column, m_lastDefinition);
    if (!text.empty()) m_prompter.message(text, kDefinitionsTitle);
    m_graphButton->setFocus();
}

void ResultsScreen::showComments() {
    m_prompter.message(m_session.current.vehicleComment, "Comments");
}

QString ResultsScreen::summaryCaption() const {
    return m_summary->text();
}
QString ResultsScreen::headlineCell(int i) const {
    return m_headline[static_cast<size_t>(i)]->text();
}
QString ResultsScreen::timerTooltip() const {
    return m_headline[7]->toolTip();
}

GraphScreen* ResultsScreen::openGraph() {
    // In a series the chain graph replaces the run graph, and nullptr is returned even when that
    // graph opens.
    if (showsSeries()) {
        openChainGraph();
        return nullptr;
    }
    // The marked tests when there are any, else the current run alone: a first graph never opens on the
    // no-tests-picked warning.
    const auto entries = entriesFromConfiguration(m_session.config);
    // Slot 0 is the current run, so the search starts at slot 1. Any other entry that is marked
    // and has a nonzero race length switches the set-up to several tests.
    m_graphSetup.multipleTests = std::any_of(entries.begin() + 1, entries.end(), [](const HistoryEntry& e) {
        return e.graphMark != 0 && e.raceLengthFt != 0;
    });
    if (chooseGraphSetup) {
        const auto s = chooseGraphSetup(this, m_graphSetup);
        // A cancelled set-up leaves m_graphSetup as it was and opens nothing.
        if (!s) return nullptr;
        m_graphSetup = *s;
    }
    // One graph window at a time: the old one deletes itself on close, and its QPointer would go
    // null.
    if (m_graph) m_graph->close();
    m_graph = new GraphScreen(m_session, m_prompter, m_graphSetup, this);
    m_graph->setAttribute(Qt::WA_DeleteOnClose);
    m_graph->setWindowFlag(Qt::Window, true);
    // Help from the graph checks showHelp at call time, so a showHelp installed later still
    // reaches it.
    m_graph->showHelp = [this](int topic, QWidget* parent) {
        if (showHelp) showHelp(topic, parent);
    };
    m_graph->chooseSetup = chooseGraphSetup;
    m_graph->show();
    m_graph->rebuild();
    return m_graph;
}

GraphScreen* ResultsScreen::graphScreen() const {
    return m_graph;
}

HistoryScreen* ResultsScreen::historyScreen() const {
    return m_history;
}

ExportScreen* ResultsScreen::openExport() {
    // Copies each fixed-width row into a vector. After fillChain, m_rows is empty, so the export
    // gets no rows.
    std::vector<std::vector<std::string>> table;
    for (const auto& r : m_rows)
        table.emplace_back(r.begin(), r.end());
    auto* e = new ExportScreen(m_session, m_prompter, std::move(table), this);
    e->setAttribute(Qt::WA_DeleteOnClose);
    e->show();
    return e;
}

void ResultsScreen::setHistoryDisplay(int state) {
    // The stored state is clamped to 0..2. State 0 closes the history window before the refill,
    // and the window is re-placed only when it is already visible.
    m_session.config.historyDisplay = std::clamp(state, 0, 2);
    if (state == 0) closeHistory();
    fill();
    if (isVisible()) showPlaced();
}

void ResultsScreen::showPlaced() {
    // State 0 gives the window the screen to itself. Otherwise it takes the top 65 % of the
    // parent's area and the history window goes under it.
    if (m_session.config.historyDisplay == 0) {
        closeHistory();
        // Its full opening size again after the history pane took the lower part of the screen (the
        // window manager, where there is one, then maximises it).
        if (m_placedOverHistory) {
            m_placedOverHistory = false;
            platform::openAtSize(*this, platform::textBlock(*this, 180, 50));
        }
        showMaximized();
        return;
    }
    m_placedOverHistory = true;
    // Without a parent a 1280 by 720 area is assumed, so the window gets 1280 by 468 px at (1, 1).
    QRect main = parentWidget() ? parentWidget()->geometry() : QRect(0, 0, 1280, 720);
    showNormal();
    setGeometry(1, 1, main.width(), static_cast<int>(0.65 * main.height()));
    openHistory();
    // The history window is placed against the main area moved to the origin, matching this
    // window's top-left placement.
    main.moveTo(0, 0);
    m_history->placeUnder(main);
    m_history->show();
    m_history->raise();
}

void ResultsScreen::openHistory() {
    // An existing history window is only refilled, keeping its position and its connections.
    if (m_history) {
        m_history->refill();
        return;
    }
    m_history = new HistoryScreen(m_session, m_prompter, HistoryScreen::Mode::FromResults, this);
    m_history->setAttribute(Qt::WA_DeleteOnClose);
    m_history->showHelp = [this](int topic, QWidget* parent) {
        if (showHelp) showHelp(topic, parent);
    };
    // Retrieving specs from the history blanks this screen, since those specs have not been run.
    connect(m_history, &HistoryScreen::specsRetrieved, this, [this] { clearAfterRetrieve(); });
    connect(m_history, &HistoryScreen::closedByUser, this, [this] {
        // Closing the history window by hand checks Hide History and hides the hint.
        for (int i = 0; i < 3; ++i)
            m_historyItems[static_cast<size_t>(i)]->setChecked(i == 0);
        m_hint->setVisible(false);
    });
}

void ResultsScreen::closeHistory() {
    if (m_history) m_history->close();
}

void ResultsScreen::clearAfterRetrieve() {
    // The retrieved specs have not been run: what the screen showed belongs to other specs.
    m_summary->setText("Notes Summary:");
    m_summary->setStyleSheet(kSummaryNormal);
    m_summary->setVisible(true);
    // Steps through even labels only and skips 0, so the values 2, 4, 6 and 8 are cleared while
    // the row caption and the bold captions stay.
    for (size_t i = 0; i < m_headline.size(); i += 2)
        if (i > 0) m_headline[i]->clear();
    // Cells are blanked rather than removed, so the grid keeps its shape.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            if (QTableWidgetItem* item = m_grid->item(r, c)) item->setText(QString());
    emit specsRetrieved();
    // The title is copied after the signal, so it takes whatever the directly connected handlers
    // set on the main window.
    if (QWidget* main = parentWidget()) setWindowTitle(main->windowTitle());
}

void ResultsScreen::closeEvent(QCloseEvent* event) {
    // Child windows close together with this one.
    closeHistory();
    if (m_graph) m_graph->close();
    if (m_chainGraph) m_chainGraph->close();
    // Leaving a series turns the chain results mode Off, so the next showsSeries is false, before
    // the shell is told through seriesClosed.
    if (showsSeries()) {
        m_session.chain.resultsMode = predict::ChainMode::Off;
        if (seriesClosed) seriesClosed();
    }
    emit closed();
    QMainWindow::closeEvent(event);
}

// ---- Series ------------------------------------------------------------------------------------------

bool ResultsScreen::showsSeries() const {
    return m_session.chain.resultsMode != predict::ChainMode::Off;
}

void ResultsScreen::setSeriesLayout(bool series) {
    // History and Analyze apply to a single run only. Graph is hidden only for an auto-optimise,
    // which openChainGraph refuses, since it accepts only Chain.
    const bool optimise = series && m_session.chain.resultsMode == predict::ChainMode::Optimise;
    for (const char* name : {"history", "analyze"})
        if (QAction* a = findMenu(name)) a->setVisible(!series);
    if (QAction* g = findMenu("graph")) g->setVisible(!optimise);
    m_graphButton->setVisible(!optimise);
    if (auto* notes = findChild<QPushButton*>("notesButton")) notes->setVisible(!series);
    if (auto* head = findChild<QFrame*>("headline")) head->setVisible(!series);
    // Only hidden here: in single-run mode fill sets the summary's visibility itself.
    if (series) m_summary->setVisible(false);
    // Stretch overrides set widths, so a series switches to Interactive for the widths from
    // sizeSeriesColumns to take effect.
    m_grid->horizontalHeader()->setSectionResizeMode(series ? QHeaderView::Interactive
                                                            : QHeaderView::Stretch);
}

void ResultsScreen::fillChain() {
    // Nothing happens unless the chain results mode is on.
    if (!showsSeries()) return;
    if (QWidget* main = parentWidget()) setWindowTitle(main->windowTitle());
    // The history pane stays while it is to be shown (showPlaced); a series adds nothing to the log.
    if (m_session.config.historyDisplay == 0) closeHistory();
    setSeriesLayout(true);
    const predict::ChainGrid g = app::chainResultsGrid(m_session);
    m_seriesVariables = g.usedVariables;
    // The run table is dropped: showDefinition is switched off below, and openExport gets no rows.
    m_rows.clear();
    m_grid->clear();
    m_grid->setColumnCount(static_cast<int>(g.headings.size()));
    m_grid->setRowCount(static_cast<int>(g.rows.size()));
    QStringList headings;
    // Headings pass through lines, so a CR in a heading gives a two-line header.
    for (const auto& h : g.headings)
        headings << lines(h);
    m_grid->setHorizontalHeaderLabels(headings);
    // 400 twips at 15 a pixel gives 26 px, room for such two-line headers.
    m_grid->horizontalHeader()->setMinimumHeight(400 / 15);
    for (size_t r = 0; r < g.rows.size(); ++r)
        for (size_t c = 0; c < g.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(q(g.rows[r][c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    sizeSeriesColumns();
    m_hint->setVisible(false);
    m_session.resultsView.gridFilled = false; // the cells of a series have no run-table definitions
    m_grid->setCurrentCell(0, 0);
}

void ResultsScreen::sizeSeriesColumns() {
    // Widths in twips, from the window's width, as the series grid always had them.
    predict::ChainGrid shape;
    // The shape carries just the column count and the used variables. A 1200 px wide window is
    // offered as 18000 twips, and each width comes back divided by 15.
    shape.headings.resize(static_cast<size_t>(m_grid->columnCount()));
    shape.usedVariables = m_seriesVariables;
    const std::vector<int> twips = predict::seriesColumnTwips(shape, width() * 15);
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnWidth(c, twips[static_cast<size_t>(c)] / 15);
}

ChainGraphScreen* ResultsScreen::openChainGraph() {
    // Only a chain has a graph; an auto-optimise returns nullptr.
    if (m_session.chain.resultsMode != predict::ChainMode::Chain) return nullptr;
    if (chooseChainData) {
        const auto choice = chooseChainData(this, m_chainData);
        // Cancelling the choice keeps the previous m_chainData and opens nothing.
        if (!choice) return nullptr;
        m_chainData = *choice;
    }
    // The grid is rebuilt from the session rather than read back from the table cells.
    const predict::ChainGrid g = app::chainResultsGrid(m_session);
    if (m_chainGraph) m_chainGraph->close();
    m_chainGraph =
        new ChainGraphScreen(predict::chainGraph(g, m_session.chain.definition, m_chainData), this);
    m_chainGraph->setAttribute(Qt::WA_DeleteOnClose);
    m_chainGraph->setWindowFlag(Qt::Window, true);
    m_chainGraph->show();
    return m_chainGraph;
}

ChainGraphScreen* ResultsScreen::chainGraphScreen() const {
    return m_chainGraph;
}

} // namespace lw::results::ui
