// One screen for every spec menu built from data: names, help tags and limits from the menu's help file,
// list items from its list files, and each menu's own rules from the core. It copies the menu's cells
// into its controls when activated and back when it closes or loses the focus.
#pragma once

#include <QDialog>
#include <QPointer>
#include <map>
#include <vector>

#include "app/session.h"
#include "base/prompter.h"
#include "platform/field_binder.h"
#include "platform/focus_closer.h"
#include "sim/menu_figures.h"
#include "spec/menu_rules.h"
#include "spec/spec_metadata.h"
#include "spec/ui/calculator_hook.h"
#include "spec/ui/clutch_screen.h"
#include "spec/ui/example_hook.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lw::spec::ui {

struct SpecGroup {
    const char* title;
    std::vector<int> specs;
    int column = 0;
};

struct SpecMenuDescriptor {
    int menu = 0;
    int screen = 0; // help and instant-help screen number
    const char* caption = "";
    HelpScreen help = HelpScreen::Transmission;
    std::vector<SpecGroup> groups;
    std::map<int, int> calculators; // spec -> calculator number
    bool examples = true;           // has Get Example and Save Example
};

const SpecMenuDescriptor& transmissionMenu();
const SpecMenuDescriptor& bodyMenu();
const SpecMenuDescriptor& tiresMenu();
const SpecMenuDescriptor& drivingMenu();

class SpecMenuScreen : public QDialog {
    Q_OBJECT
public:
    SpecMenuScreen(app::Session& session, base::Prompter& prompter, const SpecMenuDescriptor& descriptor,
                   QWidget* parent = nullptr);

    // Fills the controls from the spec table (the unsaved-changes flag is left as it was).
    void activate();
    // Copies the controls into the spec table.
    void store();
    // The screen lost the focus to another window: store, and close unless a child window is open.
    void deactivate();
    // Runs the check of an entry box being left (what losing its focus does).
    void leaveBox(int spec);
    // What choosing item index of a list does (as the user choosing it).
    void chooseItem(int spec, int index);
    // OK (back).
    void ok();

    QLineEdit* edit(int spec) const { return m_fields.edit(spec); }
    QComboBox* list(int spec) const { return m_fields.list(spec); }
    QLabel* nameLabel(int spec) const { return m_fields.nameLabel(spec); }
    QString helpText() const { return m_fields.helpText(); }
    QGroupBox* group(int i) const { return m_groups[static_cast<size_t>(i)]; }
    QLabel* noteLabel() const { return m_note; }
    QLabel* panelCaption() const { return m_panel; }
    int menu() const { return m_desc.menu; }
    // The calculator buttons; the shell fills it in.
    CalculatorOpener openCalculator;
    // Get Example, Save Example and the pick-an-example items; the shell fills it in.
    ExampleOpener openExamples;
    // Get Example and Save Example, as the menu runs them.
    void getExample();
    void saveExample();
    // Keeps the screen from leaving while a window of its own has the activation.
    platform::FocusLossCloser& closer() { return *m_closer; }
    // The shell gives the centrifugal clutch screen its document viewer and big graph.
    std::function<void(ClutchScreen&)> prepareClutchScreen;
    // See Centrifugal Clutch Details.
    ClutchScreen* openCentrifugalDetails();
    // The calculator button of spec 7 of a clutch: the centrifugal force for a wanted lock-up RPM.
    void searchCentrifugalForce();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    void fill();
    void applyRules();
    void rebuildList(int spec);
    void refreshMeanings();
    void runExampleWindows(const app::ExampleChoices& choices, bool save);
    void openHelp();
    void calculator(int spec);
    bool isPickItem(int spec, int index) const;
    void afterChange(int spec);
    // Before a member of an active example link changes: asks the link question; Yes breaks the link (true),
    // No leaves everything as it was (false). No link: true.
    bool confirmLinkBreak(int spec);
    void weightQuestion();
    sim::StallContext stallContext() const;
    void showStall();
    void stallEntered(const std::string& typed, const std::string& entry);
    const SpecMeta& meta(int spec) const { return m_meta.at(spec); }

    app::Session& m_session;
    base::Prompter& m_prompter;
    SpecMenuDescriptor m_desc;
    ScreenMetadata m_meta;
    platform::FieldBinder m_fields;
    std::map<int, QToolButton*> m_calcButtons;
    std::map<int, int> m_listIndex;
    std::vector<QGroupBox*> m_groups;
    QLabel* m_note = nullptr;
    QLabel* m_panel = nullptr;
    QPushButton* m_centrifugal = nullptr;
    platform::FocusLossCloser* m_closer = nullptr;
};

// Opens the screen of menu 2..5 for the main screen (Wheels/Tires remembers the wheel weights first).
SpecMenuScreen* openSpecMenu(app::Session& session, base::Prompter& prompter, int menu, QWidget* parent);

} // namespace lw::spec::ui
