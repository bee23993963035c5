// One spec calculator as data: the form the screen shows (results, description, inputs with their captions,
// limits, items and enabling), built from the definition file and the specs, and the behaviour of every
// calculator on it: start-up, recompute after each change, leaving a number box and choosing a list item.
// The screen and the command line both drive a calculator through these functions.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "calc/definition.h"
#include "calc/formulas.h"
#include "calc/vehicle_weight.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"
#include "weather/station_calibration.h"

namespace lw::calc {

struct CalcInput {
    bool exists = false;
    bool list = false;
    std::string caption;
    std::string text;               // number boxes
    std::vector<std::string> items; // lists
    int selected = -1;              // lists: -1 none
    bool multi = false;             // a list where several items are marked at once
    std::vector<bool> marks;        // multi lists: one mark per item
    double max = 0, min = 0;
    bool enabled = true;
    bool visible = true;

    double value() const { return base::val(text); }
    std::string selectedText() const;
};

struct CalcResult {
    std::string name;
    std::string value;
    bool greyed = true;
    bool visible = true;
};

struct CalcForm {
    int number = 0;
    bool rearAxle = false; // calculator 16: the rear axle's button opened it
    std::string caption;
    std::string resultName;
    double normalMax = 0, normalMin = 0;
    bool hasDescription = false;
    std::string descriptionCaption;
    int descriptionLines = 0;
    std::string description;
    std::vector<CalcResult> results;
    std::array<CalcInput, kMaxInputs> inputs;
    std::vector<std::string> groupCaptions;
    std::vector<int> groupSizes;
    int lastInput = 0;
    bool widenFirstResult = false; // calculator 31 shows a date there
    bool torqueResultsGreyed = false;
    bool firstRecompute = true;

    CalcInput& in(int n) { return inputs[static_cast<size_t>(n - 1)]; }
    const CalcInput& in(int n) const { return inputs[static_cast<size_t>(n - 1)]; }
    std::string result(int n) const {
        return n <= static_cast<int>(results.size()) ? results[static_cast<size_t>(n - 1)].value
                                                     : std::string();
    }
    int inputCount() const;
};

// What the calculators read besides their inputs: the specs, the air of the conditions menu, the delivered
// tables and the station calibration.
struct CalcEnvironment {
    spec::SpecTable specs;
    spec::PowerCurveTable curveTable;
    std::vector<VehicleRecord> vehicles;
    PsychroTable psychro{};
    weather::StationCalibration calibration;
    bool windMonitored = false;
    double airDensity = 0; // lb/ft^3 from the Calculate Performance Conditions weather
};

// Reads the tables from the program folder and evaluates the conditions weather.
CalcEnvironment loadEnvironment(const std::filesystem::path& programFolder, const spec::SpecTable& specs,
                                const spec::PowerCurveTable& curveTable, bool windMonitored);
// The psychrometric table \CALC\RHDATA.CLC: 117 numbers row by row; missing values are 0.
PsychroTable readPsychroTable(const std::filesystem::path& programFolder);
PsychroTable parsePsychroTable(const std::vector<std::string>& lines);
// Air density of the conditions menu's weather.
double conditionsAirDensity(const spec::SpecTable& specs);

// The help-window caption page of a calculator (" " or "65-66"); nullopt where none is set.
std::optional<std::string> calcPage(int number);
// The help topic the Help command opens.
int calcHelpTopic(int number);

// Builds the form from the definition, applies the calculator's start-up changes and pre-fills and
// recomputes once. Notices of the first recompute (calculators 21 to 23) go to the prompter.
CalcForm openCalculator(int number, bool rearAxle, const CalcDefinition& def, const CalcEnvironment& env,
                        base::Prompter& prompter);

// Runs the calculator over its current inputs. Returns true when the first result went from empty to
// non-empty.
bool recompute(CalcForm& form, const CalcEnvironment& env, base::Prompter& prompter);

// Leaving number box n with the text typed; focusText is what it held when it got the focus. An empty box
// does nothing; a value outside the limits is refused with a warning and the box gets focusText back.
enum class LeaveResult { Nothing, Refused, Accepted };
LeaveResult leaveNumberBox(CalcForm& form, int n, const std::string& typed, const std::string& focusText,
                           const CalcEnvironment& env, base::Prompter& prompter);

// The warning of a value outside a box's limits.
base::Prompt outsideLimitsPrompt(const CalcInput& input, const std::string& text);

// Choosing item index of list n (and what the choice changes in later lists), then a recompute.
void chooseItem(CalcForm& form, int n, int index, const CalcEnvironment& env, base::Prompter& prompter);

// Marks (on) or clears item index of the multi-select list n, then a recompute.
void markItem(CalcForm& form, int n, int index, bool on, const CalcEnvironment& env,
              base::Prompter& prompter);

// Sets input n from a text, as a user would: a list takes an item index, a multi-select list the
// comma-separated indices of the items to mark (empty clears them all), a number box a value within its
// limits. Returns the reason when it is refused (nothing changes then); a refused number box also asks its
// warning through the prompter.
std::optional<std::string> setInput(CalcForm& form, int n, const std::string& value,
                                    const CalcEnvironment& env, base::Prompter& prompter);

} // namespace lw::calc
