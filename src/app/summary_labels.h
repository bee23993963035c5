// The five summary labels of the main screen (engine, transmission, body, tires, driving), built from
// the spec table. Building them also normalises passing list choices and empties stale example names,
// written back into the table; the unsaved-changes flag is not touched (it lives outside the table).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "spec/spec_table.h"

namespace lw::app {

// Peak values of the engine's power curve, as the power-curve builder reports them.
struct CurvePeaks {
    double peakHp = 0;
    double peakHpRpm = 0;
    double peakTorque = 0;
    double peakTorqueRpm = 0;
};

struct SummaryInputs {
    std::vector<std::string> tireConstruction; // items of the tire construction list (Wheels/Tires spec 6)
    std::vector<std::string> shiftTechnique;   // items of the shift technique list (Driving spec 8)
    CurvePeaks peaks;
    bool beginnerLevel = false;
};

struct SummaryLabels {
    // Each label is two lines joined by CR; texts keep "&&" where the program writes it.
    std::array<std::string, 5> text;
    // The launch device counts as a torque converter (read by the Driving summary and menu).
    bool converter = false;
};

std::string engineSummary(spec::SpecTable& specs, const CurvePeaks& peaks);
// Sets converter from the launch device.
std::string transmissionSummary(spec::SpecTable& specs, bool& converter);
std::string bodySummary(spec::SpecTable& specs);
std::string tiresSummary(spec::SpecTable& specs, const std::vector<std::string>& tireConstruction);
std::string drivingSummary(const spec::SpecTable& specs, bool converter,
                           const std::vector<std::string>& shiftTechnique, bool beginnerLevel);

SummaryLabels buildSummaryLabels(spec::SpecTable& specs, const SummaryInputs& in);


// A label's text as shown on screen: "&&" halved (a plain label has no mnemonics).
std::string labelDisplayText(const std::string& text);

} // namespace lw::app
