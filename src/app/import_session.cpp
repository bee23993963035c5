/*
 * Records one data-logger file as a new History Log entry. It checks the import settings, the
 * file's size and its bytes, then stores the settings and locks the shared program folder. It then
 * builds the entry and its graph text, and saves the record before writing the entry list into the
 * configuration. A failure at any step returns at once with the reason in the outcome's message.
 * After the record is saved, a failed configuration save puts the old entry list back.
 */
#include "app/import_session.h"

#include <system_error>

#include "app/session.h"
#include "app/shared_folder.h"
#include "base/text_io.h"
#include "files/preferences.h"
#include "results/history_log.h"

namespace lw::app {

LoggerImportOutcome importLoggerRun(Session& s, base::Prompter& prompter, const std::filesystem::path& file,
                                    const link::ImportSettings& settings,
                                    const CalcPersistence* persistence) {
    LoggerImportOutcome out;
    if (auto refusal = link::importRefusal(settings)) {
        out.message = *refusal;
        return out;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The second check reuses ec, so a path whose size can be read but which is not a regular file
    // is still refused.
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        out.message = "The data logger file " + file.string() + " could not be read.";
        return out;
    }
    if (size > link::kMaxLoggerFileBytes) {
        // The size in MB comes from shifting off 20 bits, which rounds down: 5,242,880 bytes shows
        // as 5.
        out.message = "The data logger file " + file.string() + " is larger than any logger run (" +
                      std::to_string(size >> 20) + " MB) and was not imported.";
        return out;
    }
    const auto bytes = base::readBytes(file);
    if (!bytes) {
        out.message = "The data logger file " + file.string() + " could not be read.";
        return out;
    }
    const link::ImportedSamples imported = link::importLoggerRows(*bytes, settings);
    if (imported.keptRows == 0) {
        out.message = "The data logger file " + file.string() + " has no data lines after its column names.";
        return out;
    }
    std::string why;
    // A settings file that can't be written is only reported; the import goes on, and the settings
    // stay written even if a later step refuses the run.
    if (!link::writeImportSettings(s.programFolder, settings, &why))
        prompter.message("The import settings could not be saved." + std::string(1, base::kCr) + why);

    const std::string name = file.filename().string();
    // Another copy of the program may share the folder: its history comes in before the entry is added.
    base::FolderLock lock;
    if (!s.programFolder.empty()) lock = lockProgramFolder(s, &why);
    if (!s.programFolder.empty() && !lock.held()) {
        out.message = "The data logger file " + name + " was not added to the History Log." +
                      std::string(1, base::kCr) + why;
        return out;
    }
    // The slots are read only after the lock is taken, so entries another copy wrote to the shared
    // folder are included.
    std::vector<results::HistoryEntry> slots = results::entriesFromConfiguration(s.config);
    // From here on the code treats slots[0] as the run just appended, so its graph title and the
    // record both come from that slot.
    results::appendImportedRun(slots, files::historyLength(s.prefs), link::importedRun(settings, name));
    if (!settings.items[link::kGraphName].empty()) slots[0].graphTitle = settings.items[link::kGraphName];
    const results::HistoryEntry entry = slots[0];
    // The graph file's transmission field: a converter run names its clutch channels as the converter's.
    const std::string launchDevice = settings.items[link::kConverter] == "1" ? "3" : "1";
    const std::string plt = results::graphFileText(launchDevice, imported.samples, entry.summary, "");
    const CalcPersistence persist = persistence ? *persistence : defaultPersistence();
    // No entry without its record and graph file.
    if (persist.saveHistoryRecord && !persist.saveHistoryRecord(s, prompter, entry, plt)) {
        out.message = "The data logger file " + name + " was not added to the History Log.";
        return out;
    }
    // The old list is kept so a failed configuration save leaves the session's log unchanged, even
    // though the record is already written.
    const std::vector<results::HistoryEntry> before = results::entriesFromConfiguration(s.config);
    results::entriesToConfiguration(slots, s.config);
    if (persist.saveConfiguration && !persist.saveConfiguration(s, prompter)) {
        results::entriesToConfiguration(before, s.config);
        out.message = "The data logger file " + name + " was not added to the History Log.";
        return out;
    }
    // A failed working-copy save does not undo the import; its result is ignored.
    if (persist.saveWorkingCopy) (void)persist.saveWorkingCopy(s, prompter);
    out.ok = true;
    out.message = link::importDoneText(name);
    return out;
}

} // namespace lw::app
