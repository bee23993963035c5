// One quarter-mile run (preparation and time steps, no file output) at the default step and at the
// five times finer extra-decimals step: the match search, chains and predictions call this thousands of
// times.
#include <benchmark/benchmark.h>

#include "example_vehicles.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/data_location.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "sim/run_loop.h"

namespace {

using lw::spec::SpecTable;

void setAll(SpecTable& t, int menu, std::initializer_list<std::pair<int, const char*>> cells) {
    for (const auto& [s, text] : cells)
        t.set(menu, s, text);
}

// A 3500 lb, 350 HP street car with a four-speed manual and a program launch.
SpecTable manualCar() {
    SpecTable t;
    setAll(t, lw::spec::kMenuEngine, {{0, "0"}, {1, "350"}, {4, "350"}, {5, "5200"}});
    setAll(t, lw::spec::kMenuTransmission, {{0, "0"}, {12, "2.88"}, {13, "1.91"}, {14, "1.33"}, {15, "1.0"}});
    setAll(t, lw::spec::kMenuVehicle,
           {{0, "3500"},
            {1, "3.55"},
            {7, "46"},
            {8, "20"},
            {9, "108"},
            {10, "60"},
            {13, "21"},
            {14, "0.40"},
            {15, "0.3"},
            {16, "0.3"},
            {17, "52"}});
    setAll(t, lw::spec::kMenuTires, {{4, "45"}, {5, "26"}, {6, "1"}, {7, "9"}, {8, "100"}});
    setAll(t, lw::spec::kMenuDriving,
           {{0, "0"},
            {1, "3500"},
            {2, "3000"},
            {3, "40"},
            {4, "70"},
            {5, "0.3"},
            {7, "1"},
            {9, "1"},
            {10, "5800"},
            {11, "5800"},
            {12, "5800"}});
    setAll(t, lw::spec::kMenuConditions,
           {{0, "1"}, {1, "29.92"}, {2, "60"}, {8, "5000"}, {11, "2"}, {39, "NONE"}});
    return t;
}

// The same car with a three-speed automatic.
SpecTable automaticCar() {
    SpecTable t = manualCar();
    setAll(t, lw::spec::kMenuTransmission,
           {{0, "3"}, {5, "190"}, {6, "2.0"}, {7, "3"}, {12, "2.48"}, {13, "1.48"}, {14, "1.0"}, {15, "0"}});
    setAll(t, lw::spec::kMenuDriving, {{1, "2000"}, {2, "0"}});
    return t;
}

void runBench(benchmark::State& state, const SpecTable& specs) {
    lw::sim::RunContext ctx;
    ctx.extraDecimals = state.range(0) != 0;
    const lw::spec::PowerCurveTable table;
    for (auto _ : state) {
        lw::sim::RunResult r = lw::sim::runOnce(specs, table, ctx);
        benchmark::DoNotOptimize(r.code);
        if (r.code <= 0) state.SkipWithError("run did not finish");
    }
}

void BM_QuarterMileManual(benchmark::State& state) {
    runBench(state, manualCar());
}
void BM_QuarterMileAutomatic(benchmark::State& state) {
    runBench(state, automaticCar());
}

} // namespace

BENCHMARK(BM_QuarterMileManual)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuarterMileAutomatic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

namespace {

// Preparation alone (weather, curve, converter stall scan, constants): the part a run pays before its
// first step.
void BM_PrepareAutomatic(benchmark::State& state) {
    const SpecTable specs = automaticCar();
    const lw::spec::PowerCurveTable table;
    const lw::sim::RunContext ctx;
    for (auto _ : state)
        benchmark::DoNotOptimize(lw::sim::prepareRun(specs, table, ctx).code);
}

// A match-search trial run: no graph samples.
void BM_QuarterMileAutomaticMatchTrial(benchmark::State& state) {
    const SpecTable specs = automaticCar();
    const lw::spec::PowerCurveTable table;
    lw::sim::RunContext ctx;
    ctx.caller = lw::sim::CallerKind::MatchSearch;
    for (auto _ : state)
        benchmark::DoNotOptimize(lw::sim::runOnce(specs, table, ctx).code);
}

} // namespace

BENCHMARK(BM_PrepareAutomatic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuarterMileAutomaticMatchTrial)->Unit(benchmark::kMicrosecond);

namespace {

// Every delivered example vehicle, read once from the data folder, one benchmark per vehicle.
int registerExampleVehicles() {
    int count = 0;
    for (const auto& [vehicle, content] : lw::bench::exampleVehicles()) {
        for (int extra = 0; extra <= 1; ++extra) {
            const std::string name = "BM_Example/" + vehicle + (extra ? "/fine" : "/default");
            benchmark::RegisterBenchmark(name.c_str(), [content, extra](benchmark::State& state) {
                lw::sim::RunContext ctx;
                ctx.extraDecimals = extra != 0;
                for (auto _ : state) {
                    const lw::sim::RunResult r = lw::sim::runOnce(content.cells, content.curve, ctx);
                    benchmark::DoNotOptimize(r.code);
                    if (r.code <= 0) state.SkipWithError("run did not finish");
                }
            })->Unit(benchmark::kMicrosecond);
        }
        // Where an example's time goes: the preparation alone, and the run as a chain condition takes it
        // (no graph samples).
        benchmark::RegisterBenchmark(("BM_ExamplePrepare/" + vehicle).c_str(), [content](
                                                                                   benchmark::State& state) {
            const lw::sim::RunContext ctx;
            for (auto _ : state)
                benchmark::DoNotOptimize(lw::sim::prepareRun(content.cells, content.curve, ctx).code);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ExampleNoSamples/" + vehicle).c_str(), [content](benchmark::State&
                                                                                               state) {
            lw::sim::RunContext ctx;
            ctx.caller = lw::sim::CallerKind::Chain;
            for (auto _ : state)
                benchmark::DoNotOptimize(lw::sim::runOnce(content.cells, content.curve, ctx).code);
        })->Unit(benchmark::kMicrosecond);
        ++count;
    }
    return count;
}

const int kExampleBenchmarks = registerExampleVehicles();

} // namespace
