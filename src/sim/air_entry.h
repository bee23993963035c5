// Entered weather converted between the six ways of reading it (corrected, observed or altimeter
// pressure, each with relative humidity or dew point), as the conditions menu and the prediction columns
// need when their method changes. Pure functions; the elevation question goes through the Prompter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/prompter.h"

namespace lw::sim {

// Station pressure from a sea-level barometer at an elevation, and the pressure altitude of a pressure.
double stationFromSeaLevel(double barometer, double elevationFt);
double pressureAltitudeOf(double pressure);
// The sea-level barometer (15 to 40 in steps of .02) whose station pressure at the elevation is closest
// to the given one; the first best wins and a best of exactly 15 gives 0.
double seaLevelBarometerFor(double stationPressure, double elevationFt);

struct WeatherEntry {
    std::string barometer;
    std::string temperature;
    std::string humidity;
    std::string elevation;
};

// The elevation question (the prediction screen words it for its run column).
base::InputPrompt elevationQuestion();
base::InputPrompt elevationQuestionForRun(int run);
inline constexpr std::string_view kElevationRangeMessage =
    "Elevation must be between -1000 and 10000 feet.  Try again.";

// Converts the entered values when the method changes from `from` to `to`. Asks the track elevation
// when going from an observed or altimeter reading to a corrected barometer; nothing (the caller puts the
// method back) when that question is cancelled.
std::optional<WeatherEntry>
convertWeatherMethod(int from, int to, const WeatherEntry& entry, base::Prompter& prompter,
                     const base::InputPrompt& elevationPrompt = elevationQuestion());

} // namespace lw::sim
