// launchwise, the command line: runs a sub-command of the core itself, and hands opening the program (with a
// vehicle file or the start switches) and the commands that draw with Qt to the screens program
// (cli/screens_program.h).
#include <iostream>
#include <string>
#include <vector>

#include "app/data_location.h"
#include "base/build_info.h"
#include "base/os.h"
#include "base/text_io.h"
#include "cli/cli.h"
#include "cli/screens_program.h"

int main(int argc, char** argv) {
    lw::base::treatFileSizeLimitAsWriteError();
    lw::base::useBinaryStandardStreams();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto line = lw::cli::readCommandLine(args, std::cerr);
    if (!line) return lw::cli::kExitUsage;
    const std::vector<std::string>& words = line->words;
    const auto screens = [] { return lw::cli::screensProgramFor(lw::app::executablePath()); };

    if (!words.empty() && (words[0] == "--help" || words[0] == "-h" || words[0] == "help")) {
        // The screens' commands are listed when there is a screens program to run them.
        lw::cli::printUsage(std::cout,
                            screens().empty() ? std::vector<std::string>{} : lw::cli::screensUsageLines());
        return lw::cli::kExitOk;
    }

    if (lw::cli::needsScreens(words)) {
        // A word that would open nothing is said here, before any window or the screens program starts.
        if (words.empty() || !lw::cli::isScreensCommand(words[0])) {
            if (const auto start = lw::cli::readStartWords(words); start.fault) {
                std::cerr << *start.fault << "\n";
                return lw::cli::kExitUsage;
            }
        }
        if (const auto program = screens(); !program.empty()) {
            lw::cli::startScreens(program, args, std::cerr);
            return lw::cli::kExitUsage;
        }
        // Without the screens program print still runs here, to say it cannot draw.
        if (words.empty() || words[0] != "print") {
            std::cerr << "launchwise: the screens program " << lw::base::kScreensProgramName
                      << " is not installed; use a command (launchwise --help)\n";
            return lw::cli::kExitUsage;
        }
    }

    if (const auto* cmd = lw::cli::findCommand(words[0])) {
        std::vector<std::string> rest(words.begin() + 1, words.end());
        return lw::cli::run(*cmd, rest, line->home, std::cout, std::cerr);
    }
    const bool option = words[0].size() > 1 && words[0][0] == '-';
    std::cerr << "launchwise: unknown " << (option ? "option" : "command") << " '" << words[0] << "'\n\n";
    lw::cli::printUsage(std::cerr);
    return lw::cli::kExitUsage;
}
