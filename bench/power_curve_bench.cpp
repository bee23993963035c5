// The torque evaluation runs on every step of a run and thousands of times in the converter stall scan.
#include <benchmark/benchmark.h>

#include "base/text_number.h"
#include "sim/power_curve.h"
#include "spec/power_curve_table.h"

namespace {

// Fills every row: RPM runs from 1500 in steps of 500, and torque follows a parabola that peaks at
// row 5 (300 + 100 - 50 = 350 ft-lb at 4000 RPM). The third column is torque times RPM over 5252,
// passed through Int.
lw::sim::PowerCurve fullTableCurve() {
    lw::spec::PowerCurveTable t;
    for (int i = 0; i < lw::spec::kCurveRows; ++i) {
        const double rpm = 1500 + 500 * i;
        const double torque = 300 + 20 * i - 2.0 * i * i;
        t.setCell(i, 0, lw::base::plain(rpm));
        t.setCell(i, 1, lw::base::plain(torque));
        t.setCell(i, 2, lw::base::plain(lw::base::Int(torque * rpm / 5252)));
    }
    return lw::sim::buildFromTable(t, 0.97).curve;
}

} // namespace

static void BM_TorqueEvaluationRunStep(benchmark::State& state) {
    const auto curve = fullTableCurve();
    lw::sim::NitrousSchedule nitrous;
    nitrous.system = 2;
    nitrous.stageStart = {0.5, 0.5, 0.5};
    nitrous.stageHp = {100, 0, 0};
    lw::sim::EvalOptions o;
    o.ramFactor = 1.002;
    o.nitrous = &nitrous;
    o.timeSinceLaunch = 1.0;
    o.applyLimits = true;
    // The RPM climbs by 37 per iteration from 1200, below the table's first row at 1500, up to
    // 8500, then wraps back to 1200.
    double rpm = 1200;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.evaluate(rpm, o));
        rpm += 37;
        if (rpm > 8500) rpm = 1200;
    }
}
BENCHMARK(BM_TorqueEvaluationRunStep);

static void BM_TorqueAtBareCurve(benchmark::State& state) {
    const auto curve = fullTableCurve();
    double rpm = 1200;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.torqueAt(rpm));
        rpm += 37;
        if (rpm > 8500) rpm = 1200;
    }
}
BENCHMARK(BM_TorqueAtBareCurve);
