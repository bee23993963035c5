/*
 * Maps the floppy-drive preference to a folder "A" or "B" under the program folder and creates it.
 * Before saving the current vehicle there under its display name, it makes the vehicle's own
 * folder on the disk when the name has one.
 */
#include "app/floppy.h"

#include "app/vehicle_document.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "files/preferences.h"

namespace lw::app {

std::filesystem::path floppyFolder(const Session& session) {
    // Switch value 1 selects "B"; any other value selects "A".
    const auto dir = session.programFolder / (session.prefs.sw(files::kSwitchFloppyDrive) == 1 ? "B" : "A");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The path is checked after creation, and an empty path signals that the folder could not be
    // made.
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path{};
}

app::SaveResult saveVehicleToFloppy(Session& session, base::Prompter& prompter) {
    const auto root = floppyFolder(session);
    if (!root.empty()) {
        // A library vehicle keeps its folder on the disk, as it had in the library.
        const auto parts = base::logicalComponents(session.current.displayName);
        // Only a name with more than one logical component, such as FOLDER\NAME, gets its first
        // component created.
        if (parts.size() > 1) {
            std::error_code ec;
            std::filesystem::create_directories(base::resolve(root, parts.front()), ec);
        }
    }
    // When the root is empty, the empty path is still passed on.
    return app::saveToFloppy(session, prompter, root);
}

std::string floppySavedText(const std::filesystem::path& target) {
    return "The vehicle was saved to:" + std::string(2, base::kCr) + "      " + target.string();
}

} // namespace lw::app
