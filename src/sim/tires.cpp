/*
 * Builds the tire and track constants of a run and updates the rolling radius as it goes.
 * tireConstants takes the raw grip from tractionCoefficient, scales it by the traction factor and
 * derives the slip, growth, squat and radius limits. initialTireRadius and updateTireRadius use
 * those constants, and the update smooths the radius over its last three values. trackEffects
 * builds the drop and bump settings once; applyTrackEffects, called with the car's position, fires
 * each one once through the flags in TrackState.
 */
#include "sim/tires.h"

#include <algorithm>
#include <cmath>

namespace lw::sim {

Layout layoutFromIndex(double index) {
    // Only the exact values 1, 2 and 3 map to other layouts; fractional values fall through to
    // Rear.
    if (index == 1) return Layout::Front;
    if (index == 2) return Layout::FourWheel;
    if (index == 3) return Layout::Motorcycle;
    return Layout::Rear;
}

NonDrivingTire nonDrivingTire(bool programEstimates, double diameterIn, double wheelWeightLb,
                              double vehicleWeightLb) {
    NonDrivingTire t;
    if (programEstimates) {
        // Example: a 3000 lb car gets radius 4 + 8.1 = 12.1 in and weight 5 + 33 = 38 lb, capped
        // at 16 in and 60 lb.
        t.radiusIn = std::min(4 + 0.0027 * vehicleWeightLb, 16.0);
        t.weightLb = std::min(5 + 0.011 * vehicleWeightLb, 60.0);
    } else {
        t.radiusIn = diameterIn / 2;
        t.weightLb = wheelWeightLb;
    }
    t.radiusIn = std::max(t.radiusIn, 3.0);
    return t;
}

TractionCoefficient tractionCoefficient(int construction, double tread, double weightLb, double peakHp,
                                        Layout layout) {
    const double b = tread;
    // k is the load per unit of tread in units of 150 lb. For example, 3000 lb on tread 20 gives k
    // = 0.5 and mu = 0.986. Before the construction factor, mu never falls below 0.2.
    const double k = weightLb / (2 * b) / 150;
    double mu = std::max(0.9 - 0.0224 * k - 0.0216 * k * k * k + 0.005 * b, 0.2);
    TractionCoefficient r;
    // Constructions up to 3 multiply by 1.05 + 0.15 c (1.2, 1.35 or 1.5 for 1 to 3), and 4
    // multiplies by 1.6. Anything higher grows with tread and peak HP.
    if (construction <= 3) {
        mu *= 1.05 + 0.15 * construction;
        r.nominalRolling = construction == 2 ? 0.005 : 0.006;
    } else if (construction == 4) {
        mu *= 1.6;
        r.nominalRolling = 0.006;
    } else {
        const double p = peakHp / 1000;
        mu *= (1 + 0.07 * b / 2 + 0.215 * p - 0.0474 * p * p + 0.0302 * b / 2 * p) * 1.1;
        r.nominalRolling = 0.0065;
        if (layout == Layout::Motorcycle) mu *= 1.15;
    }
    r.mu = mu;
    return r;
}

TireConstants tireConstants(const TireInputs& in, double weightLb, double peakHp, Layout layout) {
    const bool slick = in.constructionIndex == kDragSlickIndex;
    // The tread is twice the width, at least 1; four-wheel drive doubles it.
    double tread = std::max(2 * in.widthIn, 1.0);
    if (layout == Layout::FourWheel) tread *= 2;

    TireConstants t;
    // The list index is passed plus one, so the drag slick index 4 takes the HP-dependent branch.
    const double mu = tractionCoefficient(in.constructionIndex + 1, tread, weightLb, peakHp, layout).mu;
    t.mu = std::max(mu * in.tractionFactorPct / 100, kMinMu);
    t.muSliding = (slick ? 0.98 : 0.93) * t.mu;
    t.rollingCoeff = 0.005 + 0.005 * t.mu;
    // Slicks slip up to 1 % plus 0.015 % per peak HP, at most 30 %: 500 HP gives 8.5 %. Other
    // tires slip 5 %.
    t.maxSlip = slick ? std::min((1 + 0.015 * peakHp) * 0.01, 0.3) : 0.05;
    t.minTireFactor = 1 - t.maxSlip;
    // Non-slicks get zero growth and a start RPM of 500000.
    t.growthStartRpm = slick ? 500 : 500000;
    t.growthFraction = slick ? in.growthPct / 100 : 0;
    t.growthPerRpm = t.growthFraction / t.growthStartRpm;
    if (slick) {
        const double x = std::max(0.0, 0.03 * (in.widthIn - 5));
        t.squatPerLb = ((0.15 + x) * 0.01 / 2) / 12;
    }
    t.staticRadius = in.radiusIn / 12;
    t.lowestRadius = 0.75 * t.staticRadius;
    // The largest radius allows twice the growth fraction, but never more than 1.4 times the
    // static radius.
    t.highestRadius = std::min(t.staticRadius * (1 + 2 * t.growthFraction), 1.4 * t.staticRadius);
    return t;
}

TireRadiusState initialTireRadius(const TireConstants& tire) {
    TireRadiusState s;
    s.radius = tire.staticRadius;
    s.displayRadiusIn = 12 * tire.staticRadius;
    return s;
}

void updateTireRadius(const TireConstants& tire, TireRadiusState& s, double deltaLoad, double outputRpm,
                      double axleRatio, double gearRatio, double tireFactor) {
    const double r0 = tire.staticRadius;
    // Squat shrinks the static radius by the load change, never below 75 %.
    double rr = std::max(r0 - deltaLoad * tire.squatPerLb, 0.75 * r0);
    const double ratio = axleRatio * gearRatio;
    const double wheelRpm = ratio > 0 ? outputRpm / ratio : 0;
    const double start = tire.growthStartRpm;
    // Both branches give (wheelRpm - start) * growthPerRpm. For example, start 500 and fraction
    // 0.1 at 1500 wheel RPM give a factor of 1.2. A zero overall ratio gives 0 RPM and no growth.
    if (wheelRpm >= start) {
        if (wheelRpm < 2 * start) {
            rr = rr * (1 + (wheelRpm - start) * tire.growthPerRpm);
        } else {
            rr = rr * (1 + tire.growthFraction + (wheelRpm - 2 * start) * tire.growthPerRpm);
        }
    }
    // The displayed radius leaves out the tire factor.
    s.displayRadiusIn = 12 * rr;
    rr = rr * tireFactor;
    // The first update seeds both previous radii, so the first mean is the current radius.
    if (!s.started) {
        s.previous = {rr, rr};
        s.started = true;
    }
    // The radius is the mean of the current and two previous radii, capped at highestRadius; the
    // 0.333 factor puts it 0.1 % under the true mean.
    s.radius = std::min(0.333 * (rr + s.previous[0] + s.previous[1]), tire.highestRadius);
    s.previous = {rr, s.previous[0]};
}

TrackEffects trackEffects(double dropFt, double bumpSpec, double bumpFt, double raceLengthFt) {
    TrackEffects t;
    t.tractionDropFt = dropFt;
    if (bumpSpec < 1) {
        // Without a bump (spec below 1), the bump sits 10 ft past the finish with no strength.
        t.bumpFt = raceLengthFt + 10;
        t.bumpStrength = 0;
    } else {
        t.bumpFt = bumpFt;
        t.bumpStrength = 0.25 * bumpSpec;
    }
    return t;
}

void applyTrackEffects(const TrackEffects& track, TrackState& s, double x, double v, double weightLb,
                       double& mu, double& muSliding) {
    // Each effect fires once: the first time x passes the drop distance, both coefficients fall by
    // 10 %.
    if (!s.tractionDropped && x > track.tractionDropFt) {
        s.tractionDropped = true;
        mu *= 0.9;
        muSliding *= 0.9;
    }
    if (!s.bumpStarted && x > track.bumpFt) {
        s.bumpStarted = true;
        // Force and length grow with speed. For example, strength 0.5, 3000 lb and 147 ft/s give
        // 500 lb over 68.6 ft.
        s.bumpForce = track.bumpStrength * weightLb * v / 441;
        s.bumpEndFt = track.bumpFt + v * (0.3 + 0.5 * v / 441);
    }
    // Past bumpEndFt the force is 0, and because bumpStarted stays set it never returns.
    if (s.bumpStarted && x > s.bumpEndFt) s.bumpForce = 0;
}

} // namespace lw::sim
