/*
 * Turns the aerodynamic inputs into constants once with aeroConstants. resistance then applies
 * them at each speed: drag from the squared air speed with its sign, lift as a fixed share of drag
 * plus the bump force, and rolling resistance on the weight that lift leaves.
 */
#include "sim/aero.h"

namespace lw::sim {

namespace {
constexpr double kMph = 1.467; // ft/s per MPH
}

AeroConstants aeroConstants(const AeroInputs& in, double rollingCoeff, double weightLb) {
    AeroConstants a;
    a.dragPerMph2 = 0.5 * in.airDensity / 32.2 * in.dragCoeff * in.frontalAreaSqFt * (kMph * kMph);
    if (in.dragCoeff != 0) {
        a.rearLiftRatio = 0.5 * in.rearLiftCoeff / in.dragCoeff;
        a.totalLiftRatio = 0.5 * (in.frontLiftCoeff + in.rearLiftCoeff) / in.dragCoeff;
    }
    a.rollingCoeff = rollingCoeff;
    a.weightLb = weightLb;
    return a;
}

Resistance resistance(const AeroConstants& a, double v, double w, double bumpForce) {
    Resistance r;
    const double air = v + w;
    const double sign = air > 0 ? 1.0 : (air < 0 ? -1.0 : 0.0);
    const double mph = air / kMph;
    r.drag = sign * a.dragPerMph2 * (mph * mph);
    r.rearLift = a.rearLiftRatio * r.drag + bumpForce;
    r.totalLift = a.totalLiftRatio * r.drag + bumpForce;
    // Lift takes weight off the tires, and the speed term doubles rolling resistance at 147 ft/s,
    // about 100 MPH.
    r.rolling = a.rollingCoeff * (a.weightLb - r.totalLift) * (1 + v / 147);
    r.total = r.rolling + r.drag;
    return r;
}

} // namespace lw::sim
