/*
 * Drives dial-in and throttle-stop predictions through runPrediction with a fake column runner and
 * a scripted prompter, then checks the menu's cell moves, texts and weather readers. FakeRuns
 * hands back a canned ColumnRun per column, switches to its eighth-mile set while conditions cell
 * 7 reads "1", and logs the order in which columns were simulated. Each fixture's SetUp fills the
 * spec table with previous runs, predicted weather and canned results. A test changes one entry or
 * result, calls predict, and checks the text, flags, prompts and calls. throttleStopRatios,
 * twoRunCheck and rangeNote are also called directly with hand-made figures.
 */
#include "predict/prediction_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "base/text_number.h"
#include "predict/dialin_prediction.h"
#include "predict/prediction_menu.h"
#include "predict/throttle_stop_prediction.h"
#include "support/test_support.h"

namespace lw::predict {
namespace {

using base::Answer;
// Short names for the dial-in and throttle-stop menus whose cells the tests fill.
constexpr int kDi = spec::kMenuDialIn;
constexpr int kTs = spec::kMenuThrottleStop;

// Simulated runs keyed by column; a column may answer differently after the race length changed.
struct FakeRuns {
    // operator[] on a column with no entry hands back a default ColumnRun.
    std::map<Column, ColumnRun> byColumn;
    std::map<Column, ColumnRun> eighthMile; // used while the conditions say eighth mile
    // Read on every call, so a race length switched during a prediction changes the answers to
    // later calls; null keeps every answer in byColumn.
    const spec::SpecTable* table = nullptr;
    // Every column asked for, in order, repeats included.
    std::vector<Column> calls;

    // Captures this, so the answers and the call log stay in this FakeRuns, and the runner must
    // not outlive it.
    ColumnRunner runner() {
        return [this](Column c) {
            calls.push_back(c);
            // The eighth-mile answer is used only while conditions cell 7 is "1" and the column
            // has one; otherwise the answer comes from byColumn.
            if (table && table->get(spec::kMenuConditions, 7) == "1" && eighthMile.count(c))
                return eighthMile[c];
            return byColumn[c];
        };
    }
};

// A run with code 9 and the given ET and 60 ft, used as the fake simulation's result.
ColumnRun ran(double et, double sixty) {
    ColumnRun r;
    r.code = 9;
    r.et = et;
    r.sixtyFt = sixty;
    return r;
}

// Writes cells in order from the column's first cell. An empty string blanks a cell, and any cells
// beyond the list keep their values.
void setColumn(spec::SpecTable& t, int menu, Column c, const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i)
        t.set(menu, columnBase(c) + static_cast<int>(i), cells[i]);
}

// Captions by spec number, with the Predicted (9 to 13) and Run 2 (20 to 28) cells folded onto Run
// 1's. For example, 28 gives "ET, sec", 22 gives "Dew Point, deg F", and 12 finds nothing and
// falls back to "Spec 12".
std::string caption(int s) {
    static const std::map<int, std::string> k = {{1, "Air Temp, deg F"},
                                                 {2, "Dew Point, deg F"},
                                                 {5, "Wind Direction"},
                                                 {7, "60 foot, sec"},
                                                 {8, "ET, sec"},
                                                 {14, "Wind Direction"},
                                                 {15, "Estimate Change in 60 Foot Time"}};
    // The Predicted and Run 2 columns take Run 1's captions.
    const int row = s >= 20 && s <= 28 ? s - 20 : s >= 9 && s <= 13 ? s - 9 : s;
    const auto it = k.find(row);
    return it == k.end() ? "Spec " + std::to_string(s) : it->second;
}

struct DialInPrediction : ::testing::Test {
    spec::SpecTable t;
    FakeRuns runs;
    test::ScriptedPrompter prompter;
    PredictionRequest request;

