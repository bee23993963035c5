// The chain and auto-optimise screen: rows of which spec to step, from where, to where and in what steps
// (menu 10), the combination count in the caption, and the criterion that ranks an auto-optimise. It
// stores its rows and hands the run to the shell.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/session.h"
#include "base/prompter.h"
#include "predict/chain_definition.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QVBoxLayout;

namespace lw::predict::ui {

class ChainScreen : public QDialog {
    Q_OBJECT
public:
    ChainScreen(app::Session& session, base::Prompter& prompter, ChainMode mode, QWidget* parent = nullptr);

    ChainMode mode() const { return m_mode; }
    // Copies menu 10 into the rows (and builds the adjustable spec list once).
    void activate();
    // Rows back into menu 10.
    void store();

    // Row behaviour, callable from tests.
    void chooseCategory(int row, int category);
    void chooseSpec(int row, int index);
    // A value box (start, end, step) or the target was left: range check, count, caption.
    void leaveField(int row, RowColumn column);
    // "Do Chain Calculation" / "Do Auto-Optimize" and OK: the checks, then the shell's run.
    bool startRun();

    // Runs the series (the shell fills it in): the screen is stored and hidden first.
    std::function<void(ChainMode)> runSeries;
    std::function<void(int topic, QWidget* parent)> showHelp;

    QComboBox* categoryList(int row) const { return m_rows[static_cast<size_t>(row)].category; }
    QComboBox* specList(int row) const { return m_rows[static_cast<size_t>(row)].spec; }
    QLineEdit* field(int row, RowColumn column) const;
    QComboBox* criterionList() const { return m_criterion; }
    QLineEdit* targetBox() const { return m_target; }
    QLabel* timerLabel() const { return m_timer; }
    QString helpText() const;
    const std::vector<AdjustableSpec>& adjustable() const { return m_adjustable; }

private:
    struct Row {
        QComboBox* category = nullptr;
        QComboBox* spec = nullptr;
        QLineEdit* current = nullptr;
        QLineEdit* start = nullptr;
        QLineEdit* end = nullptr;
        QLineEdit* step = nullptr;
        QLineEdit* count = nullptr;
        RowLimits limits;
        std::array<std::string, 3> entered; // start, end, step as last accepted
    };
    void build();
    void buildMenu(QVBoxLayout* outer, bool chain);
    void buildRows(QVBoxLayout* outer, bool chain);
    void addRow(QGroupBox* rowsBox, QGridLayout* grid, int r, const std::vector<std::string>& categories);
    void buildCriterion(QVBoxLayout* outer);
    void buildHelpBox(QVBoxLayout* outer);
    void buildButtons(QVBoxLayout* outer);
    void enableRows();
    void updateCount(int row);
    void updateCaption();
    void updateCriterion();
    void setHelp(int spec);
    std::vector<AdjustableSpec> itemsOf(int row) const;

    app::Session& m_session;
    base::Prompter& m_prompter;
    ChainMode m_mode;
    std::vector<AdjustableSpec> m_adjustable;
    bool m_built = false;
    bool m_filling = false;
    std::array<Row, kMaxOptimiseRows> m_rows{};
    std::vector<std::string> m_names; // menu-10 captions by spec
    std::vector<std::string> m_helps;
    QComboBox* m_criterion = nullptr;
    QLineEdit* m_target = nullptr;
    QLabel* m_timer = nullptr;
    QLabel* m_help = nullptr;
    QMenuBar* m_menu = nullptr;
};

} // namespace lw::predict::ui
