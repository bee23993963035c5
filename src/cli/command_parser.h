// One command's words read with CLI11. The command declares its options and its FILE word on app();
// parse() reads the words, answers --help with CLI11's help of the command, and turns every usage error
// into one form: "launchwise NAME: what is wrong" over the command's usage line, exit kExitUsage.
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace lw::cli {

class CommandParser {
public:
    // name: a command of commands(); its summary and usage line describe it.
    explicit CommandParser(const std::string& name);

    CLI::App& app() { return m_app; }

    // What a word too many is told (such as "give one vehicle file"); without it the word is named as an
    // unknown argument, like an unknown option.
    void setWordsHint(std::string hint) { m_wordsHint = std::move(hint); }

    // nullopt when the command should run; else its exit code: kExitOk after --help (printed on out),
    // kExitUsage after a usage error (written to err). An option that takes a value may not be given twice.
    std::optional<int> parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // Writes "launchwise NAME: message" and the usage line to err; returns kExitUsage.
    int usageError(const std::string& message, std::ostream& err) const;

private:
    std::string m_name;
    std::string m_usage;
    CLI::App m_app;
    std::string m_wordsHint;
};

} // namespace lw::cli
