/*
 * The centrifugal clutch screen: a dialog that edits the transmission menu's clutch specs for up
 * to three arm set-ups side by side, graphs each set-up's clutch force or torque against RPM, and
 * writes clutch reports. activate() reads the help metadata, fills the fields from the session's
 * spec table, loads the arm database into the three arm lists and calls recompute(), which shows
 * or hides columns, builds the comparison and redraws the graph. Each edit or list pick goes
 * through leaveBox() or chooseItem(), which store the fields back into the specs and recompute.
 * m_childOpen keeps the focus-loss closer from closing the screen while a prompt or child window
 * is in front, and the next window activation re-runs activate().
 */
#include "spec/ui/clutch_screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "platform/chart.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"
#include "platform/print_image.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"
#include "spec/help_pages.h"
#include "spec/list_file.h"
#include "spec/menu_cells.h"
#include "spec/range_check.h"
#include "spec/ui/help_viewer.h"

namespace lw::spec::ui {

using platform::q;

namespace {

// Blue, red and magenta mark set-ups 1 to 3 in the columns, the descriptions and the graph.
constexpr std::array<int, 3> kSetupColourCodes{9, 12, 13};
constexpr std::array<const char*, 3> kSetupColours{"#0000ff", "#ff0000", "#ff00ff"};
// Chart colour code of the engine torque set, which is drawn dashed after the set-ups.
constexpr int kEngineColourCode = 2;

// Shown in red under the set-ups when recompute() finds a visible, non-user arm whose ring height
// is off for that arm's data.
constexpr const char* kRingNote = "Calculations are most accurate if Ring Height matches base height "
                                  "specified for the partcular arm.";

// A list item beginning "User " marks a user arm; recompute() uses it to decide whether the user
// conditions section and the Save buttons show.
bool startsWithUser(const QString& item) {
    return item.startsWith("User ");
}

} // namespace

ClutchScreen::ClutchScreen(app::Session& session, base::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_fields(session.specsChanged) {
    setObjectName("clutchScreen");
    setWindowTitle("Centrifugal Clutch Specs");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    build();
    platform::KeyboardFilter::install(this);
    // The screen closes when it loses focus, except while m_childOpen says a prompt, printer
    // dialog, help or child window of this screen has taken the focus.
    new platform::FocusLossCloser(this, [this] {
        if (!m_childOpen) close();
    });
}

ClutchScreen::~ClutchScreen() = default;

void ClutchScreen::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 4, 10, 8);
    outer->setSpacing(6);

    auto* bar = new QMenuBar(this);
    // Closing runs closeEvent(), which stores the specs and can refuse the close.
    connect(bar->addAction(tr("OK (back)   ")), &QAction::triggered, this, [this] { close(); });
    QMenu* reportMenu = bar->addMenu(tr("Report   "));
    for (int step : {100, 250, 500, 1000})
        connect(reportMenu->addAction(tr("Report in %1 RPM Steps").arg(step)), &QAction::triggered, this,
                [this, step] { report(step); });
    m_options = bar->addMenu(tr("Options   "));
    // Actions 0 and 1 prompt for the graph RPM range, 2 and 3 pick force or torque, 4 and 5 the
    // engine curve; refreshOptions() rewrites their texts and checks from the config each time the
    // menu opens.
    m_optionActions[0] = m_options->addAction(tr("Starting RPM on Graph"));
    m_optionActions[1] = m_options->addAction(tr("Ending RPM on Graph"));
    m_options->addSeparator();
    m_optionActions[2] = m_options->addAction(tr("Analyze Force"));
    m_optionActions[3] = m_options->addAction(tr("Analyze Torque"));
    m_options->addSeparator();
    m_optionActions[4] = m_options->addAction(tr("Include Engine Torque Curve"));
    m_optionActions[5] = m_options->addAction(tr("Don't Include Engine Torque Curve"));
    // Only the choice pairs are checkable; the two RPM actions open prompts.
    for (int i = 2; i < 6; ++i)
        m_optionActions[static_cast<size_t>(i)]->setCheckable(true);
    connect(m_options, &QMenu::aboutToShow, this, [this] { refreshOptions(); });
    connect(m_optionActions[0], &QAction::triggered, this, [this] { setStartRpm(); });
    connect(m_optionActions[1], &QAction::triggered, this, [this] { setEndRpm(); });
    connect(m_optionActions[2], &QAction::triggered, this, [this] { setKind(false); });
    connect(m_optionActions[3], &QAction::triggered, this, [this] { setKind(true); });
    connect(m_optionActions[4], &QAction::triggered, this, [this] { setEngineCurve(true); });
    connect(m_optionActions[5], &QAction::triggered, this, [this] { setEngineCurve(false); });
    connect(bar->addAction(tr("Graph Big   ")), &QAction::triggered, this, [this] { graphBig(); });
    platform::addPrintMenu(
        *bar, *this, {tr("Print   "), tr("Print Screen"), tr("Windows Printer Setup")},
        [this] { printScreen(); },
        [this] {
            m_childOpen = true;
            platform::choosePrinter(this);
            m_childOpen = false;
        });
    connect(bar->addAction(tr("Help")), &QAction::triggered, this, [this] {
        // m_childOpen is left set here; event() clears it and re-runs activate() when this window
        // is activated again with no modal window open.
        m_childOpen = true;
        HelpViewer::open(m_session.programFolder, namedHelp("hlpclth", 3), this);
    });
    outer->setMenuBar(bar);

