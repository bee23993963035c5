/*
 * Exercises runInputChecks, which screens a car's spec table and engine figures before a run. It
 * asks Yes/No warnings the user may continue past, and shows Ok-only problems that stop the run.
 * The fixture sets up a car that raises nothing, and each test changes a few spec cells or inputs,
 * then reads the questions the scripted prompter recorded and the returned CheckOutcome.
 * CheckMemory carries across runs in one test, so a warning already answered for the same values
 * is not asked again. In batch mode with a null prompter, findings are gathered into messageLog
 * instead.
 */
#include "sim/input_checks.h"

#include <gtest/gtest.h>

#include "base/prompter.h"
#include "base/text_number.h"
#include "support/test_support.h"

namespace lw::sim {
namespace {

using base::Answer;
using spec::kMenuConditions;
using spec::kMenuDriving;
using spec::kMenuEngine;
using spec::kMenuTransmission;

// A plain four-speed clutch car with nothing to complain about.
struct InputChecks : ::testing::Test {
    // Spec cells keyed by menu and index; run() hands over this same table, so a check that
    // rewrites cells changes what the test reads afterward.
    spec::SpecTable specs;
    CheckInputs in;
    // Holds remembered answers and the clutch override flag; SetUp does not touch it, only an
    // explicit memory = {} resets it.
    CheckMemory memory;
    // Records every question shown and answers with the replies queued by push.
    test::ScriptedPrompter prompter;

