/*
 * Carries out the vehicle library's file actions for a session: opening, deleting and saving
 * vehicle and kind files. Every open goes through readVehicleFile and every save through
 * saveVehicleFile. Before either, the code asks the user through the prompter and checks names
 * with the file rules. Paths are built under vehicleLibrary or kindFolder. The save screens share
 * one check order: name present, name rule, folder, existence, then the write. Their SaveOutcome
 * tells the screen whether to close, stay open or report success.
 */
#include "app/library_actions.h"

#include <system_error>

#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "files/file_paths.h"
#include "files/library.h"
#include "files/name_rule.h"
#include "files/preferences.h"

namespace lw::app {

namespace {

std::string errorText(const std::error_code& ec) {
    return ec.message();
}

// Builds n carriage returns to space message text; for example, crs(2) gives one blank line
// between paragraphs.
std::string crs(int n) {
    return std::string(static_cast<size_t>(n), base::kCr);
}

const std::string kItem(files::kItemWord);
const std::string kGroup(files::kGroupWord);

// A name is refused when applyNameRule gave back nothing or the forbidden-name marker.
bool refusedName(const std::string& accepted) {
    return accepted.empty() || accepted == files::kForbiddenNameMarker;
}

// OK on an empty name box says what is missing instead of doing nothing.
bool askedForName(const std::string& typed, const std::string& kindWord, base::Prompter& prompter) {
    // Only an all-blank name triggers the message. Any name with other text returns false so the
    // caller goes on to the name rule.
    if (!base::trim(typed).empty()) return false;
    // The article follows the word's first letter: "Engine" gives "an Engine Name". Only
    // upper-case vowels match.
    const bool vowel = !kindWord.empty() && std::string("AEIOU").find(kindWord[0]) != std::string::npos;
    prompter.message(std::string("You must enter ") + (vowel ? "an " : "a ") + kindWord +
                     " Name before you can Save these specs.");
    return true;
}

// files::Existence test and the replace question of both save screens.
SaveOutcome confirmTarget(base::Prompter& prompter, const std::string& word,
                          const std::filesystem::path& path) {
    // An invalid name keeps the box open without a further question here.
    const files::Existence e = files::testExistence(path, prompter);
    if (e == files::Existence::InvalidName) return SaveOutcome::StayOpen;
    if (e == files::Existence::Exists) {
        const base::Answer a = prompter.ask(base::Prompt{
            word + " Name Already Exists",
            "This " + word + " file already exists.  Do you want to replace it with the current " +
                std::string(" specs"),
            base::Buttons::YesNoCancel, base::Icon::Warning, 1});
        // Cancel closes the screen without saving, while No keeps it open so another name can be
        // typed; Yes falls through to Saved.
        if (a == base::Answer::Cancel) return SaveOutcome::Close;
        if (a == base::Answer::No) return SaveOutcome::StayOpen;
    }
    return SaveOutcome::Saved;
}

} // namespace

std::filesystem::path vehicleLibrary(const app::Session& session) {
    // An empty data root means the default location, so the library sits under the program folder.
    return files::libraryFolder(session.dataRoot.empty() ? session.programFolder : session.dataRoot);
}

bool offerDefaultFileLocation(app::Session& session, base::Prompter& prompter) {
    // With switch 14 off the default location is already in use, so there is nothing to offer and
    // no question is asked.
    if (session.prefs.sw(files::kSwitchAlternateLocation) == 0) return false;
    const base::Answer a =
        prompter.ask(base::Prompt{"Errors Encountered",
                                  "Errors are being encountered, possibly because you have selected to NOT "
                                  "use the Default File Location." +
                                      crs(2) + "Do you want to return to using the Default File Location?",
                                  base::Buttons::YesNo, base::Icon::None, 1});
    if (a != base::Answer::Yes) return false;
    // The session is switched before the preferences are written, so the result is true even when
    // the write fails.
    session.dataRoot = session.programFolder;
    session.prefs.switches[files::kSwitchAlternateLocation] = 0;
    // The session uses the default location from now on either way; a preference file that could not be
    // written is told, since the next start would read the stored location again.
    std::string why;
    if (!files::writePreferences(session.programFolder, session.prefs, &why))
        prompter.message("The preference file could not be written." + crs(1) + why);
    return true;
}

bool openLibraryVehicle(app::Session& session, base::Prompter& prompter, const std::string& folder,
                        const std::string& name) {
    // The missing name is reported before the missing folder, so only one message is ever shown.
    if (name.empty()) {
        prompter.message(files::chooseFirstText("open"));
        return false;
    }
    if (folder.empty()) {
        prompter.message(files::chooseFolderFirstText());
        return false;
    }
    // Folder or file names that fail the safe-name check return false with no message.
    if (!files::isSafeFileName(folder) || !files::isSafeFileName(name)) return false;
    const std::filesystem::path dir = base::resolve(vehicleLibrary(session), folder);
    return readVehicleFile(session, prompter, files::FileKind::Vehicle, ReadMode::ChosenFile,
                           base::resolve(dir, name));
}

bool openGivenVehicle(app::Session& session, base::Prompter& prompter, const std::filesystem::path& file,
                      const std::function<bool()>& saveCurrent) {
    if (session.specsChanged) {
        const base::Answer a = prompter.ask(files::openOverChangesQuestion(session.current.displayName));
        if (a == base::Answer::Cancel) return false;
        // Reading over changes the racer wanted kept would lose them: no save, no read.
        if (a == base::Answer::Yes && !(saveCurrent && saveCurrent())) return false;
    }
    std::error_code ec;
    // If the absolute path can't be formed, the path as given is read instead.
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    return readVehicleFile(session, prompter, files::FileKind::Vehicle, ReadMode::ChosenFile,
                           ec ? file : full);
}

bool deleteLibraryVehicle(app::Session& session, base::Prompter& prompter, const std::string& folder,
                          const std::string& name) {
    if (name.empty()) {
        prompter.message(files::chooseFirstText("delete"));
        return false;
    }
    // The default button is the second one (No), so a quick Enter does not delete.
    const base::Answer a = prompter.ask(base::Prompt{
        "Delete a " + kItem,
        "Permanently delete " + kItem + " " + crs(2) + "    " + name + crs(2) + "From " + kGroup + crs(2) +
            "    " + folder + " !" + crs(2) + "If you are not sure, choose No.",
        base::Buttons::YesNo, base::Icon::Warning, 2});
    if (a != base::Answer::Yes) return false;
    if (!files::isSafeFileName(folder) || !files::isSafeFileName(name)) return false;
    const std::filesystem::path file = base::resolve(base::resolve(vehicleLibrary(session), folder), name);
    std::error_code ec;
    // remove returns false without an error code when the file is already missing. That case gets
    // the "No item selected" text instead of a system message.
    if (!std::filesystem::remove(file, ec)) {
        prompter.message(ec ? errorText(ec) : "No " + kItem + " selected to delete");
        return false;
    }
    return true;
}

std::string currentKindName(const app::Session& session, files::FileKind kind) {
    // A racing clutch file has no current name in the session, so it and any value outside the
    // listed kinds give an empty string.
    switch (kind) {
    case files::FileKind::Vehicle:
        return session.current.displayName;
    case files::FileKind::DialIn:
        return session.current.dialInFile;
    case files::FileKind::ThrottleStop:
        return session.current.throttleStopFile;
    case files::FileKind::Engine:
        return session.current.engineFile;
    case files::FileKind::RacingClutch:
        return {};
    }
    return {};
}

bool openKindFile(app::Session& session, base::Prompter& prompter, files::FileKind kind,
                  const std::filesystem::path& chosen, const std::function<bool()>& saveCurrent) {
    // Dial-in and throttle-stop opens always ask, even with no changes. A vehicle asks only when
    // its specs changed, and engine and racing-clutch opens never ask.
    const bool ask = kind == files::FileKind::DialIn || kind == files::FileKind::ThrottleStop ||
                     (kind == files::FileKind::Vehicle && session.specsChanged);
    if (ask) {
        const std::string k = files::kindWord(kind);
        const std::string current = currentKindName(session, kind);
        const base::Answer a = prompter.ask(base::Prompt{
            "Update Current File before Retrieving New " + k,
            "Save your changes to " + current + " ?" + crs(2) + "Changes you have made to " + current +
                " since you retrieved it will be lost unless you save them now by clicking on Yes.",
            base::Buttons::YesNoCancel, base::Icon::Question, 1});
        if (a == base::Answer::Cancel) return false;
        // Reading over unsaved changes the user wanted kept would lose them: no save, no read.
        if (a == base::Answer::Yes && !(saveCurrent && saveCurrent())) return false;
    }
    return readVehicleFile(session, prompter, kind, ReadMode::ChosenFile, chosen);
}

std::string nameBoxDefault(const app::Session& session, files::FileKind kind) {
    // A racing clutch has no current name to offer, so the box starts with a fixed name.
    if (kind == files::FileKind::RacingClutch) return "Racing Cent Clutch";
    return currentKindName(session, kind);
}

SaveOutcome saveKindAs(app::Session& session, base::Prompter& prompter, files::FileKind kind,
                       const std::string& typed) {
    const std::string k = files::kindWord(kind);
    // The checks run in order, and the first failure keeps the box open: blank name, then the name
    // rule, then the existence question.
    if (askedForName(typed, k, prompter)) return SaveOutcome::StayOpen;
    const std::string name = files::applyNameRule(typed, k, prompter);
    if (refusedName(name)) return SaveOutcome::StayOpen;
    const std::filesystem::path folder = kindFolder(session, kind);
    std::error_code ec;
    // The kind's folder is made if missing. An error here is not checked; the existence test and
    // the save follow either way.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / name;
    const SaveOutcome confirmed = confirmTarget(prompter, k, path);
    if (confirmed != SaveOutcome::Saved) return confirmed;
    if (!saveVehicleFile(session, prompter, kind, SaveMode::ChosenName, path).ok)
        return SaveOutcome::StayOpen;
    // Only after a successful write does the session take the new name as its current dial-in,
    // throttle-stop or engine file. Vehicle and clutch saves leave these fields alone.
    switch (kind) {
    case files::FileKind::DialIn:
        session.current.dialInFile = name;
        break;
    case files::FileKind::ThrottleStop:
        session.current.throttleStopFile = name;
        break;
    case files::FileKind::Engine:
        session.current.engineFile = name;
        break;
    default:
        break;
    }
    return SaveOutcome::Saved;
}

SaveOutcome saveVehicleAs(app::Session& session, base::Prompter& prompter, const std::string& typedName,
                          const std::string& folder, const std::vector<std::string>& folderChoices) {
    if (askedForName(typedName, kItem, prompter)) return SaveOutcome::StayOpen;
    const std::string name = files::applyNameRule(base::trim(typedName), kItem, prompter);
    if (refusedName(name)) return SaveOutcome::StayOpen;
    // The add-new entry at the top of the folder list counts as no folder chosen.
    if (folder.empty() || folder == files::addNewFolderItem()) {
        prompter.message("You must choose a " + kGroup + " first.");
        return SaveOutcome::StayOpen;
    }
    // EXAMPLES is refused in any letter case.
    if (base::equalsIgnoreCase(folder, "EXAMPLES")) {
        std::string text = "The program requires that you choose a different " + kGroup +
                           " Name than 'EXAMPLES'.  Mixing in your New Tests with the Examples provided with "
                           "the program may cause confusion in the future.";
        // An empty choice list also counts as only EXAMPLES, since all_of is true on no elements.
        // In that case the advice on adding a new folder is appended.
        const bool onlyExamples =
            std::all_of(folderChoices.begin(), folderChoices.end(),
                        [](const std::string& f) { return base::equalsIgnoreCase(f, "EXAMPLES"); });
        if (onlyExamples)
            text += crs(2) + "Select 'Add New " + kGroup + "' from the top of the list of " +
                    files::pluralOf(kGroup) + " and enter a New " + kGroup + " Name.  " + kGroup +
                    " Names can also be other catagories, like Engine Families (SBChev, BBChev, etc.).";
        prompter.message(text, "", base::Icon::Critical);
        return SaveOutcome::StayOpen;
    }
    if (!files::isSafeFileName(folder)) {
        prompter.message(files::invalidFileNameText(), "Invalid File Name", base::Icon::Warning);
        return SaveOutcome::StayOpen;
    }
    const std::filesystem::path library = vehicleLibrary(session);
    // An existing folder that differs only in case is reused: typing "chevy" with "Chevy" present
    // saves into "Chevy". Only when none matches is the typed folder created.
    std::filesystem::path dir = base::findIgnoringCase(library, folder);
    if (dir.empty()) {
        dir = library / folder;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            prompter.message("Can't find this folder (directory):" + crs(2) + dir.string());
            return SaveOutcome::StayOpen;
        }
    }
    const std::filesystem::path path = dir / name;
    const SaveOutcome confirmed = confirmTarget(prompter, kItem, path);
    if (confirmed != SaveOutcome::Saved) return confirmed;
    if (!saveVehicleFile(session, prompter, files::FileKind::Vehicle, SaveMode::ChosenName, path).ok)
        return SaveOutcome::StayOpen;
    return SaveOutcome::Saved;
}

} // namespace lw::app
