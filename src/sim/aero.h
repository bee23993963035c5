// Aerodynamic drag and lift and the rolling resistance the car pushes against on every step.
#pragma once

namespace lw::sim {

struct AeroInputs {
    double airDensity = 0; // lb/ft^3
    double dragCoeff = 0;  // Cd
    double frontalAreaSqFt = 0;
    double frontLiftCoeff = 0;
    double rearLiftCoeff = 0;
};

struct AeroConstants {
    double dragPerMph2 = 0;    // Kd, lb per MPH^2
    double rearLiftRatio = 0;  // rear lift per lb of drag
    double totalLiftRatio = 0; // total lift per lb of drag
    double rollingCoeff = 0;   // from the tire constants
    double weightLb = 0;
};

// A drag coefficient of 0 gives no lift (the lift ratios are per unit of drag).
AeroConstants aeroConstants(const AeroInputs& in, double rollingCoeff, double weightLb);

struct Resistance {
    double drag = 0;      // D, lb (negative with a strong tail wind)
    double rearLift = 0;  // lb, bump force included
    double totalLift = 0; // lb, bump force included
    double rolling = 0;
    double total = 0; // R = rolling + drag
};

// speed and head wind in ft/s (a tail wind is negative); bump force in lb.
Resistance resistance(const AeroConstants& aero, double speedFtS, double headWindFtS, double bumpForceLb);

} // namespace lw::sim
