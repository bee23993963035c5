/*
 * Runs the match search on the session and guards it at both ends: the vehicle's own values are
 * checked before the search starts, and the best specs it finds are tried with a quiet calculation
 * before they may be kept. matchOnSession snapshots specs, curve and the unsaved-changes flag,
 * writes the working copy when the hooks ask, and hands predict::runMatch a loop wired to the
 * session with a verdict that calls matchedSpecsProblem. matchedSpecsProblem and predictOwnRace
 * both swap candidate specs into the session, calculate, then put specs, curve, calculation state
 * and the changed flag back, so callers find the session as it was.
 */
#include "app/match_session.h"

#include "app/run_button.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/text_number.h"
#include "spec/value_limits.h"

namespace lw::app {

// The limit checks return before the session is touched. The file-based check runs only when a
// program folder is known; the curve-cell check always runs.
std::optional<std::string> matchedSpecsProblem(Session& s, const spec::SpecTable& specs,
                                               const spec::PowerCurveTable& table) {
    if (!s.programFolder.empty())
        if (const auto bad = spec::firstValueOutsideLimits(s.programFolder, specs))
            return spec::valueOutsideLimitsText(*bad);
    if (auto bad = spec::curveCellOutsideLimits(specs, table)) return bad;
    // Specs, curve, calculation state and changed flag are copied so the trial run can use the
    // session and leave no trace. calculatePerformance writes into s.calc, so s.calc must be put
    // back along with the rest.
    const spec::SpecTable keptSpecs = s.specs;
    const spec::PowerCurveTable keptCurve = s.curveTable;
    const CalcState keptCalc = s.calc;
    const bool changed = s.specsChanged;
    s.specs = specs;
    s.curveTable = table;
    // Messages go to a logging prompter, so the racer sees none of them; the log is read
    // afterwards for the reason. With history writing off, the trial adds no history entry.
    base::LoggingPrompter quiet;
    CalcOptions options;
    options.writeHistory = false;
    const CalcOutcome run = calculatePerformance(s, quiet, options);
    s.specs = keptSpecs;
    s.curveTable = keptCurve;
    s.calc = keptCalc;
    s.specsChanged = changed;
    // Only a positive code that was neither refused by the checks nor cancelled counts as a run.
    // Any other outcome, code 0 included, is reported as a problem.
    if (run.code > 0 && !run.refusedByChecks && !run.cancelled) return std::nullopt;
    std::string why = "A run of these specs was not made.";
    // The first non-blank logged message becomes the reason; with none, the generic sentence
    // stays.
    for (const auto& p : quiet.log())
        if (!base::trim(p.text).empty()) {
            why = p.text;
            break;
        }
    return why;
}

MatchSessionOutcome matchOnSession(Session& s, base::Prompter& prompter, const MatchHooks& hooks) {
    MatchSessionOutcome out;
    // A vehicle a single run refuses is no vehicle to match: its own values are told first.
    std::optional<std::string> own;
    // The same two checks matchedSpecsProblem makes, here on the session's own specs. The curve
    // check runs only when the folder check found nothing.
    if (!s.programFolder.empty())
        if (const auto bad = spec::firstValueOutsideLimits(s.programFolder, s.specs))
            own = spec::valueOutsideLimitsText(*bad);
    if (!own) own = spec::curveCellOutsideLimits(s.specs, s.curveTable);
    if (own) {
        out.refusal = *own;
        prompter.message(out.refusal, "Match Not Started", base::Icon::Warning);
        out.notStarted = true;
        return out;
    }
    // What every ending but "keep" puts back. It is what the working copy now holds, taken from memory so
    // nothing the file cannot carry is lost.
    const spec::SpecTable specs = s.specs;
    const spec::PowerCurveTable curve = s.curveTable;
    const bool changed = s.specsChanged;
    // A failed working-copy save ends the match before any search, with notStarted set and no
    // refusal text.
    if (hooks.saveWorkingCopy &&
        !saveVehicleFile(s, prompter, files::FileKind::Vehicle, SaveMode::WorkingCopy).ok) {
        out.notStarted = true;
        return out;
    }

    predict::MatchLoop loop;
    loop.run = hooks.run;
    // A nonzero time-step switch asks for extra decimals in the match's figures.
    loop.settings.context.extraDecimals = s.prefs.sw(files::kSwitchTimeStep) != 0;
    loop.settings.context.beginner = s.beginnerLevel;
    loop.settings.airDensityPreference = s.prefs.sw(files::kSwitchAirDensity);
    loop.checks = &s.calc.checks;
    loop.observer = hooks.observer;
    loop.passStarted = hooks.passStarted;
    loop.stopped = hooks.stopped;
    loop.choose = hooks.choose;
    // The verdict captures s by reference, so it is valid only while the session lives. A refused
    // candidate's reason is prefixed with the keep-the-old-specs sentence and two carriage
    // returns.
    loop.verdict = [&s](const spec::SpecTable& specs, const spec::PowerCurveTable& table) {
        std::optional<std::string> why = matchedSpecsProblem(s, specs, table);
        if (why)
            *why = "The best specs the match found cannot run, so the old specs stay." +
                   std::string(2, base::kCr) + *why;
        return why;
    };
    const predict::MatchOutcome m = predict::runMatch(s.specs, s.curveTable, prompter, loop);
    out.state = m.state;
    out.runs = m.runs;
    out.report = m.report;
    out.finished = m.finished;
    if (!m.refusal.empty()) out.refusal = m.refusal;

    // On Keep the changed flag is raised only when specs or curve differ from the snapshot, so a
    // search that ends where it began leaves the flag alone. Every other state restores the
    // snapshot and the original flag.
    if (m.state == predict::MatchState::Keep) {
        if (s.specs != specs || !(s.curveTable == curve)) s.specsChanged = true;
    } else {
        s.specs = specs;
        s.curveTable = curve;
        s.specsChanged = changed;
    }
    return out;
}

OwnRacePrediction predictOwnRace(Session& s, base::Prompter& prompter, const spec::SpecTable& own) {
    const spec::SpecTable specs = s.specs;
    const spec::PowerCurveTable curve = s.curveTable;
    const CalcState calc = s.calc;
    const bool changed = s.specsChanged;
    // The own-race specs are built from the untouched snapshot. The curve is restored as well, so
    // anything the calculation writes to it is undone.
    s.specs = predict::ownRaceSpecs(specs, own);
    CalcOptions options;
    options.writeHistory = false;
    OwnRacePrediction out;
    out.outcome = calculatePerformance(s, prompter, options);
    // The run and the slip are taken before the restore, because s.calc.last is put back
    // afterwards. Only a positive, uncancelled outcome fills them.
    if (out.outcome.code > 0 && !out.outcome.cancelled) {
        out.run = s.calc.last;
        out.slip = timeSlipText(s);
    }
    s.specs = specs;
    s.curveTable = curve;
    s.calc = calc;
    s.specsChanged = changed;
    return out;
}

} // namespace lw::app
