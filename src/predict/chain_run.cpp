/*
 * Runs every combination of the chained spec values as a separate simulation, then turns the
 * outcomes into records, ranked rows, text files, grids and graphs. runChain takes the engine
 * scaling base once and then walks the conditions in blocks of kBlock. For each condition,
 * conditionIndexes decodes its odometer digits, and conditionEdits turns them into spec edits. The
 * run goes through WorkingCopies (or options.run) on pool threads and fills a per-condition Slot.
 * After each block the calling thread folds the slots, in order, into the refused list, the
 * records or the ranked table. The later functions only format those outcomes: seven-line record
 * files, the two grid layouts, column widths and the graph.
 */
#include "predict/chain_run.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "sim/power_curve.h"
#include "sim/run_loop.h"
#include "sim/run_pool.h"
#include "sim/run_prep.h"
#include "spec/catalogue.h"

namespace lw::predict {

namespace {

using base::fmt;
using base::plain;

constexpr int kEngine = spec::kMenuEngine;
// Conditions run in blocks: a block's outcomes are kept until they are folded in, in odometer order, so
// memory stays small however long the chain.
constexpr long kBlock = 4096;

// A code of 1 or below gives the default ConditionResult with ranked false. Otherwise the times
// are formatted with the pattern for the run's extra decimals.
ConditionResult resultOf(const sim::RunResult& r) {
    ConditionResult c;
    if (r.code <= 1) return c;
    const sim::RunSummary& s = r.summary;
    const char* pattern = sim::timePattern(s.extraDecimals);
    c.ranked = true;
    c.et = s.et;
    c.etS = base::val(s.et);
    c.sixtyFt = fmt(s.sixtyFtS, pattern);
    // The seconds are parsed back from the formatted text, so sorting sees the same rounding the
    // grid shows.
    c.sixtyFtS = base::val(c.sixtyFt);
    // Without a special timer, timer stays empty and timerS stays 0.
    if (s.hasSpecialTimer) {
        c.timer = fmt(s.specialTimerS, pattern);
        c.timerS = base::val(c.timer);
    }
    c.mph = static_cast<float>(s.mph);
    c.raceLengthFt = static_cast<float>(s.raceLengthFt);
    c.dryDensityAltitudeFt = static_cast<float>(s.dryDensityAltitudeFt);
    return c;
}

} // namespace

// For the full-table method (2), the curve is built at correction factor 1.0 and its table edits
// are applied to a copy of the table. The peak HP and its RPM come from that built curve. If the
// build fails they stay 0, and conditionEdits then skips HP and RPM scaling because it requires a
// nonzero base. The other methods read peak HP and its RPM straight from the specs.
EngineScaleBase engineScaleBase(const spec::SpecTable& specs, const spec::PowerCurveTable& table) {
    EngineScaleBase b;
    b.method = sim::curveMethod(specs.value(spec::kEngineMethod), specs.value(spec::kEngineExampleMethod));
    b.peakTorque = specs.value(spec::kEnginePeakTorque);
    b.rpmAtPeakTorque = specs.value(spec::kEngineRpmPeakTorque);
    if (b.method == 2) {
        const sim::PowerCurveBuild build = sim::buildPowerCurve(specs, table, 1.0);
        b.table = table;
        if (build.ok) {
            sim::applyTableEdits(b.table, build.tableEdits);
            b.peakHp = build.curve.peakHp;
            b.rpmAtPeakHp = build.curve.rpmAtPeakHp;
        }
    } else {
        b.peakHp = specs.value(spec::kEnginePeakHp);
        b.rpmAtPeakHp = specs.value(spec::kEngineRpmPeakHp);
    }
    return b;
}

// Mixed-radix decoding of the condition number. With counts {3, 4}, condition 7 gives idx[0] = 7 %
// 3 = 1, then rest = 2 and idx[1] = 2 % 4 = 2. A count below 1 is treated as 1, so its digit is
// always 0 and the division never divides by zero.
std::vector<int> conditionIndexes(const ChainDefinition& def, long condition) {
    std::vector<int> idx(def.variables.size(), 0);
    long rest = condition;
    for (size_t i = 0; i < def.variables.size(); ++i) {
        const long n = std::max(1, def.variables[i].count);
        idx[i] = static_cast<int>(rest % n);
        rest /= n;
    }
    return idx;
}

std::vector<sim::SpecEdit> conditionEdits(const ChainDefinition& def, const EngineScaleBase& engine,
                                          const std::vector<int>& indexes,
                                          std::vector<std::string>* valueTexts) {
    // Each chained variable gives one spec-cell edit (row and column -1). Table-row edits instead
    // carry cell -1 and a row and column.
    std::vector<sim::SpecEdit> edits;
    double hpScale = 1, rpmScale = 1;
    if (valueTexts) valueTexts->clear();
    for (size_t i = 0; i < def.variables.size(); ++i) {
        const ChainVariable& v = def.variables[i];
        const double value = v.valueAt(indexes[i]);
        std::string text = plain(value);
        if (valueTexts) valueTexts->push_back(text);
        edits.push_back(sim::SpecEdit{spec::cellIndex(v.menu, v.spec), -1, -1, std::move(text)});
        // Scaling applies only to Engine-menu variables, only when the method is not 0, and only
        // when the base figure is nonzero. For example, a base peak HP of 500 and a chained value
        // of 550 give hpScale 1.1.
        if (v.menu == kEngine && engine.method != 0) {
            if (v.spec == kScaledPeakHpSpec && engine.peakHp != 0) hpScale = value / engine.peakHp;
            if (v.spec == kScaledPeakRpmSpec && engine.rpmAtPeakHp != 0)
                rpmScale = value / engine.rpmAtPeakHp;
        }
    }
    // When neither factor moves off 1 (including a chained value equal to its base), only the
    // value edits are written.
    if (hpScale == 1 && rpmScale == 1) return edits;
    // The peak-torque method scales torque by the HP factor and its RPM by the RPM factor. For
    // example, 450 lb-ft with hpScale 1.1 becomes 495.
    if (engine.method == 1) {
        edits.push_back(
            sim::SpecEdit{spec::kEnginePeakTorque.index(), -1, -1, plain(engine.peakTorque * hpScale)});
        edits.push_back(sim::SpecEdit{spec::kEngineRpmPeakTorque.index(), -1, -1,
                                      plain(engine.rpmAtPeakTorque * rpmScale)});
    } else if (engine.method == 2) {
        using Col = spec::PowerCurveTable::Column;
        // Full-table method: every non-blank row of engine.table (the build-edited copy) has its
        // RPM and HP scaled and its torque recomputed as hp * 5252 / rpm. For example, 6000 RPM
        // and 500 HP with hpScale 1.1 give 550 HP and a torque of about 481.4. A row whose scaled
        // RPM is 0 gets no torque edit.
        for (int r = 0; r < spec::kCurveRows; ++r) {
            const std::string& rpmText = engine.table.cell(r, Col::kRpm);
            const std::string& hpText = engine.table.cell(r, Col::kHp);
            // A blank row stays blank: the curve build skips it, and "0" would not.
            if (base::trim(rpmText).empty() && base::trim(hpText).empty()) continue;
            const double rpm = base::val(rpmText) * rpmScale;
            const double hp = base::val(hpText) * hpScale;
            edits.push_back(sim::SpecEdit{-1, r, Col::kRpm, plain(rpm)});
            edits.push_back(sim::SpecEdit{-1, r, Col::kHp, plain(hp)});
            if (rpm != 0) edits.push_back(sim::SpecEdit{-1, r, Col::kTorque, plain(hp * 5252 / rpm)});
        }
    }
    return edits;
}

// The vehicle's specs and curve table, copied once per thread rather than once per condition: a run sets
// its chain values in a copy and puts them back (sim::runOnceIn).
class WorkingCopies {
public:
    // Holds references only, so specs and table must outlive every run made through this object.
    WorkingCopies(const spec::SpecTable& specs, const spec::PowerCurveTable& table)
        : m_specs(specs), m_table(table) {}

