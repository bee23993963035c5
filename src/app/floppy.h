// The floppy-drive commands of the File menu read and write two folders of the program folder, "A" and
// "B" (preference switch 12 picks one), so a racer can carry vehicles to another machine on any disk.
#pragma once

#include <filesystem>
#include <string>

#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "files/vehicle_file.h"

namespace lw::app {

// The folder standing for the chosen floppy drive, created when missing; empty when it cannot be made.
std::filesystem::path floppyFolder(const Session& session);

// Saves the current vehicle to the floppy folder under its display name (FOLDER\NAME keeps its folder,
// which is created on the disk when missing); an existing file is replaced only after asking.
app::SaveResult saveVehicleToFloppy(Session& session, base::Prompter& prompter);

// What the racer is told after a save to the floppy folder: where the copy is.
std::string floppySavedText(const std::filesystem::path& target);

} // namespace lw::app
