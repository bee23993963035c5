#include "app/match_session.h"

#include "app/run_button.h"
#include "app/session.h"
#include "app/vehicle_document.h"

namespace lw::app {

MatchSessionOutcome matchOnSession(Session& s, base::Prompter& prompter, const MatchHooks& hooks) {
    MatchSessionOutcome out;
    // What every ending but "keep" puts back. It is what the working copy now holds, taken from memory so
    // nothing the file cannot carry is lost.
    const spec::SpecTable specs = s.specs;
    const spec::PowerCurveTable curve = s.curveTable;
    const bool changed = s.specsChanged;
    if (hooks.saveWorkingCopy &&
        !saveVehicleFile(s, prompter, files::FileKind::Vehicle, SaveMode::WorkingCopy).ok) {
        out.notStarted = true;
        return out;
    }

    predict::MatchLoop loop;
    loop.run = hooks.run;
    loop.settings.context.extraDecimals = s.prefs.sw(files::kSwitchTimeStep) != 0;
    loop.settings.context.beginner = s.beginnerLevel;
    loop.settings.airDensityPreference = s.prefs.sw(files::kSwitchAirDensity);
    loop.checks = &s.calc.checks;
    loop.observer = hooks.observer;
    loop.passStarted = hooks.passStarted;
    loop.stopped = hooks.stopped;
    loop.choose = hooks.choose;
    const predict::MatchOutcome m = predict::runMatch(s.specs, s.curveTable, prompter, loop);
    out.state = m.state;
    out.runs = m.runs;
    out.report = m.report;
    out.finished = m.finished;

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
    s.specs = predict::ownRaceSpecs(specs, own);
    CalcOptions options;
    options.writeHistory = false;
    OwnRacePrediction out;
    out.outcome = calculatePerformance(s, prompter, options);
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
