// "Modifications Required to Match your Performance": the performance the new specs give against the one
// entered, the old and new specs, and the choice to keep them or return to the old ones. Modal.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "predict/match_forms.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace lw::predict::ui {

class MatchResultsScreen : public QDialog {
    Q_OBJECT
public:
    // predictOwnRace, when given, runs the new specs with the vehicle's own race length and shift RPMs and
    // answers the time slip (empty when the run was not made); the screen then offers it.
    MatchResultsScreen(const MatchReport& report, std::function<std::string()> predictOwnRace = {},
                       QWidget* parent = nullptr);

    QTableWidget* performanceTable() const { return m_top; }
    QTableWidget* specTable() const { return m_specs; }
    QLabel* noteLabel() const { return m_note; }
    QPushButton* keepButton() const { return m_keep; }
    QPushButton* returnButton() const { return m_return; }
    QPushButton* predictButton() const { return m_predict; }
    QPlainTextEdit* predictedSlip() const { return m_slip; }
    void showOwnRace();

private:
    QTableWidget* m_top = nullptr;
    QTableWidget* m_specs = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_keep = nullptr;
    QPushButton* m_return = nullptr;
    QPushButton* m_predict = nullptr;
    QPlainTextEdit* m_slip = nullptr;
    std::function<std::string()> m_predictOwnRace;
};

} // namespace lw::predict::ui
