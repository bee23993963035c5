// launchwise chain FILE --vary M:S=FROM:TO:STEP ... [--optimise CRITERION] [--target X] [--threads N]
// [--json]: every combination of the varied specs of a vehicle, as the chain screen runs them. Without
// --optimise each run is listed (at most two varied specs); with it the ten best are ranked (up to ten).
// The output does not depend on --threads.
#include <charconv>
#include <ostream>

#include "app/chain_session.h"
#include "app/program_folder.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/json_text.h"
#include "files/vehicle_file.h"
#include "predict/chain_definition.h"
#include "predict/chain_run.h"
#include "spec/spec_metadata.h"

namespace lw::cli {

namespace {

// The index of each word is its criterion number. criterionOf reads kCriteria entries and the JSON
// output indexes this list by criterion, so the order and length must match the criteria.
const char* const kCriterionWords[] = {"et",         "mph",          "60ft",        "et-target",
                                       "et-above",   "mph-target",   "60ft-target", "timer",
                                       "timer-high", "timer-target", "timer-above", "timer-below"};

// Case-insensitive word matches are tried first, then a bare whole number from 0 to kCriteria-1.
// "Timer" and "7" both give 7. "7x" fails because the parse must reach the end, and "-1" parses
// but is out of range.
std::optional<int> criterionOf(const std::string& word) {
    for (int i = 0; i < predict::kCriteria; ++i)
        if (base::equalsIgnoreCase(word, kCriterionWords[i])) return i;
    int n = -1;
    const auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec == std::errc() && p == word.data() + word.size() && n >= 0 && n < predict::kCriteria) return n;
    return std::nullopt;
}

// The trimmed text must parse entirely as a finite double. " 1.5 " passes. "1e999" fails with an
// out-of-range error, "inf" fails isfinite, and a leading '+' is not accepted by from_chars.
bool number(const std::string& text, double& out) {
    const std::string t = base::trim(text);
    if (t.empty()) return false;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(out);
}

// Empty fields are kept: "1::2" gives {"1","","2"}, and "" gives one empty field. The i == size
// case closes the last field.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

// M:S=FROM:TO:STEP as a chain variable, or the reason it is not one.
std::variant<predict::ChainVariable, std::string>
variableOf(const std::string& word, const app::Session& s,
           const std::vector<predict::AdjustableSpec>& adjustable) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos) return "--vary " + word + ": write it as M:S=FROM:TO:STEP";
    // A valid word splits into exactly two cell fields and three range fields, and the size checks
    // below enforce that.
    const auto cell = split(word.substr(0, eq), ':');
    const auto range = split(word.substr(eq + 1), ':');
    double m = 0, sp = 0, from = 0, to = 0, step = 0;
    if (cell.size() != 2 || !number(cell[0], m) || !number(cell[1], sp) || range.size() != 3 ||
        !number(range[0], from) || !number(range[1], to) || !number(range[2], step))
        return "--vary " + word + ": write it as M:S=FROM:TO:STEP with numbers";
    // Through the checked road: a cell number past an int's range is refused, never converted.
    const auto wholeMenu = base::wholeNumber(m), wholeSpec = base::wholeNumber(sp);
    // The value_or defaults are never used past the next test, which refuses empty optionals
    // first. Comparing back to m and sp refuses a fractional cell such as 2.5, and menus outside 1
    // to 6 are refused as well.
    const int menu = wholeMenu.value_or(0), specNo = wholeSpec.value_or(-1);
    if (!wholeMenu || !wholeSpec || menu != m || specNo != sp || menu < 1 || menu > 6 ||
        !spec::validCell(menu, specNo))
        return "--vary " + word + ": M:S must be a spec of menus 1 to 6";
    // Only number specs can be stepped, so a list spec is refused by name.
    if (spec::isListSpec(menu, specNo))
        return "--vary " + word + ": " + std::to_string(menu) + ":" + std::to_string(specNo) +
               " is a list spec; a chain steps number specs";
    // An empty count, or one below 1, is reported with the zero-step message.
    const auto count = predict::valueCountOf(from, to, step);
    if (!count || *count < 1) return "--vary " + word + ": the step must not be 0";
    // A second count is checked separately. An empty result is reported as more than
    // kMaxCountedValues values.
    const auto n = predict::valueCount(from, to, step);
    if (!n)
        return "--vary " + word + ": the step is too small for the range (more than " +
               base::plain(predict::kMaxCountedValues) + " values)";
    // The stored step comes from signedStep and the count from valueCount, not from the typed
    // step. The caption starts empty and is filled below.
    predict::ChainVariable v{menu, specNo, from, predict::signedStep(from, to, step), *n, {}};
    // Captions are chosen in this order: an adjustable spec's caption (the last match wins), then
    // the program folder's spec name, then the bare "M:S".
    for (const auto& a : adjustable)
        if (a.menu == menu && a.spec == specNo) v.caption = a.caption;
    if (v.caption.empty()) v.caption = spec::specName(s.programFolder, menu, specNo);
    if (v.caption.empty()) v.caption = std::to_string(menu) + ":" + std::to_string(specNo);
    return v;
}

