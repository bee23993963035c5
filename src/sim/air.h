// The weather of a run turned into the numbers the simulation and the racer need: the power correction
// factor, air density, pressures and altitudes, plus the dew point <-> humidity conversions. Pure functions.
#pragma once

#include <optional>
#include <string_view>

namespace lw::spec {
class SpecTable;
}

namespace lw::sim {

// How the barometer, moisture and elevation fields are to be read (conditions menu spec 0):
// even modes hold relative humidity, odd modes a dew point; 2 and 3 take the barometer as station
// pressure (elevation 0); 4 and 5 use 29.92 in place of the barometer (elevation is an altimeter reading).
enum class WeatherMode : int {
    CorrectedHumidity = 0,
    CorrectedDewPoint = 1,
    ObservedHumidity = 2,
    ObservedDewPoint = 3,
    AltimeterHumidity = 4,
    AltimeterDewPoint = 5,
};

// The standard the engine's power figures were rated at (engine spec 6: 0 standard dyno, else SAE).
enum class RatingStandard { StandardDyno, Sae };

struct WeatherConditions {
    double barometerInHg = 29.92;
    double temperatureF = 60.0;
    double moisture = 0.0; // relative humidity in % or dew point in deg F, as the mode says
    double elevationFt = 0.0;
    int mode = 1; // WeatherMode as stored (0..5); other values read like the rules of the mode table
};

// Which relative-air-density form preference switch 18 selects.
constexpr int kRelDensityStationPressure = 0; // any value other than 1 and 2
constexpr int kRelDensityDryPressure = 1;
constexpr int kRelDensityCorrectionForm = 2;

struct WeatherResult {
    double correctionFactor = 1.0; // power here / power at the rating standard, never below 0.1
    double airDensity = 0.0;       // lb/ft^3 of the moist air
    double stationPressureInHg = 0.0;
    double vapourPressureInHg = 0.0;
    double dewPointF = 0.0; // the dew point the evaluation used (after the mode's conversion)
    double pressureAltitudeFt = 0.0;
    double dryPressureAltitudeFt = 0.0;
    double densityAltitudeFt = 0.0;
    double dryDensityAltitudeFt = 0.0;
    double relativeAirDensity = 0.0;
    bool temperatureClamped = false; // the temperature was at or below absolute zero and was raised
    // The air can be run in: a temperature above absolute zero, a station pressure above 0 and above the
    // vapour pressure. A run refuses anything else (kUnusableAirTitle, kUnusableAirText).
    bool usable = true;
};

constexpr std::string_view kUnusableAirTitle = "Problem with Inputs";
constexpr std::string_view kUnusableAirText =
    "The weather in the Calculation Conditions describes no air a car could run in: the barometer less the "
    "water vapour is not above 0 at this elevation, or the temperature is at or below absolute zero.\r\r"
    "Check the barometer, elevation, temperature and humidity or dew point.\r\rCalculations can not "
    "continue.";

// Lowest temperature the formulas accept; anything at or below -460 deg F would divide by zero or take
// the root of a negative number.
constexpr double kMinTemperatureF = -459.0;

// The whole evaluation. relDensityPreference is preference switch 18.
WeatherResult evaluateWeather(const WeatherConditions& conditions, RatingStandard standard,
                              int relDensityPreference = kRelDensityStationPressure);

// Conditions menu specs 0..4 (mode, barometer, temperature, moisture, elevation).
WeatherConditions weatherFromConditionsMenu(const spec::SpecTable& specs);
// Engine spec 6.
RatingStandard ratingStandardFromEngineMenu(const spec::SpecTable& specs);
// A stored set of four weather texts (older files, transferred power curves): dew point, mode 1.
// Evaluate it with RatingStandard::StandardDyno.
WeatherConditions storedWeather(double barometerInHg, double temperatureF, double dewPointF,
                                double elevationFt);
// Which standard a stored set's power figures are corrected to: kCurveStdDyno, kCurveSae or
// kCurveUncorrected (a curve measured in that weather, not corrected at all).
constexpr int kCurveUncorrected = 0;
constexpr int kCurveStdDyno = 1;
constexpr int kCurveSae = 2;
int curveRatingStandard(double barometerInHg, double temperatureF, double dewPointF, double elevationFt);

// Dew point (deg F, to a tenth) for a temperature and relative humidity. No result for a humidity of 0
// (the caller keeps its previous dew point) or when no vapour pressure results. Within the fit's range
// (0.05 to 2 inHg of vapour) the fit decides, with its own error; outside it the dew point is the one the
// vapour pressure below belongs to, never above the temperature.
std::optional<double> dewPointFromHumidity(double temperatureF, double relativeHumidityPct);
// Relative humidity (0..100 %) for a temperature and dew point; 0 when both are 0.
double humidityFromDewPoint(double temperatureF, double dewPointF);

// The building blocks, for the calculators and screens that show them.
double vapourPressureAtDewPoint(double dewPointF);      // inHg; rises steadily with the dew point
double saturationVapourPressure(double temperatureF);   // inHg, for the humidity conversions
double dewPointFromVapourPressure(double pressureInHg); // deg F
double stationPressure(double seaLevelBarometerInHg, double elevationFt);
double pressureAltitude(double pressureInHg); // ft; a negative pressure counts as 0

} // namespace lw::sim
