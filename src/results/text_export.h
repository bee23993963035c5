// Text export of a run for other programs: the results table or the run's graph data, one line per data
// type or per data row, fixed-width (14) or comma-separated, with or without headings. One builder makes
// the file, the screen's preview and the command line's output.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "sim/run_results.h"

namespace lw::results {

struct ExportOptions {
    bool headings = true;
    bool commaSeparated = false;
    bool graphData = false;
    bool rows = false; // one line per data row (else one line per data type)
    bool all = false;  // every data type selected
};
// The five options as the configuration stores them, and back.
ExportOptions exportOptionsFrom(const std::array<int, 5>& stored);
std::array<int, 5> storedExportOptions(const ExportOptions& o);

// What can be exported: the results table (row 0 its headings) and the run's graph table (rows 0..N).
struct ExportData {
    std::vector<std::vector<std::string>> table;
    std::vector<sim::GraphRow> graphRows;
};

// The data types of the list: the table's headings, or the 21 channel texts (item i is channel i + 1).
std::vector<std::string> exportItems(const ExportOptions& o, const ExportData& data);
// "n Data Types Selected", with " (plus Time)" for graph data.
std::string exportCountLine(int selected, bool graphData);

// A graph value as written: at most four decimals, no leading zero, always a point ("0.", ".05", "12.").
std::string exportGraphValue(double v);
// The heading field of a data type's text.
std::string exportHeadingField(const std::string& text, const ExportOptions& o);

// The lines of the file for the selected items (indexes into exportItems, in list order).
std::vector<std::string> exportLines(const ExportOptions& o, const std::vector<int>& selected,
                                     const ExportData& data);
// The file's bytes: every line ends with CR LF.
std::string exportFileText(const std::vector<std::string>& lines);
// The preview: lines cut to 34 characters, joined by CR; one line per type stops past 8 types.
std::string exportPreview(const ExportOptions& o, const std::vector<std::string>& lines);

// Asked before writing a table without its first column.
bool exportNeedsRpmQuestion(const ExportOptions& o, const std::vector<int>& selected);
inline constexpr const char* kRpmNotChosenTitle = "RPM Was NOT Chosen";
inline constexpr const char* kRpmNotChosenText = "RPM is not chosen for this ASCII file.  It is strongly "
                                                 "recommended to save RPM also.\r\rContinue anyway?";

} // namespace lw::results