    // ctx takes the copy's memo for the run.
    sim::RunResult run(sim::RunContext& ctx) {
        // A copy is used by one run at a time. ctx.memo points into it only during the run and is
        // cleared before the copy goes back to the free list, where another thread may take it.
        // The pool grows to the peak number of simultaneous runs.
        std::unique_ptr<Copy> copy = take();
        ctx.memo = &copy->memo;
        sim::RunResult result = sim::runOnceIn(copy->specs, copy->table, ctx, nullptr);
        ctx.memo = nullptr;
        give(std::move(copy));
        return result;
    }

private:
    struct Copy {
        spec::SpecTable specs;
        spec::PowerCurveTable table;
        sim::PreparationMemo memo{};
    };
    // The lock covers only the free list. A new copy is built outside it from the shared tables,
    // which are only read.
    std::unique_ptr<Copy> take() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_free.empty()) {
                std::unique_ptr<Copy> c = std::move(m_free.back());
                m_free.pop_back();
                return c;
            }
        }
        return std::make_unique<Copy>(Copy{m_specs, m_table, {}});
    }
    void give(std::unique_ptr<Copy> c) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(std::move(c));
    }

    const spec::SpecTable& m_specs;
    const spec::PowerCurveTable& m_table;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Copy>> m_free;
};

