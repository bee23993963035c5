// The main screen: menu bar, toolbar, the spec buttons with their summary labels, the vehicle comment,
// instant help and the caption; first activation runs the start-up steps, closing runs the exit sequence.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>

#include "app/session.h"
#include "base/prompter.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QAction;
class QMenu;

namespace lw::app::ui {

class MainScreen : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        // Off for tests and screenshots: notices are kept in lastNotice() instead of shown, and the
        // program is not ended by the exit sequence.
        bool interactive = true;
        // Run the start-up steps (settings files, working copy) on the first activation.
        bool runStartUp = true;
    };

    MainScreen(Session& session, base::Prompter& prompter, Options options, QWidget* parent = nullptr);
    ~MainScreen() override;

    // Every activation: the first one runs the start-up steps and notices; every one refreshes the
    // caption, the comment box, the return button and the summary labels.
    void activate();
    bool started() const { return m_started; }

    // File, Exit: true when the program ends.
    bool exitProgram();

    void refreshSummaries();
    QString summaryText(int i) const;
    QString instantHelp() const;
    void setInstantHelp(const QString& text);
    QPlainTextEdit* commentBox() const { return m_comment; }
    // Copies the comment box into the vehicle comment (CR LF line ends, as files keep them).
    void copyComment();
    QPushButton* specButton(int i) const { return m_specButtons[static_cast<size_t>(i)]; }
    QAction* findAction(const QString& name) const;
    const QString& lastNotice() const { return m_lastNotice; }

    // Opens spec button i (0 Engine .. 4 Driving, 5 Calculate Performance).
    void openSpecButton(int i);
    void openPreferences();
    void openHelp();
    void closeSpecScreens();
    // The spec-menu or other screen opened last (for tests and screenshots).
    QWidget* openScreen() const { return m_openScreen; }

    // The run: the run button, Calc ET and the conditions screen's Calculate button call this.
    std::function<void()> runCalculation;
    // File Open and Save As (and the Open toolbar button); the library screens install these.
    std::function<void()> openVehicle;
    std::function<void()> saveVehicleAs;
    // The toolbar's Match command; the shell's match commands install it.
    std::function<void()> openMatch;
    // File, Import Data Logger File; the shell's link commands install it.
    std::function<void()> importLoggerFile;
    // Back to the engine program (the Motorvex button and menu, the end of the exit sequence).
    std::function<void(bool askRestart)> returnToEngineProgram;
    // The Dial In (0) and Throttle Stop (1) screens, after the accuracy question; the shell installs it.
    std::function<QWidget*(int which)> openPrediction;
    // Ends the program after a completed exit sequence.
    std::function<void()> endProgram;

    Session& session() { return m_session; }
    base::Prompter& prompter() { return m_prompter; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildCentre();
    void firstActivation();
    void showNotice(const QString& title, const QString& text);
    void notYetAvailable();
    void openFromFloppy();
    void saveToFloppyDisk();
    void onSaveButton();
    void calculate();
    void saveSameName();
    void predictionFeature(int which);
    void showManual();
    void showReadme();
    void showWindowsCommandsDemo();
    void trackScreen(QWidget* w);
    // Tracks and brings up a screen a command opened; none (a build without it) says so.
    void showScreen(QWidget* w);

    Session& m_session;
    base::Prompter& m_prompter;
    Options m_options;
    bool m_started = false;
    bool m_exiting = false;
    bool m_beginnerNoticeShown = false;
    std::array<bool, 2> m_accuracyAsked{};
    QString m_lastNotice;
    QString m_pendingNotice;
    bool m_noticePending = false;
    QPlainTextEdit* m_comment = nullptr;
    QLabel* m_help = nullptr;
    std::array<QPushButton*, 6> m_specButtons{};
    std::array<QLabel*, 5> m_summaries{};
    QAction* m_returnAction = nullptr;
    QAction* m_returnMenu = nullptr;
    QAction* m_openFloppy = nullptr;
    QAction* m_saveFloppy = nullptr;
    std::map<QString, QAction*> m_actions;
    QPointer<QWidget> m_openScreen;
    std::vector<QPointer<QWidget>> m_screens;
    bool m_fillingComment = false;
};

} // namespace lw::app::ui
