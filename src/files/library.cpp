#include "files/library.h"

#include <algorithm>
#include <cctype>

#include "app/prompter.h"
#include "app/session.h"
#include "files/file_paths.h"
#include "files/logical_path.h"
#include "files/name_rule.h"
#include "sim/power_curve.h"
#include "spec/catalogue.h"
#include "spec/text_number.h"

namespace lw::files {

using spec::equalsIgnoreCase;
using spec::kMenuEngine;
using spec::kMenuTransmission;
using spec::kMenuVehicle;

namespace {

std::string crs(int n) {
    return std::string(static_cast<size_t>(n), app::kCr);
}

const std::string kItem(kItemWord);
const std::string kGroup(kGroupWord);

Listing listEntries(const std::filesystem::path& dir, bool folders) {
    Listing l;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return l;
    std::filesystem::directory_iterator it(dir, ec), end;
    if (ec) return l;
    for (; it != end; it.increment(ec)) {
        if (ec) return Listing{};
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code e2;
        const bool isDir = it->is_directory(e2);
        if (isDir == folders) l.names.push_back(name);
    }
    std::sort(l.names.begin(), l.names.end(), [](const std::string& a, const std::string& b) {
        return lessIgnoringCase(a, b) || (!lessIgnoringCase(b, a) && a < b);
    });
    l.ok = true;
    return l;
}

// A comment as one text with CR line breaks and no trailing break.
std::string commentText(const std::string& stored) {
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') {
            out += app::kCr;
            ++i;
        } else if (stored[i] == '\n') {
            out += app::kCr;
        } else {
            out += stored[i];
        }
    }
    while (!out.empty() && out.back() == app::kCr)
        out.pop_back();
    return out;
}

std::string methodWord(const PreviewTable& t) {
    const int method = sim::curveMethod(t.cells.value(kMenuEngine, 0), t.cells.value(kMenuEngine, 14));
    if (method == 2) return "full curve";
    if (method == 1) return "Pk Tq && HP";
    return "Pk HP";
}

std::string hpLine(const PreviewTable& t) {
    const int method = sim::curveMethod(t.cells.value(kMenuEngine, 0), t.cells.value(kMenuEngine, 14));
    if (method == 2) {
        // The highest HP of the table and the RPM it comes at.
        int best = -1;
        for (int r = 0; r < spec::kCurveRows; ++r) {
            const std::string& hp = t.curve.cell(r, spec::PowerCurveTable::kHp);
            if (spec::trim(hp).empty()) continue;
            if (best < 0 || spec::val(hp) > spec::val(t.curve.cell(best, spec::PowerCurveTable::kHp)))
                best = r;
        }
        if (best < 0) return " HP @ ";
        return spec::trim(t.curve.cell(best, spec::PowerCurveTable::kHp)) + " HP @ " +
               spec::trim(t.curve.cell(best, spec::PowerCurveTable::kRpm));
    }
    return t.cells.get(kMenuEngine, 4) + " HP @ " + t.cells.get(kMenuEngine, 5);
}

int gearCount(const PreviewTable& t) {
    int n = 0;
    for (int g = 1; g <= 6; ++g) {
        if (t.cells.value(spec::gearRatio(g)) == 0) break;
        ++n;
    }
    return n;
}

std::string driveWord(double v) {
    if (v == 0) return "Rear Whl Drv";
    if (v == 1) return "Frnt Whl Drv";
    if (v == 2) return "All Whl Drv";
    return "Motorcycle";
}

std::string padded(const std::string& s, size_t width) {
    return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

std::string errorText(const std::error_code& ec) {
    return ec.message();
}

} // namespace

std::filesystem::path vehicleLibrary(const app::Session& session) {
    return libraryFolder(session.dataRoot.empty() ? session.programFolder : session.dataRoot);
}

std::string pluralOf(std::string_view word) {
    if (!word.empty() && (word.back() == 'y' || word.back() == 'Y'))
        return std::string(word.substr(0, word.size() - 1)) + "ies";
    return std::string(word) + "s";
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

Listing listFolders(const std::filesystem::path& dir) {
    return listEntries(dir, true);
}

Listing listFiles(const std::filesystem::path& dir) {
    return listEntries(dir, false);
}

Listing listLibraryFolder(const std::filesystem::path& library, const std::string& folder,
                          app::Prompter& prompter) {
    if (isSafeFileName(folder)) {
        std::filesystem::path dir = findIgnoringCase(library, folder);
        if (dir.empty()) dir = library / folder;
        Listing l = listFiles(dir);
        if (l.ok) return l;
        if (applyNameRuleSilent(folder) == folder) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            l = listFiles(dir);
            if (l.ok) return l;
        }
    }
    prompter.message("This " + kGroup + " Name (folder or directory name) is not valid:" + crs(2) + "      " +
                     (library / folder).string() + crs(2) + "Choose another.");
    return Listing{};
}

