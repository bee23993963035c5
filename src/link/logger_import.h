// A run recorded by an on-car data logger, brought in as graph samples of a history entry: the import
// screen's settings and their file, the split of the logger's columns, and the rows kept.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/history_log.h"
#include "sim/run_results.h"

namespace lw::link {

// The import screen's items, in the order the settings file keeps them.
enum ImportItem {
    kSeparator = 0,     // list: 0 comma, 1 two blanks or a tab
    kTimeSource = 1,    // list: 0 a column of the file, 1 from the increment and start time below
    kTimeIncrement = 2, // s between samples
    kStartTime = 3,     // s of the first sample (negative: before the launch)
    kConverter = 4,     // list: 0 clutch, 1 torque converter
    kGraphName = 5,
    kTrackLength = 6, // list: quarter, eighth, 300 ft, other
    kEt = 7,
    kMph = 8,
    kSixtyFt = 9,
    kDensityAltitude = 10,
    kDryDensityAltitude = 11,
};
constexpr int kImportItemCount = 12;
constexpr int kTimeAssignment = 1; // graph data entry 1 is time; 2..22 are channels 1..21
constexpr int kLastAssignment = 22;
constexpr int kMaxAssignedColumns = 49; // rows of the assignment table

struct ImportSettings {
    std::array<std::string, kImportItemCount> items{"0", "0", "", "", "0", "", "0", "", "", "", "", ""};
    // Per file column (first column first): its graph data entry 1..22, or 0 when it feeds nothing.
    std::vector<int> assignments;
    bool operator==(const ImportSettings&) const = default;
};

// "\importconfig.txt" of the program folder. Reading gives nothing when the file is missing or unreadable
// (the screen keeps its defaults); values out of range read as the default.
std::filesystem::path importSettingsPath(const std::filesystem::path& programFolder);
[[nodiscard]] std::optional<ImportSettings> readImportSettings(const std::filesystem::path& programFolder);
[[nodiscard]] bool writeImportSettings(const std::filesystem::path& programFolder, const ImportSettings& s,
                                       std::string* why = nullptr);

// The pieces of a header or data line, trimmed, empty ones skipped. Separator 1 splits at two blanks and
// at tabs.
std::vector<std::string> splitLoggerLine(std::string_view line, int separator);

// What the import screen shows of a file: its column names (the first line) and its data-line count.
struct LoggerHeader {
    std::vector<std::string> columns;
    size_t dataLines = 0; // every line after the first, blank ones included
};
LoggerHeader readLoggerHeader(std::string_view bytes, int separator);

// A logger file larger than any logger writes for one pass is refused before reading.
constexpr size_t kMaxLoggerFileBytes = 64u << 20;

// Why the import can not go on (the screen's two time checks), or nothing.
std::optional<std::string> importRefusal(const ImportSettings& s);

// The graph samples of the file: every step-th data line, step = Int(lines / 300) but never so small
// that the kept rows overflow the sample table. Pieces of columns without an assignment are dropped;
// with the time taken from the increment and start time, each row's time is start + increment x row.
struct ImportedSamples {
    sim::GraphSamples samples;
    int keptRows = 0;
    int step = 1;
};
ImportedSamples importLoggerRows(std::string_view bytes, const ImportSettings& s);

// The history slot's figures from the screen's items 5 to 11.
results::ImportedRun importedRun(const ImportSettings& s, const std::string& loggerFileName);

// The range check of a text item on leaving it: the text is rewritten as the number it holds; outside
// its limits the message to show. Item 5 (the graph name) and empty texts are not checked.
struct ItemCheck {
    std::string text;
    std::optional<std::string> message;
};
ItemCheck checkImportItem(int item, std::string_view text);
std::string_view importItemCaption(int item);

// "File '...' read and added to History Log. ..." after an import.
std::string importDoneText(std::string_view loggerFileName);

} // namespace lw::link
