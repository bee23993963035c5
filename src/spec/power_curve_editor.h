// What the General Engine Specs and Engine Details screens do, without the screens: the power-curve table
// with its cell edits, sort, clean-up, scaling and clearing, the method list with its example link, the
// checks made on leaving, the details line, and the series their graphs draw. Screens copy controls in
// and out of an EngineEditor and show what it returns.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/prompter.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::app {
struct Session;
}

namespace lw::spec {

// Method list items (Engine spec 0).
enum EngineMethod {
    kMethodPeakHp = 0,
    kMethodPeakTorqueAndHp = 1,
    kMethodFullCurve = 2,
    kMethodPickExample = 3,
    kMethodNamedExample = 4
};

// The screen's table: the 14 stored rows and a hidden fifteenth that only the HP scaling touches.
constexpr int kScreenCurveRows = 15;
using CurveGrid = std::array<std::array<std::string, 3>, kScreenCurveRows>;

// Limits of a table cell by column (RPM, torque, HP).
struct CellLimits {
    const char* name;
    double minimum;
    double maximum;
};
const CellLimits& cellLimits(int column);

// A computed cell value: "####.#" below 100 in magnitude, else "####".
std::string curveNumber(double x);

// Which controls the enabling rule turns on.
struct EngineEnabling {
    bool peakTorque = false; // specs 2 and 3
    bool peakHp = false;     // specs 4 and 5
    bool fullCurve = false;  // graph, table, Clear, Load, Calculate, Print, Re-Sort
};
EngineEnabling engineEnabling(int effectiveMethod);

// The outcome of leaving a table cell.
struct CellEditResult {
    bool accepted = true; // false: the entry text is back and the cell gets the focus again
    bool changed = false; // the value changed: the graph is redrawn and the specs are marked changed
};

// One point of the torque/HP graph.
struct CurvePlotPoint {
    double rpm = 0;
    double torque = 0;
    double hp = 0;
};
struct CurvePlot {
    std::vector<CurvePlotPoint> points; // closing point first, then the rows by falling RPM
    double axisEndRpm = 0;              // the closing point's RPM; 0 when nothing is plotted
};
CurvePlot curvePlot(const CurveGrid& grid);

// A time trace of Engine Details: (time s, value) corners of a step or ramp line from 0 to 20 s.
struct TimeTrace {
    std::vector<std::pair<double, double>> points;
    double yMax = 100;
};
constexpr double kTraceEndSeconds = 20.0;
TimeTrace throttleStopTrace(const SpecTable& specs);
TimeTrace nitrousTrace(const SpecTable& specs);

// "Engine Details:  Power adjusted during run by...  Hood Scoop, Throttle Stop, Timed Nitrous", or "".
std::string engineDetailsLine(const SpecTable& specs);

// Engine Details: which specs the lists enable (by spec number 16..37), and which graphs show.
struct DetailsEnabling {
    std::array<bool, 38> spec{};
    bool firstStopColumn = false;
    bool secondStopColumn = false;
    bool nitrousHeadings = false;
    bool throttleGraph = false;
    bool nitrousGraph = false;
};
DetailsEnabling detailsEnabling(const SpecTable& specs);

// Captions of the General Engine Specs screen.
std::string engineCaption(const std::string& engineFile);
inline constexpr const char* kUntitledEngineCaption = "Engine Specs  [ Untitled ]";
inline constexpr const char* kFullCurveNote =
    "To activate the Full Power Curve features, select 'Specified Full Curve' from the Method of Describing "
    "Power Curve list (upper left corner of this screen)";
const char* cellHelpText(int column);

// The editing model of the General Engine Specs screen. It holds what the controls show (method list,
// entry boxes, rating list, table, comment) and works on the session for the hidden example cells,
// the unsaved-changes flag and the engine comment and file name.
class EngineEditor {
public:
    EngineEditor(app::Session& session, app::Prompter& prompter);

    // Fills the model from the session (activation).
    void load();
    // Writes specs 0..6, the comment and rows 0..13 back into the session.
    void store();