    auto* body = new QHBoxLayout;
    body->setSpacing(10);
    outer->addLayout(body, 1);

    // ---- Left: the set-ups ----
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    body->addLayout(left, 0);

    // Every list reports its picks to chooseItem() with its spec number and the chosen index.
    auto addList = [this](int s, QWidget* parent) {
        QComboBox* c = m_fields.addList(s, parent, [this](int spec, int index) { chooseItem(spec, index); });
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(14);
        return c;
    };
    auto addEdit = [this](int s, QWidget* parent) {
        QLineEdit* e = m_fields.addEdit(s, parent);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(96);
        return e;
    };

    auto* choose = new QGroupBox(this);
    choose->setFocusPolicy(Qt::ClickFocus);
    auto* cg = new QGridLayout(choose);
    cg->setVerticalSpacing(4);
    // The first two rows hold specs 30 and 61; the three arm lists (specs 31 to 33) follow in
    // their set-up colours.
    cg->addWidget(m_fields.addName(30, choose), 0, 0);
    cg->addWidget(addList(30, choose), 0, 1);
    cg->addWidget(m_fields.addName(61, choose), 1, 0);
    cg->addWidget(addList(61, choose), 1, 1);
    for (int k = 1; k <= 3; ++k) {
        QLabel* name = m_fields.addName(30 + k, choose);
        name->setStyleSheet(QString("color: %1;").arg(kSetupColours[static_cast<size_t>(k - 1)]));
        cg->addWidget(name, 1 + k, 0);
        QComboBox* arm = addList(30 + k, choose);
        arm->setMinimumContentsLength(30);
        cg->addWidget(arm, 1 + k, 1);
    }
    cg->setColumnStretch(1, 1);
    left->addWidget(choose);