// Returns an outcome with completed false and total 0 when there are no variables or the
// combination count is below 1 or above 1e12. The title head and timer definition are computed
// once and shared by every row.
ChainOutcome runChain(const spec::SpecTable& specs, const spec::PowerCurveTable& table,
                      const sim::RunContext& ctx, const ChainDefinition& def,
                      const ChainRunOptions& options) {
    ChainOutcome out;
    const double total = combinationCount(def);
    if (def.variables.empty() || total < 1 || total > 1e12) return out;
    out.total = static_cast<long>(total);
    const EngineScaleBase engine = engineScaleBase(specs, table);
    WorkingCopies copies(specs, table);
    sim::RunContext base = ctx;
    base.caller = sim::CallerKind::Chain;
    base.wholeTable = false;
    const std::string titleHead =
        base::toLower(options.vehicleFileName) + ": " + results::historyTimestamp(options.clock);
    const std::string timerDefinition = specs.get(spec::kSpecialTimer);

    // What one condition leaves for the fold: built on the thread that ran it, so the fold (on the calling
    // thread, in odometer order) only keeps or drops it.
    struct Slot {
        bool ranked = false;
        std::optional<RefusedCondition> refused;
        ChainRecord record;
        RankedRow row;
    };
    std::vector<Slot> block;
    // For example, a total of 10000 gives blocks of 4096, 4096 and 1808 conditions. block is
    // refilled with fresh Slots each time.
    for (long first = 0; first < out.total; first += kBlock) {
        const long count = std::min(kBlock, out.total - first);
        block.assign(static_cast<size_t>(count), Slot{});
        sim::PoolOptions pool;
        pool.threads = options.threads;
        pool.cancel = options.cancel;
        pool.tickEvery = std::chrono::milliseconds(options.progressEveryMs);
        // Each block's pool counts from 0, so the first index is added to report progress across
        // the whole chain.
        if (options.progress)
            pool.tick = [&options, &out, first](long done) { options.progress(first + done, out.total); };
        // Each piece writes only its own slot, so the block needs no lock. ran is the number of
        // pieces that ran.
        const long ran = sim::runPieces(
            count,
            [&](long i) {
                Slot& slot = block[static_cast<size_t>(i)];
                std::vector<std::string> values;
                sim::RunContext c = base;
                c.chainValues = conditionEdits(def, engine, conditionIndexes(def, first + i), &values);
                // A refused condition is never run. Its slot keeps the values and reason, and
                // ranked stays false.
                if (options.refusal)
                    if (auto why = options.refusal(c.chainValues)) {
                        slot.refused = RefusedCondition{std::move(values), std::move(*why)};
                        return;
                    }
                const sim::RunResult result =
                    options.run ? options.run(specs, table, c, nullptr) : copies.run(c);
                const ConditionResult r = resultOf(result);
                // The reason is the fixed sentence plus the first non-blank message the run left,
                // if any.
                if (!r.ranked) {
                    std::string why = "The run ended without a result.";
                    for (const auto& m : result.messages)
                        if (!base::trim(m.text).empty()) {
                            why += " " + m.text;
                            break;
                        }
                    slot.refused = RefusedCondition{std::move(values), std::move(why)};
                    return;
                }
                slot.ranked = true;
                // Chain mode keeps a record, with value1 empty when only one variable is chained.
                // Any other mode builds a ranked row whose sort key is computed here, on the run
                // thread.
                if (def.mode == ChainMode::Chain) {
                    ChainRecord& rec = slot.record;
                    rec.value0 = values.size() > 0 ? values[0] : std::string();
                    rec.value1 = values.size() > 1 ? values[1] : std::string();
                    rec.et = r.et;
                    rec.mph = fmt(static_cast<double>(r.mph), "####0.00");
                    rec.feet = fmt(static_cast<double>(r.raceLengthFt), "####0.00");
                    rec.sixtyFt = r.sixtyFt;
                    rec.timer = r.timer;
                } else {
                    RankedRow& row = slot.row;
                    row.title = titleHead;
                    row.et = r.et;
                    row.mph = r.mph;
                    row.raceLengthFt = r.raceLengthFt;
                    row.dryDensityAltitudeFt = r.dryDensityAltitudeFt;
                    row.sixtyFt = r.sixtyFt;
                    row.timer = r.timer;
                    row.timerDefinition = timerDefinition;
                    // Values beyond the row's value slots are dropped.
                    for (size_t v = 0; v < values.size() && v < row.values.size(); ++v)
                        row.values[v] = std::move(values[v]);
                    row.key = sortKey(def.criterion, def.target, base::val(r.et), r.mph, base::val(r.sixtyFt),
                                      base::val(r.timer));
                }
            },
            pool);
        out.conditionsRun += ran;
        // A short or cancelled block returns before it is folded, with completed still false.
        if (ran < count || (options.cancel && options.cancel->load())) return out;

        // Fold in odometer order: the ranking and the file do not depend on which thread ran what.
        for (Slot& slot : block) {
            // A refused slot always has ranked false, so it never also yields a record or row.
            if (slot.refused) out.refused.push_back(std::move(*slot.refused));
            if (!slot.ranked) continue;
            if (def.mode == ChainMode::Chain)
                out.records.push_back(std::move(slot.record));
            else
                out.ranked.offer(def.criterion, slot.row);
        }
    }
    out.completed = true;
    return out;
}

