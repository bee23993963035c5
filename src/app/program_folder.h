// The program folder: one folder holding the data tree and the files the program writes. Chosen from the
// command line, the environment or the XDG default, and filled on start with the delivered data files it
// lacks, without ever overwriting a user's file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lw::app {

using EnvLookup = std::function<const char*(const char*)>;

// --home DIR, else $LAUNCHWISE_HOME, else $XDG_DATA_HOME/launchwise, else ~/.local/share/launchwise
// (on Windows %APPDATA%\Launchwise; empty when none of these can be known).
std::filesystem::path chooseProgramFolder(const std::string& homeArgument, const EnvLookup& env);
std::filesystem::path chooseProgramFolder(const std::string& homeArgument);

struct InstallReport {
    int copied = 0;
    int failed = 0; // delivered files the folder still lacks: they could not be copied
    std::vector<std::string> problems;
};

// What a start says when delivered files could not be copied (a full disk, a folder it may not write):
// how many and the first reason. Empty when none failed.
std::string incompleteInstallText(const InstallReport& report, const std::filesystem::path& programFolder);

// Copies every delivered file that the program folder lacks (names compared ignoring letter case, so a
// user's "lwpfiles\examples\stock35" counts as present), then creates the empty folders the program
// writes into. Existing files are never overwritten.
InstallReport installDeliveredData(const std::filesystem::path& delivered,
                                   const std::filesystem::path& programFolder);

// Chooses the program folder and fills it from the program's delivered data folders (data_location.h), the
// first one first; problems are reported in report (when given), among them delivered data that cannot be
// found. Empty when no folder can be chosen.
[[nodiscard]] std::filesystem::path prepareProgramFolder(const std::string& homeArgument,
                                                         InstallReport* report = nullptr);

// The folders the program writes into, created when missing.
void createProgramFolders(const std::filesystem::path& programFolder);

} // namespace lw::app
