/*
 * Carries out Use Calc Value for a calculator form. useCalcValue first runs the checks every
 * calculator shares (the gear check of calculator 1, an empty first result, a first result outside
 * the form's normal limits), then picks the calculator's store step by its number. Each store step
 * writes spec cells through a Store, which wraps the StoreTarget and the prompter: before a cell
 * changes it asks the example-link question when that cell's group is linked, and each write marks
 * the target as stored. Many steps then offer inputs for their own specs through Yes/No questions;
 * a No there stores nothing more but leaves what was already written. Calculator 31 writes a
 * calibration file instead of spec cells.
 */
#include "calc/use_value.h"

#include <cmath>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "sim/power_curve.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"
#include "spec/range_check.h"

namespace lw::calc {

// Shown after the calibration file is written; it is declared extern in the header, so code
// outside this file can refer to the same text.
const char* const kCalibrationSaved = "Weather Station Calibration Factors saved.";

namespace {

using base::Answer;
using base::Buttons;
using base::kCr;
using base::Prompt;
using base::str;

// Two kCr characters, the break placed between a question's statement and its current-value line
// in every prompt here.
std::string twoBreaks() {
    return std::string(2, kCr);
}

// Every spec write of a store step goes through put, so the link question always comes before a
// cell of a linked group changes.
class Store {
public:
    Store(StoreTarget& t, base::Prompter& p) : m_t(t), m_p(p) {}

    // Asks the example-link question before the first change to a linked group; No stops the store step.
    bool linkAllows(const spec::ExampleLinkState& state) {
        // No link, or a link that is not active: the write goes ahead with no question.
        if (!state.link || !state.active()) return true;
        if (m_p.ask(spec::linkQuestionPrompt(state.name)) != Answer::Yes) return false;
        // After a Yes, the break for this state is applied when there is one, and stored is set
        // before any cell has been written.
        if (const auto brk = spec::linkBreakFor(state)) spec::applyLinkBreak(m_t.specs, *brk);
        m_t.stored = true;
        return true;
    }
    // Returns false only when the link question was answered No; the cell then keeps its old text.
    bool put(int m, int s, const std::string& text) {
        if (!linkAllows(spec::memberLinkState(m_t.specs, m, s))) return false;
        m_t.specs.set(m, s, text);
        m_t.stored = true;
        return true;
    }
    const spec::SpecTable& specs() const { return m_t.specs; }
    // The current cell text, trimmed, shown inside questions as the value now set.
    std::string cell(int m, int s) const { return base::trim(m_t.specs.get(m, s)); }
    base::Prompter& prompter() { return m_p; }
    StoreTarget& target() { return m_t; }

