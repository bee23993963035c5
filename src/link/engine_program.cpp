/*
 * Turns the configured engine-program choice into an executable, folder and window title, maps
 * that folder onto this file system, supplies the texts of the related prompts, and searches a
 * folder tree for the executable. Choices 0 to 3 come from the fixed edition table, with a stored
 * folder overriding the default, while choice 4 takes everything from the configuration. seekFile
 * walks folders with an explicit stack rather than recursion and checks the cancel flag and the
 * folder cap before each folder, so the holder of the atomic flag can stop a long walk.
 */
#include "link/engine_program.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "base/text_number.h"

namespace lw::link {

namespace {

// Entries are indexed by choice; the last, at kCustomEdition, carries only a caption, and its
// executable, folder and title come from the configuration in targetFor.
constexpr std::array<Edition, 5> kEditions{{
    {"Motorvex EZ", "MVEZ.EXE", "C:\\KORVANEX.KVN\\MVEZ\\", "MVEZ"},
    {"Motorvex v2.51", "MV251.EXE", "C:\\KORVANEX.KVN\\MV251\\", "MV251"},
    {"Motorvex v3", "MV.EXE", "C:\\KORVANEX.KVN\\MV\\", "MV"},
    {"Motorvex Pro", "MVP.EXE", "C:\\KORVANEX.KVN\\MVP\\", "MVP"},
    {"Other \"custom configuration\"", "", "", ""},
}};

// Accepts either slash, so a folder typed in either style is not given a second separator.
bool endsWithSeparator(std::string_view s) {
    return !s.empty() && (s.back() == '\\' || s.back() == '/');
}

} // namespace

const Edition& edition(int choice) {
    // Out-of-range choices are clamped, not refused: -1 reads as the first edition and 9 as the
    // custom entry.
    return kEditions[static_cast<size_t>(std::clamp(choice, 0, kCustomEdition))];
}

EngineProgramTarget targetFor(const files::Configuration& config, int choice) {
    choice = std::clamp(choice, 0, kCustomEdition);
    EngineProgramTarget t;
    // The configuration keeps one folder per choice, read with the clamped index.
    const std::string& stored = config.engineProgramFolders[static_cast<size_t>(choice)];
    if (choice < kCustomEdition) {
        const Edition& e = edition(choice);
        t.executable = e.executable;
        // A blank or all-space stored folder falls back to the edition's default; a non-blank one
        // is used as stored, untrimmed.
        t.folder = base::trim(stored).empty() ? std::string(e.defaultFolder) : stored;
        t.windowTitle = e.windowTitle;
        return t;
    }
    t.executable = base::trim(config.customEngineProgram);
    t.folder = stored;
    // Adds the trailing backslash the folder is expected to have, so D:\TOOLS becomes D:\TOOLS\;
    // an empty folder stays empty.
    if (!t.folder.empty() && !endsWithSeparator(t.folder)) t.folder += '\\';
    // Trimmed and upper-cased, like the edition titles in the table.
    t.windowTitle = base::toUpper(base::trim(config.customEngineProgramTitle));
    return t;
}

std::filesystem::path executablePath(const EngineProgramTarget& t) {
    std::string folder = t.folder;
    // "C:\KORVANEX.KVN\MV\" names a Windows drive: on this machine the path under the root.
    if (folder.size() >= 2 && folder[1] == ':') folder = folder.substr(2);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    // No folder means the executable is looked for relative to the current working folder.
    if (folder.empty()) folder = "./";
    return std::filesystem::path(folder) / t.executable;
}

std::optional<std::string> customExeNameRefusal(std::string_view executable) {
    // A case-blind search for .EXE anywhere in the name, so mv.exe and MV.EXE.OLD both pass and MV
    // does not.
    if (base::containsIgnoreCase(executable, ".EXE")) return std::nullopt;
    // These messages use a lone CR as their line break.
    return "Enter a valid Program EXE Name and try again.\rProgram EXE Name must include the .EXE extension.";
}

std::string programNotFoundText(std::string_view executable) {
    return "The Program EXE File of   " + std::string(executable) +
           "   was not found where it was expected.\r\r" + "Do you want the program to look for it?";
}

std::string lostProgramText(std::string_view title) {
    return "Lost Motorvex '" + std::string(title) + "' Program, do you want to restart it?";
}

std::string notOnDriveText(std::string_view drive) {
    return "This file was not found on the " + std::string(drive) +
           " Drive.  Possible reasons include:\r\r    -  You do not own the correct version of this\r"
           "       Motorvex Program.\r\r    -  This program is on a different disk drive.";
}

SeekResult seekFile(const std::filesystem::path& root, std::string_view name, const std::atomic<bool>& cancel,
                    const std::function<void(const std::filesystem::path&)>& onFolder, size_t maxFolders) {
    SeekResult r;
    // Folders still to visit, starting with root alone.
    std::vector<std::filesystem::path> stack{root};
    while (!stack.empty()) {
        // Cancel and the cap are checked before each folder is taken, so the walk stops between
        // folders and never inside one; a walk that empties the stack at exactly maxFolders is not
        // marked truncated.
        if (cancel.load()) {
            r.cancelled = true;
            break;
        }
        if (r.foldersSeen >= maxFolders) {
            r.truncated = true;
            break;
        }
        const std::filesystem::path folder = stack.back();
        stack.pop_back();
        ++r.foldersSeen;
        if (onFolder) onFolder(folder);
        std::error_code ec;
        std::vector<std::filesystem::path> subFolders;
        std::optional<std::filesystem::path> hit;
        bool looksLikeProgramFolder = false;
        // An error opening or reading a folder ends its listing through ec and keeps whatever was
        // gathered so far; folders that deny permission are skipped without being reported.
        for (std::filesystem::directory_iterator
                 it(folder, std::filesystem::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            const auto& entry = *it;
            // A type query that fails through e2 returns false, so such an entry counts as neither
            // folder nor file.
            std::error_code e2;
            const std::string fileName = entry.path().filename().string();
            // Links to folders are not descended into, which also keeps a link loop from making
            // the walk endless.
            if (entry.is_directory(e2) && !entry.is_symlink(e2)) {
                subFolders.push_back(entry.path());
                if (base::equalsIgnoreCase(fileName, "COMBO")) looksLikeProgramFolder = true;
            } else if (entry.is_regular_file(e2)) {
                // Only one hit per folder is kept; a later entry matching in another case replaces
                // an earlier one.
                if (base::equalsIgnoreCase(fileName, name)) hit = entry.path();
                const std::string ext = entry.path().extension().string();
                if (base::equalsIgnoreCase(ext, ".kvn")) looksLikeProgramFolder = true;
            }
        }
        // A file with the right name counts only in a folder that also has a COMBO subfolder or
        // some .kvn file, whatever order the entries come in.
        if (hit && looksLikeProgramFolder) r.hits.push_back(*hit);
        // Depth first, in name order: the last pushed is visited first.
        std::sort(subFolders.begin(), subFolders.end(), std::greater<>());
        for (auto& s : subFolders)
            stack.push_back(std::move(s));
    }
    return r;
}

} // namespace lw::link