    auto* setups = new QGroupBox(this);
    setups->setFocusPolicy(Qt::ClickFocus);
    auto* g = new QGridLayout(setups);
    g->setVerticalSpacing(4);
    g->setHorizontalSpacing(8);
    m_lockUpCaption = new QLabel(tr("'Lock Up' RPM"), setups);
    m_lockUpCaption->setObjectName("lockUpCaption");
    g->addWidget(m_lockUpCaption, 1, 0);
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        m_headings[i] = new QLabel(tr("Clutch %1").arg(k), setups);
        m_headings[i]->setAlignment(Qt::AlignCenter);
        m_headings[i]->setObjectName(QString("heading%1").arg(k));
        g->addWidget(m_headings[i], 0, k);
        m_lockUp[i] = new QLabel(setups);
        m_lockUp[i]->setAlignment(Qt::AlignCenter);
        m_lockUp[i]->setObjectName(QString("lockUp%1").arg(k));
        g->addWidget(m_lockUp[i], 1, k);
    }
    // Rows static force, arms, counter weight, ring height; "Calc." under the static force.
    const std::array<int, 4> rowOffsets{0, 1, 2, 3};
    // Row 0 holds the headings and row 1 the lock-up RPMs, so the values begin at row 2; the Calc.
    // row after the static force pushes the arms row down to 4.
    int row = 2;
    for (int o : rowOffsets) {
        g->addWidget(m_fields.addName(34 + o, setups), row, 0);
        for (int k = 1; k <= 3; ++k)
            g->addWidget(addEdit(34 + 9 * (k - 1) + o, setups), row, k, Qt::AlignHCenter);
        ++row;
        if (o == 0) {
            for (int k = 1; k <= 3; ++k) {
                auto* b = new QPushButton(tr("Calc."), setups);
                b->setObjectName(QString("calc%1").arg(k));
                b->setAutoDefault(false);
                m_fields.watchButton(b);
                connect(b, &QPushButton::clicked, this, [this, k] { calculator(k); });
                m_calc[static_cast<size_t>(k - 1)] = b;
                g->addWidget(b, row, k, Qt::AlignHCenter);
            }
            ++row;
        }
    }
    left->addWidget(setups);

    m_userBox = new QGroupBox(tr("User Specified Conds."), this);
    m_userBox->setObjectName("userSection");
    m_userBox->setFocusPolicy(Qt::ClickFocus);
    auto* ug = new QGridLayout(m_userBox);
    ug->setVerticalSpacing(4);
    ug->setHorizontalSpacing(8);
    row = 0;
    // Offsets 4 to 8 are the user conditions, which recompute() shows only in columns holding a
    // user arm.
    for (int o = 4; o <= 8; ++o) {
        ug->addWidget(m_fields.addName(34 + o, m_userBox), row, 0);
        for (int k = 1; k <= 3; ++k)
            ug->addWidget(addEdit(34 + 9 * (k - 1) + o, m_userBox), row, k, Qt::AlignHCenter);
        ++row;
    }
    for (int k = 1; k <= 3; ++k) {
        auto* b = new QPushButton(tr("Save"), m_userBox);
        b->setObjectName(QString("save%1").arg(k));
        b->setAutoDefault(false);
        m_fields.watchButton(b);
        connect(b, &QPushButton::clicked, this, [this, k] { saveArm(k); });
        m_save[static_cast<size_t>(k - 1)] = b;
        ug->addWidget(b, row, k, Qt::AlignHCenter);
    }
    left->addWidget(m_userBox);
    left->addStretch(1);

    // ---- Right: the graph and the descriptions ----
    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    m_graphFrame = new QGroupBox(tr("Clutch Force"), this);
    m_graphFrame->setObjectName("graphFrame");
    auto* gl = new QVBoxLayout(m_graphFrame);
    gl->setContentsMargins(4, 4, 4, 4);
    m_graph = new platform::ChartView(m_graphFrame);
    m_graph->setObjectName("clutchGraph");
    m_graph->setMinimumSize(520, 300);
    gl->addWidget(m_graph);
    right->addWidget(m_graphFrame, 1);

    auto* desc = new QGroupBox(tr("Description of Condition"), this);
    desc->setFocusPolicy(Qt::ClickFocus);
    auto* dg = new QGridLayout(desc);
    dg->setVerticalSpacing(3);
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        m_descriptionLabels[i] = new QLabel(tr("Clutch %1").arg(k), desc);
        m_descriptionLabels[i]->setStyleSheet(QString("color: %1;").arg(kSetupColours[i]));
        dg->addWidget(m_descriptionLabels[i], k - 1, 0);
        // The descriptions are specs 62 to 64, at most 50 characters each.
        QLineEdit* e = m_fields.addEdit(61 + k, desc);
        e->setMaxLength(50);
        e->setStyleSheet(QString("color: %1;").arg(kSetupColours[i]));
        dg->addWidget(e, k - 1, 1);
    }
    dg->setColumnStretch(1, 1);
    right->addWidget(desc);

    m_ringNote = new QLabel(tr(kRingNote), this);
    m_ringNote->setObjectName("ringNote");
    m_ringNote->setStyleSheet("color: red;");
    m_ringNote->setWordWrap(true);
    m_ringNote->hide();
    outer->addWidget(m_ringNote);

    QLabel* help = platform::FieldBinder::makeHelpLabel(this, 40);
    // The lambda reads m_meta at call time, so the tag shown comes from the metadata of the latest
    // activate().
    m_fields.setHelp(help, [this](int s) { return m_meta.at(s).helpTag; });
    m_fields.onLeave([this](int s) { leaveBox(s); });
    outer->addWidget(help);
}

sim::StallContext ClutchScreen::curveContext() const {
    return sim::StallContext{m_session.specs, m_session.curveTable,
                             m_session.prefs.sw(files::kSwitchAirDensity)};
}

// The current index of each arm list, 0 for a list with no recorded index yet.
std::array<int, 3> ClutchScreen::shownArms() const {
    std::array<int, 3> r{};
    for (int k = 1; k <= 3; ++k)
        r[static_cast<size_t>(k - 1)] = m_listIndex.count(30 + k) ? m_listIndex.at(30 + k) : 0;
    return r;
}

