// Tire calculators: the size of a tire (4, 5 and 7, 7 with fewer ways to give it), its traction (8) and its
// growth (9).
#include "base/text_number.h"
#include "calc/calc_entry.h"

namespace lw::calc {

namespace {

using namespace detail;

void tire(CalcForm& f, const CalcEnvironment&, base::Prompter&) {
    const int method = f.in(1).selected;
    enable(f, {2, 3, 4, 5, 6, 7}, false);
    if (method == 0) enable(f, {2, 4, 5}, true);
    if (method == 1) enable(f, {3, 4, 5}, true);
    if (method == 2) enable(f, {6}, true);
    if (method == 3) enable(f, {7}, true);
    const TireSize s = tireSize(method, f.in(2).value(), f.in(3).selected, f.in(4).value(), f.in(5).value(),
                                f.in(6).value(), f.in(7).value());
    setResult(f, 1, s.diameterIn, "###.0");
    setResult(f, 2, f.number == 4 ? std::nullopt : s.treadWidthIn, "###.0");
}

void withoutTheLastWays(CalcForm& f, const CalcEnvironment&) {
    auto& items = f.in(1).items;
    if (items.size() > 3) items.erase(items.begin() + 3);
    if (items.size() > 2) items.erase(items.begin() + 2);
}

// Growth and traction are picked from a list whose item starts with the figure.
void pickedFigure(CalcForm& f, const CalcEnvironment&, base::Prompter&) {
    if (f.in(1).selected >= 0)
        setResult(f, 1, base::trim(base::left(f.in(1).selectedText(), f.number == 8 ? 4 : 3)));
}

constexpr CalcEntry kEntries[] = {
    {4, nullptr, tire},         {5, nullptr, tire},         {7, withoutTheLastWays, tire},
    {8, nullptr, pickedFigure}, {9, nullptr, pickedFigure},
};

} // namespace

std::span<const CalcEntry> tireCalculators() {
    return kEntries;
}

} // namespace lw::calc
