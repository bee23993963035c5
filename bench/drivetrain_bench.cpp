// The converter step and the traction solve run on every step of every run; chains and the match search
// multiply that by thousands of runs.
#include <benchmark/benchmark.h>

#include "sim/converter.h"
#include "sim/traction.h"

using namespace lw::sim;

namespace {

// A smooth stand-in for the power curve: 400 ft-lb at 4000 RPM, nothing past 7000.
double analyticTorque(double rpm) {
    if (rpm <= 0 || rpm >= 7000) return 0;
    const double x = (rpm - 4000) / 3000;
    return 400 * (1 - 0.5 * x * x);
}

} // namespace

static void BM_ConverterStep(benchmark::State& state) {
    ConverterStepParams p;
    p.setup = converterSetup(200, couplingValue(200, 5), 2.0);
    p.stallRpm = 3900;
    p.curveLastRpm = 7000;
    p.engineInertia = 4.23;
    ConverterState st;
    st.delivered = 350;
    ConverterStepInput in;
    in.outputRpm = 3000;
    in.engineRpm = 4200;
    in.gear = 2;
    double t = 1;
    for (auto _ : state) {
        in.timeSinceLaunch = t;
        in.outputRpm = 3000 + 500 * (t - 1);
        const ConverterStepResult r = converterStep(p, st, in, analyticTorque);
        in.engineRpm = r.engineRpm;
        benchmark::DoNotOptimize(r);
        t += 0.04;
        if (t > 5) {
            t = 1;
            st = {};
            st.delivered = 350;
        }
    }
}
BENCHMARK(BM_ConverterStep);

static void BM_TractionSolve(benchmark::State& state) {
    TractionModel model;
    model.inertia = inertiaConstants({Layout::Rear, 3000, 4.1, 0, 4.23, 14, 50, 12, 30});
    WeightTransferInputs wt;
    wt.weightLb = 3000;
    wt.rearStaticPct = 55;
    wt.wheelbaseIn = 100;
    wt.cgHeightIn = 20;
    wt.trackIn = 60;
    wt.torqueReactionPct = 75;
    wt.heightIn = 52;
    model.transfer = weightTransferConstants(wt);
    model.axleRatio = 4.1;
    const AeroConstants aero = aeroConstants({0.07628, 0.4, 20, 0.3, 0.3}, 0.0117, 3000);

    ThrustInput in;
    in.radius = 14.0 / 12;
    in.gearRatio = 2.5;
    in.engineTerm = model.inertia.engineTerm(2.5);
    in.mu = 1.3;
    in.muSliding = 1.209;
    in.transmittedTorque = 400;
    in.outputRpm = 3000;
    in.clutchSlipping = true;
    double ta = 2000;
    for (auto _ : state) {
        in.axleTorque = ta; // alternates between gripping and overpowering the tires
        in.driveshaftTorque = ta / 4.1;
        in.resistance = resistance(aero, 20, 0, 0);
        benchmark::DoNotOptimize(tractionLimitedThrust(model, in));
        ta = ta > 6000 ? 2000 : ta + 50;
    }
}
BENCHMARK(BM_TractionSolve);
