/*
 * Lays out the Engine Details dialog's hood scoop, engine inertia, throttle stop and nitrous
 * controls through a FieldBinder, fills them from the session's spec table and writes every change
 * back at once. build creates the widgets a single time, and activate reads the help metadata,
 * fills the controls, applies the enabling and draws both time graphs. chooseItem and leaveBox
 * each store the edit, recompute which specs are enabled and redraw, so the screen keeps following
 * the stored specs. Closing stores once and emits closed, and losing focus to another window
 * closes the dialog the same way.
 */
#include "spec/ui/engine_details_screen.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/prompter.h"
#include "platform/chart.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"
#include "platform/print_image.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"
#include "spec/help_pages.h"
#include "spec/list_file.h"
#include "spec/menu_cells.h"
#include "spec/menu_rules.h"
#include "spec/power_curve_editor.h"
#include "spec/range_check.h"
#include "spec/ui/help_viewer.h"

namespace lw::spec::ui {

using platform::q;

namespace {

// Draws a single line set with X fixed from 0 to kTraceEndSeconds and Y from 0 up to the trace's
// own yMax. Background and set colour are chart palette numbers passed straight through, and the Y
// axis shows whole numbers only.
void drawTrace(platform::ChartView& chart, const TimeTrace& trace, const QString& yTitle, int colour) {
    using platform::ChartView;
    chart.setSetCount(1);
    chart.setPoints(1, trace.points);
    chart.setSetColour(1, colour);
    chart.setSetThickness(1, 2);
    chart.setStyle(ChartView::Style::LineByPoint);
    chart.setBackground(15);
    chart.setGrid(ChartView::Grid::Major);
    chart.setAxisRange(ChartView::Axis::X, 0, kTraceEndSeconds);
    chart.setAxisRange(ChartView::Axis::Y, 0, trace.yMax);
    chart.setAxisTitle(ChartView::Axis::X, "Time, seconds");
    chart.setAxisTitle(ChartView::Axis::Y, yTitle);
    chart.setAxisNumberFormat(ChartView::Axis::Y, 'f', 0);
    chart.redraw();
}

// Calculator numbers of the screen's calculator buttons.
const std::map<int, int> kCalculators{{16, 17}, {18, 11}, {20, 20}, {23, 18}, {26, 19}};

} // namespace

// The binder is built over the session's specsChanged flag, which keepingChangedFlag in activate
// works with.
EngineDetailsScreen::EngineDetailsScreen(app::Session& session, base::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_fields(session.specsChanged) {
    setObjectName("engineDetailsScreen");
    setWindowTitle("Engine Details");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    build();
    platform::KeyboardFilter::install(this);
    // Like every spec menu it closes when another window takes the focus; closing stores it.
    new platform::FocusLossCloser(this, [this] { close(); });
}

EngineDetailsScreen::~EngineDetailsScreen() = default;

// Runs once from the constructor. Every spec control goes through the binder, so the binder knows
// the widget for each spec number and fill, store and the help label can find it.
void EngineDetailsScreen::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 4, 10, 8);
    auto* bar = new QMenuBar(this);
    connect(bar->addAction(tr("OK (back)   ")), &QAction::triggered, this, [this] { close(); });
    platform::addPrintMenu(*bar, *this, {}, [this] { printScreen(); });
    connect(bar->addAction(tr("Help")), &QAction::triggered, this, [this] {
        spec::ui::HelpViewer::open(m_session.programFolder, spec::specMenuHelp(kScreenEngineDetails), this);
    });
    outer->setMenuBar(bar);

