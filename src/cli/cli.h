// The command-line front end (no Qt): sub-commands for racers and scripts.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lw::cli {

// Exit codes: 0 success, 1 refused (with the program's own message on stderr), 2 bad usage.
constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

struct Command {
    const char* name;
    const char* usage;   // one line: arguments
    const char* summary; // one line: what it does
    int (*run)(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
               std::ostream& err);
};

// All sub-commands of the core, in the order the usage text lists them.
const std::vector<Command>& commands();
const Command* findCommand(const std::string& name);

// Prints the usage of every command (plus extra lines the GUI build adds).
void printUsage(std::ostream& out, const std::vector<std::string>& extraLines = {});

// Runs a core sub-command. args are the words after the command name, with --home already taken out.
int run(const Command& cmd, const std::vector<std::string>& args, const std::string& home, std::ostream& out,
        std::ostream& err);

} // namespace lw::cli
