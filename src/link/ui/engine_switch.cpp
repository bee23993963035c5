/*
 * Moves the user to an external engine program and back, and provides the screen for choosing
 * which one. switchToEngineProgram first tries to bring the program's window forward by title,
 * then to start it with "/E". Failing both, it offers a file search and remembers the folder
 * found. returnToEngineProgram takes the remembered title, or the one in the transfer file, and
 * can open SwitchScreen to start the program again. Both share the session's configuration and
 * engineProgramTitle, which SwitchScreen edits and stores before switching.
 */
#include "link/ui/engine_switch.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "link/engine_program.h"
#include "link/transfer_file.h"
#include "link/ui/file_seek_screen.h"
#include "platform/launcher.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "spec/help_pages.h"

namespace lw::link::ui {

using platform::q;

namespace {

// The file the seek screen chose, or nothing.
std::optional<std::filesystem::path> seek(base::Prompter& prompter, QWidget* parent,
                                          const std::string& name) {
    FileSeekScreen screen(prompter, name, parent);
    // The seek screen runs modally; chosen() stays empty when it was cancelled or found nothing
    // usable.
    screen.exec();
    return screen.chosen();
}

std::string folderOf(const std::filesystem::path& file) {
    // Example: "/opt/eng/prog.exe" gives "/opt/eng/"; the trailing slash is part of the stored
    // folder value.
    return file.parent_path().string() + "/";
}

bool start(app::Session& s, const EngineProgramTarget& t) {
    if (!platform::startProgram(executablePath(t).string(), {"/E"}, t.windowTitle)) return false;
    // The title is recorded only after a successful start, so a later return looks for a program
    // that is really running.
    s.engineProgramTitle = t.windowTitle;
    return true;
}

} // namespace

std::function<void(QWidget* parent)>& switchScreenHelp() {
    // One opener is shared by every switch screen; it stays empty until the shell installs one.
    static std::function<void(QWidget*)> opener;
    return opener;
}

void switchToEngineProgram(app::Session& s, base::Prompter& prompter, QWidget* parent, int choice) {
    const EngineProgramTarget t = targetFor(s.config, choice);
    if (platform::activateProgram(t.windowTitle)) {
        s.engineProgramTitle = t.windowTitle;
        return;
    }
    if (start(s, t)) return;
    const base::Prompt notFound{"Program Not Found", programNotFoundText(t.executable), base::Buttons::YesNo,
                                base::Icon::Question, 1};
    if (prompter.ask(notFound) != base::Answer::Yes) return;
    const auto found = seek(prompter, parent, t.executable);
    if (!found) {
        prompter.message("Unable to locate this Motorvex Program on your system.");
        return;
    }
    // The choice is clamped before it indexes the folder array; the retry below calls targetFor
    // again so it uses the folder just stored.
    s.config.engineProgramFolders[static_cast<size_t>(std::clamp(choice, 0, kCustomEdition))] =
        folderOf(*found);
    if (!start(s, targetFor(s.config, choice)))
        prompter.message(
            programNotFoundText(t.executable).substr(0, programNotFoundText(t.executable).find('\r')));
}

void returnToEngineProgram(app::Session& s, base::Prompter& prompter, QWidget* parent, bool askRestart) {
    std::string title = s.engineProgramTitle;
    if (title.empty()) {
        // Not known yet: the transfer file names it.
        const auto path = base::findIgnoringCase(s.programFolder, std::string(kTransferFile));
        if (!path.empty())
            if (const auto bytes = base::readBytes(path); bytes && bytes->size() <= kMaxTransferBytes)
                title = parseTransferFile(*bytes).windowTitle;
        // An empty title is stored as well, so the next call reads the transfer file again.
        s.engineProgramTitle = title;
    }
    // With no title nothing is activated, and the restart question is still offered when
    // askRestart is set.
    if (!title.empty() && platform::activateProgram(title)) return;
    if (!askRestart) return;
    const base::Prompt lost{"Motorvex Not Running", lostProgramText(title), base::Buttons::YesNo,
                            base::Icon::None, 2};
    if (prompter.ask(lost) != base::Answer::Yes) return;
    SwitchScreen screen(s, prompter, parent);
    screen.exec();
}

SwitchScreen::SwitchScreen(app::Session& session, base::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName("switchScreen");
    setWindowTitle(tr("Switch to Engine Program"));
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(tr("Windows Engine Program"), this);
    auto* grid = new QGridLayout(frame);
    // One radio button and one Look For It button per edition, 0..kCustomEdition; both arrays hold
    // 5 entries, so kCustomEdition must stay at most 4.
    for (int c = 0; c <= kCustomEdition; ++c) {
        auto* option = new QRadioButton(q(edition(c).caption), frame);
        option->setObjectName(QString("option%1").arg(c));
        auto* look = new QPushButton(tr("Look For It"), frame);
        look->setObjectName(QString("look%1").arg(c));
        m_options[static_cast<size_t>(c)] = option;
        m_look[static_cast<size_t>(c)] = look;
        grid->addWidget(option, c, 0);
        grid->addWidget(look, c, 1);
        // toggled fires for the button being unchecked and for the one being checked;
        // applyEnabling reads the current choice, so either call leaves the same state.
        connect(option, &QRadioButton::toggled, this, [this] { applyEnabling(); });
        connect(look, &QPushButton::clicked, this, [this, c] { lookForIt(c); });
    }
    auto* custom = new QFormLayout;
    m_exe = new QLineEdit(frame);
    m_location = new QLineEdit(frame);
    m_icon = new QLineEdit(frame);
    m_exe->setObjectName("exeName");
    m_location->setObjectName("location");
    m_icon->setObjectName("iconName");
    custom->addRow(tr("Program EXE Name"), m_exe);
    custom->addRow(tr("Location (path)"), m_location);
    custom->addRow(tr("Program Icon Name"), m_icon);
    grid->addLayout(custom, kCustomEdition + 1, 0, 1, 2);
    outer->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("OK/Switch"), this);
    auto* help = new QPushButton(tr("Help"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    ok->setObjectName("okSwitch");
    buttons->addWidget(ok);
    buttons->addWidget(help);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { okSwitch(); });
    connect(help, &QPushButton::clicked, this, [this] {
        // An installed help opener wins; otherwise the page is loaded from the program folder and
        // shown as a message.
        if (switchScreenHelp()) {
            switchScreenHelp()(this);
            return;
        }
        const spec::HelpPage page = spec::loadHelpPage(m_session.programFolder, spec::namedHelp("helpsn"), 0);
        m_prompter.message(page.text, page.caption);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const files::Configuration& c = m_session.config;
    m_exe->setText(q(c.customEngineProgram));
    m_location->setText(q(c.engineProgramFolders[kCustomEdition]));
    m_icon->setText(q(c.customEngineProgramTitle));
    // The saved choice is clamped so a bad configuration value still checks one of the buttons.
    m_options[static_cast<size_t>(std::clamp(c.engineLinkChoice, 0, kCustomEdition))]->setChecked(true);
    applyEnabling();
    platform::openAtSize(*this);
}

int SwitchScreen::choice() const {
    for (int c = 0; c <= kCustomEdition; ++c)
        if (m_options[static_cast<size_t>(c)]->isChecked()) return c;
    // 0 when no button is checked.
    return 0;
}

void SwitchScreen::applyEnabling() {
    const int chosen = choice();
    for (int c = 0; c <= kCustomEdition; ++c)
        m_look[static_cast<size_t>(c)]->setEnabled(c == chosen);
    for (QLineEdit* e : {m_exe, m_location, m_icon})
        e->setEnabled(chosen == kCustomEdition);
}

void SwitchScreen::store() {
    files::Configuration& c = m_session.config;
    c.engineLinkChoice = choice();
    c.customEngineProgram = m_exe->text().trimmed().toStdString();
    c.engineProgramFolders[kCustomEdition] = m_location->text().trimmed().toStdString();
    c.customEngineProgramTitle = m_icon->text().trimmed().toStdString();
}

void SwitchScreen::lookForIt(int c) {
    std::string name = std::string(edition(c).executable);
    if (c == kCustomEdition) {
        // The custom edition searches for the typed name, refused before any search when
        // customExeNameRefusal objects to it.
        name = m_exe->text().trimmed().toStdString();
        if (const auto refusal = customExeNameRefusal(name)) {
            m_prompter.message(*refusal);
            return;
        }
    }
    const auto found = seek(m_prompter, this, name);
    if (!found) {
        m_prompter.message("Unable to locate this Vehicle Program on your system.");
        return;
    }
    if (c == kCustomEdition)
        m_location->setText(QString::fromStdString(folderOf(*found)));
    else
        m_session.config.engineProgramFolders[static_cast<size_t>(c)] = folderOf(*found);
}

bool SwitchScreen::okSwitch() {
    const int c = choice();
    // A custom program needs both an EXE name and an icon name; the location may stay empty.
    if (c == kCustomEdition && (m_exe->text().trimmed().isEmpty() || m_icon->text().trimmed().isEmpty())) {
        m_prompter.message(std::string(kCustomIncompleteText));
        return false;
    }
    // store runs first because switchToEngineProgram reads the choice's target from the session
    // configuration.
    store();
    // The screen is hidden before the switch, so the prompts and seek screen of the switch appear
    // without it.
    hide();
    switchToEngineProgram(m_session, m_prompter, parentWidget(), c);
    accept();
    return true;
}

void SwitchScreen::closeEvent(QCloseEvent* event) {
    // Closing from the window frame keeps the edits too.
    store();
    QDialog::closeEvent(event);
}

} // namespace lw::link::ui
