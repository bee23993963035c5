// One simulated run from launch to the finish line: fixed time steps sized by clutch and tire slip, rows
// at marks and events, shifts, and the results a run leaves. A pure function of its inputs: no I/O, no
// shared state, so callers may run many at once.
#pragma once

#include <functional>
#include <string_view>

#include "sim/run_observer.h"
#include "sim/run_params.h"
#include "sim/run_prep.h"
#include "sim/run_results.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::sim {

// A run whose state stops being finite (or whose clock runs away) ends with this message.
constexpr std::string_view kRunStoppedTitle = "Calculation Stopped";
constexpr std::string_view kRunStoppedText =
    "The calculation was stopped because the vehicle's motion could not be computed (speed, distance or "
    "engine RPM is no longer a number, or the run takes longer than an hour).\r\rCheck the weight, axle and "
    "gear ratios, tire sizes, wheelbase, track and drag specs.";

// Longest run clock accepted before the run counts as runaway (a 5-mile run takes well under 10 minutes).
constexpr double kRunClockCapS = 3600;
// Most steps one run may take: a slow car over five miles at the finest step needs under two million; an
// absurd peak torque (which shrinks the step) ends with the stopped-run message instead of grinding on.
constexpr long kRunStepLimit = 5'000'000;
// A car that rolls back further than this (ft) ends the run.
constexpr double kRollBackLimitFt = -2;

// Time step for the slip state: the base step h while both the launch device slips and the tires spin (and
// during a shift), 2 h while only one of them does, 4 h when the device is locked and the tires grip.
inline double timeStepFor(double baseStep, bool deviceSlipping, bool tiresSpinning, bool shifting) {
    if (shifting) return baseStep;
    if (deviceSlipping) return tiresSpinning ? baseStep : 2 * baseStep;
    return tiresSpinning ? 2 * baseStep : 4 * baseStep;
}

// One step of the motion: the speed first, then the distance with the updated speed.
inline void advanceMotion(double& speed, double& distance, double accel, double step) {
    speed += accel * step;
    distance += step * speed + 0.5 * accel * step * step;
}

// Runs a prepared run. The preparation's refusal (code != 0) is passed through as the result.
RunResult simulateRun(const PreparedRun& prepared, const RunContext& ctx, RunObserver* observer = nullptr);

// Preparation and run in one: the snapshot and the run modes in, the results and wanted spec edits out.
RunResult runOnce(const spec::SpecTable& specs, const spec::PowerCurveTable& table, const RunContext& ctx,
                  RunObserver* observer = nullptr);

// One run as a pure function of its inputs: what searches, chains and the calculate driver call, so tests
// and callers can put another in its place.
using RunFunction = std::function<RunResult(const spec::SpecTable&, const spec::PowerCurveTable&,
                                            const RunContext&, RunObserver*)>;

} // namespace lw::sim
