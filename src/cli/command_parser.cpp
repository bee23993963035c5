#include "cli/command_parser.h"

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

CommandParser::CommandParser(const std::string& name) : m_name(name), m_app("", "launchwise " + name) {
    const Command* c = findCommand(name);
    m_usage = "usage: launchwise " + name + (c ? std::string(" ") + c->usage : std::string());
    if (c) m_app.description(c->summary);
    // Unknown words are kept rather than refused by CLI11, so that parse() can name the first of them.
    m_app.allow_extras();
}

std::optional<int> CommandParser::parse(const std::vector<std::string>& args, std::ostream& out,
                                        std::ostream& err) {
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 reads from the back
    try {
        m_app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << m_app.help();
        return kExitOk;
    } catch (const CLI::ArgumentMismatch& e) {
        // A value is taken whatever it looks like, so only an option that ends the words lacks one.
        if (!args.empty()) {
            const CLI::Option* last = m_app.get_option_no_throw(args.back());
            if (last && takesValue(*last)) return usageError(args.back() + " needs a value", err);
        }
        if (const CLI::Option* o = givenTwice(m_app)) return usageError(o->get_name() + " given twice", err);
        return usageError(e.what(), err);
    } catch (const CLI::ParseError& e) {
        return usageError(e.what(), err);
    }
    const std::vector<std::string> extra = m_app.remaining();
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

} // namespace lw::cli
