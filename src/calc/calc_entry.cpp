/*
 * Looks a calculator number up across the subject tables and holds the small helpers the entries
 * share for reading spec cells and filling a form's results, enabled inputs and limits.
 */
#include "calc/calc_entry.h"

#include "base/text_number.h"

namespace lw::calc {

// Subjects are searched in this fixed order and the first match wins, so a number listed in two
// subject tables resolves to the earlier one.
const CalcEntry* findCalculator(int number) {
    for (auto subject : {driveTrainCalculators, tireCalculators, bodyCalculators, engineCalculators,
                         airCalculators, runSetupCalculators})
        for (const CalcEntry& e : subject())
            if (e.number == number) return &e;
    return nullptr;
}

namespace detail {

std::string trimmedCell(const spec::SpecTable& t, spec::CellRef c) {
    return base::trim(t.get(c));
}

void setResult(CalcForm& f, int n, const std::string& text) {
    // n is 1-based; a number past the form's result count is ignored rather than growing the list.
    if (n <= static_cast<int>(f.results.size())) f.results[static_cast<size_t>(n - 1)].value = text;
}

void setResult(CalcForm& f, int n, const std::optional<double>& v, std::string_view pattern) {
    setResult(f, n, v ? base::fmt(*v, pattern) : std::string());
}

void enable(CalcForm& f, std::initializer_list<int> inputs, bool on) {
    for (int n : inputs)
        f.in(n).enabled = on;
}

void setLimits(CalcInput& in, double min, double max) {
    in.min = min;
    in.max = max;
}

double leadingNumber(const CalcInput& in) {
    return base::val(in.selectedText());
}

std::string axleWord(const CalcForm& f) {
    return f.rearAxle ? "Rear" : "Front";
}

} // namespace detail

} // namespace lw::calc
