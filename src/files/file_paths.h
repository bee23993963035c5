// Path helpers of the vehicle file family: the names shown to the user (display name, base name,
// parent folder) and the mapping of paths stored in files, which may come from another computer or
// from Windows, onto folders under the current data root.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lw::files {

// Splitting a stored path at its last separator ('\' or '/'): everything before it, and after it.
std::string folderPart(std::string_view path);
std::string fileNamePart(std::string_view path);
// The file name up to its first "." or, without a ".", its first 8 characters.
std::string baseNamePart(std::string_view path);
// The name between the last two separators ("" when there is only one component).
std::string parentFolderPart(std::string_view path);

// The path written Windows-style: native separators turned into backslashes.
std::string toStoredForm(const std::filesystem::path& path);

// The vehicle library folder of a data root (LWPFiles, matched ignoring case).
std::filesystem::path libraryFolder(const std::filesystem::path& dataRoot);

// Display name of a vehicle path: relative to the library folder, upper case, backslash-separated
// ("EXAMPLES\STOCK35"); the file name alone in upper case when the path lies elsewhere.
std::string displayName(const std::filesystem::path& dataRoot, const std::filesystem::path& vehiclePath);

// The parent-folder name of a vehicle path ("EXAMPLES" for ...\LWPFiles\EXAMPLES\STOCK35).
std::string parentFolderName(const std::filesystem::path& vehiclePath);

// The vehicle used when no path is known: <data root>\LWPFiles\My-Cars\Untitled.
std::filesystem::path untitledVehiclePath(const std::filesystem::path& dataRoot);

// Maps a vehicle path stored in a file onto this machine. A path that names a LWPFiles folder
// (either separator, any case, any drive) is re-rooted under the data root's library, never leaving
// it; another absolute native path is kept; anything else (empty, relative, another drive) gives the
// untitled vehicle.
std::filesystem::path mapStoredVehiclePath(std::string_view stored, const std::filesystem::path& dataRoot);

// True when name can be joined to a folder without leaving it: one non-empty path component, not
// "." or "..", without '/', '\', ':' or control characters. Engine, dial-in and throttle-stop names
// arrive from files, so every save or read path built from one checks it first.
bool isSafeFileName(std::string_view name);

} // namespace lw::files
