/*
 * Provides a modal Preferences dialog over the preference switches, two printout headings and the
 * stored-data path. load fills the widgets from the preference file. edited folds the widgets'
 * state back onto that copy, and applyEnabling re-derives from the edit which widgets are enabled
 * after each list choice. OK passes the edit through decidePreferencesOk and then
 * acceptPreferences, while graph colours are written at once on their own. m_ownAction marks the
 * moments when the screen opens its own windows or messages, so the focus-loss closer does not
 * close it then.
 */
#include "app/ui/preferences_screen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ui/screen_factory.h"
#include "app/ui/weather_commands.h"
#include "base/prompter.h"
#include "calc/ui/calculator_screen.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"
#include "results/ui/graph_colours_screen.h"
#include "spec/help_pages.h"
#include "spec/menu_rules.h"
#include "spec/ui/help_viewer.h"

namespace lw::app::ui {

PreferencesScreen::PreferencesScreen(Session& session, base::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName("preferences");
    setWindowTitle(tr("Preferences"));
    build();
    platform::KeyboardFilter::install(this);
    // Losing the focus to another window closes the screen without storing.
    new platform::FocusLossCloser(this, [this] {
        if (!m_ownAction) close();
    });
    // Runs after build because it fills widgets that build creates.
    load();
}

void PreferencesScreen::build() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    outer->addLayout(top);

    auto* titles = new QGroupBox(tr(kFrameTitles), this);
    auto* tf = new QFormLayout(titles);
    for (int i = 0; i < 2; ++i) {
        m_headings[static_cast<size_t>(i)] = new QLineEdit(titles);
        m_headings[static_cast<size_t>(i)]->setObjectName(QString("heading%1").arg(i));
        m_headings[static_cast<size_t>(i)]->setMaxLength(kHeadingLength);
        tf->addRow(i == 0 ? tr("First") : tr("Second"), m_headings[static_cast<size_t>(i)]);
    }
    auto* tip = new QLabel(
        tr("Tip:  Enter text (company name, phone #, etc) which will appear at top of printouts."), titles);
    tip->setWordWrap(true);
    tf->addRow(tip);
    left->addWidget(titles);

    std::map<std::string, QFormLayout*> frames;
    std::map<std::string, QGroupBox*> boxes;
    // Makes one group box per frame name, the first time it is asked for. The Misc frame goes in
    // the left column and every other frame in the right. The early calls fix Misc, Weather and
    // Location in place before any frame named only by preferenceItems.
    auto frameFor = [&](const char* name) {
        if (!frames.count(name)) {
            auto* box = new QGroupBox(tr(name), this);
            frames[name] = new QFormLayout(box);
            frames[name]->setLabelAlignment(Qt::AlignLeft);
            boxes[name] = box;
            (std::string(name) == kFrameMisc ? left : right)->addWidget(box);
        }
        return frames[name];
    };
    frameFor(kFrameMisc);
    m_userLevel = new QComboBox(this);
    m_userLevel->setObjectName("userLevel");
    // Index 1 is read as beginner both by load and by ok.
    for (const auto& e : userLevelEntries())
        m_userLevel->addItem(QString::fromStdString(e));
    m_userLevel->setToolTip(tr(kUserLevelTip));
    auto* levelLabel = new QLabel(tr(kUserLevelCaption), this);
    levelLabel->setToolTip(tr(kUserLevelTip));
    levelLabel->setBuddy(m_userLevel);
    frameFor(kFrameMisc)->addRow(levelLabel, m_userLevel);
    frameFor(kFrameWeather);
    frameFor(kFrameLocation);
    for (const auto& item : preferenceItems()) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString("switch%1").arg(item.sw));
        for (const auto& e : item.entries)
            c->addItem(QString::fromStdString(e));
        c->setToolTip(tr(item.tip));
        // activated fires only on a user's choice, so the index settings in load never trigger
        // this.
        connect(c, &QComboBox::activated, this, [this] { applyEnabling(); });
        auto* label = new QLabel(tr(item.caption), this);
        label->setToolTip(tr(item.tip));
        label->setBuddy(c);
        frameFor(item.frame)->addRow(label, c);
        m_lists[item.sw] = c;
    }
    auto* weatherButtons = new QHBoxLayout;
    m_test = new QPushButton(tr("Test"), this);
    m_calibrate = new QPushButton(tr("Calibrate"), this);
    connect(m_test, &QPushButton::clicked, this, [this] { openComCheck(m_prompter, this); });
    connect(m_calibrate, &QPushButton::clicked, this, [this] {
        // The station's wind setting as chosen here, saved or not.
        const QComboBox* station =
            m_lists.count(files::kSwitchWeatherStation) ? m_lists.at(files::kSwitchWeatherStation) : nullptr;
        // Passes whether the station list's current choice is index 2, or nullopt when no station
        // list was built.
        openCalculator(m_session, m_prompter, 31, false, this,
                       station ? std::optional<bool>(station->currentIndex() == 2) : std::nullopt);
    });
    weatherButtons->addWidget(m_test);
    weatherButtons->addWidget(m_calibrate);
    weatherButtons->addStretch(1);
    frameFor(kFrameWeather)->addRow(weatherButtons);
    m_path = new QLineEdit(this);
    m_path->setObjectName("path");
    m_path->setMaxLength(kPathLength);
    frameFor(kFrameLocation)->addRow(tr("Path to Files"), m_path);
    auto* pathTip = new QLabel(tr("Tip:  This is typically used only for Network systems."), this);
    frameFor(kFrameLocation)->addRow(pathTip);
    right->addStretch(1);
    left->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& text, const char* name, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Keeps these buttons from becoming the dialog's default when focused, so Enter in a field
        // does not press them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    add(tr("Restart Showing Help Tips"), "restartTips", [this] { restartTips(); });
    add(tr("Set Graph Colors"), "graphColors", [this] { setGraphColours(); });
    buttons->addStretch(1);
    add(tr("Help"), "help", [this] {
        m_ownAction = true;
        spec::ui::HelpViewer::open(m_session.programFolder, spec::numberedHelp(568), this);
        m_ownAction = false;
    });
    add(tr("Cancel"), "cancel", [this] { close(); });
    add(tr("OK"), "ok", [this] { ok(); });
    outer->addLayout(buttons);
}

