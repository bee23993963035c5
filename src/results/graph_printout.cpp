/*
 * Lays out the graph printout as page data. GraphPage places the three-line header and a double
 * frame on every page, reserves the graph and side-panel slots on page 1, then fills the room that
 * is left with the graph comment and one block per run, starting a new page when a block does not
 * fit. A running vertical position m_y carries down each page, and frame() closes the page
 * wherever it ended. Comment text is wrapped by wrapGraphComment at a character count from
 * graphCommentChars, then printed in one or two columns.
 */
#include "results/graph_printout.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"

namespace lw::results {

namespace {

// Pads to two digits with a leading zero: 5 gives "05", while 12 stays "12".
std::string two(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// Skips each leading byte with code 28 or below (tab, LF, CR and other controls); a space (32)
// stays, so callers trim afterwards.
std::string dropLeadingControls(std::string s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 28)
        ++i;
    return s.substr(i);
}

// Splits at carriage returns (a CR LF counts once); empty pieces give no line.
void splitAtReturns(const std::string& s, std::vector<std::string>& out) {
    size_t start = 0;
    while (start <= s.size()) {
        size_t cr = s.find('\r', start);
        // Leading controls are dropped before trimming, so the LF of a CR LF lands at the start of
        // the next piece and vanishes there; after a final CR the loop runs once more with start
        // equal to the size, and that empty piece adds nothing.
        const std::string piece = base::trim(
            dropLeadingControls(s.substr(start, cr == std::string::npos ? std::string::npos : cr - start)));
        if (!piece.empty()) out.push_back(piece);
        if (cr == std::string::npos) break;
        start = cr + 1;
    }
}

} // namespace

std::string graphFileHeader(const std::string& fileName) {
    if (fileName.size() < 24) return "Veh File: " + fileName;
    if (fileName.size() <= 30) return "File: " + fileName;
    return fileName;
}

std::string graphPrintTime(int hour, int minute) {
    // Hours 0 and 12 both read 12: hour 0 with minute 5 gives "12:05 am", and hour 13 gives "1:05
    // pm".
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(h12) + ":" + two(minute) + (hour < 12 ? " am" : " pm");
}

int graphCommentChars(double textWidth, double widthOfXx, int widthSwitch) {
    // A zero or negative measure would divide by zero, so one character is returned instead.
    if (widthOfXx <= 0) return 1;
    // "Xx" is two characters, so textWidth divided by half its width is characters per line, of
    // which 92 % are used: width 540 pt with "Xx" at 12 pt gives round(82.8) = 83.
    double n = std::round(2 * 0.92 * textWidth / widthOfXx);
    // A switch value shrinks the count by 0.65 + 0.05 per step: switch 2 turns 83 into
    // round(62.25) = 62.
    if (widthSwitch != 0) n = std::round(n * (0.65 + 0.05 * widthSwitch));
    return std::max(2, static_cast<int>(n));
}

std::vector<std::string> wrapGraphComment(const std::string& text, int n) {
    std::vector<std::string> lines;
    if (base::trim(text).empty()) return lines;
    const size_t width = static_cast<size_t>(std::max(2, n));
    std::string rest = text;
    // Each pass cuts one line, except the last piece, which may split into several at its returns;
    // text still left after twenty passes is not printed.
    for (int pass = 0; pass < 20; ++pass) {
        rest = base::trim(dropLeadingControls(rest));
        if (rest.empty()) break;
        if (rest.size() <= width) {
            splitAtReturns(rest, lines);
            rest.clear();
            break;
        }
        std::string line;
        bool atReturn = false;
        const size_t cr = rest.find('\r');
        // A carriage return within the first width characters ends the line there, ahead of any
        // blank.
        if (cr != std::string::npos && cr < width) {
            line = rest.substr(0, cr);
            rest = rest.substr(cr + 1);
            atReturn = true;
        } else {
            // The blank is sought at or before index width - 1, so a broken line holds at most
            // width - 1 characters while the final piece may hold width: width 10 and "alpha beta
            // gamma" break at index 5 into "alpha", and then "beta gamma" fits whole.
            const size_t blank = rest.rfind(' ', width - 1);
            if (blank != std::string::npos && blank > 0) {
                line = rest.substr(0, blank);
                rest = rest.substr(blank + 1);
            } else {
                // A word longer than a line: n - 1 characters, the rest goes on from character n.
                line = rest.substr(0, width - 1);
                rest = rest.substr(width - 1);
            }
        }
        line = base::trim(line);
        if (!line.empty()) lines.push_back(line);
        rest = base::trim(rest);
        // After a blank or a forced break, one leading character with code 39 or less other than a
        // space (a control, or a mark such as '!' or a quote) is removed from what remains; after
        // a return nothing is removed here.
        if (!atReturn && !rest.empty() && static_cast<unsigned char>(rest[0]) <= 39 && rest[0] != ' ')
            rest.erase(0, 1);
        rest = dropLeadingControls(rest);
    }
    if (lines.size() > 30) lines.resize(30);
    while (!lines.empty() && base::trim(lines.back()).empty())
        lines.pop_back();
    return lines;
}

namespace {

// Builds one printout. It keeps a reference to the input, so it must not outlive it, and build()
// moves the document out, so build runs once per object.
class GraphPage {
public:
    GraphPage(const GraphPrintInput& in) : m_in(in) {
        m_w = in.page.widthPt;
        // The preference switch narrows the text width: switch 2 uses 75 % of the page width.
        if (in.widthSwitch != 0) m_w *= 0.65 + 0.05 * in.widthSwitch;
        m_h = in.page.heightPt;
        m_th = base::lineHeight(kSize);
        m_chars = graphCommentChars(m_w, in.measure("Xx", kSize, base::PageFont::Body), in.widthSwitch);
        m_doc.size = in.page;
    }

