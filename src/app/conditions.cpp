/*
 * Implements the conditions menu's arithmetic as free functions that share no state. They cover
 * the captions and help texts for each weather method, the rollout estimate from tire geometry and
 * staging depth, the non-driving tire diameter taken from a spec table, the spin step, and the
 * report-row count and label. Each result depends only on the arguments, so callers may use them
 * in any order.
 */
#include "app/conditions.h"

#include <algorithm>
#include <cmath>

#include "base/prompter.h"
#include "base/text_number.h"
#include "sim/air.h"
#include "sim/tires.h"
#include "spec/catalogue.h"

namespace lw::app {

using base::fmt;
using base::str;

WeatherFieldTexts weatherFieldTexts(int method) {
    WeatherFieldTexts t;
    // Method 3 decodes to a dew point with an observed barometer; method 4 decodes to relative
    // humidity with an altimeter.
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
    // The altimeter way hides the barometer, and the observed way hides the elevation.
    t.barometerEnabled = kind != 2;
    t.elevationEnabled = kind != 1;
    t.humidityCalculator = dew ? 50 : 51;
    return t;
}

RolloutEstimate estimateRollout(double diameter, int staggerIndex, double depth, int method) {
    RolloutEstimate r;
    // The tire squats by 7.5% of its radius, and each stagger step adds 0.25 inch (a negative
    // index counts as 0). For a 28 inch tire, R is 14, d is 1.05, rise is 11.25 and x is about
    // 8.33. With stagger index 2 and depth 10, the plain rollout is 0.5 + 16.67 - 10 = 7.17.
    const double R = diameter / 2;
    const double d = 0.075 * R;
    const double S = std::max(0, staggerIndex) * 0.25;
    const double rise = R - d - kBeamHeightIn;
    // If the beam lies farther than R from the centre, the clamp makes the half chord 0 rather
    // than NaN.
    const double x = std::sqrt(std::max(0.0, R * R - rise * rise));
    r.tireRadius = R;
    r.squat = d;
    r.halfChord = x;
    double rollout = S + 2 * x - depth;
    // The refined estimate applies only when the plain one is positive, so a red light stays
    // negative. In the example above, f is about 8.58 and h is 1 - 1.42/8.58 = 0.83 (no root,
    // because the depth exceeds f). The rollout is then (1.05 + 1.7) * 0.83, about 2.30.
    if (method >= 6 && rollout > 0) {
        const double f = S / 2 + x;
        double h = f > 0 ? 1 - std::min(1.0, std::fabs(f - depth) / f) : 0;
        if (depth < f) h = std::sqrt(h);
        rollout = (d + kBeamHeightIn) * h;
    }
    r.rollout = rollout;
    r.text = fmt(rollout, "###.00");
    r.redLight = rollout < 0;
    // This test always uses the plain geometry, whatever the method. It fires when the plain
    // rollout would be under 11.5 inches; in the example, that means any depth above about 5.67.
    r.superClass = depth > S + 2 * x - 11.5;
    // When both flags are set, the label is "Red Light". With superClass only, it is "Super class
    // red light". With redLight only, it is "Red Light". With neither, the label stays empty.
    if (r.superClass)
        r.label = std::string(r.redLight ? "Red Light" : "Super class red light") + "  " + r.text + "\"";
    else if (r.redLight)
        r.label = "Red Light  " + r.text + "\"";
    return r;
}

double rolloutTireDiameterIn(const spec::SpecTable& t) {
    const auto tire =
        sim::nonDrivingTire(t.value(spec::kNonDrivingTireChoice) == 0, t.value(spec::kNonDrivingTireDiameter),
                            t.value(spec::kNonDrivingWheelWeight), t.value(spec::kVehicleWeight));
    return 2 * tire.radiusIn;
}

std::string superClassMessage(double depth) {
    return "At a Staging Depth of " + str(depth) +
           " inches, you are uncovering the Pre Staged Light.  For most NHRA 'Super' classes (Super Comp, "
           "Super Gas, "
           "Super Street), this will produce a Red Light (you will lose).";
}

std::string spinStep(const std::string& value, bool up) {
    // Stepping down from 0.3 gives 0, not -0.2.
    const double v = std::max(0.0, base::val(value) + (up ? 0.5 : -0.5));
    std::string text = fmt(v, "###0.##");
    // The pattern leaves a bare point behind a whole number ("12."), which reads as unfinished.
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

int reportRowsShown(int type) {
    // Types 0 and below show 0 rows. Type 1 shows 1 and type 2 shows 2. Type 3 and above show 1
    // row.
    return type <= 0 ? 0 : type == 1 ? 1 : type == 2 ? 2 : 1;
}

bool reportQuantityShown(int type, int row) {
    // Types 3 and above never show a quantity, even though they have one row.
    return type < 3 && row <= reportRowsShown(type);
}

std::string reportRowLabel(const std::string& quantity, double start, double end, double step) {
    std::string text = quantity + ":" + str(start);
    // A step that is zero, negative or NaN, or a start at or past the end, gives the start alone.
    if (!(step > 0) || start >= end) return text;
    double v = start;
    // At most two stepped values are listed, and the list stops at the first one that reaches the
    // end. For example, "MPH" with 100, 110 and 5 gives "MPH:100,105,110".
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