void PreferencesScreen::setGraphColours() {
    m_ownAction = true;
    // The colours screen is given m_read. On acceptance, its colour fields are copied into the
    // session and the whole of m_read is written, independent of OK or Cancel here.
    results::ui::GraphColoursScreen colours(m_read, m_session.config.graphColourScheme, this);
    colours.showHelp = [this](int topic, QWidget* parent) {
        spec::ui::HelpViewer::open(m_session.programFolder, spec::numberedHelp(topic), parent);
    };
    if (colours.exec() == QDialog::Accepted) {
        // The colours take effect now and are kept in the preference file whatever the other choices.
        m_session.prefs.graphColourOption = m_read.graphColourOption;
        m_session.prefs.colours = m_read.colours;
        std::string why;
        // A failed write is reported and leaves the session's new colours in place.
        if (!files::writePreferences(m_session.programFolder, m_read, &why))
            m_prompter.message("The preference file could not be written." + std::string(1, base::kCr) + why);
    }
    m_ownAction = false;
}

QComboBox* PreferencesScreen::list(int sw) const {
    const auto it = m_lists.find(sw);
    // Returns nullptr for a switch that has no list on this screen.
    return it == m_lists.end() ? nullptr : it->second;
}

void PreferencesScreen::load() {
    // Starts from the session's preferences. The file's contents replace them when the read
    // returns 0, or whenever the file exists, even after a failed read.
    m_read = m_session.prefs;
    files::Preferences fresh;
    if (files::readPreferences(m_session.programFolder, fresh) == 0 ||
        std::filesystem::exists(files::preferencesPath(m_session.programFolder)))
        m_read = fresh;
    for (auto& [sw, c] : m_lists) {
        const QSignalBlocker block(c);
        const int v = m_read.sw(sw);
        // A stored value outside the list shows no selection; for example, 5 in a three-entry list
        // gives -1.
        c->setCurrentIndex(v >= 0 && v < c->count() ? v : -1);
    }
    for (int i = 0; i < 2; ++i)
        m_headings[static_cast<size_t>(i)]->setText(
            QString::fromStdString(m_read.headings[static_cast<size_t>(i)]));
    m_path->setText(QString::fromStdString(m_read.storedDataRoot));
    {
        const QSignalBlocker block(m_userLevel);
        // Taken from the session rather than the preference file.
        m_userLevel->setCurrentIndex(m_session.beginnerLevel ? 1 : 0);
    }
    // A snapshot of the values at opening, which decidePreferencesOk compares the edit against.
    m_atOpen = rememberAtOpen(m_read);
    applyEnabling();
}

files::Preferences PreferencesScreen::edited() const {
    files::Preferences p = m_read;
    for (const auto& [sw, c] : m_lists)
        if (c->currentIndex() >= 0) p.switches[static_cast<size_t>(sw)] = c->currentIndex();
    for (int i = 0; i < 2; ++i)
        p.headings[static_cast<size_t>(i)] = m_headings[static_cast<size_t>(i)]->text().toStdString();
    p.storedDataRoot = m_path->text().toStdString();
    return p;
}

void PreferencesScreen::applyEnabling() {
    const files::Preferences p = edited();
    for (auto& [sw, c] : m_lists)
        c->setEnabled(preferenceEnabled(sw, p));
    // preferenceEnabled is asked with -1 for the path field and with -2 for both weather buttons.
    m_path->setEnabled(preferenceEnabled(-1, p));
    m_test->setEnabled(preferenceEnabled(-2, p));
    m_calibrate->setEnabled(preferenceEnabled(-2, p));
}

bool PreferencesScreen::ok() {
    m_ownAction = true;
    files::Preferences p = edited();
    const OkOutcome outcome = decidePreferencesOk(p, m_atOpen, m_session.programFolder, m_prompter);
    m_ownAction = false;
    // The screen stays open: the alternate-location list is set to p's value for that switch
    // without signals, enabling is recomputed, and ok reports false.
    if (outcome == OkOutcome::StayOpen) {
        const QSignalBlocker block(m_lists[files::kSwitchAlternateLocation]);
        m_lists[files::kSwitchAlternateLocation]->setCurrentIndex(p.sw(files::kSwitchAlternateLocation));
        applyEnabling();
        return false;
    }
    m_ownAction = true;
    // Index 1 of the user level list is passed as beginner; the screen closes only when the
    // preferences were written.
    const bool written = acceptPreferences(m_session, p, m_userLevel->currentIndex() == 1, m_prompter);
    m_ownAction = false;
    if (written) close();
    return written;
}

void PreferencesScreen::restartTips() {
    // Zeroes every info-tip entry in the session, and then confirms with a message shown as the
    // screen's own action.
    m_session.screens.infoTips.fill(0);
    m_ownAction = true;
    m_prompter.message(std::string(kTipsRestarted));
    m_ownAction = false;
}

} // namespace lw::app::ui
