// The command-line front end (no Qt): sub-commands for racers and scripts. readCommandLine takes --home
// from anywhere, and each command reads its own options (cli/command_parser.h).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace lw::app {
struct Session;
}
namespace lw::base {
class LoggingPrompter;
}
namespace lw::files {
enum class FileKind;
}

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

// The program's command line: the program folder of --home DIR (or --home=DIR, anywhere; the last one
// counts) and every other word in its order (a command and its words, or the start switches /E and /M).
struct CommandLine {
    std::string home;
    std::vector<std::string> words;
};
// args are the words after the program name. A usage error (--home without a folder) is written to err
// and gives nullopt: exit kExitUsage.
std::optional<CommandLine> readCommandLine(const std::vector<std::string>& args, std::ostream& err);

// Prepares the program folder of --home (or the installed one) for a command's session; when there is none,
// says why on err and gives false: exit kExitUsage.
bool openProgramFolder(app::Session& session, const std::string& home, std::ostream& err);

// A program message for the terminal: its line breaks (CR) become new lines.
std::string terminalText(std::string text);

// Why the file a command was given can't be read, said the same way by every command, or nullopt: it is
// not there (or is a loop of links), is a folder, a pipe or a device, can't be opened, or is larger than
// maxBytes, the largest file of its kind.
std::optional<std::string> givenFileFault(const std::string& file, std::uintmax_t maxBytes);
// The bytes of the file a command was given (at most maxBytes). A fault is written to err, as
// givenFileFault names it, and gives nullopt: exit kExitRefused.
std::optional<std::string> readGivenBytes(const std::string& file, std::uintmax_t maxBytes,
                                          std::ostream& err);

// Reads the file a command was given into the session as File Open does. A missing file or a folder is
// said plainly before the reader could call it a foreign file; a file the reader refuses is said in the
// reader's own messages. Either way the answer is false: exit kExitRefused.
bool readGivenFile(app::Session& session, base::LoggingPrompter& prompter, files::FileKind kind,
                   const std::string& file, std::ostream& err);

} // namespace lw::cli
