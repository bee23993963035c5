// A 10,000-condition auto-optimise of a delivered example (axle ratio x weight, 100 values each) on one
// thread and on two: what a racer's long series costs, and what the second core gives.
#include <benchmark/benchmark.h>

#include "example_vehicles.h"

#include "app/data_location.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "predict/chain_run.h"

namespace {

lw::files::VehicleFileContent example(const char* name) {
    return lw::bench::exampleVehicle(name);
}

void BM_Chain10000(benchmark::State& state, const char* vehicle) {
    const lw::files::VehicleFileContent car = example(vehicle);
    lw::predict::ChainDefinition def;
    def.mode = lw::predict::ChainMode::Optimise;
    const double axle = car.cells.value(lw::spec::kMenuVehicle, 1);
    const double weight = car.cells.value(lw::spec::kMenuVehicle, 0);
    def.variables = {{lw::spec::kMenuVehicle, 1, axle * 0.8, axle * 0.004, 100, "Axle Ratio"},
                     {lw::spec::kMenuVehicle, 0, weight * 0.9, weight * 0.002, 100, "Weight"}};
    lw::predict::ChainRunOptions options;
    options.threads = static_cast<int>(state.range(0));
    lw::sim::RunContext ctx;
    for (auto _ : state) {
        const lw::predict::ChainOutcome out = lw::predict::runChain(car.cells, car.curve, ctx, def, options);
        if (!out.completed || out.ranked.rows()[0].et.empty()) state.SkipWithError("the chain did not rank");
        benchmark::DoNotOptimize(out.conditionsRun);
    }
    state.counters["conditions"] = 10000;
}

} // namespace

BENCHMARK_CAPTURE(BM_Chain10000, V8AUTO, "V8AUTO")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Chain10000, MUSCLE70, "MUSCLE70")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