// Each line reads "caption = value, caption = value: reason". A value past the variable list gets
// an empty caption.
std::string refusedConditionsText(const ChainDefinition& def, const std::vector<RefusedCondition>& refused) {
    std::string text;
    for (const auto& r : refused) {
        std::string line;
        for (size_t i = 0; i < r.values.size(); ++i) {
            const std::string name = i < def.variables.size() ? itemCaption(def.variables[i].caption) : "";
            line += (i ? ", " : "") + name + " = " + r.values[i];
        }
        text += line + ": " + r.reason + "\n";
    }
    return text;
}

// Field order must match readChainResults: value0, value1, ET, MPH, feet, 60 ft, timer, each line
// ended by CR LF.
std::string chainResultsText(const std::vector<ChainRecord>& records) {
    std::string text;
    for (const auto& r : records)
        for (const std::string* line : {&r.value0, &r.value1, &r.et, &r.mph, &r.feet, &r.sixtyFt, &r.timer}) {
            text += *line;
            text += "\r\n";
        }
    return text;
}

// For example, 15 lines give two records, and the fifteenth line is ignored.
std::vector<ChainRecord> readChainResults(const std::filesystem::path& path) {
    std::vector<ChainRecord> out;
    const auto lines = base::readLines(path);
    if (!lines) return out;
    for (size_t i = 0; i + kChainRecordLines <= lines->size(); i += kChainRecordLines) {
        const auto& l = *lines;
        out.push_back(ChainRecord{l[i], l[i + 1], l[i + 2], l[i + 3], l[i + 4], l[i + 5], l[i + 6]});
    }
    return out;
}

// The variable count decides the heading form, so every heading of one grid uses the same form.
std::string variableHeading(const ChainVariable& v, int usedVariables) {
    const std::string caption = itemCaption(v.caption);
    if (usedVariables > 4) return caption;
    return std::string(spec::menuName(v.menu)) + base::kCr + caption;
}

namespace {

const char* const kResultHeadings[] = {"ET,sec", "MPH", "Feet", "60 ft", "Timer"};

// Headings are sized firstResult + 5. Columns between the used variables and the results keep
// empty headings: 11 columns for firstResult 6, and 15 for 10.
ChainGrid gridFrame(const ChainDefinition& def, int variableColumns, int firstResult) {
    ChainGrid g;
    g.headings.assign(static_cast<size_t>(firstResult + 5), std::string());
    const int used = std::min<int>(static_cast<int>(def.variables.size()), variableColumns);
    g.usedVariables = used;
    for (int i = 0; i < used; ++i)
        g.headings[static_cast<size_t>(i)] = variableHeading(def.variables[static_cast<size_t>(i)], used);
    for (int i = 0; i < 5; ++i)
        g.headings[static_cast<size_t>(firstResult + i)] = kResultHeadings[i];
    return g;
}

} // namespace

