// The Preferences screen: program-wide switches, the printout heading lines and the data location.
#pragma once

#include <QDialog>
#include <map>

#include "app/preference_choices.h"
#include "app/session.h"
#include "base/prompter.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lw::app::ui {

class PreferencesScreen : public QDialog {
    Q_OBJECT
public:
    PreferencesScreen(Session& session, base::Prompter& prompter, QWidget* parent = nullptr);

    // Reads pref afresh and fills the controls.
    void load();
    // OK: true when the values were stored and the screen closed.
    bool ok();
    void restartTips();

    QComboBox* list(int sw) const;
    QComboBox* userLevel() const { return m_userLevel; }
    QLineEdit* heading(int i) const { return m_headings[static_cast<size_t>(i)]; }
    QLineEdit* path() const { return m_path; }
    QPushButton* testButton() const { return m_test; }
    QPushButton* calibrateButton() const { return m_calibrate; }

private:
    void setGraphColours();
    void build();
    files::Preferences edited() const;
    void applyEnabling();

    Session& m_session;
    base::Prompter& m_prompter;
    files::Preferences m_read;
    PreferencesAtOpen m_atOpen;
    std::map<int, QComboBox*> m_lists;
    QComboBox* m_userLevel = nullptr;
    std::array<QLineEdit*, 2> m_headings{};
    QLineEdit* m_path = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_calibrate = nullptr;
    bool m_ownAction = false;
};

} // namespace lw::app::ui
