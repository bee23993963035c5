#include "app/conditions.h"

#include <algorithm>
#include <cmath>

#include "base/prompter.h"
#include "base/text_number.h"
#include "sim/tires.h"
#include "sim/weather.h"

namespace lw::app {

using base::fmt;
using base::str;

WeatherFieldTexts weatherFieldTexts(int method) {
    WeatherFieldTexts t;
    const bool dew = method % 2 == 1;
    const int kind = method / 2; // 0 corrected, 1 observed, 2 altimeter
    t.barometerCaption = std::string(kind == 0   ? "Corr. Barometer, "
                                     : kind == 1 ? "Obs. Barometer, "
                                                 : "Barometer, ") +
                         "\"Hg";
    t.humidityCaption = dew ? "Dew Point, deg F" : "Relative Humidity, %";
    t.elevationCaption = kind == 2 ? "Altimeter, feet" : "Elevation, feet";
    t.barometerHelp =
        kind == 0   ? "Barometer reading in inches of mercury, CORRECTED to sea level for elevation.  "
                      "(p @cond-barometer)"
        : kind == 1 ? "Observed barometer reading in inches of mercury, as read directly off a barometer "
                      "instrument (not corrected to sea level for elevation).  (p @cond-barometer)"
                    : "Barometer reading in inches of mercury.  (p @cond-barometer)";
    t.temperatureHelp = "Outside air temperature in degrees F.  (p @cond-temperature)";
    t.humidityHelp =
        dew ? "Dew Point in degrees F is always lower than Air Temperature and describes the amount of "
              "moisture in the air.  (p @cond-humidity)"
            : "Relative Humidity in % for the current air temperature describes the amount of moisture "
              "in the air.  (p @cond-humidity)";
    t.elevationHelp = kind == 2 ? "Altimeter reading in feet. Altimeter should be corrected to 29.92'' at 0 "
                                  "elevation.  (p @cond-elevation)"
                                : "Elevation of the track in feet above sea level.  (p @cond-elevation)";
    t.barometerEnabled = kind != 2;
    t.elevationEnabled = kind != 1;
    t.humidityCalculator = dew ? 50 : 51;
    return t;
}

namespace {

double k(double h) {
    return 0.0354 * h - 0.004296 * h;
}

bool blank(const std::string& s) {
    return base::trim(s).empty();
}

} // namespace

double stationFromSeaLevel(double b, double h) {
    return (b - 0.0141 * k(h)) / (1 + 0.000704 * k(h));
}

double pressureAltitudeOf(double p) {
    return (29.92 - p) / (0.0004386 + 0.0000219 * p);
}

double seaLevelBarometerFor(double station, double h) {
    double best = 15;
    double bestDiff = std::fabs(stationFromSeaLevel(15, h) - station);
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
            out.elevation = blank(in.barometer) ? "" : fmt(pressureAltitudeOf(b), "######0");
        } else {
            out.barometer = blank(in.barometer) ? "" : fmt(seaLevelBarometerFor(b, h), "####.00");
            out.elevation = fmt(h, "#####0");
        }
    } else if (fromKind == 2) {
        const double s = stationFromSeaLevel(29.92, e);
        if (toKind == 1) {
            out.barometer = blank(in.elevation) ? "" : fmt(s, "####.00");
            out.elevation = "0";
        } else {
            out.barometer = blank(in.elevation) ? "" : fmt(seaLevelBarometerFor(s, h), "####.00");
            out.elevation = blank(out.barometer) ? "" : fmt(h, "#####0");
        }
    } else {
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

RolloutEstimate estimateRollout(double diameter, int staggerIndex, double depth, int method) {
    RolloutEstimate r;
    const double R = diameter / 2;
    const double d = 0.075 * R;
    const double S = std::max(0, staggerIndex) * 0.25;
    const double rise = R - d - kBeamHeightIn;
    const double x = std::sqrt(std::max(0.0, R * R - rise * rise));
    r.tireRadius = R;
    r.squat = d;
    r.halfChord = x;
    double rollout = S + 2 * x - depth;
    if (method >= 6 && rollout > 0) {
        const double f = S / 2 + x;
        double h = f > 0 ? 1 - std::min(1.0, std::fabs(f - depth) / f) : 0;
        if (depth < f) h = std::sqrt(h);
        rollout = (d + kBeamHeightIn) * h;
    }
    r.rollout = rollout;
    r.text = fmt(rollout, "###.00");
    r.redLight = rollout < 0;
    r.superClass = depth > S + 2 * x - 11.5;
    if (r.superClass)
        r.label = std::string(r.redLight ? "Red Light" : "Super class red light") + "  " + r.text + "\"";
    else if (r.redLight)
        r.label = "Red Light  " + r.text + "\"";
    return r;
}

double rolloutTireDiameterIn(const spec::SpecTable& t) {
    const auto tire = sim::nonDrivingTire(t.value(spec::kMenuTires, 0) == 0, t.value(spec::kMenuTires, 2),
                                          t.value(spec::kMenuTires, 1), t.value(spec::kMenuVehicle, 0));
    return 2 * tire.radiusIn;
}

std::string superClassMessage(double depth) {
    return "At a Staging Depth of " + str(depth) +
           " inches, you are uncovering the Pre Staged Light.  For most NHRA 'Super' classes (Super Comp, "
           "Super Gas, "
           "Super Street), this will produce a Red Light (you will lose).";
}

std::string spinStep(const std::string& value, bool up) {
    const double v = std::max(0.0, base::val(value) + (up ? 0.5 : -0.5));
    std::string text = fmt(v, "###0.##");
    // The pattern leaves a bare point behind a whole number ("12."), which reads as unfinished.
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

int reportRowsShown(int type) {
    return type <= 0 ? 0 : type == 1 ? 1 : type == 2 ? 2 : 1;
}

bool reportQuantityShown(int type, int row) {
    return type < 3 && row <= reportRowsShown(type);
}

std::string reportRowLabel(const std::string& quantity, double start, double end, double step) {
    std::string text = quantity + ":" + str(start);
    if (!(step > 0) || start >= end) return text;
    double v = start;
    for (int i = 1; i < 3; ++i) {
        v = start + i * step;
        text += "," + str(v);
        if (v >= end) return text;
    }
    // Further values follow: show where the stepping ends.
    const double n = std::ceil((end - start) / step - 1e-9);
    text += "...." + str(start + n * step);
    return text;
}

} // namespace lw::app
