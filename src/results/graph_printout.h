// The graph printout as page data: the three-line header, the double frame, the graph and side panel
// places on page 1, the graph comment and the per-run blocks (summary, test comment) on the following
// room, wrapped and laid out in one or two columns. The settings live for the program run, not on disk.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/page.h"

namespace lw::results {

struct GraphPrintSettings {
    bool summaries = false;
    bool comments = false;
    bool graphComment = false;
    std::string graphCommentText;
    bool printing = false; // on from the first print until the graph screen is activated again
};

inline constexpr int kGraphSlot = 1;
inline constexpr int kSidePanelSlot = 2;

struct GraphPrintRun {
    std::string name;    // legend, or the new legend when new names are in use and it is not blank
    std::string summary; // the run's summary text
    std::string comment; // the run's test comment
};

struct GraphPrintInput {
    base::PageSize page; // printable area in points
    int widthSwitch = 0; // preference switch 8: narrower text and graph
    base::TextMeasure measure = base::estimatedTextWidth;
    std::string banner;
    std::array<std::string, 2> headings; // the preferences' printout heading lines
    std::string fileName;                // the graphed vehicle's file name
    std::string folderWord = "Folder";
    std::string folderName;
    std::string date, time; // base::printedDate, "h:mm am/pm"
    GraphPrintSettings settings;
    std::vector<GraphPrintRun> runs;
};

// Column 3 of header line 1: "Veh File: " under 24 characters, "File: " to 30, the name alone after.
std::string graphFileHeader(const std::string& fileName);
std::string graphPrintTime(int hour, int minute);         // "h:mm am/pm"
// Characters per comment line for a text width and the width of "Xx".
int graphCommentChars(double textWidth, double widthOfXx, int widthSwitch);
// The comment's printed lines (at most 30).
std::vector<std::string> wrapGraphComment(const std::string& text, int charsPerLine);

base::PageDocument graphPrintout(const GraphPrintInput& in);

} // namespace lw::results
