/*
 * Builds the clutch model the run uses and the figures derived from it. clutchCapacity yields
 * either an estimated clutch sized from the engine's peak torque (launch device 0 or an override)
 * or one from the user's disc specs. In both cases the capacity is a static torque plus a term
 * growing with RPM². clutchStep applies that capacity each step to decide slip, clutchSlipRpm
 * scans a power curve downward for the lock-up RPM, and engineInertia estimates rotating inertia
 * from displacement and converter or clutch sizes.
 */
#include "sim/clutch.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/spec_table.h"

namespace lw::sim {

namespace {

// Old files can carry negative sizes; the inertia formula takes powers of them.
double nonNegative(double x) {
    return std::isfinite(x) && x > 0 ? x : 0;
}

// For example, 1.234 becomes Int(123.9) / 100 = 1.23.
double roundCents(double x) {
    return base::Int(x * 100 + 0.5) / 100;
}

// Torque per pound of plate force is 2 × mean radius in feet × friction × discs. Type 1 uses
// friction 0.31, and types 2 and up take friction, inside diameter and centrifugal force from the
// specs. Any other type, including a damaged -1, uses 0.35 and radius (d - 1) / 24. A single 10 in
// disc at 0.35 gives 0.2625.
ClutchCapacity userClutch(const ClutchSpecs& s, bool matchSearch) {
    ClutchCapacity c;
    const double d = nonNegative(s.discDiameterIn);
    const double n = nonNegative(s.discCount);
    double friction = 0.35;
    double referenceRpm = 1000;
    double centrifugal = 0;
    double meanRadiusFt = (d - 1) / 24;
    if (s.clutchType == 1) {
        friction = 0.31;
    } else if (s.clutchType >= 2) {
        friction = s.friction;
        centrifugal = s.centrifugalForceLb;
        referenceRpm = s.referenceRpm;
        meanRadiusFt = (d + s.insideDiameterIn) / 2 / 24;
    }
    c.stopSignal =
        matchSearch && (s.plateForceLb > kMatchMaxPlateForceLb || centrifugal > kMatchMaxCentrifugalForceLb);
    c.torquePerLb = 2 * meanRadiusFt * friction * n;
    c.staticCapacity = s.plateForceLb * c.torquePerLb;
    // The centrifugal force at the reference RPM becomes torque per RPM squared; a non-positive
    // reference RPM gives no centrifugal term.
    c.centrifugalCoeff = referenceRpm > 0 ? centrifugal * c.torquePerLb / (referenceRpm * referenceRpm) : 0;
    c.discDiameterIn = d;
    c.plateForceLb = s.plateForceLb;
    c.discCount = n;
    c.centrifugalForceLb = centrifugal;
    return c;
}

ClutchCapacity estimatedClutch(const ClutchEstimateBasis& b) {
    constexpr double kFriction = 0.33;
    const double cf = b.correctionFactor > 0 ? b.correctionFactor : 1;
    // The target is 1.3 times the peak torque with the weather correction removed.
    const double target = 1.3 * b.peakTorque / cf;
    const double denom = 8000 + b.rpmAtPeakHp;
    // The starting diameter falls as peak-HP RPM rises: 6000 RPM gives 140000 / 14000 = 10 in.
    double d = denom > 0 ? std::clamp(140000 / denom, 5.0, 12.0) : 12.0;
    const double d0 = d;

    auto perLb = [&](double dia, double discs) { return 2 * (dia - 1) / 24 * kFriction * discs; };
    double k = perLb(d, 1);
    double force = target / k;
    // Grow the plate force towards 8x the target by shrinking the disc; a few passes suffice.
    for (int pass = 0; force < 8 * target && pass < 5; ++pass) {
        d = d * (2 + force / (8 * target)) / 3;
        k = perLb(d, 1);
        if (k == 0) break; // a disc of exactly 1 in has no friction radius
        force = target / k;
    }
    // The disc never shrinks below 80 % of its starting size, e.g. 8 in from 10 in.
    if (d < 0.8 * d0) d = 0.8 * d0;
    d = std::clamp(d, 5.0, 12.0);

    // About 200 lb of plate force per inch of diameter per disc, rounded and kept between 1 and 6
    // discs.
    const double n = std::clamp(base::Int(force / (200 * d) + 0.5), 1.0, 6.0);
    k = perLb(d, n);
    force = target / k;

    ClutchCapacity c;
    c.estimated = true;
    c.torquePerLb = k;
    c.plateForceLb = force;
    c.staticCapacity = force * k;
    c.centrifugalCoeff = 0;
    c.discDiameterIn = d;
    c.discCount = n;
    return c;
}

} // namespace

ClutchSpecs clutchSpecsFrom(const spec::SpecTable& t) {
    ClutchSpecs s;
    // A choice no list has reads as none; the run refuses such a cell before it gets here.
    s.launchDevice = base::wholeNumber(t.value(spec::kLaunchDevice)).value_or(-1);
    s.clutchType = base::wholeNumber(t.value(spec::kClutchType)).value_or(-1);
    s.discDiameterIn = t.value(spec::kClutchDiameter);
    s.plateForceLb = t.value(spec::kClutchStaticForce);
    s.discCount = t.value(spec::kClutchDiscCount);
    s.insideDiameterIn = t.value(spec::kClutchInsideDiameter);
    s.friction = t.value(spec::kClutchFriction);
    s.centrifugalForceLb = t.value(spec::kClutchCentrifugalForce);
    s.referenceRpm = t.value(spec::kClutchCentrifugalRpm);
    return s;
}

ClutchCapacity clutchCapacity(const ClutchSpecs& specs, const ClutchEstimateBasis& basis,
                              bool estimateOverride, bool matchSearch) {
    if (specs.launchDevice == 0 || estimateOverride) return estimatedClutch(basis);
    return userClutch(specs, matchSearch);
}

double engineInertia(const EngineInertiaInputs& in) {
    const double c = in.displacementCuIn;
    // A chosen inertia is kept but never below 0.002 per cubic inch.
    if (in.inertiaChoice > 0) return std::max(in.inertiaValue, 0.002 * c);

    double ie = 0.1 + 0.007 * c;
    double m = 0;
    double d = 0;
    if (in.converter) {
        d = (14.5 - 0.025 * in.converterCapacity) / 12;
        m = 1.3 * (10 + c / 100 + 4.8 * d * d);
    } else {
        const double dia = nonNegative(in.discDiameterIn);
        const double discs = nonNegative(in.discCount);
        m = 1.2 * (3 + c / 30 + in.plateForceLb / 350); // flywheel
        d = (dia + 1) / 12;
        // 0.125 m d² is half m r² with r = d / 2. The flywheel term is rounded before the clutch
        // pack is added.
        ie = roundCents(ie + 0.125 * m * d * d);
        m = 0.35 * std::pow(dia, 1.5) * std::sqrt(discs) + (1000 + in.staticCapacity) * 0.001; // clutch pack
        d = dia / 12;
    }
    return roundCents(ie + 0.125 * m * d * d);
}

ClutchStepResult clutchStep(const ClutchCapacity& clutch, const ClutchStepInput& in) {
    ClutchStepResult r;
    const double te = in.engineTorque;
    const double n = in.engineRpm;
    // A locked coupling always holds 1.3 times the engine torque. Otherwise capacity grows with
    // RPM² and is scaled by engagement.
    r.capacity = in.lockedCoupling
                     ? 1.3 * te
                     : (clutch.staticCapacity + clutch.centrifugalCoeff * n * n) * in.engagement;
    r.outputRpm = in.outputRpm;
    // The clutch slips while the output is more than 1 RPM behind the engine or the torque exceeds
    // capacity by over 20 %. While slipping it passes its capacity, or the full engine torque
    // under launchHold.
    if (in.outputRpm < n - 1 || te > 1.2 * r.capacity) {
        r.slipping = true;
        r.transmitted = in.launchHold ? te : r.capacity;
    } else {
        r.slipping = false;
        r.outputRpm = n;
        r.transmitted = std::min(te, r.capacity);
    }
    return r;
}

// The returned RPM is the first, scanning down from peak-HP RPM, where engine torque exceeds
// clutch capacity. A negative coefficient, or no such RPM above the second point, returns "no
// slip".
ClutchSlipRpm clutchSlipRpm(const ClutchCapacity& clutch, const SlipScanCurve& curve, TorqueFn torque) {
    const ClutchSlipRpm none{curve.secondPointRpm, kNoClutchSlip};
    if (clutch.centrifugalCoeff < 0) return none;

    // Downward scan in 50-RPM steps; the step count is bounded so absurd curve figures cannot hang it.
    auto scan = [&](double from, double& foundRpm, double& foundTorque) {
        constexpr long kMaxSteps = 200000;
        for (long i = 0; i < kMaxSteps; ++i) {
            const double rpm = from - 50.0 * static_cast<double>(i);
            if (!(rpm >= curve.secondPointRpm)) return false;
            const double t = torque(rpm);
            if (t > clutch.capacityAt(rpm)) {
                foundRpm = rpm;
                foundTorque = t;
                return true;
            }
        }
        return false;
    };

    double rpm = 0;
    double t = 0;
    if (!scan(curve.rpmAtPeakHp, rpm, t)) return none;
    // A slip found at the very start, or one well below peak torque, is retried from the last real
    // point, which can replace the RPM.
    if (t < 0.7 * curve.peakTorque || rpm == curve.rpmAtPeakHp) {
        double rpm2 = 0;
        double t2 = 0;
        if (scan(curve.lastRealPointRpm, rpm2, t2)) rpm = rpm2;
    }
    // The negative sign tells lockUpText the search ended at the curve's last RPM.
    if (rpm == curve.lastRealPointRpm) rpm = -rpm;
    return {rpm, 0};
}

} // namespace lw::sim
