#include "base/page.h"

namespace lw::base {

std::vector<std::string> Page::texts() const {
    std::vector<std::string> out;
    for (const auto& i : items)
        if (i.kind == PageItem::Kind::Text) out.push_back(i.text);
    return out;
}

double estimatedTextWidth(std::string_view text, double sizePt, PageFont font) {
    // Average advance of a sans-serif face; a fixed face is 0.6 em for every character.
    return static_cast<double>(text.size()) * sizePt * (font == PageFont::Fixed ? 0.6 : 0.52);
}

} // namespace lw::base
