/*
 * Turns the session's specs into a published run. calculatePerformance evaluates the weather,
 * builds the power curve and writes its table rewrites back, then gathers check inputs and runs
 * the program's checks and the value limits. It then runs the simulation through the injected
 * function or runOnce. A finished run has its spec edits applied, its messages shown or logged and
 * its summary completed. It is then stored in s.calc, which keeps the check memory, last result,
 * weather and log between calls. Single runs then append a history entry under the folder lock and
 * save through CalcPersistence, whose disk writers defaultPersistence supplies.
 */
#include "app/run_driver.h"

#include "app/session.h"
#include "app/shared_folder.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "files/vehicle_file.h"
#include "results/batch_file.h"
#include "sim/clutch.h"
#include "sim/converter.h"
#include "sim/power_curve.h"
#include "sim/run_loop.h"
#include "sim/run_sanity.h"
#include "spec/catalogue.h"
#include "spec/value_limits.h"

namespace lw::app {

namespace {

using base::fmt;

// An edit with a valid cell index changes that spec cell; otherwise a curve cell within the rows
// and three columns; an edit in range of neither is dropped.
void applyEdits(app::Session& s, const std::vector<sim::SpecEdit>& edits) {
    for (const auto& e : edits) {
        if (e.cell >= 0 && e.cell < spec::kCellCount) {
            s.specs.setAt(e.cell, e.text);
        } else if (e.curveRow >= 0 && e.curveRow < spec::kCurveRows && e.curveColumn >= 0 &&
                   e.curveColumn < 3) {
            s.curveTable.setCell(e.curveRow, e.curveColumn, e.text);
        }
    }
}

sim::CheckInputs checkInputsFor(const app::Session& s, const sim::PowerCurveBuild& build, double cf,
                                bool batch, bool matchSearch) {
    sim::CheckInputs in;
    in.correctionFactor = cf;
    in.batch = batch;
    in.matchSearch = matchSearch;
    in.beginner = s.beginnerLevel;
    if (!build.ok) return in; // peaks stay 0: the "no power curve" stop
    const sim::PowerCurve& c = build.curve;
    in.peakHp = c.peakHp;
    in.rpmAtPeakHp = c.rpmAtPeakHp;
    in.endRpm = c.endRpm;
    in.peakTorque = c.peakTorque;
    in.rpmAtPeakTorque = c.rpmAtPeakTorque;
    // lastIndex is the last point's index, so a curve of points 0 to 19 counts 20.
    in.curvePoints = c.lastIndex() + 1;
    return in;
}

} // namespace

std::string vehicleFileName(const app::Session& session) {
    return session.current.vehiclePath.filename().string();
}

CalcOutcome calculatePerformance(app::Session& s, base::Prompter& prompter, const CalcOptions& o) {
    CalcOutcome out;
    CalcState& st = s.calc;
    const bool batch = o.unattended;
    const bool matchSearch = o.context.caller == sim::CallerKind::MatchSearch;
    const bool extraDecimals = s.prefs.sw(files::kSwitchTimeStep) != 0;

    // Weather and curve. The build's duplicate-RPM rewrite goes into the table first, so the run's own
    // build sees the same table.
    const sim::WeatherConditions conditions =
        o.context.weatherOverride ? *o.context.weatherOverride : sim::weatherFromConditionsMenu(s.specs);
    st.weather = sim::evaluateWeather(conditions, sim::ratingStandardFromEngineMenu(s.specs),
                                      s.prefs.sw(files::kSwitchAirDensity));
    const double cf = st.weather.correctionFactor;
    sim::PowerCurveBuild build = sim::buildPowerCurve(s.specs, s.curveTable, cf);
    if (build.ok) sim::applyTableEdits(s.curveTable, build.tableEdits);

    // Input checks.
    sim::CheckInputs in = checkInputsFor(s, build, cf, batch, matchSearch);
    const sim::PowerCurve& curve = build.curve;
    // These are callables stored in the inputs so the checks can ask for them; they capture curve,
    // s and st by reference and hold only for this call.
    in.converterStallRpm = [&] {
        // The converter's stall is sought across the curve's span, from its first point's RPM to
        // its last.
        const sim::CurveSpan span{curve.point(0).rpm, curve.point(curve.lastIndex()).rpm};
        auto torque = [&curve](double rpm) { return curve.torqueAt(rpm); };
        return sim::stallRpm(s.specs.value(spec::kConverterCapacity), span, torque, 1.0, false).rpm;
    };
    in.clutchCapacity = [&](double& staticCapacity, double& coefficient) {
        const sim::ClutchCapacity cap = sim::clutchCapacity(
            sim::clutchSpecsFrom(s.specs), sim::ClutchEstimateBasis{curve.peakTorque, curve.rpmAtPeakHp, 1.0},
            st.checks.clutchOverride, false);
        staticCapacity = cap.staticCapacity;
        coefficient = cap.centrifugalCoeff;
    };
    // A value no entry box would take, or a list choice no list has (a damaged or hand-edited file), refuses
    // a single run and a chain (whose conditions are held to the same limits one by one); the match search
    // runs on values a single run has already passed.
    const sim::CallerKind who = o.context.caller;
    std::optional<std::string> outsideLimits;
    // Limits come from files in the program folder, so a session without one skips them, as do the
    // match search and other callers.
    if ((who == sim::CallerKind::Normal || who == sim::CallerKind::Prediction ||
         who == sim::CallerKind::Chain) &&
        !s.programFolder.empty()) {
        // Only the first offending item is reported: a spec value first, a power curve cell only
        // when every value passes.
        if (const auto bad = spec::firstValueOutsideLimits(s.programFolder, s.specs))
            outsideLimits = spec::valueOutsideLimitsText(*bad);
        else
            outsideLimits = spec::curveCellOutsideLimits(s.specs, s.curveTable);
    }
    // The program's own checks speak first: their messages say more than a limit does (no power curve).
    sim::CheckOutcome checked = runInputChecks(in, s.specs, st.checks, batch ? nullptr : &prompter);
    if (!checked.stop && outsideLimits) {
        checked.stop = true;
        // A limit refusal joins the checks' warnings with "\r\r": log "A" and limit "B" give
        // "A\r\rB", an empty log gives just "B".
        checked.messageLog += (checked.messageLog.empty() ? "" : "\r\r") + *outsideLimits;
        out.refusedForValue = true;
        if (!batch) prompter.message(*outsideLimits);
    }
    std::string log = checked.messageLog;
    out.matchClutchSwitched = checked.matchClutchSwitched;
    const std::string fileName = vehicleFileName(s);
    // A refusal leaves code at kResultRefused and s.calc.last untouched, so the previous run stays
    // published.
    if (checked.stop) {
        out.refusedByChecks = true;
        out.messageLog = log;
        if (batch) {
            st.messageLog = log;
            out.batchFileWritten = results::writeBatchFile(
                s.programFolder,
                results::batchLinesForRefusal({st.weather.densityAltitudeFt, st.weather.dryDensityAltitudeFt,
                                               s.specs.get(spec::kVehicleWeight)},
                                              fileName, log));
        }
        return out;
    }

    // The run.
    sim::RunContext ctx = o.context;
    // Only the run sees Batch as caller; the rest of this function keeps testing o.context.caller.
    ctx.caller = batch ? sim::CallerKind::Batch : o.context.caller;
    ctx.relDensityPreference = s.prefs.sw(files::kSwitchAirDensity);
    ctx.extraDecimals = extraDecimals;
    ctx.beginner = s.beginnerLevel;
    ctx.clutchOverride = st.checks.clutchOverride;
    sim::RunResult result = o.run ? o.run(s.specs, s.curveTable, ctx, o.observer)
                                  : runOnce(s.specs, s.curveTable, ctx, o.observer);
    if (result.cancelled) {
        // Cancel ends the run and nothing else changes: no spec edits, the last results stay published.
        out.code = result.code;
        out.cancelled = true;
        return out;
    }
    // Edits go into the specs and curve table before the summary reads the specs below, so it sees
    // the edited weight and timer text.
    applyEdits(s, result.edits);
    // A single run that ended without a word still says why (the search callers stay quiet).
    const bool single =
        o.context.caller == sim::CallerKind::Normal || o.context.caller == sim::CallerKind::Prediction;
    // An unattended Normal run also gets this message, into the log rather than a prompt.
    if (single)
        if (auto why = sim::silentEndMessage(result)) result.messages.push_back(std::move(*why));
    for (const auto& m : result.messages) {
        if (batch) {
            // In batch each message is appended after "\r\r"; otherwise each is put to the
            // prompter as an Ok prompt.
            log += "\r\r" + m.text;
        } else {
            prompter.ask(base::Prompt{m.title, m.text, base::Buttons::Ok, base::Icon::None, 1});
        }
    }
    out.code = result.code;
    out.messageLog = log;
    // The log in s.calc is replaced on every finished run, not only unattended ones.
    st.messageLog = log;

    sim::RunSummary& sum = result.summary;
    sum.specialTimerDefinition = s.specs.get(spec::kSpecialTimer);
    // The run's own weight text is kept when it set one; the spec's text fills in only an empty
    // one.
    if (sum.weightText.empty()) sum.weightText = s.specs.get(spec::kVehicleWeight);
    sum.extraDecimals = extraDecimals;
    // Only a positive code gets a summary line; the 60 ft time is formatted with the pattern
    // chosen by extraDecimals.
    if (result.code > 0) {
        sum.summaryLine =
            sim::summaryLine(sum.et, sum.mph, fmt(sum.sixtyFtS, sim::shortTimePattern(extraDecimals)),
                             sum.raceLengthFt, sum.densityAltitudeFt, sum.dryDensityAltitudeFt);
    }

    if (batch) {
        // The unattended caller always gets its file: a run that failed after the checks reads as refused.
        const auto lines = result.code > 0
                               ? results::batchLinesForRun(result, fileName, log)
                               : results::batchLinesForRefusal({st.weather.densityAltitudeFt,
                                                                st.weather.dryDensityAltitudeFt,
                                                                s.specs.get(spec::kVehicleWeight)},
                                                               fileName, log);
        out.batchFileWritten = results::writeBatchFile(s.programFolder, lines);
    }

    // Publishing moves the result into s.calc; result must not be read after this.
    st.last = std::move(result);
    st.hasResult = true;

    // Trial runs of the match search and the conditions of a chain leave the history alone.
    const sim::CallerKind caller = o.context.caller;
    const bool singleRun =
        (caller == sim::CallerKind::Normal || caller == sim::CallerKind::Prediction) && !batch;
    // History needs a code above 1, a stricter bar than the summary line's code above 0; batch
    // runs, trial runs and chain conditions never reach here.
    if (singleRun && o.writeHistory && st.last.code > 1) {
        const CalcPersistence persist = o.persistence ? *o.persistence : defaultPersistence();
        // One copy of the program at a time appends to the folder's history, after reading what the others
        // appended, so no entry is lost and no file number is taken twice.
        std::string why;
        base::FolderLock lock;
        // With no program folder no lock is taken and the writes go ahead unlocked.
        if (!s.programFolder.empty()) lock = lockProgramFolder(s, &why);
        if (!s.programFolder.empty() && !lock.held()) {
            // Without the lock no entry is made, yet the working copy below is still saved.
            prompter.message("The test history entry was not written." + std::string(1, base::kCr) + why);
            out.writeFailed = true;
        } else {
            results::NewestRun newest{fileName, o.clock ? *o.clock : results::localTimeNow(),
                                      &st.last.summary, st.last.summary.specialTimerDefinition};
            std::vector<results::HistoryEntry> slots = results::entriesFromConfiguration(s.config);
            // appendRun receives the slots read from the configuration and the preferences'
            // history length and returns the new entry, whose summary then replaces the published
            // summary line so it matches the history's.
            const results::HistoryEntry entry =
                results::appendRun(slots, files::historyLength(s.prefs), newest);
            st.last.summary.summaryLine = entry.summary;
            const std::string plt = results::graphFileText(s.specs.get(spec::kLaunchDevice), st.last.samples,
                                                           entry.summary, s.current.vehicleComment);
            if (persist.saveHistoryRecord) {
                out.historyWritten = persist.saveHistoryRecord(s, prompter, entry, plt);
                out.writeFailed = out.writeFailed || !out.historyWritten;
            }
            // The entry is listed only once its record and graph file are both on disk.
            if (out.historyWritten || !persist.saveHistoryRecord) {
                // The slots go back into s.config only here, so a failed record leaves the
                // configuration listing the old entries.
                results::entriesToConfiguration(slots, s.config);
                if (persist.saveConfiguration && !persist.saveConfiguration(s, prompter)) {
                    // A configuration that cannot be written clears historyWritten even though the
                    // record is already on disk.
                    out.historyWritten = false;
                    out.writeFailed = true;
                }
            }
        }
        // The working copy is saved whether or not the history entry was written.
        if (persist.saveWorkingCopy) {
            out.workingCopySaved = persist.saveWorkingCopy(s, prompter);
            out.writeFailed = out.writeFailed || !out.workingCopySaved;
        }
    }
    return out;
}

CalcPersistence defaultPersistence() {
    CalcPersistence p;
    p.saveHistoryRecord = [](app::Session& s, base::Prompter& prompter, const results::HistoryEntry& e,
                             const std::string& plt) {
        // The entry's file number text must parse as a number; otherwise nothing is written and
        // the caller sees false.
        const auto number = results::fileNumberValue(e.fileNumber);
        if (!number) {
            prompter.message("The test history record could not be written: its file number " + e.fileNumber +
                             " is not a number.");
            return false;
        }
        app::HistoryRecordRequest request;
        request.fileName = base::plain(static_cast<double>(*number));
        // The record holds three lines: ET, MPH and the first split.
        request.lines = {e.et, base::plain(e.mph), e.firstSplit};
        request.writeGraphCompanion = [&plt, &prompter](const std::filesystem::path& recordPath) {
            std::string why;
            // The graph file sits beside the record, named by appending ".plt" to the record's
            // whole path.
            if (base::writeFileAtomic(recordPath.string() + ".plt", plt, &why, base::Durability::Fast))
                return true;
            prompter.message("The graph file of the test history record could not be written." +
                             std::string(1, base::kCr) + why);
            return false;
        };
        return app::saveHistoryRecord(s, prompter, request).ok;
    };
    p.saveWorkingCopy = [](app::Session& s, base::Prompter& prompter) {
        return app::saveVehicleFile(s, prompter, files::FileKind::Vehicle, app::SaveMode::WorkingCopy).ok;
    };
    p.saveConfiguration = [](app::Session& s, base::Prompter& prompter) {
        std::string why;
        if (writeSessionConfiguration(s, &why)) return true;
        // A failed configuration write tells the prompter why and returns false, which
        // calculatePerformance turns into writeFailed.
        prompter.message("The configuration file could not be written." + std::string(1, base::kCr) + why);
        return false;
    };
    return p;
}

} // namespace lw::app