    auto addName = [this](QWidget* parent, int s) { return m_fields.addName(s, parent); };
    // Specs the engine menu treats as lists get a combo box whose choice goes straight to
    // chooseItem; all other specs get a narrow, right-aligned edit box.
    auto addControl = [this](QWidget* parent, int s) -> QWidget* {
        if (isListSpec(kMenuEngine, s)) {
            QComboBox* c = m_fields.addList(s, parent, [this](int spec, int i) { chooseItem(spec, i); });
            c->setMinimumContentsLength(22);
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            return c;
        }
        QLineEdit* e = m_fields.addEdit(s, parent);
        e->setMaximumWidth(80);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    auto addCalc = [this](QWidget* parent, int s) -> QWidget* {
        // A spec with no calculator still gets an empty widget, so the grid's calculator column
        // stays aligned across rows.
        if (!kCalculators.count(s)) return new QWidget(parent);
        auto* c = new QToolButton(parent);
        c->setText("...");
        c->setToolTip(tr("Calculate this spec"));
        m_fields.watchButton(c);
        connect(c, &QToolButton::clicked, this, [this, s] {
            // Storing first lets the calculator read the entries as shown; its callback reruns
            // activate so the screen refills from whatever the calculator stored.
            store();
            if (!openCalculator) {
                m_prompter.message(kNotYetAvailable);
                return;
            }
            openCalculator(*this, kCalculators.at(s), false, [this] { activate(); });
        });
        m_calcs[s] = c;
        return c;
    };

    auto* top = new QHBoxLayout;
    // Both top boxes share one shape: the list spec spans the first two rows, then its value spec
    // with a calculator slot, e.g. Hood Scoop is list 15 with value 16, whose button opens
    // calculator 17.
    for (auto [title, listSpec, valueSpec] :
         {std::tuple{"Hood Scoop", 15, 16}, std::tuple{"Engine Inertia", 17, 18}}) {
        auto* box = new QGroupBox(tr(title), this);
        auto* g = new QGridLayout(box);
        g->addWidget(addName(box, listSpec), 0, 0, 1, 3);
        g->addWidget(addControl(box, listSpec), 1, 0, 1, 3);
        g->addWidget(addName(box, valueSpec), 2, 0);
        g->addWidget(addControl(box, valueSpec), 2, 1);
        g->addWidget(addCalc(box, valueSpec), 2, 2);
        g->setColumnStretch(0, 1);
        top->addWidget(box, 1);
    }
    outer->addLayout(top);

    auto* lower = new QHBoxLayout;
    // Throttle stops.
    {
        auto* box = new QGroupBox(tr("Throttle Stop"), this);
        auto* v = new QVBoxLayout(box);
        auto* g = new QGridLayout;
        g->addWidget(addName(box, 19), 0, 0);
        g->addWidget(addControl(box, 19), 0, 1, 1, 3);
        g->addWidget(addName(box, 20), 1, 0);
        g->addWidget(addControl(box, 20), 1, 1);
        g->addWidget(addCalc(box, 20), 1, 2);
        // The two headings go in grid columns 1 and 3, over the first-stop controls (specs 21-23)
        // and the second-stop controls (specs 24-26).
        for (int c = 0; c < 2; ++c) {
            auto* h = new QLabel(c == 0 ? tr("1st Stop") : tr("2nd Stop"), box);
            h->setAlignment(Qt::AlignCenter);
            h->setStyleSheet("font-weight: bold;");
            m_stopHeadings.push_back(h);
            g->addWidget(h, 2, 1 + 2 * c);
        }
        // Row i holds spec 21+i in column 1 and spec 24+i in column 3, each followed by its own
        // calculator slot, so one name labels both stops.
        for (int i = 0; i < 3; ++i) {
            g->addWidget(addName(box, 21 + i), 3 + i, 0);
            g->addWidget(addControl(box, 21 + i), 3 + i, 1);
            g->addWidget(addCalc(box, 21 + i), 3 + i, 2);
            g->addWidget(addControl(box, 24 + i), 3 + i, 3);
            g->addWidget(addCalc(box, 24 + i), 3 + i, 4);
        }
        g->setColumnStretch(0, 1);
        v->addLayout(g);
        // The graph sits in a holder that keeps its place while the graph is hidden.
        auto* holder = new QWidget(box);
        auto* hl = new QVBoxLayout(holder);
        hl->setContentsMargins(0, 0, 0, 0);
        m_throttleGraph = new platform::ChartView(holder);
        m_throttleGraph->setObjectName("throttleGraph");
        hl->addWidget(m_throttleGraph);
        holder->setMinimumSize(380, 200);
        v->addWidget(holder, 1);
        lower->addWidget(box, 1);
    }
    // Nitrous.
    {
        auto* box = new QGroupBox(tr("Nitrous"), this);
        auto* v = new QVBoxLayout(box);
        auto* g = new QGridLayout;
        g->addWidget(addName(box, 27), 0, 0);
        g->addWidget(addControl(box, 27), 0, 1, 1, 3);
        // Specs 28-31 take one control each, one row apiece, under the list spec 27.
        for (int i = 0; i < 4; ++i) {
            g->addWidget(addName(box, 28 + i), 1 + i, 0);
            g->addWidget(addControl(box, 28 + i), 1 + i, 1);
        }
        for (int c = 0; c < 2; ++c) {
            auto* h = new QLabel(c == 0 ? tr("Start Time") : tr("HP Rating"), box);
            h->setAlignment(Qt::AlignCenter);
            h->setStyleSheet("font-weight: bold;");
            m_stageHeadings.push_back(h);
            g->addWidget(h, 5, 1 + c);
        }
        // Row k pairs spec 32+k (under Start Time) with spec 35+k (under HP Rating), named only by
        // the first.
        for (int k = 0; k < 3; ++k) {
            g->addWidget(addName(box, 32 + k), 6 + k, 0);
            g->addWidget(addControl(box, 32 + k), 6 + k, 1);
            g->addWidget(addControl(box, 35 + k), 6 + k, 2);
        }
        g->setColumnStretch(0, 1);
        v->addLayout(g);
        // The graph sits in a holder that keeps its place while the graph is hidden.
        auto* holder = new QWidget(box);
        auto* hl = new QVBoxLayout(holder);
        hl->setContentsMargins(0, 0, 0, 0);
        m_nitrousGraph = new platform::ChartView(holder);
        m_nitrousGraph->setObjectName("nitrousGraph");
        hl->addWidget(m_nitrousGraph);
        holder->setMinimumSize(380, 200);
        v->addWidget(holder, 1);
        lower->addWidget(box, 1);
    }
    outer->addLayout(lower, 1);

    QLabel* help = platform::FieldBinder::makeHelpLabel(this, 44);
    // The tag lookup reads m_meta, which activate fills, so help text depends on activate having
    // run.
    m_fields.setHelp(help, [this](int s) { return m_meta.at(s).helpTag; });
    m_fields.onLeave([this](int s) { leaveBox(s); });
    outer->addWidget(help);
    platform::openAtSize(*this, platform::textBlock(*this, 160, 49));
}

// fillScope marks the fill so chooseItem and leaveBox ignore the signals it causes. Each list is
// rebuilt from the list file; a build error is shown through the prompter, and the list is still
// filled with whatever items were built.
void EngineDetailsScreen::fill() {
    const auto filling = m_fields.fillScope();
    const SpecTable& t = m_session.specs;
    m_fields.fillEdits(menuReader(t, kMenuEngine));
    for (auto& [s, c] : m_fields.lists()) {
        const BuiltList built = buildList(m_session.programFolder, t, kMenuEngine, s, false);
        if (built.error) m_prompter.ask(*built.error);
        m_fields.fillList(s, built.items, built.selected, 0);
    }
}

void EngineDetailsScreen::activate() {
    // Wrapping the refill in keepingChangedFlag keeps the session's changed flag as it was before,
    // so opening the screen does not count as an edit.
    m_fields.keepingChangedFlag([this] {
        m_meta = readScreenMetadata(m_session.programFolder, HelpScreen::EngineDetails);
        for (auto& [s, n] : m_fields.names()) {
            // The second columns are named by their row's first entry and their heading.
            n->setText(q(m_meta.at(s).name));
        }
        fill();
        applyEnabling();
        redrawGraphs();
        // Focus starts on the hood scoop list (spec 15), and its help tag is shown at once.
        if (QComboBox* c = list(15)) {
            c->setFocus();
            m_fields.showTag(15);
        }
    });
}

void EngineDetailsScreen::store() {
    // Writes every bound control back into the engine menu of the session's spec table.
    m_fields.store(menuWriter(m_session.specs, kMenuEngine));
}

void EngineDetailsScreen::applyEnabling() {
    // The enabling is worked out from the stored specs, so callers store before calling this.
    const DetailsEnabling d = detailsEnabling(m_session.specs);
    for (int s = 16; s <= 37; ++s) {
        // List specs are skipped and so always stay enabled; only the value specs 16-37 follow the
        // enabling.
        if (isListSpec(kMenuEngine, s)) continue;
        // d.spec is indexed directly by spec number, so it must hold at least 38 entries.
        const bool on = d.spec[static_cast<size_t>(s)];
        if (QWidget* w = m_fields.control(s)) w->setEnabled(on);
        if (QLabel* n = nameLabel(s)) n->setEnabled(on);
        if (auto it = m_calcs.find(s); it != m_calcs.end()) it->second->setEnabled(on);
    }
    // A row name stays readable while either of its columns is in use.
    for (int s = 21; s <= 23; ++s)
        if (QLabel* n = nameLabel(s)) n->setEnabled(d.firstStopColumn);
    for (int k = 0; k < 3; ++k)
        if (QLabel* n = nameLabel(32 + k)) n->setEnabled(d.spec[static_cast<size_t>(32 + k)]);
    const auto headingColour = [](QLabel* h, bool on) {
        h->setStyleSheet(on ? "font-weight: bold; color: black;" : "font-weight: bold; color: #a0a0a0;");
    };
    headingColour(m_stopHeadings[0], d.firstStopColumn);
    headingColour(m_stopHeadings[1], d.secondStopColumn);
    for (QLabel* h : m_stageHeadings)
        headingColour(h, d.nitrousHeadings);
    // Each graph sits in a holder of fixed minimum size, so hiding a graph leaves a blank area
    // instead of reflowing the box.
    m_throttleGraph->setVisible(d.throttleGraph);
    m_nitrousGraph->setVisible(d.nitrousGraph);
}

void EngineDetailsScreen::redrawGraphs() {
    // The throttle graph gets fixed ticks after drawTrace has already redrawn it, so it is redrawn
    // once more to show them; the nitrous graph keeps the chart's own ticks.
    drawTrace(*m_throttleGraph, throttleStopTrace(m_session.specs), "%Clsd", 12);
    m_throttleGraph->setAxisTicks(platform::ChartView::Axis::Y, {{0, "0"}, {100, "100"}});
    m_throttleGraph->setAxisTicks(platform::ChartView::Axis::X,
                                  {{0, "0"}, {5, "5"}, {10, "10"}, {15, "15"}, {20, "20.0"}});
    m_throttleGraph->redraw();
    drawTrace(*m_nitrousGraph, nitrousTrace(m_session.specs), "N. HP", 2);
}

void EngineDetailsScreen::chooseItem(int s, int index) {
    QComboBox* c = list(s);
    // Calls during a fill are ignored, so loading a list never writes back into the specs.
    if (!c || m_fields.filling()) return;
    // When the call comes from outside the combo with another index, the combo is moved with its
    // signals blocked so the change does not come back in here.
    if (c->currentIndex() != index) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(index);
    }
    // A list choice can switch other specs on or off, so the flag is set and the store, enabling
    // and graphs all follow.
    m_session.specsChanged = true;
    store();
    applyEnabling();
    redrawGraphs();
}

