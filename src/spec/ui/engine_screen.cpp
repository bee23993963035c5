/*
 * Shows the General Engine Specs dialog: the method list, displacement and peak figures, the
 * rating list, the comment and a 14-row RPM/Tq/HP power curve table with its graph. The widgets
 * are views over an app::EngineEditor: fill copies the editor's text into the controls while
 * m_filling is set, store copies the controls back and calls the editor's store, and most actions
 * store first, ask the editor, then refill, re-enable and redraw. eventFilter records the entry
 * text on FocusIn and runs the leaveBox and leaveCell checks on FocusOut. A FocusLossCloser
 * decides when losing the focus closes the screen, and child windows are opened through it so they
 * do not close it.
 */
#include "spec/ui/engine_screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/engine_editor.h"
#include "app/engine_files.h"
#include "app/engine_link.h"
#include "app/library_actions.h"
#include "base/build_info.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "files/library.h"
#include "files/preferences.h"
#include "platform/chart.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"
#include "platform/print_image.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "spec/catalogue.h"
#include "spec/help_pages.h"
#include "spec/list_file.h"
#include "spec/menu_rules.h"
#include "spec/ui/engine_details_screen.h"
#include "spec/ui/help_viewer.h"

namespace lw::spec::ui {

using platform::q;

namespace {

// A round axis end a little above the highest value.
double niceTop(double v) {
    // Values of 0 or below give 100. Otherwise 5% is added and the result rounded up to a step
    // picked by size, e.g. 520 becomes 546 and rounds up by 100 to 600, while 80 becomes 84 and
    // rounds up by 10 to 90.
    if (v <= 0) return 100;
    const double step = v > 1000 ? 200 : v > 400 ? 100 : v > 100 ? 50 : 10;
    return std::ceil(v * 1.05 / step) * step;
}

constexpr int kTorqueColour = 12; // light red
constexpr int kHpColour = 9;      // light blue

} // namespace

void drawCurveGraph(platform::ChartView& chart, const CurvePlot& plot, bool thickLines) {
    using platform::ChartView;
    // Sets 1 and 2 the table's rows as data; 3 and 4 the assumed fall-off to the closing point, dashed and
    // without markers so it does not read as a measured point.
    chart.setSetCount(4);
    // Measured and extension points become separate sets, while plot.points is used only to size
    // the axes.
    std::vector<std::pair<double, double>> tq, hp, tqEnd, hpEnd;
    double top = 0, low = 0;
    for (const auto& p : plot.measured) {
        tq.emplace_back(p.rpm, p.torque);
        hp.emplace_back(p.rpm, p.hp);
    }
    for (const auto& p : plot.extension) {
        tqEnd.emplace_back(p.rpm, p.torque);
        hpEnd.emplace_back(p.rpm, p.hp);
    }
    for (const auto& p : plot.points) {
        // top is the highest torque or HP over all points. The Y axis ends at niceTop(top * 1.2),
        // e.g. top 450 gives 540, then 567, rounded up to 600.
        top = std::max({top, p.torque, p.hp});
        // A low of 0 means no point seen yet, so the first point's RPM starts the minimum.
        low = low == 0 ? p.rpm : std::min(low, p.rpm);
    }
    chart.setPoints(1, tq);
    chart.setPoints(2, hp);
    chart.setPoints(3, tqEnd);
    chart.setPoints(4, hpEnd);
    chart.setSetName(1, "Tq");
    chart.setSetName(2, "HP");
    // Thick lines are used on the printed page and when the engine-graph-lines preference switch
    // is 1.
    const int width = thickLines ? 3 : 1;
    for (int set = 1; set <= 4; ++set) {
        // Odd sets take the torque colour and even sets the HP colour, so each dashed extension
        // matches the measured curve it continues.
        chart.setSetColour(set, set % 2 == 1 ? kTorqueColour : kHpColour);
        chart.setSetThickness(set, width);
        chart.setSetMarkers(set, set <= 2);
        chart.setSetDash(set, set <= 2 ? ChartView::Dash::Solid : ChartView::Dash::Dash);
    }
    chart.setStyle(ChartView::Style::LineByX);
    chart.setBackground(15);
    chart.setGrid(ChartView::Grid::Major);
    chart.setLegendVisible(true);
    chart.setAxisTitle(ChartView::Axis::X, "RPM");
    chart.setAxisTitle(ChartView::Axis::Y, "Tq (ft lbs) and HP");
    chart.setAxisNumberFormat(ChartView::Axis::X, 'f', 0);
    chart.setAxisNumberFormat(ChartView::Axis::Y, 'f', 0);
    // An axis end of zero or less falls back to 7000 RPM.
    const double end = plot.axisEndRpm > 0 ? plot.axisEndRpm : 7000;
    // The X axis starts at the lowest RPM rounded down to a thousand, e.g. 2300 gives 2000; with
    // no points it starts at 0.
    const double start = plot.points.empty() ? 0 : std::floor(low / 1000) * 1000;
    chart.setAxisRange(ChartView::Axis::X, start, end);
    // Head room above the curves keeps the legend in the top corner clear of them.
    chart.setAxisRange(ChartView::Axis::Y, 0, niceTop(top * 1.2));
    chart.redraw();
}

// The screen owns its editor and its printer. The focus closer calls deactivate rather than close,
// so losing the focus stores and runs the same OK check before leaving.
EngineScreen::EngineScreen(app::Session& session, base::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter),
      m_editor(std::make_unique<app::EngineEditor>(session, prompter)),
      m_printer(std::make_unique<QPrinter>()) {
    setObjectName("engineScreen");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    build();
    platform::KeyboardFilter::install(this);
    m_closer = new platform::FocusLossCloser(this, [this] { deactivate(); });
}

EngineScreen::~EngineScreen() = default;

void EngineScreen::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 4, 10, 8);
    auto* bar = new QMenuBar(this);
    connect(bar->addAction(tr("OK (back)   ")), &QAction::triggered, this, [this] { ok(); });
    QMenu* file = bar->addMenu(tr("File   "));
    connect(file->addAction(tr("New")), &QAction::triggered, this, [this] { newEngine(); });
    connect(file->addAction(tr("Open Example Engine")), &QAction::triggered, this,
            [this] { openEngineFile(true); });
    connect(file->addAction(tr("Open Saved Engine")), &QAction::triggered, this,
            [this] { openEngineFile(false); });
    connect(file->addAction(tr("Save Engine")), &QAction::triggered, this, [this] { saveEngine(); });
    connect(file->addAction(tr("Save Engine As")), &QAction::triggered, this, [this] { saveEngineAs(); });
    // The File menu's load action is kept so applyEnabling can switch it along with the table.
    m_loadFileMenu = file->addAction(tr("Load from Motorvex"));
    connect(m_loadFileMenu, &QAction::triggered, this, [this] { loadFromEngineProgram(); });
    connect(file->addAction(tr("Windows Printer Setup")), &QAction::triggered, this, [this] {
        // Marking a child as open first keeps the printer dialog's focus loss from closing this
        // screen.
        m_closer->childOpened();
        platform::choosePrinter(this);
    });
    connect(bar->addAction(tr("Engine Details   ")), &QAction::triggered, this, [this] { openDetails(); });
    m_loadMenu = bar->addAction(tr("Load from Motorvex   "));
    connect(m_loadMenu, &QAction::triggered, this, [this] { loadFromEngineProgram(); });
    QMenu* calc = bar->addMenu(tr("Calculate/Edit   "));
    m_calcMenu = calc->addAction(tr("Calculate New Tq/HP Specs"));
    connect(m_calcMenu, &QAction::triggered, this, [this] { calculator(6); });
    connect(calc->addAction(tr("Add HP")), &QAction::triggered, this, [this] { scalePower(true); });
    connect(calc->addAction(tr("Reduce HP")), &QAction::triggered, this, [this] { scalePower(false); });
    m_resort = calc->addAction(tr("Re-Sort Power Curve Table"));
    connect(m_resort, &QAction::triggered, this, [this] { sortTable(); });
    connect(bar->addAction(tr("Get Example   ")), &QAction::triggered, this, [this] { getExample(); });
    connect(bar->addAction(tr("Save Example   ")), &QAction::triggered, this, [this] { saveExample(); });
    connect(bar->addAction(tr("Help")), &QAction::triggered, this, [this] {
        // The help viewer is marked as a child for the same reason.
        m_closer->childOpened();
        spec::ui::HelpViewer::open(m_session.programFolder, spec::specMenuHelp(kMenuEngine), this);
    });
    outer->setMenuBar(bar);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addWidget(buildLeft(), 0);
    columns->addWidget(buildRight(), 1);
    outer->addLayout(columns, 1);

    m_detailsLine = new QLabel(this);
    m_detailsLine->setObjectName("detailsLine");
    m_detailsLine->setStyleSheet("color: #800000; font-weight: bold;");
    outer->addWidget(m_detailsLine);
    m_help = new QLabel(this);
    m_help->setObjectName("instantHelp");
    m_help->setWordWrap(true);
    m_help->setTextFormat(Qt::PlainText);
    m_help->setMinimumHeight(44);
    m_help->setFrameShape(QFrame::StyledPanel);
    m_help->setStyleSheet("QLabel#instantHelp { color: #0000c0; background: #f4f7ff; padding: 5px; }");
    outer->addWidget(m_help);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    auto* details = new QPushButton(tr("Engine Details..."), this);
    // With auto-default off, pressing Enter in an edit box does not press this button.
    details->setAutoDefault(false);
    connect(details, &QPushButton::clicked, this, [this] { openDetails(); });
    okRow->addWidget(details);
    auto* okButton = new QPushButton(tr("OK (back)"), this);
    okButton->setObjectName("okButton");
    okButton->setAutoDefault(false);
    // The filter clears the help text when the OK button takes the focus, through the button
    // branch of eventFilter.
    okButton->installEventFilter(this);
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    okRow->addWidget(okButton);
    outer->addLayout(okRow);
    platform::openAtSize(*this, platform::textBlock(*this, 190, 50));
}

