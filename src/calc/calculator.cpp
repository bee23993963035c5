/*
 * Builds and drives a calculator form. openCalculator copies a definition into a CalcForm, runs
 * the entry's startUp and then a first recompute. Later edits arrive through leaveNumberBox,
 * chooseItem, markItem or setInput, and each accepted edit ends in recompute, which calls the
 * entry and greys every empty result. loadEnvironment gathers the specs, curve table, vehicle
 * weights, psychrometer table, station calibration and air density once so the entries can read
 * them. calcPage and calcHelpTopic map a calculator number to its page text and help topic.
 */
#include "calc/calculator.h"

#include <algorithm>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "calc/calc_entry.h"
#include "sim/air.h"

namespace lw::calc {

using detail::setLimits;

// Gives an empty text when nothing is selected (-1) or the index lies past the items.
std::string CalcInput::selectedText() const {
    return selected >= 0 && selected < static_cast<int>(items.size()) ? items[static_cast<size_t>(selected)]
                                                                      : std::string();
}

int CalcForm::inputCount() const {
    int n = 0;
    for (const auto& i : inputs)
        n += i.exists ? 1 : 0;
    return n;
}

double conditionsAirDensity(const spec::SpecTable& specs) {
    const sim::WeatherResult w =
        sim::evaluateWeather(sim::weatherFromConditionsMenu(specs), sim::ratingStandardFromEngineMenu(specs));
    // An unusable weather evaluation gives a density of 0.
    return w.usable ? w.airDensity : 0;
}

// Cells are filled row by row in reading order; cells past the end of the input become 0, and
// numbers beyond the table are not read.
PsychroTable parsePsychroTable(const std::vector<std::string>& lines) {
    PsychroTable t{};
    base::FreeFormatReader r(lines);
    for (auto& row : t)
        for (auto& v : row)
            if (!r.nextNumber(v)) v = 0;
    return t;
}

PsychroTable readPsychroTable(const std::filesystem::path& programFolder) {
    const auto lines = base::readLines(base::resolve(programFolder, "\\CALC\\RHDATA.CLC"));
    // A file that cannot be read gives an all-zero table.
    return lines ? parsePsychroTable(*lines) : PsychroTable{};
}

CalcEnvironment loadEnvironment(const std::filesystem::path& programFolder, const spec::SpecTable& specs,
                                const spec::PowerCurveTable& curveTable, bool windMonitored) {
    CalcEnvironment env;
    env.specs = specs;
    env.curveTable = curveTable;
    env.vehicles = readVehicleWeights(programFolder);
    env.psychro = readPsychroTable(programFolder);
    env.calibration = weather::readStationCalibration(programFolder);
    env.windMonitored = windMonitored;
    env.airDensity = conditionsAirDensity(specs);
    return env;
}

// 9, 10, 11 and 13 have no page. Any other number outside 40 to 51 gives a single blank, and 40 to
// 51 split by parity: 44 gives "71-72", 45 gives "72-73".
std::optional<std::string> calcPage(int n) {
    switch (n) {
    case 1:
        return "65-66";
    case 2:
        return "66-67";
    case 3:
        return "67-68";
    case 4:
    case 5:
    case 7:
        return "68-69";
    case 6:
        return "62-65";
    case 8:
        return "70";
    case 9:
    case 10:
    case 11:
    case 13:
        return std::nullopt;
    default:
        if (n >= 40 && n <= 51) return n % 2 == 0 ? "71-72" : "72-73";
        return " ";
    }
}

int calcHelpTopic(int n) {
    switch (n) {
    case 4:
        return 200;
    case 12:
        return 121;
    case 10:
        return 122;
    default:
        return 580;
    }
}

CalcForm openCalculator(int number, bool rearAxle, const CalcDefinition& def, const CalcEnvironment& env,
                        base::Prompter& prompter) {
    CalcForm f;
    f.number = number;
    f.rearAxle = rearAxle;
    f.caption = def.caption;
    f.resultName = def.resultName;
    f.normalMax = def.normalMax;
    f.normalMin = def.normalMin;
    f.hasDescription = def.hasDescription;
    f.descriptionCaption = def.descriptionCaption;
    f.descriptionLines = def.descriptionLines;
    f.description = def.description;
    for (const auto& name : def.resultNames)
        f.results.push_back(CalcResult{name, "", true, true});
    // At least one result always exists, so result(1) and the entries' setResult(f, 1, ...) have a
    // slot.
    if (f.results.empty()) f.results.push_back(CalcResult{});
    f.lastInput = def.lastInput;
    size_t next = 0;
    for (const auto& g : def.groups) {
        f.groupCaptions.push_back(g.caption);
        f.groupSizes.push_back(static_cast<int>(g.inputs.size()));
        for (const auto& d : g.inputs) {
            // Inputs past the form's fixed capacity are dropped, while groupSizes still counts
            // them as defined.
            if (next >= f.inputs.size()) break;
            CalcInput& in = f.inputs[next++];
            in.exists = true;
            in.list = d.list;
            in.caption = d.caption;
            in.items = d.items;
            in.max = d.max;
            in.min = d.min;
        }
    }
    // startUp runs before the first recompute so the texts it prefills feed the first result.
    if (const CalcEntry* entry = findCalculator(number); entry && entry->startUp) entry->startUp(f, env);
    recompute(f, env, prompter);
    return f;
}

bool recompute(CalcForm& f, const CalcEnvironment& env, base::Prompter& prompter) {
    // Returns true only when result 1 goes from empty to filled in this pass.
    const bool wasEmpty = f.result(1).empty();
    for (auto& r : f.results)
        r.greyed = true;
    const CalcEntry* entry = findCalculator(f.number);
    if (entry && entry->recompute) entry->recompute(f, env, prompter);
    // After the entry runs, a result is greyed exactly when it is empty; with torqueResultsGreyed
    // set, every result after the first is greyed regardless of value.
    for (size_t i = 0; i < f.results.size(); ++i) {
        f.results[i].greyed = f.results[i].value.empty();
        if (f.torqueResultsGreyed && i >= 1) f.results[i].greyed = true;
    }
    f.firstRecompute = false;
    return wasEmpty && !f.result(1).empty();
}

base::Prompt outsideLimitsPrompt(const CalcInput& in, const std::string& text) {
    // The maximum is shown in single precision: 500.001 prints as " 500.001" and is cut to " 500".
    std::string maxText = base::str(static_cast<float>(in.max));
    // A maximum kept just above a round number (500.001) lets the round number in; it is named as such.
    if (maxText.size() > 4 && maxText.compare(maxText.size() - 4, 4, ".001") == 0)
        maxText = maxText.substr(0, maxText.size() - 4);
    return base::Prompt{"Warning",
                        in.caption + " = " + text + ".  Value must be between " +
                            base::str(static_cast<float>(in.min)) + " and " + maxText + " .",
                        base::Buttons::Ok, base::Icon::Warning, 1};
}

LeaveResult leaveNumberBox(CalcForm& f, int n, const std::string& typed, const std::string& focusText,
                           const CalcEnvironment& env, base::Prompter& prompter) {
    CalcInput& in = f.in(n);
    // Blank text is stored as typed, with no check against limits and no recompute.
    if (base::trim(typed).empty()) {
        in.text = typed;
        return LeaveResult::Nothing;
    }
    const double v = base::val(typed);
    // Calculator 31's first input takes its limits from the value itself: 14.7 is checked against
    // 12 to 18, 0.3 against -1 to 1, and 29.9 is refused.
    if (f.number == 31 && n == 1) {
        // The pressure factor is either a whole barometer reading or a small offset.
        if (v > 10)
            setLimits(in, 12, 18);
        else
            setLimits(in, -1, 1);
    }
    // The stored text is the plain form of the lenient value: "  0.50" becomes ".5".
    const std::string text = base::plain(v);
    const float fv = static_cast<float>(v);
    // The comparison is made in single precision, so a value that rounds to a limit in float
    // passes.
    if (fv > static_cast<float>(in.max) || fv < static_cast<float>(in.min)) {
        prompter.ask(outsideLimitsPrompt(in, text));
        // A refused value puts back the text the box held when it gained focus, and the result is
        // not recomputed.
        in.text = focusText;
        return LeaveResult::Refused;
    }
    in.text = text;
    recompute(f, env, prompter);
    return LeaveResult::Accepted;
}

void chooseItem(CalcForm& f, int n, int index, const CalcEnvironment& env, base::Prompter& prompter) {
    CalcInput& in = f.in(n);
    // An index outside the items clears the selection to -1.
    in.selected = (index >= 0 && index < static_cast<int>(in.items.size())) ? index : -1;
    // In calculator 24 a new make refills the models, and a new make or model refills the bodies.
    // Every later list is reset to -1 so the result stays blank until they are chosen again.
    if (f.number == 24 && (n == 2 || n == 3)) {
        if (n == 2) f.in(3).items = vehicleModels(env.vehicles, in.selectedText());
        f.in(4).items = vehicleBodies(env.vehicles, f.in(2).selectedText(), f.in(3).selectedText());
        for (int later = n + 1; later <= 6; ++later)
            f.in(later).selected = -1;
    }
    recompute(f, env, prompter);
}

void markItem(CalcForm& f, int n, int index, bool on, const CalcEnvironment& env, base::Prompter& prompter) {
    CalcInput& in = f.in(n);
    // Ignored when the input has no marks or the index is out of range, so no recompute happens.
    if (!in.multi || index < 0 || index >= static_cast<int>(in.marks.size())) return;
    in.marks[static_cast<size_t>(index)] = on;
    recompute(f, env, prompter);
}

std::optional<std::string> setInput(CalcForm& f, int n, const std::string& value, const CalcEnvironment& env,
                                    base::Prompter& prompter) {
    // Returns an error text for the caller to show, or nullopt once the value is applied.
    if (n < 1 || n > kMaxInputs || !f.in(n).exists)
        return "Calculator " + std::to_string(f.number) + " has no input " + std::to_string(n) + ".";
    CalcInput& in = f.in(n);
    if (in.multi) {
        std::vector<bool> marks(in.items.size(), false);
        const std::string all = base::trim(value);
        size_t from = 0;
        // Marks are given as comma-separated indices, so "0, 2" marks items 0 and 2 and a blank
        // value clears every mark. Any bad token, including the empty one after a trailing comma,
        // returns before the marks change.
        while (!all.empty() && from <= all.size()) {
            const size_t comma = std::min(all.find(',', from), all.size());
            const std::string t = base::trim(all.substr(from, comma - from));
            const auto index = base::wholeNumber(base::val(t));
            if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || !index ||
                *index >= static_cast<int>(marks.size()))
                return "Input " + std::to_string(n) + " (" + base::trim(in.caption) +
                       ") marks items by index: " + "give item indices from 0 to " +
                       std::to_string(static_cast<int>(marks.size()) - 1) + ", separated by commas.";
            marks[static_cast<size_t>(*index)] = true;
            from = comma + 1;
        }
        in.marks = std::move(marks);
        recompute(f, env, prompter);
        return std::nullopt;
    }
    if (in.list) {
        // Only plain digits count as an index; "1.5" or "-1" is refused even though val would read
        // a number from it.
        const auto index = base::wholeNumber(base::val(value));
        const std::string t = base::trim(value);
        if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || !index || *index < 0 ||
            *index >= static_cast<int>(in.items.size()))
            return "Input " + std::to_string(n) + " (" + base::trim(in.caption) + ") is a list of " +
                   std::to_string(in.items.size()) + " items: give an item index from 0 to " +
                   std::to_string(static_cast<int>(in.items.size()) - 1) + ".";
        chooseItem(f, n, *index, env, prompter);
        return std::nullopt;
    }
    const std::string before = in.text;
    // leaveNumberBox has already shown the prompt; the same warning text is handed back as the
    // error.
    if (leaveNumberBox(f, n, value, before, env, prompter) == LeaveResult::Refused)
        return outsideLimitsPrompt(in, base::plain(base::val(value))).text;
    return std::nullopt;
}

} // namespace lw::calc