    static constexpr double kSize = 11;

    base::PageDocument build() {
        const bool portrait = !m_in.page.landscape();
        const GraphPrintSettings& s = m_in.settings;
        const bool blocks = (s.summaries || s.comments) && !m_in.runs.empty();
        const bool graphComment = s.graphComment && !base::trim(s.graphCommentText).empty();
        size_t next = 0;
        // With no graph comment, the comment counts as already printed, so only run blocks can ask
        // for more pages.
        bool commentDone = !graphComment;
        for (int page = 1; page < 1000; ++page) {
            startPage(page);
            bool firstBlock = true;
            if (page == 1) {
                // Page 1's body starts under the graph: 63 % down on portrait, and at 92 % on
                // landscape, where the graph fills the page and text starts on page 2.
                m_y = portrait ? 0.63 * m_h : 0.92 * m_h;
                placeGraph(portrait, m_y);
            }
            // The graph comment follows the graph on portrait page 1 and takes the top of page 2
            // on landscape.
            const bool commentHere = graphComment && ((portrait && page == 1) || (!portrait && page == 2));
            if (commentHere) {
                if (portrait) doubleRule(m_y, 0.0025 * m_h);
                m_y += 0.0075 * m_h;
                printWrapped(s.graphCommentText);
                commentDone = true;
            } else if (page == 1) {
                m_y += 0.0075 * m_h;
            }
            // Landscape page 1 holds only the graph, so there run blocks begin on page 2.
            if (!(page == 1 && !portrait) && blocks) {
                while (next < m_in.runs.size()) {
                    const auto& run = m_in.runs[next];
                    const auto comment =
                        s.comments ? wrapGraphComment(run.comment, m_chars) : std::vector<std::string>{};
                    // Estimated height in lines: the title, three for the summary, and the
                    // comment's rows.
                    const double rows = 1 + (s.summaries ? 3 : 0) + static_cast<double>(commentRows(comment));
                    const bool fresh = firstBlock && !(page == 1);
                    // A block that would cross 92 % of the height waits for the next page, except
                    // the first block on a page after page 1, which prints even when too tall so
                    // the loop always advances.
                    if (m_y + rows * m_th > 0.92 * m_h && !fresh) break;
                    // A double rule separates each block from what is above it; the first block on
                    // a page after page 1 starts straight under the header, except on page 2 when
                    // a graph comment is in use.
                    const bool rule = !firstBlock || page == 1 || (page == 2 && graphComment);
                    if (rule) doubleRule(m_y + 0.005 * m_h, 0.0025 * m_h);
                    m_y += (rule ? 0.0075 * m_h : 0) + 0.0025 * m_h;
                    const char* kind = s.summaries && s.comments ? "Summary and Comments"
                                       : s.summaries             ? "Summary"
                                                                 : "Comments";
                    text(0.06, std::string("Test ") + kind + " for:   " + run.name, true);
                    m_y += m_th + 0.0025 * m_h;
                    if (s.summaries) {
                        // One line, as the history keeps it: a long summary takes a smaller type.
                        const std::string summary = base::trim(run.summary);
                        const double wide = m_in.measure(summary, kSize, base::PageFont::Body);
                        // A summary wider than 86 % of the width is scaled down in proportion:
                        // with width 500 pt and a summary 600 pt wide it prints at 11 × 430 / 600
                        // ≈ 7.9 pt.
                        text(0.06, summary, false, wide > 0.86 * m_w ? kSize * 0.86 * m_w / wide : kSize);
                        m_y += m_th;
                        if (s.comments) {
                            line(0.05, 0.93, m_y + 0.005 * m_h, 0.5);
                            m_y += 0.005 * m_h + 0.005 * m_h;
                        }
                    }
                    // A block taller than a fresh page is cut at the page's foot.
                    if (s.comments) printLines(comment, 0.92 * m_h);
                    firstBlock = false;
                    ++next;
                }
            }
            frame();
            // Another page follows while run blocks remain or the graph comment has not been
            // placed yet, as after landscape page 1.
            const bool more = (blocks && next < m_in.runs.size()) || !commentDone;
            if (!more) break;
        }
        return std::move(m_doc);
    }

private:
    void startPage(int page) {
        m_doc.pages.emplace_back();
        // The frame's top sits at 3.5 % of the height, and the text starts at 4 %.
        m_y0 = 0.035 * m_h;
        m_y = 0.04 * m_h;
        const double cols[3] = {0.06, 0.37, 0.68};
        // Three header lines in three columns at 6, 37 and 68 % of the width; empty cells are
        // skipped, but each line still advances.
        const std::array<std::array<std::string, 3>, 3> header{{
            {m_in.banner, m_in.headings[0], graphFileHeader(m_in.fileName)},
            {"", m_in.headings[1], m_in.folderWord + ": " + m_in.folderName},
            {"Page: " + base::str(static_cast<double>(page)), "Date: " + m_in.date, "Time: " + m_in.time},
        }};
        for (const auto& l : header) {
            for (size_t c = 0; c < 3; ++c)
                if (!l[c].empty()) text(cols[c], l[c], false);
            m_y += m_th;
        }
        doubleRule(m_y + 0.005 * m_h, 0.0025 * m_h);
        m_y += 0.0075 * m_h + 0.004 * m_h;
    }

