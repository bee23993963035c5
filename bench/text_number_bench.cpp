// Text-number conversions run for every cell of every run's table, so their cost matters.
#include <benchmark/benchmark.h>

#include "base/text_number.h"

static void BM_FormatPattern(benchmark::State& state) {
    double x = 11.2345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lw::base::fmt(x, "####.000"));
        x += 0.001;
    }
}
BENCHMARK(BM_FormatPattern);

static void BM_LenientValue(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(lw::base::val(" 3400.25"));
}
BENCHMARK(BM_LenientValue);
