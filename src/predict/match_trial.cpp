/*
 * Runs the match search as a loop of silent trial runs. runMatch starts a MatchSearch, then calls
 * matchTrial for each Run state. matchTrial rebuilds the weather correction and the power curve
 * from the specs as they stand, runs the input checks and then the run, and writes the run's spec
 * edits back. The run's result and the stop flags go to MatchSearch::next, which decides the next
 * state. One check memory serves every trial of a loop, so what the checks remember carries from
 * pass to pass.
 */
#include "predict/match_trial.h"

#include "sim/air.h"
#include "sim/clutch.h"
#include "sim/converter.h"
#include "sim/power_curve.h"
#include "spec/catalogue.h"

namespace lw::predict {

namespace {

// Writes a run's edits back. An edit whose cell lies inside the spec table sets that spec.
// Otherwise, an edit with a curve row in range and a column from 0 to 2 sets that power-curve
// table cell. An edit with neither is dropped.
void applyEdits(spec::SpecTable& specs, spec::PowerCurveTable& table,
                const std::vector<sim::SpecEdit>& edits) {
    for (const auto& e : edits) {
        if (e.cell >= 0 && e.cell < spec::kCellCount)
            specs.setAt(e.cell, e.text);
        else if (e.curveRow >= 0 && e.curveRow < spec::kCurveRows && e.curveColumn >= 0 && e.curveColumn < 3)
            table.setCell(e.curveRow, e.curveColumn, e.text);
    }
}

} // namespace

TrialOutcome matchTrial(spec::SpecTable& specs, spec::PowerCurveTable& table, const sim::RunFunction& run,
                        const TrialSettings& settings, sim::CheckMemory& memory, base::Prompter& prompter,
                        sim::RunObserver* observer) {
    TrialOutcome out;
    // Works on a copy of the caller's context, so the settings passed in stay as the user has
    // them.
    sim::RunContext ctx = settings.context;
    ctx.caller = sim::CallerKind::MatchSearch;
    ctx.wholeTable = false;
    ctx.relDensityPreference = settings.airDensityPreference;

    // An override in the context wins over the Conditions menu's weather.
    const sim::WeatherConditions conditions =
        ctx.weatherOverride ? *ctx.weatherOverride : sim::weatherFromConditionsMenu(specs);
    const sim::WeatherResult weather = sim::evaluateWeather(
        conditions, sim::ratingStandardFromEngineMenu(specs), settings.airDensityPreference);
    const double cf = weather.correctionFactor;
    sim::PowerCurveBuild build = sim::buildPowerCurve(specs, table, cf);
    // The table edits from the curve build are applied only when the build succeeded. On failure
    // the checks also get no curve figures.
    if (build.ok) sim::applyTableEdits(table, build.tableEdits);

    sim::CheckInputs in;
    in.correctionFactor = cf;
    in.matchSearch = true;
    in.beginner = ctx.beginner;
    const sim::PowerCurve& curve = build.curve;
    if (build.ok) {
        in.peakHp = curve.peakHp;
        in.rpmAtPeakHp = curve.rpmAtPeakHp;
        in.endRpm = curve.endRpm;
        in.peakTorque = curve.peakTorque;
        in.rpmAtPeakTorque = curve.rpmAtPeakTorque;
        in.curvePoints = curve.lastIndex() + 1;
    }
    // Both callbacks capture the curve, the specs and the memory by reference, so they are usable
    // only while runInputChecks below is running.
    in.converterStallRpm = [&] {
        const sim::CurveSpan span{curve.point(0).rpm, curve.point(curve.lastIndex()).rpm};
        auto torque = [&curve](double rpm) { return curve.torqueAt(rpm); };
        return sim::stallRpm(specs.value(spec::kConverterCapacity), span, torque, 1.0, false).rpm;
    };
    in.clutchCapacity = [&](double& staticCapacity, double& coefficient) {
        const sim::ClutchCapacity cap = sim::clutchCapacity(
            sim::clutchSpecsFrom(specs), sim::ClutchEstimateBasis{curve.peakTorque, curve.rpmAtPeakHp, 1.0},
            memory.clutchOverride, false);
        staticCapacity = cap.staticCapacity;
        coefficient = cap.centrifugalCoeff;
    };
    // The checks may change the memory's clutch override, so the override is copied into the
    // context only after they return.
    const sim::CheckOutcome checked = sim::runInputChecks(in, specs, memory, &prompter);
    out.clutchSwitched = checked.matchClutchSwitched;
    // A refusal returns before any run, carrying the refused result code and the clutch-switch
    // flag set just above.
    if (checked.stop) {
        out.refusedByChecks = true;
        out.result.code = sim::kResultRefused;
        return out;
    }

    ctx.clutchOverride = memory.clutchOverride;
    out.result = run ? run(specs, table, ctx, observer) : sim::runOnce(specs, table, ctx, observer);
    // A cancelled run returns with its edits unapplied and its messages not shown.
    if (out.result.cancelled) return out;
    applyEdits(specs, table, out.result.edits);
    // Each message the run collected is shown in turn with an OK button.
    for (const auto& m : out.result.messages)
        prompter.ask(base::Prompt{m.title, m.text, base::Buttons::Ok, base::Icon::None, 1});
    return out;
}

MatchOutcome runMatch(spec::SpecTable& specs, spec::PowerCurveTable& table, base::Prompter& prompter,
                      const MatchLoop& loop) {
    MatchOutcome out;
    sim::CheckMemory ownMemory;
    // When the caller gives no memory, a local one lives for the whole loop rather than one per
    // trial.
    sim::CheckMemory& memory = loop.checks ? *loop.checks : ownMemory;
    MatchSearch search;
    bool finished = false;
    // Reaching the results marks the search finished. A verdict reason shows a warning and returns
    // false, so the old specs come back without the results screen being offered. An empty chooser
    // keeps the new specs.
    const MatchSearch::Chooser choose = [&](const MatchReport& r) {
        finished = true;
        if (loop.verdict)
            if (auto why = loop.verdict(specs, table)) {
                out.refusal = std::move(*why);
                prompter.message(out.refusal, "Match Not Kept", base::Icon::Warning);
                return false;
            }
        return loop.choose ? loop.choose(r) : true;
    };
    MatchState state = search.start(specs, table, prompter);
    // Only the Run state asks for another trial; every other state ends the loop. out.runs counts
    // the trials made.
    while (state == MatchState::Run) {
        if (loop.passStarted) loop.passStarted(search.pass());
        const TrialOutcome trial =
            matchTrial(specs, table, loop.run, loop.settings, memory, prompter, loop.observer);
        ++out.runs;
        // Either the user's Cancel or a cancelled run counts as stopped.
        const bool stopped = (loop.stopped && loop.stopped()) || trial.result.cancelled;
        state = search.next(trial.result, stopped, trial.clutchSwitched, specs, table, prompter, choose);
    }
    out.state = state;
    out.report = search.report();
    out.finished = finished;
    return out;
}

} // namespace lw::predict