// Re-reads the arm database on every call and reports each of its errors. changedSetup is 1 to 3
// for the set-up whose arm was just picked, 0 for none; loadClutchArms gives the list items, the
// selections, the working arm data and any ring limits. Edits are refilled with their signals
// blocked so the refill does not look like typing.
void ClutchScreen::loadArms(int changedSetup) {
    const files::ClutchArmDatabase db = files::readClutchArms(m_session.programFolder);
    for (const auto& e : db.errors)
        m_prompter.message(e);
    m_load = files::loadClutchArms(db, m_session.specs, shownArms(), changedSetup);
    // While this scope lives the binder is filling, so chooseItem() and leaveBox() return at once
    // for the changes made below.
    const auto filling = m_fields.fillScope();
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        const int s = 30 + k;
        m_fields.fillList(s, m_load.items, m_load.selected[i], 0);
        m_listIndex[s] = m_load.selected[i];
        // Specs 31 to 33 are list specs, so the cell keeps the chosen item index as text.
        m_session.specs.set(kMenuTransmission, s, base::plain(static_cast<double>(m_load.selected[i])));
        // Loading may have brought the arm's ring height, description and test data.
        for (int o = 0; o <= 8; ++o) {
            const CellRef c = setupValue(k, o);
            if (QLineEdit* e = edit(c.spec)) {
                const QSignalBlocker block(e);
                e->setText(q(m_session.specs.get(c)));
                // Records the refilled text as the entry value that leaveBox() later checks
                // against.
                m_fields.setEntryText(c.spec, m_session.specs.get(c));
            }
        }
        if (QLineEdit* e = edit(61 + k)) {
            const QSignalBlocker block(e);
            e->setText(q(m_session.specs.get(setupDescription(k))));
        }
        // Height-dependent arms hold the ring height near the height their data were taken at.
        const int ring = setupValue(k, kSetupRingHeight).spec;
        // The ring height limits are reset from the file metadata on every load and replaced by
        // the arm's limits when it has them; the maximum text is rewritten so the ".001" integer
        // test sees the new maximum, and integer is cleared so entries are not rounded.
        if (SpecMeta* m = m_meta.find(ring)) {
            *m = m_fileMeta.at(ring);
            if (m_load.ringLimits[i]) {
                m->minimum = m_load.ringLimits[i]->first;
                m->maximum = m_load.ringLimits[i]->second;
                m->maximumText = base::plain(m->maximum);
                m->integer = false;
            }
        }
    }
}

void ClutchScreen::fill() {
    const auto filling = m_fields.fillScope();
    SpecTable& t = m_session.specs;
    const double count = t.value(kCentrifugalSetupCount);
    // An empty count or one outside 0 to 2 is reset to "0", so "5" becomes "0".
    if (base::trim(t.get(kCentrifugalSetupCount)).empty() || count < 0 || count > 2)
        t.set(kCentrifugalSetupCount, "0");
    m_fields.fillEdits(menuReader(t, kMenuTransmission));
    for (int s : {30, 61}) {
        const BuiltList built = buildList(m_session.programFolder, t, kMenuTransmission, s, false);
        // The answer to a list-building problem is not used; the list is filled with what was
        // built.
        if (built.error) m_prompter.ask(*built.error);
        m_fields.fillList(s, built.items, built.selected, 0);
        m_listIndex[s] = built.selected;
    }
    for (int k = 1; k <= 3; ++k)
        m_listIndex[30 + k] = selectionFor(t.get(clutchArm(k)), 100000);
    for (int s = 62; s <= 64; ++s)
        if (QLineEdit* e = edit(s)) e->setText(q(t.get(kMenuTransmission, s)));
}

void ClutchScreen::activate() {
    m_fields.keepingChangedFlag([this] {
        auto& cfg = m_session.config;
        // A first visit has no graph range yet; a street engine's range is a useful start.
        if (cfg.clutchReportEndRpm <= 0) {
            cfg.clutchReportEndRpm = 8000;
            // A first visit gives 2000 to 8000; an end RPM already set keeps the stored start,
            // whatever it is.
            if (cfg.clutchReportStartRpm <= 0) cfg.clutchReportStartRpm = 2000;
        }
        // The metadata must be read before loadArms(), which copies ring limits into m_meta from
        // m_fileMeta, and the lists must be filled before recompute(), which reads their current
        // text.
        m_fileMeta = readScreenMetadata(m_session.programFolder, HelpScreen::CentrifugalClutch);
        // m_fileMeta keeps the file's entries untouched; m_meta is the working copy whose ring
        // limits loadArms() replaces per arm.
        m_meta = m_fileMeta;
        for (auto& [s, n] : m_fields.names())
            n->setText(q(displayName(m_meta, s)));
        fill();
        loadArms(0);
        recompute();
        if (QComboBox* c = list(30)) {
            c->setFocus();
            m_fields.showTag(30);
        }
    });
}

