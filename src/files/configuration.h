// The configuration file lwpcnfg.kvn: graph, printout, history, engine-program link and other settings
// that other features own, kept typed (or as raw text where their meaning is reserved) so the whole file
// is written back field for field at exit. One field per line; text fields are whole lines.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace lw::files {

inline constexpr int kHistorySlots = 100;

// One test-history entry as the configuration stores it, twelve lines per slot.
struct HistorySlotFields {
    std::string title;
    std::string et;
    float mph = 0;
    float raceLengthFt = 0; // 0 marks an empty entry
    float densityAltitudeFt = 0;
    float dryDensityAltitudeFt = 0;
    std::string firstSplit;
    std::string fileNumber;
    int graphMark = 0;
    std::string graphTitle;
    int saveMark = 0;
    int graphChannelMark = 0;
    bool operator==(const HistorySlotFields&) const = default;
};

// The two texts of a history slot stored later in the file.
struct HistoryTimerFields {
    std::string timer;
    std::string timerCondition;
    bool operator==(const HistoryTimerFields&) const = default;
};

struct Configuration {
    int graphOption = 0;
    int graphStyle = 0;
    std::string reserved3 = " 0";
    int specsChanged = 0;
    std::string reserved5 = " 0";
    int graphFormat = 0;
    std::array<std::string, 3> reserved7to9{" 0", " 0", " 0"};
    int graphColourScheme = 0;
    double clutchReportStartRpm = 0;
    double clutchReportEndRpm = 0;
    std::array<int, 5> printOptions{};
    std::array<std::string, 8> reserved18to25{" 0", " 0", " 0", " 0", " 0", " 0", " 0", " 0"};
    std::array<HistorySlotFields, kHistorySlots> history;
    int engineLinkChoice = 0;
    std::array<std::string, 5> engineProgramFolders;
    std::string customEngineProgram;      // executable name of the custom choice
    std::string customEngineProgramTitle; // its window title
    int historyDisplay = 0;
    int beginnerLevel = 0;
    int clutchReportKind = 0;
    int clutchReportWithEngine = 0;
    std::array<HistoryTimerFields, kHistorySlots> historyTimers;
    int importHistoryOption = 0;
    std::array<double, 8> graphScales{};
    std::array<int, 5> textOutputOptions{};
    std::array<int, 2> weatherSettings{};
    std::string manualViewerWord = "Reader\\";

    bool operator==(const Configuration&) const = default;
};

// The history part of the configuration: the part every copy of the program appends to.
struct HistoryFields {
    std::array<HistorySlotFields, kHistorySlots> history;
    std::array<HistoryTimerFields, kHistorySlots> timers;
    bool operator==(const HistoryFields&) const = default;
};
HistoryFields historyFields(const Configuration& config);
void setHistoryFields(Configuration& config, const HistoryFields& fields);

// What a copy writes when another copy may have changed the history since this one last read or wrote it
// (base): mine when only mine changed, theirs otherwise, so another copy's runs are never lost. When both
// changed, theirs wins; this copy's runs were already written as they were made.
const HistoryFields& mergeHistory(const HistoryFields& base, const HistoryFields& mine,
                                  const HistoryFields& theirs);

inline constexpr std::string_view kConfigReadErrorText = "Possible Error reading Configuration File.";

// Reads the file's bytes into config. Fields missing at the end keep their values; a field that cannot be
// read keeps its value and counts as a read error. Returns the number of read errors.
[[nodiscard]] int parseConfiguration(std::string_view bytes, Configuration& config);
std::string formatConfiguration(const Configuration& config);

std::filesystem::path configurationPath(const std::filesystem::path& programFolder);

// From the program folder; a missing file is no error (returns 0 read errors).
[[nodiscard]] int readConfiguration(const std::filesystem::path& programFolder, Configuration& config);
// Writes through a temporary file; false (with a reason) when the old file had to stay.
[[nodiscard]] bool writeConfiguration(const std::filesystem::path& programFolder, const Configuration& config,
                                      std::string* error = nullptr);

} // namespace lw::files
