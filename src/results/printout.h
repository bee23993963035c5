// Printout content as page data: the page frame every printout shares (three-line header, comment,
// rule, page breaks), the long-text wrap, the results report with its headline block and run table, the
// vehicle's specs sections (with "na" where a value does not apply), the blank worksheet, the history
// printout and the titles of the multi-run reports. Nothing here paints; base::PageDocument is drawn by
// the one page painter of the screens.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/page.h"
#include "results/history_log.h"
#include "results/history_table.h"
#include "spec/manual_pages.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::results {

// ---- Options and titles ---------------------------------------------------------------------------------

enum PrintOption : int {
    kPrintSpecsPages = 0,
    kPrintVehicleComments = 1,
    kPrintAskComment = 3,
    kPrintHistoryTable = 4,
};
inline bool printOptionOn(const std::array<int, 5>& options, int i) {
    return i >= 0 && i < 5 && options[static_cast<size_t>(i)] != 0;
}

inline constexpr const char* kTitleResults = "Calculated Test Results";
inline constexpr const char* kTitleOptimise = "Auto-Optimize Results";
inline constexpr const char* kTitleChain = "Chain Calc. Results";
inline constexpr const char* kTitleSpecs = "Vehicle Input Specs";
inline constexpr const char* kTitleHistory = "Test History";
inline constexpr const char* kWorksheetHeader = "Blank Worksheet";
inline constexpr const char* kPrintoutOptionsTitle = "Printout Options";
// The note under the printout options: the page the manual's page record gives its printouts section, or,
// without the record, the section's name.
std::string printoutOptionsNote(const spec::ManualPages& pages);

// What the report after a run is called: the multi-run modes by the special-calculation code of the
// conditions (1 auto-optimise, 2 chain), a single run otherwise.
enum class RunKind { Single, Optimise, Chain };
RunKind runKindOf(const spec::SpecTable& specs);
const char* reportTitle(RunKind kind);

// ---- Clock and header -----------------------------------------------------------------------------------

struct PrintClock {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
PrintClock printClockNow();
std::string printDate(const PrintClock& c);                  // base::printedDate
std::string printTime(const PrintClock& c);                  // "h:mm:ss am/pm"
std::string vehicleHeaderText(std::string_view vehicleName); // "Veh: " + name, 23 characters at most

struct FrameHeader {
    std::string banner = base::printBanner();
    std::string line2;                  // "Veh: ..." / "Blank Worksheet" / "Eng: ..."
    std::array<std::string, 2> column2; // lines 2 and 3 of the middle column (history printout)
    std::string date, time;             // formatted
    std::string commentLabel;           // "Report Comment:  ", "Worksheet Comment:  "
    std::string comment;                // empty: none
};

// The comment box's wording: title kind + " Comment", the prompt, one blank as the default answer.
struct CommentQuestion {
    std::string title;
    std::string prompt;
    std::string defaultAnswer = " ";
};
CommentQuestion commentQuestion(std::string_view kind); // "Report", "Worksheet", "History"
// The trimmed answer, or nothing when the user cancelled (an empty answer).
std::optional<std::string> commentFromAnswer(const std::string& answer);

// The orientation questions at the start of a printout.
inline constexpr const char* kStopPrintingTitle = "Stop Printing ?";
std::string portraitQuestion();  // the report on a landscape page
std::string landscapeQuestion(); // the history on a portrait page

// ---- Wrap ----------------------------------------------------------------------------------------------

// Long text for the page: lines of at most 75 characters, broken at the last blank before the 75th
// character or at a carriage return, leading control characters dropped, each indented by two blanks,
// at most 20 lines.
std::vector<std::string> wrapPrintedText(std::string_view text);

// ---- Page frame -----------------------------------------------------------------------------------------

class PageFrame {
public:
    PageFrame(base::PageSize size, base::TextMeasure measure, FrameHeader header);