    // The follow-up question offering an input for its own spec, asked when the two differ in value.
    struct Offer {
        const char* what;
        const char* tail;
        const char* current;
        const char* unit;
        const char* title;
    };
    void offer(const std::string& inputText, int m, int s, const Offer& o) {
        // The comparison is by value, not by text: an input of 3200 against a cell whose value is
        // 3200 asks nothing. The text shown and stored is the trimmed input.
        if (base::val(inputText) == m_t.specs.value(m, s)) return;
        const std::string text = std::string("Do you want the ") + o.what + " you entered here of " +
                                 base::trim(inputText) + o.tail + twoBreaks() + o.current + cell(m, s) +
                                 o.unit;
        // A Yes still writes through put, so the link question can come before it; put's result is
        // dropped because the main value is already stored.
        if (m_p.ask(Prompt{o.title, text, Buttons::YesNo, base::Icon::Question, 1}) == Answer::Yes)
            put(m, s, base::trim(inputText));
    }

private:
    StoreTarget& m_t;
    base::Prompter& m_p;
};

// The two vehicle-weight offers differ only in whether the unit reads pounds or lbs; kRoofHeight
// stores the roof height as the Vehicle Height.
const Store::Offer kVehicleWeightPounds{
    "Vehicle Weight", " pounds to be used as the Vehicle Weight in the Vehicle Specs menu?",
    "Vehicle Weight is currently set to ", " pounds.", "Use This Vehicle Weight Also?"};
const Store::Offer kVehicleWeightLbs{
    "Vehicle Weight", " lbs to be used as the Vehicle Weight in the Vehicle Specs menu?",
    "Vehicle Weight is currently set to ", " lbs.", "Use This Vehicle Weight Also?"};
const Store::Offer kTrackWidth{"Track Width",
                               " inches to be used as the Track Width in the Vehicle Specs menu?",
                               "Track Width is currently set to ", " inches.", "Use This Track Width Also?"};
const Store::Offer kRoofHeight{
    "Roof Height", " inches to be used as the Vehicle Height in the Vehicle Specs menu?",
    "Vehicle Height is currently set to ", " inches.", "Use This Vehicle Height Also?"};
const Store::Offer kWheelbase{"Wheelbase", " inches to be used as the Wheelbase in the Vehicle Specs menu?",
                              "Wheelbase is currently set to ", " inches.", "Use This Wheelbase Also?"};

// The final drive's teeth check; false when the user keeps the screen open.
bool gearCheck(const CalcForm& f, base::Prompter& p) {
    // The drive chosen in list 1 picks which teeth inputs are checked: 0 checks inputs 2 and 3, 1
    // or 2 checks 4 and 5, 3 checks both pairs, and any other index passes with no question.
    const int drive = f.in(1).selected;
    auto ask = [&](int small, int big, bool page) {
        // A pair passes unless the big input is below the small one; equal values pass.
        if (!(f.in(big).value() < f.in(small).value())) return true;
        const std::string text = "For most situations, " + f.in(small).caption + " will be less than " +
                                 f.in(big).caption + "." + (page ? "  (Check page 65 in the manual.)" : "") +
                                 twoBreaks() + "Use calculated value anyway?";
        return p.ask(Prompt{"Unusual Gear Combination", text, Buttons::YesNo, base::Icon::Question, 2}) ==
               Answer::Yes;
    };
    if (drive == 0) return ask(2, 3, true);
    if (drive == 1 || drive == 2) return ask(4, 5, true);
    // The && stops at the first pair, so a No there skips the second question.
    if (drive == 3) return ask(2, 3, true) && ask(4, 5, false);
    return true;
}

// Calculator 6 by the engine's method: the peak figures, or the generated curve in the table.
bool storePower(const CalcForm& f, Store& st) {
    // The link question for the first example link comes before anything is written, so a No
    // leaves both the cells and the curve table untouched.
    if (!st.linkAllows(spec::linkState(st.specs(), spec::exampleLinks()[0]))) return false;
    const int m0 = base::wholeNumber(st.specs().value(spec::kEngineMethod)).value_or(-1);
    const int example = base::wholeNumber(st.specs().value(spec::kEngineExampleMethod)).value_or(-1);
    // For an engine method of 3 or 4 the example method decides the branch instead; a value that
    // is not a whole number reads as -1 and falls to the else branch.
    const int m = (m0 == 3 || m0 == 4) ? example : m0;
    // Methods 0 and 1 store the peak figures from result 1 and input 6; method 1 adds results 2
    // and 3, and cell (1,0) records which of the two was used.
    if (m == 0 || m == 1) {
        st.put(1, 4, f.result(1));
        st.put(1, 5, base::trim(f.in(6).text));
        if (m == 1) {
            st.put(1, 2, f.result(2));
            st.put(1, 3, f.result(3));
        }
        st.put(1, 0, m == 1 ? "1" : "0");
        st.put(1, 6, "0");
    } else {
        // Any other method sets cell (1,0) to 2 and fills the curve table from a curve built from
        // the peak figures.
        st.put(1, 0, "2");
        st.put(1, 6, "0");
        const sim::PowerCurveBuild b = sim::buildFromPeaks(
            0, sim::PeakFigures{f.in(4).value(), 0, 0, base::val(f.result(1)), f.in(6).value()}, 1.0);
        spec::PowerCurveTable& table = st.target().curveTable;
        // Only the first eight rows are filled, and only when the build succeeded; every other
        // row, and every row after a failed build, is blanked so no old points remain.
        for (int row = 0; row < spec::kCurveRows; ++row) {
            if (row < 8 && b.ok) {
                const sim::CurvePoint& p = b.curve.point(row + 1);
                const std::string torque = base::fmt(p.torque, "####.0");
                table.setCell(row, spec::PowerCurveTable::kRpm, base::plain(p.rpm));
                table.setCell(row, spec::PowerCurveTable::kTorque, torque);
                // Horsepower is worked from the rounded torque text, not p.torque, so the three
                // cells agree: 400.0 at 5252 rpm gives 400.0.
                table.setCell(row, spec::PowerCurveTable::kHp,
                              base::fmt(base::val(torque) * p.rpm / 5252, "#####.0"));
            } else {
                for (int c = 0; c < 3; ++c)
                    table.setCell(row, c, "");
            }
        }
        // The curve table is written directly, not through put, so stored is set here by hand.
        st.target().stored = true;
    }
    // The weight offer is made only when input 2 is enabled on this form.
    if (f.in(2).enabled) st.offer(f.in(2).text, 3, 0, kVehicleWeightPounds);
    const std::string c = base::trim(f.in(4).text);
    if (base::val(c) != st.specs().value(spec::kEngineDisplacement)) {
        const std::string text = "Do you want the Displacement you entered here of " + c +
                                 " cubic inches to be used as the Cubic Inches in the Engine Specs menu?" +
                                 twoBreaks() + "Displacement is currently set to " + st.cell(1, 1) +
                                 " cubic inches.";
        if (st.prompter().ask(Prompt{"Use This Displacement Also?", text, Buttons::YesNo,
                                     base::Icon::Question, 1}) == Answer::Yes)
            st.put(1, 1, c);
    }
    // Returns true even when the follow-up questions were answered No; only a No to the opening
    // link question returns false.
    return true;
}

bool storeCgHeight(const CalcForm& f, Store& st) {
    // The main cell is written first, so a No to its link question ends the step before any offer.
    if (!st.put(3, 8, f.result(1))) return false;
    st.offer(f.in(1).text, 3, 9, kWheelbase);
    st.offer(f.in(2).text, 3, 0, kVehicleWeightLbs);
    const double total = f.in(2).value();
    if (total > 0) {
        const bool front = f.in(4).selected == 1;
        // The share on the rear is input 3 over the total, flipped when list 4 marks input 3 as
        // the front weight: total 3000 with front 1650 gives q = 1 - 0.55 = 0.45, shown as 45.0.
        double q = f.in(3).value() / total;
        if (front) q = 1 - q;
        const std::string share = base::fmt(100 * q, "####.0");
        const double current = st.specs().value(spec::kStaticWeightDriving);
        // Asks only when the rounded share is more than 1% away from the current value: current
        // 45.0 and share 45.4 differ by under 0.9%, so nothing is asked.
        if (std::fabs(1 - base::val(share) / current) > 0.01) {
            const std::string text =
                "Do you want the '% Wt on Rear' of " + share + "%, based on the " +
                (front ? "Front" : "Rear") + " Weight you entered here of " + base::trim(f.in(3).text) +
                " lbs, to be used as the '% Wt on Rear' in the Vehicle Specs menu?" + twoBreaks() +
                "'% Wt on Rear' is currently set to " + st.cell(3, 7) + " %.";
            if (st.prompter().ask(Prompt{"Use This '% Wt on Rear' Also?", text, Buttons::YesNo,
                                         base::Icon::Question, 1}) == Answer::Yes)
                st.put(3, 7, share);
        }
    }
    st.put(3, 8, f.result(1));
    return true;
}

bool storeCarb(const CalcForm& f, Store& st) {
    // Calculator 18 stores result 1 into cell (1,23) and 19 into (1,26); both then offer result 2
    // as the CFM of cell (1,20).
    if (!st.put(1, f.number == 18 ? 23 : 26, f.result(1))) return false;
    const std::string cfm = f.result(2);
    if (base::val(cfm) != st.specs().value(spec::kCarbFlowCfm)) {
        const std::string text = "Do you want the Carb CFM Rating estimated here of " + cfm +
                                 " CFM to be used as the Carb CFM in the Throttle Stop Specs section?" +
                                 twoBreaks() + "Carb CFM is currently set to " + st.cell(1, 20) + " CFM.";
        if (st.prompter().ask(Prompt{"Use This Carb CFM Also?", text, Buttons::YesNo, base::Icon::Question,
                                     1}) == Answer::Yes)
            st.put(1, 20, cfm);
    }
    return true;
}

UseOutcome storeCalibration(const CalcForm& f, Store& st) {
    base::Prompter& p = st.prompter();
    // A non-zero humidity factor (input 3) needs a Yes before anything is written; any other
    // answer keeps the screen open.
    if (f.in(3).value() != 0 &&
        p.ask(Prompt{
            "Use Humidity Factor?",
            "It is unusual to have a Humidity Calibration Factor.  Are you sure you want use this Humidity "
            "Factor?",
            Buttons::YesNo, base::Icon::Question, 2}) != Answer::Yes)
        return UseOutcome::StayOpen;
    // The file holds the date line and then the trimmed texts of inputs 1 to 4, joined with CR LF,
    // five lines in all.
    std::vector<std::string> lines{st.target().today};
    for (int i = 1; i <= 4; ++i)
        lines.push_back(base::trim(f.in(i).text));
    std::string why;
    // Written atomically; on failure why holds the reason, the message says the earlier factors
    // are kept, and stored is not set.
    if (!base::writeFileAtomic(base::resolve(st.target().programFolder, "\\WethrCal.KVN"),
                               base::joinCrLf(lines), &why)) {
        p.message(
            "The Weather Station Calibration Factors could not be saved; the previous factors are kept." +
                twoBreaks() + why,
            " ", base::Icon::Critical);
        return UseOutcome::StayOpen;
    }
    st.target().stored = true;
    p.message(kCalibrationSaved, " ");
    return UseOutcome::Stored;
}

bool storeMoisture(const CalcForm& f, Store& st) {
    // One row per pair of calculators from 40: row (number - 40) / 2, so 40 and 41 share the first
    // row and 50 and 51 the last. Each row gives the menu, the cell for the result and that menu's
    // air temperature cell.
    static constexpr int kCells[6][3] = {{8, 2, 1}, {8, 11, 10}, {8, 22, 21},
                                         {9, 2, 1}, {9, 11, 10}, {6, 3, 2}};
    const auto& c = kCells[(f.number - 40) / 2];
    const int menu = c[0];
    if (!st.put(menu, c[1], f.result(1))) return false;
    // The menu named in the question follows the same ranges: 40 to 45, 46 to 49, then 50 and 51.
    const char* where = f.number <= 45   ? " degrees to be used as the Air Temp in the Throttle Stop menu?"
                        : f.number <= 49 ? " degrees to be used as the Air Temp in the Dial In menu?"
                                         : " degrees to be used as the Air Temp in the Calculate Performance "
                                           "Conditions menu?";
    const bool psychrometer = f.in(1).selected == 1;
    // With the psychrometer (item 1 of list 1) the dry bulb temperature comes from input 4;
    // otherwise the outside air temperature is input 2.
    const CalcInput& temp = psychrometer ? f.in(4) : f.in(2);
    // No method chosen (an index below 0), or the same value as the menu's air temperature: the
    // step ends with no question.
    if (f.in(1).selected < 0 || base::val(temp.text) == st.specs().value(menu, c[2])) return true;
    const std::string text = std::string("Do you want the ") +
                             (psychrometer ? "Dry Bulb Temp" : "Outside Air Temp") + " you entered here of " +
                             base::trim(temp.text) + where + twoBreaks() + "Air Temp is currently set to " +
                             st.cell(menu, c[2]) + " degrees.";
    const char* title = psychrometer ? "Use This Dry Bulb Temp Also?" : "Use This Air Temp Also?";
    if (st.prompter().ask(Prompt{title, text, Buttons::YesNo, base::Icon::Question, 1}) == Answer::Yes)
        st.put(menu, c[2], base::trim(temp.text));
    return true;
}

} // namespace

UseOutcome useCalcValue(const CalcForm& f, const CalcEnvironment& env, StoreTarget& target,
                        base::Prompter& p) {
    (void)env;
    if (f.number == 1 && !gearCheck(f, p)) return UseOutcome::StayOpen;
    const std::string r1 = f.result(1);
    // Calculators 10 and 31 may have an empty first result and skip this message.
    if (r1.empty() && f.number != 10 && f.number != 31) {
        p.message("No " + f.resultName + " has been calculated.  No " + f.resultName + " can be used.", " ");
        return UseOutcome::StayOpen;
    }
    const float v = static_cast<float>(base::val(r1));
    // Result and limits are compared as floats, so a result that differs from a limit only beyond
    // float precision counts as inside.
    if (v > static_cast<float>(f.normalMax) || v < static_cast<float>(f.normalMin)) {
        const std::string text =
            "Calculated " + f.resultName + " is outside normal limit of " +
            str(static_cast<float>(f.normalMin)) + " to " + str(static_cast<float>(f.normalMax)) +
            ".  Check your inputs as this combination seems quite unusual." + twoBreaks() +
            "Do you still want to close this menu?  (If you answer Yes, you will have to "
            "re-enter these numbers again.)";
        // Only Yes discards; No and Cancel keep the screen open with its inputs as they are.
        if (p.ask(Prompt{" ", text, Buttons::YesNoCancel, base::Icon::Question, 2}) == Answer::Yes)
            return UseOutcome::Discarded;
        return UseOutcome::StayOpen;
    }
    // From here, done turns false only when a link question was answered No, which keeps the
    // screen open.
    Store st(target, p);
    bool done = true;
    switch (f.number) {
    case 1:
        done = st.put(3, 1, r1);
        break;
    case 2:
        done = st.put(3, 7, r1);
        if (done) st.offer(f.in(1).text, 3, 0, kVehicleWeightPounds);
        break;
    case 3:
        done = st.put(3, 13, r1);
        if (done) {
            st.offer(f.in(1).text, 3, 10, kTrackWidth);
            st.offer(f.in(2).text, 3, 17, kRoofHeight);
        }
        break;
    case 4:
        done = st.put(4, 2, r1);
        break;
    case 5:
        done = st.put(4, 5, r1);
        // The tread width is offered only when result 2 is non-empty; a No still leaves result 1
        // stored.
        if (done && !f.result(2).empty() &&
            p.ask(Prompt{"Use Tread Width Also?",
                         "Do you want to also use the calculated:" + twoBreaks() +
                             "   Tread Width = " + f.result(2) + " inches ?",
                         Buttons::YesNo, base::Icon::Question, 1}) == Answer::Yes)
            st.put(4, 7, f.result(2));
        break;
    case 7:
        // Calculator 7 writes the same two cells as calculator 5 with the roles swapped: result 2
        // into (4,7) is the main value, and result 1 into (4,5) is the offer.
        done = st.put(4, 7, f.result(2));
        if (done && p.ask(Prompt{"Use Tire Diameter Also?",
                                 "Do you want to also use the calculated:" + twoBreaks() +
                                     "   Tire Diameter Width = " + r1 + " inches ?",
                                 Buttons::YesNo, base::Icon::Question, 1}) == Answer::Yes)
            st.put(4, 5, r1);
        break;
    case 6:
        done = storePower(f, st);
        break;
    case 8:
        done = st.put(4, 8, r1);
        break;
    case 9:
        done = st.put(4, 9, r1);
        break;
    case 11:
        done = st.put(1, 18, r1);
        break;
    case 12:
        done = st.put(6, 39, r1);
        break;
    case 13:
        // Asks the same example-link question as calculator 6 before cell (1,1) is written.
        done = st.linkAllows(spec::linkState(st.specs(), spec::exampleLinks()[0])) && st.put(1, 1, r1);
        break;
    case 14:
        done = storeCgHeight(f, st);
        break;
    case 15:
        done = st.put(3, 14, r1);
        break;
    case 16:
        // rearAxle, set when the screen was opened from the rear lift coefficient, picks cell 16
        // rather than 15.
        done = st.put(3, f.rearAxle ? 16 : 15, r1);
        break;
    case 17:
        done = st.put(1, 16, r1);
        break;
    case 18:
    case 19:
        done = storeCarb(f, st);
        break;
    case 20:
        done = st.put(1, 20, r1);
        break;
    case 21:
    case 22:
    case 23: {
        // Each of calculators 21 to 23 owns a block in menu 2: the result goes to cell 34, 43 or
        // 52, and inputs 1 to 5 go to cells 78–82, 85–89 or 92–96. A list input stores its
        // selected index as text, or empty text when nothing is chosen.
        const int k = f.number - 21;
        done = st.put(2, 34 + 9 * k, r1);
        for (int i = 1; done && i <= 5; ++i) {
            const CalcInput& in = f.in(i);
            st.put(2, 77 + 7 * k + i,
                   in.list
                       ? (in.selected >= 0 ? base::plain(static_cast<double>(in.selected)) : std::string())
                       : base::trim(in.text));
        }
        break;
    }
    case 24:
        done = st.put(3, 0, r1);
        break;
    case 31:
        // Calculator 31 returns the calibration step's own outcome and writes no spec cell.
        return storeCalibration(f, st);
    default:
        // A number with no case here and outside 40 to 51 stores nothing and still reports Stored.
        if (f.number >= 40 && f.number <= 51) done = storeMoisture(f, st);
        break;
    }
    return done ? UseOutcome::Stored : UseOutcome::StayOpen;
}

} // namespace lw::calc
