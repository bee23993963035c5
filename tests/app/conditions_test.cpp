// The conditions menu's arithmetic: weather-method conversion, rollout estimate, report rows, spin step.
#include "app/conditions.h"

#include <gtest/gtest.h>

#include "base/text_number.h"
#include "support/test_support.h"

using namespace lw;

TEST(WeatherConversion, PressureFormulas) {
    // The pressure helpers are checked against each other. 29.92 at 1000 ft gives a station
    // reading near 28.85, whose pressure altitude comes back to about 1000 ft, and 28.85 at 1000
    // ft maps back to 29.92.
    EXPECT_NEAR(app::stationFromSeaLevel(29.92, 1000), 28.8497, 1e-4);
    EXPECT_NEAR(app::pressureAltitudeOf(28.8497), 999.9, 0.1);
    EXPECT_NEAR(app::seaLevelBarometerFor(28.85, 1000), 29.92, 1e-9);
    EXPECT_EQ(app::seaLevelBarometerFor(1, 0), 0) << "a best of exactly 15 gives 0";
}

TEST(WeatherConversion, ObservedToCorrectedAsksTheElevationAndRetriesOutOfRange) {
    test::ScriptedPrompter prompter;
    // The first answer, 20000, is outside -1000..10000 and draws the retry warning as the second
    // recorded prompt. The second answer, 1000.7, is accepted and shown as 1000.
    prompter.pushInput("20000");
    prompter.pushInput("1000.7");
    // Method 2 to method 0 turns an observed 28.85 into a corrected 29.92 using the typed
    // elevation, while humidity passes through untouched.
    const auto out = app::convertWeatherMethod(2, 0, {"28.85", "70", "50", "0"}, prompter);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->barometer, "29.92");
    EXPECT_EQ(out->elevation, "1000");
    EXPECT_EQ(out->humidity, "50");
    ASSERT_EQ(prompter.asked().size(), 3u);
    EXPECT_EQ(prompter.asked()[0].title, "Track Elevation");
    EXPECT_EQ(prompter.asked()[0].text, "What is this track's actual elevation in feet above sea level?");
    EXPECT_EQ(prompter.asked()[1].text, "Elevation must be between -1000 and 10000 feet.  Try again.");
}

TEST(WeatherConversion, CancellingTheElevationConvertsNothing) {
    test::ScriptedPrompter prompter;
    // An empty answer cancels the elevation question, so nothing is returned from either starting
    // method.
    prompter.pushInput("");
    EXPECT_FALSE(app::convertWeatherMethod(3, 0, {"28.85", "70", "50", "0"}, prompter));
    prompter.pushInput("");
    EXPECT_FALSE(app::convertWeatherMethod(4, 1, {"", "70", "50", "1000"}, prompter));
}

TEST(WeatherConversion, BetweenMethodsWithoutQuestions) {
    struct Case {
        int from, to;
        app::WeatherEntry in;
        app::WeatherEntry out;
    };
    // Each row gives the from and to methods, the input and the expected output. Going to method 2
    // from a corrected or altimeter entry already has the elevation, so 1000 ft gives 28.85 and
    // elevation 0. From 2 to 4 the 1000 ft is recovered from 28.8497. Conversions that leave the
    // barometer alone keep every field as given, blanks included.
    const Case cases[] = {
        {0, 4, {"29.92", "60", "40", "1000"}, {"29.92", "60", "40", "1000"}},
        {0, 2, {"29.92", "60", "40", "1000"}, {"28.85", "60", "40", "0"}},
        {4, 2, {"", "60", "40", "1000"}, {"28.85", "60", "40", "0"}},
        {2, 4, {"28.8497", "60", "40", "0"}, {"28.8497", "60", "40", "1000"}},
        {0, 1, {"29.92", "60", "", "0"}, {"29.92", "60", "", "0"}},
        {2, 3, {"29.5", "", "40", "0"}, {"29.5", "", "40", "0"}},
    };
    test::ScriptedPrompter prompter;
    for (const auto& c : cases) {
        const auto out = app::convertWeatherMethod(c.from, c.to, c.in, prompter);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->barometer, c.out.barometer) << c.from << "->" << c.to;
        EXPECT_EQ(out->humidity, c.out.humidity) << c.from << "->" << c.to;
        EXPECT_EQ(out->elevation, c.out.elevation) << c.from << "->" << c.to;
    }
    // No case in the table asked a question.
    EXPECT_TRUE(prompter.asked().empty());
}

TEST(WeatherConversion, HumidityAndDewPointRoundTrip) {
    test::ScriptedPrompter prompter;
    // 80 deg F at 50% gives a dew point near 60, and converting that back lands within one point
    // of 50%.
    const auto dew = app::convertWeatherMethod(0, 1, {"29.92", "80", "50", "0"}, prompter);
    ASSERT_TRUE(dew);
    EXPECT_NEAR(base::val(dew->humidity), 59.9, 1.0);
    const auto back = app::convertWeatherMethod(1, 0, *dew, prompter);
    EXPECT_NEAR(base::val(back->humidity), 50, 1.0);
}