bool offerDefaultFileLocation(app::Session& session, app::Prompter& prompter) {
    if (session.prefs.sw(app::kSwitchAlternateLocation) == 0) return false;
    const app::Answer a =
        prompter.ask(app::Prompt{"Errors Encountered",
                                 "Errors are being encountered, possibly because you have selected to NOT "
                                 "use the Default File Location." +
                                     crs(2) + "Do you want to return to using the Default File Location?",
                                 app::Buttons::YesNo, app::Icon::None, 1});
    if (a != app::Answer::Yes) return false;
    session.dataRoot = session.programFolder;
    session.prefs.switches[app::kSwitchAlternateLocation] = 0;
    app::writePreferences(session.programFolder, session.prefs);
    return true;
}

int indexOfIgnoringCase(const std::vector<std::string>& names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoreCase(names[i], name)) return static_cast<int>(i);
    return -1;
}

// ---- Texts ------------------------------------------------------------------------------------------------

std::string kindWord(FileKind kind) {
    switch (kind) {
    case FileKind::Vehicle:
        return "Vehicle";
    case FileKind::DialIn:
        return "Dial In";
    case FileKind::ThrottleStop:
        return "Throttle Stop";
    case FileKind::Engine:
        return "Engine";
    case FileKind::RacingClutch:
        return "Racing Centrifugal Clutch";
    }
    return {};
}

std::string libraryCaption() {
    return "Open " + kItem + " File";
}

std::string countText(size_t count, std::string_view word) {
    return spec::plain(static_cast<double>(count)) + " " + std::string(word) + "s in Library";
}

std::string libraryTip() {
    return "Tip: Single click on a " + kItem +
           " name to 'choose it' for possible Opening or Deleting. A "
           "'preview' of that " +
           kItem + " will be given in this frame.  Double click on a " + kItem +
           " name to immediately Open it without a preview.";
}

std::string folderTip() {
    return "Tip:  Click on a different " + kGroup + " name to display all the vehicles saved under that " +
           kGroup + " Name";
}

std::string chosenFileText(std::string_view name) {
    return "Chosen File: " + std::string(name);
}

std::string kindListCaption(FileKind kind, bool exampleEngines) {
    return (exampleEngines ? "Open Example " : "Open ") + kindWord(kind) + " File";
}

std::string kindListTip(FileKind kind) {
    const std::string k = kindWord(kind);
    return "Tip: Single click on a " + k +
           " name to 'choose it' for possible Retrieving or Deleting. A "
           "'preview' of that " +
           k + " will be given in this frame.  Double click on a " + k +
           " name to immediately Open it without a preview.";
}

std::string chosenKindFileText(FileKind kind, std::string_view name) {
    return "Chosen " + kindWord(kind) + " File: " + std::string(name);
}

// ---- Preview texts ----------------------------------------------------------------------------------------

std::vector<std::string> engineLines(const PreviewTable& t) {
    return {"CID: " + t.cells.get(kMenuEngine, 1), hpLine(t), "    " + methodWord(t)};
}

PreviewText vehiclePreview(const PreviewTable& t, std::string_view formatTag) {
    PreviewText p;
    p.heading = "Preview: " + std::string(formatTag);
    p.left = engineLines(t);
    p.left.push_back(spec::fmt(static_cast<double>(gearCount(t)), "#") + " Speed");
    const double launch = t.cells.value(spec::kLaunchDevice);
    const bool manual = launch < 3 || (launch == 5 && t.cells.value(spec::kLaunchExampleFlag) == 1);
    p.left.push_back(std::string(manual ? "Manl" : "Auto") + " Trans");
    p.right = {"Wt: " + t.cells.get(kMenuVehicle, 0), "Axle Ratio: " + t.cells.get(kMenuVehicle, 1),
               driveWord(t.cells.value(kMenuVehicle, 6)), "Frnt Area: " + t.cells.get(kMenuVehicle, 13),
               "Drag Coef: " + t.cells.get(kMenuVehicle, 14)};
    p.comment = commentText(t.comments[kVehicleComment]);
    return p;
}

