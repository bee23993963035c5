/*
 * Runs one performance calculation against a session and records what it produced.
 * calculatePerformance evaluates the weather, builds the power curve and writes its table edits
 * back, then runs the input checks. It then runs the calculation itself (o.run when given, else
 * runOnce), applies the run's spec edits and shows or logs its messages. The result goes into the
 * session's CalcState. Unattended calls also get a batch file, and single interactive runs append
 * a history entry and save through the CalcPersistence hooks that defaultPersistence fills.
 */
#include "sim/calc_driver.h"

#include "app/session.h"
#include "files/text_io.h"
#include "files/vehicle_file.h"
#include "results/batch_file.h"
#include "sim/clutch.h"
#include "sim/converter.h"
#include "sim/power_curve.h"
#include "sim/run_loop.h"
#include "spec/text_number.h"

namespace lw::sim {

namespace {

constexpr int kTrans = spec::kMenuTransmission;
using spec::fmt;

// An edit names a spec cell or a curve cell. The spec cell wins when both are in range, and an
// edit with neither in range is dropped.
void applyEdits(app::Session& s, const std::vector<SpecEdit>& edits) {
    for (const auto& e : edits) {
        if (e.cell >= 0 && e.cell < spec::kCellCount) {
            s.specs.setAt(e.cell, e.text);
        } else if (e.curveRow >= 0 && e.curveRow < spec::kCurveRows && e.curveColumn >= 0 &&
                   e.curveColumn < 3) {
            s.curveTable.setCell(e.curveRow, e.curveColumn, e.text);
        }
    }
}

CheckInputs checkInputsFor(const app::Session& s, const PowerCurveBuild& build, double cf, bool batch,
                           bool matchSearch) {
    CheckInputs in;
    in.correctionFactor = cf;
    in.batch = batch;
    in.matchSearch = matchSearch;
    in.beginner = s.beginnerLevel;
    if (!build.ok) return in; // peaks stay 0: the "no power curve" stop
    const PowerCurve& c = build.curve;
    in.peakHp = c.peakHp;
    in.rpmAtPeakHp = c.rpmAtPeakHp;
    in.endRpm = c.endRpm;
    in.peakTorque = c.peakTorque;
    in.rpmAtPeakTorque = c.rpmAtPeakTorque;
    // lastIndex is the last point, so a curve with indices 0..9 reports 10 points.
    in.curvePoints = c.lastIndex() + 1;
    return in;
}

} // namespace

// Only the file name, without its folder; it labels the batch lines and the newest history run.
std::string vehicleFileName(const app::Session& session) {
    return session.current.vehiclePath.filename().string();
}

CalcOutcome calculatePerformance(app::Session& s, app::Prompter& prompter, const CalcOptions& o) {
    CalcOutcome out;
    CalcState& st = s.calc;
    const bool batch = o.unattended;
    const bool matchSearch = o.context.caller == CallerKind::MatchSearch;
    const bool extraDecimals = s.prefs.sw(app::kSwitchTimeStep) != 0;

    // Weather and curve. The build's duplicate-RPM rewrite goes into the table first, so the run's own
    // build sees the same table.
    const WeatherConditions conditions =
        o.context.weatherOverride ? *o.context.weatherOverride : weatherFromConditionsMenu(s.specs);
    // st.weather is set before any check, so a refused run still leaves the new weather here, and
    // the curve-table rewrite below stays applied.
    st.weather = evaluateWeather(conditions, ratingStandardFromEngineMenu(s.specs),
                                 s.prefs.sw(app::kSwitchAirDensity));
    const double cf = st.weather.correctionFactor;
    PowerCurveBuild build = buildPowerCurve(s.specs, s.curveTable, cf);
    if (build.ok) applyTableEdits(s.curveTable, build.tableEdits);

    // Input checks.
    CheckInputs in = checkInputsFor(s, build, cf, batch, matchSearch);
    const PowerCurve& curve = build.curve;
    // Both check callbacks capture build's curve and the session by reference, so they must not
    // outlive this call.
    in.converterStallRpm = [&] {
        const CurveSpan span{curve.point(0).rpm, curve.point(curve.lastIndex()).rpm};
        auto torque = [&curve](double rpm) { return curve.torqueAt(rpm); };
        // The stall speed comes from transmission spec 5 and the curve's torque between its first
        // and last RPM.
        return stallRpm(s.specs.value(kTrans, 5), span, torque, 1.0, false).rpm;
    };
    in.clutchCapacity = [&](double& staticCapacity, double& coefficient) {
        const ClutchCapacity cap = clutchCapacity(
            clutchSpecsFrom(s.specs), ClutchEstimateBasis{curve.peakTorque, curve.rpmAtPeakHp, 1.0},
            st.checks.clutchOverride, false);
        staticCapacity = cap.staticCapacity;
        coefficient = cap.centrifugalCoeff;
    };
    const CheckOutcome checked = runInputChecks(in, s.specs, st.checks, batch ? nullptr : &prompter);
    std::string log = checked.messageLog;
    out.matchClutchSwitched = checked.matchClutchSwitched;
    const std::string fileName = vehicleFileName(s);
    if (checked.stop) {
        out.refusedByChecks = true;
        out.messageLog = log;
        // Only the unattended caller gets the refusal written out; interactive refusals leave
        // st.messageLog as it was.
        if (batch) {
            st.messageLog = log;
            out.batchFileWritten = results::writeBatchFile(
                s.programFolder,
                results::batchLinesForRefusal({st.weather.densityAltitudeFt, st.weather.dryDensityAltitudeFt,
                                               s.specs.get(spec::kMenuVehicle, 0)},
                                              fileName, log));
        }
        return out;
    }

    // The run.
    RunContext ctx = o.context;
    // An unattended call always runs as Batch, whatever caller the context named.
    ctx.caller = batch ? CallerKind::Batch : o.context.caller;
    ctx.relDensityPreference = s.prefs.sw(app::kSwitchAirDensity);
    ctx.extraDecimals = extraDecimals;
    ctx.beginner = s.beginnerLevel;
    ctx.clutchOverride = st.checks.clutchOverride;
    RunResult result = o.run ? o.run(s.specs, s.curveTable, ctx, o.observer)
                             : runOnce(s.specs, s.curveTable, ctx, o.observer);
    if (result.cancelled) {
        // Cancel ends the run and nothing else changes: no spec edits, the last results stay published.
        out.code = result.code;
        out.cancelled = true;
        return out;
    }
    applyEdits(s, result.edits);
    // Batch runs collect messages into the log, each after \r\r; interactive runs show each one as
    // an OK prompt, in order.
    for (const auto& m : result.messages) {
        if (batch) {
            log += "\r\r" + m.text;
        } else {
            prompter.ask(app::Prompt{m.title, m.text, app::Buttons::Ok, app::Icon::None, 1});
        }
    }
    out.code = result.code;
    out.messageLog = log;
    st.messageLog = log;

    RunSummary& sum = result.summary;
    sum.specialTimerDefinition = s.specs.get(spec::kMenuConditions, 39);
    if (sum.weightText.empty()) sum.weightText = s.specs.get(spec::kMenuVehicle, 0);
    sum.extraDecimals = extraDecimals;
    if (result.code > 0) {
        sum.summaryLine = summaryLine(sum.et, sum.mph, fmt(sum.sixtyFtS, shortTimePattern(extraDecimals)),
                                      sum.raceLengthFt, sum.densityAltitudeFt, sum.dryDensityAltitudeFt);
    }

    if (batch) {
        // The unattended caller always gets its file: a run that failed after the checks reads as refused.
        const auto lines = result.code > 0
                               ? results::batchLinesForRun(result, fileName, log)
                               : results::batchLinesForRefusal({st.weather.densityAltitudeFt,
                                                                st.weather.dryDensityAltitudeFt,
                                                                s.specs.get(spec::kMenuVehicle, 0)},
                                                               fileName, log);
        out.batchFileWritten = results::writeBatchFile(s.programFolder, lines);
    }

    // result is moved from here on, so everything below reads st.last.
    st.last = std::move(result);
    st.hasResult = true;

    // Trial runs of the match search and the conditions of a chain leave the history alone.
    const CallerKind caller = o.context.caller;
    // History needs a Normal or Prediction caller, no batch, writeHistory set and a code above 1.
    // A code of 1 still gets its summary line and st.last but no history.
    const bool singleRun = (caller == CallerKind::Normal || caller == CallerKind::Prediction) && !batch;
    if (singleRun && o.writeHistory && st.last.code > 1) {
        const CalcPersistence persist = o.persistence ? *o.persistence : defaultPersistence();
        // A supplied clock replaces the local time as the run's timestamp.
        results::NewestRun newest{fileName, o.clock ? *o.clock : results::localTimeNow(), &st.last.summary,
                                  st.last.summary.specialTimerDefinition};
        std::vector<results::HistoryEntry> slots = results::entriesFromConfiguration(s.config);
        // The appended entry's summary replaces the run's summary line, so st.last shows the text
        // that went into history.
        const results::HistoryEntry entry = results::appendRun(slots, app::historyLength(s.prefs), newest);
        results::entriesToConfiguration(slots, s.config);
        st.last.summary.summaryLine = entry.summary;
        const std::string plt = results::graphFileText(s.specs.get(kTrans, 0), st.last.samples, entry.summary,
                                                       s.current.vehicleComment);
        // Each hook runs only when set; the working copy is saved even when the history record
        // fails.
        if (persist.saveHistoryRecord)
            out.historyWritten = persist.saveHistoryRecord(s, prompter, entry, plt);
        if (persist.saveWorkingCopy) out.workingCopySaved = persist.saveWorkingCopy(s, prompter);
    }
    return out;
}

CalcPersistence defaultPersistence() {
    CalcPersistence p;
    p.saveHistoryRecord = [](app::Session& s, app::Prompter& prompter, const results::HistoryEntry& e,
                             const std::string& plt) {
        // The record is named after the entry's file number; when that does not parse, no record
        // is written and false is returned.
        const auto number = results::fileNumberValue(e.fileNumber);
        if (!number) return false;
        files::HistoryRecordRequest request;
        request.fileName = spec::plain(static_cast<double>(*number));
        request.lines = {e.et, spec::plain(e.mph), e.firstSplit};
        // The graph text goes beside the record, at its path plus .plt.
        request.writeGraphCompanion = [&plt](const std::filesystem::path& recordPath) {
            return files::writeFileAtomic(recordPath.string() + ".plt", plt, nullptr, files::Durability::Fast);
        };
        return files::saveHistoryRecord(s, prompter, request).ok;
    };
    p.saveWorkingCopy = [](app::Session& s, app::Prompter& prompter) {
        // Saves the vehicle as a working copy; the hook reports only whether the save went
        // through.
        return files::saveVehicleFile(s, prompter, files::FileKind::Vehicle, files::SaveMode::WorkingCopy).ok;
    };
    return p;
}

} // namespace lw::sim
