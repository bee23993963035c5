// A chain or auto-optimise run: every combination of the chained specs' values in odometer order (the
// first spec fastest), each condition a run of its own from the same starting specs with only its values
// (and the engine curve they scale) changed. The runs may go on several threads; their outcomes are
// gathered and ranked or listed in odometer order, so the result does not depend on the threads.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/graph_setup.h"
#include "predict/chain_definition.h"
#include "predict/optimise_rank.h"
#include "results/history_log.h"
#include "results/xy_graph.h"
#include "sim/run_loop.h"
#include "sim/run_params.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::predict {

// The unscaled engine figures a chained peak HP or its RPM scales from (taken once, before the first
// condition, from the curve at correction factor 1).
struct EngineScaleBase {
    int method = 0;             // curve method: 0 peak HP, 1 peak torque and HP, 2 full table
    double peakTorque = 0;      // Engine spec 2
    double rpmAtPeakTorque = 0; // Engine spec 3
    double peakHp = 0;
    double rpmAtPeakHp = 0;
    spec::PowerCurveTable table; // full-curve method
};
EngineScaleBase engineScaleBase(const spec::SpecTable& specs, const spec::PowerCurveTable& table);

// The odometer: indexes of condition number k (0-based), variable 0 changing fastest.
std::vector<int> conditionIndexes(const ChainDefinition& def, long condition);

// The spec values one condition writes: each chained value (its text as the cells keep numbers), and, when
// a chained peak HP or its RPM scales the engine, the scaled peak-torque cells or power-curve rows.
// valueTexts receives the chained values' texts.
std::vector<sim::SpecEdit> conditionEdits(const ChainDefinition& def, const EngineScaleBase& engine,
                                          const std::vector<int>& indexes,
                                          std::vector<std::string>* valueTexts);

// What one condition's run left that a chain keeps.
struct ConditionResult {
    bool ranked = false; // the run produced more than one row
    std::string et, sixtyFt, timer;
    float mph = 0;
    float raceLengthFt = 0;
    float dryDensityAltitudeFt = 0;
    double etS = 0, sixtyFtS = 0, timerS = 0;
};

// One line group of the chain results file: two value lines (the second empty with one chained spec),
// ET, MPH, race length, 60 ft and timer.
struct ChainRecord {
    std::string value0, value1, et, mph, feet, sixtyFt, timer;
};
inline constexpr int kChainRecordLines = 7;
inline constexpr const char* kChainResultsFile = "\\ChainRes.txt";

struct ChainRunOptions {
    int threads = 1; // 0: every hardware thread
    const std::atomic<bool>* cancel = nullptr;
    // Progress on the calling thread: conditions done of the total. It may set the cancel flag.
    std::function<void(long done, long total)> progress;
    int progressEveryMs = 20;
    results::LocalTime clock;    // the time in the ranked rows' titles
    std::string vehicleFileName; // for the titles
    sim::RunFunction run;        // empty: the real run
    // The checks a single run makes of the values one condition writes: the reason it is refused, or
    // nothing. Called on the run threads.
    std::function<std::optional<std::string>(const std::vector<sim::SpecEdit>&)> refusal;
};

// A condition that was not run, or whose run ended without a result, and why.
struct RefusedCondition {
    std::vector<std::string> values; // the chained values' texts
    std::string reason;
};

struct ChainOutcome {
    bool completed = false; // every condition ran; a cancelled chain keeps nothing
    long total = 0;
    long conditionsRun = 0;
    RankedTable ranked;                    // auto-optimise
    std::vector<ChainRecord> records;      // chain
    std::vector<RefusedCondition> refused; // in odometer order
};

// The lines that tell which conditions were not run and why: one per condition, the values joined by ", ".
std::string refusedConditionsText(const ChainDefinition& def, const std::vector<RefusedCondition>& refused);

// Runs every condition of def from the starting specs. ctx is the calculate driver's run context; each
// condition runs as a chain caller with its own values.
ChainOutcome runChain(const spec::SpecTable& specs, const spec::PowerCurveTable& table,
                      const sim::RunContext& ctx, const ChainDefinition& def, const ChainRunOptions& options);

// The chain results file: seven lines per record, CR LF.
std::string chainResultsText(const std::vector<ChainRecord>& records);
// Reads the file back seven lines at a time; a short last group is dropped, a missing file gives none.
std::vector<ChainRecord> readChainResults(const std::filesystem::path& path);

// What the session keeps of the last chain or auto-optimise, for the results screen and its graph.
struct ChainState {
    ChainMode resultsMode = ChainMode::Off; // the results screen shows this series
    ChainDefinition definition;
    RankedTable ranked;
    bool running = false;
};

// ---- Results grids ---------------------------------------------------------------------------------------

// The grid of a series: headings, then the rows. Chain: 11 columns (two variables, three unused, ET, MPH,
// Feet, 60 ft, Timer); auto-optimise: 15 columns (ten variables, then the same five) and ten rows.
struct ChainGrid {
    std::vector<std::string> headings; // CR between a menu name and a spec name
    std::vector<std::vector<std::string>> rows;
    int usedVariables = 0;
};
ChainGrid chainGrid(const ChainDefinition& def, const std::vector<ChainRecord>& records);
ChainGrid optimiseGrid(const ChainDefinition& def, const RankedTable& ranked);
// The grid's column widths in twips for a window widthTwips wide: the variables share what the five result
// columns leave; an unused variable column is 10 twips (hidden).
std::vector<int> seriesColumnTwips(const ChainGrid& grid, int widthTwips);

// A variable's heading: its caption, or with four or fewer variables its menu name, CR and caption.
std::string variableHeading(const ChainVariable& v, int usedVariables);

// ---- Chain graph
// -------------------------------------------------------------------------------------------

// The grid column a chain-data choice graphs: choice + 6, one more past column 7 (skipping Feet).
int chainGraphColumn(int choice);

using ChainGraphSet = results::XyGraphSet;
using ChainGraph = results::XyGraph;
// X the first chain variable, Y the chosen column; with a second variable one set per value of it.
ChainGraph chainGraph(const ChainGrid& grid, const ChainDefinition& def, int choice);

} // namespace lw::predict
