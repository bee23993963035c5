/*
 * Lays out printed pages as a base::PageDocument of placed text and rule items. PageFrame holds
 * the document and a running y in points. startPage draws the header, a rule and the wrapped
 * comment. A new page starts when the next block would pass 98 % of the page height, and text and
 * rule start the first page if none exists. The four printouts each build a frame and feed it
 * tables through printTable and spec sections through printSpecs. specsSections builds those
 * sections from a fixed rule list read against facts taken once from the specs.
 */
#include "results/printout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

#include "base/logical_path.h"
#include "base/os.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"
#include "spec/list_file.h"
#include "spec/spec_metadata.h"

namespace lw::results {

using base::PageFont;
using base::PageItem;

namespace {

// Type sizes in points for body text and the header. The two blanks are a worksheet's value
// placeholder and its curve-cell placeholder.
constexpr double kBodyPt = 10;
constexpr double kHeaderPt = 12;
constexpr const char* kBlankValue = "_______";
constexpr const char* kBlankCell = "______";

// Pads to two digits, so 5 becomes "05" in a printed time.
std::string two(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

bool isControl(char c) {
    // Read unsigned, so bytes of 128 and up are not control characters. CR (13) and LF (10) fall
    // within 0..28.
    return static_cast<unsigned char>(c) <= 28;
}

} // namespace

// ---- Options and titles ---------------------------------------------------------------------------------

RunKind runKindOf(const spec::SpecTable& specs) {
    // 1 means an optimise run, 2 a chain run, and any other value a single run.
    const double code =
        base::val(specs.get(spec::kSpecialCalculations.menu, spec::kSpecialCalculations.spec));
    if (code == 1) return RunKind::Optimise;
    if (code == 2) return RunKind::Chain;
    return RunKind::Single;
}

const char* reportTitle(RunKind kind) {
    switch (kind) {
    case RunKind::Optimise:
        return kTitleOptimise;
    case RunKind::Chain:
        return kTitleChain;
    case RunKind::Single:
        break;
    }
    // Single, and any value outside the three cases, take the results title.
    return kTitleResults;
}

std::string printoutOptionsNote(const spec::ManualPages& pages) {
    // The manual's page number for "printouts" when the page list has one, else a reference by
    // name.
    if (const auto page = pages.page("printouts"))
        return "See page " + std::to_string(*page) + " in manual for more info.";
    return "See Printouts in the manual for more info.";
}

// ---- Clock and header -----------------------------------------------------------------------------------

PrintClock printClockNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    base::localTime(now, tm);
    // std::tm counts years from 1900 and months from 0, so both are shifted to calendar numbers.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string printDate(const PrintClock& c) {
    return base::printedDate(c.year, c.month, c.day);
}

std::string printTime(const PrintClock& c) {
    // Hour 0 prints as 12 am, 12 as 12 pm and 13 as 1 pm: 21:05:09 prints "9:05:09 pm".
    const int h12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    return std::to_string(h12) + ":" + two(c.minute) + ":" + two(c.second) + (c.hour < 12 ? " am" : " pm");
}

std::string vehicleHeaderText(std::string_view vehicleName) {
    // The header cell holds at most 23 characters, the "Veh: " prefix included.
    return base::left("Veh: " + std::string(vehicleName), 23);
}

CommentQuestion commentQuestion(std::string_view kind) {
    CommentQuestion q;
    q.title = std::string(kind) + " Comment";
    q.prompt =
        "Enter a comment which will be printed at the top of each page of the " + std::string(kind) +
        ".\r\rClick on Cancel to abort printing.  Just click on OK or press <Enter> to print no comment.";
    return q;
}

std::optional<std::string> commentFromAnswer(const std::string& answer) {
    // No answer means no comment. An answer of only blanks trims to an empty string, for which
    // startPage prints nothing.
    if (answer.empty()) return std::nullopt;
    return base::trim(answer);
}

std::string portraitQuestion() {
    return "This version provides best printed test results when Page Orientation is in 'Portrait' mode.  "
           "Select 'Windows Printer Setup' in the 'Print' menu to change to Portrait Orientation.\r\r"
           "Stop printing now?";
}

std::string landscapeQuestion() {
    return "(If you select 'No' the 'Graph?' and 'Graph Title' columns will be omitted so the other columns "
           "will fit the page.)\r\rStop printing now?\r\rThis version provides best printed test results "
           "when Page Orientation is in 'Landscape' mode.  Answer this question 'No', then click on 'Print' "
           "and then 'Windows Printer Setup' to change to Landscape Orientation.";
}

// ---- Wrap ----------------------------------------------------------------------------------------------

std::vector<std::string> wrapPrintedText(std::string_view text) {
    // Lines of at most 75 characters, and at most 20 lines. Text beyond the 20th line is not
    // printed.
    constexpr size_t kWidth = 75;
    constexpr size_t kMaxLines = 20;
    std::vector<std::string> lines;
    std::string rest(text);
    while (lines.size() < kMaxLines) {
        size_t skip = 0;
        // Leading control characters are skipped each time. A CR LF pair or a blank line between
        // paragraphs therefore leaves no empty printed line.
        while (skip < rest.size() && isControl(rest[skip]))
            ++skip;
        rest.erase(0, skip);
        // Stops once only blanks remain, so trailing spaces produce no line.
        if (base::trim(rest).empty()) break;
        std::string line;
        const size_t cr = rest.find_first_of("\r\n");
        // A line break within the first 75 characters ends the line there. "Good run\r\rNext"
        // prints "  Good run", then "  Next".
        if (cr != std::string::npos && cr <= kWidth) {
            line = rest.substr(0, cr);
            rest.erase(0, cr + 1);
        } else if (rest.size() <= kWidth) {
            line = rest;
            rest.clear();
        } else {
            // The last blank before the 75th character; a word longer than a line is cut.
            const size_t blank = rest.rfind(' ', kWidth - 1);
            // A blank at index 0 is treated as none. Breaking there would give an empty line.
            if (blank != std::string::npos && blank > 0) {
                line = rest.substr(0, blank);
                rest.erase(0, blank + 1);
            } else {
                line = rest.substr(0, kWidth);
                rest.erase(0, kWidth);
            }
        }
        // Each line is indented two blanks. startPage trims the first line again so its label sits
        // flush.
        lines.push_back("  " + base::trimRight(line));
    }
    return lines;
}

// ---- Page frame -----------------------------------------------------------------------------------------

PageFrame::PageFrame(base::PageSize size, base::TextMeasure measure, FrameHeader header)
    : m_measure(measure ? std::move(measure) : base::TextMeasure(base::estimatedTextWidth)),
      m_header(std::move(header)) {
    // The constructor falls back to base::estimatedTextWidth when no measure is given, so measure
    // always has a function to call.
    m_doc.size = size;
}

double PageFrame::measure(const std::string& s, double sizePt, PageFont font) const {
    return m_measure(s, sizePt, font);
}

void PageFrame::startPage(const std::string& title) {
    // The title is kept so continuation pages started by ensureRoom or the table printer repeat
    // it.
    m_title = title;
    m_doc.pages.emplace_back();
    // One blank line, then the header below the top margin.
    m_y = 0.02 * height() + base::lineHeight(kHeaderPt);
    // Counted after the new page is added, so the first page prints "Page: 1".
    const int n = pageCount();
    const std::array<std::array<std::string, 3>, 3> header{{
        {m_header.banner, "", "Date: " + m_header.date},
        {m_header.line2, m_header.column2[0], "Time: " + m_header.time},
        {title, m_header.column2[1], "Page:" + base::str(static_cast<double>(n))},
    }};
    for (const auto& line : header) {
        const double cols[3] = {0.06, 0.35, 0.72};
        for (size_t c = 0; c < 3; ++c)
            if (!line[c].empty()) text(cols[c], line[c], kHeaderPt, c == 0 && &line == &header[2]);
        lineFeed(kHeaderPt);
    }
    // 3 pt of space, a 1.5 pt rule, then 6 pt before the body or the comment.
    m_y += 3;
    rule(1.5);
    m_y += 6;
    if (!m_header.comment.empty()) {
        const auto wrapped = wrapPrintedText(m_header.comment);
        for (size_t i = 0; i < wrapped.size(); ++i) {
            if (i == 0) {
                // The label goes before the first comment line only. Trimming drops
                // wrapPrintedText's indent there.
                text(0.06, m_header.commentLabel + base::trim(wrapped[i]), kBodyPt);
            } else {
                text(0.06, wrapped[i], kBodyPt);
            }
            lineFeed(kBodyPt);
        }
        lineFeed(kBodyPt / 2);
    }
}

void PageFrame::text(double xFraction, const std::string& s, double sizePt, bool bold, PageFont font) {
    // Drawing before any page exists starts one, so an item is never pushed with no page to hold
    // it.
    if (m_doc.pages.empty()) startPage(m_title);
    PageItem it;
    it.kind = PageItem::Kind::Text;
    // x is given as a fraction of the page width and stored in points.
    it.x = xFraction * width();
    it.y = m_y;
    it.text = s;
    it.sizePt = sizePt;
    it.bold = bold;
    it.font = font;
    page().items.push_back(std::move(it));
}

void PageFrame::textRight(double xFraction, const std::string& s, double sizePt, bool bold, PageFont font) {
    const double w = measure(s, sizePt, font);
    // Right alignment moves the start left by the text's measured width. Text 60 pt wide ending at
    // 0.40 of a 600 pt page starts at 0.30. A start that would fall below 0 is held at the left
    // edge.
    text(std::max(0.0, xFraction - w / width()), s, sizePt, bold, font);
}

void PageFrame::lineFeed(double sizePt) {
    m_y += base::lineHeight(sizePt);
}

void PageFrame::rule(double penPt) {
    if (m_doc.pages.empty()) startPage(m_title);
    PageItem it;
    it.kind = PageItem::Kind::Line;
    it.x = 0.04 * width();
    it.x2 = 0.96 * width();
    it.y = it.y2 = m_y;
    it.penPt = penPt;
    page().items.push_back(std::move(it));
}

void PageFrame::ensureRoom(double heightPt) {
    // The usable page ends at 98 % of its height. The first call starts the first page whatever
    // the height asked for.
    if (m_doc.pages.empty() || m_y + heightPt > height() * 0.98) startPage(m_title);
}

// ---- Results report -------------------------------------------------------------------------------------

std::array<HeadlineLine, 3> reportHeadline(const ReportData& d) {
    // The improvement uses the extra decimal when the screen shows one.
    const char* timeFmt = d.extraDecimals ? "####.000" : "####.00";
    std::array<HeadlineLine, 3> out;
    out[0] = {"Current:  ", d.currentEt, base::fmt(d.currentMph, "###.00")};
    if (d.lastPresent) {
        out[1] = {"Last:  ", d.lastEt, base::fmt(d.lastMph, "###.00")};
        // ET improvement is last minus current and MPH improvement is current minus last, so both
        // are positive for a better run. Last 10.50 at 128.00 and current 10.42 at 129.10 give
        // 0.08 and 1.10.
        out[2] = {"Improvement:  ", base::fmt(base::val(d.lastEt) - base::val(d.currentEt), timeFmt),
                  base::fmt(d.currentMph - d.lastMph, "###.00")};
    } else {
        // Without a last run the labels still print, with empty figures, so the block keeps its
        // three lines.
        out[1] = {"Last:  ", "", ""};
        out[2] = {"Improvement:  ", "", ""};
    }
    return out;
}

std::pair<std::string, std::string> splitHeading(const std::string& heading) {
    // An explicit CR, optionally followed by LF, splits the heading there.
    const size_t cr = heading.find('\r');
    if (cr != std::string::npos) {
        size_t next = cr + 1;
        if (next < heading.size() && heading[next] == '\n') ++next;
        return {base::trim(heading.substr(0, cr)), base::trim(heading.substr(next))};
    }
    if (heading.size() > 12) {
        // A heading over 12 characters splits at the first blank at or after 40 % of its length.
        // "Std Graph Title" (15 characters) searches from index 6 and splits into "Std Graph" and
        // "Title". Shorter or unbroken headings get no upper part.
        const size_t from = static_cast<size_t>(std::ceil(0.4 * static_cast<double>(heading.size())));
        const size_t blank = heading.find(' ', from);
        if (blank != std::string::npos)
            return {base::trim(heading.substr(0, blank)), base::trim(heading.substr(blank + 1))};
    }
    return {"", heading};
}

TableLayout tableLayout(const std::vector<int>& columnTwips, bool landscape) {
    TableLayout t;
    const size_t n = columnTwips.size();
    if (n == 0) return t;
    // The table spans 93 % of the page, its columns in the proportions of the screen's grid.
    const double span = std::max(0.93, 0.95 - 0.02 * static_cast<double>(n));
    double total = 0;
    // A width of 0 or less counts as 1, so the total is never 0 and every column gets a sliver.
    for (int w : columnTwips)
        total += std::max(w, 1);
    // Columns are centred, so the margin on each side is half of what the span leaves. Twips
    // {2800, 600} put the first column at 0.93 x 2800 / 3400, about 0.766 of the width.
    double x = (1.0 - span) / 2;
    for (int w : columnTwips) {
        const double f = span * std::max(w, 1) / total;
        t.left.push_back(x);
        t.right.push_back(x + f);
        x += f;
    }
    // 9 pt for a portrait table of at most two columns or a landscape table of three or four
    // columns; 8 pt otherwise.
    const bool large = (!landscape && n < 3) || (landscape && (n == 3 || n == 4));
    t.sizePt = large ? 9 : 8;
    return t;
}

namespace {

// A text as lines no wider than the width, broken at blanks; a word wider than a line is broken inside it.
// Nothing is dropped: a printout never cuts a name or a value.
std::vector<std::string> wrapToWidth(const PageFrame& f, const std::string& text, double widthPt,
                                     double sizePt, bool bold = false) {
    // The measure knows the regular face; bold type runs about a tenth wider.
    const double face = bold ? 1.12 : 1.0;
    // A line fits when its scaled width is within the column, so bold headings get the same safety
    // margin wherever they are measured.
    auto fits = [&](const std::string& t) { return face * f.measure(t, sizePt) <= widthPt; };
    std::vector<std::string> lines;
    std::string rest = base::trim(text);
    while (!rest.empty()) {
        if (fits(rest)) {
            lines.push_back(rest);
            break;
        }
        // The longest start that fits, then back to its last blank when there is one.
        size_t n = 1;
        // Grows the start one character at a time while the next one still fits. A line always
        // takes at least one character, so the loop ends even when nothing fits.
        while (n < rest.size() && fits(rest.substr(0, n + 1)))
            ++n;
        // The search includes the character just past the fitting part, so a blank right after it
        // is used as the break.
        const size_t blank = rest.rfind(' ', n);
        if (blank != std::string::npos && blank > 0) n = blank;
        lines.push_back(base::trimRight(rest.substr(0, n)));
        rest = base::trim(rest.substr(n));
    }
    // An empty text still yields one empty line, so every cell counts for at least one printed
    // line.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// A heading too wide for its column over two rows: at the blank nearest its middle, else halved with a
// hyphen.
std::pair<std::string, std::string> splitInTwo(const std::string& s) {
    const size_t mid = s.size() / 2;
    // The blank nearest the middle wins, and the one before wins a tie. A blank at index 0 is
    // ignored.
    const size_t before = s.rfind(' ', mid), after = s.find(' ', mid);
    size_t blank = std::string::npos;
    if (before != std::string::npos && before > 0) blank = before;
    if (after != std::string::npos && (blank == std::string::npos || after - mid < mid - blank))
        blank = after;
    if (blank != std::string::npos) return {base::trim(s.substr(0, blank)), base::trim(s.substr(blank + 1))};
    // With no blank the first half takes the odd character: "Imprvmnt" becomes "Impr-" and "vmnt".
    return {s.substr(0, (s.size() + 1) / 2) + "-", s.substr((s.size() + 1) / 2)};
}

bool numericCell(const std::string& s) {
    const std::string t = base::trim(s);
    // An empty cell counts as numeric, so blanks never force a column to left alignment.
    if (t.empty()) return true;
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == ' ';
    });
}

// Column edges that give a column too narrow for its widest text the room the others do not need, so
// a cell wraps only when the whole table cannot hold its texts on one line.
void widenToFit(TableLayout& lay, const std::vector<double>& neededPt, double pageWidth) {
    const size_t n = lay.left.size();
    std::vector<double> w(n);
    double deficit = 0, slack = 0;
    for (size_t c = 0; c < n; ++c) {
        w[c] = (lay.right[c] - lay.left[c]) * pageWidth;
        // The deficit is how far the short columns fall below their needs; the slack is what the
        // others have to spare.
        deficit += std::max(0.0, neededPt[c] - w[c]);
        slack += std::max(0.0, w[c] - neededPt[c]);
    }
    // Nothing changes when no column is short or none can give.
    if (deficit <= 0 || slack <= 0) return;
    const double give = std::min(deficit, slack);
    for (size_t c = 0; c < n; ++c) {
        if (neededPt[c] > w[c])
            w[c] += (neededPt[c] - w[c]) / deficit * give;
        else
            w[c] -= (w[c] - neededPt[c]) / slack * give;
    }
    // The table's left edge stays put; the edges are rebuilt from the new widths.
    double x = lay.left.front();
    for (size_t c = 0; c < n; ++c) {
        lay.left[c] = x;
        x += w[c] / pageWidth;
        lay.right[c] = x;
    }
}

void printTable(PageFrame& f, const ReportTable& table, bool twoRowHeadings, double sizeOverride = 0) {
    // Row 0 holds the headings, and the column count comes from it.
    if (table.rows.empty()) return;
    const size_t n = table.rows.front().size();
    std::vector<int> twips = table.columnTwips;
    // Missing widths repeat the last given one, or 833 twips when none is given.
    twips.resize(n, twips.empty() ? 833 : twips.back());
    // The layout's type-size rule is chosen by the page's shape: wider than tall counts as
    // landscape.
    TableLayout lay = tableLayout(twips, f.width() > f.height());
    if (sizeOverride > 0) lay.sizePt = sizeOverride;
    // Blank space in points inside each column edge.
    const double pad = 2.5;
    // Text columns (titles) are left-aligned, numbers right-aligned so their points line up.
    std::vector<bool> left(n, false);
    for (size_t c = 0; c < n; ++c) {
        bool allNumbers = true;
        for (size_t r = 1; r < table.rows.size() && allNumbers; ++r)
            if (c < table.rows[r].size()) allNumbers = numericCell(table.rows[r][c]);
        // A column is left-aligned as soon as one body cell is not a number.
        left[c] = !allNumbers;
    }
    // What each column needs at a type size: its widest value, and with its heading (bold; the wider of its
    // two printed rows).
    std::vector<double> body(n), all(n);
    const double span = (lay.right.back() - lay.left.front()) * f.width();
    // Records each column's body need and its need with the heading, both at the given size, and
    // returns the sum of body needs. A single-row heading that could be split in two uses the
    // narrower of the split halves.
    auto measureNeeds = [&](double sizePt) {
        double total = 0;
        for (size_t c = 0; c < n; ++c) {
            body[c] = 0;
            for (size_t r = 1; r < table.rows.size(); ++r)
                if (c < table.rows[r].size())
                    body[c] = std::max(body[c], f.measure(base::trim(table.rows[r][c]), sizePt));
            const std::string& h = table.rows.front()[c];
            const auto [up, low] =
                twoRowHeadings ? splitHeading(h) : std::pair<std::string, std::string>{"", h};
            auto width = [&](const std::string& t) { return 1.12 * f.measure(base::trim(t), sizePt); };
            double heading = std::max(width(up), width(low));
            if (twoRowHeadings && up.empty() && low.size() > 3) {
                const auto [a, b] = splitInTwo(low);
                heading = std::min(heading, std::max(width(a), width(b)));
            }
            all[c] = std::max(body[c], heading);
            // A hair over the text, so a value that just fits is not wrapped by rounding.
            body[c] += 2 * pad + 0.5;
            all[c] += 2 * pad + 0.5;
            total += body[c];
        }
        return total;
    };
    // A table whose values are wider than the page takes a smaller type before any value wraps.
    while (measureNeeds(lay.sizePt) > span && lay.sizePt > 5.5)
        lay.sizePt -= 0.5;
    // Headings whole where the page has room for them; else the values first (a heading splits better).
    double allWidth = 0;
    // The type-shrinking loop above ends with a call at the final size, so all and body hold the
    // needs for the size that is printed.
    for (double w : all)
        allWidth += w;
    // Headings get their whole width when the sum of full needs fits the span. Otherwise only the
    // values are widened for, and headings split.
    widenToFit(lay, allWidth <= span ? all : body, f.width());
    // The column's width inside its padding, which both wrapping and heading splits are measured
    // against.
    auto widthOf = [&](size_t c) { return (lay.right[c] - lay.left[c]) * f.width() - 2 * pad; };
    // Prints a row of cells over as many lines as its tallest cell needs.
    auto printRow = [&](const std::vector<std::string>& cells, bool bold) {
        // Each cell is wrapped separately, and the row takes as many lines as its tallest cell.
        std::vector<std::vector<std::string>> lines(n);
        size_t rows = 1;
        for (size_t c = 0; c < n && c < cells.size(); ++c) {
            lines[c] = wrapToWidth(f, cells[c], widthOf(c), lay.sizePt, bold);
            rows = std::max(rows, lines[c].size());
        }
        for (size_t k = 0; k < rows; ++k) {
            for (size_t c = 0; c < n; ++c) {
                // Cells that ran out of lines, or are blank, print nothing on that line.
                if (k >= lines[c].size() || lines[c][k].empty()) continue;
                if (left[c])
                    f.text(lay.left[c] + pad / f.width(), lines[c][k], lay.sizePt, bold);
                else
                    f.textRight(lay.right[c] - pad / f.width(), lines[c][k], lay.sizePt, bold);
            }
            f.lineFeed(lay.sizePt);
        }
    };
    // Counts a body row's lines with the same regular face printRow uses, so the page-break check
    // matches what is printed.
    auto rowLines = [&](const std::vector<std::string>& cells) {
        size_t rows = 1;
        for (size_t c = 0; c < n && c < cells.size(); ++c)
            rows = std::max(rows, wrapToWidth(f, cells[c], widthOf(c), lay.sizePt).size());
        return rows;
    };
    // The upper heading row is printed only when at least one column has an upper part. Otherwise
    // headings take one line.
    auto headings = [&] {
        const auto& h = table.rows.front();
        std::vector<std::string> upperRow(n), lowerRow(n);
        bool upper = false;
        for (size_t c = 0; c < n; ++c) {
            auto part = twoRowHeadings ? splitHeading(h[c])
                                       : std::pair<std::string, std::string>{"", base::trim(h[c])};
            // A heading wider than its column takes two rows: at a blank, else split with a hyphen.
            const double w = widthOf(c);
            if (twoRowHeadings && part.first.empty() && 1.12 * f.measure(part.second, lay.sizePt) > w &&
                part.second.size() > 3)
                part = splitInTwo(part.second);
            upperRow[c] = part.first;
            lowerRow[c] = part.second;
            if (!part.first.empty()) upper = true;
        }
        if (upper) printRow(upperRow, true);
        printRow(lowerRow, true);
    };
    const double row = base::lineHeight(lay.sizePt);
    // Room for the headings plus a couple of rows, so headings never end a page alone.
    f.ensureRoom(4 * row);
    headings();
    for (size_t r = 1; r < table.rows.size(); ++r) {
        const double height = static_cast<double>(rowLines(table.rows[r])) * row;
        // A row that would pass 98 % of the height starts a new page with the same title and the
        // headings again. A row taller than a whole page still prints on the new page.
        if (f.y() + height > f.height() * 0.98) {
            f.startPage(f.title());
            headings();
        }
        printRow(table.rows[r], false);
    }
}

void printWrapped(PageFrame& f, const std::string& text) {
    for (const auto& l : wrapPrintedText(text)) {
        // Room is checked per line, so a long comment can run onto a new page.
        f.ensureRoom(base::lineHeight(kBodyPt));
        f.text(0.06, l, kBodyPt);
        f.lineFeed(kBodyPt);
    }
}

void printSpecs(PageFrame& f, const std::vector<SpecSection>& sections) {
    const double line = base::lineHeight(kBodyPt);
    const double colW = 0.42 * f.width();
    for (const auto& s : sections) {
        // The right side's rows include the curve's heading line when a curve is present.
        const size_t rows =
            std::max(s.left.size(), s.right.size() + (s.curve.empty() ? 0 : s.curve.size() + 1));
        const double need = line * (3.5 + static_cast<double>(rows));
        // A section is kept on one page only when it takes less than 80 % of a page. A longer one
        // starts where it is and breaks line by line below.
        if (need < f.height() * 0.8) f.ensureRoom(need);
        f.lineFeed(kBodyPt / 2);
        // Section titles wrap at 88 % of the width in 11 pt bold.
        for (const auto& title : wrapToWidth(f, s.title, 0.88 * f.width(), 11, true)) {
            f.text(0.06, title, 11, true);
            f.lineFeed(11);
        }
        // Left side at 6 % of the width, right side at 52 %, each 42 % wide.
        f.text(0.06, s.leftTitle, kBodyPt, true);
        f.text(0.52, s.rightTitle, kBodyPt, true);
        f.lineFeed(kBodyPt);
        // Each side as printed lines. A name and value that do not share one line go on lines of their
        // own, the value under the name and right-aligned; either wraps at blanks. Nothing is cut.
        struct Printed {
            std::string name, value;
        };
        auto expand = [&](const std::vector<SpecLine>& lines) {
            std::vector<Printed> out;
            for (const auto& l : lines) {
                const double nameW = f.measure(l.name, kBodyPt);
                const double valueW = f.measure(l.value, kBodyPt);
                // Name and value share a line when the name, an 8 pt gap and the value fit the
                // column. A line with no value needs only the name's width.
                if (nameW + (valueW > 0 ? 8 + valueW : 0) <= colW) {
                    out.push_back({l.name, l.value});
                    continue;
                }
                for (const auto& name : wrapToWidth(f, l.name, colW, kBodyPt))
                    out.push_back({name, ""});
                if (base::trim(l.value).empty()) continue;
                // Value lines wrap 12 pt narrower than the column and print right-aligned, under
                // the name.
                for (const auto& value : wrapToWidth(f, l.value, colW - 12, kBodyPt))
                    out.push_back({"", value});
            }
            return out;
        };
        const std::vector<Printed> left = expand(s.left);
        const std::vector<Printed> right = expand(s.right);
        // The curve block begins right after the right side's own lines: its heading row first,
        // then one line per curve row.
        const size_t curveStart = right.size();
        const size_t total = std::max(left.size(), right.size() + (s.curve.empty() ? 0 : 1 + s.curve.size()));
        for (size_t i = 0; i < total; ++i) {
            // Each printed line checks the page bottom. Section and side titles are not repeated
            // on the new page.
            if (f.y() + line > f.height() * 0.98) f.startPage(f.title());
            for (int side = 0; side < 2; ++side) {
                const auto& lines = side == 0 ? left : right;
                if (i >= lines.size()) continue;
                const double x0 = side == 0 ? 0.06 : 0.52;
                if (!lines[i].name.empty()) f.text(x0, lines[i].name, kBodyPt);
                if (!lines[i].value.empty()) f.textRight(x0 + colW / f.width(), lines[i].value, kBodyPt);
            }
            if (!s.curve.empty() && i >= curveStart) {
                const size_t k = i - curveStart;
                // The RPM, torque and HP columns end at 66 %, 78 % and 90 % of the width, inside
                // the right half.
                const double xs[3] = {0.66, 0.78, 0.90};
                if (k == 0) {
                    const char* h[3] = {"RPM", "Tq", "HP"};
                    for (int c = 0; c < 3; ++c)
                        f.textRight(xs[c], h[c], kBodyPt, true);
                } else if (k - 1 < s.curve.size()) {
                    for (size_t c = 0; c < 3; ++c)
                        f.textRight(xs[c], s.curve[k - 1][c], kBodyPt);
                }
            }
            f.lineFeed(kBodyPt);
        }
    }
}

FrameHeader headerFor(const PrintContext& ctx, std::string line2, const char* commentKind) {
    FrameHeader h;
    h.line2 = std::move(line2);
    h.date = printDate(ctx.clock);
    h.time = printTime(ctx.clock);
    h.comment = ctx.comment;
    // The label is "<kind> Comment:  ", printed before the first comment line on each page.
    h.commentLabel = std::string(commentKind) + " Comment:  ";
    return h;
}

} // namespace

