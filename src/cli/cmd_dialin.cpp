// launchwise dialin FILE [--json] and launchwise throttle-stop FILE [--json]: the prediction a saved
// dial-in or throttle-stop set gives for the current vehicle (the program folder's working copy), as the
// prediction screen's Update Prediction works it out. Nothing is written: no history entry, no working copy.
#include <ostream>

#include "app/prediction.h"
#include "app/program_folder.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/json_text.h"

namespace lw::cli {

namespace {

using predict::Column;
using predict::PredictionKind;

// Left-aligns and never truncates, so a value longer than its width pushes the next column right.
std::string pad(std::string s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// Pairs a column's heading with the prediction column whose cells fill it.
struct Shown {
    std::string name;
    Column column;
};

// A dial-in shows Previous Run and Predicted. A throttle-stop shows Run #1, Run #2 and Predicted,
// or only Run #2 and Predicted when oneRun is set.
std::vector<Shown> shownColumns(PredictionKind kind, bool oneRun) {
    std::vector<Shown> columns;
    if (!(kind == PredictionKind::ThrottleStop && oneRun))
        columns.push_back({kind == PredictionKind::DialIn ? "Previous Run" : "Run #1", Column::Run1});
    if (kind == PredictionKind::ThrottleStop) columns.push_back({"Run #2", Column::Run2});
    columns.push_back({"Predicted", Column::Predicted});
    return columns;
}

// The entries as a racer reads them off the screen: one row per figure, one column per run.
std::string entriesTable(const app::Session& s, PredictionKind kind, bool oneRun) {
    const int menu = predict::menuOf(kind);
    const spec::ScreenMetadata meta = app::predictionMetadata(s.programFolder);
    // The weather method cell is read as a whole number, or -1 when it is not one, and picks the
    // row captions.
    const int method = base::wholeNumber(s.specs.value(menu, predict::specs::kWeatherMethod)).value_or(-1);
    const auto columns = shownColumns(kind, oneRun);
    std::string out = pad("", 24);
    for (const auto& c : columns)
        out += pad(c.name, 14);
    out += "\n";
    // Rows run from 0 through kEt inclusive. A dial-in skips the throttle-stop row.
    for (int row = 0; row <= predict::specs::kEt; ++row) {
        if (kind == PredictionKind::DialIn && row == predict::specs::kThrottleStop) continue;
        out += pad(app::predictionSpecCaption(meta, method, row), 24);
        for (const auto& c : columns) {
            // The Predicted column shows only rows up to kWindDirection and leaves later rows
            // blank.
            const bool shown = c.column != Column::Predicted || row <= predict::specs::kWindDirection;
            // Each cell is read from the kind's menu at columnBase(column) + row and shown
            // trimmed.
            out += pad(shown ? base::trim(s.specs.get(menu, predict::columnBase(c.column) + row)) : "", 14);
        }
        out += "\n";
    }
    return out;
}

int predictCommand(PredictionKind kind, const char* name, const std::vector<std::string>& args,
                   const std::string& home, std::ostream& out, std::ostream& err) {
    std::string file;
    bool json = false;
    CommandParser parser(name);
    parser
        .option("FILE", file,
                kind == PredictionKind::DialIn ? "the saved dial-in file" : "the saved throttle-stop file")
        .typeName("");
    parser.flag("--json", json, "print JSON for scripts");
    parser.setWordsHint("give one FILE");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    if (file.empty()) return parser.usageError("give one FILE", err);

    app::Session session;
    if (!openProgramFolder(session, home, err)) return kExitUsage;
    base::LoggingPrompter prompter;
    app::startUp(session, prompter);
    // The file is read as the file kind matching the prediction kind.
    if (!readGivenFile(session, prompter, app::fileKindOf(kind), file, err)) return kExitRefused;
    // The throttle-stop mode is loaded before oneRun is read from the session, since oneRun
    // depends on it.
    if (kind == PredictionKind::ThrottleStop) app::loadThrottleStopMode(session);
    const bool oneRun = kind == PredictionKind::ThrottleStop && session.prediction.oneRun;

    // Only messages logged by the prediction itself are kept, each converted with terminalText.
    const size_t firstMessage = prompter.log().size();
    app::PredictionRunOptions options;
    options.live = true; // a look-up: nothing enters the history
    const predict::PredictionOutcome result = app::runSessionPrediction(session, prompter, kind, options);
    std::vector<std::string> messages;
    for (size_t i = firstMessage; i < prompter.log().size(); ++i)
        messages.push_back(terminalText(prompter.log()[i].text));

    const std::string resultName = kind == PredictionKind::DialIn ? "Dial In" : "Throttle Stop";
    if (json) {
        Json j;
        j["kind"] = kind == PredictionKind::DialIn ? "dial-in" : "throttle-stop";
        j["file"] = file;
        j["vehicle"] = session.current.displayName;
        j["oneRun"] = oneRun;
        if (result.hasResult) {
            // "result" holds the number read from the text, and "text" holds the trimmed text
            // itself.
            j["result"] = base::val(result.text);
            j["text"] = base::trim(result.text);
        } else {
            j["result"] = nullptr;
        }
        // The factor comes from the prediction when it has one. Otherwise, in one-run mode, it is
        // the stored factor cell of the throttle-stop menu, and in other cases the key is left
        // out.
        if (result.factor)
            j["factor"] = *result.factor;
        else if (oneRun)
            j["factor"] = base::val(session.specs.get(spec::kMenuThrottleStop, predict::specs::kFactor));
        if (!result.sixtyFtNote.empty()) j["sixtyFtNote"] = result.sixtyFtNote;
        j["messages"] = messages;
        out << jsonText(j) << "\n";
    } else {
        out << resultName << " Prediction   [ File: " << file
            << " ]   Vehicle: " << session.current.displayName << "\n\n";
        out << entriesTable(session, kind, oneRun) << "\n";
        for (const auto& m : messages)
            out << m << "\n\n";
        if (!result.sixtyFtNote.empty()) out << result.sixtyFtNote << "\n";
        // One-run mode prints the stored factor cell as written, and otherwise the computed factor
        // is formatted as "##.000".
        if (oneRun)
            out << "Adjustment Factor: "
                << base::trim(session.specs.get(spec::kMenuThrottleStop, predict::specs::kFactor)) << "\n";
        else if (result.factor)
            out << "Adjustment Factor: " << base::trim(base::fmt(*result.factor, "##.000")) << "\n";
        if (result.hasResult) out << resultName << ": " << base::trim(result.text) << "\n";
    }
    // A missing result exits with kExitRefused in both formats, even after the JSON has been
    // printed. The generic reason is printed only for text output with no other messages.
    if (!result.hasResult) {
        if (!json && messages.empty())
            err << "No prediction: a run in the columns' weather did not finish.\n";
        return kExitRefused;
    }
    return kExitOk;
}

} // namespace

// Runs the shared prediction command as a dial-in under the name "dialin".
int cmdDialIn(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
              std::ostream& err) {
    return predictCommand(PredictionKind::DialIn, "dialin", args, home, out, err);
}

// Runs the shared prediction command as a throttle-stop under the name "throttle-stop".
int cmdThrottleStop(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                    std::ostream& err) {
    return predictCommand(PredictionKind::ThrottleStop, "throttle-stop", args, home, out, err);
}

} // namespace lw::cli