    // The graph and side panel places on page 1, above the body top (the frame's foot when nothing follows).
    void placeGraph(bool portrait, double bodyTop) {
        // The graph measures: landscape pages lose a strip for the header.
        double W = m_w, H = m_h, T = 0;
        if (!portrait) {
            W *= 0.98;
            H *= 0.88;
            T += 0.05 * H;
        }
        // The printable area here starts at the paper's margin, so the graph's places are taken inside
        // the frame: 90 % of the width from 3.5 % in.
        const double L = 0.035 * W;
        W *= 0.9;
        // The graph's measures are of the printable area while the frame's are of the page; here both are one
        // area, so the places end just above the body top, inside the frame.
        const double top = T + 0.115 * H;
        // Both slots end 0.5 % above the body top. A portrait height of 792 pt gives top 91.08 and
        // body top 498.96, so room is 403.92; that is less than 0.535 × 792 = 423.72, so the graph
        // is 403.92 pt tall.
        const double room = bodyTop - 0.005 * m_h - top;
        slot(kGraphSlot, L + 0.03 * W, top, 0.8 * W, std::min((portrait ? 0.535 : 0.935) * H, room));
        slot(kSidePanelSlot, L + 0.79 * W, top, 0.19 * W, std::min((portrait ? 0.52 : 0.92) * H, room));
    }

