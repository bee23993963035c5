/*
 * Pure arithmetic behind the calculators, with no shared state: each function takes plain numbers
 * and returns a value, or an empty optional when the inputs cannot give one. Speeds enter in mph
 * and are turned into feet per second with one constant. The drag and lift coefficients are found
 * by repeated scaling of a first guess of 0.3 and return a SearchResult that tells whether the
 * search converged, lacked vehicle data or ran out of passes. The psychrometer functions
 * interpolate the humidity table and derive a dew point through the air module.
 */
#include "calc/formulas.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"
#include "sim/air.h"

namespace lw::calc {

namespace {

// Feet per second in one mph: 60 mph is about 88 ft/s.
constexpr double kFtPerSPerMph = 1.467;

bool positive(double x) {
    return std::isfinite(x) && x > 0;
}

} // namespace

// Each ratio is the second count over the first and is empty when either is zero, e.g. 11 and 41
// give 3.727. Drive 3 multiplies the primary and chain ratios; drives 2 and above other than 3
// multiply the typed primary ratio by the chain ratio.
std::optional<double> finalDriveRatio(int drive, double in2, double in3, double in4, double in5) {
    auto ratio = [](double a, double b) -> std::optional<double> {
        if (a == 0 || b == 0) return std::nullopt;
        return b / a;
    };
    switch (drive) {
    case -1:
        return std::nullopt;
    case 0:
        return ratio(in2, in3);
    case 1:
        return ratio(in4, in5);
    case 3: {
        const auto primary = ratio(in2, in3);
        const auto chain = ratio(in4, in5);
        if (!primary || !chain) return std::nullopt;
        return *primary * *chain;
    }
    default: {
        const auto chain = ratio(in4, in5);
        if (in2 == 0 || !chain) return std::nullopt;
        return in2 * *chain;
    }
    }
}

// The weighed axle's share is returned for the rear axle and its complement otherwise: 1800 of
// 3000 lb on the front axle gives 40 percent rear.
std::optional<double> rearWeightPercent(double total, double axleWeight, bool rearAxle) {
    if (!(total > 0) || !(axleWeight > 0)) return std::nullopt;
    const double share = axleWeight / total;
    return 100 * (rearAxle ? share : 1 - share);
}

// Square inches to square feet: 72 by 54 inches gives 27.
std::optional<double> frontalAreaSqFt(double widthIn, double heightIn) {
    if (widthIn == 0 || heightIn == 0) return std::nullopt;
    return widthIn * heightIn / 144;
}

TireSize tireSize(int method, double widthMm, int letter, double aspect, double rimIn, double radiusIn,
                  double circumferenceIn) {
    TireSize t;
    double w = widthMm / 25.4;
    double r = 0;
    switch (method) {
    case 0:
        if (aspect == 0 || rimIn == 0 || w == 0) return t;
        r = (rimIn + w * aspect / 50) / 2;
        break;
    case 1: {
        const double l = letter + 1.0;
        if (aspect == 0 || rimIn == 0 || letter < 0) return t;
        r = 0.66 + 0.278 * l + 0.1513 * aspect + 0.333 * rimIn - 0.006 * l * l - 0.000874 * aspect * aspect;
        w = ((2 * r - rimIn) / 2) / (aspect * 0.01);
        break;
    }
    case 2:
        if (radiusIn == 0) return t;
        r = radiusIn;
        break;
    case 3:
        if (circumferenceIn == 0) return t;
        r = circumferenceIn / 3.14159 / 2;
        break;
    default:
        return t;
    }
    t.diameterIn = method == 2 ? 2 * r : 2 * r * 0.97;
    // Tread width is only derived when a section width is known: the factor at aspect 60 is 0.791,
    // so 10.83 inches give 8.56.
    if (method == 0 || method == 1) t.treadWidthIn = std::min(1.26 - 0.00782 * aspect, 1.0) * w;
    return t;
}

// Uses the weight on each axle level and with one end raised; theta, the angle of the raise, comes
// from raise over wheelbase as atan(s/sqrt(1-s*s)), which is its arcsine. Any non-positive term,
// an angle of 1 radian or more, or a non-finite height gives no value.
std::optional<double> cgHeightIn(const CgInputs& in) {
    const double b = in.wheelbaseIn, w = in.totalLb;
    const double wf = in.frontWeighed ? in.axleLb : w - in.axleLb;
    const double wr = w - wf;
    const double nf = in.frontWeighed ? in.raisedAxleLb : w - in.raisedAxleLb;
    const double nr = w - nf;
    const double s = b > 0 ? in.raiseIn / b : 0;
    const double theta = (s >= 0 && s < 1) ? std::atan(s / std::sqrt(1 - s * s)) : 1;
    const double bh = b * std::cos(theta);
    double c = 1, e = 1;
    if (w > 0) {
        c = (in.frontWeighed ? wr : wf) / w * b;
        e = (in.frontWeighed ? nr : nf) / w * bh;
    }
    if (!(c > 0 && e > 0 && theta > 0 && theta < 1 && in.tireRadiusIn > 0 && nf > 0 && nr > 0))
        return std::nullopt;
    const double h = c / std::tan(theta) - e / std::sin(theta) + in.tireRadiusIn;
    if (!std::isfinite(h)) return std::nullopt;
    return h;
}

// The method decides what the measurement is: 1 a deceleration in g, 2 and 4 a force, 3 and 5 a
// power turned into force through 550 ft-lb/s per hp. Coast-down, including no method, derives g
// from the drop between the two speeds over the time and uses their mean speed.
SearchResult dragCoefficient(const DragInputs& in) {
    SearchResult r;
    double v = in.speedMph;
    double g = -99, force = 0;
    switch (in.method) {
    case 1:
        g = in.measured;
        break;
    case 2:
    case 4:
        force = in.measured;
        break;
    case 3:
    case 5:
        if (v != 0) force = in.measured * 550 / (v * kFtPerSPerMph);
        break;
    default: // coast-down, also with no method chosen
        g = in.measured > 0 ? ((v - in.secondSpeedMph) / in.measured) * kFtPerSPerMph / 32.17 : 0;
        v = (v + in.secondSpeedMph) / 2;
        break;
    }
    const bool coastDown = in.method <= 0;
    if (in.speedMph == 0 || (g == -99 && force == 0) || g == 0 || (coastDown && in.secondSpeedMph == 0))
        return r;
    // Without area, weight or air no drag coefficient explains the force: the search would grow without end.
    if (!positive(in.frontalAreaSqFt) || !positive(in.weightLb) || !positive(in.densityLbFt3)) {
        r.end = SearchEnd::NoVehicleData;
        return r;
    }
    const double d = 0.5 * in.densityLbFt3 / 32.2 * in.frontalAreaSqFt * kFtPerSPerMph * kFtPerSPerMph;
    const double k = in.rollingCoeff;
    const double vFt = v * kFtPerSPerMph;
    // Rolling resistance grows with speed: at 147 ft/s it is twice the static value.
    const double rolling = k * in.weightLb * (1 + vFt / 147);
    double target = 0;
    if (g > 0) {
        target = g * in.weightLb;
    } else {
        target = force;
        // Methods up to 3 add rolling resistance to the measured force, while 4 and 5 take the
        // force as total resistance.
        if (in.method <= 3) target += rolling;
    }
    double cd = 0.3;
    // Each pass scales cd by target over computed resistance until they agree within 0.5 percent;
    // a cd driven below 0.001 is returned as 0.001.
    for (int pass = 0; pass < kSearchPassLimit; ++pass) {
        const double total = d * cd * (vFt / kFtPerSPerMph) * (vFt / kFtPerSPerMph) + rolling;
        const double ratio = target / total;
        if (!std::isfinite(ratio)) break;
        if (std::fabs(1 - ratio) < 0.005) {
            r.value = cd;
            r.end = SearchEnd::Converged;
            return r;
        }
        cd *= ratio;
        if (cd < 0.001) {
            r.value = 0.001;
            r.end = SearchEnd::Converged;
            return r;
        }
        if (!std::isfinite(cd)) break;
    }
    r.end = SearchEnd::NoConvergence;
    return r;
}

// Same scaling search as the drag one: down force enters as negative, and a coefficient leaving -4
// to 2 is returned held at that bound.
SearchResult liftCoefficient(const LiftInputs& in) {
    SearchResult r;
    if (in.speedMph == 0 || in.forceLb == 0) return r;
    // The lift ratio divides by the drag coefficient: without it, area or air there is nothing to search.
    if (!positive(in.dragCoeff) || !positive(in.frontalAreaSqFt) || !positive(in.densityLbFt3)) {
        r.end = SearchEnd::NoVehicleData;
        return r;
    }
    const double force = in.downForce ? -in.forceLb : in.forceLb;
    const double d =
        0.5 * in.densityLbFt3 / 32.2 * in.frontalAreaSqFt * kFtPerSPerMph * kFtPerSPerMph * in.dragCoeff;
    const double v = kFtPerSPerMph * in.speedMph;
    double cl = 0.3;
    for (int pass = 0; pass < kSearchPassLimit; ++pass) {
        const double axle = (0.5 * cl / in.dragCoeff) * d * (v / kFtPerSPerMph) * (v / kFtPerSPerMph);
        const double ratio = force / axle;
        if (!std::isfinite(ratio)) break;
        if (std::fabs(1 - ratio) < 0.005) {
            r.value = cl;
            r.end = SearchEnd::Converged;
            return r;
        }
        cl *= ratio;
        if (cl < -4 || cl > 2) {
            r.value = cl < -4 ? -4.0 : 2.0;
            r.end = SearchEnd::Converged;
            return r;
        }
    }
    r.end = SearchEnd::NoConvergence;
    return r;
}

// Power is weight times (mph/225) to the 3.125th; 112.5 mph and 3200 lb give 366.8 hp. An
// eighth-mile speed is scaled by 1.25 first, and a converter adds 2 percent plus 0.005 percent per
// hp, at most 7 percent, so 366.8 becomes 380.9.
double hpFromTrapSpeed(double mph, bool eighthMile, double weightLb, bool converter) {
    const double k = eighthMile ? 1.25 : 1.0;
    double h = std::pow(std::max(k * mph, 0.0) / 225, 3.125) * weightLb;
    if (converter) h *= 1 + std::min(0.02 + 0.00005 * h, 0.07);
    return h;
}

// Linear in each input: doubling displacement, rpm or the engine factor doubles the result.
double hpFromDisplacement(double displacementCi, double rpmAtPeakHp, double engineFactor) {
    return displacementCi * rpmAtPeakHp * engineFactor * 19000 * 35 * 85 / 28000000000000.0;
}

// Each pair is a size and a weight: the first size is used as a radius, the other three are
// halved, and half weight times radius squared is summed and divided by 144. The engine term comes
// from displacement, scaled by 0.75, 0.5 or 2 for kinds 1, 2 and 3, plus its base times the parts
// factor.
double engineInertia(const std::array<std::pair<double, double>, 4>& pairs, double displacementCi,
                     int engineKind, double partsFactor) {
    double s = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const double r = i == 0 ? pairs[i].first : pairs[i].first / 2;
        s += 0.5 * pairs[i].second * r * r;
    }
    s /= 144;
    const double c = displacementCi;
    const double b = 0.25 * (0.01157 * c + 0.00002563 * c * c);
    double a = b;
    if (engineKind == 1) a = b * 0.75;
    if (engineKind == 2) a = b * 0.5;
    if (engineKind == 3) a = b * 2;
    a += b * partsFactor;
    return s + a;
}

