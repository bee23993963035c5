/*
 * Turns the vehicle's weight, balance and geometry into per-tire static loads and transfer
 * coefficients once, then applies them for a given acceleration, driveshaft torque, drag and lift
 * to give driving and steering loads and the traction limit. weightTransferConstants must run
 * first, because axleLoads only reads the constants it returns.
 */
#include "sim/weight_transfer.h"

#include <algorithm>

namespace lw::sim {

WeightTransferConstants weightTransferConstants(const WeightTransferInputs& in) {
    WeightTransferConstants c;
    c.layout = in.layout;
    c.weightLb = in.weightLb;
    const double w = in.weightLb;
    const double p = in.rearStaticPct;
    const bool front = in.layout == Layout::Front;
    switch (in.layout) {
    case Layout::FourWheel:
        // For four-wheel drive the driving figure starts from the whole weight, w / 2 per tire,
        // while Sf is taken from the rear percentage; with w = 3000 and p = 60, S = 1500 and Sf =
        // 900.
        c.staticPerTire = w / 2;
        c.frontStaticPerTire = (p / 100 * w) / 2;
        break;
    case Layout::Front:
        // Front drive takes the share off the rear axle: with w = 3000 and p = 40, S = 0.6 * 3000
        // / 2 = 900 per tire.
        c.staticPerTire = ((100 - p) / 100 * w) / 2;
        break;
    case Layout::Rear:
    case Layout::Motorcycle:
        c.staticPerTire = (p / 100 * w) / 2;
        break;
    }
    // A missing wheelbase or track means no transfer of that kind, never a division by zero.
    if (in.wheelbaseIn != 0) {
        const double invWheelbaseFt = 1 / (in.wheelbaseIn / 12);
        // Kt in lb per ft/s^2 per tire: with a 108 in wheelbase (9 ft), an 18 in CG (1.5 ft) and w
        // = 3220, Kt = (1.5 * 100) / 9 / 1.5, about 11.1.
        c.perAccel = invWheelbaseFt * ((in.cgHeightIn / 12) * w / 32.2) / 1.5;
        c.dragMoment = invWheelbaseFt * ((0.5 * in.heightIn) / 12) / 2;
        if (front) {
            // Front drive flips the signs, so acceleration and drag take load off the driving
            // tires instead of adding it.
            c.perAccel = -c.perAccel;
            c.dragMoment = -c.dragMoment;
        }
    }
    if (!front && in.trackIn != 0) {
        // Locking cuts the roll reaction: 50 percent locking, 75 percent reaction and a 60 in
        // track (5 ft) give 0.5 * 0.75 / 5 = 0.075.
        c.torqueReaction = ((1 - in.axleLockingPct / 100) * in.torqueReactionPct / 100) / (in.trackIn / 12);
    }
    return c;
}

AxleLoads axleLoads(const WeightTransferConstants& c, double accel, double tds, double drag, double rearLift,
                    double totalLift, double mu) {
    AxleLoads l;
    const double w = c.weightLb;
    // Kept in the model's order of terms so results match to the last bit.
    auto perTire = [&](double s) {
        return s + c.perAccel * accel - c.torqueReaction * tds + c.dragMoment * drag;
    };
    // Both driving tires together, capped at the whole weight before the rear lift comes off.
    l.driving = std::min(2 * perTire(c.staticPerTire), w) - rearLift;
    switch (c.layout) {
    case Layout::Front:
        l.steering = l.driving;
        break;
    case Layout::FourWheel:
        l.steering = w - 2 * perTire(c.frontStaticPerTire) + 0.5 * rearLift;
        break;
    case Layout::Rear:
    case Layout::Motorcycle:
        l.steering = w - totalLift - l.driving;
        break;
    }
    l.deltaLoad = l.driving - 2 * c.staticPerTire + 0.7 * rearLift;
    // The floor of 5 percent of the weight keeps the limit positive for any mu > 0, even when
    // transfer drives Wd to zero or below.
    l.tractionLimit = std::max(mu * l.driving, 0.05 * w * mu);
    // A zero weight leaves both percentages at 0.
    if (w != 0) {
        l.tractionPct = l.driving * 100 / w;
        l.steeringPct = std::max(l.steering * 100 / w, 0.0);
    }
    return l;
}

} // namespace lw::sim
