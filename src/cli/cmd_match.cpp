// launchwise match VEHICLE --sixty S --mph M --gear G [--stall RPM] [--rpm F] [--driveshaft D | --axle D]
// [--eighth] [--predict-quarter] [--more-accuracy] --out FILE [--json]: fits a vehicle's specs to a real time
// slip, writes the matched vehicle to a new file and prints the old and new specs with the time slip of the
// matched vehicle, and with --predict-quarter the slip it runs over its own race length and shift RPMs.
// The vehicle file and the program folder are left as they were.
#include <filesystem>
#include <ostream>

#include "app/match_session.h"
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
#include "predict/match_forms.h"

namespace lw::cli {

namespace {

// Answers the accuracy question as the command line was told and every other question with its default,
// keeping what was asked.
class MatchPrompter : public base::LoggingPrompter {
public:
    explicit MatchPrompter(bool moreAccuracy) : m_more(moreAccuracy) {}
    // The base ask runs first so the question is logged and counted like any other; only the
    // accuracy question's answer is replaced.
    base::Answer ask(const base::Prompt& p) override {
        const base::Answer a = base::LoggingPrompter::ask(p);
        if (p.text == predict::kAccuracyQuestion) return m_more ? base::Answer::Yes : base::Answer::No;
        return a;
    }

private:
    // When true, the accuracy question is answered Yes, which the option text says goes on from a
    // 1% match to 0.2%.
    bool m_more;
};

std::string shadeName(predict::Shade s) {
    // Any shade other than Red or Blue is named black.
    return s == predict::Shade::Red ? "red" : s == predict::Shade::Blue ? "blue" : "black";
}

// Builds a fixed-width table: a header row of the top columns, the specified and obtained rows, a
// footnote if any obtained cell is shaded, then the spec rows with their old and new values, then
// the note if there is one.
std::string resultsText(const predict::MatchResultsView& v) {
    std::string t;
    // Right-aligns s in width columns: "12.3" in 11 gets 7 leading spaces; text of width or more
    // is kept whole with one trailing space so neighbours stay apart.
    auto cell = [](const std::string& s, size_t width) {
        return s.size() >= width ? s + " " : std::string(width - s.size(), ' ') + s;
    };
    t += cell("", 30);
    for (const auto& c : v.topColumns)
        t += cell(c, 11);
    t += "\n" + cell(predict::kSpecifiedRowCaption, 30);
    for (const auto& c : v.specifiedRow)
        t += cell(base::trim(c.text), 11);
    t += "\n" + cell(predict::kObtainedRowCaption, 30);
    for (const auto& c : v.obtainedRow)
        t += cell(base::trim(c.text) + (c.shade == predict::Shade::Black ? " " : "*"), 11);
    // The footnote is added once, on the first shaded cell, and the loop stops there.
    for (const auto& c : v.obtainedRow)
        if (c.shade != predict::Shade::Black) {
            t += "\n(* more than 3 % off what was specified)";
            break;
        }
    t += "\n\n" + cell("Spec Name", 30) + cell("Old", 14) + cell("New", 14) + "\n";
    for (const auto& row : v.specRows)
        t += cell(row[0], 30) + cell(base::trim(row[1]), 14) + cell(base::trim(row[2]), 14) + "\n";
    if (!v.note.empty()) t += "\n" + v.note + "\n";
    return t;
}

} // namespace

// Checks the words and figures, loads the vehicle into a session, stores the real run as match
// entries, runs the match, reruns the matched specs for a time slip, saves them to the new file,
// optionally predicts the vehicle's own race, and prints the results.
int cmdMatch(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err) {
    std::string file, outFile;
    // Figures left out stay 0, which the code below reads as not given (no driveshaft or axle RPM
    // when both are 0).
    double sixty = 0, mph = 0, stall = 0, rpm = 0, driveshaft = 0, axle = 0;
    int gear = 0;
    bool eighth = false, more = false, json = false, predictOwn = false;
    CommandParser parser("match");
    parser.option("VEHICLE", file, "the vehicle file to match").typeName("");
    auto sixtyOption = parser.option("--sixty", sixty, "the real 60 ft time, s");
    auto mphOption = parser.option("--mph", mph, "the real finish MPH");
    auto gearOption = parser.option("--gear", gear, "the transmission gear the run finished in (1-6)");
    parser.option("--stall", stall, "the launch (stall) RPM; converter cars");
    parser.option("--rpm", rpm, "the engine RPM at the finish (leave out when unsure: no tire is changed)");
    auto ds = parser.option("--driveshaft", driveshaft, "the driveshaft RPM at the finish; converter cars");
    auto ax = parser.option("--axle", axle, "the axle RPM at the finish; converter cars");
    ds.excludes(ax);
    parser.flag("--eighth", eighth, "the run was an eighth mile");
    parser.flag("--predict-quarter", predictOwn,
                "then run the matched vehicle over its own race length (the quarter mile as a rule) with its "
                "own shift RPMs and print that time slip too");
    parser.flag("--more-accuracy", more, "answer Yes when a 1% match is found and go on to 0.2%");
    auto outOption = parser.option("--out", outFile, "the new vehicle file to write the matched specs to");
    parser.flag("--json", json, "print JSON for scripts");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    // Checked after the words are read, so an unknown word is named first.
    if (file.empty()) return parser.usageError("give the VEHICLE file to match", err);
    // The required options are checked in this order, so only the first one missing is named.
    for (const auto& o : {sixtyOption, mphOption, gearOption, outOption})
        if (!o.given()) return parser.usageError(o.name() + " is required", err);
    if (gear < 1 || gear > 6) return parser.usageError("--gear takes 1 to 6", err);
    for (double v : {sixty, mph, stall, rpm, driveshaft, axle})
        if (!(v >= 0) || v > 1e6) return parser.usageError("the figures must be positive numbers", err);
    std::error_code ec;
    // An existing --out file is refused before any work; the error_code form keeps filesystem
    // errors from throwing, and on such an error the file is taken as absent.
    if (std::filesystem::exists(outFile, ec)) {
        err << "The file " << outFile << " already exists; give --out a new file.\n";
        return kExitRefused;
    }

    app::Session session;
    if (!openProgramFolder(session, home, err)) return kExitUsage;
    MatchPrompter prompter(more);
    app::startUp(session, prompter);
    if (!readGivenFile(session, prompter, files::FileKind::Vehicle, file, err)) return kExitRefused;
    // A copy of the specs as read, taken before the match entries are stored and the match changes
    // them, is handed to predictOwnRace later.
    const spec::SpecTable own = session.specs;
    // seen starts after the prompts already logged by startup and the file read, so tell prints
    // only the prompts that come after it.
    size_t seen = prompter.log().size();
    // Prints each newly logged prompt to err, with its title if it has one, except the accuracy
    // question that MatchPrompter answers; seen moves past each, so none is printed twice.
    auto tell = [&] {
        for (; seen < prompter.log().size(); ++seen) {
            const base::Prompt& p = prompter.log()[seen];
            if (p.text != predict::kAccuracyQuestion)
                err << (p.title.empty() ? "" : p.title + ": ") << terminalText(p.text) << "\n";
        }
    };

    predict::MatchEntries e;
    // raceIndex 1 stands for the eighth mile and 0 for the default race.
    e.raceIndex = eighth ? 1 : 0;
    e.stallRpm = stall;
    e.sixtyFtS = sixty;
    e.finishMph = mph;
    e.finishRpm = rpm;
    e.finishGear = gear;
    // The kind is 1 for driveshaft, 2 for axle and 0 for neither; for example --axle 1500 gives
    // kind 2 and otherRpm 1500, and driveshaft would win if both were above 0.
    e.otherRpmKind = driveshaft > 0 ? 1 : axle > 0 ? 2 : 0;
    e.otherRpm = driveshaft > 0 ? driveshaft : axle;
    // The field state takes a zero-based gear index, so --gear 3 becomes 2.
    const predict::MatchFieldState fields = predict::matchFieldState(session.specs, gear - 1, e.otherRpmKind);
    // Missing entries are a usage error, while figures the vehicle cannot reach are refused; both
    // are checked before anything is stored in the specs.
    if (const auto missing = predict::missingEntryText(e, fields.stallEnabled)) {
        err << *missing << "\n";
        return kExitUsage;
    }
    if (const auto unreachable = predict::entryOutsideLimitsText(
            e, fields.stallEnabled, predict::readMatchMetadata(session.programFolder))) {
        err << *unreachable << "\n";
        return kExitRefused;
    }
    predict::storeMatchEntries(session.specs, e);

    app::MatchHooks hooks;
    // The match keeps its working copy in the session only; the single file this command writes is
    // the --out file below.
    hooks.saveWorkingCopy = false;
    const app::MatchSessionOutcome m = app::matchOnSession(session, prompter, hooks);
    tell();
    if (m.state != predict::MatchState::Keep) {
        // A Restore that logged no new prompt would end with nothing on err, so a generic reason
        // is given.
        if (m.state == predict::MatchState::Restore && seen == prompter.log().size())
            err << "The match ended without a result: a trial run was refused or failed.\n";
        return kExitRefused;
    }
    // The time slip of the matched vehicle, as the run button would show it. A vehicle that cannot run is
    // no match: nothing is written.
    app::CalcOptions options;
    options.writeHistory = false;
    // writeHistory false leaves the test history as it was, as the file header promises.
    const app::CalcOutcome slip = app::calculatePerformance(session, prompter, options);
    tell();
    if (slip.code <= 0 || slip.refusedByChecks || slip.cancelled) {
        err << "The matched specs did not run; no file was written.\n";
        return kExitRefused;
    }
    // The matched specs go to the absolute --out path under a chosen name; a failed save relies on
    // the logged prompts printed by tell.
    if (!app::saveVehicleFile(session, prompter, files::FileKind::Vehicle, app::SaveMode::ChosenName,
                              std::filesystem::absolute(outFile))
             .ok) {
        tell();
        return kExitRefused;
    }
    app::OwnRacePrediction predicted;
    if (predictOwn) {
        predicted = app::predictOwnRace(session, prompter, own);
        tell();
        // An empty slip means the own-race prediction was not made, and the file just written is
        // removed; an error from that removal is left in ec.
        if (predicted.slip.empty()) {
            // Asked for and not made: the command fails and takes back the file it wrote.
            std::filesystem::remove(outFile, ec);
            err << predict::kOwnRaceNotRun << "\n";
            return kExitRefused;
        }
    }

    const predict::MatchResultsView v = predict::matchResultsView(m.report);
    if (json) {
        Json j;
        j["vehicle"] = file;
        j["out"] = outFile;
        j["runs"] = m.runs;
        j["passes"] = m.report.passes;
        Json top = Json::array();
        // topColumns, specifiedRow and obtainedRow are read by the same index, one entry per
        // performance column.
        for (size_t i = 0; i < v.topColumns.size(); ++i)
            top.push_back({{"column", v.topColumns[i]},
                           {"specified", base::trim(v.specifiedRow[i].text)},
                           {"obtained", base::trim(v.obtainedRow[i].text)},
                           {"colour", shadeName(v.obtainedRow[i].shade)}});
        j["performance"] = std::move(top);
        Json specs = Json::array();
        for (const auto& row : v.specRows)
            specs.push_back({{"spec", row[0]}, {"old", base::trim(row[1])}, {"new", base::trim(row[2])}});
        j["specs"] = std::move(specs);
        j["note"] = v.note;
        if (slip.code > 0) {
            const sim::RunSummary& s = session.calc.last.summary;
            j["et"] = s.etS;
            j["mph"] = s.mph;
            j["sixty_ft"] = s.sixtyFtS;
        }
        if (predictOwn) {
            const sim::RunSummary& p = predicted.run.summary;
            Json o;
            o["race_length_ft"] = p.raceLengthFt;
            o["et"] = p.etS;
            o["mph"] = p.mph;
            o["sixty_ft"] = p.sixtyFtS;
            Json marks = Json::array();
            const auto slipMarks = sim::timeSlipMarks(predicted.run);
            for (size_t i = 0; i < slipMarks.size(); ++i) {
                const sim::MarkResult& m = slipMarks[i];
                // The finish line reads the trap speed, as on the slip.
                marks.push_back({{"distance_ft", m.distanceFt},
                                 {"time", m.timeS},
                                 {"mph", i + 1 == slipMarks.size() ? p.mph : m.mph}});
            }
            o["marks"] = std::move(marks);
            j["own_race"] = std::move(o);
        }
        out << jsonText(j) << "\n";
    } else {
        // The text form prints the caption, the results table, the time slip, the own-race slip if
        // asked for, and lastly where the file went.
        out << predict::kMatchResultsCaption << "\n\n" << resultsText(v) << "\n";
        if (slip.code > 0) out << app::timeSlipText(session);
        if (predictOwn) out << "\n" << predict::kOwnRaceHeading << "\n\n" << predicted.slip;
        out << "Matched vehicle written to " << outFile << "\n";
    }
    return kExitOk;
}

} // namespace lw::cli
