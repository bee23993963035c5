// The notes a finished single run gets on the results screen: a one-line summary naming what limited
// the vehicle and a paragraph per finding, judged from the run's trace and totals by five rules.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "sim/run_results.h"
#include "spec/spec_table.h"

namespace lw::results {

struct NotesInput {
    const sim::RunTrace* trace = nullptr;
    double etS = 0;
    double totalClutchSlipS = 0;
    double totalTireSpinS = 0;
    double totalTractionLimitedS = 0;
    double packedMinimumRpm = 0;            // 10000 x (gear + 1) + RPM
    std::array<double, 8> shiftDurationS{}; // per gear 1..7
    double torquePeakRpm = 0;
    bool converter = false;    // launch device
    bool powerLimited = false; // the run held engine power to what the tires take
    bool beginner = false;
    int beginnerHelpState = 0; // 0 none, 1 due, 2 shown for this run
};

// The run as the screen reads it; powerLimited from Driving spec 0 and the user level.
NotesInput notesInputFor(const sim::RunResult& run, const spec::SpecTable& specs, bool beginner,
                         int beginnerHelpState);

struct Notes {
    std::string summary;  // "Notes Summary:  ..." as built, with its trailing ",  "
    std::string caption;  // the summary panel's text; empty when no note applies
    std::string detailed; // the paragraphs, each ending with two CRs; empty when none
    bool highlighted = false;
    int beginnerHelpState = 0;
    std::string beginnerMessage; // set when the state became 1
    // Start of the 1-2 shift when the early-shift test called it early, else 0 (the report reads it).
    double earlyShiftStartS = 0;
    int clutchSlipPct = 0;
    int tireSpinPct = 0;
    int powerLimitedPct = 0;
};

Notes judgeNotes(const NotesInput& in);

// Whole percent of the run's ET, rounded.
int percentOfRun(double timeS, double etS);

// The 1-2 shift start: the first row in a gear above 1, its time from row 0 less the shift time of the
// gear before it; nothing when the run never leaves first gear.
std::optional<double> oneTwoShiftStartS(const sim::RunTrace& trace,
                                        const std::array<double, 8>& shiftDurationS);

// The Notes button.
inline constexpr const char* kNoNotesText = "No Notes of interest for this Vehicle Combo.";
inline constexpr const char* kAnalyzeHint = "Click on Analyze for more details.";
std::string notesWindowTitle(); // "Notes on Calculations" padded with 30 blanks before, 61 after
std::string notesWindowText(const Notes& notes);
inline constexpr const char* kBeginnerHelpTitle = "Beginner Level Help";

// The refusals while the specs come from the history.
inline constexpr const char* kGraphsFromHistory =
    "Graphs not available after retrieving a file from History until you recalculate performance.";
inline constexpr const char* kNotesFromHistory =
    "Notes not available after retrieving a file from History until you recalculate performance.";
inline constexpr const char* kAnalysisFromHistory =
    "Analysis not available after retrieving a file from History until you recalculate performance.";

} // namespace lw::results
