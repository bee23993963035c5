// Switching to the engine program and back: the "Switch to Engine Program" screen, starting or finding the
// program, and the way back to it.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "app/session.h"
#include "base/prompter.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lw::link::ui {

// Brings the engine program of choice c forward, or starts it with "/E"; when it is not where it was
// expected, offers to look for it and remembers where it was found.
void switchToEngineProgram(app::Session& session, base::Prompter& prompter, QWidget* parent, int choice);

// Back to the engine program that handed over a curve. When it is no longer running and askRestart,
// offers to start it again through the switch screen.
void returnToEngineProgram(app::Session& session, base::Prompter& prompter, QWidget* parent, bool askRestart);

// The help window of the switch screen; the shell installs it. Without one, Help shows the page as a message.
std::function<void(QWidget* parent)>& switchScreenHelp();

class SwitchScreen : public QDialog {
    Q_OBJECT
public:
    SwitchScreen(app::Session& session, base::Prompter& prompter, QWidget* parent = nullptr);

    // OK/Switch: true when the switch was tried (the screen then closed).
    bool okSwitch();
    void lookForIt(int choice);
    int choice() const;

    QRadioButton* option(int c) const { return m_options[static_cast<size_t>(c)]; }
    QPushButton* lookButton(int c) const { return m_look[static_cast<size_t>(c)]; }
    QLineEdit* exeName() const { return m_exe; }
    QLineEdit* location() const { return m_location; }
    QLineEdit* iconName() const { return m_icon; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applyEnabling();
    void store();

    app::Session& m_session;
    base::Prompter& m_prompter;
    std::array<QRadioButton*, 5> m_options{};
    std::array<QPushButton*, 5> m_look{};
    QLineEdit* m_exe = nullptr;
    QLineEdit* m_location = nullptr;
    QLineEdit* m_icon = nullptr;
};

} // namespace lw::link::ui
