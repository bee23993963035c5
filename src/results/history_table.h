// What the history screen shows and does with the log, as plain data: the 16-column table with its
// improvement columns, the Graph? and Save? marks with their limits, title edits, the check of an entry's
// vehicle record before its specs come back, and clearing the log.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "results/history_log.h"

namespace lw::results {

inline constexpr int kHistoryColumns = 16;
enum HistoryColumn {
    kColTitle = 0,
    kColGraph = 1,
    kColGraphTitle = 2,
    kColSave = 3,
    kColFeet = 4,
    kColFirstSplitImprovement = 8,
    kColEtImprovement = 10,
    kColMphImprovement = 12,
    kColTimerImprovement = 14,
};

// Column widths in twips; improvement columns shrink to 10 when hidden.
int historyColumnTwips(int column, bool showImprovement);

using HistoryRow = std::array<std::string, kHistoryColumns>;
// Row 0 the headings, row r slot r - 1, for the length entries in use.
std::vector<HistoryRow> historyTableRows(const std::vector<HistoryEntry>& slots, int length,
                                         bool extraDecimals);

// ---- Marks ----------------------------------------------------------------------------------------------

inline constexpr int kGraphMarkLimit = 6; // slot 0 counted: it is always graphed
inline constexpr int kSaveMarkLimit = 10;

enum class MarkKind { Graph, Save };
enum class MarkOutcome { Toggled, Refused, CurrentTest, Ignored };
struct MarkResult {
    MarkOutcome outcome = MarkOutcome::Ignored;
    std::string message; // the refusal text
};
// A click in the Graph? or Save? cell of a slot: a mark is cleared, or set within the limit.
MarkResult toggleMark(std::vector<HistoryEntry>& slots, int length, int slot, MarkKind kind);
std::string markLimitMessage(MarkKind kind, int length);
inline constexpr const char* kCurrentTestGraphNotice =
    "The current test (top row of History) is always marked 'Yes' and is always graphed.\r\rIf you do not "
    "want "
    "this test graphed, you must click on 'Back' at the top, left of the Graph Screen.  Back at the Main "
    "Screen, click on File and Open a different Test that you DO want included in the graph as the current "
    "test.";

// ---- Titles ---------------------------------------------------------------------------------------------

inline constexpr size_t kGraphTitleLength = 16;
// The new title of an entry from what was typed: nothing when empty; an import keeps "From file: ".
std::optional<std::string> editedTitle(const std::string& oldTitle, const std::string& typed);
bool isImportedEntry(const HistoryEntry& e);

// ---- Retrieve -------------------------------------------------------------------------------------------

// Whether an entry's record still belongs to it: the magic, then the entry's ET, MPH and first split.
bool historyRecordMatches(const std::vector<std::string>& recordLines, const HistoryEntry& entry);
inline constexpr const char* kRecordLostText =
    "These specs can not be restored because the file containing them has been lost or corrupted.";

// The entry's vehicle record and graph file in LWHISTRY; empty when its file number names none.
std::filesystem::path historyRecordFile(const std::filesystem::path& programFolder, const HistoryEntry& e);
std::filesystem::path historyGraphFile(const std::filesystem::path& programFolder, const HistoryEntry& e);

// ---- Clear ----------------------------------------------------------------------------------------------

// Keeps slot 0 and moves the saved slots of 1..length-1 to the top in order; the rest are emptied (their
// files stay on disk). Returns the number of saved slots kept.
int clearHistory(std::vector<HistoryEntry>& slots, int length);
std::string clearHistoryQuestion(int length);
std::string clearHistoryReport(int kept);

} // namespace lw::results