// Spec 0 is the method list, specs 1-5 are edit boxes and spec 6 is the rating list. m_names is
// indexed by spec number, and clicking a name focuses its control through eventFilter.
QWidget* EngineScreen::buildLeft() {
    auto* left = new QWidget(this);
    auto* v = new QVBoxLayout(left);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);

    auto* methodBox = new QGroupBox(left);
    auto* mg = new QVBoxLayout(methodBox);
    m_names[0] = new QLabel(methodBox);
    m_names[0]->setObjectName("name0");
    m_names[0]->installEventFilter(this);
    mg->addWidget(m_names[0]);
    m_method = new QComboBox(methodBox);
    m_method->setObjectName("list0");
    m_method->setMinimumWidth(250);
    m_method->installEventFilter(this);
    connect(m_method, &QComboBox::activated, this, [this](int i) { chooseMethod(i); });
    mg->addWidget(m_method);
    v->addWidget(methodBox);

    auto* specs = new QGroupBox(tr("Engine"), left);
    auto* grid = new QGridLayout(specs);
    grid->setVerticalSpacing(6);
    for (int s = 1; s <= 6; ++s) {
        auto* name = new QLabel(specs);
        name->setObjectName(QString("name%1").arg(s));
        name->setMinimumWidth(170);
        name->installEventFilter(this);
        m_names[static_cast<size_t>(s)] = name;
        grid->addWidget(name, s, 0);
        // The rating name is re-added to span three columns, and its combo takes the row below,
        // since there is no edit box or calculator button on this row.
        if (s == 6) {
            m_rating = new QComboBox(specs);
            m_rating->setObjectName("list6");
            // As wide as its longest standard, so the choice reads whole.
            m_rating->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            m_rating->installEventFilter(this);
            connect(m_rating, &QComboBox::activated, this, [this](int i) { chooseRating(i); });
            grid->addWidget(m_rating, s + 1, 0, 1, 3);
            grid->addWidget(name, s, 0, 1, 3);
            continue;
        }
        auto* e = new QLineEdit(specs);
        e->setObjectName(QString("edit%1").arg(s));
        e->setMaximumWidth(90);
        e->installEventFilter(this);
        // textEdited fires only on the user's typing, not on setText, so filling never sets the
        // changed flag.
        connect(e, &QLineEdit::textEdited, this, [this] { m_session.specsChanged = true; });
        m_boxes[static_cast<size_t>(s)] = e;
        grid->addWidget(e, s, 1);
        auto* c = new QToolButton(specs);
        c->setText("...");
        c->setToolTip(tr("Calculate this spec"));
        c->installEventFilter(this);
        // Displacement has its own calculator; the peak figures come from the power calculator.
        connect(c, &QToolButton::clicked, this, [this, s] { calculator(s == 1 ? 13 : 6); });
        m_calcs[static_cast<size_t>(s)] = c;
        grid->addWidget(c, s, 2);
    }
    v->addWidget(specs);

    auto* commentBox = new QGroupBox(tr("Comments"), left);
    auto* cl = new QVBoxLayout(commentBox);
    m_comment = new QPlainTextEdit(commentBox);
    m_comment->setObjectName("comment");
    m_comment->setTabChangesFocus(true);
    // Unlike the boxes, the comment goes to the editor on every change, with CRLF line ends; fill
    // turns them back into plain newlines.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        if (m_filling) return;
        m_editor->setComment(m_comment->toPlainText().replace('\n', "\r\n").toStdString());
        m_session.specsChanged = true;
    });
    cl->addWidget(m_comment);
    v->addWidget(commentBox, 1);
    left->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return left;
}

