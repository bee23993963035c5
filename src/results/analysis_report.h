// The Analysis Report of a single run: the weight-to-power ratio, a comparison with a typical race vehicle
// of the same ratio, advice notes chosen by rules (their wording read from the installed \ANALYS\ files),
// the steering warning, and the report's pages of at most 55 lines, a note never split.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/page.h"
#include "sim/run_results.h"

namespace lw::results {

inline constexpr const char* kAnalysisTitle = "Analysis Report";
inline constexpr const char* kAnalysisNotPossible =
    "Analysis is not possible if run was not either an Quarter Mile or Eighth Mile run.";
inline constexpr int kAnalysisPageLines = 55;

struct AnalysisInput {
    double weightLb = 0;
    bool tractionLimited = false;         // driving spec 0 is 0: power held to what the tires take
    std::string launchClutchText;         // driving spec 3 as written
    bool userShiftRpms = false;           // the racer gave shift RPMs
    std::array<double, 7> shiftRpmSpec{}; // gears 1..6 (index 0 unused)
    bool slicks = false;                  // tire construction picks the first optimum-clutch text
    int raceLengthCode = 0;               // 0 quarter mile, 1 eighth mile, anything else: no analysis
    double peakHp = 0;                    // uncorrected
    double correctionFactor = 1;
    double rpmAtPeakHp = 0;
    double rpmAtPeakTorque = 0;
    double topRpm = 0;                       // top RPM of the curve
    std::array<double, 7> optimumShiftRpm{}; // gears 1..6 (0: none)
    bool converter = false;
    double etS = 0, mph = 0, sixtyFtS = 0;
    double clutchSlipS = 0, tireSpinS = 0, powerLimitedS = 0;
    double lowestRpm = 0;
    int lowestRpmGear = 0;
    double oneTwoShiftStartS = 0; // only when the shift was early, else 0
    // The run table as shown: row 0 the headings, rows 1..N the trace.
    std::vector<std::array<std::string, sim::kTraceColumns>> rows;
};

struct TypicalVehicle {
    double hpUsed = 0;
    double mph = 0, et1320 = 0, et660 = 0, t60 = 0;
};
TypicalVehicle typicalVehicle(double correctedHp, double weightLb, bool converter);

// Severity word of a level: -1 " ", 0 " somewhat ", 1 " Very ", 2 " EXTREMELY ".
std::string severityWord(int level);
// Level of a percentage-graded note; nothing at 10 % or less.
std::optional<int> percentLevel(int percent);

// A note's file: up to 30 quoted, comma-separated fields; nothing when the file is missing.
using NoteReader = std::function<std::optional<std::vector<std::string>>(const std::string& code)>;
NoteReader noteFolderReader(const std::filesystem::path& programFolder);
std::vector<std::string> parseNoteFields(const std::vector<std::string>& fileLines);

// A note as the rules chose it: the file code, its number and second value, and its level.
struct ChosenNote {
    std::string code;
    std::optional<std::string> number; // written with its leading blank
    std::optional<std::string> second;
    int level = -1;
    bool graded = false; // numbers and a severity word go into the fields
};
// The report's lines for a note from its fields.
std::vector<std::string> noteLines(const ChosenNote& note, const std::vector<std::string>& fields);

struct AnalysisReport {
    bool possible = false;
    std::string message; // why not
    std::vector<std::string> lines;
    std::vector<int> pageStarts; // first line of each page
    std::vector<std::string> noteCodes;
    TypicalVehicle typical;
    std::string text() const; // lines joined with CR LF
    int pageCount() const { return static_cast<int>(pageStarts.size()); }
};
AnalysisReport buildAnalysisReport(const AnalysisInput& in, const NoteReader& notes);

// The steering warning's word for Str Wt at the finish ("" when none).
std::string steeringWord(double steeringWeight);

// The three printed header lines of page p (1-based) of n.
std::array<std::string, 3> analysisPageHeader(const std::string& banner, const std::string& vehicleName,
                                              const std::string& date, const std::string& time, int page,
                                              int pages);
// The printout in a fixed-pitch font, one page per report page.
base::PageDocument analysisPrintout(const AnalysisReport& report, base::PageSize size,
                                    const std::string& banner, const std::string& vehicleName,
                                    const std::string& date, const std::string& time);

// The notice window shown before the report: caption (line 1) and text (lines 3 to 10) of
// \TEXT\<code>.TXT; its height in twips by the line count.
struct NoticeText {
    std::string caption;
    std::vector<std::string> lines;
    int heightTwips = 0;
    bool okShown = false;
};
NoticeText readNotice(const std::filesystem::path& programFolder, const std::string& code, int linesToRead);

} // namespace lw::results
