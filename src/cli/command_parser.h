// One command's words. The command declares its options and its FILE word; parse() reads the words,
// answers --help with the command's help, and turns every usage error into one form:
// "launchwise NAME: what is wrong" over the command's usage line, exit kExitUsage.
// CLI11 does the reading behind this class and is included by command_parser.cpp alone: it is a heavy
// header, and every command file compiled it again.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace lw::cli {

class CommandParser {
public:
    // A declared option or word, for the settings that follow its declaration and for asking after
    // parse() whether the words gave it.
    class Option {
    public:
        // The value's name in the help (an empty name shows none).
        Option& typeName(const std::string& name);
        // A number outside lo..hi is a usage error.
        Option& range(double lo, double hi);
        Option& nonNegative();
        // Giving both this and other is a usage error.
        Option& excludes(const Option& other);
        bool given() const;
        // The option's long name, such as "--out".
        std::string name() const;

    private:
        friend class CommandParser;
        Option(CommandParser& parser, std::size_t index) : m_parser(&parser), m_index(index) {}
        CommandParser* m_parser;
        std::size_t m_index;
    };

    // name: a command of commands(); its summary and usage line describe it.
    explicit CommandParser(const std::string& name);
    ~CommandParser();
    CommandParser(const CommandParser&) = delete;
    CommandParser& operator=(const CommandParser&) = delete;

    // An option ("--out", or "--optimise,--optimize" for two spellings) or, without a dash, the command's
    // word. The value is written when the words give it; a list takes every value given.
    Option option(const std::string& name, std::string& value, const std::string& help);
    Option option(const std::string& name, int& value, const std::string& help);
    Option option(const std::string& name, double& value, const std::string& help);
    Option option(const std::string& name, std::vector<std::string>& values, const std::string& help);
    Option flag(const std::string& name, bool& value, const std::string& help);

    // What a word too many is told (such as "give one vehicle file"); without it the word is named as an
    // unknown argument, like an unknown option.
    void setWordsHint(std::string hint) { m_wordsHint = std::move(hint); }

    // nullopt when the command should run; else its exit code: kExitOk after --help (printed on out),
    // kExitUsage after a usage error (written to err). An option that takes a value may not be given twice.
    std::optional<int> parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // Writes "launchwise NAME: message" and the usage line to err; returns kExitUsage.
    int usageError(const std::string& message, std::ostream& err) const;

private:
    struct Reader;
    std::string m_name;
    std::string m_usage;
    std::string m_wordsHint;
    std::unique_ptr<Reader> m_reader;
};

} // namespace lw::cli
