/*
 * Builds and runs the transmission, body/axle, wheel and tire, and driving spec menus from static
 * descriptors. Each descriptor lists the menu's groups of spec numbers, the column each group sits
 * in, the specs that have calculator numbers, and whether Get and Save Example appear.
 * SpecMenuScreen lays out its controls through a SpecFieldBinder. Each activate reloads the
 * metadata, relabels the names, fills the controls from the session's SpecTable, shows the
 * computed stall and applies the menu's rules. Leaving a box or choosing a list item ends in
 * afterChange, which stores the controls and reapplies the rules. A FocusLossCloser stores the
 * menu and closes it when it loses the focus.
 */
#include "spec/ui/spec_menu_screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/prompter.h"
#include "base/text_number.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"
#include "platform/print_image.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "sim/body_style.h"
#include "sim/centrifugal_clutch.h"
#include "sim/menu_figures.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"
#include "spec/help_pages.h"
#include "spec/launch_device.h"
#include "spec/list_file.h"
#include "spec/manual_pages.h"
#include "spec/menu_cells.h"
#include "spec/range_check.h"
#include "spec/ui/help_viewer.h"

namespace lw::spec::ui {

using platform::q;

// The clutch frame goes in column 0, the transmission frame in column 1 and the stall frame in
// column 2. Spec 9 is in no group, so this menu shows no control for it. Spec 7's calculator
// number is 0: calculator() runs the centrifugal force search for a clutch, and applyRules hides
// the button for a converter.
const SpecMenuDescriptor& transmissionMenu() {
    static const SpecMenuDescriptor d{kMenuTransmission,
                                      kMenuTransmission,
                                      "Transmission Specs",
                                      HelpScreen::Transmission,
                                      {{"Clutch or Converter", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
                                       {"Transmission", {10, 11, 12, 13, 14, 15, 16, 17}, 1},
                                       {"Stall and Lock Up", {18, 19, 20, 21, 22, 23}, 2}},
                                      {{7, 0}},
                                      true};
    return d;
}

// Specs 15 and 16 both map to calculator 16. calculator() passes rear=true for spec 16, so one
// calculator serves both lift coefficients.
const SpecMenuDescriptor& bodyMenu() {
    static const SpecMenuDescriptor d{
        kMenuVehicle,
        kMenuVehicle,
        "Body/Axle Specs",
        HelpScreen::Vehicle,
        {{"Weight and Axle", {0, 1, 2, 3, 4}, 0},
         {"Chassis", {5, 6, 7, 8, 9, 10, 11}, 0},
         {"Aerodynamics", {12, 13, 14, 15, 16, 17}, 1}},
        {{0, 24}, {1, 1}, {7, 2}, {8, 14}, {13, 3}, {14, 15}, {15, 16}, {16, 16}},
        true};
    return d;
}

// The two frame titles here are only the starting captions; refreshMeanings replaces them with
// tireFrameCaptions on every activate.
const SpecMenuDescriptor& tiresMenu() {
    static const SpecMenuDescriptor d{
        kMenuTires,
        kMenuTires,
        "Wheel & Tire Specs",
        HelpScreen::WheelsTires,
        {{"Front Wheel/Tire Specs", {0, 1, 2}, 0}, {"Rear Wheel/Tire Specs", {3, 4, 5, 6, 7, 8, 9}, 1}},
        {{2, 4}, {5, 5}, {7, 7}, {8, 8}, {9, 9}},
        true};
    return d;
}

// Shift RPM specs 10 to 14 map to calculator 0. calculator() handles them with the computed shift
// RPMs before the lookup that would report them as not available. The final false leaves Get and
// Save Example off this menu's bar.
const SpecMenuDescriptor& drivingMenu() {
    static const SpecMenuDescriptor d{kMenuDriving,
                                      kMenuDriving,
                                      "Driving Specs",
                                      HelpScreen::Driving,
                                      {{"Launch", {0, 1, 2, 3, 4, 5, 6}, 0},
                                       {"Shifting", {7, 8, 9}, 0},
                                       {"Shift RPMs", {10, 11, 12, 13, 14}, 1},
                                       {"Shift Times", {15, 16, 17, 18, 19}, 1},
                                       {"Shift Durations", {20, 21, 22, 23, 24}, 1}},
                                      {{10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}},
                                      false};
    return d;
}

// The binder is built on the session's specsChanged flag. The closer runs deactivate when the
// window loses the focus.
SpecMenuScreen::SpecMenuScreen(app::Session& session, base::Prompter& prompter, const SpecMenuDescriptor& d,
                               QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_desc(d), m_fields(session.specsChanged) {
    setObjectName(QString("specMenu%1").arg(d.menu));
    setWindowTitle(d.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    build();
    platform::KeyboardFilter::install(this);
    m_closer = new platform::FocusLossCloser(this, [this] { deactivate(); });
}

void SpecMenuScreen::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 10);
    auto* bar = new QMenuBar(this);
    auto* okAction = bar->addAction(tr("OK (back)   "));
    connect(okAction, &QAction::triggered, this, [this] { ok(); });
    if (m_desc.examples) {
        connect(bar->addAction(tr("Get Example   ")), &QAction::triggered, this, [this] { getExample(); });
        connect(bar->addAction(tr("Save Example   ")), &QAction::triggered, this, [this] { saveExample(); });
    }
    platform::addPrintMenu(
        *bar, *this, {}, [this] { platform::printWindowImage(*this, windowTitle()); }, {},
        [this](const std::function<void()>& f) { m_closer->whileChild(f); });
    connect(bar->addAction(tr("Help")), &QAction::triggered, this, [this] { openHelp(); });
    outer->setMenuBar(bar);

    // Column layouts go into the row in the order in which groups first name a column, not in the
    // map's key order, so the descriptors list their groups column by column.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    std::map<int, QVBoxLayout*> cols;
    for (const auto& g : m_desc.groups) {
        if (!cols.count(g.column)) {
            cols[g.column] = new QVBoxLayout;
            cols[g.column]->setSpacing(8);
            columns->addLayout(cols[g.column], 1);
        }
        auto* box = new QGroupBox(tr(g.title), this);
        // A click on an empty part of a frame takes the focus, so the box being left is checked.
        box->setFocusPolicy(Qt::ClickFocus);
        m_groups.push_back(box);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(5);
        grid->setColumnStretch(1, 1);
        int row = 0;
        // The stall frame (the group that starts with spec 18) gets a caption panel above its
        // rows. m_panel is non-null only on the transmission menu, which is the only menu on which
        // refreshMeanings writes to it.
        if (m_desc.menu == kMenuTransmission && g.specs.front() == 18) {
            m_panel = new QLabel(box);
            m_panel->setObjectName("stallPanel");
            m_panel->setWordWrap(true);
            m_panel->setStyleSheet("color: #404040;");
            grid->addWidget(m_panel, row++, 0, 1, 3);
        }
        for (int s : g.specs) {
            QLabel* name = m_fields.addName(s, box);
            name->setCursor(Qt::PointingHandCursor);
            grid->addWidget(name, row, 0);
            QWidget* control = nullptr;
            // List specs get a combo box whose choices go to chooseItem; every other spec gets a
            // line edit.
            if (isListSpec(m_desc.menu, s)) {
                QComboBox* c =
                    m_fields.addList(s, box, [this](int spec, int index) { chooseItem(spec, index); });
                c->setMinimumWidth(190);
                c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                control = c;
            } else {
                QLineEdit* e = m_fields.addEdit(s, box);
                e->setMinimumWidth(90);
                control = e;
            }
            grid->addWidget(control, row, 1);
            if (m_desc.calculators.count(s)) {
                auto* calc = new QToolButton(box);
                calc->setObjectName(QString("calc%1").arg(s));
                calc->setText("...");
                calc->setToolTip(tr("Calculate this spec"));
                m_fields.watchButton(calc);
                connect(calc, &QToolButton::clicked, this, [this, s] { calculator(s); });
                m_calcButtons[s] = calc;
                grid->addWidget(calc, row, 2);
            }
            ++row;
        }
        // The centrifugal clutch button spans the row under the clutch group's last spec;
        // applyRules decides whether it is shown and enabled.
        if (m_desc.menu == kMenuTransmission && g.specs.front() == 0) {
            m_centrifugal = new QPushButton(tr("See Centrifugal Clutch &Details"), box);
            m_centrifugal->setObjectName("centrifugalButton");
            connect(m_centrifugal, &QPushButton::clicked, this, [this] { openCentrifugalDetails(); });
            grid->addWidget(m_centrifugal, row++, 0, 1, 3);
        }
        cols[g.column]->addWidget(box);
    }
    // The trailing stretch in each column keeps the frames packed at the top.
    for (auto& [c, l] : cols)
        l->addStretch(1);
    outer->addLayout(columns, 1);

    // m_note exists only on the tires menu, and refreshMeanings only touches it there.
    if (m_desc.menu == kMenuTires) {
        m_note = new QLabel(this);
        m_note->setObjectName("note");
        m_note->setWordWrap(true);
        outer->addWidget(m_note);
    }
    QLabel* help = platform::FieldBinder::makeHelpLabel(this, 48);
    // The help label shows each spec's help tag from the current m_meta, so refreshMeanings'
    // rewrites of m_meta show up here.
    m_fields.setHelp(help, [this](int s) { return meta(s).helpTag; });
    m_fields.onLeave([this](int s) { leaveBox(s); });
    outer->addWidget(help);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    auto* okButton = new QPushButton(tr("OK (back)"), this);
    okButton->setObjectName("okButton");
    okButton->setAutoDefault(false);
    m_fields.watchButton(okButton);
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    okRow->addWidget(okButton);
    outer->addLayout(okRow);
}

void SpecMenuScreen::refreshMeanings() {
    SpecTable& t = m_session.specs;
    if (m_desc.menu == kMenuTransmission) {
        const bool converter = converterForMenus(t);
        // Without a converter, specs 5, 6, 7 and 18 take the clutch meanings, and the page
        // references in their help tags are resolved against the manual pages. These entries are
        // overwritten in m_meta, so this must follow a fresh readScreenMetadata, as it does in
        // activate and in afterChange for spec 0.
        if (!converter) {
            const ManualPages pages = readManualPages(m_session.programFolder);
            for (int s : {5, 6, 7, 18}) {
                if (SpecMeta* m = m_meta.find(s)) {
                    *m = *clutchMeaning(s);
                    m->helpTag = resolvePageRefs(m->helpTag, pages);
                }
            }
        }
        // After the launch-device fitting, the stall panel's caption depends on converter versus
        // clutch and on whether a nitrous system is set (a non-zero value).
        fitLaunchDeviceSpecs(t, m_meta);
        const bool nitrous = t.value(spec::kNitrousSystem) != 0;
        m_panel->setText(platform::promptText(stallPanelCaption(converter, nitrous)));
    }
    // Every name label is rewritten from the metadata, so changed meanings show up as new names.
    for (auto& [s, label] : m_fields.names())
        label->setText(q(displayName(m_meta, s)));
    if (m_desc.menu == kMenuTires) {
        const auto captions = tireFrameCaptions(t);
        m_groups[0]->setTitle(q(captions.first));
        m_groups[1]->setTitle(q(captions.second));
        m_note->setText(q(tireNoteText(t)));
    }
}

// Does nothing for specs without a list. An error from buildList is shown through the prompter,
// but the list is still filled. A corrected cell text is written to the table before filling.
// m_listIndex keeps the selection so that chooseItem can tell a real change and put the old item
// back.
void SpecMenuScreen::rebuildList(int s) {
    if (!list(s)) return;
    const bool converter = converterForMenus(m_session.specs);
    BuiltList built = buildList(m_session.programFolder, m_session.specs, m_desc.menu, s, converter);
    if (built.error) m_prompter.ask(*built.error);
    if (built.cellText) m_session.specs.set(m_desc.menu, s, *built.cellText);
    m_fields.fillList(s, built.items, built.selected, 420);
    m_listIndex[s] = built.selected;
}

// The fill scope marks the binder as filling while it lives, so leaveBox and chooseItem ignore the
// signals these fills raise.
void SpecMenuScreen::fill() {
    const auto filling = m_fields.fillScope();
    m_fields.fillEdits(menuReader(m_session.specs, m_desc.menu));
    for (auto& [s, c] : m_fields.lists())
        rebuildList(s);
}

void SpecMenuScreen::applyRules() {
    SpecTable& t = m_session.specs;
    MenuRules r;
    // Menus without a rule function keep a default-constructed MenuRules.
    switch (m_desc.menu) {
    case kMenuTransmission:
        r = transmissionRules(t);
        break;
    case kMenuVehicle:
        r = bodyRules(t);
        break;
    case kMenuTires:
        r = tiresRules(t);
        break;
    case kMenuDriving:
        r = drivingRules(t, converterForMenus(t));
        break;
    default:
        break;
    }
    // Forced list values are set with signals blocked, so chooseItem does not run. The index is
    // recorded and is also written to the table as its plain number text.
    for (const auto& [s, v] : r.forcedListValues) {
        if (QComboBox* c = list(s)) {
            const QSignalBlocker block(c);
            c->setCurrentIndex(v);
            m_listIndex[s] = v;
            t.set(m_desc.menu, s, base::plain(static_cast<double>(v)));
        }
    }
    // A rule hides or disables the control, its name label and its calculator button together.
    auto applyTo = [&](int s, QWidget* w) {
        const ControlRule rule = r.at(s);
        w->setEnabled(rule.enabled);
        w->setVisible(rule.visible);
        if (QLabel* n = nameLabel(s)) {
            n->setEnabled(rule.enabled);
            n->setVisible(rule.visible);
        }
        if (auto it = m_calcButtons.find(s); it != m_calcButtons.end()) {
            it->second->setEnabled(rule.enabled);
            it->second->setVisible(rule.visible);
        }
    };
    for (auto& [s, e] : m_fields.edits())
        applyTo(s, e);
    for (auto& [s, c] : m_fields.lists())
        applyTo(s, c);
    // Spec 7 of a converter shapes its coupling value: the clutch's force search does not apply, and there is
    // no calculator of its own, so its button goes rather than answering that nothing is there.
    if (m_desc.menu == kMenuTransmission && converterForMenus(t))
        if (auto it = m_calcButtons.find(7); it != m_calcButtons.end()) it->second->setVisible(false);
    if (m_centrifugal) {
        m_centrifugal->setVisible(r.centrifugalButtonVisible);
        m_centrifugal->setEnabled(r.centrifugalButtonEnabled);
    }
}

void SpecMenuScreen::activate() {
    // Metadata is reloaded before refreshMeanings rewrites entries in it. showStall runs after
    // fill so that the computed stall replaces the filled text. applyRules runs last, over the
    // filled controls.
    m_fields.keepingChangedFlag([this] {
        m_closer->backFromChild();
        m_meta = readScreenMetadata(m_session.programFolder, m_desc.help);
        if (m_desc.menu == kMenuDriving) beginnerActivation(m_session.specs, m_session.beginnerLevel);
        refreshMeanings();
        fill();
        showStall();
        applyRules();
        // The first control that takes entries gets the focus and shows its help.
        for (const auto& g : m_desc.groups) {
            bool done = false;
            for (int s : g.specs) {
                QWidget* w = m_fields.control(s);
                if (w && w->isEnabled() && w->isVisibleTo(this)) {
                    m_fields.showTag(s);
                    w->setFocus();
                    done = true;
                    break;
                }
            }
            if (done) break;
        }
    });
    // The instant-help tip appears once per session, and only at beginner level.
    if (m_session.beginnerLevel && !m_session.screens.instantHelpTipShown) {
        m_session.screens.instantHelpTipShown = true;
        m_prompter.message(
            "Click on any spec name or text entry box and a brief description (and page # in the "
            "manual for more help) is printed in blue in the Help box at the bottom of this menu.",
            "Tip on Instant Help");
    }
}

void SpecMenuScreen::store() {
    SpecTable& t = m_session.specs;
    // The storesSpec filter decides which of this menu's controls are written back. The
    // transmission menu then runs its own follow-up on the table.
    m_fields.store(menuWriter(t, m_desc.menu), [this](int s) { return storesSpec(m_desc.menu, s); });
    if (m_desc.menu == kMenuTransmission) afterTransmissionStore(t);
}

void SpecMenuScreen::deactivate() {
    // The example windows change the cells behind the controls; storing the controls then would undo them.
    if (m_closer->kept()) return;
    store();
    // The values are stored even when a child window keeps the menu, but the menu closes only when
    // the closer is free.
    if (m_closer->free()) close();
}

void SpecMenuScreen::ok() {
    // Storing happens in closeEvent, so OK and the close box go the same way.
    close();
}

void SpecMenuScreen::leaveBox(int s) {
    QLineEdit* e = edit(s);
    // The checking flag guards against re-entry while a check's prompts are up, and filling skips
    // checks of values the program set itself.
    if (!e || m_fields.filling() || m_fields.checking()) return;
    m_fields.setChecking(true);
    // entryText is the text the box held when it was entered; the check compares the typed text
    // against it.
    const std::string entry = m_fields.entryText(s, m_session.specs.get(m_desc.menu, s));
    RangeCheckInput in = rangeInput(m_meta, s, e->text().toStdString(), entry, m_fields.filling(),
                                    memberLinkState(m_session.specs, m_desc.menu, s));
    const RangeEffect effect = runRangeCheck(in, m_prompter, m_session.specs);
    m_fields.showChecked(s, effect.text, effect.refocus);
    // A check that breaks an example link rebuilds the list that named the example.
    if (effect.linkBreak) rebuildList(effect.linkBreak->listSpec.spec);
    // Only an accepted, changed, non-empty stall on a converter is back-calculated; on a clutch,
    // spec 18 is the lock-up and is only recomputed.
    if (m_desc.menu == kMenuTransmission && s == 18 && !effect.refocus && effect.text != entry &&
        !effect.text.empty() && converterForMenus(m_session.specs))
        stallEntered(effect.text, entry);
    m_fields.setChecking(false);
    afterChange(s);
}

sim::StallContext SpecMenuScreen::stallContext() const {
    // A fresh context is built on each call from the specs, the curve table and the air density
    // switch.
    return sim::StallContext{m_session.specs, m_session.curveTable,
                             m_session.prefs.sw(files::kSwitchAirDensity)};
}

void SpecMenuScreen::showStall() {
    if (m_desc.menu != kMenuTransmission) return;
    // A converter gives the stall text; a clutch gives the lock-up text. An empty result leaves
    // the box and the cell as they are.
    const std::string stall = converterForMenus(m_session.specs)
                                  ? sim::converterStallText(stallContext())
                                  : sim::transmissionLockUpText(stallContext());
    if (stall.empty()) return;
    const QSignalBlocker block(edit(18));
    edit(18)->setText(q(stall));
    m_session.specs.set(spec::kStallOrLockUpRpm, stall);
}

void SpecMenuScreen::stallEntered(const std::string& typed, const std::string& entry) {
    const auto result = sim::backCalculateStall(stallContext(), base::val(typed));
    QLineEdit* stall = edit(18);
    // If no capacity reaches the typed stall, the entry value goes back into the box and the cell.
    // The focus returns on the next turn of the event loop, after the prompt's own focus changes.
    if (!result) {
        m_prompter.ask(stallOutsideCurvePrompt(base::trim(typed)));
        const QSignalBlocker block(stall);
        stall->setText(q(entry));
        m_session.specs.set(spec::kStallOrLockUpRpm, entry);
        QTimer::singleShot(0, stall, [stall] { stall->setFocus(); });
        return;
    }
    {
        const QSignalBlocker a(edit(5));
        edit(5)->setText(q(result->capacity));
        const QSignalBlocker b(stall);
        stall->setText(q(result->stallText));
    }
    m_session.specs.set(spec::kConverterCapacity, result->capacity);
    m_session.specs.set(spec::kStallOrLockUpRpm, result->stallText);
    // The new entry text makes a later leave compare against the stall just set, not the old one.
    m_fields.setEntryText(18, result->stallText);
    // The rounding note appears only when the stall reached differs from the typed one by more
    // than 1 rpm. For example, typed 3000 and reached 3002.5 asks, while reached 3000.6 does not.
    if (std::fabs(result->stall - base::val(typed)) > 1)
        m_prompter.ask(stallRoundingPrompt(result->stallText));
}

// These list positions are the pick-an-example items: choosing one opens the example windows
// instead of selecting the item.
bool SpecMenuScreen::isPickItem(int s, int index) const {
    switch (m_desc.menu) {
    case kMenuTransmission:
        return (s == 0 && (index == 2 || index == 4)) || (s == 10 && index == 1);
    case kMenuVehicle:
        return s == 5 && index == 1;
    case kMenuTires:
        return (s == 0 && index == 2) || (s == 3 && index == 1);
    default:
        return false;
    }
}

void SpecMenuScreen::chooseItem(int s, int index) {
    QComboBox* c = list(s);
    if (!c || m_fields.filling()) return;
    // previous is -1 when no selection was ever recorded; restore then clears the combo's
    // selection.
    const int previous = m_listIndex.count(s) ? m_listIndex[s] : -1;
    auto restore = [&] {
        const QSignalBlocker block(c);
        c->setCurrentIndex(previous);
    };
    // Keeps the combo in step when the call names an index other than the one shown.
    if (c->currentIndex() != index) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(index);
    }
    // Choosing the item that is already selected does nothing.
    if (index == previous) return;
    m_session.specsChanged = true;
    SpecTable& t = m_session.specs;

    if (m_desc.menu == kMenuDriving) {
        // A beginner refusal puts back the value the rule gives, not necessarily the previous
        // item, and still runs afterChange.
        if (const auto refusal = beginnerRefusal(s, index, previous, m_session.beginnerLevel)) {
            m_prompter.ask(refusal->message);
            const QSignalBlocker block(c);
            c->setCurrentIndex(refusal->restoredValue);
            m_listIndex[s] = refusal->restoredValue;
            afterChange(s);
            return;
        }
    }
    // This branch covers a list that names an example. A pick item puts the old selection back and
    // opens the example windows with a single unnamed choice. While an example is linked, any item
    // but the last clears the link's name and flag cells, stores the index and rebuilds the list.
    // The last item keeps the link.
    if (const ExampleLink* own = linkOfListSpec(m_desc.menu, s)) {
        if (isPickItem(s, index)) {
            restore();
            if (const auto request = app::pickItemRequest(m_session, m_desc.menu, s, index))
                runExampleWindows(app::ExampleChoices{"", {{"", *request}}}, false);
            return;
        }
        const ExampleLinkState state = linkState(t, *own);
        if (!state.name.empty() && index != c->count() - 1) {
            // A user-defined choice drops the example.
            t.set(own->nameCell, "");
            t.set(own->flagCell, "");
            t.set(m_desc.menu, s, base::plain(static_cast<double>(index)));
            rebuildList(s);
            afterChange(s);
            return;
        }
    } else if (!confirmLinkBreak(s)) {
        restore();
        return;
    }
    m_listIndex[s] = index;
    afterChange(s);
}

bool SpecMenuScreen::confirmLinkBreak(int s) {
    SpecTable& t = m_session.specs;
    const ExampleLinkState state = memberLinkState(t, m_desc.menu, s);
    // Returns true when there is no active link or the user answers Yes. A Yes applies the break
    // and rebuilds the list that names the example.
    if (!state.link || !state.active()) return true;
    if (m_prompter.ask(linkQuestionPrompt(state.name)) != base::Answer::Yes) return false;
    if (const auto brk = linkBreakFor(state)) {
        applyLinkBreak(t, *brk);
        rebuildList(brk->listSpec.spec);
    }
    return true;
}

void SpecMenuScreen::afterChange(int s) {
    // Storing first lets the aero defaults and the rules below read the values just chosen.
    store();
    SpecTable& t = m_session.specs;
    if (m_desc.menu == kMenuVehicle && s == 12) {
        std::optional<AeroValues> defaults;
        // Body style index 0 gives no defaults. The edits 13 to 17 are refilled only when
        // updateAero reports a change, with filling set so that no checks run.
        if (QComboBox* c = list(12); c && c->currentIndex() > 0) {
            if (const auto d = sim::bodyStyleDefaults(c->currentText().toStdString()))
                defaults = AeroValues{d->frontalAreaSqFt, d->dragCoeff, d->frontLiftCoeff, d->rearLiftCoeff,
                                      d->heightIn};
        }
        if (updateAero(t, defaults)) {
            const auto filling = m_fields.fillScope();
            for (int a = 13; a <= 17; ++a) {
                const QSignalBlocker block(edit(a));
                edit(a)->setText(q(t.get(kMenuVehicle, a)));
            }
        }
    }
    // The converter's stall follows specs 5 to 7, a centrifugal clutch's lock-up every clutch spec.
    if (m_desc.menu == kMenuTransmission && s >= 1 && s <= 8) showStall();
    // A new clutch type changes what specs 5 to 7 mean, so the metadata and labels are reloaded
    // and those boxes are refilled from the table.
    if (m_desc.menu == kMenuTransmission && s == 0) {
        m_meta = readScreenMetadata(m_session.programFolder, m_desc.help);
        refreshMeanings();
        {
            const auto filling = m_fields.fillScope();
            for (int a = 5; a <= 7; ++a) {
                const QSignalBlocker block(edit(a));
                edit(a)->setText(q(t.get(kMenuTransmission, a)));
            }
        }
        showStall();
    }
    applyRules();
}

void SpecMenuScreen::saveExample() {
    if (m_session.beginnerLevel) {
        m_prompter.ask(
            beginnerHelpPrompt("Saving Specs is not available when program is set to Beginner Level mode."));
        return;
    }
    store();
    // A menu of one group refuses here; where there are several, the group chosen decides.
    const app::ExampleChoices choices = app::saveExampleChoices(m_session, m_desc.menu);
    for (const auto& link : exampleLinks()) {
        if (link.listSpec.menu != m_desc.menu || choices.choices.size() > 1) continue;
        const auto state = linkState(m_session.specs, link);
        QComboBox* c = list(link.listSpec.spec);
        // With a single choice, a link on this menu whose list already names an example stops the
        // save, with a message that names the list's current item.
        if (!state.name.empty() && c && c->currentIndex() >= 0) {
            m_prompter.message(alreadyAnExampleText(c->currentText().toStdString()));
            return;
        }
    }
    runExampleWindows(choices, true);
}

void SpecMenuScreen::getExample() {
    store();
    runExampleWindows(app::getExampleChoices(m_session, m_desc.menu), false);
}

void SpecMenuScreen::runExampleWindows(const app::ExampleChoices& choices, bool save) {
    // Does nothing when no example opener has been filled in.
    if (!openExamples) return;
    // Kept open through the whole exchange: between one example window and the next (Back), this menu is
    // briefly the active window and must neither refill itself nor close when the next one opens.
    const bool changed = m_closer->keeping([&] { return openExamples(*this, choices, save); });
    // The menu shows the example's values, and its list names the example.
    if (changed) activate();
}

void SpecMenuScreen::openHelp() {
    // The child is marked open before the viewer appears, so the focus moving to it does not close
    // the menu; event() refills the menu on return.
    m_closer->childOpened();
    spec::ui::HelpViewer::open(m_session.programFolder, spec::specMenuHelp(m_desc.screen), this);
}

void SpecMenuScreen::calculator(int s) {
    // Storing first makes the calculations use what the controls show.
    store();
    if (m_desc.menu == kMenuDriving && s >= 10 && s <= 14) {
        const auto picked = sim::computerShiftRpms(m_session.specs, m_session.curveTable);
        if (picked.empty()) {
            m_prompter.message(sim::noShiftRpmsReason(m_session.specs, m_session.curveTable),
                               "Computer Calculated Shift RPMs");
            return;
        }
        std::vector<std::pair<std::string, double>> rows;
        for (const auto& [k, rpm] : picked)
            rows.emplace_back(m_session.specs.get(spec::shiftRpm(k)), rpm);
        if (m_prompter.ask(shiftRpmQuestion(rows)) != base::Answer::Yes) return;
        for (const auto& [k, rpm] : picked) {
            const std::string text = roundedShiftRpm(rpm);
            const QSignalBlocker block(edit(9 + k));
            edit(9 + k)->setText(q(text));
            m_session.specs.set(spec::shiftRpm(k), text);
        }
        m_session.specsChanged = true;
        return;
    }
    if (m_desc.menu == kMenuTransmission && s == 7 && !converterForMenus(m_session.specs)) {
        searchCentrifugalForce();
        return;
    }
    const auto it = m_desc.calculators.find(s);
    // A calculator number of 0, a spec with no entry, or no opener all give the not-yet-available
    // message.
    if (it == m_desc.calculators.end() || it->second == 0 || !openCalculator) {
        m_prompter.message(kNotYetAvailable);
        return;
    }
    m_closer->childOpened();
    // The rear lift coefficient shares the front's calculator.
    const bool rear = m_desc.menu == kMenuVehicle && s == 16;
    // The callback refills the menu when the calculator finishes, so its results show in the
    // boxes.
    openCalculator(*this, it->second, rear, [this] { activate(); });
}

void SpecMenuScreen::weightQuestion() {
    // Compares the current wheel weights with those openSpecMenu recorded when the tires menu
    // opened.
    const auto q = weightChangeQuestion(m_session.specs, m_session.screens.oldNonDrivingWheelWeight,
                                        m_session.screens.oldDrivingWheelWeight,
                                        m_session.prefs.sw(files::kSwitchTireWeightReminder) == 1);
    if (!q) return;
    if (m_prompter.ask(q->question) == base::Answer::Yes)
        m_prompter.ask(applyWeightChange(m_session.specs, q->change));
}

void SpecMenuScreen::closeEvent(QCloseEvent* event) {
    // The closing flag makes the store and the weight question run only once, even if more close
    // events arrive.
    if (!m_fields.closing()) {
        m_fields.setClosing();
        store();
        if (m_desc.menu == kMenuTires) weightQuestion();
    }
    QDialog::closeEvent(event);
}

bool SpecMenuScreen::event(QEvent* e) {
    // Coming back from another window after a child window kept the screen open: fill it afresh.
    if (e->type() == QEvent::WindowActivate && m_closer->childOpen() && !QApplication::activeModalWidget()) {
        m_closer->backFromChild();
        activate();
    }
    return QDialog::event(e);
}

ClutchScreen* SpecMenuScreen::openCentrifugalDetails() {
    store();
    m_closer->childOpened();
    ClutchScreen* screen = openClutchScreen(m_session, m_prompter, this);
    // The clutch screen shares this menu's calculator opener; the optional prepare hook sets it up
    // further before it is used.
    screen->openCalculator = openCalculator;
    if (prepareClutchScreen) prepareClutchScreen(*screen);
    // The clutch screen's store may have rewritten the launch device and specs 3, 7 and 8: refill at once,
    // before anything can store the old choices back.
    connect(screen, &ClutchScreen::closed, this, [this] { activate(); });
    return screen;
}

void SpecMenuScreen::searchCentrifugalForce() {
    SpecTable& t = m_session.specs;
    // Clutch types below 2 get a message built from the clutch type list instead of a search.
    if (t.value(kClutchType) < 2) {
        const BuiltList types = buildList(m_session.programFolder, t, kMenuTransmission, 1, false);
        m_prompter.message(sim::centrifugalClutchOnlyText(types.items));
        return;
    }
    const auto curve = sim::menuCurve(stallContext());
    if (!curve) {
        m_prompter.message(sim::kNoCurveForLockUpText);
        return;
    }
    double wanted = 0;
    // Asks for a lock-up rpm up to 1000 times; an empty answer cancels. For a curve from 2000 to
    // 7000, 1500 is refused and asked again, while 4500 ends the loop. wanted goes back to 0 after
    // each refusal, so running out of tries returns below.
    for (int tries = 0; tries < 1000; ++tries) {
        const std::string answer = base::trim(
            m_prompter.input(sim::lockUpRpmPrompt(t.get(kStallOrLockUpRpm), curve->curve.rpmAtPeakTorque)));
        if (answer.empty()) return;
        wanted = base::val(answer);
        if (wanted >= curve->firstRpm() && wanted <= curve->lastRpm()) break;
        m_prompter.ask(sim::lockUpOutsideCurvePrompt(curve->firstRpm(), curve->lastRpm()));
        wanted = 0;
    }
    if (!(wanted > 0)) return;
    QLabel* help = m_fields.helpLabel();
    const sim::ForceSearchResult found = sim::searchCentrifugalForce(
        stallContext(), *curve, wanted, [help](const sim::ForceSearchTrial& trial) {
            if (!help) return;
            help->setText(platform::promptText(sim::forceSearchTrialText(trial)));
            help->repaint();
        });
    const std::string oldForce = t.get(kClutchCentrifugalForce);
    std::string force = oldForce;
    // When the static force is enough, the force becomes "0". Otherwise a Yes keeps the force
    // found, and a No keeps the old force.
    if (found.staticEnough) {
        m_prompter.message(sim::kStaticForceEnoughText);
        force = std::string("0"); // a temporary: assigning the literal draws a false GCC 12 warning
    } else if (m_prompter.ask(sim::keepForceQuestion(found)) == base::Answer::Yes) {
        force = found.force;
    }
    // A new force changes a member of a linked clutch example: the question a typed force gets.
    if (force != oldForce && !confirmLinkBreak(7)) force = oldForce;
    t.set(kClutchCentrifugalForce, force);
    if (force != oldForce) m_session.specsChanged = true;
    {
        const QSignalBlocker block(edit(7));
        edit(7)->setText(q(t.get(kClutchCentrifugalForce)));
    }
    // The entry text is updated so that leaving box 7 later does not treat the new force as a
    // typed change.
    m_fields.setEntryText(7, t.get(kClutchCentrifugalForce));
    showStall();
}

SpecMenuScreen* openSpecMenu(app::Session& session, base::Prompter& prompter, int menu, QWidget* parent) {
    const SpecMenuDescriptor* d = nullptr;
    switch (menu) {
    case kMenuTransmission:
        d = &transmissionMenu();
        break;
    case kMenuVehicle:
        d = &bodyMenu();
        break;
    case kMenuTires:
        d = &tiresMenu();
        // The tires menu records both wheel weights before it opens, so weightQuestion can compare
        // them on close.
        session.screens.oldNonDrivingWheelWeight = session.specs.value(spec::kNonDrivingWheelWeight);
        session.screens.oldDrivingWheelWeight = session.specs.value(spec::kDrivingWheelWeight);
        break;
    case kMenuDriving:
        d = &drivingMenu();
        break;
    default:
        // An unknown menu number opens nothing and returns nullptr.
        return nullptr;
    }
    auto* screen = new SpecMenuScreen(session, prompter, *d, parent);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowFlag(Qt::Window, true);
    // The screen is filled before it is sized, so the size fits the filled controls and the
    // captions.
    screen->activate();
    // Size to the contents: the default adjustment caps a window at two thirds of the screen.
    platform::openAtSize(*screen);
    return screen;
}

} // namespace lw::spec::ui
