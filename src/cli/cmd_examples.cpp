// launchwise examples CATEGORY [--json]: the examples of one category of the example library (ENG, CLUTCH,
// CONV, RCLUTCH, TRANS, BODY, FTIRE, RTIRE) as the Examples window lists them, one example a line.
#include <ostream>

#include "app/example_actions.h"
#include "app/session.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/json_text.h"
#include "files/example_library.h"

namespace lw::cli {

namespace {

std::string categoryWords() {
    std::string words;
    for (const auto& c : files::exampleCategories())
        words += (words.empty() ? "" : ", ") + std::string(c.file);
    return words;
}

} // namespace

// Parses the CATEGORY word and --json, turns the word into a category, reads that category's
// example file from the program folder, and prints either the heading line and one list line per
// example, or the same data as one JSON object.
int cmdExamples(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                std::ostream& err) {
    std::string word;
    bool json = false;
    CommandParser parser("examples");
    const CommandParser::Option categoryWord =
        parser.option("CATEGORY", word, "the category: " + categoryWords()).typeName("");
    parser.flag("--json", json, "print JSON for scripts");
    parser.setWordsHint("give one category");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    if (!categoryWord.given()) return parser.usageError("give a category: " + categoryWords(), err);
    const auto category = files::categoryByFile(word);
    if (!category) return parser.usageError("no category " + word + " (" + categoryWords() + ")", err);

    app::Session session;
    // A program folder that cannot be opened is reported as a usage exit, before any example file
    // is read.
    if (!openProgramFolder(session, home, err)) return kExitUsage;
    const files::ExampleFile file = files::readExampleFile(session.programFolder, *category, nullptr);
    // A damaged file is still listed, with the damage note sent to err so that standard output
    // keeps only the listing; only a file whose layout could not be read is refused.
    if (file.damaged) err << files::kCorruptedText << "\n";
    if (!file.layoutRead) return kExitRefused;
    // The lines are built with the session's list items and are read below by the example's
    // position, so lines[i] belongs to file.examples[i].
    const auto lines = files::listLines(file, app::listItemsOf(session));
    const files::CategoryInfo& info = files::categoryInfo(*category);

    if (json) {
        Json j;
        j["category"] = info.file;
        j["heading"] = files::headingLine(file);
        j["supplied"] = info.supplied;
        Json columns = Json::array();
        for (const auto& c : file.columns)
            columns.push_back({{"heading", c.heading}, {"tab", c.tab}, {"menu", c.menu}, {"spec", c.spec}});
        j["columns"] = columns;
        Json examples = Json::array();
        // Positions are counted from 1, and an example counts as supplied when its zero-based
        // index is below info.supplied: with supplied 3, positions 1 to 3 are true and position 4
        // onward is false.
        for (size_t i = 0; i < file.examples.size(); ++i) {
            const files::Example& e = file.examples[i];
            Json x{{"position", i + 1},
                   {"name", e.name},
                   {"supplied", static_cast<int>(i) < info.supplied},
                   {"line", lines[i]},
                   {"values", e.values}};
            // The curve key is written only for examples that have one, so scripts should test for
            // it rather than expect an empty value.
            if (!e.curve.empty()) x["curve"] = e.curve;
            examples.push_back(x);
        }
        j["examples"] = examples;
        out << jsonText(j) << "\n";
        return kExitOk;
    }
    // The text form is the heading line followed by the same list lines the JSON gives under
    // "line".
    out << files::headingLine(file) << "\n";
    for (const auto& l : lines)
        out << l << "\n";
    return kExitOk;
}

} // namespace lw::cli
