/*
 * Collects a vehicle's actual performance in the match menu's specs 0 to 7 and hands it to the
 * shell's match run. The constructor gives each spec a caption and either a list or a text box,
 * with specs 6 and 7 inside a More Details box; activate loads help metadata, captions, values and
 * the three lists from the table. An event filter on every control shows help on focus, snapshots
 * a box's text, and range-checks it on leaving; every change is stored back at once. ok validates
 * the stored entries before calling runMatch, and closeEvent stores without checking.
 */
#include "predict/ui/match_entry_screen.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "predict/match_forms.h"
#include "predict/match_search.h"
#include "spec/list_file.h"
#include "spec/manual_pages.h"
#include "spec/range_check.h"

namespace lw::predict::ui {

using platform::q;

namespace {

// Spec numbers within the match menu; specs 0 to 5 make up the main frame.
constexpr int kMenu = spec::kMenuMatch;
constexpr int kFinishRpm = 4;
constexpr int kGear = 5;
constexpr int kOtherKind = 6;
constexpr int kOtherRpm = 7;

const spec::HelpFileLayout& matchLayout() {
    // The Match menu's help file has the common record layout of the spec-menu help files.
    static const spec::HelpFileLayout kLayout{spec::HelpScreen::Driving, "help7.txt", kMenu, 0, 7};
    return kLayout;
}

} // namespace

MatchEntryScreen::MatchEntryScreen(app::Session& session, base::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName("matchEntry");
    setWindowTitle(QString::fromUtf8(kMatchEntryCaption));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 10, 14, 12);

    auto* frame = new QGroupBox(tr("Your Vehicle's Actual Performance"), this);
    frame->setObjectName("actualPerformance");
    // Click focus lets a click on the frame's empty area take focus from a box, so that box's
    // focus-out check runs.
    frame->setFocusPolicy(Qt::ClickFocus);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // buildRow returns the next grid row, so specs 0 to 5 fill rows 0 to 5 and More Details goes
    // in row 6.
    for (int s = 0; s <= 5; ++s)
        row = buildRow(grid, row, s, frame);
    m_more = new QGroupBox(tr("More Details"), frame);
    m_more->setObjectName("moreDetails");
    auto* moreGrid = new QGridLayout(m_more);
    moreGrid->setColumnStretch(1, 1);
    buildRow(moreGrid, 0, kOtherKind, m_more);
    buildRow(moreGrid, 1, kOtherRpm, m_more);
    grid->addWidget(m_more, row, 0, 1, 2);
    outer->addWidget(frame);

    auto* tip = new QLabel(QString::fromUtf8(kMatchTip), this);
    tip->setObjectName("tip");
    tip->setWordWrap(true);
    outer->addWidget(tip);
    m_help = new QLabel(this);
    m_help->setObjectName("instantHelp");
    m_help->setWordWrap(true);
    m_help->setMinimumHeight(44);
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_help->setStyleSheet(
        "QLabel { color: #00008b; background: #f4f7ff; border: 1px solid #b8c4e0; padding: 4px; }");
    outer->addWidget(m_help);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& text, std::function<void()> run) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // No button is auto-default, so pressing Enter in a box does not press OK.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [run] { run(); });
        buttons->addWidget(b);
        return b;
    };
    m_ok = button("okButton", tr("OK (adjust veh. specs to match performance)"), [this] { ok(); });
    button("helpButton", tr("Help"), [this] {
        if (showHelp) showHelp(this);
    });
    button("cancelButton", tr("Cancel"), [this] { close(); });
    button("clearButton", tr("Clear Entries"), [this] { clearEntries(); });
    outer->addLayout(buttons);
    // The dialog opens at a 78 by 26 text block, grown to the layout's size hint if that is
    // larger.
    platform::openAtSize(*this, platform::textBlock(*this, 78, 26).expandedTo(sizeHint()));
}

