#include "app/chain_session.h"

#include <algorithm>

#include "app/run_driver.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/logical_path.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"

namespace lw::app {

ChainCalcOutcome runChainCalculation(Session& s, base::Prompter& prompter, const ChainCalcOptions& o) {
    ChainCalcOutcome out;
    predict::ChainDefinition def;
    if (o.definition) {
        def = *o.definition;
    } else {
        const auto adjustable = predict::adjustableSpecs(s.programFolder, s.specs);
        if (const auto problem = predict::startProblem(s.specs, o.mode, adjustable)) {
            prompter.message(*problem);
            out.refused = true;
            out.message = *problem;
            return out;
        }
        def = predict::definitionFromMenu(s.specs, o.mode, adjustable);
    }
    const double total = predict::combinationCount(def);
    out.total = static_cast<long>(std::min(total, 1e15));

    // The rows and the vehicle go to the working copy first, as a single run leaves them.
    const auto save = o.saveWorkingCopy ? o.saveWorkingCopy : [](Session& session, base::Prompter& p) {
        return saveVehicleFile(session, p, files::FileKind::Vehicle, SaveMode::WorkingCopy).ok;
    };
    save(s, prompter);

    // The calculate driver's weather, curve and input checks speak once for the whole series; its run is
    // the series itself.
    const sim::RunResult keptLast = s.calc.last;
    const bool keptHasResult = s.calc.hasResult;
    predict::ChainOutcome& series = out.series;
    bool asked = false, declined = false;
    CalcOptions calc;
    calc.context.caller = sim::CallerKind::Chain;
    calc.writeHistory = false;
    calc.run = [&](const spec::SpecTable& specs, const spec::PowerCurveTable& table,
                   const sim::RunContext& ctx, sim::RunObserver*) {
        sim::RunResult r;
        if (total > predict::kManyConditions) {
            asked = true;
            const base::Answer a =
                prompter.ask(base::Prompt{predict::kManyConditionsTitle, predict::manyConditionsText(total),
                                          base::Buttons::YesNo, base::Icon::Question, 2});
            if (a != base::Answer::Yes) {
                declined = true;
                r.cancelled = true;
                return r;
            }
        }
        predict::ChainRunOptions ro;
        ro.threads = o.threads;
        ro.cancel = o.cancel;
        ro.progress = o.progress;
        ro.progressEveryMs = o.progressEveryMs;
        ro.clock = o.clock ? *o.clock : results::localTimeNow();
        ro.vehicleFileName = vehicleFileName(s);
        ro.run = o.run;
        // The runs read their own copy: the screens stay live while they go, and a user's edit must not
        // reach a run on another thread.
        const spec::SpecTable specsCopy = specs;
        const spec::PowerCurveTable tableCopy = table;
        series = predict::runChain(specsCopy, tableCopy, ctx, def, ro);
        r.cancelled = !series.completed;
        r.code = series.completed ? 2 : sim::kResultRefused;
        return r;
    };
    const CalcOutcome calcOut = calculatePerformance(s, prompter, calc);
    // The series is no single run: the published run stays the last one the user made.
    s.calc.last = keptLast;
    s.calc.hasResult = keptHasResult;
    out.conditionsRun = series.conditionsRun;
    if (calcOut.refusedByChecks) {
        out.refused = true;
        out.message = calcOut.messageLog;
        return out;
    }
    if (declined) {
        out.refused = true;
        out.cancelled = true;
        return out;
    }
    (void)asked;
    if (!series.completed) {
        out.cancelled = true;
        return out;
    }

    if (def.mode == predict::ChainMode::Chain && o.writeResultsFile) {
        std::string why;
        const auto path = base::resolve(s.programFolder, predict::kChainResultsFile);
        if (!base::writeFileAtomic(path, predict::chainResultsText(series.records), &why)) {
            prompter.message("The chain results file could not be written." + std::string(1, base::kCr) +
                             why);
            out.writeFailed = true;
            return out;
        }
    } else {
        s.chain.ranked = series.ranked;
    }
    s.chain.definition = def;
    s.chain.resultsMode = def.mode;
    out.completed = true;
    return out;
}

predict::ChainGrid chainResultsGrid(const Session& s) {
    if (s.chain.resultsMode == predict::ChainMode::Chain)
        return predict::chainGrid(s.chain.definition, predict::readChainResults(base::resolve(
                                                          s.programFolder, predict::kChainResultsFile)));
    return predict::optimiseGrid(s.chain.definition, s.chain.ranked);
}

} // namespace lw::app
