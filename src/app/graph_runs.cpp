/*
 * Builds the runs a graph shows. Run 0 always comes from the last calculation. With multiple
 * tests, the history slots are picked, stored back, and each picked entry's graph file is read
 * into a further run. Entries whose file is missing are reported one by one and skipped, and the
 * remaining runs are still returned.
 */
#include "app/graph_runs.h"

#include "app/history_actions.h"
#include "app/session.h"
#include "results/history_table.h"
#include "spec/catalogue.h"

namespace lw::app {

results::GraphRun currentGraphRun(const Session& s) {
    results::GraphRun r;
    r.legend = "Current Results   ";
    r.summary = s.calc.last.summary.summaryLine;
    r.comment = s.current.vehicleComment;
    r.transmissionType = s.specs.get(spec::kLaunchDevice);
    const auto& samples = s.calc.last.samples;
    // The last row is capped at the last index of the rows. For example, lastRow 50 with 40 rows
    // gives 39 and copies 40 rows; a negative lastRow or no rows copies none.
    const int n = std::min(samples.lastRow, static_cast<int>(samples.rows.size()) - 1);
    if (n >= 0) r.rows.assign(samples.rows.begin(), samples.rows.begin() + n + 1);
    return r;
}

std::vector<results::GraphRun> graphRuns(Session& s, base::Prompter& prompter, bool multipleTests) {
    std::vector<results::GraphRun> runs{currentGraphRun(s)};
    if (!multipleTests) return runs;
    auto slots = historySlots(s);
    const std::vector<int> picked = results::pickGraphSlots(slots, historyLengthOf(s));
    // The slots are stored back right after picking, so any change the picker made to them is kept
    // even when graph files are missing.
    storeHistorySlots(s, slots);
    for (int slot : picked) {
        const results::HistoryEntry& e = slots[static_cast<size_t>(slot)];
        const auto path = results::historyGraphFile(s.programFolder, e);
        const auto file = path.empty() ? std::nullopt : results::readGraphFile(path);
        if (!file) {
            // With no path, the message names the file as fileNumber plus ".plt".
            prompter.message(results::testNotFoundText(path.empty() ? e.fileNumber + ".plt" : path.string()));
            continue;
        }
        results::GraphRun r;
        // The graph title is preferred over the test title, and it is padded like the current
        // run's legend.
        r.legend = (e.graphTitle.empty() ? e.title : e.graphTitle) + "   ";
        r.summary = file->summary;
        r.comment = file->comment;
        r.transmissionType = file->transmissionType;
        r.rows = file->rows;
        runs.push_back(std::move(r));
    }
    return runs;
}

} // namespace lw::app