PreviewText kindPreview(FileKind kind, const PreviewTable& t, std::string_view formatTag) {
    if (kind == FileKind::Vehicle) return vehiclePreview(t, formatTag);
    PreviewText p;
    p.comment = commentText(t.comments[static_cast<size_t>(ownCommentSlot(kind))]);
    const auto& c = t.cells;
    switch (kind) {
    case FileKind::Engine:
        p.heading = "Preview: " + std::string(formatTag);
        p.left = engineLines(t);
        break;
    case FileKind::ThrottleStop: {
        const int m = spec::kMenuThrottleStop;
        p.heading = "Preview: ";
        p.left = {"Prvs Run 1: ", "   Baro: " + c.get(m, 0), "   Temp: " + c.get(m, 1),
                  "   T/S: " + c.get(m, 6), "   ET: " + c.get(m, 8)};
        p.right = {"Prvs Run 2: ", "   Baro: " + c.get(m, 20), "   Temp: " + c.get(m, 21),
                   "   T/S: " + c.get(m, 26), "   ET: " + c.get(m, 28)};
        break;
    }
    case FileKind::DialIn: {
        const int m = spec::kMenuDialIn;
        p.heading = "Preview: ";
        p.left = {"Previous Run: ", "   Baro: " + c.get(m, 0), "   Temp: " + c.get(m, 1),
                  "   60 ft: " + c.get(m, 7), "   ET: " + c.get(m, 8)};
        p.right = {"Predicted Run: ", "   Baro: " + c.get(m, 9), "   Temp: " + c.get(m, 10)};
        break;
    }
    default:
        p.heading = "Preview: ";
        break;
    }
    return p;
}

std::string previewBlock(const PreviewText& p, size_t columnWidth) {
    std::string out = p.heading + app::kCr;
    const size_t rows = std::max(p.left.size(), p.right.size());
    for (size_t i = 0; i < rows; ++i) {
        const std::string l = i < p.left.size() ? p.left[i] : std::string();
        const std::string r = i < p.right.size() ? p.right[i] : std::string();
        out += app::kCr + (r.empty() ? l : padded(l, columnWidth) + r);
    }
    if (!p.comment.empty()) out += std::string(2, app::kCr) + p.comment;
    return out;
}

// ---- Vehicle library --------------------------------------------------------------------------------------

std::string chooseFirstText(std::string_view verb) {
    return "You must choose (click on) a " + kItem + " before you can " + std::string(verb) + " it.";
}

std::string chooseFolderFirstText() {
    return "You must choose (click on) a " + kGroup + " before you can open a " + kItem + ".";
}

app::Prompt openOverChangesQuestion(const std::string& displayName) {
    return app::Prompt{"Update Current File before Opening New " + kItem,
                       "Save your changes to " + displayName + " ?" + crs(2) + "Changes you have made to " +
                           displayName +
                           " since you Opened it will be lost unless you save them now by clicking on Yes.",
                       app::Buttons::YesNoCancel, app::Icon::Question, 1};
}

bool openLibraryVehicle(app::Session& session, app::Prompter& prompter, const std::string& folder,
                        const std::string& name) {
    if (name.empty()) {
        prompter.message(chooseFirstText("open"));
        return false;
    }
    if (folder.empty()) {
        prompter.message(chooseFolderFirstText());
        return false;
    }
    if (!isSafeFileName(folder) || !isSafeFileName(name)) return false;
    const std::filesystem::path dir = resolve(vehicleLibrary(session), folder);
    return readVehicleFile(session, prompter, FileKind::Vehicle, ReadMode::ChosenFile, resolve(dir, name));
}

bool deleteLibraryVehicle(app::Session& session, app::Prompter& prompter, const std::string& folder,
                          const std::string& name) {
    if (name.empty()) {
        prompter.message(chooseFirstText("delete"));
        return false;
    }
    const app::Answer a = prompter.ask(
        app::Prompt{"Delete a " + kItem,
                    "Permanently delete " + kItem + " " + crs(2) + "    " + name + crs(2) + "From " + kGroup +
                        crs(2) + "    " + folder + " !" + crs(2) + "If you are not sure, choose No.",
                    app::Buttons::YesNo, app::Icon::Warning, 2});
    if (a != app::Answer::Yes) return false;
    if (!isSafeFileName(folder) || !isSafeFileName(name)) return false;
    const std::filesystem::path file = resolve(resolve(vehicleLibrary(session), folder), name);
    std::error_code ec;
    if (!std::filesystem::remove(file, ec)) {
        prompter.message(ec ? errorText(ec) : "No " + kItem + " selected to delete");
        return false;
    }
    return true;
}

