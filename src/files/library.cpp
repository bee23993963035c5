/*
 * Lists library folders and files, builds the captions, tips and preview texts of the open and
 * save screens, deletes a chosen file and adds a new folder. One directory walk feeds both
 * listings: it keeps either sub-folders or files, skips names starting with a dot and sorts the
 * rest ignoring case. A preview is built in two steps: kindPreview or vehiclePreview fills a
 * PreviewText from a PreviewTable, then previewBlock joins it into one CR-separated text. Folder
 * and file names pass the name rule or isSafeFileName before anything is created or removed, and
 * refusals are reported through the Prompter.
 */
#include "files/library.h"

#include <algorithm>
#include <cctype>

#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "files/file_paths.h"
#include "files/name_rule.h"
#include "sim/power_curve.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"

namespace lw::files {

using base::equalsIgnoreCase;
using spec::kMenuEngine;
using spec::kMenuTransmission;
using spec::kMenuVehicle;

namespace {

// A run of n CR breaks; crs(2) ends a line and leaves one blank line in a message.
std::string crs(int n) {
    return std::string(static_cast<size_t>(n), base::kCr);
}

// String copies of the two screen words so texts can be joined with +; every caption and tip built
// from them follows kItemWord and kGroupWord.
const std::string kItem(kItemWord);
const std::string kGroup(kGroupWord);

Listing listEntries(const std::filesystem::path& dir, bool folders) {
    Listing l;
    std::error_code ec;
    // A missing path, or one that is no directory, gives an empty listing with ok false, the same
    // as a failure to open it.
    if (!std::filesystem::is_directory(dir, ec)) return l;
    std::filesystem::directory_iterator it(dir, ec), end;
    if (ec) return l;
    for (; it != end; it.increment(ec)) {
        // An error partway through discards what was read, so the caller gets ok false rather than
        // a partial list.
        if (ec) return Listing{};
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code e2;
        // An entry whose type cannot be read counts as no directory, so it lands in the file
        // listing.
        const bool isDir = it->is_directory(e2);
        if (isDir == folders) l.names.push_back(name);
    }
    // Case-insensitive order, with names that differ only in case put in plain byte order, so
    // "abc" and "ABC" always come out as ABC then abc whatever order the directory gives them in.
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
        // CR LF and a lone LF each become one kCr; any other character, a CR not followed by LF
        // included, is copied as it is.
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') {
            out += base::kCr;
            ++i;
        } else if (stored[i] == '\n') {
            out += base::kCr;
        } else {
            out += stored[i];
        }
    }
    // Trailing breaks are dropped, so a stored comment ending in CR LF CR LF shows with no blank
    // lines under it.
    while (!out.empty() && out.back() == base::kCr)
        out.pop_back();
    return out;
}

std::string methodWord(const PreviewTable& t) {
    // The method number comes from engine specs 0 and 14: 2 gives the full-curve word, 1 the peak
    // torque and HP word, anything else peak HP.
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
        // Blank HP cells are skipped, and a later row wins only with a strictly higher HP, so ties
        // keep the lower row: with 410 at row 3 and 410 at row 5 the line uses row 3's RPM.
        for (int r = 0; r < spec::kCurveRows; ++r) {
            const std::string& hp = t.curve.cell(r, spec::PowerCurveTable::kHp);
            if (base::trim(hp).empty()) continue;
            if (best < 0 || base::val(hp) > base::val(t.curve.cell(best, spec::PowerCurveTable::kHp)))
                best = r;
        }
        // A curve with no HP entered gives the bare " HP @ " text.
        if (best < 0) return " HP @ ";
        return base::trim(t.curve.cell(best, spec::PowerCurveTable::kHp)) + " HP @ " +
               base::trim(t.curve.cell(best, spec::PowerCurveTable::kRpm));
    }
    // The other methods read peak HP and its RPM straight from engine specs 4 and 5.
    return t.cells.get(kMenuEngine, 4) + " HP @ " + t.cells.get(kMenuEngine, 5);
}

int gearCount(const PreviewTable& t) {
    int n = 0;
    // Gears are counted from first upward and the count stops at the first zero ratio: ratios for
    // gears 1 to 4 and a zero for gear 5 give 4, whatever gear 6 holds.
    for (int g = 1; g <= 6; ++g) {
        if (t.cells.value(spec::gearRatio(g)) == 0) break;
        ++n;
    }
    return n;
}

// Values 0, 1 and 2 are named; any other value reads as a motorcycle.
std::string driveWord(double v) {
    if (v == 0) return "Rear Whl Drv";
    if (v == 1) return "Frnt Whl Drv";
    if (v == 2) return "All Whl Drv";
    return "Motorcycle";
}

std::string padded(const std::string& s, size_t width) {
    // Pads to width and always leaves at least one space: with width 22, a 3-character text gets
    // 19 spaces and a 25-character text gets one.
    return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

std::string errorText(const std::error_code& ec) {
    return ec.message();
}

} // namespace

