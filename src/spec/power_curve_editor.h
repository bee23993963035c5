// What the General Engine Specs and Engine Details screens do, without the screens: the power-curve table
// with its cell edits, sort, clean-up, scaling and clearing, the method list with its example link, the
// checks made on leaving, the details line, and the series their graphs draw. Screens copy controls in
// and out of an EngineEditor and show what it returns.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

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
    double closingRpm = 0;              // 0 when nothing is plotted
    // What is drawn: the rows with torque, by falling RPM, as data; and from the highest row with power to
    // the closing point, the curve's assumed fall-off, drawn apart from the data.
    std::vector<CurvePlotPoint> measured;
    std::vector<CurvePlotPoint> extension;
    double axisEndRpm = 0; // a round RPM past the closing point, so the whole curve stays inside the plot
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

// Captions of the General Engine Specs screen. A named example engine (name cell 13) shows its name there
// too, unless the engine file already carries that name.
std::string engineCaption(const std::string& engineFile, const std::string& exampleName = "");
// The method list's named-example item, naming the example.
std::string namedExampleItem(const std::string& exampleName);
inline constexpr const char* kUntitledEngineCaption = "Engine Specs  [ Untitled ]";
inline constexpr const char* kFullCurveNote =
    "To activate the Full Power Curve features, select 'Specified Full Curve' from the Method of Describing "
    "Power Curve list (upper left corner of this screen)";
const char* cellHelpText(int column);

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
base::Prompt curveNotFoundPrompt();
base::Prompt engineProgramNotRunningPrompt();
// The notice on activation when the engine program started this program; nothing when none is due.
std::optional<base::Prompt> engineProgramNotice(int startMode, int methodIndex, bool beginnerLevel);
inline constexpr const char* kTransferFileName = "ENGCURVE.KVN";

// Prompts with their exact texts.
base::Prompt cellLimitPrompt(int column, const std::string& value);
base::Prompt tableLinkPrompt(const std::string& exampleName);
base::Prompt cleanUpPrompt();
base::InputPrompt scalePrompt(bool add);
base::Prompt clearPrompt(bool namedExample, const std::string& exampleName);
base::Prompt newEnginePrompt();
base::InputPrompt graphCommentPrompt(const std::string& previous);

} // namespace lw::spec
