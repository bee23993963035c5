// launchwise-gui, the screens program: opens the program (with a vehicle file when given one), or runs a
// sub-command (the ones that draw with Qt among them). The command line `launchwise` starts it with the words
// it was given.
#include <iostream>
#include <string>
#include <vector>

#include "app/ui/gui_main.h"
#include "base/text_io.h"
#include "cli/cli.h"
#include "cli/screens_program.h"

int main(int argc, char** argv) {
    lw::base::treatFileSizeLimitAsWriteError();
    const auto line = lw::cli::readCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
    if (!line) return lw::cli::kExitUsage;
    const std::vector<std::string>& words = line->words;
    const std::string& home = line->home;

    if (!words.empty() && (words[0] == "--help" || words[0] == "-h" || words[0] == "help")) {
        lw::cli::printUsage(std::cout, lw::cli::screensUsageLines());
        return lw::cli::kExitOk;
    }

    if (!words.empty() && (lw::cli::isScreensCommand(words[0]) || !lw::cli::needsScreens(words))) {
        if (const auto* cmd = lw::cli::findCommand(words[0])) {
            lw::gui::installPrintBackend();
            std::vector<std::string> rest(words.begin() + 1, words.end());
            return lw::cli::run(*cmd, rest, home, std::cout, std::cerr);
        }
        int rc = 0;
        if (lw::gui::runGuiCommand(argc, argv, words, home, rc)) return rc;
        const bool option = words[0].size() > 1 && words[0][0] == '-';
        std::cerr << "launchwise: unknown " << (option ? "option" : "command") << " '" << words[0] << "'\n\n";
        lw::cli::printUsage(std::cerr);
        return lw::cli::kExitUsage;
    }

    // The launcher and a file manager start this program with the vehicle file itself.
    const auto start = lw::cli::readStartWords(words);
    if (start.fault) {
        std::cerr << *start.fault << "\n";
        return lw::cli::kExitUsage;
    }
    return lw::gui::runGui(argc, argv, words, home, start.file);
}