    int commentRows(const std::vector<std::string>& lines) const {
        const int k = static_cast<int>(lines.size());
        // In two columns the left column's row count, the same m that printLines uses, sets the
        // height; otherwise each line takes one row.
        return twoColumns(lines) ? static_cast<int>(base::Int(k / 2.0 + 0.9)) : k;
    }

    bool twoColumns(const std::vector<std::string>& lines) const {
        if (lines.size() < 2) return false;
        for (const auto& l : lines)
            if (m_in.measure(l, kSize, base::PageFont::Body) >= 0.45 * m_w) return false;
        return true;
    }

    void printWrapped(const std::string& t) { printLines(wrapGraphComment(t, m_chars), 0.92 * m_h); }

    // Rows that would pass bottom are dropped. In two columns rows 0..m-1 go left and m..k-1 go
    // right, so both columns stop at the same foot.
    void printLines(const std::vector<std::string>& lines, double bottom) {
        const int k = static_cast<int>(lines.size());
        if (twoColumns(lines)) {
            const int m = static_cast<int>(base::Int(k / 2.0 + 0.9));
            for (int r = 0; r < m && m_y + m_th <= bottom; ++r) {
                text(0.07, lines[static_cast<size_t>(r)], false);
                if (m + r < k) text(0.52, lines[static_cast<size_t>(m + r)], false);
                m_y += m_th;
            }
        } else {
            for (int r = 0; r < k && m_y + m_th <= bottom; ++r) {
                text(0.07, lines[static_cast<size_t>(r)], false);
                m_y += m_th;
            }
        }
    }

    void frame() {
        // The inner rectangle runs from 5 % to 93 % of the width, down to the current m_y; the
        // outer one lies 0.25 % further out on each side, which gives the double frame.
        rect(0.05 * m_w, m_y0, 0.93 * m_w, m_y, 0.8);
        rect(0.0475 * m_w, m_y0 - 0.0025 * m_h, 0.9325 * m_w, m_y + 0.0025 * m_h, 0.8);
    }

    // x is given as a fraction of the width; y is the current position.
    void text(double xf, const std::string& s, bool bold, double size = kSize) {
        base::PageItem it;
        it.x = xf * m_w;
        it.y = m_y;
        it.text = s;
        it.sizePt = size;
        it.bold = bold;
        m_doc.pages.back().items.push_back(std::move(it));
    }
    void line(double x1f, double x2f, double y, double pen) {
        base::PageItem it;
        it.kind = base::PageItem::Kind::Line;
        it.x = x1f * m_w;
        it.x2 = x2f * m_w;
        it.y = it.y2 = y;
        it.penPt = pen;
        m_doc.pages.back().items.push_back(std::move(it));
    }
    void doubleRule(double y, double gap) {
        line(0.05, 0.93, y, 0.6);
        line(0.05, 0.93, y + gap, 0.6);
    }
    void rect(double x1, double y1, double x2, double y2, double pen) {
        base::PageItem it;
        it.kind = base::PageItem::Kind::Rect;
        it.x = x1;
        it.y = y1;
        it.x2 = x2;
        it.y2 = y2;
        it.penPt = pen;
        m_doc.pages.back().items.push_back(std::move(it));
    }
    // The slot is given by position and size and is stored as two corners.
    void slot(int n, double x, double y, double w, double h) {
        base::PageItem it;
        it.kind = base::PageItem::Kind::Slot;
        it.slot = n;
        it.x = x;
        it.y = y;
        it.x2 = x + w;
        it.y2 = y + h;
        m_doc.pages.back().items.push_back(std::move(it));
    }

    const GraphPrintInput& m_in;
    base::PageDocument m_doc;
    double m_w = 0, m_h = 0, m_th = 0, m_y = 0, m_y0 = 0;
    int m_chars = 80;
};

} // namespace

base::PageDocument graphPrintout(const GraphPrintInput& in) {
    return GraphPage(in).build();
}

} // namespace lw::results
