// The command line and the screens are two programs: `launchwise` runs every command of the core itself and
// links no Qt, so a script's thousand calcs never load the screens; the rest (opening the program, the
// start modes, the commands that draw with Qt) it hands to the screens program, which takes the same words.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace lw::cli {

// A start switch: "/E", "/M" or both in one word ("/E/M"), in capitals only.
bool isStartSwitch(const std::string& word);

// True when a word that is no command names something to open: it holds a '/' or is there on disk (not a
// word starting with '-', which stays an option). A command's name wins over a file of that name in the
// working folder; "./calc" names the file.
bool namesFile(const std::string& word);

// A command that draws with Qt, run by the screens program: screenshot, print, manual-pdf.
bool isScreensCommand(const std::string& word);

// True when the words (the command line without --home) are for the screens program: none (the program
// opens), a start switch or a file to open, or a command that draws with Qt (screenshot, print,
// manual-pdf).
bool needsScreens(const std::vector<std::string>& words);

// The words that open the program, checked before anything opens: start switches, or one vehicle file
// alone (a regular file the program can read). fault, when set, names the first word that is neither
// and why (exit kExitUsage); file is the vehicle file as given, or empty (always, with a fault).
struct StartWords {
    std::string file;
    std::optional<std::string> fault;
};
StartWords readStartWords(const std::vector<std::string>& words);

// Usage lines of the commands only the screens program runs (for --help), without the leading spaces.
std::vector<std::string> screensUsageLines();

// The screens program that goes with the command line at executable: the installed one
// (base::kScreensFromExecutable from its folder) when it is there, else the one beside it (the build
// folder), else empty.
std::filesystem::path screensProgramFor(const std::filesystem::path& executable);

// Replaces this process with the screens program at program, given args (the command line's words after
// the program name, --home included, unchanged). Returns only when it could not be started, after saying
// why on err; the caller exits with kExitUsage.
void startScreens(const std::filesystem::path& program, const std::vector<std::string>& args,
                  std::ostream& err);

} // namespace lw::cli
