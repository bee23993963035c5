// Drive-train calculators: the final drive ratio (1) and the static force of a centrifugal clutch's set-up
// (21 to 23, one per set-up).
#include <string>

#include "base/text_number.h"
#include "calc/calc_entry.h"
#include "spec/catalogue.h"

namespace lw::calc {

namespace {

using namespace detail;

// Every recompute first resets box 2 to limits 5 to 300 and disables boxes 2 to 5, so switching
// away from the primary-ratio item restores the gear-count limits. Item 0 uses boxes 2 and 3, item
// 1 boxes 4 and 5, item 3 all four, and any other item takes a primary ratio in box 2 with limits
// 0.25 to 10 and box 3 left off with its caption cleared.
void finalDrive(CalcForm& f, const CalcEnvironment&, base::Prompter&) {
    setLimits(f.in(2), 5, 300);
    const int drive = f.in(1).selected;
    enable(f, {2, 3, 4, 5}, false);
    switch (drive) {
    case -1:
        break;
    case 0:
    case 1:
        enable(f, drive == 0 ? std::initializer_list<int>{2, 3} : std::initializer_list<int>{4, 5}, true);
        f.in(2).caption = "# Teeth, Pinion Gear";
        f.in(3).caption = "# Teeth, Ring Gear";
        break;
    case 3:
        enable(f, {2, 3, 4, 5}, true);
        f.in(2).caption = "#Teeth, Engine Primary Gear";
        f.in(3).caption = "#Teeth, Clutch Primary Gear";
        break;
    default:
        enable(f, {2, 4, 5}, true);
        f.in(2).caption = "Primary Gear Ratio";
        setLimits(f.in(2), 0.25, 10);
        f.in(3).caption.clear();
        break;
    }
    setResult(f, 1,
              finalDriveRatio(drive, f.in(2).value(), f.in(3).value(), f.in(4).value(), f.in(5).value()),
              "##.00");
}

// The clutch set-up a calculator 21 to 23 works on: 1 to 3.
int setupOf(const CalcForm& f) {
    // Calculator 21 gives set-up 1, 22 gives 2, 23 gives 3.
    return f.number - 20;
}

// Selects the item whose index the text holds; blank text, a value without a whole number or an
// index outside the items leaves the list unselected at -1.
void selectByValue(CalcInput& in, const std::string& value) {
    const auto n = base::wholeNumber(base::val(value));
    in.selected =
        (!base::trim(value).empty() && n && *n >= 0 && *n < static_cast<int>(in.items.size())) ? *n : -1;
}

// Inputs 1 and 2 are lists filled by item index from the set-up's spec cells; inputs 3 to 5 take
// the cell text as it stands.
void clutchForceStartUp(CalcForm& f, const CalcEnvironment& env) {
    for (int i = 1; i <= 5; ++i) {
        const std::string v = trimmedCell(env.specs, spec::staticForceCalcInput(setupOf(f), i));
        if (i <= 2)
            selectByValue(f.in(i), v);
        else
            f.in(i).text = v;
    }
}

// The pressure p comes from the list choice: item 0 divides the rate in box 4 by box 5, item 1
// takes the rate alone, and later items read up to three characters after '(' in the item text.
// With rate 100, box 5 of 4, box 3 of 2 and a leading number of 3 in list 2, p is 25 and the force
// 150.0; a zero p or force leaves the result empty.
void clutchForce(CalcForm& f, const CalcEnvironment& env, base::Prompter& prompter) {
    const int kind = f.in(1).selected;
    double p = 0;
    if (kind == 0) {
        f.in(4).caption = "Spring Rate, lb/inch";
        enable(f, {4, 5}, true);
        if (f.in(4).value() != 0 && f.in(5).value() != 0) p = f.in(4).value() / f.in(5).value();
    } else if (kind == 1) {
        f.in(4).caption = "Spring Rate, lb/turn";
        f.in(4).enabled = true;
        f.in(5).enabled = false;
        p = f.in(4).value();
    } else if (kind >= 2) {
        enable(f, {4, 5}, false);
        const std::string item = f.in(1).selectedText();
        const size_t open = item.find('(');
        if (open != std::string::npos) p = base::val(item.substr(open + 1, 3));
    }
    const double force = p * f.in(3).value() * leadingNumber(f.in(2));
    setResult(f, 1, p > 0 && force > 0 ? base::fmt(force, "#####0.0") : std::string());
    // Only the recompute made when the form opens compares the result with the static force spec;
    // on a mismatch box 3 is blanked, so later recomputes give no force until it is filled in.
    if (!f.firstRecompute) return;
    const int k = setupOf(f);
    const std::string staticForce = trimmedCell(env.specs, spec::setupValue(k, spec::kSetupStaticForce));
    if (base::val(f.result(1)) != base::val(staticForce)) {
        const std::string clutch = base::str(static_cast<double>(k));
        prompter.message(
            "These Static Clutch Specs do not produce the " + staticForce +
                " pound Static Force for Clutch #" + clutch +
                " from the Centrifugal Clutch screen.  Therefore, these specs may not be for Current "
                "Clutch #" +
                clutch + "." + base::kCr + base::kCr +
                "The spec 'Number of Turns' will be blanked out so no Clutch Force will be calculated "
                "until you fill in the information.",
            " ");
        f.in(3).text.clear();
        setResult(f, 1, "");
    }
}

// Each entry pairs a calculator number with its start-up step, absent for 1, and its recompute; 21
// to 23 share the same two functions.
constexpr CalcEntry kEntries[] = {
    {1, nullptr, finalDrive},
    {21, clutchForceStartUp, clutchForce},
    {22, clutchForceStartUp, clutchForce},
    {23, clutchForceStartUp, clutchForce},
};

} // namespace

std::span<const CalcEntry> driveTrainCalculators() {
    return kEntries;
}

} // namespace lw::calc
