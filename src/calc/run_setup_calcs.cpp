// Calculators that set up a run's extras rather than a spec: the graph set-up (10) and the special timer
// (12).
#include <algorithm>
#include <string>

#include "base/text_number.h"
#include "calc/calc_entry.h"
#include "calc/graph_setup.h"
#include "sim/special_timer.h"
#include "spec/catalogue.h"

namespace lw::calc {

namespace {

using namespace detail;

// The order matters: prepareGraphSetup must fill the channel items first, because showGraphSetup
// sizes the marks to them before it applies the default set-up.
void graphSetupStartUp(CalcForm& f, const CalcEnvironment&) {
    prepareGraphSetup(f);
    showGraphSetup(f, results::defaultGraphSetup());
}

// A recompute only redoes the description and the enabling; the set-up itself is read back only at
// Make Graph.
void graphSetup(CalcForm& f, const CalcEnvironment&, base::Prompter&) {
    describeGraphSetup(f);
}

void specialTimerStartUp(CalcForm& f, const CalcEnvironment& env) {
    const std::string text = trimmedCell(env.specs, spec::kSpecialTimer);
    sim::SpecialTimerParts p = sim::splitSpecialTimer(text);
    // "None" is the stored form of no timer; an event without a value ("At Start of 1-2 Shift") was
    // split at its first blank and is put back together.
    if (base::toUpper(text) == "NONE") p = {};
    // Only a value with no digit at all is treated as an event word and moved in front of its
    // unit. "0" and "0.5" contain digits and stay as values, even though "0" reads as 0.
    auto join = [](std::string& value, std::string& unit) {
        if (!value.empty() && base::val(value) == 0 &&
            value.find_first_of("0123456789") == std::string::npos) {
            unit = value + " " + unit;
            value.clear();
        }
    };
    join(p.startValue, p.startUnit);
    join(p.endValue, p.endUnit);
    // The timer counts as on when a start value or start unit is present; list 1 item 1 is on and
    // item 0 off.
    const bool on = !p.startValue.empty() || !p.startUnit.empty();
    f.in(1).selected = on ? 1 : 0;
    f.in(2).selected = 0;
    f.in(2).visible = false;
    f.in(3).text = p.startValue;
    f.in(5).text = p.endValue;
    // A unit not found among the list's items leaves no selection (-1).
    auto pick = [](CalcInput& list, const std::string& unit) {
        const auto it = std::find(list.items.begin(), list.items.end(), unit);
        list.selected = it == list.items.end() ? -1 : static_cast<int>(it - list.items.begin());
    };
    pick(f.in(4), p.startUnit);
    pick(f.in(6), p.endUnit);
}

void specialTimer(CalcForm& f, const CalcEnvironment&, base::Prompter&) {
    // Off or no selection gives "None", the stored form that start-up reads back as no timer.
    if (!(f.in(1).selected > 0)) {
        setResult(f, 1, "None");
        enable(f, {3, 4, 5, 6}, false);
        return;
    }
    enable(f, {3, 4, 5, 6}, true);
    auto atEvent = [](const CalcInput& list) {
        const std::string s = list.selectedText();
        return s.find("At Start") != std::string::npos || s.find("At Completion") != std::string::npos;
    };
    // A start or end unit that names an event takes no value, so its box is greyed and left out of
    // the result. For example, value "60" with unit U, ending at an event E, gives "60 U to E".
    if (atEvent(f.in(4))) f.in(3).enabled = false;
    if (atEvent(f.in(6))) f.in(5).enabled = false;
    std::string r;
    if (f.in(3).enabled) r += base::trim(f.in(3).text) + " ";
    r += f.in(4).selectedText() + " to ";
    if (f.in(5).enabled) r += base::trim(f.in(5).text) + " ";
    r += f.in(6).selectedText();
    setResult(f, 1, r);
}

// Each entry maps a calculator number to its start-up and recompute functions.
constexpr CalcEntry kEntries[] = {
    {kGraphSetupCalc, graphSetupStartUp, graphSetup},
    {12, specialTimerStartUp, specialTimer},
};

} // namespace

std::span<const CalcEntry> runSetupCalculators() {
    return kEntries;
}

} // namespace lw::calc
