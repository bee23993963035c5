// A whole match on every delivered example against a time slip 3 % off its own (slower 60 ft, lower MPH):
// what a racer waits for after OK. The counter "runs" is the number of trial runs the search took.
#include <benchmark/benchmark.h>

#include "example_vehicles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_location.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "predict/match_trial.h"
#include "sim/run_loop.h"

namespace {

// Says No to more accuracy, as a racer content with 1 % would; every other question takes its default.
class Racer : public lw::base::Prompter {
public:
    lw::base::Answer ask(const lw::base::Prompt& p) override {
        return p.text == lw::predict::kAccuracyQuestion ? lw::base::Answer::No : lw::base::defaultAnswer(p);
    }
    std::string input(const lw::base::InputPrompt& p) override { return p.defaultText; }
};

int registerMatches() {
    int count = 0;
    for (auto [vehicle, content] : lw::bench::exampleVehicles()) {
        const lw::sim::RunResult own = lw::sim::runOnce(content.cells, content.curve, lw::sim::RunContext{});
        if (own.code <= 0) continue;
        lw::predict::MatchEntries e;
        e.raceIndex = content.cells.value(6, 7) == 1 ? 1 : 0;
        e.sixtyFtS = own.summary.sixtyFtS * 1.03;
        e.finishMph = own.summary.mph * 0.97;
        e.finishGear =
            static_cast<int>(own.trace.value(std::min(own.code, lw::sim::kTraceLastRow), lw::sim::kColGear));
        e.stallRpm = lw::predict::matchLaunchRpm(own, content.cells);
        lw::predict::storeMatchEntries(content.cells, e);
        const std::string name = "BM_Match/" + vehicle;
        benchmark::RegisterBenchmark(name.c_str(), [content](benchmark::State& state) {
            int runs = 0;
            for (auto _ : state) {
                lw::spec::SpecTable specs = content.cells;
                lw::spec::PowerCurveTable table = content.curve;
                Racer racer;
                const lw::predict::MatchOutcome m = lw::predict::runMatch(specs, table, racer, {});
                runs = m.runs;
                if (m.state != lw::predict::MatchState::Keep) state.SkipWithError("the match did not finish");
            }
            state.counters["runs"] = runs;
        })->Unit(benchmark::kMillisecond);
        ++count;
    }
    return count;
}

const int kMatchBenchmarks = registerMatches();

} // namespace
