// What a graph of runs shows, as data: the set-up (graph type, axis, channels), the runs picked from the
// history, the sets with their series names, scale factors and points, tidy axis steps, the cursor
// readouts and the two-cursor figures, time shifts, the info tips and the checks of the Graph Scales box.
// The graph screen only draws this.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "results/graph_channels.h"
#include "results/history_log.h"
#include "sim/run_results.h"

namespace lw::results {

// ---- Set-up ---------------------------------------------------------------------------------------------

// What the graph set-up chooses: a plain value the graph screen takes.
struct GraphSetup {
    int type = 0;  // 0 line graph; 1..3 histogram of seconds per 100, 250, 500 RPM; 4..6 the same in %
    int xAxis = 0; // 1 distance, otherwise time
    std::array<bool, kGraphChannels + 1> channels{}; // channel 1..21 chosen
    bool multipleTests = true;                       // also the history's marked tests
    bool operator==(const GraphSetup&) const = default;
};
// Engine RPM and MPH against time, with the marked tests: the first graph most racers want.
GraphSetup defaultGraphSetup();
bool isHistogram(const GraphSetup& s);
inline constexpr const char* kNoChannelText = "You must select at least 1 type of data to report.";
// The chosen channels in order: the first four (one for a histogram).
std::vector<int> chosenChannels(const GraphSetup& s);

// ---- Runs -----------------------------------------------------------------------------------------------

struct GraphRun {
    std::string legend; // its graph title, "Current Results" for the current run, then three blanks
    std::string summary;
    std::string comment;
    std::string transmissionType;
    std::vector<sim::GraphRow> rows; // rows 0..N; row 0 is not graphed
};

inline constexpr int kMaxGraphRuns = 8;
inline constexpr int kMaxGraphSets = 30;
// History slots (1..) whose graph mark is set, in history order, as many as fit beside the current run.
// Marks past the eighth run are cleared in slots.
std::vector<int> pickGraphSlots(std::vector<HistoryEntry>& slots, int length);
inline constexpr const char* kNoTestsPickedText =
    "No tests picked to graph.  Click on 'History Log' or 'Add Test' at the top of the Graph Screen, then "
    "pick "
    "a test or tests to graph.\r\rAny data you see graphed here is meaningless.";
std::string testNotFoundText(const std::string& fileName);
inline constexpr const char* kNothingGraphedText = "Because there was a problem with one or more of the "
                                                   "tests you requested, no test data could be graphed.  "
                                                   "Data currently on the graph screen is meaningless.";

// A histogram's table from a run's rows: one row per RPM band from the lowest to the highest holding time,
// column 0 the band's RPM, column 1 its seconds (types 1..3) or share of the run in % (types 4..6).
std::vector<sim::GraphRow> histogramRows(const std::vector<sim::GraphRow>& rows, int type);

// ---- The built graph ------------------------------------------------------------------------------------

struct GraphPoint {
    double x = 0;
    double y = 0;
};
struct GraphSet {
    int run = 0;
    int channel = 0;
    std::string name;  // series name, with " x " and the factor when scaled
    double factor = 1; // readouts divide by it
    std::vector<GraphPoint> points;
};
struct GraphModel {
    std::vector<GraphRun> runs;
    std::vector<int> channels;
    std::vector<GraphSet> sets; // set t x C + c holds channel c of run t
    std::string xAxisName;
    std::string title; // the standard title
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool hasData = false;
};
// Per-run time shifts of "Show Adjusted Timing".
struct TimeShifts {
    std::array<double, 10> seconds{};
    double size = 0.1;
    int selectedRun = 0;
    bool adjusted = false;
};
GraphModel buildGraph(const GraphSetup& setup, std::vector<GraphRun> runs, const TimeShifts& shifts);
// Series name of a channel for a run with that transmission type ("Clutch..." reads "Convtr..." for a
// converter).
std::string seriesName(int channel, const std::string& transmissionType);

// ---- Axes -----------------------------------------------------------------------------------------------

struct AxisScale {
    double start = 0;
    double end = 1;
    double step = 1;
};
// Tidy labels for data from lo to hi.
AxisScale tidyAxis(double lo, double hi);
// One pan or zoom press: both limits move by the step (pan) or towards or away from each other (zoom).
AxisScale panAxis(const AxisScale& a, int direction, bool fast);
AxisScale zoomAxis(const AxisScale& a, bool in, bool fast);

// ---- Cursor ---------------------------------------------------------------------------------------------

// The set's true value at x (exact point or straight-line interpolation); nothing outside the set.
std::optional<double> valueAt(const GraphSet& set, double x);
// "@" outside, else the value.
std::string readoutText(const std::optional<double>& v);
// The first point from the left within [lo, hi] of any set.
std::optional<double> firstVisibleX(const GraphModel& g, double lo, double hi);
// The nearest point of any set left (direction -1) or right (+1) of x within [lo, hi]; fast: at least 20 %
// of the range away.
std::optional<double> cursorStep(const GraphModel& g, double x, int direction, double lo, double hi,
                                 bool fast);
struct SpanFigures {
    std::optional<double> maximum, minimum, average;
};
// The set's true maximum, minimum and plain average of its points from x1 up to x2.
SpanFigures spanFigures(const GraphSet& set, double x1, double x2);

// ---- Time shift -----------------------------------------------------------------------------------------

void shiftRun(TimeShifts& t, int direction, bool fast);
// A larger step size than the current one needs the shifts cleared first (the caller asks).
bool sizeChangeNeedsReset(const TimeShifts& t, double newSize);
inline constexpr const char* kResetShiftsTitle = "Reset Time Shifts to Zero?";
inline constexpr const char* kResetShiftsText =
    "Going to a larger Increment will require Resetting all current "
    "Time Shifts to Zero (0).  Is this what you want to do?";

// ---- Texts ----------------------------------------------------------------------------------------------

std::string testSummariesText(const GraphModel& g);

// ---- Graph Scales ---------------------------------------------------------------------------------------

struct UserScales {
    double xMax = 0, xMin = 0, yMax = 0, yMin = 0;
};
// Box i (0 X max, 1 X min, 2 Y max, 3 Y min): the warning when its value is out of range.
std::optional<std::string> scaleBoxWarning(int box, double value);
// OK: the message when the limits are too close.
std::optional<std::string> scalesWarning(const UserScales& s);
// Stored limits as the dialog shows them: maxima raised past the minima.
UserScales raisedScales(UserScales s);

// ---- Info tips ------------------------------------------------------------------------------------------

// Flags per tip: 0 not shown yet, 1 shown in this program run, 2 never show again.
using InfoTipFlags = std::array<int, 40>;
bool infoTipDue(const InfoTipFlags& flags, int tip);
void infoTipClosed(InfoTipFlags& flags, int tip, bool dontShowAgain);
std::string infoTipText(int tip);
inline constexpr const char* kInfoTipHelpText =
    "This message will not display again until you restart the program just by clicking on 'OK'.\r\rClick on "
    "'Don't show this again' and then on 'OK' to never show this message again, even when you restart the "
    "program.\r\rYou can restart the displaying of these help tips by clicking on 'Preferences' at the top "
    "of "
    "the Main Screen and then clicking on 'Restart Displaying Help Tips'.";

} // namespace lw::results