ChainGrid chainGrid(const ChainDefinition& def, const std::vector<ChainRecord>& records) {
    // Rows are 11 wide: the two values in 0 and 1, empty 2 to 5, and results in 6 to 10, matching
    // the headings.
    ChainGrid g = gridFrame(def, kMaxChainRows, 6);
    for (const auto& r : records) {
        std::vector<std::string> row(11);
        row[0] = r.value0;
        row[1] = r.value1;
        row[6] = r.et;
        row[7] = r.mph;
        row[8] = r.feet;
        row[9] = r.sixtyFt;
        row[10] = r.timer;
        g.rows.push_back(std::move(row));
    }
    return g;
}

// For example, with width 10000 and two variables, each variable column is (10000 - 7000 + 1500) /
// 2 - 300 = 1950 and each result column is 1200 - 200 = 1000. Both have a floor of 600, and n is
// at least 1 so the division never divides by zero.
std::vector<int> seriesColumnTwips(const ChainGrid& grid, int widthTwips) {
    const int columns = static_cast<int>(grid.headings.size());
    const int n = std::max(1, grid.usedVariables);
    const int firstResult = columns - 5;
    const int variable = std::max(600, (widthTwips - 7000 + 750 * n) / n - 300);
    const int result = std::max(600, 1200 - 100 * n);
    std::vector<int> twips;
    for (int c = 0; c < columns; ++c)
        twips.push_back(c >= firstResult ? result : c < grid.usedVariables ? variable : 10);
    return twips;
}

// Always ten rows, read from ranked.rows()[0..9], so the table must hold at least ten rows. An
// empty ranked row gives a row of 15 empty strings.
ChainGrid optimiseGrid(const ChainDefinition& def, const RankedTable& ranked) {
    ChainGrid g = gridFrame(def, kMaxOptimiseRows, 10);
    for (int k = 0; k < 10; ++k) {
        const RankedRow& r = ranked.rows()[static_cast<size_t>(k)];
        std::vector<std::string> row(15);
        if (!r.empty()) {
            for (int v = 0; v < 10; ++v)
                row[static_cast<size_t>(v)] = r.values[static_cast<size_t>(v)];
            row[10] = r.et;
            row[11] = fmt(static_cast<double>(r.mph), "####.00");
            row[12] = fmt(static_cast<double>(r.raceLengthFt), "####0");
            row[13] = r.sixtyFt;
            row[14] = r.timer;
        }
        g.rows.push_back(std::move(row));
    }
    return g;
}

// Choices 0, 1, 2 and 3 map to columns 6 (ET), 7 (MPH), 9 (60 ft) and 10 (Timer).
int chainGraphColumn(int choice) {
    const int c = choice + 6;
    return c > 7 ? c + 1 : c;
}

// choice is clamped to 0..3. Rows too short or with an empty first value are skipped. Chain rows
// come in odometer order with the first variable fastest, so each run of equal second values
// becomes one set; a value seen again after a change starts a new set.
ChainGraph chainGraph(const ChainGrid& grid, const ChainDefinition& def, int choice) {
    ChainGraph g;
    const int column = chainGraphColumn(std::clamp(choice, 0, 3));
    g.yName = calc::kChainDataItems[std::clamp(choice, 0, 3)];
    g.xName = def.variables.empty() ? std::string() : base::trim(itemCaption(def.variables[0].caption));
    g.title = g.yName + " vs " + g.xName;
    const bool split = def.variables.size() > 1;
    const std::string splitName = split ? itemCaption(def.variables[1].caption) : std::string();
    std::string current;
    for (const auto& row : grid.rows) {
        if (static_cast<size_t>(column) >= row.size() || row[0].empty()) continue;
        if (g.sets.empty() || (split && row[1] != current)) {
            current = split ? row[1] : std::string();
            g.sets.push_back(
                ChainGraphSet{split ? splitName + " = " + base::trim(current) : "Chain Results", {}});
        }
        g.sets.back().points.emplace_back(base::val(row[0]), base::val(row[static_cast<size_t>(column)]));
    }
    return g;
}

} // namespace lw::predict