int MatchEntryScreen::buildRow(QGridLayout* grid, int row, int s, QWidget* parent) {
    auto* name = new QLabel(parent);
    name->setObjectName(QString("name%1").arg(s));
    m_names[s] = name;
    grid->addWidget(name, row, 0);
    QWidget* control = nullptr;
    // The spec catalogue decides whether a spec gets a list or a box; m_lists and m_edits are both
    // keyed by spec number.
    if (spec::isListSpec(kMenu, s)) {
        auto* c = new QComboBox(parent);
        c->setMinimumContentsLength(16);
        // currentIndexChanged also fires on programmatic changes, which chooseItem ignores while
        // m_filling is set.
        connect(c, &QComboBox::currentIndexChanged, this, [this, s](int i) { chooseItem(s, i); });
        m_lists[s] = c;
        control = c;
    } else {
        auto* e = new QLineEdit(parent);
        // textEdited fires only on typing, so the text activate loads does not mark the specs
        // changed.
        connect(e, &QLineEdit::textEdited, this, [this] { m_session.specsChanged = true; });
        m_edits[s] = e;
        control = e;
    }
    control->setObjectName(QString("spec%1").arg(s));
    control->installEventFilter(this);
    grid->addWidget(control, row, 1);
    return row + 1;
}

QString MatchEntryScreen::helpText() const {
    return m_help->text();
}

bool MatchEntryScreen::eventFilter(QObject* watched, QEvent* event) {
    // Looks up the watched control in a spec-to-control map and gives its spec number, or -1.
    auto specOf = [watched](const auto& controls) {
        for (const auto& [s, c] : controls)
            if (c == watched) return s;
        return -1;
    };
    if (event->type() == QEvent::FocusIn) {
        int s = specOf(m_edits);
        if (s < 0) s = specOf(m_lists);
        if (s >= 0) m_help->setText(q(m_meta.at(s).helpTag));
        // The text on entry is what leaveBox's range check compares with and falls back to.
        if (QLineEdit* e = edit(specOf(m_edits))) m_entryText[specOf(m_edits)] = e->text().toStdString();
    } else if (event->type() == QEvent::FocusOut && !m_closing) {
        if (const int s = specOf(m_edits); s >= 0) leaveBox(s);
    }
    // Events are passed on, never consumed.
    return QDialog::eventFilter(watched, event);
}

void MatchEntryScreen::activate() {
    // Filling the screen is no change of the vehicle.
    const bool changed = m_session.specsChanged;
    m_filling = true;
    // The help file is read on each activation; a missing file is parsed as no lines.
    const auto lines = base::readLines(base::resolve(m_session.programFolder, "\\LWPHelp\\help7.txt"));
    m_meta = spec::parseHelpFile(lines.value_or(std::vector<std::string>{}), matchLayout());
    m_meta.resolvePageRefs(spec::readManualPages(m_session.programFolder));
    for (auto& [s, l] : m_names)
        l->setText(q(spec::displayName(m_meta, s)));
    const spec::SpecTable& t = m_session.specs;
    for (auto& [s, e] : m_edits) {
        e->setText(q(t.get(kMenu, s)));
        m_entryText[s] = t.get(kMenu, s);
    }
    // Spec 0, kGear and kOtherKind are the lists filled here; a list-building error is shown, and
    // the list is still filled with what came back.
    for (int s : {0, kGear, kOtherKind}) {
        spec::BuiltList built = spec::buildList(m_session.programFolder, t, kMenu, s, false);
        if (built.error) m_prompter.ask(*built.error);
        if (s == kGear) {
            // Only the gears the car has: a gear left over from another car reads as none chosen.
            const size_t gears = static_cast<size_t>(finishGearChoices(t));
            if (built.items.size() > gears) built.items.resize(gears);
            // E.g. with 4 gears, a stored selection of 5 becomes -1.
            if (built.selected >= static_cast<int>(built.items.size())) built.selected = -1;
        }
        QComboBox* c = list(s);
        c->clear();
        for (const auto& item : built.items)
            c->addItem(q(item));
        // These index changes reach chooseItem, which returns early because m_filling is set.
        c->setCurrentIndex(built.selected);
    }
    m_filling = false;
    // Availability is applied after filling, so it reads the final gear and other-kind selections.
    applyAvailability();
    m_help->setText(q(m_meta.at(0).helpTag));
    // Restores the flag captured above, undoing any change marked while filling.
    m_session.specsChanged = changed;
    // The beginner help is shown only once per session.
    if (m_session.beginnerLevel && !m_session.screens.matchBeginnerHelpShown) {
        m_session.screens.matchBeginnerHelpShown = true;
        m_prompter.message(matchBeginnerHelpText(), kBeginnerHelpTitle);
    }
}