base::PageDocument resultsReport(const PrintContext& ctx, const std::array<int, 5>& options,
                                 const ReportData& data, const std::vector<SpecSection>& specs) {
    PageFrame f(ctx.size, ctx.measure, headerFor(ctx, vehicleHeaderText(ctx.vehicleName), "Report"));
    // Sections follow in a fixed order: vehicle comment (optional), projected performance, test
    // history (optional), the run table, then the specs pages (optional).
    f.startPage(reportTitle(data.kind));
    if (printOptionOn(options, kPrintVehicleComments)) {
        f.text(0.06, "Vehicle Comments:", kBodyPt, true);
        f.lineFeed(kBodyPt);
        printWrapped(f, data.vehicleComment);
        f.lineFeed(kBodyPt / 2);
    }
    f.text(0.06, "Projected Performance", 11, true);
    f.lineFeed(11);
    for (const auto& l : reportHeadline(data)) {
        // Only the Current line's label is bold.
        f.text(0.08, l.label, kBodyPt, l.label == "Current:  ");
        f.text(0.26, "ET", kBodyPt);
        f.textRight(0.40, base::trim(l.et), kBodyPt);
        f.text(0.46, "MPH", kBodyPt);
        f.textRight(0.62, base::trim(l.mph), kBodyPt);
        f.lineFeed(kBodyPt);
    }
    f.lineFeed(kBodyPt / 2);
    // A history table with only its heading row is skipped.
    if (printOptionOn(options, kPrintHistoryTable) && data.history.rows.size() > 1) {
        f.ensureRoom(5 * base::lineHeight(kBodyPt));
        f.text(0.06, "Test History", 11, true);
        f.lineFeed(11);
        printTable(f, data.history, false);
        f.lineFeed(kBodyPt / 2);
    }
    ReportTable table = data.results;
    if (data.kind == RunKind::Single) {
        // The first 11 columns (Gear to % Thrt) fit a portrait page.
        for (auto& r : table.rows)
            if (r.size() > 11) r.resize(11);
        if (table.columnTwips.size() > 11) table.columnTwips.resize(11);
    }
    // Multi-run tables use two-row headings; the single-run table uses one-row headings.
    printTable(f, table, data.kind != RunKind::Single);
    if (printOptionOn(options, kPrintSpecsPages) && !specs.empty()) {
        // Specs start on a page of their own under the specs title.
        f.startPage(kTitleSpecs);
        printSpecs(f, specs);
    }
    return f.take();
}