TEST(WeatherFields, CaptionsAndEnablingFollowTheMethod) {
    const auto corrected = app::weatherFieldTexts(0);
    EXPECT_EQ(corrected.barometerCaption, "Corr. Barometer, \"Hg");
    EXPECT_EQ(corrected.humidityCaption, "Relative Humidity, %");
    EXPECT_TRUE(corrected.barometerEnabled);
    // Methods 0 and 3 differ in barometer caption, humidity caption and calculator number. Method
    // 4 disables the barometer and labels the third box as the altimeter.
    EXPECT_EQ(corrected.humidityCalculator, 51);
    const auto observedDew = app::weatherFieldTexts(3);
    EXPECT_EQ(observedDew.barometerCaption, "Obs. Barometer, \"Hg");
    EXPECT_EQ(observedDew.humidityCaption, "Dew Point, deg F");
    EXPECT_FALSE(observedDew.elevationEnabled);
    EXPECT_EQ(observedDew.humidityCalculator, 50);
    const auto altimeter = app::weatherFieldTexts(4);
    EXPECT_FALSE(altimeter.barometerEnabled);
    EXPECT_EQ(altimeter.elevationCaption, "Altimeter, feet");
}

TEST(Rollout, EstimateRefinedEstimateAndRedLights) {
    // The staging-depth argument drives the cases. At 2 the rollout is a plain estimate. Changing
    // only the last argument from 5 to 6 turns 14.67 into 1.35. Depth 6 gives the super-class
    // label, and depth 17 gives a negative figure reported as a red light.
    const auto plain = app::estimateRollout(28, 0, 2, 5);
    EXPECT_NEAR(plain.halfChord, 8.3329, 1e-4);
    EXPECT_EQ(plain.text, "14.67");
    EXPECT_FALSE(plain.redLight);
    EXPECT_FALSE(plain.superClass);
    EXPECT_EQ(app::estimateRollout(28, 0, 2, 6).text, "1.35");
    const auto super = app::estimateRollout(28, 0, 6, 5);
    EXPECT_TRUE(super.superClass);
    EXPECT_EQ(super.label, "Super class red light  10.67\"");
    const auto deep = app::estimateRollout(28, 0, 17, 5);
    EXPECT_TRUE(deep.redLight);
    EXPECT_EQ(deep.label, "Red Light  -.33\"");
    EXPECT_EQ(app::superClassMessage(6).substr(0, 26), "At a Staging Depth of  6 i");
}

TEST(Rollout, TireDiameterIsTheOneTheRunUses) {
    struct Case {
        const char* choice;
        const char* diameter;
        const char* weight;
        double expected;
    };
    // Program estimate: 2 x (4 + 0.0027 W), at most 32 in; typed: as typed, at least the run's 6 in.
    const Case cases[] = {
        {"0", "", "3400", 26.36}, {"0", "30", "3400", 26.36},  {"0", "", "9000", 32},
        {"1", "28", "3400", 28},  {"3", "24.5", "3400", 24.5}, {"1", "", "3400", 6},
    };
    // Choice 0 ignores a typed diameter: 2 x (4 + 0.0027 x 3400) = 26.36, and 9000 lb would give
    // 56.6, capped to 32. Choices 1 and 3 use the typed value, and a blank one falls back to 6.
    for (const Case& c : cases) {
        spec::SpecTable t;
        t.set(spec::kMenuTires, 0, c.choice);
        t.set(spec::kMenuTires, 2, c.diameter);
        t.set(spec::kMenuVehicle, 0, c.weight);
        EXPECT_NEAR(app::rolloutTireDiameterIn(t), c.expected, 1e-9) << c.choice << " " << c.diameter;
    }
}

TEST(Rollout, SpinStepsByHalfInchesAndNeverBelowZero) {
    // Steps are 0.5 in. Stepping down from .3 stops at 0, and a blank field counts as 0.
    EXPECT_EQ(app::spinStep("12", true), "12.5");
    EXPECT_EQ(app::spinStep("12.5", false), "12");
    EXPECT_EQ(app::spinStep(".3", false), "0");
    EXPECT_EQ(app::spinStep("", true), "0.5");
}

TEST(ReportRows, LabelsShowTheFirstValuesAndTheLast) {
    // Three values are listed, then four dots and the last value. The last value is the first step
    // at or past the end, so 60 to 130 by 25 ends at 135. When the third value already reaches the
    // end, the list stops there (100 to 250 lists 300). A zero step or equal ends show only the
    // first value.
    EXPECT_EQ(app::reportRowLabel("Feet", 100, 1000, 100), "Feet: 100, 200, 300.... 1000");
    EXPECT_EQ(app::reportRowLabel("Feet", 100, 250, 100), "Feet: 100, 200, 300");
    EXPECT_EQ(app::reportRowLabel("MPH", 60, 130, 25), "MPH: 60, 85, 110.... 135");
    EXPECT_EQ(app::reportRowLabel("Seconds", 1, 1, .5), "Seconds: 1");
    EXPECT_EQ(app::reportRowLabel("Seconds", 1, 5, 0), "Seconds: 1");
    EXPECT_EQ(app::reportRowsShown(2), 2);
    EXPECT_EQ(app::reportRowsShown(4), 1);
    EXPECT_FALSE(app::reportQuantityShown(3, 1));
}
