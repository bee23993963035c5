#include "sim/air.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/spec_table.h"

namespace lw::sim {

namespace {

struct AirState {
    double station = 0.0;
    double vapour = 0.0;
    double dry = 0.0;
    double density = 0.0;
    bool hasDensity = false;
};

AirState airState(double barometer, double temperatureF, double dewPointF, double elevationFt) {
    AirState s;
    s.station = stationPressure(barometer, elevationFt);
    s.vapour = vapourPressureAtDewPoint(dewPointF);
    s.dry = s.station - s.vapour;
    if (s.station > 0) {
        s.density = (1 - 0.378 * s.vapour / s.station) * s.station / (0.754 * (temperatureF + 460));
        s.hasDensity = true;
    }
    return s;
}

double densityAltitude(double p, double vapour, double temperatureF, bool dry) {
    if (p < 0) p = 0;
    double tv = 520;
    if (p != 0) {
        const double tk = (460 + temperatureF) * 0.5555555555555556;
        tv = dry ? tk / (1 - vapour / p) : tk / (1 - 0.378 * vapour / p);
        // A vapour pressure equal to the total gives an infinite or undefined virtual temperature.
        if (std::isnan(tv) || tv < 1) tv = 1;
    }
    return 145366 * (1 - std::pow(33.87 * p * 0.28424 / tv, 0.235)) - 15;
}

// Below 0 deg F the vapour-pressure polynomial flattens out and then rises again (at -40 it gives twice
// what saturates the air at 0). There it is continued by the Magnus relation over water (WMO constants),
// scaled to meet the polynomial at 0 deg F.
constexpr double kMagnusB = 17.62;
constexpr double kMagnusC = 243.12; // deg C

double magnusExponent(double tempF) {
    const double c = (tempF - 32) / 1.8;
    return kMagnusB * c / (kMagnusC + c);
}

double vapourPolynomial(double dewPointF) {
    const double r = dewPointF / 100;
    return 1.07668 * r * r * r * r + 0.60233 * r * r + 0.21244 * r + 0.0365;
}

// The vapour pressure the fit's range is bounded by (inHg): the pressures the humidity search walks.
constexpr double kFitLowInHg = 0.05;
constexpr double kFitHighInHg = 2.0;

// The dew point at which the air holds vapour pressure p (inHg): the inverse of vapourPressureAtDewPoint.
double dewPointHolding(double p) {
    const double atZero = vapourPolynomial(0);
    if (p < atZero) {
        const double g = magnusExponent(0) + std::log(p / atZero);
        return 1.8 * (kMagnusC * g / (kMagnusB - g)) + 32;
    }
    // The polynomial rises steadily from 0 deg F: halve an interval that holds the answer.
    double lo = 0, hi = 100;
    while (vapourPolynomial(hi) < p && hi < 1e6)
        hi *= 2;
    for (int i = 0; i < 100 && hi - lo > 1e-9; ++i) {
        const double mid = (lo + hi) / 2;
        (vapourPolynomial(mid) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace

double vapourPressureAtDewPoint(double dewPointF) {
    if (dewPointF >= 0) return vapourPolynomial(dewPointF);
    // Past the Magnus relation's pole (about -406 deg F) the air holds no vapour at all.
    if (!((dewPointF - 32) / 1.8 > -kMagnusC)) return 0;
    return vapourPolynomial(0) * std::exp(magnusExponent(dewPointF) - magnusExponent(0));
}

double saturationVapourPressure(double temperatureF) {
    return std::exp(-3.05673 + 0.0442591 * temperatureF - 0.00007048 * temperatureF * temperatureF);
}

double dewPointFromVapourPressure(double p) {
    const double p2 = p * p;
    const double p3 = p2 * p;
    const double p4 = p3 * p;
    return 61.036 + 58.333 * p2 - 43.378 * p3 + 9.885 * p4 + 0.25274 / p2 - 0.00012321 / p4 - 6.7289 / p;
}

double stationPressure(double seaLevelBarometerInHg, double elevationFt) {
    const double e = 0.0354 * elevationFt - 0.004296 * elevationFt;
    return (seaLevelBarometerInHg - 0.0141 * e) / (1 + 0.000704 * e);
}

double pressureAltitude(double pressureInHg) {
    // The divisor vanishes near -20 inHg; a pressure below 0 means nothing physical anyway.
    const double p = std::max(pressureInHg, 0.0);
    return (29.92 - p) / (0.0004386 + 0.0000219 * p);
}

std::optional<double> dewPointFromHumidity(double temperatureF, double relativeHumidityPct) {
    if (relativeHumidityPct == 0) return std::nullopt;
    const double p = saturationVapourPressure(temperatureF) * relativeHumidityPct / 100;
    if (!(p > 0)) return std::nullopt; // a negative humidity or an underflowed saturation pressure
    if (p >= kFitLowInHg && p <= kFitHighInHg) {
        const double d = dewPointFromVapourPressure(p);
        if (!std::isfinite(d)) return std::nullopt;
        return base::Int(10 * d + 0.7) / 10;
    }
    // Outside its range the fit runs off to millions of degrees. The dew point is then where the air holds
    // this vapour pressure, never above the temperature, rounded down to a tenth so it stays there.
    const double d = std::min(dewPointHolding(p), temperatureF);
    if (!std::isfinite(d)) return std::nullopt;
    return base::Int(10 * d) / 10;
}

double humidityFromDewPoint(double temperatureF, double dewPointF) {
    if (temperatureF == 0 && dewPointF == 0) return 0;
    if (dewPointF < dewPointFromVapourPressure(kFitLowInHg) ||
        dewPointF > dewPointFromVapourPressure(kFitHighInHg)) {
        // Beyond every pressure the search below walks: the share of saturation the dew point's vapour is.
        const double rh = 100 * vapourPressureAtDewPoint(dewPointF) / saturationVapourPressure(temperatureF);
        return std::isnan(rh) ? 0 : std::clamp(rh, 0.0, 100.0);
    }
    double best = 100;
    double bestP = 0; // no candidate within 100 deg F of the dew point gives 0 %
    double p = 0.05;
    for (int i = 0; i < 79; ++i) {
        const double diff = std::fabs(dewPointFromVapourPressure(p) - dewPointF);
        if (diff < best) {
            best = diff;
            bestP = p;
        }
        p += 0.025;
    }
    const double rh = 100 * bestP / saturationVapourPressure(temperatureF);
    if (std::isnan(rh)) return 0;
    return std::clamp(rh, 0.0, 100.0);
}

WeatherResult evaluateWeather(const WeatherConditions& c, RatingStandard standard, int relDensityPreference) {
    WeatherResult r;

    const bool sae = standard == RatingStandard::Sae;
    const double stdTemp = sae ? 77 : 60;
    const double stdDew = sae ? 49 : 0;
    const AirState stdState = airState(sae ? 29.6 : 29.92, stdTemp, stdDew, 0);
    const double pds = stdState.dry;

    double t = c.temperatureF;
    if (!(t > kMinTemperatureF)) {
        t = kMinTemperatureF;
        r.temperatureClamped = true;
    }
    double barometer = c.barometerInHg;
    double elevation = c.elevationFt;
    // A humidity of 0 leaves the standard's own dew point: "as dry as the rating standard".
    double dew = stdDew;
    if (c.mode == 0 || c.mode == 2 || c.mode == 4) {
        if (auto d = dewPointFromHumidity(t, c.moisture)) dew = *d;
        // Air holds no more water than saturates it: not what the fit's error puts above the temperature,
        // nor a rating standard's dew point on a day colder than it.
        dew = std::min(dew, t);
    } else {
        dew = c.moisture;
    }
    if (c.mode > 3) barometer = 29.92;
    if (c.mode == 2 || c.mode == 3) elevation = 0;

    const AirState s = airState(barometer, t, dew, elevation);
    r.stationPressureInHg = s.station;
    r.vapourPressureInHg = s.vapour;
    r.dewPointF = dew;
    r.airDensity = s.hasDensity ? s.density : stdState.density;

    double cf = 1.176 * std::sqrt((460 + stdTemp) / (460 + t)) * (s.dry / pds) - 0.176;
    if (!(cf >= 0.1)) cf = 0.1;
    r.correctionFactor = cf;

    r.pressureAltitudeFt = pressureAltitude(s.station);
    r.dryPressureAltitudeFt = pressureAltitude(s.dry);
    r.densityAltitudeFt = densityAltitude(s.station, s.vapour, t, false);
    r.dryDensityAltitudeFt = densityAltitude(s.station, s.vapour, t, true);

    r.usable = !r.temperatureClamped && s.station > 0 && s.dry > 0 && std::isfinite(r.airDensity) &&
               r.airDensity > 0 && std::isfinite(r.correctionFactor);

    if (relDensityPreference == kRelDensityCorrectionForm)
        r.relativeAirDensity = 1.176 * std::sqrt(520 / (t + 460)) * (s.dry / 29.92) - 0.176;
    else if (relDensityPreference == kRelDensityDryPressure)
        r.relativeAirDensity = (s.dry / 29.92) * 520 / (t + 460);
    else
        r.relativeAirDensity = (s.station / 29.92) * 520 / (t + 460);
    return r;
}

WeatherConditions weatherFromConditionsMenu(const spec::SpecTable& specs) {
    WeatherConditions c;
    // A list index; anything outside the list still follows the mode rules without overflowing an int.
    c.mode = static_cast<int>(std::clamp(base::Int(specs.value(spec::kWeatherMethod)), -1.0, 6.0));
    c.barometerInHg = specs.value(spec::kBarometer);
    c.temperatureF = specs.value(spec::kAirTemperature);
    c.moisture = specs.value(spec::kHumidityOrDewPoint);
    c.elevationFt = specs.value(spec::kElevationOrAltimeter);
    return c;
}

RatingStandard ratingStandardFromEngineMenu(const spec::SpecTable& specs) {
    return specs.value(spec::kEngineRatingStandard) == 0 ? RatingStandard::StandardDyno : RatingStandard::Sae;
}

WeatherConditions storedWeather(double barometerInHg, double temperatureF, double dewPointF,
                                double elevationFt) {
    WeatherConditions c;
    c.mode = static_cast<int>(WeatherMode::CorrectedDewPoint);
    c.barometerInHg = barometerInHg;
    c.temperatureF = temperatureF;
    c.moisture = dewPointF;
    c.elevationFt = elevationFt;
    return c;
}

int curveRatingStandard(double barometerInHg, double temperatureF, double dewPointF, double elevationFt) {
    if (std::abs(barometerInHg - 29.92) < 0.03 && std::abs(temperatureF - 60) < 1.5 && dewPointF < 33 &&
        std::abs(elevationFt) < 5)
        return kCurveStdDyno;
    if (std::abs(barometerInHg - 29.6) < 0.01 && std::abs(temperatureF - 77) < 1.5 &&
        std::abs(dewPointF - 49) < 1.5 && std::abs(elevationFt) < 5)
        return kCurveSae;
    return kCurveUncorrected;
}

} // namespace lw::sim
