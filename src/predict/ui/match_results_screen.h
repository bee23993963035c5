// "Modifications Required to Match your Performance": the performance the new specs give against the one
// entered, the old and new specs, and the choice to keep them or return to the old ones. Modal.
#pragma once

#include <QDialog>

#include "predict/match_forms.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace lw::predict::ui {

class MatchResultsScreen : public QDialog {
    Q_OBJECT
public:
    MatchResultsScreen(const MatchReport& report, QWidget* parent = nullptr);

    QTableWidget* performanceTable() const { return m_top; }
    QTableWidget* specTable() const { return m_specs; }
    QLabel* noteLabel() const { return m_note; }
    QPushButton* keepButton() const { return m_keep; }
    QPushButton* returnButton() const { return m_return; }

private:
    QTableWidget* m_top = nullptr;
    QTableWidget* m_specs = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_keep = nullptr;
    QPushButton* m_return = nullptr;
};

} // namespace lw::predict::ui