    void SetUp() override {
        // Corrected barometer with dew point; no wind; the 60 ft estimated.
        t.set(kDi, specs::kWeatherMethod, "1");
        // Run 1 in cell order: barometer 29.92, 70 °F, dew point 50, 500, blank wind speed,
        // direction 0, blank throttle stop, 60 ft 1.45, ET 10.50.
        setColumn(t, kDi, Column::Run1, {"29.92", "70", "50", "500", "", "0", "", "1.45", "10.50"});
        setColumn(t, kDi, Column::Predicted, {"29.80", "85", "60", "500", "", "0"});
        t.set(kDi, specs::kSixtyFtChoice, "0");
        // A safety margin of .02, taken off the predicted ET.
        t.set(kDi, specs::kSafetyMargin, ".02");
        t.set(spec::kMenuConditions, 7, "0");
        runs.table = &t;
        // Simulated ETs of 10.30 for Run 1 and 10.40 for Predicted, so the weather alone costs
        // 0.10 s.
        runs.byColumn[Column::Run1] = ran(10.30, 1.40);
        runs.byColumn[Column::Predicted] = ran(10.40, 1.42);
        request.kind = PredictionKind::DialIn;
        request.caption = caption;
    }
    // Runs the whole prediction with a fresh runner over this fixture's runs and prompter.
    PredictionOutcome predict() { return runPrediction(t, request, runs.runner(), prompter); }
};

TEST_F(DialInPrediction, ScalesTheTimeAfterSixtyFeetByTheSimulatedChange) {
    struct Case {
        const char* name;
        double etP, sixtyP;
        const char* choice;
        const char* typed;
        bool threeDecimals;
        const char* text;
    } cases[] = {
        // P60 = 1.45 + .02, PET = 1.47 + 9.05 * 8.98 / 8.9 = 10.6013.
        {"estimated 60 ft", 10.40, 1.42, "0", "", false, "10.58"},
        {"three decimals", 10.40, 1.42, "0", "", true, "10.581"},
        // The typed 60 ft is taken as it stands: 1.50 + 9.05 * 8.98 / 8.9 = 10.6313.
        {"typed 60 ft", 10.40, 1.42, "1", "1.50", false, "10.61"},
        // Identical weather: the previous ET less the margin, exactly.
        {"same weather", 10.30, 1.40, "0", "", true, "10.480"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runs.byColumn[Column::Predicted] = ran(c.etP, c.sixtyP);
        t.set(kDi, specs::kSixtyFtChoice, c.choice);
        t.set(kDi, specs::kPredictedSixtyFt, c.typed);
        request.threeDecimals = c.threeDecimals;
        const auto out = predict();
        ASSERT_TRUE(out.hasResult);
        // Each text is the case's PET less the .02 margin: 10.6013 - .02 = 10.5813 shows as 10.58
        // or 10.581, and 10.6313 - .02 gives 10.61.
        EXPECT_EQ(out.text, c.text);
        EXPECT_TRUE(prompter.asked().empty());
    }
}

TEST_F(DialInPrediction, SameWeatherGivesThePreviousEtLessTheMarginWithoutRounding) {
    // The same simulated result for both columns makes the ratio exactly 1.
    runs.byColumn[Column::Predicted] = runs.byColumn[Column::Run1];
    const auto out = predict();
    EXPECT_DOUBLE_EQ(out.value, 10.50 - 0.02);
}

TEST_F(DialInPrediction, QuarterMileEtsForAnEighthMileTrackAskAndRerunRunOne) {
    t.set(spec::kMenuConditions, 7, "1");
    runs.eighthMile[Column::Run1] = ran(6.60, 1.40); // d = 1 - 6.6 / 10.5 = .37
    // Yes answers the quarter-mile question.
    prompter.push(Answer::Yes);
    const auto out = predict();
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Quarter Mile ETs ?");
    EXPECT_EQ(prompter.asked()[0].text, "Are these ETs for Quarter Mile runs?");
    EXPECT_EQ(t.get(spec::kMenuConditions, 7), "0") << "Yes switches the race length";
    // Run 1 is simulated twice, first as an eighth mile and again after the switch to quarter
    // mile, before the Predicted column.
    EXPECT_EQ(runs.calls, (std::vector<Column>{Column::Run1, Column::Run1, Column::Predicted}));
    EXPECT_TRUE(out.raceLengthChanged);
    // The rerun uses the quarter-mile answers, so the result matches the estimated case, 10.58.
    EXPECT_EQ(out.text, "10.58");
}

TEST_F(DialInPrediction, FarOffRunOneAsksWhetherToGoOn) {
    runs.byColumn[Column::Run1] = ran(8.50, 1.40); // 19 % quicker on a quarter mile: no distance question
    for (Answer a : {Answer::No, Answer::Yes}) {
        prompter.clear();
        prompter.push(a);
        const auto out = predict();
        ASSERT_EQ(prompter.asked().size(), 1u);
        EXPECT_EQ(prompter.asked()[0].title, "ET Calculated Very Different Than ET Entered");
        EXPECT_EQ(
            prompter.asked()[0].text,
            "The ET for the current vehicle specs are over 15% different than what you have entered.  This "
            "is too different for the most accurate Dial In Prediction.    Do you want to continue the Dial "
            "In Prediction anyway?");
        // Yes goes on to a result, and No stops with none.
        EXPECT_EQ(out.hasResult, a == Answer::Yes);
        EXPECT_EQ(out.stopped, a == Answer::No);
    }
}

TEST_F(DialInPrediction, AFailedOrStoppedRunEndsWithoutAWord) {
    // Changes only the code of the canned 10.40 run, to a refused one.
    runs.byColumn[Column::Predicted].code = sim::kResultRefused;
    auto out = predict();
    EXPECT_FALSE(out.hasResult);
    EXPECT_TRUE(out.runFailed);
    runs.byColumn[Column::Predicted] = ran(10.4, 1.42);
    // A cancelled Run 1 ends the prediction with no result and no prompt.
    runs.byColumn[Column::Run1].cancelled = true;
    out = predict();
    EXPECT_FALSE(out.hasResult);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(DialInPrediction, InputCheckNamesTheFirstMissingEntry) {
    struct Case {
        const char* name;
        int spec;
        const char* value;
        const char* message; // empty: no problem
    } cases[] = {
        {"blank ET", 8, "",
         "ET, sec for 'Previous Run' must be specified before a Dial In Prediction can be run."},
        {"list left unchosen", 14, "",
         "Wind Direction for Predicted Run' must be specified before a Dial In Prediction can be run."},
        {"dew point above the temperature", 2, "75",
         "Dew Point, deg F for Previous Run must be less than Air Temp, deg F for Previous Run\r\rDial In "
         "Prediction is not possible."},
        {"a dew point of 0 may be", 2, "0", ""},
        {"an elevation of 0 may be", 12, "", ""},
        {"no 60 ft choice", 15, "",
         "Estimate Change in 60 Foot Time for Predicted Run' must be specified before a Dial In Prediction "
         "can "
         "be run."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp rewrites every cell a case changes, so each case starts from the fixture's
        // entries.
        SetUp();
        t.set(kDi, c.spec, c.value);
        const auto problem = inputProblem(t, request);
        EXPECT_EQ(problem.value_or(""), c.message);
    }
    // Wind speed is asked for only with a wind direction.
    SetUp();
    // Cell 5 is Run 1's wind direction. A direction of 1 makes Run 1's blank wind speed in cell 4
    // required, and the caption helper has no name for that cell.
    t.set(kDi, 5, "1");
    EXPECT_EQ(inputProblem(t, request).value_or(""),
              "Spec 4 for 'Previous Run' must be specified before a Dial In Prediction can be run.");
    // A problem stops the prediction before any run.
    const auto out = predict();
    // The problem stops the prediction, and nothing is simulated.
    EXPECT_TRUE(out.stopped);
    EXPECT_TRUE(runs.calls.empty());
}

// ---- Throttle stop ----

struct ThrottleStopPrediction : ::testing::Test {
    spec::SpecTable t;
    FakeRuns runs;
    test::ScriptedPrompter prompter;
    PredictionRequest request;

    void SetUp() override {
        // Run 1 is at setting 40 with a 1.5 s 60 ft and an 11.0 ET; Run 2 is at setting 60 with a
        // 10.5 ET.
        t.set(kTs, specs::kWeatherMethod, "0");
        setColumn(t, kTs, Column::Run1, {"29.92", "70", "50", "500", "", "0", "40", "1.5", "11.0"});
        setColumn(t, kTs, Column::Run2, {"29.92", "75", "50", "500", "", "0", "60", "1.5", "10.5"});
        setColumn(t, kTs, Column::Predicted, {"29.90", "80", "40", "500", "", "0"});
        t.set(kTs, specs::kSixtyFtChoice, "0");
        // The index takes the ET's place in the predicted ratio: (10.0 - 1.5) / (10.0 - 1.4) = 8.5
        // / 8.6.
        t.set(kTs, specs::kIndex, "10.0");
        t.set(kTs, specs::kSafetyMargin, "0");
        // A start time of 2.5 is at least 2.0, so the 60 ft times are subtracted from the ETs.
        t.set(kTs, specs::kStartTime, "2.5");
        t.set(spec::kMenuConditions, 7, "0");
        runs.table = &t;
        // Every column simulates 10.0 s with a 1.4 s 60 ft, so only the entered runs differ.
        for (Column c : {Column::Run1, Column::Predicted, Column::Run2})
            runs.byColumn[c] = ran(10.0, 1.4);
        request.kind = PredictionKind::ThrottleStop;
        request.caption = caption;
    }
    PredictionOutcome predict() { return runPrediction(t, request, runs.runner(), prompter); }
};

TEST_F(ThrottleStopPrediction, TwoRunsGiveTheFactorAndTheSetting) {
    // r1 = 9.5 / 8.6, r2 = 9 / 8.6: F = 20 / (r2 - r1) = -344, B = 420, rP = 8.5 / 8.6, TSp = 80.
    const auto out = predict();
    ASSERT_TRUE(out.hasResult) << (prompter.texts().empty() ? "" : prompter.texts()[0]);
    EXPECT_EQ(out.text, "80.00");
    ASSERT_TRUE(out.factor);
    EXPECT_NEAR(*out.factor, -344.0, 1e-9);
    EXPECT_TRUE(out.sixtyFtNote.empty());
    EXPECT_TRUE(prompter.asked().empty()) << "inside both settings: no range note";
    // Run 1 is simulated first, then Predicted, then Run 2.
    EXPECT_EQ(runs.calls, (std::vector<Column>{Column::Run1, Column::Predicted, Column::Run2}));
    // The caption shows the found factor with three decimals.
    EXPECT_EQ(factorCaption(false, "", out.factor), "Current T.Stop Factor = -344.000");
}

TEST_F(ThrottleStopPrediction, EtGatesBetweenTheTwoRuns) {
    struct Case {
        const char* name;
        const char* et2;
        std::vector<Answer> answers;
        bool result;
        const char* firstText;
    } cases[] = {
        {"below .15 never predicts",
         "10.9",
         {},
         false,
         "The ETs in Previous Run #1 and Previous Run #2 must be at least .15 seconds different for a "
         "Throttle "
         "Stop prediction to be calculated."},
        {"exactly .15 is asked, not refused",
         "10.85",
         {Answer::No},
         false,
         "The Throttle Stop accuracy would be better if there was a greater difference between ETs for "
         "Previous "
         "Run #1 and Run #2.\r\rContinue with throttle stop prediction anyway?"},
        {"between .15 and .3 Yes goes on",
         "10.8",
         {Answer::Yes},
         true,
         "The Throttle Stop accuracy would be better if there was a greater difference between ETs for "
         "Previous "
         "Run #1 and Run #2.\r\rContinue with throttle stop prediction anyway?"},
        {"no ET for Run 2",
         "0",
         {},
         false,
         "ET, sec for 'Previous Run, Run 2' must be specified before a Throttle "
         "Stop Prediction can be run."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh prompter scripted with the case's answers. Cell 28 is Run 2's ET; against 11.0 a
        // gap of 0.1 refuses, 0.15 asks, 0.2 asks and Yes goes on, and 0 is a missing entry.
        prompter = test::ScriptedPrompter(c.answers);
        t.set(kTs, 28, c.et2);
        const auto out = predict();
        EXPECT_EQ(out.hasResult, c.result);
        ASSERT_FALSE(prompter.asked().empty());
        EXPECT_EQ(prompter.asked()[0].text, c.firstText);
    }
}

TEST_F(ThrottleStopPrediction, SettingsTooCloseAreQuestionedAndBothZeroRefused) {
    t.set(kTs, 6, "55"); // |1 - 55/60| < .2
    prompter.push(Answer::No);
    auto out = predict();
    EXPECT_FALSE(out.hasResult);
    // The question comes up, and the No answer ends the prediction without a result.
    EXPECT_EQ(prompter.asked()[0].title, "Throttle Stop Inputs Could Be Better");
    // Run 2's setting may be blank for the entry check, but not both.
    const auto both = twoRunCheck(0, 0, 11, 10.5, 0);
    ASSERT_TRUE(both);
    EXPECT_FALSE(both->question);
    EXPECT_EQ(both->text, "You must enter Throttle Stop values for both Previous Run #1 and Run #2.");
}

TEST_F(ThrottleStopPrediction, StartTimeNearASixtyFootMakesTheWholeEtTheBasis) {
    ThrottleStopRuns r;
    // Entered runs matching the fixture, so r1 with the 60 ft subtracted is 9.5 / 8.6.
    r.ts1 = 40, r.ts2 = 60, r.et1 = 11.0, r.et2 = 10.5, r.sixty1 = 1.5, r.sixty2 = 1.5;
    r.simEt1 = r.simEt2 = r.simEtP = 10.0;
    r.simSixty1 = r.simSixty2 = r.simSixtyP = 1.4;
    struct Case {
        double start;
        double r1;
        bool used;
    } cases[] = {{2.5, 9.5 / 8.6, true}, {2.0, 9.5 / 8.6, true}, {1.99, 1.1, false}, {0.5, 1.1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        r.startTime = c.start;
        const auto ratios = throttleStopRatios(r);
        EXPECT_NEAR(ratios.r1, c.r1, 1e-12);
        EXPECT_EQ(ratios.note.empty(), c.used);
        EXPECT_EQ(ratios.predictedSixtyFt, c.used ? 1.5 : 0.0);
        if (!c.used) {
            EXPECT_EQ(ratios.note.rfind("60 ft time not used because ", 0), 0u);
        }
    }
    // Through the whole prediction the note is handed out with the result.
    t.set(kTs, specs::kStartTime, "1.8");
    const auto out = predict();
    ASSERT_TRUE(out.hasResult);
    EXPECT_FALSE(out.sixtyFtNote.empty());
}

TEST_F(ThrottleStopPrediction, WeatherAloneTooSimilarWarnsAndBelowTwoPercentGivesNothing) {
    // r1 = 9.5 / 8.6; Run 2's simulated ET chosen so that q = |1 - r1 / r2| is the wanted figure.
    const double r1 = 9.5 / 8.6;
    struct Case {
        double q;
        bool result;
        const char* start;
        const char* end;
    } cases[] = {
        {0.01, false, "less than a 2% difference", "An accurate Throttle Stop Prediction is not possible."},
        {0.03, true, "less than a 4% difference", "More accurate predictions are likely"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        prompter.clear();
        // r2 = r1 / (1 - q) gives q = 1 - r1 / r2. Run 2's simulated ET of 1.4 + 9.0 / r2 makes
        // (10.5 - 1.5) / (ET - 1.4) equal r2.
        const double r2 = r1 / (1 - c.q);
        runs.byColumn[Column::Run2] = ran(1.4 + 9.0 / r2, 1.4);
        const auto out = predict();
        // Below 2 % there is no result; at 3 % there is a warning but still a result.
        EXPECT_EQ(out.hasResult, c.result);
        ASSERT_GE(prompter.asked().size(), 1u);
        const std::string& text = prompter.asked()[0].text;
        EXPECT_NE(text.find(c.start), std::string::npos) << text;
        EXPECT_NE(text.find(c.end), std::string::npos) << text;
    }
}

TEST_F(ThrottleStopPrediction, RunOneBetweenFifteenAndThirtyPercentQuickerPassesWithoutAQuestion) {
    runs.byColumn[Column::Run1] = ran(8.5, 1.4); // d = 1 - 8.5 / 11 = .227
    runs.byColumn[Column::Run2] = ran(8.2, 1.4);
    const auto out = predict();
    for (const auto& p : prompter.asked())
        EXPECT_NE(p.title, "ET Calculated Very Different Than ET Entered");
    // Run 1 is still simulated first.
    EXPECT_EQ(runs.calls.front(), Column::Run1);
    (void)out;
    // 35 % quicker asks, with the text as the program words it.
    prompter.clear();
    // 1 - 7.1 / 11.0 ≈ .35, over 30 %, so the question comes and No gives no result.
    runs.byColumn[Column::Run1] = ran(7.1, 1.4);
    prompter.push(Answer::No);
    EXPECT_FALSE(predict().hasResult);
    EXPECT_EQ(
        prompter.asked()[0].text,
        "The ET for the current vehicle specs are over 30% SLOWER than the ET you have entered.  This is too "
        "different for an accurate Throttle Stop Prediction.  Do you want to continue the Throttle Stop "
        "Prediction anyway?");
}

TEST_F(ThrottleStopPrediction, OneRunModeTakesTheTypedFactorAndSkipsRunOne) {
    // One-run mode reads an entered factor in place of Run 1, which is blanked here.
    request.oneRun = true;
    setColumn(t, kTs, Column::Run1, {"", "", "", "", "", "", "", "", ""});
    t.set(kTs, specs::kFactor, "");
    auto out = predict();
    EXPECT_FALSE(out.hasResult);
    EXPECT_EQ(prompter.texts().at(0),
              "You must enter an Adjustment Factor from a previous set of Throttle Stop runs.");
    prompter.clear();
    t.set(kTs, specs::kFactor, "2.5");
    out = predict();
    ASSERT_TRUE(out.hasResult);
    // Run 1 is never simulated in this mode, only Predicted and then Run 2; the value comes to
    // about 59.85.
    EXPECT_EQ(runs.calls, (std::vector<Column>{Column::Predicted, Column::Run2}));
    // r2 = 9 / 8.6, B = 60 - 2.5 r2, rP = 8.5 / 8.6.
    EXPECT_NEAR(out.value, 60 - 2.5 * 9 / 8.6 + 2.5 * 8.5 / 8.6, 1e-9);
    EXPECT_FALSE(out.factor) << "a typed factor is not a found one";
}

TEST(ThrottleStopRangeNote, FarOutsideTheSettingsNamesTheNearestRun) {
    // 80 lies close enough to the entered settings that no note is given. 130 names Run 2's 60,
    // the nearer setting.
    EXPECT_EQ(rangeNote(40, 60, 80, "80.00", "40", "60"), "");
    const std::string high = rangeNote(40, 60, 130, "130.00", "40", "60");
    EXPECT_EQ(high.substr(0, high.find('\r')), "The Predicted Throttle Stop of 130.00 is much higher than "
                                               "the Throttle Stop you entered for Run 2 of "
                                               "60.");
    // 19 is nearest 40 in both orders, so the note names whichever run holds 40.
    EXPECT_NE(rangeNote(60, 40, 19, "19.00", "60", "40")
                  .find("much less than the Throttle Stop you entered for "
                        "Run 2 of 40."),
              std::string::npos);
    EXPECT_NE(rangeNote(40, 60, 19, "19.00", "40", "60").find("for Run 1 of 40."), std::string::npos);
}

// ---- Menu moves and texts ----

TEST(PredictionMenu, ClearCopyAndAdvanceMoveTheRightCells) {
    spec::SpecTable t;
    // Every throttle-stop cell up to specs::kCount reads v<n>, and conditions cell 0 reads 3, so
    // each move shows which cell went where.
    auto fill = [&] {
        for (int s = 0; s < specs::kCount; ++s)
            t.set(kTs, s, "v" + std::to_string(s));
        t.set(spec::kMenuConditions, 0, "3");
    };
    auto cells = [&](int first, int last) {
        std::string out;
        for (int s = first; s <= last; ++s)
            out += t.get(kTs, s) + ",";
        return out;
    };
    fill();
    clearEntries(t, kTs, ClearPart::Predicted);
    // Clearing Predicted blanks cells 9 to 16 and keeps 8 and 17.
    EXPECT_EQ(cells(8, 17), "v8,,,,,,,,,v17,");
    fill();
    clearEntries(t, kTs, ClearPart::All);
    // Clearing all blanks 17 and 19 and sets 18 from conditions cell 0.
    EXPECT_EQ(cells(17, 19), ",3,,") << "the weather method returns to the conditions menu's";
    fill();
    copyEntries(t, kTs, Column::Run1, Column::Predicted);
    // Run 1's cells 0 to 5 land in 9 to 14 and its 60 ft (7) lands in 16, while 15 keeps its own
    // value.
    EXPECT_EQ(cells(9, 16), "v0,v1,v2,v3,v4,v5,v15,v7,");
    fill();
    copyEntries(t, kTs, Column::Run1, Column::Run2);
    EXPECT_EQ(cells(20, 28), "v0,v1,v2,v3,v4,v5,v6,v7,v8,");
    EXPECT_EQ(t.get(kTs, 0), "v0") << "a copy leaves its source";
    fill();
    // Run 2 moves up before Predicted moves into Run 2, so Run 2's old entries reach Run 1 before
    // they are overwritten.
    advanceEntries(t, kTs, PredictionKind::ThrottleStop, Column::Run2, Column::Run1, "");
    advanceEntries(t, kTs, PredictionKind::ThrottleStop, Column::Predicted, Column::Run2, "  76.40");
    EXPECT_EQ(cells(0, 8), "v20,v21,v22,v23,v24,v25,v26,v27,v28,");
    // The passed result, with spaces trimmed, becomes Run 2's setting in 26, and 27 and 28 are
    // blanked. Predicted's cells 9 to 14 are cleared, while 15 and 16 stay.
    EXPECT_EQ(cells(20, 28), "v9,v10,v11,v12,v13,v14,76.40,,,");
    EXPECT_EQ(cells(9, 16), ",,,,,,v15,v16,");
    fill();
    advanceEntries(t, kDi, PredictionKind::DialIn, Column::Predicted, Column::Run1, "10.58");
    EXPECT_EQ(t.get(kDi, 6), "") << "a dial-in run has no throttle stop to fill";
}

TEST(PredictionMenu, TextsCalculatorsAndOneRunMarker) {
    EXPECT_EQ(copyQuestion(PredictionKind::DialIn, Column::Run1, Column::Predicted),
              "Copy entries from Previous Run to Predicted Run?");
    EXPECT_EQ(
        advanceQuestion(advanceWhat(PredictionKind::ThrottleStop, true, Column::Run2)),
        "Advance (copy) entries from Previous Run #2 to Previous Run #1 and Predicted Run to Previous Run "
        "#2?");
    // Only the first line, up to the carriage return, is compared.
    EXPECT_EQ(clearQuestion(ClearPart::Predicted).substr(0, 62),
              "Clear our (blank out) all data entries for the Predicted Run?\r");
    EXPECT_EQ(predictionCaption(PredictionKind::ThrottleStop, "TRACK1"),
              "Throttle Stop Prediction         [ File: TRACK1 ]");
    const struct {
        PredictionKind kind;
        Column column;
        int method;
        int number;
    } calcs[] = {{PredictionKind::ThrottleStop, Column::Run1, 1, 40},
                 {PredictionKind::ThrottleStop, Column::Run1, 0, 41},
                 {PredictionKind::ThrottleStop, Column::Predicted, 3, 42},
                 {PredictionKind::ThrottleStop, Column::Run2, 4, 45},
                 {PredictionKind::DialIn, Column::Run1, 5, 46},
                 {PredictionKind::DialIn, Column::Predicted, 2, 49}};
    // The calculator number depends on the kind, the column and the weather method.
    for (const auto& c : calcs)
        EXPECT_EQ(humidityCalculator(c.kind, c.column, c.method), c.number);
    // Weather method 2 captions an observed barometer and disables elevation; method 5 captions an
    // altimeter elevation and disables the barometer.
    EXPECT_EQ(columnCaptions(2).barometer, "Obs. Baro., \"Hg");
    EXPECT_FALSE(columnCaptions(2).elevationEnabled);
    EXPECT_FALSE(columnCaptions(5).barometerEnabled);
    EXPECT_EQ(columnCaptions(5).elevation, "Altimeter, feet");
    // The marker trims the spaces and prefixes @. oneRunFactor reads it back and has nothing for a
    // value without the marker.
    EXPECT_EQ(oneRunMarker(" 2.5"), "@2.5");
    EXPECT_EQ(oneRunFactor("@2.5").value_or("-"), "2.5");
    EXPECT_FALSE(oneRunFactor(" 76.4"));
    // Dial-in swaps the help topic tag, and throttle stop keeps it.
    EXPECT_EQ(predictionHelpText(PredictionKind::DialIn, 8, "The ET of this run.  (p @ts-runs)"),
              "The ET of this run.  (p @dialin-prediction)");
    EXPECT_EQ(predictionHelpText(PredictionKind::ThrottleStop, 8, "The ET of this run.  (p @ts-runs)"),
              "The ET of this run.  (p @ts-runs)");
}

TEST(PredictionColumns, WeatherAndWindComeFromTheSelectedColumn) {
    spec::SpecTable t;
    // Cell 18 holds the weather method, returned as mode.
    t.set(kTs, 18, "3");
    setColumn(t, kTs, Column::Run2, {"28.1", "77", "41", "0", "6", "2"});
    const auto w = columnWeather(t, kTs, Column::Run2);
    EXPECT_EQ(w.barometerInHg, 28.1);
    EXPECT_EQ(w.temperatureF, 77);
    EXPECT_EQ(w.moisture, 41);
    EXPECT_EQ(w.mode, 3);
    // Wind speed, then direction, taken from Run 2's cells 24 and 25.
    EXPECT_EQ(columnWind(t, kTs, Column::Run2), (std::pair<double, int>{6, 2}));
}

} // namespace
} // namespace lw::predict
