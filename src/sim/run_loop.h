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

// A run whose state stops being finite ends with this message; one that runs away ends with one of the
// next two. All three say which guard stopped it.
constexpr std::string_view kRunStoppedTitle = "Calculation Stopped";
constexpr std::string_view kRunStoppedText =
    "The calculation was stopped because the vehicle's motion could not be computed (speed, distance or "
    "engine RPM is no longer a number).\r\rCheck the weight, axle and gear ratios, tire sizes, wheelbase, "
    "track and drag specs.";
constexpr std::string_view kRunTooLongText =
    "The calculation was stopped because the vehicle had not reached the finish line after 20 minutes of "
    "race time.\r\rCheck the weight, axle and gear ratios, tire sizes and the power curve.";
constexpr std::string_view kRunTooManyStepsText =
    "The calculation was stopped because the run had not finished after 400,000 time steps (the time step "
    "is 20 / peak torque, so an absurd peak torque makes it tiny).\r\rCheck the power curve in the Engine "
    "Specs menu.";

// Longest run clock accepted before the run counts as runaway: five miles at 15 MPH take 20 minutes.
constexpr double kRunClockCapS = 1200;
// Most steps one run may take. A 10,000 ft-lb engine over five miles at the finest step, slipping all the
// way, needs about 300,000; more ends the run (in a fraction of a second) instead of grinding on.
constexpr long kRunStepLimit = 400'000;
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
// The same on working copies of the specs and the curve table, left as they were (prepareRunIn).
RunResult runOnceIn(spec::SpecTable& specs, spec::PowerCurveTable& table, const RunContext& ctx,
                    RunObserver* observer = nullptr);

// One run as a pure function of its inputs: what searches, chains and the calculate driver call, so tests
// and callers can put another in its place.
using RunFunction = std::function<RunResult(const spec::SpecTable&, const spec::PowerCurveTable&,
                                            const RunContext&, RunObserver*)>;

} // namespace lw::sim
