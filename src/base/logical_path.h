// Logical paths are written Windows-style under the program folder ("\LWPFiles\EXAMPLES\"); this maps
// them onto the file system. Existing components are matched ignoring letter case, so delivered files
// are found whatever case they were written in; missing components keep the case given.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lw::base {

// Splits a logical path at backslashes and slashes, dropping empty, "." and ".." components, so the
// result never leaves root.
std::vector<std::string> logicalComponents(std::string_view logical);

// root joined with the logical path, each existing component matched case-insensitively.
std::filesystem::path resolve(const std::filesystem::path& root, std::string_view logical);

// The entry of dir whose name equals name ignoring case (an exact match wins); empty when none.
std::filesystem::path findIgnoringCase(const std::filesystem::path& dir, std::string_view name);

} // namespace lw::base