void MatchEntryScreen::applyAvailability() {
    // The gear and other-kind list indexes decide which boxes apply, and the other-RPM caption
    // changes with them.
    const MatchFieldState f =
        matchFieldState(m_session.specs, list(kGear)->currentIndex(), list(kOtherKind)->currentIndex());
    for (QWidget* w : {static_cast<QWidget*>(edit(1)), static_cast<QWidget*>(nameLabel(1))})
        w->setEnabled(f.stallEnabled);
    m_more->setEnabled(f.moreDetailsEnabled);
    edit(kOtherRpm)->setEnabled(f.otherRpmEnabled);
    nameLabel(kOtherRpm)->setEnabled(f.otherRpmEnabled);
    nameLabel(kOtherRpm)->setText(q(f.otherRpmCaption));
}

void MatchEntryScreen::store() {
    for (const auto& [s, c] : m_lists)
        m_session.specs.set(kMenu, s, base::plain(static_cast<double>(c->currentIndex())));
    for (const auto& [s, e] : m_edits)
        m_session.specs.set(kMenu, s, e->text().toStdString());
}

void MatchEntryScreen::chooseItem(int s, int index) {
    if (m_filling) return;
    (void)index;
    m_session.specsChanged = true;
    store();
    if (s == kGear || s == kOtherKind) applyAvailability();
}

void MatchEntryScreen::leaveBox(int s) {
    QLineEdit* e = edit(s);
    // m_checking blocks re-entry: a prompt from the range check moves focus, which would fire
    // another focus-out on the same box.
    if (!e || m_filling || m_checking) return;
    m_checking = true;
    std::string text = e->text().toStdString();
    if (s == kFinishRpm && base::val(text) == 0) {
        // An unknown finish RPM is no value out of range: it reads as 0 and leaves the tires alone.
        text.assign(1, '0'); // GCC 12 warns falsely (-Wrestrict) on assigning the literal
        const QSignalBlocker block(e);
        e->setText("0");
        m_entryText[s] = text;
    } else {
        // Without a snapshot for s, the table value serves as the previous entry.
        const std::string entry = m_entryText.count(s) ? m_entryText[s] : m_session.specs.get(kMenu, s);
        spec::RangeCheckInput in = spec::rangeInput(m_meta, s, text, entry, false, {});
        // The shown caption, which for the other-RPM spec changes with the chosen kind, names the
        // value in prompts.
        in.name = nameLabel(s)->text().toStdString();
        const spec::RangeEffect effect = spec::runRangeCheck(in, m_prompter, m_session.specs);
        {
            const QSignalBlocker block(e);
            e->setText(q(effect.text));
        }
        m_entryText[s] = effect.text;
        // Focus is given back on the next event-loop pass, after the current focus change has
        // finished.
        if (effect.refocus) QTimer::singleShot(0, e, [e] { e->setFocus(); });
    }
    m_checking = false;
    // Stored whether or not the entry was accepted; the box by then holds the accepted or restored
    // text.
    store();
}

void MatchEntryScreen::clearEntries() {
    // Only a Yes answer clears the entries.
    if (m_prompter.ask(clearEntriesQuestion()) != base::Answer::Yes) return;
    clearMatchEntries(m_session.specs);
    m_session.specsChanged = true;
    const bool changed = m_session.specsChanged;
    // activate saves and restores specsChanged, so the true set above survives the reload.
    activate();
    m_session.specsChanged = changed;
}

bool MatchEntryScreen::ok() {
    store();
    const MatchEntries e = matchEntriesFrom(m_session.specs);
    // finishGear is turned into a list index by subtracting 1, as the availability rules take list
    // indexes.
    const MatchFieldState f = matchFieldState(m_session.specs, e.finishGear - 1, e.otherRpmKind);
    std::vector<std::string> captions;
    for (int s = 0; s <= 5; ++s)
        captions.push_back(nameLabel(s)->text().toStdString());
    // The captions of specs 0 to 5 name the missing entries in the message.
    if (const auto missing = missingEntryText(e, f.stallEnabled, captions)) {
        m_prompter.message(*missing);
        return false;
    }
    if (const auto unreachable = entryOutsideLimitsText(e, f.stallEnabled, m_meta)) {
        m_prompter.message(*unreachable);
        return false;
    }
    // The dialog is neither hidden nor closed here.
    if (runMatch) runMatch();
    return true;
}

void MatchEntryScreen::closeEvent(QCloseEvent* event) {
    // m_closing is set before storing, so focus-out events during the close skip the range check.
    m_closing = true;
    store();
    QDialog::closeEvent(event);
}

} // namespace lw::predict::ui
