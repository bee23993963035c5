// Where the engine program lives and how to find it: its editions, the configured choice, and the bounded
// search of the user's folders for its executable.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/configuration.h"

namespace lw::link {

constexpr int kCustomEdition = 4;

struct Edition {
    std::string_view caption;
    std::string_view executable;
    std::string_view defaultFolder;
    std::string_view windowTitle;
};
// Choices 0 to 3; the custom choice 4 has only its caption here.
const Edition& edition(int choice);

struct EngineProgramTarget {
    std::string executable;
    std::string folder; // as stored, ending with a backslash or slash
    std::string windowTitle;
};
// What choice c starts: an edition's executable and title with the stored folder (its default folder when
// none is stored), or the custom executable, folder and title.
EngineProgramTarget targetFor(const files::Configuration& config, int choice);
// The executable's path on this machine: a folder written with a drive letter or backslashes is read as a
// path under the root of this file system.
std::filesystem::path executablePath(const EngineProgramTarget& t);

// The custom choice's checks, or nothing when they pass.
std::optional<std::string> customExeNameRefusal(std::string_view executable);
inline constexpr std::string_view kCustomIncompleteText =
    "You must enter both the Program EXE Name and Program Icon Name for a valid Custom Configuration.";

// The questions and messages of the switch.
std::string programNotFoundText(std::string_view executable);
std::string lostProgramText(std::string_view title);
std::string notOnDriveText(std::string_view drive);

// Walks the folders under root depth first (folders in name order, never following a link to a folder) for
// files named name in any case, in folders that also hold a COMBO folder or a .kvn file: the engine
// program's own folder looks like that. onFolder gets each folder visited; cancel stops the walk. At most
// maxFolders folders are looked into.
struct SeekResult {
    std::vector<std::filesystem::path> hits;
    size_t foldersSeen = 0;
    bool cancelled = false;
    bool truncated = false; // stopped at maxFolders
};
SeekResult seekFile(const std::filesystem::path& root, std::string_view name, const std::atomic<bool>& cancel,
                    const std::function<void(const std::filesystem::path&)>& onFolder = {},
                    size_t maxFolders = 200000);

} // namespace lw::link