void EngineDetailsScreen::leaveBox(int s) {
    QLineEdit* e = edit(s);
    // The checking flag stops re-entry: a range-check prompt can move the focus and fire another
    // leave while this one is still running.
    if (!e || m_fields.filling() || m_fields.checking()) return;
    m_fields.setChecking(true);
    // entryText gives the text the box held on entering it, measured against the stored value, so
    // the check can tell whether the user changed anything.
    const std::string entry = m_fields.entryText(s, m_session.specs.get(kMenuEngine, s));
    const RangeCheckInput in = rangeInput(m_meta, s, e->text().toStdString(), entry, false,
                                          memberLinkState(m_session.specs, kMenuEngine, s));
    const RangeEffect effect = runRangeCheck(in, m_prompter, m_session.specs);
    // showChecked puts the checked text back in the box and, when the check asks for it, returns
    // the focus there.
    m_fields.showChecked(s, effect.text, effect.refocus);
    store();
    applyEnabling();
    redrawGraphs();
    m_fields.setChecking(false);
}

bool EngineDetailsScreen::printScreen() {
    // Stores first so the session's specs match the screen being printed; the result is whether
    // anything was printed.
    store();
    return platform::printWindowImage(*this, windowTitle());
}

void EngineDetailsScreen::closeEvent(QCloseEvent* event) {
    // The closing flag makes the store and the closed signal happen once, even if close is called
    // again while closing; the close itself is never refused.
    if (!m_fields.closing()) {
        m_fields.setClosing();
        store();
        emit closed();
    }
    QDialog::closeEvent(event);
}

} // namespace lw::spec::ui