    // ---- What the controls show ----
    int methodIndex() const { return m_method; }
    int effectiveMethod() const;
    EngineEnabling enabling() const { return engineEnabling(effectiveMethod()); }
    const std::string& box(int spec) const { return m_boxes[static_cast<size_t>(spec)]; } // specs 1..5
    void setBox(int spec, std::string text) { m_boxes[static_cast<size_t>(spec)] = std::move(text); }
    int ratingIndex() const { return m_rating; }
    const std::string& comment() const { return m_comment; }
    void setComment(std::string text) { m_comment = std::move(text); }
    const CurveGrid& grid() const { return m_grid; }
    const std::string& cell(int row, int column) const {
        return m_grid[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    // Writes a cell without any check (the screen's control changing while the cell has the focus).
    void setCellText(int row, int column, std::string text) {
        m_grid[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(text);
    }
    std::string exampleName() const;
    std::string caption() const;

    // ---- Commands ----
    // Leaving a table cell holding text t that held t0 when it got the focus.
    CellEditResult editCell(int row, int column, const std::string& t, const std::string& t0);
    // Method list changed from the index it had to n. Returns false when the choice was item 3 (pick an
    // example): the list stays where it was and the caller opens the example chooser.
    bool changeMethod(int n);
    // After the example chooser picked an engine whose own method is exampleMethod.
    void setNamedExample(const std::string& name, int exampleMethod);
    // Rating list (spec 6) changed; false when the user kept the example and the old choice is back.
    bool changeRating(int n);
    // Entry box 1..5 left: the range check with the help file's limits and the example link.
    bool leaveBox(int spec, const std::string& entryText);
    // Add HP (add = true) or Reduce HP. False when cancelled.
    bool scalePower(bool add);
    // Re-Sort Power Curve Table.
    void sortTable();
    // Whether closing by the close box asks the clean-up question.
    bool needsCleanUp() const;
    // The close box: asks the clean-up question when needed and sorts on Yes.
    void closeBoxCleanUp();
    // Clear button; false when the user said No.
    bool clearTable();
    // File New; false unless the user said Yes.
    bool newEngine();
    // OK and leaving for the main screen: stores, then checks the peak RPMs. False keeps the screen open.
    bool okCheck();

    // Peak RPM check of method 1, as a prompt (nothing when the combination is possible).
    static std::optional<app::Prompt>
    impossibleRpmPrompt(int effectiveMethod, const std::string& rpmPeakTorque, const std::string& rpmPeakHp);

    double highestPlottedRpm() const { return m_highestRpm; }
    CurvePlot plot();

private:
    void breakLink();
    double val(int row, int column) const;
    void completeRow(int row, int column);

    app::Session& m_session;
    app::Prompter& m_prompter;
    int m_method = -1;
    std::array<std::string, 6> m_boxes; // index = spec 1..5
    int m_rating = -1;
    std::string m_comment;
    CurveGrid m_grid;
    double m_highestRpm = 0;
};

// What the engine screens keep for the whole program run.
struct EngineScreenState {
    std::string graphComment;              // default of the next printout's comment
    bool engineProgramNoticeShown = false; // the notice about a curve from the engine program, once per run
};

// The Load command (curve from the engine program): what to do first.
enum class CurveLoadStep {
    AskStartEngineProgram, // no transfer file: offer to start the engine program
    ReadTransferFile,      // the engine program started this program: read the file
    AskStartOrRead,        // a file is there but this program was started by hand
};
CurveLoadStep curveLoadStep(bool transferFileOpens, int startMode);
app::Prompt curveNotFoundPrompt();
app::Prompt engineProgramNotRunningPrompt();
// The notice on activation when the engine program started this program; nothing when none is due.
std::optional<app::Prompt> engineProgramNotice(int startMode, int methodIndex, bool beginnerLevel);
inline constexpr const char* kTransferFileName = "ENGCURVE.KVN";

// Prompts with their exact texts.
app::Prompt cellLimitPrompt(int column, const std::string& value);
app::Prompt tableLinkPrompt(const std::string& exampleName);
app::Prompt cleanUpPrompt();
app::InputPrompt scalePrompt(bool add);
app::Prompt clearPrompt(bool namedExample, const std::string& exampleName);
app::Prompt newEnginePrompt();
app::InputPrompt graphCommentPrompt(const std::string& previous);

} // namespace lw::spec
