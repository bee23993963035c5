/*
 * Decides which command-line words belong to the screens program, then finds that program and
 * starts it. needsScreens looks only at the first word. A screens command, no words at all, a
 * start switch, or a word naming something on disk sends the line to the screens; a known command
 * or a help word keeps it here. readStartWords checks every start word before anything opens.
 * screensProgramFor looks for the program next to the executable, and startScreens replaces this
 * process with it.
 */
#include "cli/screens_program.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "base/build_info.h"
#include "base/os.h"
#include "cli/cli.h"
#include "files/vehicle_file.h"

namespace lw::cli {

bool isStartSwitch(const std::string& word) {
    // Every switch is two characters, so an odd length cannot be one: "/E/M" passes, while "/e",
    // "/EM" and "/" fail.
    if (word.empty() || word.size() % 2 != 0) return false;
    for (size_t i = 0; i < word.size(); i += 2)
        if (word[i] != '/' || (word[i + 1] != 'E' && word[i + 1] != 'M')) return false;
    return true;
}

bool namesFile(const std::string& word) {
    // A word starting with a dash stays an option even when a file of that name exists.
    if (word.empty() || word[0] == '-') return false;
#ifdef _WIN32
    // C:\cars\NOVA or cars\NOVA: Windows separates folders with either slash.
    if (word.find_first_of("/\\") != std::string::npos) return true;
#else
    if (word.find('/') != std::string::npos) return true;
#endif
    std::error_code ec;
    // symlink_status counts a dangling link as present. When the status cannot be read, exists()
    // reports false.
    return std::filesystem::exists(std::filesystem::symlink_status(word, ec));
}

bool isScreensCommand(const std::string& word) {
    return word == "screenshot" || word == "print" || word == "manual-pdf";
}

bool needsScreens(const std::vector<std::string>& words) {
    if (words.empty()) return true;
    const std::string& first = words[0];
    if (isScreensCommand(first)) return true;
    // Commands and help words are tested before any file, so a file named like a command in the
    // working folder still runs the command.
    if (findCommand(first) || first == "--help" || first == "-h" || first == "help") return false;
    return isStartSwitch(first) || namesFile(first);
}

StartWords readStartWords(const std::vector<std::string>& words) {
    StartWords start;
    bool switches = false;
    // The first bad word ends the loop, and file is cleared so that it is always empty alongside a
    // fault.
    for (const auto& word : words) {
        if (isStartSwitch(word)) {
            switches = true;
            continue;
        }
        if (!namesFile(word)) {
            start.fault =
                "launchwise: '" + word + "' is neither a command, a start switch (/E, /M) nor a vehicle file";
        } else if (auto fault = givenFileFault(word, files::kMaxVehicleFileBytes)) {
            start.fault = "launchwise: " + *fault;
        } else if (!start.file.empty()) {
            start.fault = "launchwise: one vehicle file at a time: " + start.file + " and " + word;
        } else {
            start.file = word;
            continue;
        }
        start.file.clear();
        return start;
    }
    // The engine program's starts read its transfer file, not a vehicle.
    if (switches && !start.file.empty()) {
        start.fault = "launchwise: a vehicle file opens in a normal start, not with /E or /M: " + start.file;
        start.file.clear();
    }
    return start;
}

std::vector<std::string> screensUsageLines() {
    return {"launchwise screenshot --screen NAME --out FILE.png [VEHICLE]   render a screen offscreen "
            "(--list: the names)"};
}

std::filesystem::path screensProgramFor(const std::filesystem::path& executable) {
    if (executable.empty()) return {};
    const std::filesystem::path folder = executable.parent_path();
    // The installed path is tried before the one beside the executable. lexically_normal folds any
    // ".." parts.
    const std::filesystem::path installed = (folder / base::kScreensFromExecutable).lexically_normal();
    const std::filesystem::path beside = folder / base::kScreensProgramName;
    std::error_code ec;
    for (const auto& candidate : {installed, beside})
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    return {};
}

void startScreens(const std::filesystem::path& program, const std::vector<std::string>& args,
                  std::ostream& err) {
    // exec, not a child: the same process id, signals, terminal and exit code as if the screens program had
    // been started itself (a script that kills the program it started kills the screens).
    const std::string why = base::runInPlace(program, args);
    // Reached only when runInPlace returns, which means the exec failed and why says how.
    err << "launchwise: cannot start the screens program " << program.string() << ": " << why << "\n";
}

} // namespace lw::cli
