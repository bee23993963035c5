// Friction-clutch models: the clutch's torque capacity (entered or estimated), the engine's rotating
// inertia, the clutch's per-step slip model and the slip-RPM helper of the transmission menu.
#pragma once

#include "sim/torque_fn.h"

namespace lw::spec {
class SpecTable;
}

namespace lw::sim {

// The Transmission-menu cells the clutch models read (2:0..2:8), as numbers.
struct ClutchSpecs {
    int launchDevice = 0;          // 2:0; 0 means "program estimates the clutch"
    int clutchType = 0;            // 2:1; 0 and 1 constant-force types, 2 and up centrifugal
    double discDiameterIn = 0;     // 2:2
    double plateForceLb = 0;       // 2:3
    double discCount = 0;          // 2:4
    double insideDiameterIn = 0;   // 2:5
    double friction = 0;           // 2:6 (types 2 and up)
    double centrifugalForceLb = 0; // 2:7 (types 2 and up)
    double referenceRpm = 0;       // 2:8 (types 2 and up)
};

ClutchSpecs clutchSpecsFrom(const spec::SpecTable& table);

// What the estimate of an unspecified clutch is sized from.
struct ClutchEstimateBasis {
    double peakTorque = 0; // ft-lb, as the power-curve build reports it (uncorrected)
    double rpmAtPeakHp = 0;
    double correctionFactor = 1; // weather power correction; <= 0 is read as 1
};

struct ClutchCapacity {
    double staticCapacity = 0;   // ft-lb held with the static plate force
    double centrifugalCoeff = 0; // added ft-lb per RPM^2
    double torquePerLb = 0;      // ft-lb of capacity per lb of plate force
    double discDiameterIn = 0;
    double plateForceLb = 0;
    double discCount = 0;
    double centrifugalForceLb = 0;
    bool estimated = false;
    // The match search asked for a clutch no real one has (plate force above 5000 lb or centrifugal
    // force above 15000 lb): the run must end with result -1 and the search moves its flag to -2.
    bool stopSignal = false;

    double capacityAt(double rpm) const { return staticCapacity + centrifugalCoeff * rpm * rpm; }
};

// Limits behind the match search's stop signal.
constexpr double kMatchMaxPlateForceLb = 5000;
constexpr double kMatchMaxCentrifugalForceLb = 15000;

// Capacity of the clutch. The estimate is used when 2:0 is 0 or `estimateOverride` (the Beginner-level
// clutch override) is set; `matchSearch` enables the stop signal. Negative sizes or counts count as 0.
ClutchCapacity clutchCapacity(const ClutchSpecs& specs, const ClutchEstimateBasis& basis,
                              bool estimateOverride, bool matchSearch);

// Inputs of the engine rotating inertia.
struct EngineInertiaInputs {
    double displacementCuIn = 0; // 1:1
    double inertiaChoice = 0;    // 1:17; above 0 means the value 1:18 is used
    double inertiaValue = 0;     // 1:18, lb-ft^2
    bool converter = false;
    double converterCapacity = 0; // K (2:5), converter cars
    // Clutch cars: the clutch as sized by clutchCapacity().
    double discDiameterIn = 0;
    double plateForceLb = 0;
    double discCount = 0;
    double staticCapacity = 0;
};

// Ie in lb-ft^2, rounded to 0.01 the way the model rounds it.
double engineInertia(const EngineInertiaInputs& in);

// One step of the clutch (engine torque after throttle and stops, engine and clutch-output RPM).
struct ClutchStepInput {
    double engineTorque = 0;     // Te
    double engineRpm = 0;        // N
    double outputRpm = 0;        // Nc
    double engagement = 1;       // clutch engagement fraction (launch ramp)
    bool lockedCoupling = false; // converter car after a shift into a locked gear: capacity 1.3 Te
    bool launchHold = false;     // RPM held at the minimum launch RPM
};

struct ClutchStepResult {
    double capacity = 0;    // torque the clutch can pass this step
    double transmitted = 0; // torque passed to the gearbox
    double outputRpm = 0;   // Nc, equal to N when the clutch locks
    bool slipping = false;
};

ClutchStepResult clutchStep(const ClutchCapacity& clutch, const ClutchStepInput& in);

// The curve figures the clutch-slip-RPM scan needs.
struct SlipScanCurve {
    double rpmAtPeakHp = 0;
    double secondPointRpm = 0;   // RPM of curve point 1
    double lastRealPointRpm = 0; // RPM of the last point before the synthetic end point
    double peakTorque = 0;
};

struct ClutchSlipRpm {
    double rpm = 0; // negative when the clutch already slips at the last real curve point
    int flag = 0;   // -99 when nothing slips (rpm is then the second point's RPM)
};

constexpr int kNoClutchSlip = -99;

// RPM at which the engine first overpowers the clutch, for the transmission menu.
ClutchSlipRpm clutchSlipRpm(const ClutchCapacity& clutch, const SlipScanCurve& curve, TorqueFn torque);

} // namespace lw::sim
