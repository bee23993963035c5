/*
 * Helpers for building printouts: a page's texts in drawing order, the banner, the two-digit date
 * and a width estimate for when no font metrics exist.
 */
#include "base/page.h"

#include "base/build_info.h"

namespace lw::base {

std::vector<std::string> Page::texts() const {
    std::vector<std::string> out;
    for (const auto& i : items)
        if (i.kind == PageItem::Kind::Text) out.push_back(i.text);
    return out;
}

std::string printBanner() {
    return std::string("Launchwise Pro v") + kVersion;
}

std::string printedDate(int year, int month, int day) {
    // two keeps the last two digits, made non-negative and padded with a zero: 123 gives "23", 7
    // gives "07", -3 gives "97".
    auto two = [](int v) {
        const std::string s = std::to_string(((v % 100) + 100) % 100);
        return s.size() < 2 ? "0" + s : s;
    };
    return two(month) + "-" + two(day) + "-" + two(year);
}

// For example, four characters at 10 pt come to 20.8 pt in the body face and 24 pt in the fixed
// face.
double estimatedTextWidth(std::string_view text, double sizePt, PageFont font) {
    // Average advance of a sans-serif face; a fixed face is 0.6 em for every character.
    return static_cast<double>(text.size()) * sizePt * (font == PageFont::Fixed ? 0.6 : 0.52);
}

} // namespace lw::base