base::PageDocument specsPrintout(const PrintContext& ctx, const std::vector<SpecSection>& specs) {
    PageFrame f(ctx.size, ctx.measure, headerFor(ctx, vehicleHeaderText(ctx.vehicleName), "Report"));
    f.startPage(kTitleSpecs);
    printSpecs(f, specs);
    return f.take();
}

base::PageDocument worksheetPrintout(const PrintContext& ctx, const std::vector<SpecSection>& blankSpecs) {
    PageFrame f(ctx.size, ctx.measure, headerFor(ctx, kWorksheetHeader, "Worksheet"));
    f.startPage(kTitleSpecs);
    printSpecs(f, blankSpecs);
    return f.take();
}

base::PageDocument historyPrintout(const PrintContext& ctx, const HistoryPrintData& data) {
    // The history's second header line names the vehicle file, cut to 23 characters, and its
    // middle column shows the given heading lines.
    FrameHeader h = headerFor(ctx, base::left("Eng: " + data.vehicleFileName, 23), "Report");
    h.column2 = data.headingLines;
    PageFrame f(ctx.size, ctx.measure, h);
    f.startPage(kTitleHistory);
    f.text(0.06, "Log of Most Recent Test Results plus Saved Tests Results (if any)", kBodyPt, true);
    f.lineFeed(kBodyPt);
    f.lineFeed(kBodyPt / 2);
    const bool portrait = !ctx.size.landscape();
    std::vector<size_t> columns;
    for (int c = 0; c < kHistoryColumns; ++c) {
        // Hidden improvement columns (width 10) are dropped. A portrait page also drops Graph? and
        // Graph Title.
        if (historyColumnTwips(c, data.showImprovement) <= 10) continue;
        if (portrait && (c == kColGraph || c == kColGraphTitle)) continue;
        columns.push_back(static_cast<size_t>(c));
    }
    ReportTable t;
    for (int c : columns)
        t.columnTwips.push_back(historyColumnTwips(c, data.showImprovement));
    // The heading row is always kept. Slot rows whose every cell is blank are skipped.
    for (size_t r = 0; r < data.rows.size(); ++r) {
        const auto& row = data.rows[r];
        // Only the entries with text.
        if (r > 0 &&
            std::all_of(row.begin(), row.end(), [](const std::string& s) { return base::trim(s).empty(); }))
            continue;
        std::vector<std::string> out;
        for (size_t c : columns)
            out.push_back(row[c]);
        t.rows.push_back(std::move(out));
    }
    // The history's many narrow columns take a smaller type than the run table.
    printTable(f, t, true, 7);
    return f.take();
}

