// launchwise calculator N [--in INPUT=VALUE ...] [--vehicle FILE] [--json]: runs spec calculator N on the
// current vehicle of the program folder (or a vehicle file) with the inputs given, as a user would fill the
// calculator screen, and prints its results. Lists take an item index, the graph set-up's channel list
// (calculator 10) the comma-separated indices of the channels to mark. Nothing is stored.
#include <ostream>

#include "app/session.h"
#include "app/startup.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "calc/calculator.h"
#include "calc/definition.h"
#include "calc/graph_setup.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/json_text.h"

namespace lw::cli {

namespace {

// One parsed --in word: the input number and the raw text after the first '='.
struct Setting {
    int input = 0;
    std::string value;
};

// For example "2=11" gives {2, "11"}, "12=" gives {12, ""} and "3=0,1,4" gives {3, "0,1,4"}. "=5",
// "123=1", "a=1" and a word with no '=' all give nullopt.
std::optional<Setting> readSetting(const std::string& word) {
    const size_t eq = word.find('=');
    // eq == 0 rejects an empty name before trimming; a name of spaces only is caught after the
    // trim.
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    const std::string n = base::trim(word.substr(0, eq));
    // Allowing at most two digits keeps std::stoi from failing; whether the number is a real input
    // is left to setInput.
    if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // The value after '=' is kept untrimmed and may itself contain '='.
    return Setting{std::stoi(n), word.substr(eq + 1)};
}

// Gives the zero-based positions of the set marks, so marks {false, true, true} gives {1, 2}.
std::vector<int> markedIndices(const calc::CalcInput& in) {
    std::vector<int> out;
    for (size_t i = 0; i < in.marks.size(); ++i)
        if (in.marks[i]) out.push_back(static_cast<int>(i));
    return out;
}

// Channel numbers here run from 1 to kGraphChannels, and slot 0 of the channels array is never
// read.
Json graphJson(const results::GraphSetup& s) {
    std::vector<int> channels;
    for (int c = 1; c <= results::kGraphChannels; ++c)
        if (s.channels[static_cast<size_t>(c)]) channels.push_back(c);
    return Json{{"type", s.type}, {"xAxis", s.xAxis}, {"channels", channels}};
}

// Results and inputs keep the form's order. Hidden results are dropped, but hidden inputs are
// kept, with enabled false.
Json formJson(const calc::CalcForm& f, const std::vector<base::Prompt>& messages) {
    Json j;
    j["calculator"] = f.number;
    j["caption"] = f.caption;
    Json results = Json::array();
    for (const auto& r : f.results)
        if (r.visible) results.push_back(Json{{"name", r.name}, {"value", r.value}});
    j["results"] = std::move(results);
    // No description gives null rather than an empty string.
    j["description"] = f.hasDescription ? Json(terminalText(f.description)) : Json(nullptr);
    Json inputs = Json::array();
    for (int n = 1; n <= calc::kMaxInputs; ++n) {
        const calc::CalcInput& in = f.in(n);
        if (!in.exists) continue;
        Json i{{"input", n},
               {"caption", base::trim(in.caption)},
               {"kind", in.multi  ? "multi"
                        : in.list ? "list"
                                  : "number"}};
        if (in.multi) {
            i["marked"] = markedIndices(in);
            i["items"] = in.items;
        } else if (in.list) {
            i["selected"] = in.selected;
            i["items"] = in.items;
        } else {
            i["text"] = in.text;
            i["min"] = in.min;
            i["max"] = in.max;
        }
        i["enabled"] = in.enabled && in.visible;
        inputs.push_back(std::move(i));
    }
    j["inputs"] = std::move(inputs);
    Json texts = Json::array();
    for (const auto& m : messages)
        texts.push_back(terminalText(m.text));
    j["messages"] = std::move(texts);
    return j;
}

// Unlike formJson, this view skips hidden inputs entirely, and an empty result shows "(none)".
void printForm(const calc::CalcForm& f, std::ostream& out) {
    out << f.caption << "\n\n";
    for (const auto& r : f.results)
        if (r.visible) out << "  " << r.name << ": " << (r.value.empty() ? "(none)" : r.value) << "\n";
    if (f.hasDescription && !f.description.empty()) out << "\n" << terminalText(f.description) << "\n";
    out << "\nInputs:\n";
    for (int n = 1; n <= calc::kMaxInputs; ++n) {
        const calc::CalcInput& in = f.in(n);
        if (!in.exists || !in.visible) continue;
        out << "  " << n << " " << base::trim(in.caption) << ": ";
        if (in.multi) {
            std::string marked;
            for (int i : markedIndices(in))
                marked += (marked.empty() ? "" : ",") + std::to_string(i);
            out << (marked.empty() ? "(none)" : "[" + marked + "]");
        } else if (in.list)
            out << (in.selected >= 0 ? "[" + std::to_string(in.selected) + "] " + in.selectedText()
                                     : "(none)");
        else
            out << in.text;
        // Hidden inputs were already skipped, so the enabled flag alone decides the "(not used)"
        // tag.
        out << (in.enabled ? "" : "  (not used)") << "\n";
    }
}

} // namespace

int cmdCalculator(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                  std::ostream& err) {
    int number = 0;
    std::vector<std::string> settings;
    std::string vehicle;
    bool json = false;
    bool rear = false;
    CommandParser parser("calculator");
    // Keeping the Option handle lets given() tell a missing N apart from an N of 0.
    const CommandParser::Option numberOption =
        parser.option("N", number, "the calculator number").typeName("");
    parser
        .option("--in", settings,
                "INPUT=VALUE: a number box's value or a list's item index; calculator 10's channel list "
                "(input 3) takes the indices of the channels to mark, such as --in 3=0,1,4 (0 is the "
                "first channel)")
        .typeName("INPUT=VALUE");
    parser.option("--vehicle", vehicle, "the vehicle file whose specs pre-fill the calculator")
        .typeName("FILE");
    parser.flag("--rear", rear, "calculator 16 for the rear axle (the front by default)");
    parser.flag("--json", json, "print JSON for scripts (each list with its items)");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    // Checked after the options, so an unknown option is named first.
    if (!numberOption.given()) return parser.usageError("give a calculator number N", err);
    if (!calc::isCalculator(number))
        return parser.usageError("no calculator " + std::to_string(number) + " (1 to 24, 31, 40 to 51)", err);
    std::vector<Setting> inputs;
    for (const auto& s : settings) {
        const auto setting = readSetting(s);
        if (!setting)
            return parser.usageError("--in takes INPUT=VALUE, such as --in 2=11 (got " + s + ")", err);
        inputs.push_back(*setting);
    }

    app::Session session;
    if (!openProgramFolder(session, home, err)) return kExitUsage;
    base::LoggingPrompter prompter;
    app::startUp(session, prompter);
    if (!vehicle.empty() && !readGivenFile(session, prompter, files::FileKind::Vehicle, vehicle, err))
        return kExitRefused;
    // An empty set of groups is taken to mean the definition file is missing.
    const calc::CalcDefinition def = calc::readCalcDefinition(session.programFolder, number);
    if (def.groups.empty()) {
        err << "The calculator definition file CALC\\" << calc::calcFileName(number)
            << ".CLC is missing from the program folder " << session.programFolder.string() << "\n";
        return kExitRefused;
    }
    const calc::CalcEnvironment env =
        calc::loadEnvironment(session.programFolder, session.specs, session.curveTable,
                              session.prefs.sw(files::kSwitchWeatherStation) == 2);
    // Start-up and vehicle-reading messages come before this mark, so they are left out of the
    // messages shown or returned below.
    const size_t firstMessage = prompter.log().size();
    calc::CalcForm form = calc::openCalculator(number, rear, def, env, prompter);
    // Inputs are applied in command-line order; the first refusal ends the command with exit 1,
    // and the inputs after it are not applied.
    for (const auto& s : inputs) {
        const size_t before = prompter.log().size();
        if (const auto refused = calc::setInput(form, s.input, s.value, env, prompter)) {
            (void)before;
            err << terminalText(*refused) << "\n";
            return kExitRefused;
        }
    }
    // These messages include those from opening the calculator and from every input that was set.
    const std::vector<base::Prompt> messages(prompter.log().begin() + static_cast<long>(firstMessage),
                                             prompter.log().end());
    // The graph set-up's outcome is Make Graph's: the set-up it would store, or its refusal.
    std::optional<std::variant<results::GraphSetup, std::string>> graph;
    // Only the graph set-up calculator gets a graph outcome, built from the form starting from the
    // default set-up.
    if (number == calc::kGraphSetupCalc) graph = calc::chosenGraphSetup(form, results::defaultGraphSetup());
    // setup is null both when there is no graph and when the variant holds refusal text instead of
    // a set-up.
    const results::GraphSetup* setup = graph ? std::get_if<results::GraphSetup>(&*graph) : nullptr;
    if (json) {
        Json j = formJson(form, messages);
        // A refused set-up shows as "graph": null; its reason goes to err below.
        if (graph) j["graph"] = setup ? graphJson(*setup) : Json(nullptr);
        out << jsonText(j) << "\n";
    } else {
        // In text mode the messages go to err; in JSON mode they appear only inside the JSON.
        for (const auto& m : messages)
            err << (base::trim(m.title).empty() ? "" : m.title + ": ") << terminalText(m.text) << "\n";
        printForm(form, out);
        if (setup) {
            std::string channels;
            for (int c = 1; c <= results::kGraphChannels; ++c)
                if (setup->channels[static_cast<size_t>(c)])
                    channels += (channels.empty() ? "" : ", ") + results::channelName(c);
            out << "\nMake Graph: type " << setup->type << ", X axis "
                << (results::isHistogram(*setup) ? "RPM"
                    : setup->xAxis == 1          ? "distance"
                                                 : "time")
                << ", channels " << channels << "\n";
        }
    }
    // The refusal is reported after the form is printed, so the output still shows the inputs that
    // led to it.
    if (graph && !setup) {
        err << std::get<std::string>(*graph) << "\n";
        return kExitRefused;
    }
    return kExitOk;
}

} // namespace lw::cli
