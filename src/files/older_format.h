// Vehicle files of older program versions: recognised when a file lacks the current magic line and
// converted into the current layout, or rejected.
#pragma once

#include <string>
#include <vector>

#include "files/vehicle_file.h"

namespace lw::files {

// Converts the lines of an older file into out (olderFormat set). False rejects the file. No older
// layout is understood yet, so every such file is rejected.
[[nodiscard]] bool convertOlderFormat(const std::vector<std::string>& lines, FileKind kind,
                                      VehicleFileContent& out);

} // namespace lw::files
