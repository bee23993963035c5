// The Dial In and Throttle Stop prediction screen: the previous runs and the coming run in columns of
// weather, wind and time-slip figures, the result in large type, and the menus that clear, copy and
// advance columns, open and save the kind's files, print the screen and switch the throttle stop between
// one and two previous runs.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "app/session.h"
#include "base/prompter.h"
#include "platform/field_binder.h"
#include "platform/focus_closer.h"
#include "predict/prediction_menu.h"
#include "predict/prediction_run.h"
#include "spec/spec_metadata.h"
#include "weather/readings.h"

class QAction;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace lw::predict::ui {

class PredictionScreen : public QDialog {
    Q_OBJECT
public:
    PredictionScreen(app::Session& session, base::Prompter& prompter, PredictionKind kind,
                     QWidget* parent = nullptr);

    PredictionKind kind() const { return m_kind; }
    // Loads every field from the menu (and the throttle-stop mode from its result cell).
    void activate();
    // Stores the fields, the comment and the throttle-stop mode into the menu.
    void store();

    // Update Prediction: the runs and the result label. live: the weather screen's refresh (no history).
    PredictionOutcome predict(bool live = false);
    void clearResult();
    QString resultText() const;

    // Menu commands.
    void newEntries();
    void openFile();
    bool save();
    void saveAs();
    bool print();
    void clearPart(ClearPart part);
    void copyColumn(Column from, Column to);
    void advance(bool all, Column from);
    void setOneRun(bool oneRun);
    bool oneRun() const;
    QString factorCaption() const;
    void showOneRunHelp();
    void openWeatherStation();
    void openHumidityCalculator(Column column);

    // The weather screen's load into a column (its fields and, unless screenOnly, the menu too).
    void loadWeather(Column column, const std::vector<weather::ColumnText>& texts, bool screenOnly);

    QLineEdit* edit(int spec) const { return m_fields.edit(spec); }
    QComboBox* list(int spec) const { return m_fields.list(spec); }
    QLabel* nameLabel(int spec) const { return m_fields.nameLabel(spec); }
    QLabel* resultLabel() const { return m_result; }
    QLabel* sixtyFtNote() const { return m_sixtyNote; }
    QPlainTextEdit* commentBox() const { return m_comment; }
    QString helpText() const { return m_fields.helpText(); }
    QAction* findAction(const QString& name) const;

    // Hooks the shell fills: the kind's file list and name box (true when a file was read / saved), the
    // calculator screen (stored runs after Use Calc Value), the weather screen, the help viewer.
    std::function<bool(PredictionScreen&)> openFileList;
    std::function<bool(PredictionScreen&)> openNameBox;
    std::function<void(PredictionScreen&, int number, std::function<void()> stored)> openCalculator;
    std::function<void(PredictionScreen&)> openWeather;
    std::function<void(PredictionScreen&, int topic)> showHelp;
    // The calculation progress window of an Update (its Cancel stops the prediction); closed at the end.
    std::function<sim::RunObserver*(PredictionScreen&)> showProgress;
    std::function<void()> closeProgress;
    // Runs instead of the real simulation (tests).
    sim::RunFunction runFunction;
    std::optional<app::CalcPersistence> persistence;

    // Keeps the screen from leaving while a window of its own has the activation.
    platform::FocusLossCloser& closer() { return *m_closer; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus(QMenuBar* bar);
    QWidget* buildColumns();
    // The column groups, in creation (and tab) order.
    QGroupBox* buildRunsGroup(QWidget* body, bool ts);
    int addRunRows(QGroupBox* runs, QGridLayout* grid, bool ts);
    QGroupBox* buildPredictedGroup(QWidget* body);
    QGroupBox* buildGeneralGroup(QWidget* body);
    QLineEdit* numberEdit(int s, QWidget* parent);
    QComboBox* listEdit(int s, QWidget* parent);
    void fill();
    void applyWeatherMethod();
    void applyLayout();
    void leaveBox(int spec);
    void chooseItem(int spec, int index);
    void userEdited();
    void deactivate();
    void refreshCaption();
    std::string helpFor(int spec) const;
    bool confirm(const std::string& title, const std::string& text, bool noDefault);
    std::string fieldText(int spec) const;

    app::Session& m_session;
    base::Prompter& m_prompter;
    PredictionKind m_kind;
    int m_menu;
    spec::ScreenMetadata m_meta;
    platform::FieldBinder m_fields;
    std::map<int, int> m_listIndex;
    std::optional<double> m_shownFactor;

    QLabel* m_result = nullptr;
    QLabel* m_resultCaption = nullptr;
    QPushButton* m_resultButton = nullptr;
    QLabel* m_runNote = nullptr;
    QLabel* m_sixtyNote = nullptr;
    QLabel* m_factorLabel = nullptr;
    QGroupBox* m_run1Box = nullptr;
    QGroupBox* m_run2Box = nullptr;
    QWidget* m_run1Fields = nullptr;
    QWidget* m_factorRow = nullptr;
    std::array<QToolButton*, 3> m_humidityButtons{};
    QPlainTextEdit* m_comment = nullptr;
    QMenu* m_options = nullptr;
    QAction* m_useTwo = nullptr;
    QAction* m_useOne = nullptr;
    QAction* m_factorItem = nullptr;
    std::map<QString, QAction*> m_actions;
    bool m_oneRun = false;
    bool m_predicting = false;
    platform::FocusLossCloser* m_closer = nullptr;
};

} // namespace lw::predict::ui
