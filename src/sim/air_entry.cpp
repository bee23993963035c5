/*
 * Converts entered weather texts between reading methods. convertWeatherMethod splits a method
 * number into a pressure kind (number / 2: 0 corrected, 1 observed, 2 altimeter) and a moisture
 * kind (number % 2). It converts the moisture first, then rebuilds barometer and elevation through
 * stationFromSeaLevel and pressureAltitudeOf, and seaLevelBarometerFor inverts the first of these
 * by search.
 */
#include "sim/air_entry.h"

#include <cmath>

#include "base/text_number.h"
#include "sim/air.h"

namespace lw::sim {

using base::fmt;
using base::str;

namespace {

// Folds to 0.031104 × h: 1000 ft gives 31.104 and 0 ft gives 0.
double k(double h) {
    return 0.0354 * h - 0.004296 * h;
}

bool blank(const std::string& s) {
    return base::trim(s).empty();
}

} // namespace

// Returns the barometer unchanged at elevation 0; 29.92 at 1000 ft gives about 28.85.
double stationFromSeaLevel(double b, double h) {
    return (b - 0.0141 * k(h)) / (1 + 0.000704 * k(h));
}

// Zero at 29.92 and positive below it: 28.85 gives about 1000 ft, undoing the example above.
double pressureAltitudeOf(double p) {
    return (29.92 - p) / (0.0004386 + 0.0000219 * p);
}

double seaLevelBarometerFor(double station, double h) {
    double best = 15;
    double bestDiff = std::fabs(stationFromSeaLevel(15, h) - station);
    // Each of the 1251 grid values is tried, and strict < keeps the first closest. A station
    // pressure below what 15 yields ends at 15 and so returns 0.
    for (int i = 1; i <= 1250; ++i) {
        const double c = 15 + 0.02 * i;
        const double diff = std::fabs(stationFromSeaLevel(c, h) - station);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = c;
        }
    }
    return best == 15 ? 0 : best;
}

base::InputPrompt elevationQuestion() {
    return {"Track Elevation", "What is this track's actual elevation in feet above sea level?", "0"};
}

base::InputPrompt elevationQuestionForRun(int run) {
    return {"Track Elevation",
            std::string("What is this track's actual elevation in feet above sea level for:") + base::kCr +
                base::kCr + "  Run # " + str(static_cast<double>(run)) + " ?" + base::kCr + base::kCr +
                "This information is required to accurately convert Observed Barometer into Barometer "
                "corrected to "
                "sea level.",
            "0"};
}

std::optional<WeatherEntry> convertWeatherMethod(int from, int to, const WeatherEntry& in,
                                                 base::Prompter& prompter,
                                                 const base::InputPrompt& elevationPrompt) {
    WeatherEntry out = in;
    const int fromKind = from / 2;
    const int toKind = to / 2;

    double h = 0;
    // Only a move into the corrected kind needs the elevation; an out-of-range answer shows the
    // range message and asks again.
    if (toKind == 0 && fromKind != 0) {
        for (;;) {
            const std::string answer = prompter.input(elevationPrompt);
            if (base::trim(answer).empty()) return std::nullopt;
            h = base::Int(base::val(answer));
            if (h >= -1000 && h <= 10000) break;
            prompter.message(std::string(kElevationRangeMessage));
        }
    }

    // Moisture first: the dew point and the humidity belong to the same temperature.
    if (from % 2 != to % 2 && !blank(in.temperature) && !blank(in.humidity)) {
        const double t = base::val(in.temperature);
        const double v = base::val(in.humidity);
        // An odd from-method holds a dew point, which becomes a humidity; otherwise the humidity
        // becomes a dew point, and when that gives no result the old text stays.
        if (from % 2 == 1) {
            out.humidity = fmt(sim::humidityFromDewPoint(t, v), "###.0");
        } else if (const auto dew = sim::dewPointFromHumidity(t, v)) {
            out.humidity = fmt(*dew, "###.0");
        }
    }

    if (fromKind == toKind) return out;
    const double b = base::val(in.barometer);
    const double e = base::val(in.elevation);
    if (fromKind == 1) {
        if (toKind == 2) {
            // Observed to altimeter keeps the barometer text and turns the observed pressure into
            // an altimeter elevation.
            out.elevation = blank(in.barometer) ? "" : fmt(pressureAltitudeOf(b), "######0");
        } else {
            out.barometer = blank(in.barometer) ? "" : fmt(seaLevelBarometerFor(b, h), "####.00");
            out.elevation = fmt(h, "#####0");
        }
    } else if (fromKind == 2) {
        // An altimeter reading stands for 29.92 at elevation e, so its station pressure comes from
        // that.
        const double s = stationFromSeaLevel(29.92, e);
        if (toKind == 1) {
            out.barometer = blank(in.elevation) ? "" : fmt(s, "####.00");
            out.elevation = "0";
        } else {
            out.barometer = blank(in.elevation) ? "" : fmt(seaLevelBarometerFor(s, h), "####.00");
            out.elevation = blank(out.barometer) ? "" : fmt(h, "#####0");
        }
    } else {
        // Corrected kind; the altimeter target keeps the barometer text.
        const double s = stationFromSeaLevel(b, e);
        if (toKind == 1) {
            out.elevation = "0";
            out.barometer = blank(in.barometer) ? "" : fmt(s, "####.00");
        } else {
            out.elevation = blank(in.barometer) ? "" : fmt(pressureAltitudeOf(s), "######0");
        }
    }
    return out;
}

} // namespace lw::sim
