/*
 * Computes the rotating-inertia constants of the car and, each step, the thrust the driving tires
 * pass to the ground. inertiaConstants is built from InertiaInputs and read through TractionModel.
 * tractionLimitedThrust turns the step's available force into acceleration with those constants
 * and gets the traction limit for that acceleration from axleLoads. It repeats until force and
 * limit agree, falling back to halving when the passes do not settle. throttleShownPct and
 * tireSlipShownPct turn the results into the figures shown.
 */
#include "sim/traction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/text_number.h"
#include "sim/model_units.h"

namespace lw::sim {

namespace {
// 20000 / 119, kept as the model writes it.
constexpr double kMassDivisor = 168.0672268907563;
} // namespace

InertiaConstants inertiaConstants(const InertiaInputs& in) {
    InertiaConstants c;
    const double r0In = in.drivingRadiusIn;
    const double rfIn = in.frontRadiusIn;
    // Each wheel is taken as 0.55 times weight times radius squared, with the radius in inches
    // turned into square feet.
    const double id = 0.55 * in.drivingWheelLb * (r0In * r0In) / 144;
    const double iF = 0.55 * in.frontWheelLb * (rfIn * rfIn) / 144;
    const double a = in.axleRatio;
    c.drivelineTerm = 0.3 * in.engineInertia * (a * a);
    // The front wheels are referred to the driving wheels by the square of the radius ratio; a
    // zero front radius drops them.
    const double radiusRatio = rfIn != 0 ? r0In / rfIn : 0;
    c.frontTerm = 2 * iF * (radiusRatio * radiusRatio);
    c.drivingTerm = 2 * id;
    // Four-wheel drive moves the front wheels into the driving term.
    if (in.layout == Layout::FourWheel) {
        c.drivingTerm += c.frontTerm;
        c.frontTerm = 0;
    }
    c.mass = 196 * in.weightLb * 144 / (kMassDivisor * kMassDivisor * kG);
    c.wheelTerm = (c.frontTerm + c.drivelineTerm + c.drivingTerm) / kG;
    const double locking = in.axleLockingPct / 100;
    // lockingShare runs from 0.5 for an open axle to 1 when fully locked; 50 % gives 0.625.
    c.lockingShare = (1 + locking * locking) / 2;
    const double r0 = r0In / 12;
    // When the tires spin, the vehicle side carries the mass plus the unlocked share of the
    // driving wheels, and the wheel side carries the driveline plus the locked share.
    c.spinningVehicle =
        c.mass * (r0 * r0) + (c.frontTerm + c.drivingTerm - c.lockingShare * c.drivingTerm) / kG;
    c.spinningWheelSide = (c.drivelineTerm + c.lockingShare * c.drivingTerm) / kG;
    c.engineInertia = in.engineInertia;
    c.axleRatio = a;
    return c;
}

ThrustResult tractionLimitedThrust(const TractionModel& model, const ThrustInput& in) {
    ThrustResult out;
    const InertiaConstants& inertia = model.inertia;
    const Resistance& res = in.resistance;
    const double r = in.radius;
    const double r2 = r * r;
    double tds = in.driveshaftTorque;
    double mu = in.mu;

    // This is the force left after all resistance; a zero radius gives just the negative
    // resistance.
    const double available = (r != 0 ? in.axleTorque / r : 0) - res.total;
    out.available = available;
    out.clutchTorque = in.transmittedTorque;

    auto accelFor = [&](double force) {
        // The engine's inertia term counts only while the clutch is not slipping.
        const double resisting =
            inertia.mass * r2 + inertia.wheelTerm + (in.clutchSlipping ? 0 : in.engineTerm);
        return resisting != 0 ? force * r2 / resisting : 0;
    };
    auto loadsFor = [&](double accel) {
        return axleLoads(model.transfer, accel, tds, res.drag, res.rearLift, res.totalLift, mu);
    };
    // Slip grows with the cube of the share of the limit in use. At half the limit with maxSlip
    // 0.05, tau = 1 - 0.125 * 0.05 = 0.99375. A positive force with no limit gives minTireFactor.
    auto gripFactor = [&](double limit) {
        double ratio = 0;
        if (limit > 0) {
            ratio = available / limit;
        } else if (available > 0) {
            ratio = std::numeric_limits<double>::infinity();
        }
        return std::clamp(1 - ratio * ratio * ratio * model.maxSlip, model.minTireFactor, 1.0);
    };

    double f = available;
    double accel = accelFor(f);
    AxleLoads loads = loadsFor(accel);
    double tau = gripFactor(loads.tractionLimit);
    out.passes = 1;

    // With more force than grip, a program launch only cuts the force to the limit. Otherwise the
    // tires slide on the sliding coefficient, and above 1.5 times the limit the step counts as
    // spinning.
    if (available > loads.tractionLimit) {
        if (in.programLaunch) {
            out.tractionLimited = true;
        } else {
            mu = in.muSliding;
            out.spinning = available > 1.5 * loads.tractionLimit;
            tau = 1 - model.maxSlip;
        }
        f = loads.tractionLimit;
    } else {
        const double overall = model.axleRatio * in.gearRatio;
        const double surfaceSpeed = overall != 0 ? in.outputRpm * kRpmToRadS / overall * r : 0;
        // Within grip and not slower than 98 % of the tire surface speed, the first pass stands; a
        // NaN comparison also lands here.
        if (!(in.speedFtS < 0.98 * surfaceSpeed)) {
            out.thrust = available;
            out.accel = accel;
            out.loads = loads;
            out.tireFactor = tau;
            return out;
        }
        // Still spinning from an earlier step although the force is within grip.
        out.spinning = true;
        mu = in.muSliding;
        tau = 1 - model.maxSlip;
        f = loads.tractionLimit;
    }

    // Each pass recomputes the loads from the current force's acceleration until the limit moves
    // by 10 or less or kMaxTractionPasses is reached.
    for (;;) {
        accel = accelFor(f);
        // In a program launch the driveshaft torque follows the limit, so the load transfer sees
        // the torque actually used.
        if (in.programLaunch && model.axleRatio != 0) tds = loads.tractionLimit * r / model.axleRatio;
        loads = loadsFor(accel);
        ++out.passes;
        if (std::fabs(loads.tractionLimit - f) > 10 && out.passes < kMaxTractionPasses) {
            f = loads.tractionLimit;
            continue;
        }
        break;
    }
    if (!(std::fabs(loads.tractionLimit - f) <= 10)) {
        // The load feedback overshoots (a front-drive car at very high grip swings between its limits), so
        // the plain passes never settle. The force the tires take is still one where the trial force and
        // the limit it produces agree: from no force (the limit is above it) to a force beyond any limit,
        // halving finds it.
        auto solvedLoads = [&](double force) {
            accel = accelFor(force);
            if (in.programLaunch && model.axleRatio != 0) tds = force * r / model.axleRatio;
            return loadsFor(accel);
        };
        double lo = 0;
        double hi = std::max(loads.tractionLimit, f);
        // Doubling hi, plus 1, until its limit is no longer above it brackets the crossing, at
        // most 60 times.
        for (int i = 0; i < 60 && solvedLoads(hi).tractionLimit > hi; ++i)
            hi = 2 * hi + 1;
        for (int i = 0; i < 200; ++i) {
            f = (lo + hi) / 2;
            loads = solvedLoads(f);
            ++out.passes;
            if (!(std::fabs(loads.tractionLimit - f) > 10) || hi - lo < 1e-9) break;
            (loads.tractionLimit > f ? lo : hi) = f;
        }
    }
    // The thrust never exceeds the available force, even when the limit ends above it.
    out.thrust = std::min(f, available);
    out.tireFactor = out.spinning ? 1 - model.maxSlip : gripFactor(loads.tractionLimit);
    // A program launch scales the clutch torque by the share of the available force actually
    // delivered.
    if (in.programLaunch && available != 0) out.clutchTorque = in.transmittedTorque * out.thrust / available;
    out.accel = accel;
    out.loads = loads;
    return out;
}

double throttleShownPct(bool programLaunch, double tractionLimit, double available, double throttle,
                        double openFraction) {
    double fraction = throttle;
    if (programLaunch) {
        const double mag = std::fabs(available);
        // For a program launch the throttle shown is the share of the available force that grip
        // allows, or 100 % when none is available.
        fraction = mag > 0 ? std::min(1.0, tractionLimit / mag) : 1.0;
    }
    return std::min(fraction * openFraction * 100, 100.0);
}

double tireSlipShownPct(bool spinning, double tireFactor) {
    // Unless spinning, the slip is whole percents of 1 - tau, so tau 0.99375 shows 0.
    return spinning ? 100 : base::Int((1 - tireFactor) * 100);
}

} // namespace lw::sim
