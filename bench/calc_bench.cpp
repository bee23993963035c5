// A whole Calculate Performance as the run button does it: weather, curve, checks, the run, the history
// entry with its record and graph companion, and the working-copy save (target: 20 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_location.h"
#include "app/program_folder.h"
#include "app/run_driver.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "files/vehicle_file.h"

namespace {

// Collects the regular files in the first delivered data folder's LWPFiles/EXAMPLES, skipping
// names that start with a dot. They are sorted so that a given benchmark argument picks the same
// vehicle each time. The list is empty when no data folder is delivered; passing the error code
// stops directory_iterator from throwing on a folder it cannot open.
std::vector<std::filesystem::path> exampleVehicles() {
    std::vector<std::filesystem::path> out;
    const auto delivered = lw::app::deliveredDataFolders();
    if (delivered.empty()) return out;
    const auto dir = delivered.front() / "LWPFiles" / "EXAMPLES";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

void BM_CalculatePerformance(benchmark::State& state) {
    const auto vehicles = exampleVehicles();
    if (vehicles.empty()) {
        state.SkipWithError("no example vehicles");
        return;
    }
    // The argument wraps around the list: with 5 examples, arguments 5, 6 and 7 run the first
    // three vehicles again.
    const auto& vehicle = vehicles[static_cast<size_t>(state.range(0)) % vehicles.size()];
    // Each argument gets its own temporary home, cleared first so files left by an earlier run are
    // gone before the first iteration.
    const auto home = std::filesystem::temp_directory_path() /
                      ("lw_calc_bench_" + std::to_string(static_cast<long long>(state.range(0))));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);

    lw::app::Session session;
    session.programFolder = home;
    session.dataRoot = home;
    lw::base::LoggingPrompter prompter;
    if (!lw::app::readVehicleFile(session, prompter, lw::files::FileKind::Vehicle,
                                  lw::app::ReadMode::ChosenFile, vehicle)) {
        state.SkipWithError("cannot read the vehicle");
        return;
    }
    lw::app::CalcOptions options;
    // A fixed clock gives every iteration the same time instead of the current one.
    options.clock = lw::results::LocalTime{2026, 12, 12, 21, 5, 6};
    bool ok = true;
    for (auto _ : state) {
        const auto out = lw::app::calculatePerformance(session, prompter, options);
        // ok stays true only while every iteration returns a code above 1 and reports both the
        // history entry and the working-copy save as done; a single failing iteration marks the
        // whole benchmark as skipped.
        ok = ok && out.code > 1 && out.historyWritten && out.workingCopySaved;
    }
    if (!ok) state.SkipWithError("a run or a file write failed");
    state.SetLabel(vehicle.filename().string());
    std::filesystem::remove_all(home);
}

} // namespace

// Arguments 0 to 7 give up to eight different vehicles, reported in milliseconds.
BENCHMARK(BM_CalculatePerformance)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
