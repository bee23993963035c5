/*
 * Checks the time slip. markName names a distance, and timeSlipText formats a finished run with
 * its marks, special timer, vehicle, conditions and altitudes. runTableText prints the trace rows
 * up to the finish, with the distance heading chosen by race length code. The SlipRun fixture
 * builds one quarter-mile run, its weather and two condition specs, and the two fixture tests
 * share it.
 */
#include "results/time_slip.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace lw::results {
namespace {

TEST(TimeSlip, MarkNames) {
    // The 660, 1320, 2640, 5280 and 10560 ft cases get mile names. Every other case, 7040 and
    // 15840 included, prints in feet.
    const std::pair<double, const char*> cases[] = {
        {60, "60 ft"},      {330, "330 ft"},     {660, "1/8 mile"},   {1000, "1000 ft"},
        {1320, "1/4 mile"}, {2640, "1/2 mile"},  {5280, "1 mile"},    {7040, "7040 ft"},
        {10560, "2 miles"}, {11880, "11880 ft"}, {15840, "15840 ft"}, {26400, "26400 ft"},
    };
    for (const auto& [ft, name] : cases)
        EXPECT_EQ(markName(ft), name) << ft;
}

// A finished quarter-mile run with its four mark slots filled, a special timer and the weather.
struct SlipRun : ::testing::Test {
    sim::RunResult run;
    sim::WeatherResult weather;
    spec::SpecTable specs;

    void SetUp() override {
        // Result code 3 makes row 3 the finish, so the run table stops there.
        run.code = 3;
        auto& s = run.summary;
        s.raceLengthFt = 1320;
        // The marks are given out of order, and the slip lists them by distance. Only the 660 and
        // 1000 ft marks show MPH.
        s.marks = {sim::MarkResult{60, 1.519, 41.65, true}, sim::MarkResult{660, 6.964, 98.11, true},
                   sim::MarkResult{330, 4.429, 78.24, true}, sim::MarkResult{1000, 9.155, 112.43, true}};
        s.etS = 11.01;
        s.mph = 121.21;
        s.weightLb = 3200;
        s.peakHp = 500;
        s.rpmAtPeakHp = 6200;
        s.converter = true;
        s.hasSpecialTimer = true;
        s.specialTimerS = 2.5;
        s.specialTimerDefinition = "60-330";
        // Each trace cell holds "row.column" so tests can tell which rows were printed.
        for (int r = 1; r <= 4; ++r)
            for (int c = 0; c < sim::kTraceColumns; ++c)
                run.trace.rows[static_cast<size_t>(r)].text[static_cast<size_t>(c)] =
                    std::to_string(r) + "." + std::to_string(c);
        // The slip rounds the correction factor to three decimals: 0.9786 prints as 0.979.
        weather.correctionFactor = 0.9786;
        weather.densityAltitudeFt = 863;
        weather.dryDensityAltitudeFt = 1076;
        weather.pressureAltitudeFt = 0;
        weather.dryPressureAltitudeFt = 276;
        // Specs 1 and 2 of the conditions menu supply the inHg and F figures on the slip.
        specs.set(spec::kMenuConditions, 1, "29.92");
        specs.set(spec::kMenuConditions, 2, "70");
    }
};

TEST_F(SlipRun, TimeSlipText) {
    // Times print with two decimals (1.519 becomes 1.52, 9.155 becomes 9.16) and speeds with one
    // (98.11 becomes 98.1).
    EXPECT_EQ(timeSlipText("BRACKET", run, weather, specs),
              "Launchwise time slip: BRACKET\n"
              "\n"
              "  60 ft         1.52\n"
              "  330 ft        4.43\n"
              "  1/8 mile      6.96  @   98.1 MPH\n"
              "  1000 ft       9.16  @  112.4 MPH\n"
              "  1/4 mile     11.01  @  121.2 MPH\n"
              "  Timer         2.50  (60-330)\n"
              "\n"
              "Vehicle:    3200 lb, 500 HP at 6200 RPM, torque converter\n"
              "Conditions: 29.92 inHg, 70 F, correction factor 0.979\n"
              "Altitudes:  density 863 ft, dry density 1076 ft, pressure 0 ft, dry pressure 276 ft\n");
}

TEST_F(SlipRun, RunTableHeadsTheDistanceColumnByTheRaceLength) {
    // Code 0 heads the distance column "Feet"; each heading is right-aligned in nine characters.
    const std::string feet = runTableText(run, 0);
    EXPECT_EQ(
        feet.substr(0, feet.find('\n')),
        " Gear     Time      MPH Accel Gs     Feet    C RPM   EngRPM  Tq Mult   C Slip   Eng HP   % Thrt"
        "   T Slip    Tr Wt   Str Wt");
    // Rows 1 to the finish (the result code), right-aligned.
    EXPECT_NE(feet.find("\n  1.0      1.1      1.2"), std::string::npos) << feet;
    EXPECT_NE(feet.find("\n  3.0      3.1"), std::string::npos) << feet;
    // Row 4 is past the finish row, so it does not print. Four newlines are the heading line plus
    // rows 1 to 3.
    EXPECT_EQ(feet.find("4.0"), std::string::npos) << feet;
    EXPECT_EQ(std::count(feet.begin(), feet.end(), '\n'), 4);

    // Codes 2, 3 and 4 head the distance column "Miles" instead.
    for (int code : {2, 3, 4}) {
        const std::string miles = runTableText(run, code);
        const std::string heading = miles.substr(0, miles.find('\n'));
        EXPECT_NE(heading.find("    Miles"), std::string::npos) << code << heading;
        EXPECT_EQ(heading.find("Feet"), std::string::npos) << code << heading;
    }
    for (int code : {1, 5})
        EXPECT_NE(runTableText(run, code).find("     Feet"), std::string::npos) << code;
}

} // namespace
} // namespace lw::results
