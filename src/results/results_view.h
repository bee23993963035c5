// What the results screen shows of a single run, as plain texts: the grid headings and rows, the
// headline panel comparing the current run with the last one, the definition box of a clicked cell,
// and the figures of the calculation progress window.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "results/graph_printout.h"
#include "results/history_log.h"
#include "sim/run_results.h"
#include "spec/spec_table.h"

namespace lw::results {

// What the results screen keeps between fills.
struct ResultsState {
    std::string detailedNotes;
    int beginnerHelpState = 0; // 0 none, 1 a beginner message is due, 2 shown for this run
    bool fromHistory = false;  // specs retrieved from the history since the last run
    bool gridFilled = false;
    bool running = false;          // a calculation is in progress: the starting commands are off
    GraphPrintSettings graphPrint; // what the graph printout carries, for the program run
};

// ---- Run table ------------------------------------------------------------------------------------------

// The race-length code of the conditions menu as the run reads it: 1 to 5 as typed (1 1/8 mile, 2 to 4 the
// mile-based lengths, 5 300 ft), 0 (1/4 mile) for anything else.
int raceLengthCode(const spec::SpecTable& specs);

// The 14 headings; the distance column reads "Miles" for the mile-based race lengths (codes 2, 3, 4), whose
// runs write their distances in miles.
std::array<std::string, sim::kTraceColumns> traceHeadings(int raceLengthCode);

// The grid: N + 1 rows (N the run's last-row index), row 0 the headings, then trace rows 1..N exactly as
// the run formatted them.
std::vector<std::array<std::string, sim::kTraceColumns>> runTableRows(const sim::RunTrace& trace, int lastRow,
                                                                      int raceLengthCode);

// ---- Headline panel -------------------------------------------------------------------------------------

struct HeadlineRun {
    bool present = false; // an empty history slot has no run
    std::string et;
    float mph = 0;
    std::string sixtyFt;
    std::string timer;        // the special timer's time
    std::string timerSetting; // what the timer was set to
    bool trap = false;        // the MPH is a trap speed, not the speed at the finish line
};
HeadlineRun headlineRunOf(const HistoryEntry& entry);

struct Headline {
    std::array<std::string, 9> cells; // lines joined by CR
    std::string timerTooltip;         // cells 7 and 8
    std::string mphTooltip;           // cells 3 and 4
};
// Current and last run; extraDecimals gives times three decimals.
Headline headline(const HeadlineRun& current, const HeadlineRun& last, bool extraDecimals);
// From the history: slot 0 the current run, slot 1 the last one.
Headline headlineFromHistory(const std::vector<HistoryEntry>& slots, bool extraDecimals);

// ---- Definitions ----------------------------------------------------------------------------------------

inline constexpr const char* kDefinitionsTitle = "Definitions of Results";
// Line column + 1 of \TEXT\OUTHELP.TXT; nothing when the file or the line is missing.
std::optional<std::string> definitionLine(const std::filesystem::path& programFolder, int column);
// The box text for a clicked cell of row (a grid row: headings in row 0).
std::string definitionText(const std::vector<std::array<std::string, sim::kTraceColumns>>& rows, int row,
                           int column, const std::string& helpLine);

// ---- Calculation progress ---------------------------------------------------------------------------------

enum class ProgressForm { Plain, MultiRun, Match };
struct ProgressLayout {
    int heightTwips;
    bool matchFrame;
    bool chainBar;
};
ProgressLayout progressLayout(ProgressForm form);
constexpr int kProgressBarTwips = 3615;
int progressBarTwips(double fraction);         // 3615 x fraction, within 0..3615
std::string chainPercentText(double fraction); // Str(Int(100 x fraction)) & " %"
inline constexpr const char* kMatchNote = "The computer will try up to 100 combinations (Passes) in fine "
                                          "tuning a couple critical specs to match the "
                                          "Actual Vehicle Performance.  It is critical that most specs "
                                          "correctly describe your vehicle (weight, gear "
                                          "ratios, etc.) before using this feature.";

} // namespace lw::results