void ClutchScreen::recompute() {
    SpecTable& t = m_session.specs;
    // Two set-ups compared give count 1, so columns 1 and 2 show; a set-up in use of 3 would then
    // exceed count + 1 and be reset to 0.
    const int count = sim::setupsCompared(t) - 1;
    if (t.value(kCentrifugalSetupInUse) > count + 1) {
        t.set(kCentrifugalSetupInUse, "0");
        if (QComboBox* c = list(61)) {
            const QSignalBlocker block(c);
            c->setCurrentIndex(0);
        }
        m_listIndex[61] = 0;
    }
    const int inUse = sim::setupInUse(t);

    bool anyUser = false;
    std::array<bool, 3> visible{}, userItem{}, userSpec{};
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        visible[i] = k <= count + 1;
        const QString item = list(30 + k)->currentText();
        userItem[i] = startsWithUser(item);
        userSpec[i] = item.contains("User Spec.");
        anyUser = anyUser || (visible[i] && userItem[i]);
    }
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        const bool on = visible[i];
        list(30 + k)->setVisible(on);
        nameLabel(30 + k)->setVisible(on);
        m_headings[i]->setVisible(on);
        m_lockUp[i]->setVisible(on);
        m_calc[i]->setVisible(on);
        m_descriptionLabels[i]->setVisible(on);
        edit(61 + k)->setVisible(on);
        for (int o = 0; o <= 3; ++o)
            edit(setupValue(k, o).spec)->setVisible(on);
        const bool bold = k == inUse;
        m_headings[i]->setStyleSheet(
            QString("color: %1; font-weight: %2;").arg(kSetupColours[i], bold ? "bold" : "normal"));
        // The user's own data are typed in; a saved user arm's data are the arm's and stay as saved.
        const bool editable = !anyUser || !userSpec[i];
        edit(setupValue(k, kSetupRingHeight).spec)->setReadOnly(anyUser && userItem[i] && userSpec[i]);
        for (int o = 4; o <= 8; ++o) {
            QLineEdit* e = edit(setupValue(k, o).spec);
            e->setVisible(on && anyUser && userItem[i]);
            e->setReadOnly(!editable);
        }
        m_save[i]->setVisible(on && anyUser && userItem[i]);
        // Save is enabled only for items without "User Spec.".
        m_save[i]->setEnabled(!userSpec[i]);
    }
    m_userBox->setVisible(anyUser);

    // Built from the stored specs, the working arm data, the kind (torque when 1), the engine flag
    // and the RPM range; the engine curve is added only when the comparison asks for it.
    m_comparison = sim::makeComparison(t, m_load.working, m_session.config.clutchReportKind == 1,
                                       m_session.config.clutchReportWithEngine == 1,
                                       m_session.config.clutchReportStartRpm,
                                       m_session.config.clutchReportEndRpm, nullptr);
    if (m_comparison.withEngine) {
        const sim::StallContext ctx = curveContext();
        m_comparison.engine = sim::menuCurve(ctx);
    }

    bool anyOff = false;
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        QLineEdit* ring = edit(setupValue(k, kSetupRingHeight).spec);
        // Only a visible column without a user arm can be flagged, by testing the cell's ring
        // height against that arm's working data.
        const bool off = visible[i] && !userItem[i] &&
                         sim::ringHeightOff(m_load.working[i], t.value(setupValue(k, kSetupRingHeight)));
        ring->setStyleSheet(off ? "color: red;" : "");
        ring->setProperty("ringOff", off);
        anyOff = anyOff || off;
    }
    m_ringNote->setVisible(anyOff);
    redrawGraph();
}