    // Transmission cell 0 is the device (1 is judged as manual, 3 and 4 as automatic in later
    // tests), cell 11 feeds the efficiency warnings, and cells 12 to 15 hold gears 1 to 4 in
    // falling order as the gear order check requires; conditions cell 0 is the humidity mode, 1
    // the barometer and 3 the humidity or dew point.
    void SetUp() override {
        specs.set(kMenuEngine, 0, "0");
        specs.set(kMenuTransmission, 0, "0");
        specs.set(kMenuTransmission, 11, "0");
        specs.set(kMenuTransmission, 12, "2.6");
        specs.set(kMenuTransmission, 13, "1.9");
        specs.set(kMenuTransmission, 14, "1.4");
        specs.set(kMenuTransmission, 15, "1");
        specs.set(kMenuConditions, 0, "2");
        specs.set(kMenuConditions, 1, "29.92");
        specs.set(kMenuConditions, 2, "75");
        specs.set(kMenuConditions, 3, "50");
        in.peakHp = 450;
        in.rpmAtPeakHp = 6000;
        in.endRpm = 6800;
        // 420 ft-lb at 4500 gives 420 * 4500 / 5252 = 359.9 HP, below the 450 peak, so the torque
        // check stays quiet.
        in.peakTorque = 420;
        in.rpmAtPeakTorque = 4500;
        in.curvePoints = 10;
        // A stall of 3000 sits well under the (6000 + 6800) / 2 = 6400 midpoint used by the
        // loose-converter check.
        in.converterStallRpm = [] { return 3000.0; };
        // A 900 ft-lb static capacity is far above what 450 HP at 6000 needs, so the clutch check
        // stays quiet.
        in.clutchCapacity = [](double& s, double& c) {
            s = 900;
            c = 0;
        };
    }
    // The same memory goes in on every call, so repeated run() calls in one test see earlier
    // answers.
    CheckOutcome run() { return runInputChecks(in, specs, memory, &prompter); }
};

TEST_F(InputChecks, SaneCarPassesWithoutQuestions) {
    auto out = run();
    EXPECT_FALSE(out.stop);
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(out.messageLog, "");
}

// SetUp is called again on each pass to restore the inputs; memory is not reset, yet every variant
// still asks, so this stop is never suppressed by memory.
TEST_F(InputChecks, NoPowerCurveStopsWithExactText) {
    for (int variant = 0; variant < 3; ++variant) {
        SetUp();
        prompter.clear();
        if (variant == 0) in.peakHp = 0;
        if (variant == 1) in.rpmAtPeakHp = 0;
        if (variant == 2) in.curvePoints = 0; // the build produced nothing
        auto out = run();
        // A hard stop: Ok is the only button, and the text ends with the can-not-continue line
        // instead of the question.
        ASSERT_TRUE(out.stop);
        ASSERT_EQ(prompter.asked().size(), 1u);
        const auto& p = prompter.asked()[0];
        EXPECT_EQ(p.title, "Problem with Inputs");
        EXPECT_EQ(p.buttons, base::Buttons::Ok);
        EXPECT_EQ(p.text,
                  "There is no power curve in the Engine Specs menu.  The easiest remedy is to pick 'HP "
                  "Peak Only' as the Method of Describing Power Curve in the Engine Specs menu.\r\r"
                  "Calculations can not continue.");
    }
}

// Engine cell 0 set to 1 brings in the torque-versus-HP check: 500 * 5000 / 5252 = 476.0 HP, over
// the 450 peak.
TEST_F(InputChecks, TorqueWarningAskedAgainOnlyAfterAChange) {
    specs.set(kMenuEngine, 0, "1");
    in.peakTorque = 500;
    in.rpmAtPeakTorque = 5000;
    in.peakHp = 450;
    prompter.push(Answer::Yes);
    EXPECT_FALSE(run().stop);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Possible Problem with Inputs");
    EXPECT_EQ(prompter.asked()[0].buttons, base::Buttons::YesNo);
    EXPECT_EQ(prompter.asked()[0].icon, base::Icon::Question);
    EXPECT_EQ(
        prompter.asked()[0].text,
        "The Peak Torque of 500 ft lbs at 5000 RPM produce 476.0 HP, which is more than the Peak HP of 450 "
        "specified in the Engine Specs menu.\r\rDo you want to continue with the calculations?");

    // Unchanged figures are answered from memory, so nothing is asked and the earlier Yes stands.
    prompter.clear();
    EXPECT_FALSE(run().stop);
    EXPECT_TRUE(prompter.asked().empty()) << "same values: not asked again";

    // One HP more counts as a change, so the question comes back and the queued No stops the run.
    in.peakHp = 451;
    prompter.push(Answer::No);
    EXPECT_TRUE(run().stop);
    EXPECT_EQ(prompter.asked().size(), 1u);
}

// With method 2 the comparison is skipped even though 500 ft-lb at 5000 beats 450 HP.
TEST_F(InputChecks, TorqueOverHpIgnoredForOtherCurveMethods) {
    specs.set(kMenuEngine, 0, "2");
    in.peakTorque = 500;
    in.rpmAtPeakTorque = 5000;
    EXPECT_FALSE(run().stop);
    EXPECT_TRUE(prompter.asked().empty());
    // Method 4 with the torque-and-HP example flag takes part.
    specs.set(kMenuEngine, 0, "4");
    specs.set(kMenuEngine, 14, "1");
    in.peakHp = 449; // differs from what was remembered silently
    prompter.push(Answer::Yes);
    // Only the number of questions matters here; the result is not checked.
    run();
    EXPECT_EQ(prompter.asked().size(), 1u);
}

TEST_F(InputChecks, BarometerOnlyInModesZeroAndOne) {
    struct Case {
        const char* mode;
        const char* baro;
        bool asks;
    } cases[] = {{"2", "28.5", false},
                 {"0", "28.5", true},
                 {"1", "31.5", true},
                 {"0", "29", false},
                 {"1", "31", false}};
    for (const auto& c : cases) {
        // Cleared so a Yes from the previous case cannot suppress this one.
        memory = {};
        prompter.clear();
        specs.set(kMenuConditions, 0, c.mode);
        specs.set(kMenuConditions, 1, c.baro);
        specs.set(kMenuConditions, 3, "10"); // below the temperature in dew-point modes
        prompter.push(Answer::Yes);
        run();
        EXPECT_EQ(prompter.asked().size(), c.asks ? 1u : 0u) << c.mode << " " << c.baro;
        if (c.asks) {
            EXPECT_EQ(
                prompter.asked()[0].text,
                "The Corr. Barometric Pressure you have set in the Calculation Conditions if outside the "
                "normal range of 29 to 31 ''Hg.  This IS possible, but would be VERY unlikely.\r\rNote that "
                "Correct Barometer (as reported by most weather reports) does NOT change with elevation "
                "changes.\r\rDo you want to continue with the calculations?");
        }
    }
}

// Devices 3 and 4 are held to the automatic range and device 1 to the manual one; loss 3 prints
// 98% (VERY high), loss 5 prints 96% (high) and loss 8 prints 93% (VERY low), while 6, 7 and a
// zero loss raise nothing.
TEST_F(InputChecks, EfficiencyWarnings) {
    struct Case {
        const char* device;
        const char* loss;
        const char* text; // empty: no warning
    } cases[] = {
        {"3", "3",
         "You have specified a Transmission Efficiency of 98%.  This is VERY high for an automatic "
         "transmission "
         "(88% - 95% is more typical)."},
        {"4", "5",
         "You have specified a Transmission Efficiency of 96%.  This is high for an automatic transmission "
         "(88% "
         "- 95% is more typical)."},
        {"3", "6", ""},
        {"3", "0", ""},
        {"1", "8",
         "You have specified a Transmission Efficiency of 93%.  This is VERY low for a manual transmission "
         "(96% "
         "- 99% is more typical)."},
        {"1", "7", ""},
    };
    for (const auto& c : cases) {
        memory = {};
        prompter.clear();
        specs.set(kMenuTransmission, 0, c.device);
        specs.set(kMenuTransmission, 11, c.loss);
        prompter.push(Answer::Yes);
        run();
        // An empty expected text means no question at all.
        if (*c.text == 0) {
            EXPECT_TRUE(prompter.asked().empty()) << c.device << "/" << c.loss;
        } else {
            ASSERT_FALSE(prompter.asked().empty()) << c.device << "/" << c.loss;
            EXPECT_EQ(prompter.asked()[0].text, std::string(c.text) + "\r\rDo you want to continue with the "
                                                                      "calculations?");
        }
    }
    // Remembered per judgement: the same value on a manual box after an automatic answer asks again.
    memory = {};
    prompter.clear();
    specs.set(kMenuTransmission, 0, "3");
    specs.set(kMenuTransmission, 11, "3");
    prompter.push(Answer::Yes);
    // Two runs with identical automatic settings ask only once; the second takes the remembered
    // Yes, and only one answer is queued.
    run();
    run();
    EXPECT_EQ(prompter.asked().size(), 1u);
}

// 6500 is above the 6400 midpoint of peak-HP RPM and end RPM, and the queued No turns the warning
// into a stop.
TEST_F(InputChecks, LooseConverterWarning) {
    specs.set(kMenuTransmission, 0, "3");
    specs.set(kMenuTransmission, 5, "300");
    in.converterStallRpm = [] { return 6500.0; }; // above (6000 + 6800) / 2
    prompter.push(Answer::No);
    auto out = run();
    EXPECT_TRUE(out.stop);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text,
              "The Converter Capacity looks Very high (very 'loose' torque converter) "
              "for this power curve.\r\rDo you want to continue with the calculations?");
    // The comparison is strict: a stall equal to the midpoint raises nothing.
    in.converterStallRpm = [] { return 6400.0; }; // exactly the middle: fine
    prompter.clear();
    EXPECT_FALSE(run().stop);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(InputChecks, SmallClutch) {
    // With device 1, a 300 ft-lb static capacity and no centrifugal term falls short.
    specs.set(kMenuTransmission, 0, "1");
    // 450 HP at 6000 needs more than 393.9 ft-lb.
    in.clutchCapacity = [](double& s, double& c) {
        s = 300;
        c = 0;
    };
    prompter.push(Answer::Yes);
    EXPECT_FALSE(run().stop);
    ASSERT_EQ(prompter.asked().size(), 1u);
    // The text begins with a space; outside Beginner mode the override stays off after a Yes.
    EXPECT_EQ(prompter.asked()[0].text,
              " Clutch looks 'small' for this engine.\r\rDo you want to continue with the calculations?");
    EXPECT_FALSE(memory.clutchOverride);

    // A Beginner gets the longer text and the override.
    memory = {};
    prompter.clear();
    // Beginner mode adds the estimate sentence and, after this Yes, sets memory.clutchOverride.
    in.beginner = true;
    prompter.push(Answer::Yes);
    run();
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(
        prompter.asked()[0].text,
        " Clutch looks 'small' for this engine.\r\r  Since the program is in 'Beginner Level' mode, the "
        "program will estimate the clutch specs for you no matter how you have them set now if you "
        "continue.\r\rDo you want to continue with the calculations?");
    EXPECT_TRUE(memory.clutchOverride);

    // The centrifugal part counts at the RPM of peak HP.
    memory = {};
    prompter.clear();
    // 300 + 0.000003 * 6000 * 6000 = 408 ft-lb clears the 393.9 needed, so nothing is asked and no
    // answer is queued.
    in.clutchCapacity = [](double& s, double& c) {
        s = 300;
        c = 0.000003; // +108 ft-lb at 6000
    };
    run();
    EXPECT_TRUE(prompter.asked().empty());
}

// During a match search a small clutch asks nothing; the check sets transmission cell 0 to 0,
// clears cells 25 and 26, reports matchClutchSwitched and lets the run go on.
TEST_F(InputChecks, SmallClutchInMatchSearchSwitchesToEstimate) {
    specs.set(kMenuTransmission, 0, "5");
    specs.set(kMenuTransmission, 25, "Ex Clutch: X");
    specs.set(kMenuTransmission, 26, "1");
    in.matchSearch = true;
    in.clutchCapacity = [](double& s, double& c) {
        s = 100;
        c = 0;
    };
    auto out = run();
    EXPECT_FALSE(out.stop);
    EXPECT_TRUE(out.matchClutchSwitched);
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(specs.get(kMenuTransmission, 0), "0");
    EXPECT_EQ(specs.get(kMenuTransmission, 25), "");
    EXPECT_EQ(specs.get(kMenuTransmission, 26), "");
}

// In mode 3, cell 3 is the dew point; 75, equal to the fixture's cell 2 value, already stops, so
// the air temperature must be strictly higher.
TEST_F(InputChecks, DewPointAndGearOrderStops) {
    specs.set(kMenuConditions, 0, "3");
    specs.set(kMenuConditions, 3, "75");
    auto out = run();
    EXPECT_TRUE(out.stop);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text,
              " Engine Int Air Temp must be higher than Dew Point.\r\rCalculations can not continue.");

