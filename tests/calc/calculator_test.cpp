// The calculators' arithmetic on the delivered definition files, driven as a user fills the form.
#include <gtest/gtest.h>

#include <cmath>

#include "base/text_number.h"
#include "calc/calculator.h"
#include "calc/formulas.h"
#include "calc/vehicle_weight.h"
#include "support/test_support.h"

namespace lw::calc {
namespace {

using test::ScriptedPrompter;

// specs holds only the menu 6 air cells. env() rebuilds the environment from the delivered data on
// each call, so changes made to specs after construction take effect at the next env() call.
struct Fixture {
    Fixture() {
        // Standard air: 29.92 inHg at sea level, 60 deg F, dew point 40 deg F.
        specs.set(6, 0, "1");
        specs.set(6, 1, "29.92");
        specs.set(6, 2, "60");
        specs.set(6, 3, "40");
        specs.set(6, 4, "0");
    }
    spec::SpecTable specs;
    spec::PowerCurveTable table;
    CalcEnvironment env() const { return loadEnvironment(test::deliveredData(), specs, table, false); }
};

// Reads the definition of calculator n from the delivered data and opens it; rear = true opens the
// rear variant, as the lift test's caption "Calc Rear Lift Coefficient" shows.
CalcForm open(int n, const CalcEnvironment& env, ScriptedPrompter& p, bool rear = false) {
    return openCalculator(n, rear, readCalcDefinition(test::deliveredData(), n), env, p);
}

// Fills inputs given as "N=VALUE" (a list takes its item index) and returns the result texts.
std::vector<std::string> run(int n, const std::vector<std::string>& inputs, const CalcEnvironment& env,
                             CalcForm* out = nullptr) {
    ScriptedPrompter p;
    CalcForm f = open(n, env, p);
    for (const auto& in : inputs) {
        // Splits at the first '='; stoi reads the input number and the rest is passed as text. A
        // refusal fails the test, but the later inputs are still applied.
        const size_t eq = in.find('=');
        const auto refused = setInput(f, std::stoi(in.substr(0, eq)), in.substr(eq + 1), env, p);
        EXPECT_FALSE(refused) << "calculator " << n << " refused " << in << ": " << refused.value_or("");
    }
    std::vector<std::string> r;
    for (const auto& res : f.results)
        r.push_back(res.value);
    // The form is copied out after all inputs, so callers can check captions, limits and enabled
    // states.
    if (out) *out = f;
    return r;
}

// Inputs are set in the listed order. Only the listed leading results are checked, and "" expects
// an empty result.
struct WorkedCase {
    int calc;
    std::vector<std::string> inputs;
    std::vector<std::string> results;
};

// The expected texts match plain arithmetic, e.g. 41 / 11 = 3.727... printed "3.73", 45 / 15 =
// 3.00 and 2.5 × 45 / 15 = 7.50; calculator 1 gives "" while an input is missing.
TEST(CalculatorArithmetic, WorkedNumbers) {
    Fixture fx;
    const CalcEnvironment env = fx.env();
    const std::vector<WorkedCase> cases = {
        {1, {"1=0", "2=11", "3=41"}, {"3.73"}},
        {1, {"1=1", "4=15", "5=45"}, {"3.00"}},
        {1, {"1=2", "2=2.5", "4=15", "5=45"}, {"7.50"}},
        {1, {"1=3", "2=20", "3=40", "4=15", "5=45"}, {"6.00"}},
        {1, {"1=0", "2=11"}, {""}}, // a tooth count missing
        {2, {"1=3000", "2=1700", "3=1"}, {"56.7"}},
        {2, {"1=3000", "2=1700", "3=0"}, {"43.3"}},
        {3, {"1=70", "2=52"}, {"25.28"}},
        {4, {"1=0", "2=275", "4=60", "5=15"}, {"27.2", ""}},
        {5, {"1=0", "2=275", "4=60", "5=15"}, {"27.2", "8.6"}},
        {5, {"1=2", "6=13"}, {"26.0", ""}},
        {5, {"1=3", "7=81.68"}, {"25.2", ""}},
        {5, {"1=1", "3=6", "4=60", "5=15"}, {"25.7", "7.6"}}, // G60-15
        {8, {"1=4"}, {"100"}},
        {9, {"1=2"}, {"4"}},
        {13, {"1=0", "2=4", "3=3.48", "4=8"}, {"349.8", "5734.0", "5.73"}},
        {13, {"1=1", "5=5000"}, {"305.1", "5000.0", "5.00"}},
        {20, {"1=0", "2=1.6875"}, {"181"}},
        {20, {"1=3", "2=1.6875", "3=3", "4=1.6875"}, {"1451"}},
        {18, {"1=0", "2=1.6875", "5=0", "6=0"}, {"100.0", "181"}},
        {41, {"1=1", "4=68", "5=68"}, {"100.0"}},
        {40, {"1=1", "4=68", "5=68"}, {"68.0"}},
    };
    for (const auto& c : cases) {
        const auto r = run(c.calc, c.inputs, env);
        // Stops a case that has too few results before they are indexed.
        ASSERT_GE(r.size(), c.results.size()) << "calculator " << c.calc;
        for (size_t i = 0; i < c.results.size(); ++i)
            EXPECT_EQ(r[i], c.results[i]) << "calculator " << c.calc << " result " << i + 1 << " after "
                                          << ::testing::PrintToString(c.inputs);
    }
}

TEST(CalculatorArithmetic, PowerFromTrapSpeedAddsTheConverterBonus) {
    // At 100 mph and 3000 lb the true flag lifts 238.0 HP to 245.6, about 3.2% more. Calculator 6
    // shows the same texts once 3:0 = 3000, and 2:0 = "3" makes the environment assume a
    // converter, which also changes the caption.
    EXPECT_NEAR(hpFromTrapSpeed(100, false, 3000, false), 238.0, 0.05);
    EXPECT_NEAR(hpFromTrapSpeed(100, false, 3000, true), 245.6, 0.05);

    Fixture fx;
    fx.specs.set(1, 1, "350");
    fx.specs.set(3, 0, "3000");
    auto r = run(6, {"1=0", "3=100", "6=6000"}, fx.env());
    EXPECT_EQ(r[0], "238.0");
    EXPECT_FALSE(r[1].empty());
    EXPECT_EQ(r[2].substr(r[2].size() - 2), "00"); // RPM at peak torque to the nearest 100
    fx.specs.set(2, 0, "3");
    CalcForm f;
    r = run(6, {"1=0", "3=100", "6=6000"}, fx.env(), &f);
    EXPECT_EQ(r[0], "245.6");
    EXPECT_EQ(f.caption, "Calc Power Curve (assume tq converter)");
    // Displacement and engine type: 350 ci at 6000 RPM with a factor of 100.
    r = run(6, {"1=2", "5=2", "6=6000"}, fx.env(), &f);
    EXPECT_EQ(r[0], "423.9");
    // With method 2 the result comes from displacement and RPM, so inputs 2 and 3 are disabled.
    EXPECT_FALSE(f.in(2).enabled);
    EXPECT_FALSE(f.in(3).enabled);
}

TEST(CalculatorArithmetic, FinalDriveLimitsAndCaptionsFollowTheDrive) {
    Fixture fx;
    CalcForm f;
    // Item 2 in input 1 relabels input 2 with a limit of 10 and disables input 3. Item 0 restores
    // a limit of 300 and inputs 2 and 3, and leaves 4 and 5 disabled.
    run(1, {"1=2"}, fx.env(), &f);
    EXPECT_EQ(f.in(2).caption, "Primary Gear Ratio");
    EXPECT_EQ(f.in(2).max, 10);
    EXPECT_FALSE(f.in(3).enabled);
    run(1, {"1=0"}, fx.env(), &f);
    EXPECT_EQ(f.in(2).max, 300);
    EXPECT_TRUE(f.in(2).enabled && f.in(3).enabled);
    EXPECT_FALSE(f.in(4).enabled || f.in(5).enabled);
}

TEST(CalculatorArithmetic, CgHeightFromWeighingWithOneEndRaised) {
    // 100 in wheelbase, 3000 lb, 1650 lb on the front level and 1720 lb with the rear raised 20 in.
    const auto h = cgHeightIn(CgInputs{100, 3000, 1650, true, 13, 20, 1720});
    ASSERT_TRUE(h);
    EXPECT_NEAR(*h, 24.5, 0.1);
    // Raised as high as the wheelbase is long, or with no change of weight, nothing sensible follows.
    EXPECT_FALSE(cgHeightIn(CgInputs{100, 3000, 1650, true, 13, 100, 1720}));
    EXPECT_FALSE(cgHeightIn(CgInputs{100, 3000, 1650, true, 0, 20, 1720}));

    // The form pre-fills the level front weight as 3000 × (100 − 45) / 100 = 1650 and input 5 as
    // half of the 26 in 4:2. Its 24.4 lies within the 0.1 tolerance of the direct call above.
    Fixture fx;
    fx.specs.set(3, 9, "100");
    fx.specs.set(3, 0, "3000");
    fx.specs.set(3, 7, "45");
    fx.specs.set(4, 2, "26");
    CalcForm f;
    const auto r = run(14, {"6=20", "7=1720"}, fx.env(), &f);
    EXPECT_EQ(f.in(3).text, "1650"); // the front weight from the weight and its distribution
    EXPECT_EQ(f.in(5).text, "13.0");
    EXPECT_EQ(f.in(7).caption, "New Total Front Weight, lbs");
    EXPECT_EQ(r[0], "24.4");
}

TEST(CalculatorArithmetic, DragCoefficientFindsTheCoefficientThatMadeTheForce) {
    const double rho = 0.0765, area = 20, cd = 0.35, mph = 100;
    // d is the drag force per mph² per unit of coefficient, with 1.467 ft/s per mph, so the force
    // built with cd = 0.35 must lead the search back to 0.35.
    const double d = 0.5 * rho / 32.2 * area * 1.467 * 1.467;
    DragInputs in{2, mph, d * cd * mph * mph, 0, area, 3000, 0.0075, rho};
    auto r = dragCoefficient(in);
    ASSERT_TRUE(r.value);
    EXPECT_NEAR(*r.value, cd, 0.002);
    in.method = 1;
    in.measured = 0; // a decel of 0 explains nothing
    EXPECT_FALSE(dragCoefficient(in).value);
}

TEST(CalculatorArithmetic, CoefficientSearchesEndWithAReasonOnUnusableSpecs) {
    // No frontal area (or no drag coefficient for the lift) used to grow the coefficient to infinity and on.
    DragInputs drag{2, 100, 200, 0, 0, 3000, 0.0075, 0.0765};
    // The search stops with NoVehicleData when frontal area or air density is zero, and
    // liftCoefficient does the same when its drag coefficient is 0.
    EXPECT_EQ(dragCoefficient(drag).end, SearchEnd::NoVehicleData);
    drag.frontalAreaSqFt = 20;
    drag.densityLbFt3 = 0;
    EXPECT_EQ(dragCoefficient(drag).end, SearchEnd::NoVehicleData);
    LiftInputs lift{100, 100, true, 20, 0, 0.0765};
    EXPECT_EQ(liftCoefficient(lift).end, SearchEnd::NoVehicleData);

    // Only 3:0 is set, so the form hits the same stop. The inputs are not refused; result 1 stays
    // empty and the reason reaches the user through the prompter.
    Fixture fx;
    fx.specs.set(3, 0, "3000");
    const CalcEnvironment env = fx.env();
    ScriptedPrompter p;
    CalcForm f = open(15, env, p);
    ASSERT_FALSE(setInput(f, 1, "2", env, p));
    ASSERT_FALSE(setInput(f, 2, "100", env, p));
    ASSERT_FALSE(setInput(f, 3, "200", env, p));
    EXPECT_EQ(f.result(1), "");
    ASSERT_FALSE(p.asked().empty());
    EXPECT_NE(p.asked().back().text.find("No Drag Coefficient can be calculated"), std::string::npos);
}

TEST(CalculatorArithmetic, DragMethodSetsTheMeasuredBoxLimits) {
    Fixture fx;
    CalcForm f;
    // Method 3 relabels input 3 as "Aero Drag HP" with limits 0.2 to 3000 and disables input 4.
    run(15, {"1=3"}, fx.env(), &f);
    EXPECT_EQ(f.in(3).caption, "Aero Drag HP");
    EXPECT_EQ(f.in(3).min, 0.2);
    EXPECT_EQ(f.in(3).max, 3000);
    EXPECT_FALSE(f.in(4).enabled);
}

TEST(CalculatorArithmetic, LiftCoefficientOfADownForceIsNegativeAndHeldAtMinusFour) {
    Fixture fx;
    // 3:13 and 3:14 supply the 20 and .35 the lift search needs, which the fixture leaves unset
    // otherwise.
    fx.specs.set(3, 13, "20");
    fx.specs.set(3, 14, ".35");
    const CalcEnvironment env = fx.env();
    ScriptedPrompter p;
    CalcForm f = open(16, env, p, true);
    EXPECT_EQ(f.caption, "Calc Rear Lift Coefficient");
    ASSERT_FALSE(setInput(f, 1, "1", env, p));
    ASSERT_FALSE(setInput(f, 2, "150", env, p));
    ASSERT_FALSE(setInput(f, 3, "100", env, p));
    EXPECT_EQ(f.in(3).caption, "DownForce on Rear Axle, lbs");
    EXPECT_EQ(f.result(1).front(), '-');
    // At 20 mph a 4000 lb down force would need a coefficient beyond -4, and the result is held at
    // "-4.000".
    ASSERT_FALSE(setInput(f, 2, "20", env, p));
    ASSERT_FALSE(setInput(f, 3, "4000", env, p));
    EXPECT_EQ(f.result(1), "-4.000");
}

TEST(CalculatorArithmetic, PsychrometerStaysInsideItsTable) {
    // Each row falls by 8 per column from 100, so the expected 4 is 100 − 8 × 12, and equal dry
    // and wet temperatures read column 0 as 100.
    PsychroTable t{};
    for (auto& row : t)
        for (size_t c = 0; c < row.size(); ++c)
            row[c] = 100.0 - 8.0 * static_cast<double>(c);
    // A 40 deg F depression at 120 deg F reads the last column of the last row.
    EXPECT_EQ(psychrometerHumidity(t, 120, 80), 4);
    EXPECT_EQ(psychrometerHumidity(t, 68, 68), 100);
    // No humidity (a missing table) has no dew point, where it used to divide by zero.
    EXPECT_FALSE(psychrometerDewPoint(0, 80));
    // 50% humidity at 80 deg F gives a dew point within 1.5 of 60 deg F.
    const auto d = psychrometerDewPoint(50, 80);
    ASSERT_TRUE(d);
    EXPECT_NEAR(*d, 60, 1.5);
}

TEST(CalculatorArithmetic, SpecialTimerTextRoundTripsThroughTheForm) {
    Fixture fx;
    // A known timer text in 6:39 selects item 1 and comes back unchanged as result 1, and "None"
    // selects item 0; input 3 is disabled in both. Setting inputs later rebuilds the text from
    // them.
    fx.specs.set(6, 39, "At Start of 1-2 Shift to 330 Feet");
    CalcForm f;
    run(12, {}, fx.env(), &f);
    EXPECT_EQ(f.in(1).selected, 1);
    EXPECT_FALSE(f.in(3).enabled);
    EXPECT_EQ(f.result(1), "At Start of 1-2 Shift to 330 Feet");

    fx.specs.set(6, 39, "None");
    run(12, {}, fx.env(), &f);
    EXPECT_EQ(f.in(1).selected, 0);
    EXPECT_EQ(f.result(1), "None");
    EXPECT_FALSE(f.in(3).enabled);

    run(12, {"1=1", "3=4000", "4=4", "5=2", "6=21"}, fx.env(), &f);
    EXPECT_EQ(f.result(1), "4000 RPM in 2nd Gear to 2 Additional Seconds");
}

TEST(CalculatorArithmetic, ClutchSpecsThatDoNotGiveTheStaticForceWarnOnce) {
    Fixture fx;
    // Set-up 2 keeps its calculator inputs in 2:85..2:89.
    fx.specs.set(2, 43, "450");
    // With these three 2:85..2:87 values the computed force is not the 450 lb in 2:43, so opening
    // warns once, naming clutch 2. Input 3 and the result start empty, and entering input 3 gives
    // a result with no second warning.
    fx.specs.set(2, 85, "2");
    fx.specs.set(2, 86, "2");
    fx.specs.set(2, 87, "2");
    const CalcEnvironment env = fx.env();
    ScriptedPrompter p;
    CalcForm f = open(22, env, p);
    ASSERT_EQ(p.asked().size(), 1u);
    EXPECT_EQ(p.asked()[0].text.substr(0, 60),
              "These Static Clutch Specs do not produce the 450 pound Stati");
    EXPECT_NE(p.asked()[0].text.find("Clutch # 2 from"), std::string::npos);
    EXPECT_EQ(f.in(3).text, "");
    EXPECT_EQ(f.result(1), "");
    ASSERT_FALSE(setInput(f, 3, "2.5", env, p)); // 40 lb/turn x 2.5 turns x 6 springs
    EXPECT_EQ(f.result(1), "600.0");
    EXPECT_EQ(p.asked().size(), 1u);
}

TEST(CalculatorArithmetic, NumberBoxesRefuseValuesOutsideTheirLimits) {
    Fixture fx;
    const CalcEnvironment env = fx.env();
    ScriptedPrompter p;
    CalcForm f = open(3, env, p);
    // The refusal message prints this max of 500.001 as "500". A refused entry restores the
    // previous text "70"; an accepted "0.5e2" is stored reformatted as "50".
    f.in(1).max = 500.001f;
    EXPECT_EQ(leaveNumberBox(f, 1, "5000", "70", env, p), LeaveResult::Refused);
    EXPECT_EQ(f.in(1).text, "70");
    ASSERT_EQ(p.asked().size(), 1u);
    EXPECT_EQ(p.asked()[0].title, "Warning");
    EXPECT_EQ(p.asked()[0].text, "Track Width, inches = 5000.  Value must be between  10 and  500 .");
    EXPECT_EQ(leaveNumberBox(f, 1, "5", "70", env, p), LeaveResult::Refused);
    EXPECT_EQ(f.in(1).text, "70");
    EXPECT_EQ(leaveNumberBox(f, 1, "0.5e2", "70", env, p), LeaveResult::Accepted);
    EXPECT_EQ(f.in(1).text, "50");
}

TEST(CalculatorArithmetic, VehicleWeightFromTheDeliveredTable) {
    const auto records = readVehicleWeights(test::deliveredData());
    ASSERT_FALSE(records.empty());
    // Only an earlier record of this car: its own weights, named.
    WeightQuery q{1990, "Buick", "Regal Grand National", "2 Door Coupe", true, false, 0, 5};
    // A 1990 query with only a 1987 record takes that record's 3550 lb, names it, and adds the
    // note about an automatic.
    WeightEstimate e = estimateVehicleWeight(records, q);
    ASSERT_TRUE(e.weightLb);
    EXPECT_EQ(*e.weightLb, 3550);
    EXPECT_EQ(
        e.description.rfind("Estimated weight is based on the closest match found:  1987 Buick Regal Grand "
                            "National 2 Door Coupe",
                            0),
        0u);
    EXPECT_NE(e.description.find("probably was not available with an automatic."), std::string::npos);
    // Between two records: interpolated by year, 1968 Camaro halfway from 1967 to 1969.
    q = WeightQuery{1968, "Chevrolet", "Camaro", "2 Door Coupe", false, false, 200, 15};
    // The query's 200 and a further 60 are added to the 3150 base expected from the year
    // interpolation.
    e = estimateVehicleWeight(records, q);
    EXPECT_EQ(e.description, "A good match was found.");
    EXPECT_EQ(*e.weightLb, 3150 + 200 + 60);
    q.make = "Nobody";
    e = estimateVehicleWeight(records, q);
    EXPECT_FALSE(e.weightLb);
    EXPECT_EQ(e.description, "No close match was found.");
}

TEST(CalculatorArithmetic, VehicleWeightRecordsWithADamagedYearAreLeftOut) {
    // Eight header lines come before records of seven lines each. The years "1e300" and "-5" drop
    // their records, two-digit years widen (67 to 1967, 05 to 2005), and the lone "99" is too
    // short to form a record.
    std::vector<std::string> lines(8, "header");
    for (const char* year : {"1e300", "67", "-5", "05"})
        for (const char* l : {year, "Ford", "Mustang", "2 Door Hardtop", "2900", "40", "-1"})
            lines.emplace_back(l);
    lines.emplace_back("99"); // a short last record
    const auto records = parseVehicleWeights(lines);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].year, 1967);
    EXPECT_EQ(records[1].year, 2005);
}

