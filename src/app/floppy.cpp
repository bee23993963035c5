#include "app/floppy.h"

#include "app/preferences.h"
#include "files/logical_path.h"

namespace lw::app {

std::filesystem::path floppyFolder(const Session& session) {
    const auto dir = session.programFolder / (session.prefs.sw(kSwitchFloppyDrive) == 1 ? "B" : "A");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path{};
}

files::SaveResult saveVehicleToFloppy(Session& session, Prompter& prompter) {
    const auto root = floppyFolder(session);
    if (!root.empty()) {
        // A library vehicle keeps its folder on the disk, as it had in the library.
        const auto parts = files::logicalComponents(session.current.displayName);
        if (parts.size() > 1) {
            std::error_code ec;
            std::filesystem::create_directories(files::resolve(root, parts.front()), ec);
        }
    }
    return files::saveToFloppy(session, prompter, root);
}

} // namespace lw::app
