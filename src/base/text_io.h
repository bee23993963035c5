// Reading and writing the program's plain-text files: CR LF written, CR LF or LF accepted, and every
// write made safe by writing a temporary file beside the target and renaming it over the target.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lw::base {

// Lines of a text file without their line ends; nullopt when the file cannot be read.
[[nodiscard]] std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path);

// Whole file as bytes; nullopt when it cannot be read.
[[nodiscard]] std::optional<std::string> readBytes(const std::filesystem::path& path);

// Joins lines with CR LF, each line followed by CR LF.
std::string joinCrLf(const std::vector<std::string>& lines);

// Synced files are flushed to the disk before they replace the old file, so a power cut leaves the old or
// the new file, never an empty one. Fast skips the flush (still never half-written after a crash of the
// program) for files that can be made again: history records, their graph files, copies of delivered data.
enum class Durability { Synced, Fast };

// Writes bytes to a temporary file in the target's folder, checks every write and the close, then
// renames it over the target. On failure the old file stays as it was, the temporary file is removed
// and false is returned with a reason in error (when given).
[[nodiscard]] bool writeFileAtomic(const std::filesystem::path& path, const std::string& bytes,
                                   std::string* error = nullptr, Durability durability = Durability::Synced);

} // namespace lw::base
