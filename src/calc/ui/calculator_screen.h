// The spec calculator screen: one small window for every calculator, built from its definition file. The
// results sit in a column at the top, then the description box and the input groups; the core's calculator
// decides every result, caption, limit and enabled state, and this screen shows them and forwards the
// user's entries.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "app/session.h"
#include "base/prompter.h"
#include "calc/calculator.h"
#include "results/graph_model.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QVBoxLayout;

namespace lw::calc::ui {

class CalculatorScreen : public QDialog {
    Q_OBJECT
public:
    // rearAxle: calculator 16 opened from the rear lift coefficient.
    // windMonitored: the station's wind setting when the opener holds an unsaved one (Preferences).
    // chainGraph: the graph set-up (calculator 10) in its chain form, with that result chosen.
    CalculatorScreen(app::Session& session, base::Prompter& prompter, int number, bool rearAxle = false,
                     QWidget* parent = nullptr, std::optional<bool> windMonitored = std::nullopt,
                     std::optional<int> chainGraph = std::nullopt);

    // What the user does: leave number box n (after typing in it), choose an item of list n, the commands.
    // False when the entry was refused.
    bool leaveBox(int n);
    void chooseItem(int n, int index);
    // Marks or clears item index of the multi-select list n.
    void markItem(int n, int index, bool on);
    void useCalcValue();
    void openHelp();
    void print();
    void printPage(QPrinter& printer, const QString& comment);
    void cancel();
    // Fills input n from a text as the user would (a list takes an item index); false when refused.
    bool enter(int n, const QString& value);

    QLineEdit* box(int n) const { return m_boxes[static_cast<size_t>(n - 1)]; }
    QComboBox* list(int n) const { return m_lists[static_cast<size_t>(n - 1)]; }
    QListWidget* multiList(int n) const { return m_multi[static_cast<size_t>(n - 1)]; }
    QLabel* inputCaption(int n) const { return m_captions[static_cast<size_t>(n - 1)]; }
    QLabel* resultName(int r) const { return m_resultNames[static_cast<size_t>(r - 1)]; }
    QLabel* resultValue(int r) const { return m_resultValues[static_cast<size_t>(r - 1)]; }
    QLabel* description() const { return m_description; }
    QGroupBox* group(int g) const { return m_groups[static_cast<size_t>(g)]; }
    QPushButton* useButton() const { return m_use; }
    const CalcForm& form() const { return m_form; }
    int number() const { return m_form.number; }
    // The graph set-up (calculator 10): the set-up it starts from, and what Make Graph chose.
    void setGraphSetup(const results::GraphSetup& current);
    const std::optional<results::GraphSetup>& madeGraph() const { return m_madeGraph; }
    // The chain form's choice once Make Graph accepted it.
    std::optional<int> madeChainGraph() const { return m_madeChainGraph; }
    // The help window belongs to the spec screens' room; whoever opens this screen fills this in. It opens
    // help topic `topic` over `over`, with captionSuffix added to its caption.
    std::function<void(QWidget& over, int topic, const QString& captionSuffix)> openHelpWindow;
    // How long the screen takes no input after a first result appears (tests set 0).
    int pauseMs = 1000;

signals:
    // Use Calc Value stored something; the opener refreshes its controls.
    void valueStored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // The screen's parts, top to bottom; their creation order is the tab order.
    void buildResults(QVBoxLayout* outer);
    void buildDescription(QVBoxLayout* outer);
    void buildInputGroups(QVBoxLayout* outer);
    void buildInput(QGroupBox* box, QGridLayout* grid, int i, int n);
    void buildButtons(QVBoxLayout* outer);
    void refresh();
    void afterRecompute(bool firstResult);
    int inputOf(const QObject* w) const;
    bool leaveFocusedBox();

    app::Session& m_session;
    base::Prompter& m_prompter;
    CalcEnvironment m_env;
    CalcForm m_form;
    std::array<QLineEdit*, kMaxInputs> m_boxes{};
    std::array<QComboBox*, kMaxInputs> m_lists{};
    std::array<QListWidget*, kMaxInputs> m_multi{};
    std::array<QLabel*, kMaxInputs> m_captions{};
    std::array<QString, kMaxInputs> m_focusText;
    std::vector<QLabel*> m_resultNames;
    std::vector<QLabel*> m_resultValues;
    std::vector<QGroupBox*> m_groups;
    QGroupBox* m_descriptionBox = nullptr;
    QLabel* m_description = nullptr;
    QWidget* m_buttons = nullptr;
    QPushButton* m_use = nullptr;
    results::GraphSetup m_graphCurrent = results::defaultGraphSetup();
    std::optional<results::GraphSetup> m_madeGraph;
    std::optional<int> m_madeChainGraph;
    QElapsedTimer m_paused;
    int m_pauseFor = 0;
    bool m_closing = false;
    bool m_checking = false;
};

// Opens calculator number for a screen (non-modal, deleted when closed); closes any calculator open before.
CalculatorScreen* openCalculatorScreen(app::Session& session, base::Prompter& prompter, int number,
                                       bool rearAxle, QWidget* parent,
                                       std::optional<bool> windMonitored = std::nullopt);

} // namespace lw::calc::ui
