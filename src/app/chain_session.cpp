#include "app/chain_session.h"

#include <algorithm>

#include "app/run_driver.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/logical_path.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "spec/value_limits.h"

namespace lw::app {

namespace {

// The menu and spec of a global cell index.
spec::CellRef cellOf(int index) {
    for (int m = 1; m <= spec::kMenuCount; ++m)
        if (index >= spec::base(m) && index < spec::base(m + 1))
            return spec::CellRef{m, index - spec::base(m)};
    return spec::CellRef{};
}

// The conditions not run, told once when the series ends: the first few with their reasons.
std::string refusedSummary(const predict::ChainDefinition& def, const predict::ChainOutcome& series) {
    constexpr size_t kShown = 10;
    const std::vector<predict::RefusedCondition> first(
        series.refused.begin(),
        series.refused.begin() + static_cast<long>(std::min(kShown, series.refused.size())));
    std::string lines = predict::refusedConditionsText(def, first);
    std::replace(lines.begin(), lines.end(), '\n', base::kCr);
    std::string text = std::to_string(series.refused.size()) + " of the " + std::to_string(series.total) +
                       " conditions gave no result:" + std::string(1, base::kCr) + lines;
    if (series.refused.size() > kShown)
        text += "... and " + std::to_string(series.refused.size() - kShown) + " more.";
    return text;
}

} // namespace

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
    const spec::ValueLimits limits(s.programFolder, s.specs);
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
        // Each condition is held to the limits a single run is held to: a chained weight of -3200 is no
        // car, however the vehicle itself passed.
        ro.refusal = [&limits](const std::vector<sim::SpecEdit>& edits) -> std::optional<std::string> {
            for (const auto& e : edits) {
                if (e.cell < 0) continue;
                const spec::CellRef c = cellOf(e.cell);
                if (const auto bad = limits.check(c.menu, c.spec, e.text))
                    return spec::valueOutsideLimitsText(*bad);
            }
            return std::nullopt;
        };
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

    if (!series.refused.empty()) prompter.message(refusedSummary(def, series));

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
