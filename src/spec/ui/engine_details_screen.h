// The Engine Details screen: hood scoop, engine inertia, throttle stops and timed nitrous, with the
// throttle-stop and nitrous time graphs over the first 20 seconds of the run.
#pragma once

#include <QDialog>
#include <map>

#include "app/session.h"
#include "base/prompter.h"
#include "platform/field_binder.h"
#include "spec/spec_metadata.h"
#include "spec/ui/calculator_hook.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace lw::platform {
class ChartView;
}

namespace lw::spec::ui {

class EngineDetailsScreen : public QDialog {
    Q_OBJECT
public:
    EngineDetailsScreen(app::Session& session, base::Prompter& prompter, QWidget* parent = nullptr);
    ~EngineDetailsScreen() override;

    void activate();
    // The calculator buttons; the shell fills it in (through the General Engine Specs screen).
    CalculatorOpener openCalculator;
    void store();
    void chooseItem(int spec, int index);
    void leaveBox(int spec);
    // Prints the screen as it looks, on the chosen printer or PDF file; false when nothing was printed.
    bool printScreen();

    QLineEdit* edit(int spec) const { return m_fields.edit(spec); }
    QComboBox* list(int spec) const { return m_fields.list(spec); }
    QLabel* nameLabel(int spec) const { return m_fields.nameLabel(spec); }
    platform::ChartView* throttleGraph() const { return m_throttleGraph; }
    platform::ChartView* nitrousGraph() const { return m_nitrousGraph; }
    QString helpText() const { return m_fields.helpText(); }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void fill();
    void applyEnabling();
    void redrawGraphs();

    app::Session& m_session;
    base::Prompter& m_prompter;
    ScreenMetadata m_meta;
    platform::FieldBinder m_fields;
    std::map<int, QToolButton*> m_calcs;
    std::vector<QLabel*> m_stopHeadings;  // "1st Stop", "2nd Stop"
    std::vector<QLabel*> m_stageHeadings; // "Start Time", "HP Rating"
    platform::ChartView* m_throttleGraph = nullptr;
    platform::ChartView* m_nitrousGraph = nullptr;
};

} // namespace lw::spec::ui