std::string pluralOf(std::string_view word) {
    // Only a final y or Y becomes "ies"; every other word just gains "s".
    if (!word.empty() && (word.back() == 'y' || word.back() == 'Y'))
        return std::string(word.substr(0, word.size() - 1)) + "ies";
    return std::string(word) + "s";
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    // Compares byte by byte after tolower, so bytes outside the plain letters compare by their raw
    // value.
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
                          base::Prompter& prompter) {
    // A folder name that fails isSafeFileName is never turned into a path; it goes straight to the
    // message.
    if (isSafeFileName(folder)) {
        // An existing folder is found ignoring case; otherwise the name is joined to the library
        // as given.
        std::filesystem::path dir = base::findIgnoringCase(library, folder);
        if (dir.empty()) dir = library / folder;
        Listing l = listFiles(dir);
        if (l.ok) return l;
        // A folder that cannot be listed is created only when the silent name rule returns its
        // name unchanged, that is with no forbidden character and not too long; the listing is
        // then retried once.
        if (applyNameRuleSilent(folder) == folder) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            l = listFiles(dir);
            if (l.ok) return l;
        }
    }
    // Every failing path ends here, so the caller gets an empty listing with ok false after the
    // user is told.
    prompter.message("This " + kGroup + " Name (folder or directory name) is not valid:" + crs(2) + "      " +
                     (library / folder).string() + crs(2) + "Choose another.");
    return Listing{};
}

int indexOfIgnoringCase(const std::vector<std::string>& names, std::string_view name) {
    // An exact match is preferred over a case-insensitive one: with "abc" then "ABC" listed,
    // looking up "ABC" gives index 1 even though "abc" comes first.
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
    // The word only gains an "s" here, without going through pluralOf.
    return base::plain(static_cast<double>(count)) + " " + std::string(word) + "s in Library";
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
    // exampleEngines only changes the caption so it names the example list.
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
    // The gear count is formatted with "#" as a whole number.
    p.left.push_back(base::fmt(static_cast<double>(gearCount(t)), "#") + " Speed");
    p.left.push_back(std::string(spec::automaticForLibrary(t.cells) ? "Auto" : "Manl") + " Trans");
    // The right column reads vehicle specs 0, 1, 6, 13 and 14: weight, axle ratio, drive type,
    // frontal area and drag coefficient.
    p.right = {"Wt: " + t.cells.get(kMenuVehicle, 0), "Axle Ratio: " + t.cells.get(kMenuVehicle, 1),
               driveWord(t.cells.value(kMenuVehicle, 6)), "Frnt Area: " + t.cells.get(kMenuVehicle, 13),
               "Drag Coef: " + t.cells.get(kMenuVehicle, 14)};
    p.comment = commentText(t.comments[kVehicleComment]);
    return p;
}

PreviewText kindPreview(FileKind kind, const PreviewTable& t, std::string_view formatTag) {
    // Vehicles take the vehicle preview with its engine lines; every other kind starts from the
    // comment in its own slot.
    if (kind == FileKind::Vehicle) return vehiclePreview(t, formatTag);
    PreviewText p;
    p.comment = commentText(t.comments[static_cast<size_t>(ownCommentSlot(kind))]);
    const auto& c = t.cells;
    switch (kind) {
    // Only the engine heading carries the format tag; the throttle-stop and dial-in headings stay
    // "Preview: ".
    case FileKind::Engine:
        p.heading = "Preview: " + std::string(formatTag);
        p.left = engineLines(t);
        break;
    case FileKind::ThrottleStop: {
        // Two previous runs sit 20 specs apart in this menu: Baro, Temp, T/S and ET come from
        // specs 0, 1, 6 and 8 for the first run and 20, 21, 26 and 28 for the second.
        const int m = spec::kMenuThrottleStop;
        p.heading = "Preview: ";
        p.left = {"Prvs Run 1: ", "   Baro: " + c.get(m, 0), "   Temp: " + c.get(m, 1),
                  "   T/S: " + c.get(m, 6), "   ET: " + c.get(m, 8)};
        p.right = {"Prvs Run 2: ", "   Baro: " + c.get(m, 20), "   Temp: " + c.get(m, 21),
                   "   T/S: " + c.get(m, 26), "   ET: " + c.get(m, 28)};
        break;
    }
    case FileKind::DialIn: {
        // The previous run uses specs 0, 1, 7 and 8; the predicted run shows only its barometer
        // and temperature from specs 9 and 10.
        const int m = spec::kMenuDialIn;
        p.heading = "Preview: ";
        p.left = {"Previous Run: ", "   Baro: " + c.get(m, 0), "   Temp: " + c.get(m, 1),
                  "   60 ft: " + c.get(m, 7), "   ET: " + c.get(m, 8)};
        p.right = {"Predicted Run: ", "   Baro: " + c.get(m, 9), "   Temp: " + c.get(m, 10)};
        break;
    }
    // Any other kind, the racing clutch among them, gets only the heading and its comment.
    default:
        p.heading = "Preview: ";
        break;
    }
    return p;
}