    prompter.clear();
    specs.set(kMenuConditions, 0, "2"); // relative humidity: the dew point cell does not count
    // Gear 3 at 2.0 is above gear 2 at 1.9, so the order check stops; gear # n is transmission
    // cell 11 + n.
    specs.set(kMenuTransmission, 14, "2.0");
    out = run();
    EXPECT_TRUE(out.stop);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text,
              "Error.  Ratio for Trans Gear # 2 is less than Ratio for Trans Gear # 3"
              "\r\rCalculations can not continue.");
}

// Ratios 2.7, 2.4, 2.1, 1.8, 1.5 and 1.2 fill cells 12 to 17, giving six gears.
TEST_F(InputChecks, ShiftRpmAboveEndRpmWarnsPerShiftAndCountsSixGears) {
    for (int i = 1; i <= 6; ++i)
        specs.set(kMenuTransmission, 11 + i, base::plain(3.0 - 0.3 * i));
    // Driving cells 10 to 14 hold the shift RPMs from the 1-2 shift to the 5-6 shift; only the
    // 7000 for 5-6 exceeds the 6800 end RPM, and 6500 does not warn.
    specs.set(kMenuDriving, 9, "1");
    for (int i = 1; i <= 5; ++i)
        specs.set(kMenuDriving, 9 + i, i == 5 ? "7000" : "6500");
    prompter.push(Answer::Yes);
    EXPECT_FALSE(run().stop);
    ASSERT_EQ(prompter.asked().size(), 1u); // the 5-6 shift exists only with six gears
    EXPECT_EQ(prompter.asked()[0].text,
              "The 5 - 6 Shift RPM is higher than this engine's likely valve toss (power "
              "loss) RPM of 6800.\r\rDo you want to continue with the calculations?");
}

