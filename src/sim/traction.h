// The traction-limited thrust solved on every step, the rotating inertias and effective masses the
// engine torque must accelerate, and the throttle and tire-slip figures the run shows.
#pragma once

#include "sim/aero.h"
#include "sim/tires.h"
#include "sim/weight_transfer.h"

namespace lw::sim {

struct InertiaInputs {
    Layout layout = Layout::Rear;
    double weightLb = 0;
    double axleRatio = 0;
    double axleLockingPct = 0;
    double engineInertia = 0;   // Ie, lb-ft^2
    double drivingRadiusIn = 0; // r0 in inches
    double drivingWheelLb = 0;  // one driving wheel and tire (already halved for a motorcycle)
    double frontRadiusIn = 0;
    double frontWheelLb = 0;
};

struct InertiaConstants {
    double mass = 0;              // m, effective vehicle mass
    double wheelTerm = 0;         // Jw
    double frontTerm = 0;         // Jf
    double drivingTerm = 0;       // Jd
    double drivelineTerm = 0;     // Ip
    double lockingShare = 0;      // lambda
    double spinningVehicle = 0;   // Mv (m r0^2 fixed at the static radius)
    double spinningWheelSide = 0; // Jsw without the engine term
    double engineInertia = 0;
    double axleRatio = 0;

    // Je for gear ratio g.
    double engineTerm(double gearRatio) const {
        return engineInertia * (gearRatio * gearRatio) * (axleRatio * axleRatio) / 32.2;
    }
};

InertiaConstants inertiaConstants(const InertiaInputs& in);

// Everything the thrust solve needs that stays fixed for a run.
struct TractionModel {
    InertiaConstants inertia;
    WeightTransferConstants transfer;
    double maxSlip = 0.05;
    double minTireFactor = 0.95;
    double axleRatio = 0;
};

struct ThrustInput {
    double axleTorque = 0;        // Ta (already x mean of the last four tire factors)
    double driveshaftTorque = 0;  // Tds
    double transmittedTorque = 0; // clutch or converter torque that made Ta
    double radius = 0;            // current tire radius r, ft
    Resistance resistance;
    double speedFtS = 0;  // v
    double outputRpm = 0; // clutch output RPM
    double gearRatio = 0;
    double engineTerm = 0; // Je of the gear
    double mu = 0;         // current grip (after traction drop)
    double muSliding = 0;
    bool clutchSlipping = false; // clutch or converter slipping
    bool programLaunch = false;
};

struct ThrustResult {
    double thrust = 0;     // f, lb
    double accel = 0;      // ft/s^2 of the last pass
    double available = 0;  // F = Ta / r - R
    double tireFactor = 1; // tau
    bool spinning = false;
    bool tractionLimited = false; // program launch cut the power to the limit
    AxleLoads loads;              // of the last pass (Fmax in tractionLimit)
    double clutchTorque = 0;      // torque the integration uses; cut for a program launch
    int passes = 0;
};

// Plain passes of the traction loop before it looks for the settled force by halving instead.
constexpr int kMaxTractionPasses = 100;

ThrustResult tractionLimitedThrust(const TractionModel& model, const ThrustInput& in);

// Throttle shown, percent (at most 100).
double throttleShownPct(bool programLaunch, double tractionLimit, double available, double throttle,
                        double openFraction);
// Tire slip shown, percent: 100 when spinning, else Int((1 - tau) * 100).
double tireSlipShownPct(bool spinning, double tireFactor);

} // namespace lw::sim
