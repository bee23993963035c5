// The Engine Details screen: hood scoop, engine inertia, throttle stops and timed nitrous, with the
// throttle-stop and nitrous time graphs over the first 20 seconds of the run.
#pragma once

#include <QDialog>
#include <map>
#include <memory>

#include "app/prompter.h"
#include "app/session.h"
#include "spec/spec_metadata.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QToolButton;

namespace lw::platform {
class ChartView;
}

namespace lw::spec::ui {

class EngineDetailsScreen : public QDialog {
    Q_OBJECT
public:
    EngineDetailsScreen(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    ~EngineDetailsScreen() override;

    void activate();
    void store();
    void chooseItem(int spec, int index);
    void leaveBox(int spec);
    // Prints the screen as it looks onto any printer or PDF.
    void printScreen(QPrinter& printer);

    QLineEdit* edit(int spec) const;
    QComboBox* list(int spec) const;
    QLabel* nameLabel(int spec) const;
    platform::ChartView* throttleGraph() const { return m_throttleGraph; }
    platform::ChartView* nitrousGraph() const { return m_nitrousGraph; }
    QString helpText() const;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fill();
    void applyEnabling();
    void redrawGraphs();
    void showTag(int spec);
    QWidget* control(int spec) const;

    app::Session& m_session;
    app::Prompter& m_prompter;
    ScreenMetadata m_meta;
    std::map<int, QLineEdit*> m_edits;
    std::map<int, QComboBox*> m_lists;
    std::map<int, QLabel*> m_names;
    std::map<int, QToolButton*> m_calcs;
    std::map<int, std::string> m_entryText;
    std::vector<QLabel*> m_stopHeadings;  // "1st Stop", "2nd Stop"
    std::vector<QLabel*> m_stageHeadings; // "Start Time", "HP Rating"
    platform::ChartView* m_throttleGraph = nullptr;
    platform::ChartView* m_nitrousGraph = nullptr;
    QLabel* m_help = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    bool m_filling = false;
    bool m_checking = false;
    bool m_closing = false;
};

} // namespace lw::spec::ui