int selectionAfterDelete(int deletedIndex, size_t remaining) {
    if (remaining == 0) return -1;
    return std::clamp(deletedIndex - 1, 0, static_cast<int>(remaining) - 1);
}

// ---- File lists of the other kinds ------------------------------------------------------------------------

std::string currentKindName(const app::Session& session, FileKind kind) {
    switch (kind) {
    case FileKind::Vehicle:
        return session.current.displayName;
    case FileKind::DialIn:
        return session.current.dialInFile;
    case FileKind::ThrottleStop:
        return session.current.throttleStopFile;
    case FileKind::Engine:
        return session.current.engineFile;
    case FileKind::RacingClutch:
        return {};
    }
    return {};
}

bool openKindFile(app::Session& session, app::Prompter& prompter, FileKind kind,
                  const std::filesystem::path& chosen, const std::function<bool()>& saveCurrent) {
    const bool ask = kind == FileKind::DialIn || kind == FileKind::ThrottleStop ||
                     (kind == FileKind::Vehicle && session.specsChanged);
    if (ask) {
        const std::string k = kindWord(kind);
        const std::string current = currentKindName(session, kind);
        const app::Answer a = prompter.ask(app::Prompt{
            "Update Current File before Retrieving New " + k,
            "Save your changes to " + current + " ?" + crs(2) + "Changes you have made to " + current +
                " since you retrieved it will be lost unless you save them now by clicking on Yes.",
            app::Buttons::YesNoCancel, app::Icon::Question, 1});
        if (a == app::Answer::Cancel) return false;
        // Reading over unsaved changes the user wanted kept would lose them: no save, no read.
        if (a == app::Answer::Yes && !(saveCurrent && saveCurrent())) return false;
    }
    return readVehicleFile(session, prompter, kind, ReadMode::ChosenFile, chosen);
}

bool deleteKindFile(app::Prompter& prompter, FileKind kind, const std::filesystem::path& folder,
                    const std::string& name) {
    const std::string k = kindWord(kind);
    if (name.empty()) {
        prompter.message("No " + k + " selected to delete");
        return false;
    }
    const app::Answer a = prompter.ask(app::Prompt{
        "Delete a " + k, "Permanently delete " + name + " !" + crs(2) + "If you are not sure, choose No.",
        app::Buttons::YesNo, app::Icon::Warning, 2});
    if (a != app::Answer::Yes || !isSafeFileName(name)) return false;
    std::error_code ec;
    if (!std::filesystem::remove(resolve(folder, name), ec)) {
        if (ec) prompter.message(errorText(ec));
        return false;
    }
    return true;
}

std::string nameBoxDefault(const app::Session& session, FileKind kind) {
    if (kind == FileKind::RacingClutch) return "Racing Cent Clutch";
    return currentKindName(session, kind);
}

namespace {

// Existence test and the replace question of both save screens.
SaveOutcome confirmTarget(app::Prompter& prompter, const std::string& word,
                          const std::filesystem::path& path) {
    const Existence e = testExistence(path, prompter);
    if (e == Existence::InvalidName) return SaveOutcome::StayOpen;
    if (e == Existence::Exists) {
        const app::Answer a = prompter.ask(app::Prompt{
            word + " Name Already Exists",
            "This " + word + " file already exists.  Do you want to replace it with the current " +
                std::string(" specs"),
            app::Buttons::YesNoCancel, app::Icon::Warning, 1});
        if (a == app::Answer::Cancel) return SaveOutcome::Close;
        if (a == app::Answer::No) return SaveOutcome::StayOpen;
    }
    return SaveOutcome::Saved;
}

bool refusedName(const std::string& accepted) {
    return accepted.empty() || accepted == kForbiddenNameMarker;
}

} // namespace

