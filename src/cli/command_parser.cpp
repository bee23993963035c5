#include "cli/command_parser.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>

namespace lw::cli {

namespace {

// An option that takes a value (not a flag, not the FILE word).
bool takesValue(const CLI::Option& o) {
    return !o.get_positional() && o.get_items_expected_max() > 0;
}

// The first option that takes one value and was given more than once.
const CLI::Option* givenTwice(const CLI::App& app) {
    for (const CLI::Option* o : app.get_options())
        if (takesValue(*o) && o->count() > 1) return o;
    return nullptr;
}

} // namespace

struct CommandParser::Reader {
    explicit Reader(const std::string& title) : app("", title) {
        // A file named /path/FILE is a file on every system, never a Windows-style /option.
        app.allow_windows_style_options(false);
    }
    CLI::App app;
    std::vector<CLI::Option*> options; // by Option::m_index

    template <typename T>
    Option add(CommandParser& parser, const std::string& name, T& value, const std::string& help) {
        options.push_back(app.add_option(name, value, help));
        return Option(parser, options.size() - 1);
    }
};

CommandParser::Option& CommandParser::Option::typeName(const std::string& name) {
    m_parser->m_reader->options[m_index]->type_name(name);
    return *this;
}

CommandParser::Option& CommandParser::Option::range(double lo, double hi) {
    m_parser->m_reader->options[m_index]->check(CLI::Range(lo, hi));
    return *this;
}

CommandParser::Option& CommandParser::Option::nonNegative() {
    m_parser->m_reader->options[m_index]->check(CLI::NonNegativeNumber);
    return *this;
}

CommandParser::Option& CommandParser::Option::excludes(const Option& other) {
    m_parser->m_reader->options[m_index]->excludes(other.m_parser->m_reader->options[other.m_index]);
    return *this;
}

bool CommandParser::Option::given() const {
    return m_parser->m_reader->options[m_index]->count() > 0;
}

std::string CommandParser::Option::name() const {
    return m_parser->m_reader->options[m_index]->get_name();
}

CommandParser::CommandParser(const std::string& name)
    : m_name(name), m_reader(std::make_unique<Reader>("launchwise " + name)) {
    const Command* c = findCommand(name);
    m_usage = "usage: launchwise " + name + (c ? std::string(" ") + c->usage : std::string());
    if (c) m_reader->app.description(c->summary);
    // Unknown words are kept rather than refused by CLI11, so that parse() can name the first of them.
    m_reader->app.allow_extras();
}

CommandParser::~CommandParser() = default;

CommandParser::Option CommandParser::option(const std::string& name, std::string& value,
                                            const std::string& help) {
    return m_reader->add(*this, name, value, help);
}

CommandParser::Option CommandParser::option(const std::string& name, int& value, const std::string& help) {
    return m_reader->add(*this, name, value, help);
}

CommandParser::Option CommandParser::option(const std::string& name, double& value, const std::string& help) {
    return m_reader->add(*this, name, value, help);
}

CommandParser::Option CommandParser::option(const std::string& name, std::vector<std::string>& values,
                                            const std::string& help) {
    return m_reader->add(*this, name, values, help);
}

CommandParser::Option CommandParser::flag(const std::string& name, bool& value, const std::string& help) {
    m_reader->options.push_back(m_reader->app.add_flag(name, value, help));
    return Option(*this, m_reader->options.size() - 1);
}

std::optional<int> CommandParser::parse(const std::vector<std::string>& args, std::ostream& out,
                                        std::ostream& err) {
    CLI::App& app = m_reader->app;
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 reads from the back
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::ArgumentMismatch& e) {
        // A value is taken whatever it looks like, so only an option that ends the words lacks one.
        if (!args.empty()) {
            const CLI::Option* last = app.get_option_no_throw(args.back());
            if (last && takesValue(*last)) return usageError(args.back() + " needs a value", err);
        }
        if (const CLI::Option* o = givenTwice(app)) return usageError(o->get_name() + " given twice", err);
        return usageError(e.what(), err);
    } catch (const CLI::ParseError& e) {
        return usageError(e.what(), err);
    }
    const std::vector<std::string> extra = app.remaining();
    if (!extra.empty()) {
        const std::string& word = extra.front();
        const bool looksLikeOption = word.size() > 1 && word[0] == '-';
        if (!looksLikeOption && !m_wordsHint.empty()) return usageError(m_wordsHint, err);
        return usageError("unknown argument \"" + word + "\"", err);
    }
    return std::nullopt;
}

int CommandParser::usageError(const std::string& message, std::ostream& err) const {
    err << "launchwise " << m_name << ": " << message << "\n" << m_usage << "\n";
    return kExitUsage;
}

std::optional<CommandLine> readCommandLine(const std::vector<std::string>& args, std::ostream& err) {
    CommandLine line;
    CLI::App app{"", "launchwise"};
    // Only --home is read here; every other word (--help included) goes on in its order, to the usage text,
    // a command's own parser or the program's start.
    app.set_help_flag();
    app.allow_extras();
    CLI::Option* home = app.add_option("--home", line.home, "program folder")
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 reads from the back
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
        err << "launchwise: --home needs a folder\n";
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        err << "launchwise: " << e.what() << "\n";
        return std::nullopt;
    }
    if (home->count() > 0) {
        // An empty --home would fall back to the default folder, a file would fail at the first write: both
        // are said now.
        std::error_code ec;
        if (line.home.empty()) {
            err << "launchwise: --home needs a folder, not an empty name\n";
            return std::nullopt;
        }
        if (std::filesystem::exists(line.home, ec) && !std::filesystem::is_directory(line.home, ec)) {
            err << "launchwise: --home " << line.home << " is a file, not a folder\n";
            return std::nullopt;
        }
    }
    line.words = app.remaining();
    return line;
}

} // namespace lw::cli