// Only carriage returns become blanks, and line feeds are left alone. "ET\rTarget" becomes "ET
// Target".
std::string oneLine(const std::string& heading) {
    std::string t = heading;
    for (char& c : t)
        if (c == '\r') c = ' ';
    return t;
}

} // namespace

int cmdChain(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err) {
    std::string file, optimise;
    std::vector<std::string> vary;
    // The target is copied into the definition only in optimise mode, so it is ignored for a plain
    // chain.
    double target = 0;
    int threads = 0;
    bool json = false;
    CommandParser parser("chain");
    parser.option("FILE", file, "the vehicle file to chain").typeName("");
    parser.option("--vary", vary, "vary spec S of menu M from FROM to TO in steps of STEP (repeatable)")
        .typeName("M:S=FROM:TO:STEP");
    parser.option("--optimise,--optimize", optimise,
                  "rank the ten best by et, mph, 60ft, et-target, et-above, mph-target, 60ft-target, timer, "
                  "timer-high, timer-target, timer-above or timer-below");
    parser.option("--target", target, "the target of the *-target, *-above and *-below criteria");
    // The help text gives 0 as every core, and values above 256 are refused by the parser.
    parser.option("--threads", threads, "threads to run on (default: every core)").range(0, 256);
    parser.flag("--json", json, "print JSON for scripts");
    parser.setWordsHint("give one vehicle FILE");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    if (file.empty()) return parser.usageError("give one vehicle FILE", err);
    if (vary.empty()) return parser.usageError("give at least one --vary M:S=FROM:TO:STEP", err);

    predict::ChainDefinition def;
    // Any --optimise word switches to optimise mode, and the word is then validated.
    def.mode = optimise.empty() ? predict::ChainMode::Chain : predict::ChainMode::Optimise;
    if (!optimise.empty()) {
        const auto c = criterionOf(optimise);
        if (!c) return parser.usageError("--optimise " + optimise + ": not a criterion", err);
        def.criterion = *c;
        def.target = target;
    }
    // maxRows(mode) caps how many --vary words are accepted in each mode.
    if (static_cast<int>(vary.size()) > predict::maxRows(def.mode))
        return parser.usageError(def.mode == predict::ChainMode::Chain
                                     ? "a chain varies at most 2 specs (--optimise ranks up to 10)"
                                     : "--optimise varies at most 10 specs",
                                 err);

    app::Session session;
    if (!openProgramFolder(session, home, err)) return kExitUsage;
    base::LoggingPrompter prompter;
    // The session is started up before the vehicle file is read into it. The adjustable specs are
    // taken afterwards, so they come from the loaded specs.
    app::startUp(session, prompter);
    if (!readGivenFile(session, prompter, files::FileKind::Vehicle, file, err)) return kExitRefused;
    const auto adjustable = predict::adjustableSpecs(session.programFolder, session.specs);
    // The first bad --vary stops the command with its reason. Variables keep the order they were
    // given in.
    for (const auto& w : vary) {
        auto v = variableOf(w, session, adjustable);
        if (auto* why = std::get_if<std::string>(&v)) return parser.usageError(*why, err);
        def.variables.push_back(std::get<predict::ChainVariable>(v));
    }

    app::ChainCalcOptions o;
    o.mode = def.mode;
    o.definition = def;
    o.threads = threads;
    // No results file is written, and the working-copy save is replaced by a callback that saves
    // nothing and reports success.
    o.writeResultsFile = false;
    o.clock = results::localTimeNow();
    o.saveWorkingCopy = [](app::Session&, base::Prompter&) { return true; };
    // Only messages logged during the run are printed, so start-up and file-reading messages are
    // skipped.
    const size_t firstMessage = prompter.log().size();
    const app::ChainCalcOutcome r = app::runChainCalculation(session, prompter, o);
    for (size_t i = firstMessage; i < prompter.log().size(); ++i) {
        const auto& m = prompter.log()[i];
        err << (m.title.empty() ? "" : m.title + ": ") << oneLine(m.text) << "\n";
    }
    // An incomplete run is refused before any grid is built.
    if (!r.completed) {
        err << "The chain was not run.\n";
        return kExitRefused;
    }
    // Chain mode lays out every record, while optimise mode lays out the ranked results.
    const predict::ChainGrid grid = def.mode == predict::ChainMode::Chain
                                        ? predict::chainGrid(def, r.series.records)
                                        : predict::optimiseGrid(def, r.series.ranked);
    // Columns that carry nothing (the unused variable slots) are left out of the printout.
    std::vector<size_t> shown;
    for (size_t c = 0; c < grid.headings.size(); ++c)
        if (!grid.headings[c].empty()) shown.push_back(c);

    if (json) {
        Json j;
        j["mode"] = def.mode == predict::ChainMode::Chain ? "chain" : "optimise";
        if (def.mode == predict::ChainMode::Optimise) {
            // The clamp keeps the index inside kCriterionWords even if the criterion were out of
            // range.
            j["criterion"] = kCriterionWords[std::clamp(def.criterion, 0, predict::kCriteria - 1)];
            j["target"] = def.target;
        }
        j["conditions"] = r.total;
        Json vars = Json::array();
        for (const auto& v : def.variables)
            vars.push_back({{"cell", std::to_string(v.menu) + ":" + std::to_string(v.spec)},
                            {"name", v.caption},
                            {"start", v.start},
                            {"step", v.step},
                            {"count", v.count}});
        j["variables"] = vars;
        Json rows = Json::array();
        for (const auto& row : grid.rows) {
            // A row is kept only if its column 6 (chain) or column 10 (optimise) holds text. The
            // text output repeats the same test.
            if (row[static_cast<size_t>(def.mode == predict::ChainMode::Chain ? 6 : 10)].empty()) continue;
            Json jr;
            for (size_t c : shown)
                jr[oneLine(grid.headings[c])] = base::trim(row[c]);
            rows.push_back(jr);
        }
        j["rows"] = rows;
        Json refused = Json::array();
        // Each refused combination lists its variable values and its flattened reason.
        for (const auto& c : r.series.refused) {
            Json values = Json::array();
            for (const auto& v : c.values)
                values.push_back(v);
            refused.push_back({{"values", std::move(values)}, {"reason", oneLine(c.reason)}});
        }
        j["refused"] = std::move(refused);
        out << jsonText(j) << "\n";
        return kExitOk;
    }
    // The caption is built from the value count of each variable, in the order the --vary words
    // were given.
    out << predict::combinationCaption(def.mode, [&] {
        std::vector<int> counts;
        for (const auto& v : def.variables)
            counts.push_back(v.count);
        return counts;
    }()) << "\n";
    // The heading line and the rows are tab-separated and cover only the shown columns.
    for (size_t i = 0; i < shown.size(); ++i)
        out << (i ? "\t" : "") << oneLine(grid.headings[shown[i]]);
    out << "\n";
    for (const auto& row : grid.rows) {
        if (row[static_cast<size_t>(def.mode == predict::ChainMode::Chain ? 6 : 10)].empty()) continue;
        for (size_t i = 0; i < shown.size(); ++i)
            out << (i ? "\t" : "") << base::trim(row[shown[i]]);
        out << "\n";
    }
    if (!r.series.refused.empty()) {
        out << "\nNo result (" << r.series.refused.size() << "):\n";
        // Reasons are flattened on a copy, so r keeps its original text.
        std::vector<predict::RefusedCondition> refused = r.series.refused;
        for (auto& c : refused)
            c.reason = oneLine(c.reason);
        out << predict::refusedConditionsText(def, refused);
    }
    return kExitOk;
}

} // namespace lw::cli
