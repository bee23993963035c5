// launchwise: opens the program, or runs a sub-command of the command line.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "base/text_io.h"
#include "cli/cli.h"

#ifdef LW_WITH_GUI
#include "app/ui/gui_main.h"
#endif

int main(int argc, char** argv) {
    lw::base::treatFileSizeLimitAsWriteError();
    const auto line = lw::cli::readCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
    if (!line) return lw::cli::kExitUsage;
    const std::vector<std::string>& words = line->words;
    const std::string& home = line->home;

    if (!words.empty() && (words[0] == "--help" || words[0] == "-h" || words[0] == "help")) {
#ifdef LW_WITH_GUI
        lw::cli::printUsage(std::cout, lw::gui::usageLines());
#else
        lw::cli::printUsage(std::cout);
#endif
        return lw::cli::kExitOk;
    }

    if (!words.empty() && !words[0].empty() && words[0][0] != '/') {
        if (const auto* cmd = lw::cli::findCommand(words[0])) {
#ifdef LW_WITH_GUI
            lw::gui::installPrintBackend();
#endif
            std::vector<std::string> rest(words.begin() + 1, words.end());
            return lw::cli::run(*cmd, rest, home, std::cout, std::cerr);
        }
#ifdef LW_WITH_GUI
        int rc = 0;
        if (lw::gui::runGuiCommand(argc, argv, words, home, rc)) return rc;
#endif
        const bool option = words[0].size() > 1 && words[0][0] == '-';
        std::cerr << "launchwise: unknown " << (option ? "option" : "command") << " '" << words[0] << "'\n\n";
        lw::cli::printUsage(std::cerr);
        return lw::cli::kExitUsage;
    }

#ifdef LW_WITH_GUI
    return lw::gui::runGui(argc, argv, words, home);
#else
    std::cerr << "launchwise: this build has no screens; use a command (launchwise --help)\n";
    return lw::cli::kExitUsage;
#endif
}
