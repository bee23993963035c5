// The library's actions on the current vehicle: opening a library or kind file into the session, deleting
// a library vehicle, and saving the session's specs under a typed name, with their questions. The screens
// only pick names and show results.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "files/vehicle_file.h"

namespace lw::app {

struct Session;

// The vehicle library folder of the session (its data root, else the program folder).
std::filesystem::path vehicleLibrary(const app::Session& session);

// When the stored data root is in use (preference switch 14) and the library cannot be listed or a folder
// made: offers to go back to the program folder. True when the data root was reset (switch off, pref
// rewritten; a preference file that cannot be written is told through the prompter).
[[nodiscard]] bool offerDefaultFileLocation(app::Session& session, base::Prompter& prompter);

// Opens a library vehicle (data root's library + folder + name) into the session.
bool openLibraryVehicle(app::Session& session, base::Prompter& prompter, const std::string& folder,
                        const std::string& name);

// Opens a vehicle file named from outside the program (its command line, a file manager) as the library's
// Open does: over unsaved changes the Open question comes first. Yes saves through saveCurrent (the save
// screen) and opens the file only when it saved; Cancel opens nothing. The reader says why a file is not
// used.
bool openGivenVehicle(app::Session& session, base::Prompter& prompter, const std::filesystem::path& file,
                      const std::function<bool()>& saveCurrent);

// Asks and deletes a library vehicle; true when the file is gone.
bool deleteLibraryVehicle(app::Session& session, base::Prompter& prompter, const std::string& folder,
                          const std::string& name);

// The save-first question of an open: always for dial-in and throttle-stop files, for a vehicle when
// SpecsChanged. saveCurrent saves through the name box and says whether it saved. False when the user
// cancelled or the save did not happen (nothing is read then).
bool openKindFile(app::Session& session, base::Prompter& prompter, files::FileKind kind,
                  const std::filesystem::path& chosen, const std::function<bool()>& saveCurrent);

std::string currentKindName(const app::Session& session, files::FileKind kind);

// Name box: saves the current specs of the kind under a typed name in the kind's folder. True when saved.
enum class SaveOutcome { Saved, StayOpen, Close };
SaveOutcome saveKindAs(app::Session& session, base::Prompter& prompter, files::FileKind kind,
                       const std::string& typed);

std::string nameBoxDefault(const app::Session& session, files::FileKind kind);

// OK of the save screen. folder empty or the add-new item means none chosen. folderChoices are the real
// folders the list offers (for the EXAMPLES advice).
SaveOutcome saveVehicleAs(app::Session& session, base::Prompter& prompter, const std::string& typedName,
                          const std::string& folder, const std::vector<std::string>& folderChoices);

} // namespace lw::app
