// What a chain or an auto-optimise varies: up to ten specs, each stepped from a start value a number of
// times, read from the chain menu's rows. Also the list of specs a row may vary, the value count of a
// row, the combination caption and the checks before a chain starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spec/spec_table.h"

namespace lw::predict {

enum class ChainMode { Off = 0, Optimise = 1, Chain = 2 };

inline constexpr int kChainMenu = spec::kMenuChain;
inline constexpr int kChainRowSpecs = 7;    // cells per row
inline constexpr int kMaxOptimiseRows = 10; // auto-optimise varies up to ten specs
inline constexpr int kMaxChainRows = 2;     // a chain file has room for two
inline constexpr int kCriterionSpec = 70;   // menu 10: the auto-optimise criterion
inline constexpr int kTargetSpec = 71;      // menu 10: its target value
inline constexpr int kMinValueCount = 2;    // a row steps through 2 to 100 values
inline constexpr int kMaxValueCount = 100;
int maxRows(ChainMode mode);

// Row cells: row r uses menu-10 specs 7r .. 7r + 6.
enum RowColumn : int { kRowCategory = 0, kRowSpec, kRowCurrent, kRowStart, kRowEnd, kRowStep, kRowCount };
constexpr int rowCell(int row, RowColumn column) {
    return kChainRowSpecs * row + column;
}

// A spec a row may vary, as the row's spec list shows it.
struct AdjustableSpec {
    int menu = 0;
    int spec = 0;
    std::string caption;
    float minimum = 0; // the spec's own limits (help file), or the chain's own for the scaled engine peaks
    float maximum = 0;
};
// Engine spec 8 and 9 stand for the full curve's peak HP and its RPM: chaining them scales the curve.
inline constexpr int kScaledPeakHpSpec = 8;
inline constexpr int kScaledPeakRpmSpec = 9;

// The adjustable specs of every category, in list order: the engine's displacement and peak figures, then
// the enabled number specs of the engine-details, transmission, vehicle, tires, driving and conditions
// screens. Names and limits come from the help files under programFolder.
std::vector<AdjustableSpec> adjustableSpecs(const std::filesystem::path& programFolder,
                                            const spec::SpecTable& specs);
// The items of one category (the menu number).
std::vector<AdjustableSpec> specsOfCategory(const std::vector<AdjustableSpec>& all, int menu);
// A list item's caption: cut at the first run of six blanks and trimmed.
std::string itemCaption(std::string_view itemText);

// Number of values of a row: 1 + Int(0.99 + (end - start) / step), the step taking the sign of end - start,
// computed without overflow for ends near the largest double. Nothing when a field is blank or the step is 0
// (the row is incomplete), or when the count passes kMaxCountedValues (no run could step through them all).
std::optional<int> valueCount(std::string_view start, std::string_view end, std::string_view step);
std::optional<int> valueCount(double start, double end, double step);
// The count itself, as large as it comes (infinite for a step too small for its range).
std::optional<double> valueCountOf(double start, double end, double step);
inline constexpr double kMaxCountedValues = 1e9;
// The step with the sign of end - start.
double signedStep(double start, double end, double step);

// Limits of a row's fields once its spec is chosen.
struct RowLimits {
    float startMin = 0, startMax = 0; // start and end
    float stepMin = 0, stepMax = 0;
};
// peakHp and peakRpm: the engine's current curve, for the scaled peaks; centrifugal: the transmission is a
// centrifugal clutch.
RowLimits rowLimits(const AdjustableSpec& s, double peakHp, double peakRpm, bool centrifugal);

// One varied spec, ready for the run.
struct ChainVariable {
    int menu = 0;
    int spec = 0;
    double start = 0;
    double step = 0; // signed
    int count = 0;
    std::string caption; // the spec's caption on the chain screen
    double valueAt(int index) const { return start + index * step; }
};

struct ChainDefinition {
    ChainMode mode = ChainMode::Off;
    std::vector<ChainVariable> variables; // ends at the first row without a category
    int criterion = 0;                    // auto-optimise: what ranks the runs (0..11)
    double target = 0;
};

// Combinations of a definition, in double: ten rows of 100 values do not fit an integer.
double combinationCount(const ChainDefinition& def);
// "Chain Calculations  [55 combinations ]" / "Auto-Optimize  [...]": the product of the given counts.
std::string combinationCaption(ChainMode mode, const std::vector<int>& counts);

inline constexpr const char* kNoCategoryText =
    "You must select at least one category to run.   The Category in "
    "Row 1 must be set to something other than 'None'.";
std::string incompleteRowText(int rowNumber); // rowNumber counted from 1
std::string tooManyValuesText(int rowNumber); // a step too small for its range

// The first reason the chain menu's rows cannot start a chain, or nothing. adjustable is the list the rows'
// spec indexes point into.
std::optional<std::string> startProblem(const spec::SpecTable& specs, ChainMode mode,
                                        const std::vector<AdjustableSpec>& adjustable);
// The definition the chain menu's rows describe (rows whose spec index points nowhere end the list).
ChainDefinition definitionFromMenu(const spec::SpecTable& specs, ChainMode mode,
                                   const std::vector<AdjustableSpec>& adjustable);

// More than this many conditions asks first.
inline constexpr double kManyConditions = 100000;
inline constexpr const char* kManyConditionsTitle = "Many Conditions to be Chained";
std::string manyConditionsText(double total);

} // namespace lw::predict
