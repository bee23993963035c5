// Run preparation: one spec snapshot and the run modes in, everything the time steps need out, plus the
// spec edits the run wants written back (chain values, the match search's converter fix, duplicate curve
// RPMs). Pure: the snapshot is copied, nothing process-wide is touched.
#pragma once

#include <array>
#include <vector>

#include "sim/aero.h"
#include "sim/air.h"
#include "sim/clutch.h"
#include "sim/converter.h"
#include "sim/power_curve.h"
#include "sim/run_params.h"
#include "sim/run_results.h"
#include "sim/tires.h"
#include "sim/traction.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::sim {

struct PreparedRun {
    int code = 0; // 0 ready; kResultRefused or kResultEngineFailed
    RunParams params;
    WeatherResult weather;
    PowerCurve curve;
    NitrousSchedule nitrous;
    double hoodScoopPct = 0;
    std::array<ThrottleStop, 2> stops{};
    int stopCount = 0;

    ClutchCapacity clutch;
    ConverterStepParams converter;
    std::array<double, 7> converterShiftTimeS{}; // per old gear: the converter's RPM-drop time
    double engineInertia = 0;

    TireConstants tire;
    AeroConstants aero;
    TractionModel traction;
    TrackEffects track;

    double baseStepS = 0.02;
    bool clutchLimitStop = false;
    std::vector<SpecEdit> edits;
    std::vector<RunMessage> messages;
};

// What a chain's preparations share from one condition to the next on a thread: the converter's stall,
// which takes a search over the power curve, is worked out again only when its inputs change.
struct PreparationMemo {
    bool valid = false;
    PowerCurve curve;
    double capacityK = 0;
    double fraction = 0;
    bool matchSearch = false;
    StallResult stall;
};

// Base time step: 20 / peak torque, at most 0.02 s; five times smaller with the extra decimals.
double baseTimeStep(double peakTorque, bool extraDecimals);

PreparedRun prepareRun(const spec::SpecTable& specs, const spec::PowerCurveTable& table,
                       const RunContext& ctx);
// The same on the caller's working copies, which it leaves as they were: a chain copies its vehicle once for
// all its conditions instead of once for each.
PreparedRun prepareRunIn(spec::SpecTable& specs, spec::PowerCurveTable& table, const RunContext& ctx);

} // namespace lw::sim
