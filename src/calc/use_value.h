// "Use Calc Value": the checks common to every calculator (the gear check of the final drive, an empty
// result, a result outside its normal limits), the example-link question, then the calculator's own store
// step with its follow-up questions.
#pragma once

#include <filesystem>
#include <string>

#include "base/prompter.h"
#include "calc/calculator.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::calc {

// Where the store step writes.
struct StoreTarget {
    spec::SpecTable& specs;
    spec::PowerCurveTable& curveTable;
    std::filesystem::path programFolder; // the calibration file of calculator 31
    std::string today;                   // "mm/dd/yyyy", the calibration file's title
    bool stored = false;                 // set when any cell, the curve table or a file was written
};

enum class UseOutcome {
    StayOpen, // a check or a No answer stopped it; nothing more is stored
    Stored,   // the store step ran; the screen closes
    Discarded // Yes to the out-of-limit question: the screen closes, nothing stored
};

UseOutcome useCalcValue(const CalcForm& form, const CalcEnvironment& env, StoreTarget& target,
                        base::Prompter& prompter);

extern const char* const kCalibrationSaved;

} // namespace lw::calc
