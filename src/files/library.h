// The vehicle library and the file lists of the other kinds: listing folders and files, the texts the
// open and save screens show (preview texts are pure functions of a preview table), deleting a file and
// adding a folder. Opening and saving the current vehicle is app/library_actions.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/vehicle_file.h"

#include "base/prompter.h"

namespace lw::files {

// The two words the vehicle screens build their texts from.
inline constexpr std::string_view kItemWord = "Vehicle";
inline constexpr std::string_view kGroupWord = "Folder";
// "Folder" -> "Folders", "Category" -> "Categories".
std::string pluralOf(std::string_view word);

// ---- Listings ---------------------------------------------------------------------------------------------

// Sub-folders or files of dir, sorted ignoring case, hidden entries left out. A folder that cannot be
// listed gives nothing (ok false).
struct Listing {
    bool ok = false;
    std::vector<std::string> names;
};
Listing listFolders(const std::filesystem::path& dir);
Listing listFiles(const std::filesystem::path& dir);
bool lessIgnoringCase(std::string_view a, std::string_view b);

// Lists a library folder; a folder that cannot be listed is created when its name passes the silent
// name rule (and listed again), otherwise the user is told and the listing is empty.
Listing listLibraryFolder(const std::filesystem::path& library, const std::string& folder,
                          base::Prompter& prompter);

// The index of the entry named like name ignoring case, or -1.
int indexOfIgnoringCase(const std::vector<std::string>& names, std::string_view name);

// ---- Texts ------------------------------------------------------------------------------------------------

std::string libraryCaption();                               // "Open Vehicle File"
std::string countText(size_t count, std::string_view word); // "12 Vehicles in Library"
std::string libraryTip();                                   // the preview area before a file is chosen
std::string folderTip();
std::string chosenFileText(std::string_view name); // "Chosen File: " & name
std::string kindListCaption(FileKind kind, bool exampleEngines);
std::string kindListTip(FileKind kind);
std::string chosenKindFileText(FileKind kind, std::string_view name);
std::string kindWord(FileKind kind);

// ---- Preview texts ----------------------------------------------------------------------------------------

// A preview: a heading line, two columns and the file's comment. "&&" in a text shows as one "&" in
// controls that read it as a mnemonic; a plain label halves it.
struct PreviewText {
    std::string heading;
    std::vector<std::string> left;
    std::vector<std::string> right;
    std::string comment;
};
// The tag of an older format (" (Std v3.0)" and the like), empty for the current one.
PreviewText vehiclePreview(const PreviewTable& t, std::string_view formatTag = {});
PreviewText kindPreview(FileKind kind, const PreviewTable& t, std::string_view formatTag = {});
// The engine lines shared by vehicles and engines: "CID: ...", "HP @ RPM", four blanks and method word.
std::vector<std::string> engineLines(const PreviewTable& t);
// One text block: heading, blank line, the columns side by side padded to width, blank line, comment.
std::string previewBlock(const PreviewText& p, size_t columnWidth = 22);

// ---- Vehicle library --------------------------------------------------------------------------------------

// Why Open or Delete cannot go on, or the empty text. verb is "open" or "delete".
std::string chooseFirstText(std::string_view verb);
std::string chooseFolderFirstText();

// Asked before a library vehicle replaces unsaved changes (Yes: save through the save screen instead).
base::Prompt openOverChangesQuestion(const std::string& displayName);

// The entry to select after deleting entry index: the one above it.
int selectionAfterDelete(int deletedIndex, size_t remaining);

// ---- File lists of the other kinds ------------------------------------------------------------------------

// Asks and deletes a file of the kind; true when gone.
bool deleteKindFile(base::Prompter& prompter, FileKind kind, const std::filesystem::path& folder,
                    const std::string& name);

// ---- Vehicle save screen ----------------------------------------------------------------------------------

std::string addNewFolderItem(); // "Add New Folder"
std::string saveCaption();      // "Save a Vehicle File"
std::string saveExplanation();
// The folder the save screen selects first: the current one, but never EXAMPLES.
std::string saveDefaultFolder(const std::string& currentFolder);

// A new folder typed into the save screen: the folder name created (as typed after the name rule), or
// nothing when refused or already there.
std::optional<std::string> addNewFolder(const std::filesystem::path& library, const std::string& typed,
                                        base::Prompter& prompter);

} // namespace lw::files