// Sets 1 to setups are the clutch set-ups, the one in use drawn thicker and named "(in use)"; the
// engine curve, when present, is the last set, setups + 1.
void ClutchScreen::redrawGraph() {
    using platform::ChartView;
    const sim::ClutchComparison& c = m_comparison;
    const sim::ClutchGraph g = sim::clutchGraph(c);
    const int sets = c.setups + (c.engine ? 1 : 0);
    m_graph->setSetCount(sets);
    m_graph->setStyle(ChartView::Style::LineByPoint);
    m_graph->setBackground(15);
    m_graph->setGrid(ChartView::Grid::Major);
    const int inUse = sim::setupInUse(m_session.specs);
    for (int k = 1; k <= c.setups; ++k) {
        m_graph->setPoints(k, g.setups[static_cast<size_t>(k - 1)]);
        m_graph->setSetColour(k, kSetupColourCodes[static_cast<size_t>(k - 1)]);
        m_graph->setSetThickness(k, k == inUse ? 3 : 2);
        m_graph->setSetName(k, k == inUse ? tr("Clutch %1 (in use)").arg(k) : tr("Clutch %1").arg(k));
    }
    if (c.engine) {
        m_graph->setPoints(sets, g.engine);
        m_graph->setSetColour(sets, kEngineColourCode);
        m_graph->setSetThickness(sets, 2);
        m_graph->setSetDash(sets, ChartView::Dash::Dash);
        m_graph->setSetName(sets, tr("Eng Torque"));
    }
    m_graphFrame->setTitle(c.torque ? tr("Clutch Torque") : tr("Clutch Force"));
    m_graph->setAxisTitle(ChartView::Axis::X, tr("RPM"));
    m_graph->setAxisTitle(ChartView::Axis::Y, c.torque ? tr("FtLbs") : tr("Lbs"));
    m_graph->setAxisNumberFormat(ChartView::Axis::Y, 'f', 0);
    m_graph->setAxisNumberFormat(ChartView::Axis::X, 'f', 0);
    m_graph->setLegendVisible(true);
    const sim::RpmSpan span = sim::clutchGraphSpan(c.r0, c.r1);
    double xLo = span.start, xHi = span.end;
    // The X range widens to the engine curve's first and last point RPMs so the whole curve stays
    // on the graph.
    if (c.engine && !g.engine.empty()) {
        xLo = std::min(xLo, g.engine.front().first);
        xHi = std::max(xHi, g.engine.back().first);
    }
    m_graph->setAxisRange(ChartView::Axis::X, xLo, xHi);
    // Whole-number labels: an empty graph gets a scale they can label.
    m_graph->setAxisRange(ChartView::Axis::Y, 0, g.largest > 0 ? g.largest * 1.08 : 100);

    // Lock-up RPMs show only with an engine curve, and only for the set-ups compared.
    const bool lockUps = c.engine.has_value();
    m_lockUpCaption->setVisible(lockUps);
    for (int k = 1; k <= 3; ++k) {
        QLabel* l = m_lockUp[static_cast<size_t>(k - 1)];
        l->setText(lockUps && k <= c.setups ? q(c.lockUp(k)) : QString());
        l->setVisible(lockUps && k <= c.setups);
    }
    m_graph->redraw();
}

void ClutchScreen::storeCells() {
    m_fields.store(menuWriter(m_session.specs, kMenuTransmission));
}

// The fields are stored and recomputed in any case; only copying the set-up into the clutch specs
// is skipped when the not-ready question is not answered Yes, and false is returned.
bool ClutchScreen::store() {
    storeCells();
    recompute();
    if (const auto question = sim::setupNotReadyQuestion(m_comparison, m_session.specs))
        if (m_prompter.ask(*question) != base::Answer::Yes) return false;
    sim::storeSetupIntoClutch(m_session.specs, m_comparison);
    return true;
}

void ClutchScreen::leaveBox(int s) {
    QLineEdit* e = edit(s);
    // A prompt raised during a range check can move the focus and call this again, so re-entry
    // while checking or filling is ignored.
    if (!e || m_fields.filling() || m_fields.checking()) return;
    m_fields.setChecking(true);
    const std::string entry = m_fields.entryText(s, m_session.specs.get(kMenuTransmission, s));
    if (s >= 62 && s <= 64) {
        // Descriptions are free text.
        m_session.specs.set(kMenuTransmission, s, e->text().toStdString());
        m_fields.setEntryText(s, e->text().toStdString());
    } else {
        // Checked against m_meta, so a ring height obeys the limits of the arm loaded into its
        // set-up.
        const RangeCheckInput in = rangeInput(m_meta, s, e->text().toStdString(), entry, false,
                                              memberLinkState(m_session.specs, kMenuTransmission, s));
        const RangeEffect effect = runRangeCheck(in, m_prompter, m_session.specs);
        m_fields.showChecked(s, effect.text, effect.refocus);
    }
    storeCells();
    recompute();
    m_fields.setChecking(false);
}