// ---- Specs sections -------------------------------------------------------------------------------------

namespace {

struct SectionBuilder {
    const SpecsSource& src;
    const spec::SpecTable& t;

    std::string cell(int m, int s) const { return t.get(m, s); }

    // The name comes from the override, else the source's name callback, else "Spec menu:spec". A
    // worksheet prints a blank value on every line, whether it applies or not. A line that does
    // not apply prints "na".
    SpecLine line(int m, int s, bool applies = true, std::string nameOverride = {}) const {
        SpecLine l;
        l.name = nameOverride.empty() ? (src.name ? src.name(m, s) : std::string()) : std::move(nameOverride);
        if (l.name.empty()) l.name = "Spec " + std::to_string(m) + ":" + std::to_string(s);
        if (src.worksheet) {
            l.value = kBlankValue;
            return l;
        }
        if (!applies) {
            l.value = "na";
            return l;
        }
        const std::string v = cell(m, s);
        // Values starting with "Ex " print as stored, untrimmed.
        if (base::startsWith(v, "Ex ")) {
            l.value = v;
        } else if (spec::isListSpec(m, s) && src.listText) {
            l.value = src.listText(m, s);
            if (l.value.empty()) l.value = base::trim(v);
        } else {
            l.value = base::trim(v);
        }
        return l;
    }
};

// What decides which lines apply ("na" otherwise) and how the sections are titled, read once.
struct SpecFacts {
    bool worksheet = false;
    int engineMethod = 0; // a pick or an example engine counts as the method it was made with
    bool fullCurve = false;
    bool detailsInUse = false; // a hood scoop, a throttle stop or nitrous
    bool hoodScoop = false;
    int throttleStops = 0;
    int nitrousStages = 0; // constant stages
    bool rampedNitrous = false;
    bool converter = false;
    bool centrifugal = false;
    bool lockUp = false; // a converter locking up in some gear
    bool perShiftTimes = false;
    int shiftPoints = 0; // 1 shift RPMs, 2 shift times
    bool frontDrive = false;
    int weatherMethod = 0;
};

SpecFacts readFacts(const spec::SpecTable& t, bool worksheet) {
    using namespace spec;
    auto whole = [&t](CellRef c) { return static_cast<int>(t.value(c)); };
    SpecFacts f;
    f.worksheet = worksheet;
    f.engineMethod = whole(kEngineMethod);
    // Methods 3 and up are replaced by the method the example engine was made with, so method 2
    // means a full curve either way.
    if (f.engineMethod >= 3) f.engineMethod = whole(kEngineExampleMethod);
    f.fullCurve = f.engineMethod == 2;
    f.hoodScoop = t.value(kHoodScoopType) > 0;
    f.detailsInUse = f.hoodScoop || t.value(kThrottleStopCount) > 0 || t.value(kNitrousSystem) > 0;
    // Throttle stops and nitrous are read only when some detail is in use; otherwise they stay 0.
    if (f.detailsInUse) {
        f.throttleStops = whole(kThrottleStopCount);
        const int nitrous = whole(kNitrousSystem);
        f.rampedNitrous = nitrous == 1;
        // System 1 is ramped nitrous, and 2 or more gives that value less one constant stage: 3
        // gives 2 stages.
        f.nitrousStages = nitrous >= 2 ? nitrous - 1 : 0;
    }
    f.converter = converterForMenus(t);
    // A centrifugal clutch needs a clutch launch device and a clutch type of 2 or more.
    f.centrifugal = !f.converter && whole(kClutchType) >= 2;
    // Any positive lock-up setting in gears 2..6 counts as a converter locking up.
    for (int g = 2; g <= 6; ++g)
        if (t.value(lockUpGear(g)) > 0) f.lockUp = true;
    f.perShiftTimes = t.value(kShiftTimeChoice) == 4;
    f.shiftPoints = whole(kShiftPointsChoice);
    // A worksheet always treats the rear wheels as the driving ones.
    f.frontDrive = !worksheet && t.value(kDrivingWheels) == 1;
    f.weatherMethod = whole(kWeatherMethod);
    return f;
}

// Lines for the cells first to last of one menu: when each applies (null: always) and the name it is
// printed under (null or empty: the spec's own).
struct SpecLines {
    spec::CellRef first;
    // The range runs from first.spec to last, with both in the same menu.
    int last = -1; // the spec number of the last line; -1: first alone
    bool (*applies)(const SpecFacts&, int spec) = nullptr;
    // A null name, or one returning empty, keeps the spec's own name.
    std::string (*name)(const SpecFacts&, int spec) = nullptr;
};

struct SectionRule {
    const char* title = "";
    const char* leftTitle = "";
    const char* rightTitle = "";
    // The finish function runs after the section's own lines, so it can append to titles and
    // lines.
    bool (*shown)(const SpecFacts&) = nullptr; // null: always
    std::vector<SpecLines> left = {}, right = {};
    // The special parts: titles that follow the specs, the engine curve, the clutch in use.
    void (*finish)(SpecSection&, const SectionBuilder&, const SpecFacts&) = nullptr;
};

void addLines(std::vector<SpecLine>& to, const std::vector<SpecLines>& rules, const SectionBuilder& b,
              const SpecFacts& f) {
    for (const SpecLines& r : rules)
        for (int s = r.first.spec; s <= std::max(r.first.spec, r.last); ++s)
            to.push_back(b.line(r.first.menu, s, !r.applies || r.applies(f, s),
                                r.name ? r.name(f, s) : std::string()));
}

void engineCurve(SpecSection& s, const SectionBuilder& b, const SpecFacts& f) {
    const bool ws = f.worksheet;
    // The engine file's name completes "Engine Specs for file: ".
    s.title += b.src.engineFile;
    s.rightTitle = (f.fullCurve || ws) ? "Full Power Curve" : "";
    // Only a full curve, or a worksheet, gets curve rows.
    if (!f.fullCurve && !ws) return;
    for (int r = 0; r < 14; ++r) {
        std::array<std::string, 3> row;
        for (int c = 0; c < 3; ++c)
            row[static_cast<size_t>(c)] =
                ws ? kBlankCell
                   : base::trim(b.src.curve
                                    ? b.src.curve->rows[static_cast<size_t>(r)][static_cast<size_t>(c)]
                                    : std::string());
        // Blank curve rows are dropped outside a worksheet, and so is every row when no curve
        // table is given. A worksheet always prints 14 blank rows.
        if (!ws && base::trim(row[0]).empty() && base::trim(row[1]).empty() && base::trim(row[2]).empty())
            continue;
        s.curve.push_back(row);
    }
}

void converterTitle(SpecSection& s, const SectionBuilder&, const SpecFacts& f) {
    // Only a printed converter section gets the lock-up note in its left title.
    if (!f.worksheet && f.converter) s.leftTitle += f.lockUp ? " (Locked Conv.)" : " (Open Conv.)";
}

void clutchInUse(SpecSection& s, const SectionBuilder& b, const SpecFacts&) {
    // The setup number is clamped to 1..3, as specsSourceFor does, so the arm name and the printed
    // setup agree.
    const int n = std::clamp(static_cast<int>(b.t.value(spec::kCentrifugalSetupInUse)), 1, 3);
    // The number, the arm name and ")" close the rule's title "(clutch being used is #".
    s.title += base::str(static_cast<double>(n)) + ", " + b.src.clutchArmName + ")";
    s.left.push_back(b.line(spec::clutchArm(n).menu, spec::clutchArm(n).spec));
    for (int off = 0; off < 9; ++off)
        s.right.push_back(b.line(spec::setupValue(n, off).menu, spec::setupValue(n, off).spec));
}

// The driving tires go on the left; a front-drive vehicle's are the front ones.
void tireTitles(SpecSection& s, const SectionBuilder&, const SpecFacts& f) {
    // "Rear " is padded to five characters like "Front".
    s.leftTitle = std::string(f.frontDrive ? "Front" : "Rear ") + " Wheels/Tires";
    s.rightTitle = std::string(f.frontDrive ? "Rear " : "Front") + " Wheels/Tires";
}

// The weather names follow the way the readings were taken.
std::string weatherName(const SpecFacts& f, int spec) {
    const int mode = f.weatherMethod;
    // A worksheet prints each weather spec's own name.
    if (f.worksheet) return {};
    // Weather methods 0 and 1 name a corrected barometer, 2 and 3 an observed one. Relative
    // humidity applies at methods 0, 2 and 4, and the altimeter at 4 and up. Any other case keeps
    // the spec's own name.
    if (spec == spec::kBarometer.spec && (mode == 0 || mode == 1)) return "Corr. Barometer, ''Hg";
    if (spec == spec::kBarometer.spec && (mode == 2 || mode == 3)) return "Obs. Barometer, ''Hg";
    if (spec == spec::kHumidityOrDewPoint.spec && (mode == 0 || mode == 2 || mode == 4))
        return "Relative Humidity, %";
    if (spec == spec::kElevationOrAltimeter.spec && mode >= 4) return "Altimeter, ft";
    return {};
}

const std::vector<SectionRule>& sectionRules() {
    using namespace spec;
    using F = const SpecFacts&;
    // Built once. Its order is the order in which the sections are printed.
    static const std::vector<SectionRule> kRules = {
        // The estimate from peak HP derives the torque figures; a full curve derives all four peaks.
        {.title = "Engine Specs for file: ",
         .leftTitle = "Engine Specs",
         .left = {{kEngineMethod, kEngineDisplacement.spec},
                  {kEnginePeakTorque, kEngineRpmPeakTorque.spec,
                   [](F f, int) { return f.engineMethod == 1; }},
                  {kEnginePeakHp, kEngineRpmPeakHp.spec, [](F f, int) { return !f.fullCurve; }},
                  {kEngineRatingStandard}},
         .finish = engineCurve},
        {.title = "Engine Details/Power Adders",
         .leftTitle = "Hood Scoop",
         .rightTitle = "Nitrous Oxide",
         .shown = [](F f) { return f.worksheet || f.detailsInUse; },
         .left = {{kHoodScoopType},
                  {kHoodScoopValue, -1, [](F f, int) { return f.hoodScoop; }},
                  {kEngineInertiaChoice, kThrottleStopCount.spec},
                  {kCarbFlowCfm, -1, [](F f, int) { return f.throttleStops > 0; }},
                  {kStop1Start, kStop1PercentClosed.spec, [](F f, int) { return f.throttleStops >= 1; }},
                  {kStop2Start, kStop2PercentClosed.spec, [](F f, int) { return f.throttleStops >= 2; }}},
         .right = {{kNitrousSystem},
                   {kNitrousRampStartTime, kNitrousRampEndHp.spec, [](F f, int) { return f.rampedNitrous; }},
                   {nitrousStageStart(1), nitrousStageStart(3).spec,
                    [](F f, int s) { return f.nitrousStages >= s - nitrousStageStart(0).spec; }},
                   {nitrousStageHp(1), nitrousStageHp(3).spec,
                    [](F f, int s) { return f.nitrousStages >= s - nitrousStageHp(0).spec; }}}},
        // Clutch or converter on the left (the same cells mean either), the gearbox on the right with the
        // shift times, one per shift when the driving menu sets them apart.
        {.title = "Transmission",
         .leftTitle = "Clutch/Converter",
         .rightTitle = "Transmission",
         .left = {{kLaunchDevice},
                  {kClutchType, kClutchDiscCount.spec, [](F f, int) { return !f.converter; }},
                  {kClutchInsideDiameter, -1, nullptr,
                   [](F f, int) { return std::string(f.converter ? "" : "Clutch Inside Diameter"); }},
                  {kClutchFriction, -1, nullptr,
                   [](F f, int) { return std::string(f.converter ? "" : "Clutch Friction Coef."); }},
                  {kClutchCentrifugalForce, -1, [](F f, int) { return f.converter || f.centrifugal; },
                   [](F f, int) { return std::string(f.converter ? "" : "Centrifugal Force"); }},
                  {kClutchCentrifugalRpm, -1, [](F f, int) { return !f.converter && f.centrifugal; }},
                  {kStallOrLockUpRpm, lockUpGear(6).spec, [](F f, int) { return f.converter; }}},
         .right = {{kTransmissionChoice, gearRatio(6).spec},
                   {kShiftTimeChoice},
                   {shiftDuration(1), shiftDuration(5).spec, [](F f, int) { return f.perShiftTimes; },
                    [](F, int s) {
                        // k is the offset from shiftDuration(0), so the spec at offset 2 is named
                        // "Shift Time, sec 2-3".
                        const int k = s - shiftDuration(0).spec;
                        return "Shift Time, sec " + std::to_string(k) + "-" + std::to_string(k + 1);
                    }}},
         .finish = converterTitle},
        {.title = "Centrifugal Clutch (clutch being used is #",
         .leftTitle = "Clutch Arm",
         .rightTitle = "User Defined Specs",
         .shown = [](F f) { return f.centrifugal && !f.worksheet; },
         .finish = clutchInUse},
        {.title = "Vehicle",
         .leftTitle = "Vehicle Weight",
         .rightTitle = "Body Details",
         .left = {{kVehicleWeight, kTorqueReactionChoice.spec}},
         .right = {{kAeroType, kVehicleHeight.spec}}},
        {.title = "Wheels/Tires",
         .left = {{kDrivingTireChoice, kTireConstructionValue.spec}},
         .right = {{kNonDrivingTireChoice, kNonDrivingTireDiameter.spec}},
         .finish = tireTitles},
        {.title = "Driving",
         .leftTitle = "Launch Specs",
         .rightTitle = "Shift Specs",
         .left = {{kLaunchMethod, kLaunchRampChoice.spec}},
         .right = {{kShiftTechnique, kShiftPointsChoice.spec},
                   {shiftRpm(1), shiftRpm(5).spec, [](F f, int) { return f.shiftPoints == 1; }},
                   {shiftTime(1), shiftTime(5).spec, [](F f, int) { return f.shiftPoints == 2; }}}},
        {.title = "Calculate Performance Conditions",
         .leftTitle = "Weather Conditions",
         .rightTitle = "Track Specs",
         .left = {{kWeatherMethod, kWindDirection.spec, nullptr, weatherName}},
         .right = {{kTrackLength, kResponseTime.spec}}},
    };
    return kRules;
}

} // namespace