// With no prompter, warnings do not stop the run; here the barometer (mode 0 at 28) and then the
// automatic efficiency are gathered in that order.
TEST_F(InputChecks, BatchCollectsWarningsAndLogsTheStop) {
    in.batch = true;
    specs.set(kMenuTransmission, 0, "3");
    specs.set(kMenuTransmission, 11, "3");
    specs.set(kMenuConditions, 0, "0");
    specs.set(kMenuConditions, 1, "28");
    auto out = runInputChecks(in, specs, memory, nullptr);
    EXPECT_FALSE(out.stop);
    const std::string baro =
        "The Corr. Barometric Pressure you have set in the Calculation Conditions if "
        "outside the normal range of 29 to 31 ''Hg.  This IS possible, but would be VERY "
        "unlikely.\r\rNote that Correct Barometer (as reported by most weather reports) does "
        "NOT change with elevation changes.";
    const std::string eff = "You have specified a Transmission Efficiency of 98%.  This is VERY high for an "
                            "automatic transmission (88% - 95% is more typical).";
    // Each warning wraps what was collected: two line breaks, the old log, two line breaks, the finding.
    EXPECT_EQ(out.messageLog, "\r\r\r\r\r\r" + baro + "\r\r" + eff);

    // Memory is cleared so both warnings are gathered again before the stop.
    memory = {};
    specs.set(kMenuTransmission, 14, "2.0"); // gear order stop after the warnings
    out = runInputChecks(in, specs, memory, nullptr);
    EXPECT_TRUE(out.stop);
    // The stop adds two more breaks in front and appends its heading and text straight after the
    // gathered log, with no break between.
    EXPECT_EQ(out.messageLog,
              "\r\r\r\r\r\r\r\r" + baro + "\r\r" + eff +
                  "Launchwise calculations can not be done due to:\r\rError.  Ratio for Trans "
                  "Gear # 2 is less than Ratio for Trans Gear # 3");
}

} // namespace
} // namespace lw::sim
