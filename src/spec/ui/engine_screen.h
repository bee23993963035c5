// The General Engine Specs screen: the method of describing the power curve, the peak figures, the
// 14-row power-curve table with its live torque and HP graph, the engine comment and the engine file
// commands. The editing rules live in the core's EngineEditor; this screen shows and forwards.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "app/engine_editor.h"
#include "app/session.h"
#include "base/prompter.h"
#include "platform/focus_closer.h"
#include "spec/power_curve_editor.h"
#include "spec/spec_metadata.h"
#include "spec/ui/calculator_hook.h"
#include "spec/ui/example_hook.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QToolButton;

namespace lw::platform {
class ChartView;
}

namespace lw::spec::ui {

class EngineDetailsScreen;

// Draws the power-curve graph of a table onto a chart (the screen and the printout share it).
void drawCurveGraph(platform::ChartView& chart, const CurvePlot& plot, bool thickLines);

class EngineScreen : public QDialog {
    Q_OBJECT
public:
    EngineScreen(app::Session& session, base::Prompter& prompter, QWidget* parent = nullptr);
    ~EngineScreen() override;

    void activate();
    void store();
    // The screen lost the focus: store, and unless a child window is open, check and close.
    void deactivate();
    void ok();
    // The window's close box, as the user clicks it.
    void closeBox();

    // Commands, as the menus and buttons run them.
    void chooseMethod(int index);
    void chooseRating(int index);
    void leaveBox(int spec);
    void leaveCell(int row, int column);
    void clearTable();
    void newEngine();
    void scalePower(bool add);
    void sortTable();
    void loadFromEngineProgram();
    void openEngineFile(bool examples);
    void saveEngine();
    void saveEngineAs();
    EngineDetailsScreen* openDetails();
    // Print: asks for the comment, then prints the page. printPage draws it onto any printer or PDF.
    void print();
    void printPage(QPrinter& printer, const QString& comment);

    // The engine file list and the Save As name box belong to the file screens; whoever opens this screen
    // fills these in (the program with the real screens, tests with scripts). openFileList shows the list of
    // saved engines, or of the example engines, and says whether a file was opened.
    std::function<bool(EngineScreen& screen, bool examples)> openFileList;
    std::function<void(EngineScreen& screen)> openNameBox;
    // The "Switch to Engine Program" screen, from the Load command (the shell fills it in).
    std::function<void(EngineScreen& screen)> openSwitchScreen;
    // The calculator buttons here and on Engine Details (the calculator screen is the calculators' room).
    CalculatorOpener openCalculator;
    // Get Example, Save Example and the method list's "pick an example" (the shell fills it in).
    ExampleOpener openExamples;
    void getExample();
    void saveExample();

    QComboBox* methodList() const { return m_method; }
    QComboBox* ratingList() const { return m_rating; }
    QLineEdit* box(int spec) const { return m_boxes[static_cast<size_t>(spec)]; }
    QLineEdit* cell(int row, int column) const {
        return m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    QPlainTextEdit* commentBox() const { return m_comment; }
    QLabel* detailsLine() const { return m_detailsLine; }
    QLabel* fullCurveNote() const { return m_note; }
    platform::ChartView* graph() const { return m_graph; }
    QPushButton* clearButton() const { return m_clear; }
    QString helpText() const;
    const app::EngineEditor& editor() const { return *m_editor; }
    // Keeps the screen from leaving while a window of its own has the activation.
    platform::FocusLossCloser& closer() { return *m_closer; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    QWidget* buildLeft();
    QWidget* buildRight();
    void fill();
    void fillTable();
    void fillMethodList();
    void applyEnabling();
    void redrawGraph();
    void refreshDetailsLine();
    void showHelp(const QString& text);
    void calculator(int number);
    void notYetAvailable();
    void reloadFromSession();
    bool openThroughFileList(bool examples);

    app::Session& m_session;
    base::Prompter& m_prompter;
    std::unique_ptr<app::EngineEditor> m_editor;
    ScreenMetadata m_meta;
    QComboBox* m_method = nullptr;
    QComboBox* m_rating = nullptr;
    std::array<QLineEdit*, 6> m_boxes{};
    std::array<QLabel*, 7> m_names{};
    std::array<QToolButton*, 6> m_calcs{};
    std::array<std::array<QLineEdit*, 3>, kCurveRows> m_cells{};
    std::vector<QLabel*> m_headings;
    QPlainTextEdit* m_comment = nullptr;
    QLabel* m_detailsLine = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_help = nullptr;
    platform::ChartView* m_graph = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_calculate = nullptr;
    QAction* m_loadMenu = nullptr;
    QAction* m_loadFileMenu = nullptr;
    QAction* m_resort = nullptr;
    QAction* m_calcMenu = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<EngineDetailsScreen> m_details;
    std::string m_entryText;
    bool m_filling = false;
    bool m_checking = false;
    bool m_closing = false;
    bool m_okClose = false;
    bool m_closeBox = false;
    platform::FocusLossCloser* m_closer = nullptr;
};

// Opens the screen for the main screen's Engine button.
EngineScreen* openEngineScreen(app::Session& session, base::Prompter& prompter, QWidget* parent);

} // namespace lw::spec::ui
