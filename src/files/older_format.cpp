#include "files/older_format.h"

namespace lw::files {

bool convertOlderFormat(const std::vector<std::string>& lines, FileKind kind, VehicleFileContent& out) {
    (void)lines;
    (void)kind;
    (void)out;
    return false;
}

} // namespace lw::files