SaveOutcome saveKindAs(app::Session& session, app::Prompter& prompter, FileKind kind,
                       const std::string& typed) {
    const std::string k = kindWord(kind);
    const std::string name = applyNameRule(typed, k, prompter);
    if (refusedName(name)) return SaveOutcome::StayOpen;
    const std::filesystem::path folder = kindFolder(session, kind);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / name;
    const SaveOutcome confirmed = confirmTarget(prompter, k, path);
    if (confirmed != SaveOutcome::Saved) return confirmed;
    if (!saveVehicleFile(session, prompter, kind, SaveMode::ChosenName, path).ok)
        return SaveOutcome::StayOpen;
    switch (kind) {
    case FileKind::DialIn:
        session.current.dialInFile = name;
        break;
    case FileKind::ThrottleStop:
        session.current.throttleStopFile = name;
        break;
    case FileKind::Engine:
        session.current.engineFile = name;
        break;
    default:
        break;
    }
    return SaveOutcome::Saved;
}

// ---- Vehicle save screen ----------------------------------------------------------------------------------

std::string addNewFolderItem() {
    return "Add New " + kGroup;
}

std::string saveCaption() {
    return "Save a " + kItem + " File";
}

std::string saveExplanation() {
    return "Enter a New " + kItem + " Name and click on OK.  The current " + kItem +
           " name is given should you choose to modify it slightly for the new name.  Use the Delete key to "
           "erase the name if you want a completely new name." +
           crs(2) + "If you want to save the Vehicle under a different " + kGroup +
           " name, click on the down arrow button and select one.  Select the top choice of 'Add New " +
           kGroup + "' and you will be asked for a new " + kGroup + " name to add to the list of " +
           pluralOf(kGroup) + ".";
}

std::string saveDefaultFolder(const std::string& currentFolder) {
    return equalsIgnoreCase(currentFolder, "examples") ? std::string("My-Cars") : currentFolder;
}

std::optional<std::string> addNewFolder(const std::filesystem::path& library, const std::string& typed,
                                        app::Prompter& prompter) {
    const std::string name = applyNameRule(typed, kGroup, prompter);
    if (refusedName(name)) return std::nullopt;
    // "." and ".." pass the name rule but would name the library itself or leave it.
    if (!isSafeFileName(name) || spec::trim(name).empty()) {
        prompter.message(invalidFileNameText(), "Invalid File Name", app::Icon::Warning);
        return std::nullopt;
    }
    if (!findIgnoringCase(library, name).empty()) {
        prompter.message("This " + kGroup + " Name already exists.");
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(library / name, ec);
    if (ec) {
        prompter.message("Can't find this folder (directory):" + crs(2) + (library / name).string());
        return std::nullopt;
    }
    return name;
}

SaveOutcome saveVehicleAs(app::Session& session, app::Prompter& prompter, const std::string& typedName,
                          const std::string& folder, const std::vector<std::string>& folderChoices) {
    const std::string name = applyNameRule(spec::trim(typedName), kItem, prompter);
    if (refusedName(name)) return SaveOutcome::StayOpen;
    if (folder.empty() || folder == addNewFolderItem()) {
        prompter.message("You must choose a " + kGroup + " first.");
        return SaveOutcome::StayOpen;
    }
    if (equalsIgnoreCase(folder, "EXAMPLES")) {
        std::string text = "The program requires that you choose a different " + kGroup +
                           " Name than 'EXAMPLES'.  Mixing in your New Tests with the Examples provided with "
                           "the program may cause confusion in the future.";
        const bool onlyExamples =
            std::all_of(folderChoices.begin(), folderChoices.end(),
                        [](const std::string& f) { return equalsIgnoreCase(f, "EXAMPLES"); });
        if (onlyExamples)
            text += crs(2) + "Select 'Add New " + kGroup + "' from the top of the list of " +
                    pluralOf(kGroup) + " and enter a New " + kGroup + " Name.  " + kGroup +
                    " Names can also be other catagories, like Engine Families (SBChev, BBChev, etc.).";
        prompter.message(text, "", app::Icon::Critical);
        return SaveOutcome::StayOpen;
    }
    if (!isSafeFileName(folder)) {
        prompter.message(invalidFileNameText(), "Invalid File Name", app::Icon::Warning);
        return SaveOutcome::StayOpen;
    }
    const std::filesystem::path library = vehicleLibrary(session);
    std::filesystem::path dir = findIgnoringCase(library, folder);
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
    if (!saveVehicleFile(session, prompter, FileKind::Vehicle, SaveMode::ChosenName, path).ok)
        return SaveOutcome::StayOpen;
    return SaveOutcome::Saved;
}

} // namespace lw::files
