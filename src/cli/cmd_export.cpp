// "launchwise export": a run's graph data (every channel against time) as a text table for spreadsheets,
// from the current run or an older entry of the test history.
#include <ostream>
#include <string>
#include <vector>

#include "app/session.h"
#include "app/startup.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "files/preferences.h"
#include "results/history_table.h"
#include "results/text_export.h"

namespace lw::cli {

// Picks one history slot, checks that it holds a run with a readable graph file, and writes every
// export item of that graph as headed rows, to standard output or to the --out file.
int cmdExport(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
              std::ostream& err) {
    bool current = false;
    int entry = -1;
    bool csv = false;
    std::string outFile;
    CommandParser parser("export");
    parser.flag("--current", current, "the current run (the newest history entry; the default)");
    parser.option("--history", entry, "history entry N (0 is the current run, 1 the one before)")
        .typeName("N")
        .nonNegative();
    parser.flag("--csv", csv, "comma-separated fields instead of columns 14 characters wide");
    parser.option("--out", outFile, "write to FILE instead of standard output").typeName("FILE");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    // --current only names the default, so giving it along with --history N is a contradiction
    // rather than a choice.
    if (current && entry >= 0) return parser.usageError("give --current or --history N, not both", err);

    app::Session session;
    if (!openProgramFolder(session, home, err)) return kExitUsage;
    base::LoggingPrompter prompter;
    // The session is started up first because the history length and the history entries below are
    // read from session.prefs and session.config.
    app::startUp(session, prompter);
    // entry stays -1 when --history is not given, and nonNegative keeps any given value at 0 or
    // above, so slot is never negative.
    const int slot = entry < 0 ? 0 : entry;
    const int length = files::historyLength(session.prefs);
    // With a history length of 5, entries 0 to 4 are accepted and --history 5 is a usage error
    // naming that range.
    if (slot >= length)
        return parser.usageError("the history keeps entries 0 to " + std::to_string(length - 1), err);

    const auto slots = results::entriesFromConfiguration(session.config);
    const results::HistoryEntry& e = slots[static_cast<size_t>(slot)];
    // A race length of 0 marks a history slot that holds no run, so there is no graph to export.
    if (e.raceLengthFt == 0) {
        err << "History entry " << slot << " is empty: calculate a run first (launchwise calc --history).\n";
        return kExitRefused;
    }
    const std::filesystem::path plt = results::historyGraphFile(session.programFolder, e);
    // An empty path means the entry names no graph file; readGraphFile is skipped, and both cases
    // end in the same not-found message.
    const auto graph = plt.empty() ? std::nullopt : results::readGraphFile(plt);
    if (!graph) {
        err << "The graph file of history entry " << slot << " (" << e.title << ") was not found.\n";
        return kExitRefused;
    }

    results::ExportOptions o;
    o.headings = true;
    o.commaSeparated = csv;
    o.graphData = true;
    o.rows = true;
    o.all = true;
    results::ExportData data;
    data.graphRows = graph->rows;
    // Every item exportItems lists is chosen by its index, so three items give the selection {0,
    // 1, 2}.
    std::vector<int> all;
    for (size_t i = 0; i < results::exportItems(o, data).size(); ++i)
        all.push_back(static_cast<int>(i));
    const std::string text = results::exportFileText(results::exportLines(o, all, data));
    // Without --out the text goes to standard output and nothing touches the disk.
    if (outFile.empty()) {
        out << text;
        return kExitOk;
    }
    std::string why;
    // The file is written with writeFileAtomic, which fills why on failure; that reason is printed
    // under the file name.
    if (!base::writeFileAtomic(outFile, text, &why)) {
        err << "The file " << outFile << " could not be written.\n" << why << "\n";
        return kExitRefused;
    }
    return kExitOk;
}

} // namespace lw::cli
