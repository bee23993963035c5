// The test history a run appends to: the slot moves around kept entries, the entry's file number, its
// title and summary line, and the graph companion (".plt") written beside the entry's vehicle record.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/configuration.h"
#include "sim/run_results.h"

namespace lw::results {

// One history slot (slot 0 the newest run). A race length of 0 marks an empty slot.
struct HistoryEntry {
    std::string title;
    std::string et;
    float mph = 0;
    float raceLengthFt = 0;
    float densityAltitudeFt = 0;
    float dryDensityAltitudeFt = 0;
    std::string firstSplit; // the 60 ft time (first split of the race length)
    std::string fileNumber; // "0".."99": base name of the entry's two files
    int graphMark = 0;
    std::string graphTitle;
    int saveMark = 0; // kept when the log is cleared or full
    std::string timer;
    std::string timerCondition;
    std::string summary;
    std::string vehicleFileName;

    bool operator==(const HistoryEntry&) const = default;
};

constexpr int kMinHistoryLength = 25;
constexpr int kMaxHistoryLength = 100;

// The log length in use: the preference, at least 25 and at most 100.
int historyLength(int preference);

// Clock reading for entry titles, injected so tests and parallel callers agree.
struct LocalTime {
    int year = 2000; // four digits
    int month = 1;   // 1..12
    int day = 1;
    int hour = 0; // 0..23
    int minute = 0;
    int weekday = 0; // 0 Sunday .. 6 Saturday
};
LocalTime localTimeNow();
// "ddd mmm d yy  h:mm am/pm", e.g. "Sat Dec 12 26  9:05 pm".
std::string historyTimestamp(const LocalTime& t);

// Makes slot 0 free: the highest unkept slot below length is dropped and every slot below it moves up one
// index; kept slots above it stay. With every slot kept nothing moves (slot 0 is then overwritten).
// Returns the dropped index, or -1 when every slot was kept. slots grows to length if shorter.
int makeRoomForNewest(std::vector<HistoryEntry>& slots, int length);

// The file number of a new slot 0: the smallest of 1..99 (then 0) that no other slot below length uses.
// With at most 99 other slots one is always free.
std::string newFileNumber(const std::vector<HistoryEntry>& slots, int length);

// The file number of an entry as an integer 0..99, or nothing when its text is not one: a number read
// back from the configuration file never names another path.
[[nodiscard]] std::optional<int> fileNumberValue(const std::string& text);

// What a finished run puts into slot 0.
struct NewestRun {
    std::string vehicleFileName; // file name of the vehicle, any case
    LocalTime time;
    const sim::RunSummary* summary = nullptr;
    std::string timerDefinition; // Conditions spec 39
};
HistoryEntry entryForRun(const NewestRun& run);

// Appends a run: frees slot 0, takes a file number and fills the slot. Returns slot 0.
const HistoryEntry& appendRun(std::vector<HistoryEntry>& slots, int length, const NewestRun& run);

// A run read from a data-logger file instead of simulated: its slot 0 comes from the import screen.
struct ImportedRun {
    std::string et;
    double mph = 0;
    std::string sixtyFt;
    int raceLengthIndex = 0; // the import screen's list: 0 quarter, 1 eighth, 2 300 ft
    double densityAltitudeFt = 0;
    double dryDensityAltitudeFt = 0;
    std::string loggerFileName; // the imported file's name
};
// The slot for an imported run: "From file: " title, race length from its list, no timer.
HistoryEntry entryForImport(const ImportedRun& run);
const HistoryEntry& appendImportedRun(std::vector<HistoryEntry>& slots, int length, const ImportedRun& run);

// The slots as the configuration file keeps them, and back. The graph-channel marks belong to the slot
// index, not to the entry, and stay where they are.
std::vector<HistoryEntry> entriesFromConfiguration(const files::Configuration& config);
void entriesToConfiguration(const std::vector<HistoryEntry>& entries, files::Configuration& config);

// The graph companion: magic, transmission type, N, columns 0..22 of rows 0..N column by column, the
// summary line and the vehicle comment's lines.
std::string graphFileText(const std::string& transmissionType, const sim::GraphSamples& samples,
                          const std::string& summary, const std::string& vehicleComment);

struct GraphFile {
    std::string transmissionType;
    int lastRow = 0;
    std::vector<sim::GraphRow> rows;
    std::string summary;
    std::string comment; // lines joined by CR, without a trailing CR
};
// Reads a companion; missing values read as 0 and a missing summary as empty.
[[nodiscard]] std::optional<GraphFile> readGraphFile(const std::filesystem::path& path);

} // namespace lw::results