// Brings the combo to the index without re-signalling, ignores a pick of the index already
// recorded, and otherwise marks the specs changed.
void ClutchScreen::chooseItem(int s, int index) {
    QComboBox* c = list(s);
    if (!c || m_fields.filling()) return;
    if (c->currentIndex() != index) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(index);
    }
    const int previous = m_listIndex.count(s) ? m_listIndex[s] : -1;
    if (index == previous) return;
    m_session.specsChanged = true;
    m_listIndex[s] = index;
    storeCells();
    // A picked arm brings its data (and its description); going back to User Defined keeps the user's.
    const int changed = (s >= 31 && s <= 33 && index > 0) ? s - 30 : 0;
    loadArms(changed);
    storeCells();
    recompute();
}

// Asks until an answer falls in range (start 0 to 30000, end 1000 to 30000), the answer is empty
// or 1000 tries pass; an end of 500 is refused with a message and asked again. The accepted value
// goes through base::Int.
std::optional<double> ClutchScreen::askRpm(bool start) {
    auto& cfg = m_session.config;
    const double current = start ? cfg.clutchReportStartRpm : cfg.clutchReportEndRpm;
    const double lo = start ? 0 : 1000;
    const std::string limits = start ? "0 and 30000" : "1000 and 30000";
    base::InputPrompt p;
    p.title = start ? "Enter New Starting RPM" : "Enter New Ending RPM";
    p.text = std::string(start ? "Starting Graph RPM, Currently" : "Ending Graph RPM, Currently") +
             base::str(current) + base::kCr + base::kCr + "Enter new RPM, a number from " +
             (start ? "0" : "1000") + " to 30000.";
    p.defaultText = base::trim(base::str(current));
    m_childOpen = true;
    for (int tries = 0; tries < 1000; ++tries) {
        const std::string answer = base::trim(m_prompter.input(p));
        if (answer.empty()) break;
        const double v = base::val(answer);
        if (v < lo || v > 30000) {
            m_prompter.message("Value must be between " + limits + ".  Try again, or click on 'Cancel'.");
            continue;
        }
        m_childOpen = false;
        return base::Int(v);
    }
    m_childOpen = false;
    return std::nullopt;
}

void ClutchScreen::setStartRpm() {
    if (const auto v = askRpm(true)) {
        m_session.config.clutchReportStartRpm = *v;
        recompute();
    }
}

void ClutchScreen::setEndRpm() {
    if (const auto v = askRpm(false)) {
        m_session.config.clutchReportEndRpm = *v;
        recompute();
    }
}

void ClutchScreen::setKind(bool torque) {
    m_session.config.clutchReportKind = torque ? 1 : 0;
    recompute();
}

void ClutchScreen::setEngineCurve(bool included) {
    m_session.config.clutchReportWithEngine = included ? 1 : 0;
    recompute();
}

void ClutchScreen::refreshOptions() {
    const auto& cfg = m_session.config;
    m_optionActions[0]->setText(q("Starting Graph RPM, Currently" + base::str(cfg.clutchReportStartRpm)));
    m_optionActions[1]->setText(q("Ending Graph RPM, Currently" + base::str(cfg.clutchReportEndRpm)));
    const bool torque = cfg.clutchReportKind == 1;
    m_optionActions[2]->setChecked(!torque);
    m_optionActions[3]->setChecked(torque);
    // The engine curve choice is offered only when torque is analyzed.
    m_optionActions[4]->setEnabled(torque);
    m_optionActions[5]->setEnabled(torque);
    m_optionActions[4]->setChecked(cfg.clutchReportWithEngine == 1);
    m_optionActions[5]->setChecked(cfg.clutchReportWithEngine != 1);
}

// Writes clutch.doc in the program folder and opens it only when the write succeeded and an opener
// is set.
void ClutchScreen::report(int step) {
    storeCells();
    recompute();
    const std::string text = sim::clutchReportText(m_comparison, step);
    std::string error;
    if (!base::writeFileAtomic(base::resolve(m_session.programFolder, "\\clutch.doc"), text, &error)) {
        m_prompter.message("The Clutch Report could not be written: " + error);
        return;
    }
    if (openDocument) {
        m_childOpen = true;
        openDocument(*this, sim::kClutchReportTitle, text);
        m_childOpen = false;
    }
}