TEST(CalculatorArithmetic, VehicleWeightListsCascade) {
    Fixture fx;
    const CalcEnvironment env = fx.env();
    CalcForm f;
    // The year list runs newest to oldest. The make index is looked up by name, so the inputs
    // below do not depend on where "Ford" sits in the list.
    run(24, {}, env, &f);
    EXPECT_EQ(f.in(1).items.front(), "2001");
    EXPECT_EQ(f.in(1).items.back(), "1955");
    EXPECT_EQ(f.description, kVehicleWeightIntro);
    const auto ford = std::find(f.in(2).items.begin(), f.in(2).items.end(), "Ford") - f.in(2).items.begin();
    const std::string make = "2=" + std::to_string(ford);
    const auto r =
        run(24, {"1=34", make, "3=0", "4=0", "5=1", "6=0", "8=5"}, env, &f); // 1967 Mustang hardtop
    EXPECT_EQ(f.in(3).items.front(), "Mustang");
    EXPECT_EQ(r[0], "2940");
    // A new make clears the model, body and later choices.
    ScriptedPrompter p;
    // Choosing another make sets lists 3 and 6 back to no selection (-1) and empties result 1.
    chooseItem(f, 2, 0, env, p);
    EXPECT_EQ(f.in(3).selected, -1);
    EXPECT_EQ(f.in(6).selected, -1);
    EXPECT_EQ(f.result(1), "");
}

} // namespace
} // namespace lw::calc
