// Weight transfer: how acceleration, driveshaft torque reaction, drag and lift move load onto or off the
// driving tires, which sets the traction limit.
#pragma once

#include "sim/tires.h"

namespace lw::sim {

struct WeightTransferInputs {
    Layout layout = Layout::Rear;
    double weightLb = 0;
    double rearStaticPct = 0; // 3:7, static percentage on the rear axle
    double wheelbaseIn = 0;
    double cgHeightIn = 0;        // already x 0.7 for front-wheel drive
    double trackIn = 0;           // driving-axle track; 0 (motorcycle) means no roll reaction
    double axleLockingPct = 0;    // after the layout's changes
    double torqueReactionPct = 0; // 75 - 25 * 3:11
    double heightIn = 0;          // vehicle height
};

struct WeightTransferConstants {
    Layout layout = Layout::Rear;
    double weightLb = 0;
    double staticPerTire = 0;      // S
    double frontStaticPerTire = 0; // Sf (four-wheel drive)
    double perAccel = 0;           // Kt
    double torqueReaction = 0;     // Kq
    double dragMoment = 0;         // Ka
};

// A wheelbase or track of 0 gives no transfer of that kind instead of a division by zero.
WeightTransferConstants weightTransferConstants(const WeightTransferInputs& in);

struct AxleLoads {
    double driving = 0;       // Wd, lb
    double steering = 0;      // Wf, lb
    double deltaLoad = 0;     // load change for tire squat
    double tractionLimit = 0; // Fmax, lb
    double tractionPct = 0;   // shown: Wd as % of weight
    double steeringPct = 0;   // shown: Wf as % of weight, at least 0
};

// Loads for acceleration a (ft/s^2), driveshaft torque, drag and lifts, with grip mu.
AxleLoads axleLoads(const WeightTransferConstants& wt, double accel, double driveshaftTorque, double drag,
                    double rearLift, double totalLift, double mu);

} // namespace lw::sim
