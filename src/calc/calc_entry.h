// The calculators as a table: each calculator's number with what it does when it opens and after each
// change. The entries live in files by subject; calculator.cpp looks a number up here and calls them.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/prompter.h"
#include "calc/calculator.h"
#include "spec/spec_table.h"

namespace lw::calc {

struct CalcEntry {
    int number;
    void (*startUp)(CalcForm&, const CalcEnvironment&);                    // null: opens as defined
    void (*recompute)(CalcForm&, const CalcEnvironment&, base::Prompter&); // null: nothing to work out
};

std::span<const CalcEntry> driveTrainCalculators(); // final drive, static clutch force
std::span<const CalcEntry> tireCalculators();       // sizes, growth, traction
std::span<const CalcEntry> bodyCalculators();       // weights, CG height, frontal area, drag and lift
std::span<const CalcEntry> engineCalculators();     // power, inertia, displacement, hood scoop, carburettor
std::span<const CalcEntry> airCalculators();        // humidity and dew point, station calibration
std::span<const CalcEntry> runSetupCalculators();   // graph set-up, special timer

// The entry of a calculator number; null for a number no calculator has.
const CalcEntry* findCalculator(int number);

// What the entries share.
namespace detail {

std::string trimmedCell(const spec::SpecTable& t, spec::CellRef c);
void setResult(CalcForm& f, int n, const std::string& text);
void setResult(CalcForm& f, int n, const std::optional<double>& v, std::string_view pattern);
void enable(CalcForm& f, std::initializer_list<int> inputs, bool on);
void setLimits(CalcInput& in, double min, double max);
// The number an item text starts with ("6 springs" gives 6).
double leadingNumber(const CalcInput& in);
std::string axleWord(const CalcForm& f);

inline constexpr const char* kCheckSpecs =
    "  If this is incorrect, change these specs before using this menu.";

} // namespace detail

} // namespace lw::calc