std::optional<double> displacementCi(int method, double bore, double stroke, double cylinders, double cc,
                                     double litres) {
    double c = 0;
    if (method == 0) c = 0.7854 * bore * bore * stroke * cylinders;
    if (method == 1) c = cc / 16.39;
    if (method == 2) c = litres / 0.01639;
    // A non-positive or non-finite displacement, including any method outside 0 to 2, gives no
    // value.
    if (!(c > 0) || !std::isfinite(c)) return std::nullopt;
    return c;
}

std::optional<double> hoodScoopEfficiency(double speedMph, double scoopInH2O, double densityLbFt3) {
    const double v = kFtPerSPerMph * speedMph;
    // q is the dynamic pressure of the speed in the air density; a zero speed or density gives no
    // value, and 0.5 is added to the percentage.
    const double q = v * v * densityLbFt3 / 333.8;
    if (q == 0 || !std::isfinite(q)) return std::nullopt;
    return 100 * scoopInH2O / q + 0.5;
}

double boreFlowCfm(double d) {
    return -2.2921 * d + 34.1683 * d * d + 10.8448 * d * d * d * d;
}

// Flow of each bore times its count, summed and rounded to whole cfm.
double carbCfm(int countA, double boreA, int countB, double boreB) {
    return base::Int(countA * boreFlowCfm(boreA) + countB * boreFlowCfm(boreB) + 0.5);
}

