/*
 * Checks the chain and auto-optimise calculations, from the value arithmetic up to the session.
 * The first tests cover the pure pieces. They check how many values a start, end and step give,
 * the caption, and the odometer that turns a run number into one value index per chained spec.
 * They also cover the ranking table that keeps the best runs, the engine-curve edits a scaled peak
 * makes, and the results file of seven lines per run. The ChainSession fixture then loads an
 * example vehicle, fills chain menu rows through setRow and calls app::runChainCalculation. Those
 * tests check that serial and parallel runs write the same file and ranking, that the report shows
 * the grid's columns, and that a cancel or a refused prompt changes nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <tuple>

#include "app/chain_session.h"
#include "app/print_session.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "files/vehicle_file.h"
#include "predict/chain_definition.h"
#include "predict/chain_run.h"
#include "predict/optimise_rank.h"
#include "results/printout.h"
#include "sim/run_loop.h"
#include "sim/run_test_vehicles.h"
#include "support/test_support.h"

namespace lw::predict {
namespace {

// The count takes the sizes of the range and the step, whatever their signs, and goes on until a
// value reaches or passes the end. For example, 0 to 10 by 3 gives 0, 3, 6, 9, 12, five values,
// and 10 to 0 by 2 gives 10, 8, 6, 4, 2, 0, six. A blank start or step gives no count.
TEST(ChainValueCount, FollowsTheSignOfTheRangeAndRefusesBlanks) {
    struct Case {
        const char *start, *end, *step;
        std::optional<int> n;
    };
    const Case cases[] = {
        {"10", "0", "2", 6},  // the step turns negative
        {"0", "10", "3", 5},  // the last value passes the end
        {"0", "10", "-3", 5}, // a typed sign does not matter
        {"3", "3", ".5", 1},           {"3.5", "4.1", ".1", 7},        {"", "10", "1", std::nullopt},
        {"0", "10", "", std::nullopt}, {"0", "10", "0", std::nullopt}, // a zero step would never end
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueCount(c.start, c.end, c.step), c.n) << c.start << " " << c.end << " " << c.step;
}

TEST(ChainValueCount, RangesNearTheLargestDoubleCountWithoutOverflow) {
    // end - start overflows to infinity here; the count must not fall back to 1.
    EXPECT_EQ(valueCount(-1e308, 1e308, 1e307), 21);
    EXPECT_EQ(valueCountOf(-1e308, 1e308, 1e307), 21.0);
    // A step too small for its range: more values than any count, so no count at all (and never 1).
    EXPECT_EQ(valueCount(0, 1, 4.9e-324), std::nullopt);
    ASSERT_TRUE(valueCountOf(0, 1, 4.9e-324));
    EXPECT_GT(*valueCountOf(0, 1, 4.9e-324), kMaxCountedValues);
    // Ten billion and one values exceed the limit too, though every value is an ordinary number.
    EXPECT_EQ(valueCount(0, 1e10, 1), std::nullopt);
}

TEST(ChainCaption, MultipliesTheRowCounts) {
    // 11 x 5 = 55 and 3 x 4 x 2 = 24; the mode picks the caption's name.
    EXPECT_EQ(combinationCaption(ChainMode::Chain, {11, 5}), "Chain Calculations  [55 combinations ]");
    EXPECT_EQ(combinationCaption(ChainMode::Optimise, {3, 4, 2}), "Auto-Optimize  [24 combinations ]");
    EXPECT_EQ(manyConditionsText(200000),
              "You have requested 200000 condtions to be tried.  Do you really want to do this?");
}

TEST(ChainOdometer, FirstSpecChangesFastest) {
    ChainDefinition def;
    // After the menu and spec come the start, the step, the count and the name: 5 x 4 = 20
    // combinations.
    def.variables = {ChainVariable{3, 1, 3.0, 0.25, 5, "a"}, ChainVariable{3, 0, 3000, 100, 4, "b"}};
    ASSERT_EQ(combinationCount(def), 20);
    int spec0Changes = 0, spec1Changes = 0;
    std::vector<int> last = conditionIndexes(def, 0);
    // Run k gives index k mod 5 to the first spec and k / 5 to the second, like an odometer, so
    // the first changes on all 19 steps and the second only at runs 5, 10 and 15.
    for (long k = 1; k < 20; ++k) {
        const auto idx = conditionIndexes(def, k);
        spec0Changes += idx[0] != last[0];
        spec1Changes += idx[1] != last[1];
        last = idx;
    }
    EXPECT_EQ(spec0Changes, 19);
    EXPECT_EQ(spec1Changes, 3); // every fifth run
    EXPECT_EQ(conditionIndexes(def, 19), (std::vector<int>{4, 3}));
    std::vector<std::string> texts;
    // Run 7 is indexes 2 and 1: 3.0 + 2 x .25 = 3.5 and 3000 + 1 x 100 = 3100.
    conditionEdits(def, EngineScaleBase{}, conditionIndexes(def, 7), &texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"3.5", "3100"}));
}

// A chain runs its conditions in one copy of the vehicle per thread and keeps the converter's stall from the
// condition before while its inputs stay the same: every condition must come out as a run of its own specs,
// a stall that changes with the chained capacity or weight included.
TEST(ChainWorkingCopies, EveryConditionRunsAsItsOwnSpecsWould) {
    ChainDefinition def;
    def.mode = ChainMode::Chain;
    // Four converter values from 150 by 40 and three weights from 2900 by 400 make twelve
    // conditions, run with one and with two threads.
    def.variables = {ChainVariable{spec::kMenuTransmission, 5, 150, 40, 4, "Converter"},
                     ChainVariable{spec::kMenuVehicle, 0, 2900, 400, 3, "Weight"}};
    const spec::SpecTable car = test::streetCarAutomatic();
    for (int threads : {1, 2}) {
        ChainRunOptions own;
        own.threads = threads;
        own.run = sim::RunFunction(sim::runOnce); // a fresh copy of the specs for every condition
        ChainRunOptions shared;
        shared.threads = threads;
        // The reference copies the specs for each condition; it is compared with the default run,
        // which keeps one working copy per thread.
        const ChainOutcome expected = runChain(car, spec::PowerCurveTable{}, sim::RunContext{}, def, own);
        const ChainOutcome got = runChain(car, spec::PowerCurveTable{}, sim::RunContext{}, def, shared);
        ASSERT_TRUE(expected.completed && got.completed);
        ASSERT_EQ(got.records.size(), expected.records.size());
        ASSERT_GT(got.records.size(), 6u) << "most conditions run";
        for (size_t i = 0; i < got.records.size(); ++i) {
            const ChainRecord& a = got.records[i];
            const ChainRecord& b = expected.records[i];
            // Records must match field for field and in the same order, whatever the thread count.
            EXPECT_EQ(std::tie(a.value0, a.value1, a.et, a.mph, a.sixtyFt, a.timer),
                      std::tie(b.value0, b.value1, b.et, b.mph, b.sixtyFt, b.timer))
                << "condition " << i << " with " << threads << " threads";
        }
        // Conditions refused must match too, reason by reason.
        ASSERT_EQ(got.refused.size(), expected.refused.size());
        for (size_t i = 0; i < got.refused.size(); ++i)
            EXPECT_EQ(got.refused[i].reason, expected.refused[i].reason);
    }
    // The distinct ETs show that the chained values reached the runs.
    std::set<std::string> ets;
    ChainRunOptions one;
    for (const ChainRecord& r : runChain(car, spec::PowerCurveTable{}, sim::RunContext{}, def, one).records)
        ets.insert(r.et);
    EXPECT_GT(ets.size(), 6u);
}

RankedRow run(const char* et, float mph = 100, const char* sixty = "1.50", const char* timer = "") {
    // Builds a ranked row from text ET, MPH, 60 ft and timer; the defaults make rows differ only
    // where a case sets them.
    RankedRow r;
    r.et = et;
    r.mph = mph;
    r.sixtyFt = sixty;
    r.timer = timer;
    return r;
}

// Offers the runs in order under a criterion and returns the kept ETs (or MPHs) in rank order.
std::vector<std::string> ranked(int criterion, double target, std::vector<RankedRow> runs) {
    RankedTable t;
    for (auto& r : runs) {
        // The key comes from the criterion and target, with the text fields parsed by base::val;
        // the title records ET and MPH so the order can be read back.
        r.key = sortKey(criterion, target, base::val(r.et), r.mph, base::val(r.sixtyFt), base::val(r.timer));
        r.title = r.et + "/" + base::plain(r.mph);
        t.offer(criterion, r);
    }
    std::vector<std::string> out;
    // rows() can hold empty slots; only filled ones are returned.
    for (const auto& r : t.rows())
        if (!r.empty()) out.push_back(r.title);
    return out;
}

TEST(OptimiseRanking, CriteriaAndTies) {
    struct Case {
        const char* what;
        int criterion;
        double target;
        std::vector<RankedRow> runs;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"lowest ET",
         kLowestEt,
         0,
         {run("10.50"), run("10.20"), run("10.80")},
         {"10.20/100", "10.50/100", "10.80/100"}},
        {"highest MPH",
         kHighestMph,
         0,
         {run("10.5", 120), run("10.6", 125), run("10.4", 118)},
         {"10.6/125", "10.5/120", "10.4/118"}},
        {"ET just above 10.00: exact hit first, the wrong side last",
         kEtJustAbove,
         10,
         {run("9.95"), run("10.02"), run("10.00")},
         {"10.00/100", "10.02/100", "9.95/100"}},
        {"ET closest to 10.00 from either side",
         kEtClosest,
         10,
         {run("10.30"), run("9.90"), run("10.05")},
         {"10.05/100", "9.90/100", "10.30/100"}},
        {"equal ETs keep the earlier run ahead",
         kLowestEt,
         0,
         {run("10.5", 101), run("10.5", 102), run("10.4", 99)},
         {"10.4/99", "10.5/101", "10.5/102"}},
        {"equal MPHs too", kHighestMph, 0, {run("10.5", 120), run("10.4", 120)}, {"10.5/120", "10.4/120"}},
        {"highest timer; runs without a timer go last",
         kHighestTimer,
         0,
         {run("10.1", 100, "1.5", ""), run("10.2", 101, "1.5", "4.10"), run("10.3", 102, "1.5", "4.30")},
         {"10.3/102", "10.2/101", "10.1/100"}},
    };
    // In the closest case the distances are .05, .10 and .30, giving 10.05, 9.90, 10.30; equal
    // keys keep the run offered first ahead.
    for (const auto& c : cases)
        EXPECT_EQ(ranked(c.criterion, c.target, c.runs), c.expected) << c.what;
}

TEST(OptimiseRanking, KeepsTheBestElevenAndDropsTheTwelfth) {
    std::vector<RankedRow> runs;
    for (int i = 0; i < 12; ++i)
        runs.push_back(run(base::fmt(12.0 - 0.1 * i, "#0.00").c_str())); // each one beats all before it
    const auto kept = ranked(kLowestEt, 0, runs);
    // Only eleven are kept, and the first run offered is the one pushed out.
    ASSERT_EQ(kept.size(), 11u);
    EXPECT_EQ(kept.front(), "10.90/100");
    EXPECT_EQ(kept.back(), "11.90/100"); // 12.00, the worst, fell off
}

TEST(ChainEngineScaling, ChainedPeakHpScalesEveryCurveRow) {
    // Method 2 scales every curve row's HP by the chained peak HP over the engine's peak HP: 440 /
    // 400 = 1.1, so 200 becomes 220 and 400 becomes 440 while RPM stays.
    EngineScaleBase engine;
    engine.method = 2;
    engine.peakHp = 400;
    engine.rpmAtPeakHp = 6000;
    engine.table = test::curveTable({{"3000", "350", "200"}, {"6000", "350", "400"}});
    ChainDefinition def;
    def.variables = {ChainVariable{1, kScaledPeakHpSpec, 440, 20, 2, "Change Peak HP"}};
    // Index 0 picks the chained value's first entry, 440.
    const auto edits = conditionEdits(def, engine, {0}, nullptr);
    // The chained cell, then RPM, HP and torque of each of the two rows; the blank rows stay blank.
    ASSERT_EQ(edits.size(), 7u);
    EXPECT_EQ(edits[0].cell, spec::cellIndex(1, 8));
    EXPECT_EQ(edits[1].text, "3000");
    EXPECT_EQ(edits[2].text, "220");
    // Torque goes to curve column 1 and is derived from the scaled HP as HP x 5252 / RPM.
    EXPECT_EQ(edits[3].curveColumn, 1);
    EXPECT_EQ(edits[3].text, base::plain(220.0 * 5252 / 3000));
    EXPECT_EQ(edits[5].text, "440");

    // Method 1 with a chained peak RPM edits only the chained cell, the peak torque and its RPM,
    // not the curve rows.
    engine.method = 1;
    engine.peakTorque = 420;
    engine.rpmAtPeakTorque = 4000;
    def.variables[0].spec = kScaledPeakRpmSpec;
    def.variables[0].start = 6600;
    const auto peaks = conditionEdits(def, engine, {0}, nullptr);
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_EQ(peaks[1].text, "420");  // torque unchanged: no HP scale
    EXPECT_EQ(peaks[2].text, "4400"); // its RPM scaled by 6600 / 6000
}

TEST(ChainResultsFile, OneSpecChainsKeepSevenLinesPerRun) {
    test::TempDir dir;
    const std::vector<ChainRecord> records = {{"3.5", "", "11.20", "118.20", "1320.00", "1.61", ""},
                                              {"3.7", "", "11.10", "117.90", "1320.00", "1.58", ""}};
    // Three extra lines start a third group that is too short to read.
    ASSERT_TRUE(base::writeFileAtomic(dir.path() / "ChainRes.txt",
                                      chainResultsText(records) + "3.9\r\n\r\n11.0\r\n"));
    const auto back = readChainResults(dir.path() / "ChainRes.txt");
    ASSERT_EQ(back.size(), 2u); // the short last group is dropped
    EXPECT_EQ(back[1].value0, "3.7");
    EXPECT_EQ(back[1].et, "11.10");
    EXPECT_TRUE(readChainResults(dir.path() / "missing.txt").empty());
}

// ---- The chain menu's rows and the session ----------------------------------------------------------------

struct ChainSession : ::testing::Test {
    test::TempDir home;
    app::Session session;
    test::ScriptedPrompter prompter;

    void SetUp() override {
        session.programFolder = home.path();
        session.dataRoot = home.path();
        // The spec names and limits the rows pick from.
        std::filesystem::copy(test::deliveredData() / "LWPHelp", home.path() / "LWPHelp",
                              std::filesystem::copy_options::recursive);
        // Loads the V8AUTO example, whose specs the rows vary and whose name starts the ranked
        // titles.
        ASSERT_TRUE(app::readVehicleFile(session, prompter, files::FileKind::Vehicle,
                                         app::ReadMode::ChosenFile,
                                         test::deliveredData() / "LWPFiles" / "EXAMPLES" / "V8AUTO"));
    }
    // Row r varies spec s of menu m (found in the adjustable list) from start to end in steps.
    void setRow(int r, int m, int s, const char* start, const char* end, const char* step) {
        // A menu row stores a spec by its position in the category's adjustable list, not by its
        // spec number, hence the search.
        const auto items = specsOfCategory(adjustableSpecs(home.path(), session.specs), m);
        int index = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].spec == s) index = static_cast<int>(i);
        ASSERT_GE(index, 0) << m << ":" << s << " is not adjustable";
        auto& t = session.specs;
        t.set(kChainMenu, rowCell(r, kRowCategory), std::to_string(m));
        t.set(kChainMenu, rowCell(r, kRowSpec), std::to_string(index));
        t.set(kChainMenu, rowCell(r, kRowStart), start);
        t.set(kChainMenu, rowCell(r, kRowEnd), end);
        t.set(kChainMenu, rowCell(r, kRowStep), step);
    }
    app::ChainCalcOptions options(ChainMode mode, int threads) {
        app::ChainCalcOptions o;
        o.mode = mode;
        o.threads = threads;
        // A fixed clock and a working-copy save that always reports success.
        o.clock = results::LocalTime{2026, 12, 13, 9, 30, 0};
        o.saveWorkingCopy = [](app::Session&, base::Prompter&) { return true; };
        return o;
    }
    std::filesystem::path chainFile() const { return home.path() / "ChainRes.txt"; }
};

TEST_F(ChainSession, StartChecksNameTheRow) {
    const auto adjustable = adjustableSpecs(home.path(), session.specs);
    // Blanks cells 0 to 71 of the chain menu, so no row has a category.
    for (int c = 0; c < 72; ++c)
        session.specs.set(kChainMenu, c, "");
    EXPECT_EQ(startProblem(session.specs, ChainMode::Chain, adjustable), std::string(kNoCategoryText));
    setRow(0, 3, 1, "3.0", "4.0", ".25");
    // Row 2 gets a category and nothing else, which makes it incomplete.
    session.specs.set(kChainMenu, rowCell(1, kRowCategory), "4");
    EXPECT_EQ(startProblem(session.specs, ChainMode::Chain, adjustable),
              "Row 2 is incomplete.  Calculations can not be done.  Please fill in all specs in Row 2 to "
              "continue.");
    // Category 0 takes row 2 out of the chain again.
    session.specs.set(kChainMenu, rowCell(1, kRowCategory), "0");
    // A step too small for its range is no incomplete row, and no single value either.
    setRow(0, 3, 1, "3.0", "4.0", "1e-300");
    EXPECT_EQ(startProblem(session.specs, ChainMode::Chain, adjustable),
              "Row 1 steps through more than 1000000000 values.  Calculations can not be done.  Please make "
              "the Step Size in Row 1 larger.");
    setRow(0, 3, 1, "3.0", "4.0", ".25");
    EXPECT_EQ(startProblem(session.specs, ChainMode::Chain, adjustable), std::nullopt);
    const ChainDefinition def = definitionFromMenu(session.specs, ChainMode::Chain, adjustable);
    ASSERT_EQ(def.variables.size(), 1u);
    // 3.0 to 4.0 by .25 gives five values.
    EXPECT_EQ(def.variables[0].count, 5);
}

TEST_F(ChainSession, ParallelAndSerialWriteTheSameFileAndRanking) {
    // A chain of two specs: the results file.
    setRow(0, 3, 1, "3.0", "4.1", ".1"); // axle ratio, 12 values
    setRow(1, 2, 5, "110", "150", "10"); // converter capacity, 5 values
    const app::ChainCalcOutcome serial =
        app::runChainCalculation(session, prompter, options(ChainMode::Chain, 1));
    ASSERT_TRUE(serial.completed) << (prompter.texts().empty() ? "" : prompter.texts().back());
    // 12 x 5 = 60 conditions.
    EXPECT_EQ(serial.total, 60);
    const std::string serialFile = test::readText(chainFile());
    EXPECT_EQ(std::count(serialFile.begin(), serialFile.end(), '\n'), 60 * kChainRecordLines);
    std::filesystem::remove(chainFile());
    // Four threads must write the same bytes as one thread.
    ASSERT_TRUE(app::runChainCalculation(session, prompter, options(ChainMode::Chain, 4)).completed);
    EXPECT_EQ(test::readText(chainFile()), serialFile);
    // The specs are as they were: no condition wrote into the session.
    EXPECT_EQ(session.chain.resultsMode, ChainMode::Chain);
    const auto grid = app::chainResultsGrid(session);
    ASSERT_EQ(grid.rows.size(), 60u);
    EXPECT_EQ(grid.headings[6], "ET,sec");
    // The first row's spec changes fastest: grid row 1 holds its second value, 3.1, and row 12,
    // after its twelve values wrap, moves the converter to its second value, 120.
    EXPECT_EQ(grid.rows[1][0], "3.1");
    EXPECT_EQ(grid.rows[12][1], "120");

    // An auto-optimise of three specs: the ranked rows.
    setRow(2, 3, 0, "3400", "3800", "200"); // weight, 3 values
    // With criterion 0, the check at the end shows the ranking puts the lowest ET first.
    session.specs.set(kChainMenu, kCriterionSpec, "0");
    // 12 x 5 x 3 = 180 conditions.
    ASSERT_TRUE(app::runChainCalculation(session, prompter, options(ChainMode::Optimise, 1)).completed);
    const RankedTable serialRanked = session.chain.ranked;
    // Cleared so the parallel ranking starts from nothing.
    session.chain = ChainState{};
    ASSERT_TRUE(app::runChainCalculation(session, prompter, options(ChainMode::Optimise, 3)).completed);
    EXPECT_TRUE(session.chain.ranked == serialRanked);
    const auto& best = serialRanked.rows()[0];
    EXPECT_FALSE(best.et.empty());
    // Titles begin with the vehicle's name.
    EXPECT_EQ(best.title.substr(0, 8), "v8auto: ");
    for (int k = 1; k < kRankedRows; ++k)
        EXPECT_LE(base::val(best.et), base::val(serialRanked.rows()[static_cast<size_t>(k)].et));
}

TEST_F(ChainSession, TheReportPrintsTheSeriesUnderItsTitle) {
    setRow(0, 3, 1, "3.0", "3.4", ".2"); // axle ratio, 3 values
    ASSERT_TRUE(app::runChainCalculation(session, prompter, options(ChainMode::Chain, 2)).completed);
    const auto grid = app::chainResultsGrid(session);
    results::ReportData d = app::reportData(session, false);
    EXPECT_EQ(d.kind, results::RunKind::Chain);
    // The report holds one heading row, then the grid's rows.
    ASSERT_EQ(d.results.rows.size(), grid.rows.size() + 1);
    // The columns the screen shows, without the variables the series does not use (hidden on screen).
    auto shown = [&grid](const std::vector<std::string>& row) {
        std::vector<std::string> out{row[0]};
        // The first column and the last five, which hold the results.
        out.insert(out.end(), row.end() - 5, row.end());
        return out;
    };
    EXPECT_EQ(d.results.rows.front(), shown(grid.headings));
    EXPECT_EQ(d.results.rows.back(), shown(grid.rows.back()));
    ASSERT_EQ(d.results.columnTwips.size(), 6u);
    EXPECT_GT(d.results.columnTwips[0], d.results.columnTwips[1]) << "the variable is the wide column";

    results::PrintContext ctx;
    ctx.size = {540, 720};
    const base::PageDocument doc = results::resultsReport(ctx, {}, d, {});
    ASSERT_FALSE(doc.pages.empty());
    const auto texts = doc.pages.front().texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(results::kTitleChain)), texts.end());
    // Column 6 is ET, as its heading shows.
    EXPECT_NE(std::find(texts.begin(), texts.end(), grid.rows.back()[6]), texts.end()); // the last ET

    session.specs.set(kChainMenu, kCriterionSpec, "0");
    ASSERT_TRUE(app::runChainCalculation(session, prompter, options(ChainMode::Optimise, 1)).completed);
    d = app::reportData(session, false);
    EXPECT_EQ(d.kind, results::RunKind::Optimise);
    const auto optimised = app::chainResultsGrid(session);
    EXPECT_EQ(d.results.rows.front().size(), 6u) << "one variable of ten and the five results";
    EXPECT_EQ(d.results.rows.front().back(), optimised.headings.back());
}

TEST_F(ChainSession, CancelAndRefusalChangeNothing) {
    setRow(0, 3, 1, "3.0", "4.1", ".1");
    setRow(1, 2, 5, "110", "150", "10");
    // A finished chain leaves a results file to compare against.
    ASSERT_TRUE(app::runChainCalculation(session, prompter, options(ChainMode::Chain, 2)).completed);
    const std::string before = test::readText(chainFile());
    const auto specsBefore = session.specs;
    const auto lastBefore = session.calc.last.summary.et;

    setRow(0, 3, 1, "3.0", "5.0", ".01"); // 201 x 5 values
    std::atomic<bool> cancel{false};
    app::ChainCalcOptions o = options(ChainMode::Chain, 2);
    o.cancel = &cancel;
    // Progress is reported after every condition, so the cancel lands near halfway.
    o.progressEveryMs = 0;
    long seen = 0;
    o.progress = [&](long done, long total) {
        seen = total;
        if (done * 2 >= total) cancel = true; // halfway
    };
    const auto specsCancelled = session.specs;
    const app::ChainCalcOutcome cancelled = app::runChainCalculation(session, prompter, o);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.completed);
    // 201 x 5 = 1005.
    EXPECT_EQ(seen, 1005);
    EXPECT_LT(cancelled.conditionsRun, 1005);
    // A cancelled chain keeps the old results file, the specs and the last single run.
    EXPECT_EQ(test::readText(chainFile()), before);
    EXPECT_EQ(session.specs, specsCancelled);
    EXPECT_EQ(session.calc.last.summary.et, lastBefore);
    (void)specsBefore;

    // Over 100,000 conditions asks first; No runs nothing.
    setRow(0, 3, 1, "1.0", "100.0", ".001");
    long runs = 0;
    app::ChainCalcOptions many = options(ChainMode::Chain, 1);
    // Counts calls so the test can show that a No answer runs nothing.
    many.run = [&runs](const spec::SpecTable&, const spec::PowerCurveTable&, const sim::RunContext&,
                       sim::RunObserver*) {
        ++runs;
        return sim::RunResult{};
    };
    prompter.clear();
    prompter.push(base::Answer::No);
    const app::ChainCalcOutcome refused = app::runChainCalculation(session, prompter, many);
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(runs, 0);
    ASSERT_FALSE(prompter.asked().empty());
    EXPECT_EQ(prompter.asked().back().title, kManyConditionsTitle);
    // The question's default button is the second one.
    EXPECT_EQ(prompter.asked().back().defaultButton, 2);
    EXPECT_EQ(test::readText(chainFile()), before);
}

} // namespace
} // namespace lw::predict
