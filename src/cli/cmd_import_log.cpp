// launchwise import-log FILE [--config CFG] [--json]: the run a data-logger file gives with the import
// settings (the program folder's saved ones unless a settings file is named): its columns and what each
// feeds, the thinning step, and the graph samples, without touching the history.
#include <ostream>

#include "app/program_folder.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/json_text.h"
#include "link/logger_import.h"

namespace lw::cli {

namespace {

// The graph data a column's assignment names: "time", "channel N", or "" for none.
std::string feedName(int assignment) {
    // The channel number is the assignment less one, so assignment 3 reads "channel 2"; any value
    // outside kTimeAssignment to kLastAssignment feeds nothing.
    if (assignment == link::kTimeAssignment) return "time";
    if (assignment > link::kTimeAssignment && assignment <= link::kLastAssignment)
        return "channel " + std::to_string(assignment - 1);
    return "";
}

} // namespace

// Works out the import settings (from --config, else the program folder's saved settings, else the
// defaults), reads the logger file within the size limit, imports its rows with those settings,
// and prints the columns with what each feeds, the thinning and the kept samples, as text or JSON.
int cmdImportLog(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                 std::ostream& err) {
    std::string file, config;
    bool json = false;
    CommandParser parser("import-log");
    const CommandParser::Option fileWord =
        parser.option("FILE", file, "a data-logger text file").typeName("");
    parser.option("--config", config, "an import settings file (importconfig.txt) to use");
    parser.flag("--json", json, "print JSON for scripts");
    parser.setWordsHint("give one logger file");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    if (!fileWord.given()) return parser.usageError("give one logger file", err);

    link::ImportSettings settings;
    // A named settings file is checked for size and name, and refused if unreadable; without one,
    // saved settings that cannot be read are passed over silently and default settings are used.
    if (!config.empty()) {
        const std::filesystem::path cfg(config);
        // The size check uses the logger file limit and runs before the name check and the read,
        // so an oversized or missing file is refused first.
        if (const auto fault = givenFileFault(config, link::kMaxLoggerFileBytes)) {
            err << *fault << "\n";
            return kExitRefused;
        }
        // The reader takes a program folder; a named file is read as its folder's settings file.
        if (cfg.filename() != link::importSettingsPath({}).filename()) {
            err << "Name the settings file importconfig.txt, as the program writes it.\n";
            return kExitUsage;
        }
        // The reader is handed the named file's folder, which is why the name had to match above.
        const auto read = link::readImportSettings(cfg.parent_path());
        if (!read) {
            err << "The import settings file " << config << " could not be read.\n";
            return kExitRefused;
        }
        settings = *read;
    } else if (const auto saved = link::readImportSettings(app::chooseProgramFolder(home))) {
        settings = *saved;
    }

    const std::filesystem::path source(file);
    // The logger file is read within kMaxLoggerFileBytes, with err passed in for the reason, and
    // it is read before the settings are checked for a refusal.
    const auto bytes = readGivenBytes(file, link::kMaxLoggerFileBytes, err);
    if (!bytes) return kExitRefused;
    if (const auto refusal = link::importRefusal(settings)) {
        err << *refusal << "\n";
        return kExitRefused;
    }
    // The separator item selects 1 only when it is exactly "1"; every other value selects 0.
    const int separator = settings.items[link::kSeparator] == "1" ? 1 : 0;
    const link::LoggerHeader header = link::readLoggerHeader(*bytes, separator);
    const link::ImportedSamples imported = link::importLoggerRows(*bytes, settings);
    // Refusing zero kept rows also keeps the text branch's front() and keptRows - 1 lookups within
    // the rows.
    if (imported.keptRows == 0) {
        err << "The data logger file " << file << " has no data lines after its column names.\n";
        return kExitRefused;
    }
    // The entry is built only for its title and summary; it is named after the file's base name,
    // and the history is not written.
    const results::HistoryEntry entry =
        results::entryForImport(link::importedRun(settings, source.filename().string()));
    // Columns beyond the end of the assignment list are read as assignment 0 instead of indexing
    // past it.
    const auto assignment = [&](size_t j) {
        return j < settings.assignments.size() ? settings.assignments[j] : 0;
    };

    if (json) {
        Json j;
        j["file"] = source.filename().string();
        j["title"] = entry.title;
        j["summary"] = entry.summary;
        Json cols = Json::array();
        for (size_t c = 0; c < header.columns.size(); ++c)
            cols.push_back({{"name", header.columns[c]}, {"feeds", feedName(assignment(c))}});
        j["columns"] = cols;
        j["dataLines"] = header.dataLines;
        j["step"] = imported.step;
        j["rows"] = imported.keptRows;
        Json rows = Json::array();
        // Only the first keptRows rows are printed, and each row drops its last value (end() - 1).
        for (int r = 0; r < imported.keptRows; ++r) {
            const auto& row = imported.samples.rows[static_cast<size_t>(r)];
            rows.push_back(Json(std::vector<double>(row.begin(), row.end() - 1)));
        }
        j["samples"] = rows;
        out << jsonText(j) << "\n";
        return kExitOk;
    }
    out << entry.title << "\n" << entry.summary << "\n\n";
    for (size_t c = 0; c < header.columns.size(); ++c) {
        const std::string feeds = feedName(assignment(c));
        out << "  " << header.columns[c] << " -> " << (feeds.empty() ? "(not used)" : feeds) << "\n";
    }
    // The count line reads, for example, "one in 4 kept" when the step is 4, followed by the
    // number of kept samples.
    out << "\n"
        << header.dataLines << " data lines, one in " << imported.step << " kept: " << imported.keptRows
        << " samples";
    const auto& first = imported.samples.rows.front();
    const auto& last = imported.samples.rows[static_cast<size_t>(imported.keptRows - 1)];
    // Column 0 of the first and last kept rows is printed with two decimals as the start and end
    // times in seconds.
    out << " from " << base::fmt(first[0], "0.00") << " s to " << base::fmt(last[0], "0.00") << " s\n";
    return kExitOk;
}

} // namespace lw::cli
