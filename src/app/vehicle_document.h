// The current vehicle as a document: saving the session's specs as a file of the vehicle family (same name,
// chosen name, working copy, floppy, test-history record) and reading a file into the session.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/prompter.h"
#include "files/vehicle_file.h"

namespace lw::app {

struct Session;

// The kind's folder: the data root's library for vehicles, else under the program folder.
std::filesystem::path kindFolder(const app::Session& session, files::FileKind kind);
// A file of the kind's folder (XENGINE for an example engine) named by a name that came from a file, a
// trailer or an example list; empty when the name could lead out of the folder.
std::filesystem::path kindFilePath(const app::Session& session, files::FileKind kind, std::string_view name,
                                   bool exampleEngine = false);

// ---- Saving -----------------------------------------------------------------------------------------------

enum class SaveMode { WorkingCopy, SameName, ChosenName };

struct SaveResult {
    bool ok = false;
    std::filesystem::path target;
};

// Saves the current specs as a file of kind. SameName targets the current vehicle path, or for the
// other kinds their current file name in their own folder (an example engine goes to ENGINE). On
// failure the old file stays, the program's message is shown and SpecsChanged keeps its value.
SaveResult saveVehicleFile(app::Session& session, base::Prompter& prompter, files::FileKind kind,
                           SaveMode mode, const std::filesystem::path& chosenPath = {});

// A test-history record: a vehicle file with the entry's three history lines and the trailer, in
// LWHISTRY (ChainRes for chain results). For a single run the caller hands in the writer of the
// record's graph companion, which is called with the record's path once the record is written.
struct HistoryRecordRequest {
    std::string fileName;
    bool chainResults = false;
    files::HistoryLines lines;
    std::function<bool(const std::filesystem::path& recordPath)> writeGraphCompanion;
};
SaveResult saveHistoryRecord(app::Session& session, base::Prompter& prompter,
                             const HistoryRecordRequest& request);

// Save to the floppy folder: floppyRoot plus the display name; an existing file is replaced only when the
// user says Yes. The current path and SpecsChanged do not change.
SaveResult saveToFloppy(app::Session& session, base::Prompter& prompter,
                        const std::filesystem::path& floppyRoot);

// ---- Reading ----------------------------------------------------------------------------------------------

enum class ReadMode { StartUp, ChosenFile, HistoryRecord };

// Reads a file of kind into the current specs. A file that is neither current nor an older format
// shows the program's message and leaves the session as it was. StartUp of a missing working copy is no
// error: the specs stay empty and the vehicle becomes My-Cars\Untitled.
[[nodiscard]] bool readVehicleFile(app::Session& session, base::Prompter& prompter, files::FileKind kind,
                                   ReadMode mode, const std::filesystem::path& source);

// Sets the current vehicle path and derives the display name and parent-folder name from it.
void setCurrentVehiclePath(app::Session& session, const std::filesystem::path& path);

// Start-up read of the working copy.
[[nodiscard]] bool readWorkingCopy(app::Session& session, base::Prompter& prompter);

} // namespace lw::app
