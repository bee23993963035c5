// Calculate Performance Conditions: the weather and how it was read, wind, track, starting-line rollout
// with its drawing, extra data to report and the special calculations of menu 6.
#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "app/conditions.h"
#include "app/session.h"
#include "base/prompter.h"
#include "platform/field_binder.h"
#include "platform/focus_closer.h"
#include "predict/chain_definition.h"
#include "spec/manual_pages.h"
#include "spec/spec_metadata.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lw::app::ui {

class RolloutDrawing;

class ConditionsScreen : public QDialog {
    Q_OBJECT
public:
    ConditionsScreen(Session& session, base::Prompter& prompter, QWidget* parent = nullptr);

    void activate();
    void store();
    void deactivate();
    void leaveBox(int spec);
    void chooseItem(int spec, int index);
    void spin(bool up);
    void chooseSpecial(int option);

    QLineEdit* edit(int spec) const { return m_fields.edit(spec); }
    QComboBox* list(int spec) const { return m_fields.list(spec); }
    QLabel* nameLabel(int spec) const { return m_fields.nameLabel(spec); }
    QLabel* rowLabel(int row) const { return row == 1 ? m_row1 : m_row2; }
    QLabel* rolloutLabel() const { return m_rolloutLabel; }
    QString helpText() const { return m_fields.helpText(); }
    QPushButton* weatherStationButton() const { return m_station; }

    // Calculate Performance (ET): stores, closes and runs a standard calculation.
    std::function<void()> runCalculation;
    // Auto Optimize and Chain Calcs: the chain screen in that mode (the shell fills it in).
    std::function<void(predict::ChainMode)> openChainScreen;
    // Keeps the screen from leaving while a window of its own has the activation.
    platform::FocusLossCloser& closer() { return *m_closer; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Adds the row of a spec at row; returns the next free row.
    int buildRow(QGridLayout* grid, int row, int spec, QWidget* parent);
    void fill();
    void applyWeatherMethod();
    void applyVisibility();
    void updateRows();
    void updateRollout(bool warn);
    std::string checkName(int spec) const;

    Session& m_session;
    base::Prompter& m_prompter;
    spec::ScreenMetadata m_meta;
    spec::ManualPages m_pages;
    platform::FieldBinder m_fields;
    std::map<int, std::string> m_helpOverride;
    std::map<int, int> m_listIndex;
    QLabel* m_row1 = nullptr;
    QLabel* m_row2 = nullptr;
    QPushButton* m_specialCalc = nullptr;
    QLabel* m_rolloutLabel = nullptr;
    QLabel* m_rolloutNote = nullptr;
    RolloutDrawing* m_drawing = nullptr;
    QToolButton* m_spinUp = nullptr;
    QToolButton* m_spinDown = nullptr;
    QToolButton* m_humidityCalc = nullptr;
    QPushButton* m_station = nullptr;
    std::array<QRadioButton*, 3> m_options{};
    QPushButton* m_autoOptimize = nullptr;
    QPushButton* m_chain = nullptr;
    QLabel* m_timer = nullptr;
    bool m_superWarned = false;
    platform::FocusLossCloser* m_closer = nullptr;
};

} // namespace lw::app::ui