    // A new page with the header (title on line 3) and the comment; the body starts below them.
    void startPage(const std::string& title);
    // Text on the current line at a fraction of the page width (left edge), or with its right edge there.
    void text(double xFraction, const std::string& s, double sizePt = 10, bool bold = false,
              base::PageFont font = base::PageFont::Body);
    void textRight(double xFraction, const std::string& s, double sizePt = 10, bool bold = false,
                   base::PageFont font = base::PageFont::Body);
    // Moves down one line of the given size.
    void lineFeed(double sizePt = 10);
    // A horizontal rule across the body at the current position.
    void rule(double penPt = 1.1);
    // Starts a new page (same title) when the next height would pass the bottom.
    void ensureRoom(double heightPt);
    double width() const { return m_doc.size.widthPt; }
    double height() const { return m_doc.size.heightPt; }
    double y() const { return m_y; }
    double measure(const std::string& s, double sizePt, base::PageFont font = base::PageFont::Body) const;
    int pageCount() const { return static_cast<int>(m_doc.pages.size()); }
    const std::string& title() const { return m_title; }
    base::PageDocument take() { return std::move(m_doc); }

private:
    base::Page& page() { return m_doc.pages.back(); }
    base::PageDocument m_doc;
    base::TextMeasure m_measure;
    FrameHeader m_header;
    std::string m_title;
    double m_y = 0;
};

// ---- Results report -------------------------------------------------------------------------------------

struct ReportTable {
    std::vector<std::vector<std::string>> rows; // row 0 the headings
    std::vector<int> columnTwips;               // one per column; empty: equal widths
};

struct ReportData {
    RunKind kind = RunKind::Single;
    std::string vehicleComment;
    std::string currentEt, lastEt; // texts as shown
    double currentMph = 0, lastMph = 0;
    bool lastPresent = false;
    bool extraDecimals = false;
    ReportTable results;
    ReportTable history; // option 4: the history rows chosen for the report
};

// Headline block lines: "Current:  ", "Last:  ", "Improvement:  " with their ET and MPH texts.
struct HeadlineLine {
    std::string label, et, mph;
};
std::array<HeadlineLine, 3> reportHeadline(const ReportData& d);

// A heading over two printed rows: split at its carriage return, or a single-line heading over 12
// characters at the first blank after 40 % of it.
std::pair<std::string, std::string> splitHeading(const std::string& heading);
// Left edges of the printed columns (fractions of the page width) and the font size.
struct TableLayout {
    std::vector<double> left;  // fraction of W per column
    std::vector<double> right; // fraction of W per column
    double sizePt = 8;
};
TableLayout tableLayout(const std::vector<int>& columnTwips, bool landscape);

// ---- Specs sections -------------------------------------------------------------------------------------

struct SpecLine {
    std::string name, value;
};
struct SpecSection {
    std::string title, leftTitle, rightTitle;
    std::vector<SpecLine> left, right;
    std::vector<std::array<std::string, 3>> curve; // engine: rows of RPM, Tq, HP (empty: no table)
};

struct SpecsSource {
    const spec::SpecTable* specs = nullptr;
    const spec::PowerCurveTable* curve = nullptr;
    std::function<std::string(int menu, int spec)> name;     // the spec's printed name
    std::function<std::string(int menu, int spec)> listText; // the chosen item of a list spec
    std::string engineFile;
    std::string clutchArmName; // the clutch arm of the centrifugal clutch in use
    bool worksheet = false;
};
std::vector<SpecSection> specsSections(const SpecsSource& src);
// A source reading names from the program folder's help files and list texts from its list files.
SpecsSource specsSourceFor(const std::filesystem::path& programFolder, const spec::SpecTable& specs,
                           const spec::PowerCurveTable& curve, bool worksheet);

// ---- Whole printouts ------------------------------------------------------------------------------------

struct PrintContext {
    base::PageSize size;
    base::TextMeasure measure = base::estimatedTextWidth;
    PrintClock clock = printClockNow();
    std::string vehicleName;
    std::string comment; // already asked; empty: none
};

base::PageDocument resultsReport(const PrintContext& ctx, const std::array<int, 5>& options,
                                 const ReportData& data, const std::vector<SpecSection>& specs);
// The specs pages alone (the main screen's Print).
base::PageDocument specsPrintout(const PrintContext& ctx, const std::vector<SpecSection>& specs);
base::PageDocument worksheetPrintout(const PrintContext& ctx, const std::vector<SpecSection>& blankSpecs);

struct HistoryPrintData {
    std::string vehicleFileName;
    std::array<std::string, 2> headingLines; // the preferences' printout heading lines
    std::vector<HistoryRow> rows;            // row 0 the headings
    bool showImprovement = true;
};
// Without the "Graph?" and graph-title columns when the page is portrait.
base::PageDocument historyPrintout(const PrintContext& ctx, const HistoryPrintData& data);

// ---- Multi-run titles -----------------------------------------------------------------------------------

// The printed title and the two heading rows of a chain or auto-optimise report, from the grid's
// headings as the results screen shows them (two-line headings hold a carriage return).
struct MultiRunHead {
    std::string title;
    std::vector<std::string> upper, lower; // one per column
};
MultiRunHead multiRunHead(RunKind kind, const std::vector<std::string>& headings);

} // namespace lw::results