// Each blade angle in degrees is turned into radians; 1 - cos of it, weighted by each bore's flow
// and count, gives the open share of the total flow, and the result is the closed share in
// percent.
std::optional<double> throttleStopClosedPct(int countA, double boreA, double angleA, int countB, double boreB,
                                            double angleB) {
    const double cfm = carbCfm(countA, boreA, countB, boreB);
    if (cfm == 0) return std::nullopt;
    const double xa = angleA * 2 * 3.1416 / 360, xb = angleB * 2 * 3.1416 / 360;
    const double open = (boreFlowCfm(boreA) * (1 - std::cos(xa)) * countA +
                         boreFlowCfm(boreB) * (1 - std::cos(xb)) * countB) /
                        cfm;
    return 100 * (1 - open);
}

// The wet-bulb depression in deg C, 0 to 20, picks the column: one column per degree below 4, then
// one per two degrees, so 20 reaches column 12. Dry air in deg C over 5 picks the row, up to row
// 8. The value is interpolated along both and rounded: 77 and 68 deg F give column 4.5 and row 5.
double psychrometerHumidity(const PsychroTable& table, double dryF, double wetF) {
    const double x = std::clamp((dryF - wetF) * 5 / 9, 0.0, 20.0);
    const double t = std::max((dryF - 32) * 5 / 9, 0.0);
    const double p = x < 4 ? x : x / 2 + 2;
    // A depression of 20 deg C sits on the last column, and air of 40 deg C and above reads the last row:
    // the neighbour beyond the table carries no weight there, so it is held at the edge.
    const int c0 = std::min(static_cast<int>(base::Int(p)), 12);
    const int c1 = std::min(c0 + 1, 12);
    const double q = std::min(t / 5, 8.0);
    const int r0 = std::min(static_cast<int>(base::Int(q)), 8);
    const int r1 = std::min(r0 + 1, 8);
    auto along = [&](int row) {
        const auto& r = table[static_cast<size_t>(row)];
        return r[static_cast<size_t>(c0)] +
               (r[static_cast<size_t>(c1)] - r[static_cast<size_t>(c0)]) * (p - c0);
    };
    const double upper = along(r1), lower = along(r0);
    return base::Int(lower + (upper - lower) * (q - r0) + 0.5);
}

// The vapour pressure is the humidity share of saturation at the dry temperature; the dew point
// adds 0.7 before Int and is held between 0 and the rounded dry temperature.
std::optional<double> psychrometerDewPoint(double rhPct, double dryF) {
    if (!(rhPct > 0)) return std::nullopt;
    const double e = rhPct / 100 * sim::saturationVapourPressure(dryF);
    const double dew = sim::dewPointFromVapourPressure(e);
    if (!std::isfinite(dew)) return std::nullopt;
    double d = base::Int(dew + 0.7);
    if (d < 0) d = 0;
    if (d > dryF) d = base::Int(dryF + 0.5);
    return d;
}

} // namespace lw::calc
