// launchwise calc FILE|--current [--json] [--trace] [--history] [--notes]: Calculate Performance for a
// vehicle file (or the working copy of the program folder) and print the time slip a racer reads, the run
// table, the notes of the results screen, or JSON for scripts. Nothing is written unless --history asks
// for the run button's history entry and working-copy save; a write that fails makes the exit code 1.
#include <charconv>
#include <ostream>

#include "app/program_folder.h"
#include "app/run_button.h"
#include "app/run_driver.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/json_text.h"
#include "files/configuration.h"
#include "files/vehicle_file.h"
#include "predict/match_search.h"
#include "results/notes.h"

namespace lw::cli {

namespace {

using base::fmt;

struct CalcArgs {
    std::string file;
    bool current = false;
    bool json = false;
    bool trace = false;
    bool history = false;
    bool notes = false;
};

// A figure as the program prints it with this many decimals (a digit before the point), as a JSON number:
// whole for no decimals. A text that is no number (a run gone wrong) becomes null.
Json number(double x, int decimals) {
    std::string pattern = "0";
    if (decimals > 0) pattern += "." + std::string(static_cast<size_t>(decimals), '0');
    const std::string text = fmt(x, pattern);
    const char* end = text.data() + text.size();
    if (decimals == 0) {
        long long whole = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), end, whole);
        if (ec == std::errc() && ptr == end) return whole;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc() && ptr == end) return value;
    return nullptr;
}

Json runJson(const app::Session& s, const sim::RunResult& r, bool withTrace,
             const std::vector<base::Prompt>& messages) {
    const auto& sum = r.summary;
    const auto& w = s.calc.weather;
    Json j;
    j["vehicle"] = s.current.displayName;
    j["result_code"] = r.code;
    j["et"] = number(sum.etS, 3);
    j["et_text"] = sum.et;
    j["mph"] = number(sum.mph, 2);
    j["sixty_ft"] = number(sum.sixtyFtS, 3);
    Json marks = Json::array();
    const auto slipMarks = sim::timeSlipMarks(r);
    for (size_t i = 0; i < slipMarks.size(); ++i) {
        const auto& m = slipMarks[i];
        Json mark;
        mark["distance_ft"] = number(m.distanceFt, 0);
        mark["time"] = number(m.timeS, 3);
        mark["mph"] = number(i + 1 == slipMarks.size() ? sum.mph : m.mph, 2);
        marks.push_back(std::move(mark));
    }
    j["marks"] = std::move(marks);
    j["race_length_ft"] = number(sum.raceLengthFt, 0);
    j["weight_lb"] = number(sum.weightLb, 0);
    j["peak_hp"] = number(sum.peakHp, 1);
    j["rpm_at_peak_hp"] = number(sum.rpmAtPeakHp, 0);
    j["launch_device"] = sum.converter ? "converter" : "clutch";
    // What `launchwise match` takes back as --gear and --stall.
    if (r.code > 0)
        j["finish_gear"] = number(r.trace.value(std::min(r.code, sim::kTraceLastRow), sim::kColGear), 0);
    if (r.code > 0 && sum.converter) j["stall_rpm"] = number(predict::matchLaunchRpm(r, s.specs), 0);
    j["correction_factor"] = number(w.correctionFactor, 4);
    j["density_altitude_ft"] = number(w.densityAltitudeFt, 0);
    j["dry_density_altitude_ft"] = number(w.dryDensityAltitudeFt, 0);
    j["pressure_altitude_ft"] = number(w.pressureAltitudeFt, 0);
    Json texts = Json::array();
    for (const auto& m : messages)
        texts.push_back(terminalText(m.text));
    j["messages"] = std::move(texts);
    if (withTrace) {
        Json rows = Json::array();
        const int last = std::min(r.code, sim::kTraceLastRow);
        for (int row = 1; row <= last; ++row) {
            Json cells = Json::array();
            for (int c = 0; c < sim::kTraceColumns; ++c)
                cells.push_back(r.trace.cell(row, c));
            rows.push_back(std::move(cells));
        }
        j["trace"] = std::move(rows);
    }
    return j;
}

} // namespace