std::vector<SpecSection> specsSections(const SpecsSource& src) {
    std::vector<SpecSection> out;
    // Without a spec table there are no sections.
    if (!src.specs) return out;
    const SectionBuilder b{src, *src.specs};
    const SpecFacts facts = readFacts(*src.specs, src.worksheet);
    for (const SectionRule& rule : sectionRules()) {
        // A rule with no shown function always prints.
        if (rule.shown && !rule.shown(facts)) continue;
        SpecSection s;
        s.title = rule.title;
        s.leftTitle = rule.leftTitle;
        s.rightTitle = rule.rightTitle;
        addLines(s.left, rule.left, b, facts);
        addLines(s.right, rule.right, b, facts);
        if (rule.finish) rule.finish(s, b, facts);
        out.push_back(std::move(s));
    }
    return out;
}

SpecsSource specsSourceFor(const std::filesystem::path& programFolder, const spec::SpecTable& specs,
                           const spec::PowerCurveTable& curve, bool worksheet) {
    SpecsSource src;
    src.specs = &specs;
    src.curve = &curve;
    src.worksheet = worksheet;
    // The name table and the conditions metadata sit behind shared pointers, so every copy of the
    // callback shares them.
    auto names = std::make_shared<spec::SpecNames>(programFolder);
    auto conditions = std::make_shared<std::optional<spec::ScreenMetadata>>();
    src.name = [names, conditions, programFolder](int menu, int s) -> std::string {
        if (menu == spec::kMenuConditions) {
            // The conditions help file is read and parsed only when a conditions spec is first
            // named. A missing file is parsed as no lines.
            if (!*conditions) {
                static const spec::HelpFileLayout kLayout{spec::HelpScreen::Driving, "help6.txt",
                                                          spec::kMenuConditions, 0, 25};
                const auto lines = base::readLines(base::resolve(programFolder, "\\LWPHelp\\help6.txt"));
                *conditions = spec::parseHelpFile(lines ? *lines : std::vector<std::string>{}, kLayout);
            }
            return (*conditions)->at(s).name;
        }
        return (*names)(menu, s);
    };
    const bool converter = spec::converterForMenus(specs);
    // The list callback refers to specs, and the source points to specs and curve, so both must
    // outlive the returned source.
    src.listText = [&specs, programFolder, converter](int menu, int s) -> std::string {
        const spec::BuiltList list = spec::buildList(programFolder, specs, menu, s, converter);
        // A selection outside the built list gives an empty text, which makes line() fall back to
        // the cell.
        if (list.selected < 0 || list.selected >= static_cast<int>(list.items.size())) return {};
        return base::trim(list.items[static_cast<size_t>(list.selected)]);
    };
    const int n = std::clamp(static_cast<int>(specs.value(spec::kCentrifugalSetupInUse)), 1, 3);
    // Uses the same 1..3 clamp as clutchInUse, so the arm name matches the setup that is printed.
    src.clutchArmName = base::trim(specs.get(spec::clutchArm(n)));
    return src;
}

// ---- Multi-run titles -----------------------------------------------------------------------------------

MultiRunHead multiRunHead(RunKind kind, const std::vector<std::string>& headings) {
    MultiRunHead h;
    h.title = reportTitle(kind);
    for (const auto& s : headings) {
        // Each heading splits as splitHeading does: at a CR, at a blank past 40 % of a heading
        // over 12 characters, or not at all.
        auto [up, low] = splitHeading(s);
        h.upper.push_back(up);
        h.lower.push_back(low);
    }
    return h;
}

} // namespace lw::results
