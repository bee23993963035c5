// Moving the graph cursor: the readouts of every set at a new cursor position, for 7 runs of 5 channels
// of full-length graph tables (the screen redraws its side panel from these on every mouse move).
#include <benchmark/benchmark.h>

#include "results/graph_model.h"

namespace {

lw::results::GraphModel sevenRunsFiveChannels() {
    lw::results::GraphModel g;
    for (int run = 0; run < 7; ++run)
        for (int c = 1; c <= 5; ++c) {
            lw::results::GraphSet s;
            s.run = run;
            s.channel = c;
            s.factor = c == 2 ? 10 : 1;
            for (int i = 0; i <= lw::sim::kGraphMaxRow; ++i)
                s.points.push_back({0.035 * i + 0.01 * run, 1000.0 * c + i});
            g.sets.push_back(std::move(s));
        }
    g.xMin = 0;
    g.xMax = 0.035 * lw::sim::kGraphMaxRow + 0.06;
    return g;
}

void BM_CursorReadouts(benchmark::State& state) {
    const auto g = sevenRunsFiveChannels();
    double x = 0;
    for (auto _ : state) {
        x += 0.0173;
        if (x > g.xMax) x = 0;
        for (const auto& s : g.sets)
            benchmark::DoNotOptimize(lw::results::readoutText(lw::results::valueAt(s, x)));
    }
}
BENCHMARK(BM_CursorReadouts);

void BM_CursorStep(benchmark::State& state) {
    const auto g = sevenRunsFiveChannels();
    double x = 0;
    for (auto _ : state) {
        const auto next = lw::results::cursorStep(g, x, 1, g.xMin, g.xMax, false);
        x = next ? *next : 0;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_CursorStep);

} // namespace