int cmdCalc(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
            std::ostream& err) {
    CalcArgs a;
    CommandParser parser("calc");
    parser.option("FILE", a.file, "the vehicle file to run").typeName("");
    parser.flag("--current", a.current, "run the working copy of the program folder instead of a FILE");
    parser.flag("--json", a.json, "print JSON for scripts instead of the time slip");
    parser.flag("--trace", a.trace, "add the run table as the results screen shows it");
    parser.flag("--history", a.history, "write the run button's history entry and save the working copy");
    parser.flag("--notes", a.notes, "add the results screen's notes");
    parser.setWordsHint("give one vehicle FILE or --current");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    if (a.current == !a.file.empty()) return parser.usageError("give one vehicle FILE or --current", err);
    if (a.notes && a.json) return parser.usageError("--notes and --json do not go together", err);

    app::Session session;
    if (!openProgramFolder(session, home, err)) return kExitUsage;
    base::LoggingPrompter prompter;
    app::startUp(session, prompter);
    if (!a.current && !readGivenFile(session, prompter, files::FileKind::Vehicle, a.file, err))
        return kExitRefused;
    const size_t firstMessage = prompter.log().size();
    app::CalcOptions options;
    options.writeHistory = a.history;
    const app::CalcOutcome outcome = app::calculatePerformance(session, prompter, options);
    const std::vector<base::Prompt> messages(prompter.log().begin() + static_cast<long>(firstMessage),
                                             prompter.log().end());
    for (const auto& m : messages)
        err << (m.title.empty() ? "" : m.title + ": ") << terminalText(m.text) << "\n";
    if (outcome.code <= 0) {
        // Every refusal ends with its reason. A question whose default answer is No or Cancel ends the run
        // where a user would have had a choice.
        const bool stoppedAtQuestion = !messages.empty() && messages.back().buttons != base::Buttons::Ok &&
                                       (base::defaultAnswer(messages.back()) == base::Answer::No ||
                                        base::defaultAnswer(messages.back()) == base::Answer::Cancel);
        if (outcome.refusedForValue) {
            // The message above names the menu, the spec, the value and its limits.
        } else if (outcome.refusedByChecks || stoppedAtQuestion) {
            err << "The run was not made: the check above stopped it (the command line takes each "
                   "question's default answer).\n";
        } else if (!messages.empty() && outcome.code != sim::kResultEngineFailed &&
                   messages.back().buttons == base::Buttons::Ok) {
            // The last message told its own reason (a stop message of the run or of the checks).
        } else {
            // The run ended without a message of its own: the car rolled back or the engine failed.
            err << (outcome.code == sim::kResultEngineFailed
                        ? "The engine could not be evaluated: the run ended with result -5.\n"
                        : "The vehicle did not reach the finish line (it rolled back or could not move off): "
                          "the run ended with result -1.\n");
        }
        return kExitRefused;
    }
    // The history record, its graph file, the configuration that lists it and the working copy told their
    // own failures above. The run's results are printed all the same.
    const bool writeFailed = outcome.writeFailed;
    const sim::RunResult& r = session.calc.last;
    if (a.json) {
        out << jsonText(runJson(session, r, a.trace, messages)) << "\n";
    } else {
        out << app::timeSlipText(session);
        if (a.trace) out << "\n" << app::runTableText(session);
        if (a.notes) {
            // What the results screen's summary panel and Notes button show.
            const results::Notes n =
                results::judgeNotes(results::notesInputFor(r, session.specs, session.beginnerLevel, 0));
            out << "\n";
            if (!n.caption.empty()) out << n.caption << "\n\n";
            out << terminalText(results::notesWindowText(n)) << "\n";
        }
    }
    return writeFailed ? kExitRefused : kExitOk;
}

} // namespace lw::cli
