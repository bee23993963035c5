// Reading and writing the program's plain-text files: CR LF written, CR LF or LF accepted, and every
// write made safe by writing a temporary file beside the target and renaming it over the target.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lw::base {

// Lines of a text file without their line ends; nullopt when the file cannot be read.
[[nodiscard]] std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path);

// Whole file as bytes; nullopt when it cannot be read.
[[nodiscard]] std::optional<std::string> readBytes(const std::filesystem::path& path);

// Whole file as bytes, or nullopt with the reason in why (when given). Only a regular file is read: a folder,
// a pipe or a device is refused without waiting on it, as is a file larger than maxBytes (before reading).
// A read error part way through is a failure, never an exception.
[[nodiscard]] std::optional<std::string> readFile(const std::filesystem::path& path, std::string* why,
                                                  std::uintmax_t maxBytes = UINTMAX_MAX);

// Joins lines with CR LF, each line followed by CR LF.
std::string joinCrLf(const std::vector<std::string>& lines);

// Synced files are flushed to the disk before they replace the old file, so a power cut leaves the old or
// the new file, never an empty one. Fast skips the flush (still never half-written after a crash of the
// program) for files that can be made again: history records, their graph files, copies of delivered data.
enum class Durability { Synced, Fast };

// Writes bytes to a temporary file in the target's folder, checks every write and the close, then
// renames it over the target. On failure the old file stays as it was, the temporary file is removed
// and false is returned with a reason in error (when given).
// failedAtOpen (when given) tells a temporary file that could not even be created (a read-only folder, a
// name the system refuses) from one whose writing failed (a full disk, a file-size limit).
[[nodiscard]] bool writeFileAtomic(const std::filesystem::path& path, const std::string& bytes,
                                   std::string* error = nullptr, Durability durability = Durability::Synced,
                                   bool* failedAtOpen = nullptr);

// A process over its file-size limit is killed by a signal unless it ignores it; ignored, the write fails
// with "File too large" and is reported like any failed write. Called once at start.
void treatFileSizeLimitAsWriteError();

// True for a name writeFileAtomic gives its temporary files: "." + target name + ".tmp" + digits.
bool isTemporaryFileName(const std::string& name);

// Removes the temporary files writeFileAtomic left under folder (and its subfolders) when the program was
// killed mid-write, if older than minAge: a younger one may be another copy's write in progress. Returns
// how many were removed.
int removeStaleTemporaryFiles(const std::filesystem::path& folder,
                              std::chrono::seconds minAge = std::chrono::seconds(60));

} // namespace lw::base
