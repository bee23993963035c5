// A printout as plain drawing data: pages of text runs, lines, rectangles and picture slots in points
// (1/72 inch) from the top-left corner of the printable area. The printout content is built without a
// painter, tested as data, and drawn by one page painter onto a printer, a PDF file or an image.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::base {

enum class PageFont { Body, Fixed };

struct PageItem {
    enum class Kind { Text, Line, Rect, Slot };
    Kind kind = Kind::Text;
    double x = 0, y = 0;   // text: left and top of the line box; line and rect: first corner
    double x2 = 0, y2 = 0; // line and rect: second corner; slot: the slot's far corner
    std::string text;
    double sizePt = 10;
    bool bold = false;
    PageFont font = PageFont::Body;
    double penPt = 0.5; // line and rect width
    int slot = 0;       // slot: which picture goes there (the caller of the painter fills it)
};

struct Page {
    std::vector<PageItem> items;
    // The texts of the page in drawing order, for checks.
    std::vector<std::string> texts() const;
};

struct PageSize {
    double widthPt = 540; // printable area
    double heightPt = 720;
    bool landscape() const { return widthPt > heightPt; }
};

struct PageDocument {
    PageSize size;
    std::vector<Page> pages;
};

// Width of a text in points at a size: the painter's font metrics on screen and paper, an estimate in
// tests and on the command line without fonts.
using TextMeasure = std::function<double(std::string_view text, double sizePt, PageFont font)>;
double estimatedTextWidth(std::string_view text, double sizePt, PageFont font);
// The program's name and version as every printed page heads it.
std::string printBanner();
// Today's date as every printout prints it: "mm-dd-yy".
std::string printedDate(int year, int month, int day);

// Height of one printed line of the given size.
inline double lineHeight(double sizePt) {
    return sizePt * 1.25;
}

} // namespace lw::base
