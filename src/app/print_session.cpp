/*
 * Gathers what the printouts need from the session: the vehicle name, the report's results and
 * history tables, spec sections, history printout rows and the analysis input. Every function only
 * reads the session, taking from the last calculation in s.calc, the history slots and the chain
 * state. reportData chooses between the chain or optimise series grid and the last run's trace
 * table. It trims the series grid and the history table to their printed columns.
 */
#include "app/print_session.h"

#include <algorithm>

#include "app/chain_session.h"
#include "app/history_actions.h"
#include "app/session.h"
#include "base/text_number.h"
#include "files/preferences.h"
#include "results/history_table.h"
#include "results/notes.h"
#include "results/results_view.h"
#include "sim/menu_figures.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"

namespace lw::app {

namespace {

// The results screen's width as it opens (1155 pixels of 15 twips), which the series grid's widths follow.
constexpr int kResultsScreenTwips = 1155 * 15;

} // namespace

std::string printVehicleName(const Session& s) {
    // The file name of the vehicle path is preferred. With no path the display name is used, and
    // when that is also empty the result is "(unnamed)".
    const std::string name =
        s.current.vehiclePath.empty() ? s.current.displayName : s.current.vehiclePath.filename().string();
    return name.empty() ? std::string("(unnamed)") : name;
}

results::ReportData reportData(const Session& s, bool runInHistory) {
    results::ReportData d;
    d.kind = results::runKindOf(s.specs);
    d.vehicleComment = s.current.vehicleComment;
    const auto slots = historySlots(s);
    const bool extra = s.prefs.sw(files::kSwitchTimeStep) == 1;
    d.extraDecimals = extra;
    // When the current run is already in history, slot 0 is that run and the previous run is slot
    // 1; otherwise the previous run is slot 0. A slot with race length 0 counts as empty.
    const size_t lastSlot = runInHistory ? 1 : 0;
    // Current ET and mph come from slot 0 when the run is in history. Otherwise they come from the
    // last calculation, and with neither they keep their defaults.
    if (runInHistory && !slots.empty() && slots[0].raceLengthFt != 0) {
        d.currentEt = slots[0].et;
        d.currentMph = slots[0].mph;
    } else if (s.calc.hasResult) {
        d.currentEt = base::trim(s.calc.last.summary.et);
        d.currentMph = s.calc.last.summary.mph;
    }
    if (slots.size() > lastSlot && slots[lastSlot].raceLengthFt != 0) {
        d.lastPresent = true;
        d.lastEt = slots[lastSlot].et;
        d.lastMph = slots[lastSlot].mph;
    }
    if (s.chain.resultsMode != predict::ChainMode::Off) {
        // After a chain or an auto-optimise the results screen shows the series, so the report prints it.
        d.kind = s.chain.resultsMode == predict::ChainMode::Chain ? results::RunKind::Chain
                                                                  : results::RunKind::Optimise;
        // Every column wider than 99 twips, at the widths the results screen opens with: the unused
        // variable columns stay off the page.
        const predict::ChainGrid g = chainResultsGrid(s);
        // Columns of 99 twips or less are dropped from the widths, headings and rows alike, so all
        // three stay aligned. For example, widths {1200, 0, 900} print columns 0 and 2.
        const std::vector<int> twips = predict::seriesColumnTwips(g, kResultsScreenTwips);
        auto printed = [&twips](const std::vector<std::string>& row) {
            std::vector<std::string> out;
            // Cells beyond the width list are dropped as well.
            for (size_t c = 0; c < row.size() && c < twips.size(); ++c)
                if (twips[c] > 99) out.push_back(row[c]);
            return out;
        };
        for (int w : twips)
            if (w > 99) d.results.columnTwips.push_back(w);
        d.results.rows.push_back(printed(g.headings));
        for (const auto& r : g.rows)
            d.results.rows.push_back(printed(r));
    } else if (s.calc.hasResult) {
        const auto rows =
            results::runTableRows(s.calc.last.trace, s.calc.last.code, results::raceLengthCode(s.specs));
        for (const auto& r : rows)
            d.results.rows.emplace_back(r.begin(), r.end());
        // Each trace column is printed at 833 twips.
        d.results.columnTwips.assign(sim::kTraceColumns, 833);
    }
    // The history table in the report: title, distance and the results, not the graph marks.
    const auto table = results::historyTableRows(slots, historyLengthOf(s), extra);
    // The printed history columns are the title followed by the listed column indices in that
    // order. Their widths come from historyColumnTwips with its second argument true.
    const std::vector<int> columns{results::kColTitle, 4, 5, 6, 7, 9, 11, 13, 15};
    for (int c : columns)
        d.history.columnTwips.push_back(results::historyColumnTwips(c, true));
    for (size_t r = 0; r < table.size(); ++r) {
        // Row 0 is always printed; any later row with a blank title is skipped.
        if (r > 0 && base::trim(table[r][results::kColTitle]).empty()) continue;
        std::vector<std::string> row;
        for (int c : columns)
            row.push_back(table[r][static_cast<size_t>(c)]);
        d.history.rows.push_back(std::move(row));
    }
    return d;
}

std::vector<results::SpecSection> printedSpecs(const Session& s, bool worksheet) {
    results::SpecsSource src = results::specsSourceFor(s.programFolder, s.specs, s.curveTable, worksheet);
    // A worksheet printout carries no engine file name.
    src.engineFile = worksheet ? std::string() : s.current.engineFile;
    return results::specsSections(src);
}

results::HistoryPrintData historyPrintData(const Session& s) {
    results::HistoryPrintData d;
    d.vehicleFileName = printVehicleName(s);
    d.headingLines = s.prefs.headings;
    // Extra decimals are used only when the time-step switch is exactly 1.
    d.rows = results::historyTableRows(historySlots(s), historyLengthOf(s),
                                       s.prefs.sw(files::kSwitchTimeStep) == 1);
    return d;
}

results::AnalysisInput analysisInput(const Session& s) {
    using namespace spec;
    results::AnalysisInput in;
    const sim::RunResult& run = s.calc.last;
    const sim::RunSummary& sum = run.summary;
    // num reads a spec cell as a number through base::val.
    auto num = [&s](CellRef c) { return base::val(s.specs.get(c.menu, c.spec)); };
    in.weightLb = num(kVehicleWeight);
    // A launch method of 0 marks a traction-limited launch. The clutch percent is kept as trimmed
    // text, not as a number.
    in.tractionLimited = num(kLaunchMethod) == 0;
    in.launchClutchText = base::trim(s.specs.get(kLaunchClutchPercent.menu, kLaunchClutchPercent.spec));
    in.userShiftRpms = num(kShiftPointsChoice) == 1;
    // The shift-RPM arrays are indexed by gear, and slot 0 is never written. The specs fill gears
    // 1 to 5; the computer's shift RPMs fill gears 1 to 6, and any other gear it returns is
    // ignored.
    for (int g = 1; g <= 5; ++g)
        in.shiftRpmSpec[static_cast<size_t>(g)] = num(shiftRpm(g));
    in.slicks = num(kTireConstruction) == 4;
    in.raceLengthCode = static_cast<int>(num(kTrackLength));
    in.peakHp = sum.peakHp;
    in.correctionFactor = sum.correctionFactor;
    in.rpmAtPeakHp = sum.rpmAtPeakHp;
    in.rpmAtPeakTorque = sum.rpmAtPeakTorque;
    in.topRpm = sum.endRpm;
    for (const auto& [gear, rpm] : sim::computerShiftRpms(s.specs, s.curveTable))
        if (gear >= 1 && gear <= 6) in.optimumShiftRpm[static_cast<size_t>(gear)] = rpm;
    in.converter = sum.converter;
    in.etS = sum.etS;
    in.mph = sum.mph;
    in.sixtyFtS = sum.sixtyFtS;
    in.clutchSlipS = sum.totalClutchSlipS;
    in.tireSpinS = sum.totalTireSpinS;
    in.powerLimitedS = sum.totalTractionLimitedS;
    in.lowestRpm = sum.minimumRpm;
    in.lowestRpmGear = sum.minimumRpmGear;
    // Notes are judged on the same run with the fixed arguments false and 0. Only the early 1-2
    // shift start is taken from them.
    const results::Notes notes = results::judgeNotes(results::notesInputFor(run, s.specs, false, 0));
    in.oneTwoShiftStartS = notes.earlyShiftStartS;
    // The rows are built the same way as the report's run table, from the run's trace, its code
    // and the race-length code.
    in.rows = results::runTableRows(run.trace, run.code, results::raceLengthCode(s.specs));
    return in;
}

} // namespace lw::app