// The table's 14 rows are split into two groups of seven, lettered A to N, with cells named
// cell<row>_<column> and indexed by row and then column.
QWidget* EngineScreen::buildRight() {
    auto* right = new QGroupBox(tr("Full Power Curve"), this);
    auto* v = new QVBoxLayout(right);
    v->setSpacing(6);
    m_graph = new platform::ChartView(right);
    m_graph->setObjectName("curveGraph");
    m_graph->setMinimumSize(platform::textBlock(*m_graph, 90, 16));
    v->addWidget(m_graph, 1);

    // The note stands in the graph's place while the full curve is off; applyEnabling shows only
    // one of the two.
    m_note = new QLabel(q(kFullCurveNote), right);
    m_note->setObjectName("fullCurveNote");
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setStyleSheet("color: #808080; padding: 30px;");
    QFont noteFont = m_note->font();
    // The note's font is scaled by 13/9 of the default size.
    noteFont.setPointSizeF(noteFont.pointSizeF() * 13 / 9);
    m_note->setFont(noteFont);
    // In the graph's place while the graph is hidden, so the table keeps its place at the bottom.
    v->addWidget(m_note, 1);

    auto* tableRow = new QHBoxLayout;
    for (int groupNo = 0; groupNo < 2; ++groupNo) {
        auto* g = new QGridLayout;
        g->setHorizontalSpacing(4);
        g->setVerticalSpacing(2);
        const char* heads[3] = {"RPM", "Tq", "HP"};
        for (int c = 0; c < 3; ++c) {
            auto* h = new QLabel(heads[c], right);
            h->setAlignment(Qt::AlignCenter);
            h->setStyleSheet("font-weight: bold;");
            m_headings.push_back(h);
            g->addWidget(h, 0, c + 1);
        }
        for (int i = 0; i < 7; ++i) {
            // r runs on across the groups, e.g. the third row of the second group is r = 9,
            // lettered J.
            const int r = groupNo * 7 + i;
            auto* letter = new QLabel(QString(QChar('A' + r)), right);
            letter->setStyleSheet("color: #808080;");
            g->addWidget(letter, i + 1, 0);
            for (int c = 0; c < 3; ++c) {
                auto* e = new QLineEdit(right);
                e->setObjectName(QString("cell%1_%2").arg(r).arg(c));
                e->setAlignment(Qt::AlignRight);
                e->setMaximumWidth(c == 0 ? 70 : 62);
                e->installEventFilter(this);
                connect(e, &QLineEdit::textEdited, this, [this] { m_session.specsChanged = true; });
                m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = e;
                g->addWidget(e, i + 1, c + 1);
            }
        }
        tableRow->addLayout(g);
        if (groupNo == 0) tableRow->addSpacing(18);
    }
    tableRow->addSpacing(18);
    auto* buttons = new QVBoxLayout;
    m_clear = new QPushButton(tr("Clear"), right);
    m_load = new QPushButton(tr("Load from Motorvex"), right);
    m_print = new QPushButton(tr("Print"), right);
    m_calculate = new QPushButton(tr("Calculate"), right);
    for (QPushButton* b : {m_clear, m_load, m_print, m_calculate}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
        buttons->addWidget(b);
    }
    m_clear->setObjectName("clearButton");
    m_print->setObjectName("printButton");
    buttons->addStretch(1);
    connect(m_clear, &QPushButton::clicked, this, [this] { clearTable(); });
    connect(m_load, &QPushButton::clicked, this, [this] { loadFromEngineProgram(); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    connect(m_calculate, &QPushButton::clicked, this, [this] { calculator(6); });
    tableRow->addLayout(buttons);
    tableRow->addStretch(1);
    v->addLayout(tableRow);
    return right;
}

QString EngineScreen::helpText() const {
    return m_help->text();
}

void EngineScreen::showHelp(const QString& text) {
    m_help->setText(text);
}

// Stores first so the example window sees the current entries; the screen reloads only when an
// example was loaded.
void EngineScreen::getExample() {
    store();
    if (!openExamples) return;
    // Kept open through the whole exchange (Back goes from one example window to the next).
    const bool loaded = m_closer->keeping(
        [&] { return openExamples(*this, app::getExampleChoices(m_session, kMenuEngine), false); });
    if (loaded) reloadFromSession();
}

// Refused at beginner level. When the method is already a named example, a message is shown and
// nothing is saved.
void EngineScreen::saveExample() {
    if (refuseSaveAtBeginnerLevel(m_session, m_prompter)) return;
    store();
    if (m_editor->methodIndex() == kMethodNamedExample) {
        m_prompter.message(alreadyAnExampleText(m_method->currentText().toStdString()));
        return;
    }
    if (!openExamples) return;
    const bool saved = m_closer->keeping(
        [&] { return openExamples(*this, app::getExampleChoices(m_session, kMenuEngine), true); });
    if (saved) reloadFromSession();
}

void EngineScreen::notYetAvailable() {
    m_prompter.message(kNotYetAvailable);
}

// The items come from the list file for spec 0. Signals are blocked so rebuilding the list does
// not reach chooseMethod, and the editor's method index is shown.
void EngineScreen::fillMethodList() {
    const QSignalBlocker block(m_method);
    m_method->clear();
    const BuiltList built = buildList(m_session.programFolder, m_session.specs, kMenuEngine, 0, false);
    if (built.error) m_prompter.ask(*built.error);
    for (const auto& item : built.items)
        m_method->addItem(q(item));
    // The named example keeps its list item, which names the example (the caption names it too).
    if (!m_editor->exampleName().empty() && m_method->count() > kMethodNamedExample) {
        m_method->setItemText(kMethodNamedExample, q(namedExampleItem(m_editor->exampleName())));
        m_method->setItemData(kMethodNamedExample, q(m_editor->exampleName()), Qt::ToolTipRole);
    }
    m_method->setCurrentIndex(m_editor->methodIndex());
}

void EngineScreen::fillTable() {
    // m_filling and the per-cell blockers together keep setText from marking changes or running
    // cell checks.
    m_filling = true;
    for (int r = 0; r < kCurveRows; ++r)
        for (int c = 0; c < 3; ++c) {
            QLineEdit* e = cell(r, c);
            const QSignalBlocker block(e);
            e->setText(q(m_editor->cell(r, c)));
        }
    m_filling = false;
}

// Fills boxes 1-5, the rating list and the comment; the table is filled last by fillTable, which
// sets m_filling itself.
void EngineScreen::fill() {
    m_filling = true;
    fillMethodList();
    for (int s = 1; s <= 5; ++s) {
        const QSignalBlocker block(box(s));
        box(s)->setText(q(m_editor->box(s)));
    }
    {
        const QSignalBlocker block(m_rating);
        m_rating->clear();
        const BuiltList built = buildList(m_session.programFolder, m_session.specs, kMenuEngine, 6, false);
        for (const auto& item : built.items)
            m_rating->addItem(q(item));
        m_rating->setCurrentIndex(m_editor->ratingIndex());
    }
    {
        const QSignalBlocker block(m_comment);
        // Stored CRLF line ends become plain newlines, and one trailing newline is dropped before
        // display.
        QString c = q(m_editor->comment());
        c.replace("\r\n", "\n");
        if (c.endsWith('\n')) c.chop(1);
        m_comment->setPlainText(c);
    }
    m_filling = false;
    fillTable();
}

void EngineScreen::applyEnabling() {
    // Specs 2 and 3 follow the editor's peak-torque flag and specs 4 and 5 its peak-HP flag, while
    // spec 1 and both lists are never switched.
    const EngineEnabling e = m_editor->enabling();
    auto set = [](QWidget* w, bool on) {
        if (w) w->setEnabled(on);
    };
    for (int s : {2, 3}) {
        set(m_names[static_cast<size_t>(s)], e.peakTorque);
        set(box(s), e.peakTorque);
        set(m_calcs[static_cast<size_t>(s)], e.peakTorque);
    }
    for (int s : {4, 5}) {
        set(m_names[static_cast<size_t>(s)], e.peakHp);
        set(box(s), e.peakHp);
        set(m_calcs[static_cast<size_t>(s)], e.peakHp);
    }
    // The full-curve flag swaps graph for note and switches the table, its headings, its buttons
    // and the matching menu actions together; the re-sort action is also hidden.
    m_graph->setVisible(e.fullCurve);
    m_graph->setEnabled(e.fullCurve);
    m_note->setVisible(!e.fullCurve);
    for (auto& row : m_cells)
        for (QLineEdit* c : row)
            c->setEnabled(e.fullCurve);
    for (QLabel* h : m_headings)
        h->setEnabled(e.fullCurve);
    for (QWidget* b : {static_cast<QWidget*>(m_clear), static_cast<QWidget*>(m_load),
                       static_cast<QWidget*>(m_calculate), static_cast<QWidget*>(m_print)})
        b->setEnabled(e.fullCurve);
    m_loadMenu->setEnabled(e.fullCurve);
    m_loadFileMenu->setEnabled(e.fullCurve);
    m_calcMenu->setEnabled(e.fullCurve);
    m_resort->setEnabled(e.fullCurve);
    m_resort->setVisible(e.fullCurve);
}

void EngineScreen::redrawGraph() {
    drawCurveGraph(*m_graph, m_editor->plot(), m_session.prefs.sw(files::kSwitchEngineGraphLines) == 1);
}

void EngineScreen::refreshDetailsLine() {
    m_detailsLine->setText(q(engineDetailsLine(m_session.specs)));
}

void EngineScreen::activate() {
    // The changed flag is saved here and restored at the end, so loading the editor, filling and
    // the notices do not count as edits.
    const bool remembered = m_session.specsChanged;
    // Coming back into the screen clears any child-open state the closer holds.
    m_closer->backFromChild();
    setWindowTitle(q(m_editor->caption()));
    m_meta = readScreenMetadata(m_session.programFolder, HelpScreen::GeneralEngine);
    for (int s = 0; s <= 6; ++s)
        m_names[static_cast<size_t>(s)]->setText(q(displayName(m_meta, s)));
    m_editor->load();
    fill();
    redrawGraph();
    showHelp(platform::promptText(m_meta.at(0).helpTag));
    m_method->setFocus();
    applyEnabling();
    // The beginner tip is shown once per session, kept by the session's screens flag.
    if (m_session.beginnerLevel && !m_session.screens.instantHelpTipShown) {
        m_session.screens.instantHelpTipShown = true;
        m_prompter.message(
            "Click on any spec name or text entry box and a brief description (and page # in the "
            "manual for more help) is printed in blue in the Help box at the bottom of this menu.",
            "Tip on Instant Help");
    }
    // The engine program notice is asked once per session, and only when engineProgramNotice
    // returns one for this start mode, method and level.
    if (!m_session.engineScreens.engineProgramNoticeShown) {
        if (const auto notice = engineProgramNotice(static_cast<int>(m_session.startMode),
                                                    m_editor->methodIndex(), m_session.beginnerLevel)) {
            m_session.engineScreens.engineProgramNoticeShown = true;
            m_prompter.ask(*notice);
        }
    }
    refreshDetailsLine();
    m_session.specsChanged = remembered;
}

// Reloads after a child window or file action changed the specs; unlike activate, it does not
// reread the metadata, show notices or restore the changed flag.
void EngineScreen::reloadFromSession() {
    setWindowTitle(q(m_editor->caption()));
    m_editor->load();
    fill();
    redrawGraph();
    applyEnabling();
    refreshDetailsLine();
}

// Only boxes 1-5 and the cells are copied here; the method and rating go through their change
// calls, and the comment is copied on each edit.
void EngineScreen::store() {
    for (int s = 1; s <= 5; ++s)
        m_editor->setBox(s, box(s)->text().toStdString());
    for (int r = 0; r < kCurveRows; ++r)
        for (int c = 0; c < 3; ++c)
            m_editor->setCellText(r, c, cell(r, c)->text().toStdString());
    m_editor->store();
}

void EngineScreen::deactivate() {
    // The example windows change the cells behind the controls; storing the controls then would undo them.
    if (m_closer->kept()) return;
    store();
    // While a child is open, or a close is already under way, the screen stays after storing.
    if (!m_closer->free() || m_closing) return;
    // A failed check brings the screen back on the next event loop turn, after the focus change
    // that started this has finished.
    if (!m_editor->okCheck()) {
        // The check keeps the screen: bring it back to the front.
        QTimer::singleShot(0, this, [this] {
            raise();
            activateWindow();
        });
        return;
    }
    m_okClose = true;
    close();
}

void EngineScreen::closeBox() {
    // Marks the close as the user's close box, so closeEvent runs the close-box path even though
    // the event is not spontaneous.
    m_closeBox = true;
    close();
}

void EngineScreen::ok() {
    store();
    // When the check fails, the screen stays open with the user's entries.
    if (!m_editor->okCheck()) return;
    m_okClose = true;
    close();
}

void EngineScreen::chooseMethod(int index) {
    if (m_filling) return;
    store();
    // A false return means the chosen item opens the example chooser: the list goes back to the
    // current method first, then the example window opens.
    if (!m_editor->changeMethod(index)) {
        // Pick an example engine: the list goes back while the chooser is open.
        fillMethodList();
        getExample();
        return;
    }
    fillMethodList();
    applyEnabling();
    redrawGraph();
}

void EngineScreen::chooseRating(int index) {
    if (m_filling) return;
    // A refused rating change puts the combo back on the editor's index with its signals blocked.
    if (!m_editor->changeRating(index)) {
        const QSignalBlocker block(m_rating);
        m_rating->setCurrentIndex(m_editor->ratingIndex());
        return;
    }
    fillMethodList();
    applyEnabling();
}

void EngineScreen::leaveBox(int spec) {
    QLineEdit* e = box(spec);
    // m_checking stops re-entry, since a prompt from the check can move the focus and fire another
    // leave.
    if (!e || m_filling || m_checking) return;
    m_checking = true;
    m_editor->setBox(spec, e->text().toStdString());
    // The editor compares the new text with m_entryText, the text the box held when it took the
    // focus.
    const bool ok = m_editor->leaveBox(spec, m_entryText);
    {
        const QSignalBlocker block(e);
        e->setText(q(m_editor->box(spec)));
    }
    // After the check, the entry text becomes the checked value, so a later leave with no new
    // typing finds no change.
    m_entryText = m_editor->box(spec);
    fillMethodList();
    applyEnabling();
    // Refocusing waits for the next event loop turn, so it runs after the focus move that
    // triggered this leave.
    if (!ok)
        QTimer::singleShot(0, e, [e] {
            e->setFocus();
            e->selectAll();
        });
    m_checking = false;
}

void EngineScreen::leaveCell(int row, int column) {
    QLineEdit* e = cell(row, column);
    if (!e || m_filling || m_checking) return;
    m_checking = true;
    const CellEditResult r = m_editor->editCell(row, column, e->text().toStdString(), m_entryText);
    fillTable();
    fillMethodList();
    applyEnabling();
    // The graph is redrawn when the cell changed, or when it was refused and may have been reset.
    if (r.changed || !r.accepted) redrawGraph();
    if (!r.accepted)
        QTimer::singleShot(0, e, [e] {
            e->setFocus();
            e->selectAll();
        });
    else
        m_entryText = m_editor->cell(row, column);
    m_checking = false;
}

void EngineScreen::clearTable() {
    store();
    // When the editor returns false, nothing on screen is refreshed.
    if (!m_editor->clearTable()) return;
    fillTable();
    fillMethodList();
    applyEnabling();
    redrawGraph();
}

void EngineScreen::newEngine() {
    store();
    if (!m_editor->newEngine()) return;
    fill();
    redrawGraph();
    applyEnabling();
    refreshDetailsLine();
    setWindowTitle(kUntitledEngineCaption);
}

void EngineScreen::scalePower(bool add) {
    store();
    // A full fill follows, since scaling the power curve also changes the peak boxes.
    if (!m_editor->scalePower(add)) return;
    fill();
    redrawGraph();
}

void EngineScreen::sortTable() {
    store();
    m_editor->sortTable();
    fillTable();
    redrawGraph();
}

void EngineScreen::loadFromEngineProgram() {
    store();
    // The transfer file is looked up in the program folder ignoring case, and curveLoadStep picks
    // the step from whether it exists and from the start mode.
    const bool found = !base::findIgnoringCase(m_session.programFolder, kTransferFileName).empty();
    auto read = [this] {
        if (app::readTransferFile(m_session, m_prompter) == app::TransferRead::Loaded) reloadFromSession();
    };
    auto switchOver = [this] {
        // The switch screen is opened as a child so the focus it takes does not close this screen.
        m_closer->whileChild([&] {
            if (openSwitchScreen) openSwitchScreen(*this);
        });
    };
    switch (curveLoadStep(found, static_cast<int>(m_session.startMode))) {
    case CurveLoadStep::AskStartEngineProgram:
        if (m_prompter.ask(curveNotFoundPrompt()) == base::Answer::Yes) switchOver();
        break;
    case CurveLoadStep::ReadTransferFile:
        read();
        break;
    case CurveLoadStep::AskStartOrRead:
        switch (m_prompter.ask(engineProgramNotRunningPrompt())) {
        case base::Answer::Yes:
            switchOver();
            break;
        case base::Answer::No:
            read();
            break;
        // Any other answer, such as a cancel, leaves everything unchanged.
        default:
            break;
        }
        break;
    }
}

bool EngineScreen::openThroughFileList(bool examples) {
    // False when the shell has not filled in the file-list hook.
    return openFileList && openFileList(*this, examples);
}

void EngineScreen::openEngineFile(bool examples) {
    store();
    const bool opened = m_closer->whileChild([&] { return openThroughFileList(examples); });
    if (opened) reloadFromSession();
}

void EngineScreen::saveEngine() {
    store();
    // An engine without a usable file name goes on to Save As.
    if (app::saveEngine(m_session, m_prompter) == app::EngineSaveOutcome::NeedsSaveAs) saveEngineAs();
}

void EngineScreen::saveEngineAs() {
    store();
    if (refuseSaveAtBeginnerLevel(m_session, m_prompter)) return;
    m_closer->whileChild([&] {
        if (openNameBox) openNameBox(*this);
    });
    // The caption is refreshed after the name box closes, whether or not a name was given.
    setWindowTitle(q(m_editor->caption()));
}

EngineDetailsScreen* EngineScreen::openDetails() {
    store();
    m_closer->childOpened();
    // The details screen is made once and reused while it exists; it deletes itself on close.
    if (!m_details) {
        m_details = new EngineDetailsScreen(m_session, m_prompter, this);
        // The hook is forwarded at call time, so it uses this screen's openCalculator as it stands
        // then.
        m_details->openCalculator = [this](QWidget& opener, int number, bool rear,
                                           std::function<void()> stored) {
            if (openCalculator) openCalculator(opener, number, rear, std::move(stored));
        };
        m_details->setAttribute(Qt::WA_DeleteOnClose);
        m_details->setWindowFlag(Qt::Window, true);
        connect(m_details, &EngineDetailsScreen::closed, this, [this] {
            m_closer->backFromChild();
            refreshDetailsLine();
            // Details lost the focus to a window outside this screen: this screen leaves as well.
            QTimer::singleShot(0, this, [this] {
                QWidget* active = QApplication::activeWindow();
                if (active && !platform::FocusLossCloser::belongsTo(active, this)) deactivate();
            });
        });
    }
    m_details->activate();
    m_details->show();
    m_details->raise();
    return m_details;
}

// Number 13 is the displacement calculator and 6 the power calculator; the callback reloads
// whatever the calculator stored.
void EngineScreen::calculator(int number) {
    store();
    if (!openCalculator) {
        notYetAvailable();
        return;
    }
    m_closer->childOpened();
    openCalculator(*this, number, false, [this] { reloadFromSession(); });
}

void EngineScreen::print() {
    store();
    m_closer->whileChild([&] {
        // The prompt starts from the last graph comment, and the answer is kept in the session
        // even when no printer is ready.
        const std::string comment =
            m_prompter.input(graphCommentPrompt(m_session.engineScreens.graphComment));
        m_session.engineScreens.graphComment = comment;
        if (QPrinter* printer = platform::readyPrinter(this)) printPage(*printer, q(comment));
    });
    redrawGraph();
}

void EngineScreen::printPage(QPrinter& printer, const QString& comment) {
    const auto pagePainter = platform::ChartView::beginPagePainter(&printer);
    if (!pagePainter) {
        platform::reportPrintNotStarted(printer, this);
        return;
    }
    QPainter& p = pagePainter->painter();
    // The paint rectangle is moved to the origin, so all drawing below runs from (0, 0) in printer
    // pixels.
    const QRectF page =
        printer.pageLayout()
            .paintRectPixels(printer.resolution())
            .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    const double dpi = printer.resolution();
    const double w = page.width();
    double y = 0;

    QFont title("DejaVu Sans", 14, QFont::Bold);
    QFont body("DejaVu Sans", 10);
    QFont bold("DejaVu Sans", 10, QFont::Bold);
    p.setFont(title);
    const QString caption = windowTitle();
    p.drawText(QRectF(0, y, w, dpi * 0.35), Qt::AlignLeft | Qt::AlignVCenter, caption);
    y += dpi * 0.45;

    // The graph across the top of the page, printed through the same renderer as the screen.
    platform::ChartView chart;
    chart.resize(900, 520);
    drawCurveGraph(chart, curvePlot(m_editor->grid()), true);
    chart.setTitle(tr("Engine Power Curve"));
    chart.redraw();
    // The 900 by 520 chart is scaled to the page width at the same shape, e.g. a page 4800 pixels
    // wide gives a graph about 2773 high.
    const double graphH = w * 520.0 / 900.0;
    chart.render(*pagePainter, QRectF(0, y, w, graphH), QSize(900, 520));
    y += graphH + dpi * 0.25;

    // The table in two column groups, framed by lines.
    const double rowH = dpi * 0.26;
    const double colW = w / 8.0;
    const double groupW = 3 * colW;
    // Each group is three columns of one-eighth of the page width, with one column's gap between
    // them. left0 = (w - 7 colW) / 2 = colW / 2 centres the table.
    const double left0 = (w - 2 * groupW - colW) / 2;
    // The pen is dpi / 150 wide but at least one pixel, e.g. 4 pixels at 600 dpi.
    p.setPen(QPen(Qt::black, std::max(1.0, dpi / 150)));
    for (int g = 0; g < 2; ++g) {
        const double x0 = left0 + g * (groupW + colW);
        // Each frame holds eight rows: the heading row plus seven data rows.
        const QRectF frame(x0, y, groupW, rowH * 8);
        p.drawRect(frame);
        p.drawLine(QPointF(x0, y + rowH), QPointF(x0 + groupW, y + rowH));
        for (int c = 1; c < 3; ++c)
            p.drawLine(QPointF(x0 + c * colW, y), QPointF(x0 + c * colW, y + rowH * 8));
        p.setFont(bold);
        const char* heads[3] = {"RPM", "Tq", "HP"};
        for (int c = 0; c < 3; ++c)
            p.drawText(QRectF(x0 + c * colW, y, colW, rowH), Qt::AlignCenter, heads[c]);
        p.setFont(body);
        for (int i = 0; i < 7; ++i) {
            const int r = g * 7 + i;
            for (int c = 0; c < 3; ++c)
                p.drawText(QRectF(x0 + c * colW + dpi * 0.05, y + rowH * (i + 1), colW - dpi * 0.1, rowH),
                           Qt::AlignRight | Qt::AlignVCenter, q(m_editor->cell(r, c)));
        }
    }
    y += rowH * 8 + dpi * 0.3;

    p.setFont(body);
    // The print comment gets a box 0.9 inch high, and the engine's own comment is drawn below it
    // in grey only when it has text.
    const QRectF commentRect(0, y, w, dpi * 0.9);
    p.drawText(commentRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, comment);
    y += dpi * 1.0;
    QString engineComment = q(m_editor->comment()).replace("\r\n", "\n").trimmed();
    if (!engineComment.isEmpty()) {
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRectF(0, y, w, dpi * 0.9), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   engineComment);
    }
    p.setPen(Qt::black);
    p.setFont(QFont("DejaVu Sans", 8));
    // The version line sits in the bottom 0.3 inch of the printable page.
    p.drawText(QRectF(0, page.height() - dpi * 0.3, w, dpi * 0.3), Qt::AlignLeft | Qt::AlignVCenter,
               QString("Launchwise Pro   version %1").arg(base::kVersion));
    pagePainter->end();
}

void EngineScreen::closeEvent(QCloseEvent* event) {
    // Once a close is committed, later close events pass straight through without storing again.
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    store();
    // Only the user's close box asks; a close by the program (a vehicle being opened) stores and goes, or
    // the old engine would be stored over the new vehicle later.
    const bool closeBox = event->spontaneous() || m_closeBox;
    m_closeBox = false;
    // A close after OK skips the check, which OK or deactivate has already passed.
    if (!m_okClose && closeBox) {
        // The window's close box: offer to tidy the table, then the same check as OK.
        m_editor->closeBoxCleanUp();
        fillTable();
        if (!m_editor->okCheck()) {
            // Ignoring the event keeps the screen open after a failed check.
            event->ignore();
            return;
        }
    }
    m_okClose = false;
    m_closing = true;
    // Closing this screen also closes the details screen.
    if (m_details) m_details->close();
    QDialog::closeEvent(event);
}

bool EngineScreen::event(QEvent* e) {
    // The window coming back active, with a child still marked open, no modal dialog up and no
    // visible details screen, means the child is finished, so the closer is reset.
    if (e->type() == QEvent::WindowActivate && m_closer->childOpen() && !QApplication::activeModalWidget() &&
        (!m_details || !m_details->isVisible())) {
        m_closer->backFromChild();
        refreshDetailsLine();
    }
    return QDialog::event(e);
}

bool EngineScreen::eventFilter(QObject* watched, QEvent* e) {
    auto cellOf = [&](int& row, int& column) {
        for (int r = 0; r < kCurveRows; ++r)
            for (int c = 0; c < 3; ++c)
                if (cell(r, c) == watched) {
                    row = r;
                    column = c;
                    return true;
                }
        return false;
    };
    auto boxOf = [&]() {
        for (int s = 1; s <= 5; ++s)
            if (box(s) == watched) return s;
        return -1;
    };
    // Holds the cell position that cellOf writes.
    int row = 0, column = 0;
    if (e->type() == QEvent::FocusIn) {
        if (cellOf(row, column)) {
            m_entryText = cell(row, column)->text().toStdString();
            showHelp(cellHelpText(column));
            // Selection waits for the next event loop turn so the click that gave the focus does
            // not clear it.
            QTimer::singleShot(0, cell(row, column), [c = cell(row, column)] { c->selectAll(); });
        } else if (int s = boxOf(); s > 0) {
            m_entryText = box(s)->text().toStdString();
            showHelp(platform::promptText(m_meta.at(s).helpTag));
            QTimer::singleShot(0, box(s), [b = box(s)] { b->selectAll(); });
        } else if (watched == m_method) {
            showHelp(platform::promptText(m_meta.at(0).helpTag));
        } else if (watched == m_rating) {
            showHelp(platform::promptText(m_meta.at(6).helpTag));
        } else if (qobject_cast<QAbstractButton*>(watched)) {
            m_help->clear();
        }
    } else if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Focus lost to another window or to a popup runs no check, and no checks run while
        // closing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_closing) {
            if (cellOf(row, column))
                leaveCell(row, column);
            else if (int s = boxOf(); s > 0)
                leaveBox(s);
        }
    } else if (e->type() == QEvent::MouseButtonPress) {
        // Clicking a spec name focuses its control when that control is enabled, shows its help,
        // and consumes the click.
        for (int s = 0; s <= 6; ++s) {
            if (watched != m_names[static_cast<size_t>(s)]) continue;
            QWidget* w = s == 0   ? static_cast<QWidget*>(m_method)
                         : s == 6 ? static_cast<QWidget*>(m_rating)
                                  : static_cast<QWidget*>(box(s));
            if (w && w->isEnabled()) w->setFocus(Qt::MouseFocusReason);
            showHelp(platform::promptText(m_meta.at(s).helpTag));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The screen deletes itself on close and is filled by activate before it is returned.
EngineScreen* openEngineScreen(app::Session& session, base::Prompter& prompter, QWidget* parent) {
    auto* w = new EngineScreen(session, prompter, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::Window, true);
    w->activate();
    return w;
}

} // namespace lw::spec::ui