std::string previewBlock(const PreviewText& p, size_t columnWidth) {
    std::string out = p.heading + base::kCr;
    // Rows run to the longer column and a missing cell is empty: with 8 left lines and 5 right
    // ones, the last 3 rows show the left text alone.
    const size_t rows = std::max(p.left.size(), p.right.size());
    for (size_t i = 0; i < rows; ++i) {
        const std::string l = i < p.left.size() ? p.left[i] : std::string();
        const std::string r = i < p.right.size() ? p.right[i] : std::string();
        // A row with no right text is not padded, so it carries no trailing spaces.
        out += base::kCr + (r.empty() ? l : padded(l, columnWidth) + r);
    }
    // Two breaks put one blank line before the comment; an empty comment adds nothing.
    if (!p.comment.empty()) out += std::string(2, base::kCr) + p.comment;
    return out;
}

// ---- Vehicle library --------------------------------------------------------------------------------------

std::string chooseFirstText(std::string_view verb) {
    return "You must choose (click on) a " + kItem + " before you can " + std::string(verb) + " it.";
}

std::string chooseFolderFirstText() {
    return "You must choose (click on) a " + kGroup + " before you can open a " + kItem + ".";
}

base::Prompt openOverChangesQuestion(const std::string& displayName) {
    return base::Prompt{"Update Current File before Opening New " + kItem,
                        "Save your changes to " + displayName + " ?" + crs(2) + "Changes you have made to " +
                            displayName +
                            " since you Opened it will be lost unless you save them now by clicking on Yes.",
                        base::Buttons::YesNoCancel, base::Icon::Question, 1};
}

int selectionAfterDelete(int deletedIndex, size_t remaining) {
    // Deleting from a list that is now empty leaves nothing selected.
    if (remaining == 0) return -1;
    // The entry above is chosen, clamped to the remaining list: deleting index 0 selects 0, and
    // deleting index 4 with 4 entries left selects 3.
    return std::clamp(deletedIndex - 1, 0, static_cast<int>(remaining) - 1);
}

// ---- File lists of the other kinds ------------------------------------------------------------------------

bool deleteKindFile(base::Prompter& prompter, FileKind kind, const std::filesystem::path& folder,
                    const std::string& name) {
    const std::string k = kindWord(kind);
    // An empty name means nothing is chosen, so the user is told and no question is asked.
    if (name.empty()) {
        prompter.message("No " + k + " selected to delete");
        return false;
    }
    const base::Answer a = prompter.ask(base::Prompt{
        "Delete a " + k, "Permanently delete " + name + " !" + crs(2) + "If you are not sure, choose No.",
        base::Buttons::YesNo, base::Icon::Warning, 2});
    // The file is removed only after Yes and only when the name passes isSafeFileName, so a name
    // with path parts is never resolved.
    if (a != base::Answer::Yes || !isSafeFileName(name)) return false;
    std::error_code ec;
    // remove gives false both for a failure and for a file already gone; only a failure that sets
    // the error code shows its text.
    if (!std::filesystem::remove(base::resolve(folder, name), ec)) {
        if (ec) prompter.message(errorText(ec));
        return false;
    }
    return true;
}

namespace {

bool refusedName(const std::string& accepted) {
    // The name rule signals refusal with the empty text or kForbiddenNameMarker; either one stops
    // a folder from being added.
    return accepted.empty() || accepted == kForbiddenNameMarker;
}

} // namespace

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
    // Any case of "examples" is replaced by My-Cars, so the save screen never preselects the
    // example folder.
    return equalsIgnoreCase(currentFolder, "examples") ? std::string("My-Cars") : currentFolder;
}

std::optional<std::string> addNewFolder(const std::filesystem::path& library, const std::string& typed,
                                        base::Prompter& prompter) {
    // The name rule shows its own messages; a too-long name comes back shortened only when the
    // user accepts the cut.
    const std::string name = applyNameRule(typed, kGroup, prompter);
    if (refusedName(name)) return std::nullopt;
    // "." and ".." pass the name rule but would name the library itself or leave it.
    if (!isSafeFileName(name) || base::trim(name).empty()) {
        prompter.message(invalidFileNameText(), "Invalid File Name", base::Icon::Warning);
        return std::nullopt;
    }
    // A folder already there under any case of the name is refused, so no two folders differ only
    // in case.
    if (!base::findIgnoringCase(library, name).empty()) {
        prompter.message("This " + kGroup + " Name already exists.");
        return std::nullopt;
    }
    std::error_code ec;
    // create_directories reports only through ec here; any failure is shown as a folder that
    // cannot be found.
    std::filesystem::create_directories(library / name, ec);
    if (ec) {
        prompter.message("Can't find this folder (directory):" + crs(2) + (library / name).string());
        return std::nullopt;
    }
    // The name as the rule returned it, possibly shortened, is what the caller adds to its list.
    return name;
}

} // namespace lw::files
