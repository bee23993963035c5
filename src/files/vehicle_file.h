// The vehicle file family: one plain-text layout for vehicles, engines, dial-in, throttle-stop and racing
// clutch settings, the working copy that carries the current vehicle between program runs, and the spec
// part of a test-history record: formatting, parsing and previews. Moving a file into or out of the
// session is app/vehicle_document.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/prompter.h"
#include "files/older_format.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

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
    OlderFormat olderFormat = OlderFormat::None;             // converted from an older program version
    std::optional<CubicInchQuestion> cubicInchQuestion;      // an older file without an engine size
    std::optional<std::array<std::string, 4>> storedWeather; // the weather its curve was measured in
    // Set when the file's comment blocks and trailer are not where its line count puts them (a line lost or
    // added among the values shifts every later value): what is wrong, for the message. Empty for a sound
    // file and for one that simply ends early.
    std::string damage;
};
using PreviewTable = VehicleFileContent;

// The bytes of a file (CR LF line ends). A comment's one trailing CR LF is not written again, so
// writing what was read gives the same bytes.
std::string formatVehicleFile(const VehicleFileContent& content);

enum class ParseStatus { CurrentFormat, OlderFormat, Rejected };

// Parses a file's bytes as the given kind. historyRecord skips the three history lines after the magic
// line. Never fails on short input: what is missing stays empty.
[[nodiscard]] ParseStatus parseVehicleFile(std::string_view bytes, FileKind kind, bool historyRecord,
                                           VehicleFileContent& out);

// True when line 1 is the magic of kind (only its first characters count).
bool hasMagic(std::string_view firstLine, FileKind kind);
// The kind whose magic line 1 carries, if any.
std::optional<FileKind> kindFromMagic(std::string_view firstLine);

// Standard places.
std::filesystem::path workingCopyPath(const std::filesystem::path& programFolder);
std::filesystem::path historyRecordPath(const std::filesystem::path& programFolder, std::string_view fileName,
                                        bool chainResults);
// No file of the family comes near this size; a larger one is refused before it is read.
inline constexpr std::uintmax_t kMaxVehicleFileBytes = 256 * 1024;
// The longest cell a file can hand to the program: more than any spec shows or any entry takes. A longer
// cell is cut when read, so a damaged file cannot make every later conversion and screen slow.
inline constexpr size_t kMaxCellChars = 255;

// A file's bytes parsed as kind; a missing or unreadable file reads as Rejected, with readError saying why
// it could not be read (empty when it was read and is no file of the family).
struct LoadedFile {
    ParseStatus status = ParseStatus::Rejected;
    VehicleFileContent content;
    std::string readError;
};
// The program's message for a file whose blocks are out of place.
std::string damagedFileText(const std::filesystem::path& path, const std::string& damage);
// The program's message for a file that could not be read.
std::string cannotReadText(const std::filesystem::path& path, const std::string& why);
[[nodiscard]] LoadedFile loadVehicleFile(FileKind kind, bool historyRecord,
                                         const std::filesystem::path& source);

// Reads a file into a preview table, leaving the session alone.
[[nodiscard]] bool previewVehicleFile(base::Prompter& prompter, FileKind kind,
                                      const std::filesystem::path& source, PreviewTable& out);

} // namespace lw::files
