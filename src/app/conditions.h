// The conditions menu's own arithmetic: converting entered weather between the six ways of reading it,
// the captions and help texts of each way, the rollout estimate from staging, the report-row labels and
// the spin button's step. Pure functions; the conditions screen and the prediction screen call them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "sim/air_entry.h"
#include "spec/spec_table.h"

namespace lw::app {

// ---- Weather methods: 0/1 corrected barometer, 2/3 observed, 4/5 altimeter; odd methods a dew point ----

struct WeatherFieldTexts {
    std::string barometerCaption;
    std::string humidityCaption;
    std::string elevationCaption;
    std::string barometerHelp;
    std::string temperatureHelp;
    std::string humidityHelp;
    std::string elevationHelp;
    bool barometerEnabled = true;
    bool elevationEnabled = true;
    int humidityCalculator = 51; // spec calculator beside the humidity field
};
WeatherFieldTexts weatherFieldTexts(int method);

// The weather-method conversion lives with the weather model, where the prediction columns use it too.
using sim::convertWeatherMethod;
using sim::elevationQuestion;
using sim::elevationQuestionForRun;
using sim::kElevationRangeMessage;
using sim::pressureAltitudeOf;
using sim::seaLevelBarometerFor;
using sim::stationFromSeaLevel;
using sim::WeatherEntry;

// ---- Rollout ----

struct RolloutEstimate {
    double rollout = 0;      // inches
    std::string text;        // spec 13, "###.00"
    bool redLight = false;   // the estimate is below 0
    bool superClass = false; // the pre-stage beam is uncovered
    std::string label;       // drawing label ("" when neither)
    double tireRadius = 0;   // R
    double squat = 0;        // d
    double halfChord = 0;    // x
};
inline constexpr double kBeamHeightIn = 1.7;

// Rollout from the non-driving tire diameter, the stagger list index, the staging depth and the rollout
// method (5 plain estimate, 6 and above refined).
RolloutEstimate estimateRollout(double tireDiameterIn, int staggerIndex, double stagingDepthIn, int method);
// The diameter of the non-driving tire as the run sees it: the typed one, or the program's estimate when
// the Wheels/Tires menu leaves that tire to the program (its diameter cell is then empty).
double rolloutTireDiameterIn(const spec::SpecTable& specs);
std::string superClassMessage(double stagingDepthIn);

// The spin button: +-.5, never below 0, "###0.##".
std::string spinStep(const std::string& value, bool up);

// ---- Data to report ----

// Number of report rows shown for a report type (spec 17): 0, 1, 2, or 1 (start, end, step only) from 3.
int reportRowsShown(int reportType);
bool reportQuantityShown(int reportType, int row);
std::string reportRowLabel(const std::string& quantity, double start, double end, double step);

inline constexpr std::string_view kSpecialOptionHelp =
    "Click on the Option to select either a Standard Run (choose 'No') or one of the 'Special' options to "
    "perform "
    "several runs at once.";

} // namespace lw::app
