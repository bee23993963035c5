// The Centrifugal Clutch Specs screen: up to three clutch set-ups built from arms of the clutch-arm
// database, their plate force or torque against RPM beside the engine's torque, the text report, and the
// set-up in use turned into the Transmission menu's clutch specs when the screen closes.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <map>

#include "app/session.h"
#include "base/prompter.h"
#include "files/clutch_arms.h"
#include "platform/field_binder.h"
#include "sim/centrifugal_clutch.h"
#include "spec/spec_metadata.h"
#include "spec/ui/calculator_hook.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lw::platform {
class ChartView;
}

namespace lw::spec::ui {

// What Graph Big hands to the big graph screen.
struct ClutchBigGraph {
    std::string title;                    // "Torque in ft lbs" or "Force in pounds"
    std::string titleText;                // per set-up its comment line and its arm, CR between lines
    std::vector<std::string> seriesNames; // per set-up, then "Eng Torque"
    sim::ClutchTable table;
};

class ClutchScreen : public QDialog {
    Q_OBJECT
public:
    ClutchScreen(app::Session& session, base::Prompter& prompter, QWidget* parent = nullptr);
    ~ClutchScreen() override;

    // Reads the help file and the arm database and fills the screen from the spec table.
    void activate();
    // Store steps: the cells 30..64, the question about an unready set-up, the clutch specs. False when
    // the user chose to keep the screen open.
    bool store();
    void leaveBox(int spec);
    void chooseItem(int spec, int index);
    // Report menu (step 100, 250, 500 or 1000): writes \clutch.doc and shows it.
    void report(int step);
    void graphBig();
    void saveArm(int setup);
    void calculator(int setup);
    void setStartRpm();
    void setEndRpm();
    void setKind(bool torque);
    void setEngineCurve(bool included);
    // Prints the screen as it looks, on the chosen printer or PDF file; false when nothing was printed.
    bool printScreen();

    // Hooks the shell fills in: calculators 21-23, the document viewer and the big graph screen.
    CalculatorOpener openCalculator;
    std::function<void(QWidget& over, const std::string& title, const std::string& text)> openDocument;
    std::function<void(QWidget& over, const ClutchBigGraph& graph)> openBigGraph;

    QLineEdit* edit(int spec) const { return m_fields.edit(spec); }
    QComboBox* list(int spec) const { return m_fields.list(spec); }
    QLabel* nameLabel(int spec) const { return m_fields.nameLabel(spec); }
    QString helpText() const { return m_fields.helpText(); }
    platform::ChartView* graph() const { return m_graph; }
    QGroupBox* graphFrame() const { return m_graphFrame; }
    QLabel* ringNote() const { return m_ringNote; }
    QLabel* lockUpLabel(int setup) const { return m_lockUp[static_cast<size_t>(setup - 1)]; }
    QLabel* heading(int setup) const { return m_headings[static_cast<size_t>(setup - 1)]; }
    QPushButton* saveButton(int setup) const { return m_save[static_cast<size_t>(setup - 1)]; }
    QPushButton* calcButton(int setup) const { return m_calc[static_cast<size_t>(setup - 1)]; }
    QGroupBox* userSection() const { return m_userBox; }
    QMenu* optionsMenu() const { return m_options; }
    const sim::ClutchComparison& comparison() const { return m_comparison; }
    const files::ClutchArmLoad& arms() const { return m_load; }
    // The Options menu's captions and checks as opening it shows them.
    void refreshOptions();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    void fill();
    void loadArms(int changedSetup);
    void recompute();
    void redrawGraph();
    void storeCells();
    std::array<int, 3> shownArms() const;
    std::optional<double> askRpm(bool start);
    sim::StallContext curveContext() const;

    app::Session& m_session;
    base::Prompter& m_prompter;
    ScreenMetadata m_meta;
    ScreenMetadata m_fileMeta; // as the help file gives it, before an arm narrows a ring height
    platform::FieldBinder m_fields;
    files::ClutchArmLoad m_load;
    sim::ClutchComparison m_comparison;
    std::map<int, int> m_listIndex;
    std::array<QLabel*, 3> m_headings{};
    std::array<QLabel*, 3> m_lockUp{};
    std::array<QPushButton*, 3> m_save{};
    std::array<QPushButton*, 3> m_calc{};
    std::array<QLabel*, 3> m_descriptionLabels{};
    QLabel* m_lockUpCaption = nullptr;
    QGroupBox* m_userBox = nullptr;
    QGroupBox* m_graphFrame = nullptr;
    platform::ChartView* m_graph = nullptr;
    QLabel* m_ringNote = nullptr;
    QMenu* m_options = nullptr;
    std::array<QAction*, 6> m_optionActions{};
    bool m_childOpen = false;
};

// Opens the screen over the Transmission menu and fills it.
ClutchScreen* openClutchScreen(app::Session& session, base::Prompter& prompter, QWidget* parent);

} // namespace lw::spec::ui