void ClutchScreen::graphBig() {
    // The big graph reads the specs as they stand; the question about an unready set-up only guards the
    // clutch specs, so the graph opens whatever the answer.
    store();
    recompute();
    const std::string text = sim::clutchReportText(m_comparison, 100);
    std::string error;
    if (!base::writeFileAtomic(base::resolve(m_session.programFolder, "\\clutch.doc"), text, &error))
        m_prompter.message("The Clutch Report could not be written: " + error);
    // The report file is written before the big graph even though a write failure only shows a
    // message; the graph still opens.
    ClutchBigGraph big;
    big.title = sim::clutchKindTitle(m_comparison.torque);
    big.table = sim::clutchTable(m_comparison, 100);
    for (int k = 1; k <= m_comparison.setups; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        big.seriesNames.push_back(sim::bigGraphSeriesName(k, m_comparison.descriptions[i]));
        // Each set-up adds a comment line and an arms line to the title text, separated by
        // carriage returns.
        if (!big.titleText.empty()) big.titleText += base::kCr;
        big.titleText += "Clutch" + base::str(static_cast<double>(k)) +
                         " Comment: " + m_comparison.descriptions[i] + base::kCr +
                         "Arms: " + list(30 + k)->currentText().toStdString();
    }
    if (m_comparison.engine) big.seriesNames.emplace_back("Eng Torque");
    if (openBigGraph) {
        m_childOpen = true;
        // m_childOpen stays set; event() clears it and refreshes the screen when the big graph
        // gives the focus back.
        openBigGraph(*this, big);
    }
}

void ClutchScreen::saveArm(int k) {
    storeCells();
    m_childOpen = true;
    // An empty name, including a cancelled prompt, saves nothing.
    const std::string name = base::trim(m_prompter.input(files::saveArmPrompt(k)));
    m_childOpen = false;
    if (name.empty()) return;
    std::string error;
    if (!files::saveUserArm(m_session.programFolder, files::armRecordOf(m_session.specs, k, name), &error)) {
        m_prompter.message("The clutch arm could not be saved; the arms saved before are kept." +
                           std::string(1, base::kCr) + std::string(1, base::kCr) + error);
        return;
    }
    const files::ClutchArmDatabase db = files::readClutchArms(m_session.programFolder);
    // After a successful save the database is re-read and this set-up's list index set to its arm
    // count, then loadArms(0) refills the lists with that selection.
    m_listIndex[30 + k] = static_cast<int>(db.arms.size());
    loadArms(0);
    storeCells();
    recompute();
}

// The specs are stored first so the calculator sees the current entries; set-up k opens calculator
// 20 + k, so set-up 1 opens 21.
void ClutchScreen::calculator(int k) {
    store();
    if (!openCalculator) return;
    m_childOpen = true;
    // Runs after the calculator wrote into the specs: the edits are refilled from the table
    // without marking the specs changed, then the graph is recomputed.
    openCalculator(*this, 20 + k, false, [this] {
        m_fields.keepingChangedFlag([this] {
            const auto filling = m_fields.fillScope();
            m_fields.fillEdits(menuReader(m_session.specs, kMenuTransmission));
        });
        recompute();
    });
}

bool ClutchScreen::printScreen() {
    storeCells();
    // A file dialog may open (no printer): the screen must not close when it takes the focus.
    m_childOpen = true;
    const bool printed = platform::printWindowImage(*this, windowTitle());
    m_childOpen = false;
    return printed;
}

// The first close stores the specs; a refused store ignores the event and keeps the screen open.
// setClosing() makes any later close skip storing and the closed() signal.
void ClutchScreen::closeEvent(QCloseEvent* event) {
    if (!m_fields.closing()) {
        if (!store()) {
            event->ignore();
            return;
        }
        m_fields.setClosing();
        emit closed();
    }
    QDialog::closeEvent(event);
}

bool ClutchScreen::event(QEvent* e) {
    // Back from a calculator or the big graph: they may have changed the specs.
    if (e->type() == QEvent::WindowActivate && m_childOpen && !QApplication::activeModalWidget()) {
        m_childOpen = false;
        activate();
    }
    return QDialog::event(e);
}

ClutchScreen* openClutchScreen(app::Session& session, base::Prompter& prompter, QWidget* parent) {
    auto* screen = new ClutchScreen(session, prompter, parent);
    // Deleted once closed; activate() fills the fields before the screen is presented.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowFlag(Qt::Window, true);
    screen->activate();
    platform::present(*screen);
    return screen;
}

} // namespace lw::spec::ui
