// The vehicle file family: one plain-text layout for vehicles, engines, dial-in, throttle-stop and racing
// clutch settings, the working copy that carries the current vehicle between program runs, and the spec
// part of a test-history record. Pure formatting and parsing, plus the save and read operations that move
// a file into or out of the session.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::app {
struct Session;
class Prompter;
} // namespace lw::app

namespace lw::files {

enum class FileKind { Vehicle, DialIn, ThrottleStop, Engine, RacingClutch };

struct KindInfo {
    std::string_view magic;
    int firstCell; // global index range written, inclusive
    int lastCell;
    bool hasCurve;
    int commentBlocks;
    std::string_view folder; // kind folder under the program folder (the data root for vehicles)
    std::string_view word;   // as the file screens name the kind
};
const KindInfo& kindInfo(FileKind kind);

inline constexpr std::string_view kNotLaunchwiseFileText =
    "This is not a Launchwise Pro file, and can not be used by the program";

// Comment slots, in the order the vehicle kind writes its blocks. The other kinds use their own slot.
enum CommentSlot { kVehicleComment = 0, kDialInComment = 1, kThrottleStopComment = 2, kEngineComment = 3 };
int ownCommentSlot(FileKind kind);

struct HistoryLines {
    std::string et;
    std::string mph;
    std::string firstSplit;
    bool operator==(const HistoryLines&) const = default;
};

struct Trailer {
    std::string vehiclePath; // full path as stored
    std::string dialInFile;
    std::string throttleStopFile;
    std::string engineFile;
    bool operator==(const Trailer&) const = default;
};

// Everything one file of the family holds. Cells outside the kind's range stay empty. Also the preview
// table of the open screens: a preview never touches the session.
struct VehicleFileContent {
    FileKind kind = FileKind::Vehicle;
    std::optional<HistoryLines> history;
    spec::SpecTable cells;
    spec::PowerCurveTable curve;
    std::array<std::string, 4> comments; // CR LF after every line, as read back
    std::optional<Trailer> trailer;
    bool olderFormat = false; // converted from an older program version
};
using PreviewTable = VehicleFileContent;

// The bytes of a file (CR LF line ends). A comment's one trailing CR LF is not written again, so
// writing what was read gives the same bytes.
std::string formatVehicleFile(const VehicleFileContent& content);

enum class ParseStatus { CurrentFormat, OlderFormat, Rejected };

// Parses a file's bytes as the given kind. historyRecord skips the three history lines after the magic
// line. Never fails on short input: what is missing stays empty.
ParseStatus parseVehicleFile(std::string_view bytes, FileKind kind, bool historyRecord,
                             VehicleFileContent& out);

// True when line 1 is the magic of kind (only its first characters count).
bool hasMagic(std::string_view firstLine, FileKind kind);
// The kind whose magic line 1 carries, if any.
std::optional<FileKind> kindFromMagic(std::string_view firstLine);

// Standard places.
std::filesystem::path workingCopyPath(const std::filesystem::path& programFolder);
std::filesystem::path historyRecordPath(const std::filesystem::path& programFolder, std::string_view fileName,
                                        bool chainResults);
// The kind's folder: the data root's library for vehicles, else under the program folder.
std::filesystem::path kindFolder(const app::Session& session, FileKind kind);
// A file of the kind's folder (XENGINE for an example engine) named by a name that came from a file, a
// trailer or an example list; empty when the name could lead out of the folder.
std::filesystem::path kindFilePath(const app::Session& session, FileKind kind, std::string_view name,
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
SaveResult saveVehicleFile(app::Session& session, app::Prompter& prompter, FileKind kind, SaveMode mode,
                           const std::filesystem::path& chosenPath = {});

// A test-history record: a vehicle file with the entry's three history lines and the trailer, in
// LWHISTRY (ChainRes for chain results). For a single run the caller hands in the writer of the
// record's graph companion, which is called with the record's path once the record is written.
struct HistoryRecordRequest {
    std::string fileName;
    bool chainResults = false;
    HistoryLines lines;
    std::function<bool(const std::filesystem::path& recordPath)> writeGraphCompanion;
};
SaveResult saveHistoryRecord(app::Session& session, app::Prompter& prompter,
                             const HistoryRecordRequest& request);

// Save to the floppy folder: floppyRoot plus the display name; an existing file is replaced only when the
// user says Yes. The current path and SpecsChanged do not change.
SaveResult saveToFloppy(app::Session& session, app::Prompter& prompter,
                        const std::filesystem::path& floppyRoot);

// ---- Reading ----------------------------------------------------------------------------------------------

enum class ReadMode { StartUp, ChosenFile, HistoryRecord };

// Reads a file of kind into the current specs. A file that is neither current nor an older format
// shows the program's message and leaves the session as it was. StartUp of a missing working copy is no
// error: the specs stay empty and the vehicle becomes My-Cars\Untitled.
bool readVehicleFile(app::Session& session, app::Prompter& prompter, FileKind kind, ReadMode mode,
                     const std::filesystem::path& source);

// Sets the current vehicle path and derives the display name and parent-folder name from it.
void setCurrentVehiclePath(app::Session& session, const std::filesystem::path& path);

// Start-up read of the working copy.
bool readWorkingCopy(app::Session& session, app::Prompter& prompter);

// Reads a file into a preview table, leaving the session alone.
bool previewVehicleFile(app::Prompter& prompter, FileKind kind, const std::filesystem::path& source,
                        PreviewTable& out);

} // namespace lw::files
