// Use Calc Value: the common checks, the example-link question, the store steps and their follow-ups.
#include <gtest/gtest.h>

#include "base/text_io.h"
#include "calc/use_value.h"
#include "support/test_support.h"

namespace lw::calc {
namespace {

using base::Answer;
using test::ScriptedPrompter;

// Holds the specs, the power curve, the environment, the open form and the prompter that one test
// shares. Specs changed before open are the ones the next calculator is built from.
struct Bench {
    spec::SpecTable specs;
    spec::PowerCurveTable table;
    CalcEnvironment env;
    CalcForm form;
    ScriptedPrompter p;
    std::filesystem::path folder = test::deliveredData();

    Bench() {
        // Sets section 6 of the specs. Cell 2 holds the air temperature of 60 that the moisture
        // question quotes.
        specs.set(6, 0, "1");
        specs.set(6, 1, "29.92");
        specs.set(6, 2, "60");
        specs.set(6, 3, "40");
    }
    // Opens calculator n on the specs as they stand and fills "N=VALUE" inputs.
    void open(int n, const std::vector<std::string>& inputs, bool rear = false) {
        // The environment is reloaded from the current specs on every open, so each reopen sees
        // what the previous use stored.
        env = loadEnvironment(test::deliveredData(), specs, table, false);
        form = openCalculator(n, rear, readCalcDefinition(test::deliveredData(), n), env, p);
        for (const auto& in : inputs) {
            // Splits "N=VALUE" at the first '=': the number before it is the input index, and the
            // rest is the text entered. Every entry must be accepted, or the test stops.
            const size_t eq = in.find('=');
            ASSERT_FALSE(setInput(form, std::stoi(in.substr(0, eq)), in.substr(eq + 1), env, p)) << in;
        }
        // Questions raised while filling the inputs are dropped, so asked() holds only those
        // raised by use.
        p.clear();
    }
    // Queues the answers in order, so each question takes the next one. The fixed date text is
    // what the calibration file gets as its first line.
    UseOutcome use(std::vector<Answer> answers = {}) {
        for (Answer a : answers)
            p.push(a);
        StoreTarget t{specs, table, folder, "12/13/2026"};
        return useCalcValue(form, env, t, p);
    }
};

TEST(UseCalcValue, StoresTheResultTextAndOffersTheVehicleWeight) {
    Bench b;
    b.specs.set(3, 0, "3200");
    b.open(2, {"1=3000", "2=1700", "3=1"});
    // 1700 of 3000 pounds gives the 56.7 stored in cell (3,7). Yes to the single question replaces
    // the 3200 weight with the 3000 entered.
    EXPECT_EQ(b.use({Answer::Yes}), UseOutcome::Stored);
    EXPECT_EQ(b.specs.get(3, 7), "56.7");
    ASSERT_EQ(b.p.asked().size(), 1u);
    EXPECT_EQ(b.p.asked()[0].title, "Use This Vehicle Weight Also?");
    EXPECT_EQ(
        b.p.asked()[0].text,
        "Do you want the Vehicle Weight you entered here of 3000 pounds to be used as the Vehicle Weight in "
        "the Vehicle Specs menu?\r\rVehicle Weight is currently set to 3200 pounds.");
    EXPECT_EQ(b.p.asked()[0].defaultButton, 1);
    EXPECT_EQ(b.specs.get(3, 0), "3000");

    // The same weight asks nothing.
    b.open(2, {"2=1700", "3=0"});
    // After the Yes above, the specs hold 3000, so no weight question comes. With input 3 set to 0
    // the stored figure is the other share, 100 − 56.7 = 43.3.
    EXPECT_EQ(b.use(), UseOutcome::Stored);
    EXPECT_TRUE(b.p.asked().empty());
    EXPECT_EQ(b.specs.get(3, 7), "43.3");
}

TEST(UseCalcValue, CommonChecksKeepTheScreenOpenAndStoreNothing) {
    Bench b;
    b.open(3, {});
    // With nothing calculated, the message is shown as plain text and no question is asked.
    EXPECT_EQ(b.use(), UseOutcome::StayOpen);
    EXPECT_EQ(b.p.texts(),
              std::vector<std::string>{"No Frontal Area has been calculated.  No Frontal Area can be used."});

    b.open(3, {"1=70", "2=150"}); // 72.9 sq ft, beyond the normal 50
    // The out-of-limit question has Yes, No and Cancel, with the second button as default. No
    // keeps the screen open, and Yes discards the value instead of storing it.
    EXPECT_EQ(b.use({Answer::No}), UseOutcome::StayOpen);
    EXPECT_EQ(b.p.asked()[0].text.substr(0, 70),
              "Calculated Frontal Area is outside normal limit of  3 to  50.  Check y");
    EXPECT_EQ(b.p.asked()[0].buttons, base::Buttons::YesNoCancel);
    EXPECT_EQ(b.p.asked()[0].defaultButton, 2);
    b.p.clear();
    EXPECT_EQ(b.use({Answer::Yes}), UseOutcome::Discarded);
    EXPECT_EQ(b.specs.get(3, 13), "");

    // Pinion and ring swapped: the gear question, and No keeps the screen open.
    b.open(1, {"1=0", "2=41", "3=11"});
    EXPECT_EQ(b.use({Answer::No}), UseOutcome::StayOpen);
    ASSERT_EQ(b.p.asked().size(), 1u);
    EXPECT_EQ(b.p.asked()[0].title, "Unusual Gear Combination");
    EXPECT_EQ(b.p.asked()[0].text,
              "For most situations, # Teeth, Pinion Gear will be less than # Teeth, Ring "
              "Gear.  (Check page 65 in the manual.)\r\rUse calculated value anyway?");
    EXPECT_EQ(b.specs.get(3, 1), "");
    // Yes goes on to the next check: a ratio of .27 is far below the normal range.
    b.p.clear();
    // The answers are taken in order: Yes passes the gear question, and No stops at the range
    // question, so cell (3,1) stays empty.
    EXPECT_EQ(b.use({Answer::Yes, Answer::No}), UseOutcome::StayOpen);
    ASSERT_EQ(b.p.asked().size(), 2u);
    EXPECT_EQ(b.p.asked()[1].text.substr(0, 41), "Calculated Final Drive Ratio is outside n");
    EXPECT_EQ(b.specs.get(3, 1), "");
}

TEST(UseCalcValue, AnActiveExampleLinkIsAskedBeforeStoring) {
    Bench b;
    // Cells 19 and 20 of section 3 hold an example name and its link flag. Storing with Yes clears
    // both; No leaves them and stores nothing.
    b.specs.set(3, 19, "Pro Stock");
    b.specs.set(3, 20, "1");
    b.specs.set(3, 10, "70");
    b.specs.set(3, 17, "52");
    b.open(3, {});
    EXPECT_EQ(b.use({Answer::No}), UseOutcome::StayOpen);
    EXPECT_EQ(b.specs.get(3, 13), "");
    EXPECT_EQ(b.specs.get(3, 19), "Pro Stock");
    b.p.clear();
    EXPECT_EQ(b.use({Answer::Yes}), UseOutcome::Stored);
    EXPECT_EQ(b.specs.get(3, 13), "25.28");
    EXPECT_EQ(b.specs.get(3, 19), "");
    EXPECT_EQ(b.specs.get(3, 20), "");
}

TEST(UseCalcValue, CgHeightOffersWheelbaseWeightAndRearShare) {
    Bench b;
    b.specs.set(3, 9, "100");
    b.specs.set(3, 0, "3000");
    b.specs.set(3, 7, "45");
    b.specs.set(4, 2, "26");
    b.open(14, {"1=102", "2=3100", "3=1600", "6=20", "7=1672"});
    ASSERT_FALSE(b.form.result(1).empty());
    // Three questions come in fixed order: wheelbase, weight, rear share. Yes stores 102, No keeps
    // the 3000 weight, and Yes stores the share: (3100 − 1600) / 3100 = 48.4%.
    EXPECT_EQ(b.use({Answer::Yes, Answer::No, Answer::Yes}), UseOutcome::Stored);
    const auto titles = [&] {
        std::vector<std::string> t;
        for (const auto& q : b.p.asked())
            t.push_back(q.title);
        return t;
    }();
    EXPECT_EQ(titles, (std::vector<std::string>{"Use This Wheelbase Also?", "Use This Vehicle Weight Also?",
                                                "Use This '% Wt on Rear' Also?"}));
    EXPECT_EQ(b.p.asked()[1].text.substr(0, 62),
              "Do you want the Vehicle Weight you entered here of 3100 lbs to");
    EXPECT_EQ(b.p.asked()[2].text,
              "Do you want the '% Wt on Rear' of 48.4%, based on the Front Weight you entered "
              "here of 1600 lbs, to be used as the '% Wt on Rear' in the Vehicle Specs "
              "menu?\r\r'% Wt on Rear' is currently set to 45 %.");
    EXPECT_EQ(b.specs.get(3, 8), b.form.result(1));
    EXPECT_EQ(b.specs.get(3, 9), "102");
    EXPECT_EQ(b.specs.get(3, 0), "3000");
    EXPECT_EQ(b.specs.get(3, 7), "48.4");
}

TEST(UseCalcValue, TireSizeOffersTheOtherFigure) {
    Bench b;
    b.open(5, {"1=0", "2=275", "4=60", "5=15"});
    // The tire result goes to cell (4,5), and Yes to the single question also stores the 8.6 tread
    // width in (4,7).
    EXPECT_EQ(b.use({Answer::Yes}), UseOutcome::Stored);
    EXPECT_EQ(b.p.asked()[0].text,
              "Do you want to also use the calculated:\r\r   Tread Width = 8.6 inches ?");
    EXPECT_EQ(b.specs.get(4, 5), "27.2");
    EXPECT_EQ(b.specs.get(4, 7), "8.6");

    // Cell (4,5) is emptied first, so an empty cell after the No shows that calculator 7 stored no
    // diameter.
    b.specs.set(4, 5, "");
    b.open(7, {"1=0", "2=275", "4=60", "5=15"});
    EXPECT_EQ(b.use({Answer::No}), UseOutcome::Stored);
    EXPECT_EQ(b.p.asked()[0].title, "Use Tire Diameter Also?");
    EXPECT_EQ(b.specs.get(4, 5), "");
}

TEST(UseCalcValue, PowerCalculatorWritesTheCurveForAFullCurveEngine) {
    Bench b;
    b.specs.set(1, 0, "2");
    b.specs.set(1, 1, "350");
    b.specs.set(3, 0, "3000");
    // Every curve row is preset to 9999, so any row the store leaves alone would still show it.
    for (int row = 0; row < spec::kCurveRows; ++row)
        b.table.setCell(row, 0, "9999");
    b.open(6, {"1=0", "3=100", "6=6000"});
    // With engine method 2 the answers are two Nos. Rows 0 to 7 are rewritten with RPM and torque,
    // and every row from 8 on is emptied.
    EXPECT_EQ(b.use({Answer::No, Answer::No}), UseOutcome::Stored);
    EXPECT_EQ(b.specs.get(1, 0), "2");
    for (int row = 0; row < 8; ++row) {
        EXPECT_NE(b.table.cell(row, 0), "9999") << row;
        EXPECT_FALSE(b.table.cell(row, 1).empty()) << row;
    }
    for (int row = 8; row < spec::kCurveRows; ++row)
        EXPECT_EQ(b.table.cell(row, 0), "") << row;
    // The HP column follows the torque text: HP = torque x RPM / 5252.
    EXPECT_NEAR(base::val(b.table.cell(3, 2)),
                base::val(b.table.cell(3, 1)) * base::val(b.table.cell(3, 0)) / 5252, 0.051);

    // The peak-HP method stores the figures.
    b.specs.set(1, 0, "0");
    b.open(6, {"1=0", "3=100", "6=6000"});
    EXPECT_EQ(b.use(), UseOutcome::Stored);
    EXPECT_EQ(b.specs.get(1, 4), "238.0");
    EXPECT_EQ(b.specs.get(1, 5), "6000");
}

TEST(UseCalcValue, ClutchCalculatorKeepsItsInputsWithTheSetUp) {
    Bench b;
    // The result goes to (2,52) and the four inputs, in order, to (2,92) through (2,95).
    b.open(23, {"1=1", "2=2", "3=3", "4=50"});
    EXPECT_EQ(b.form.result(1), "900.0");
    EXPECT_EQ(b.use(), UseOutcome::Stored);
    EXPECT_EQ(b.specs.get(2, 52), "900.0");
    EXPECT_EQ(b.specs.get(2, 92), "1");
    EXPECT_EQ(b.specs.get(2, 93), "2");
    EXPECT_EQ(b.specs.get(2, 94), "3");
    EXPECT_EQ(b.specs.get(2, 95), "50");
}

TEST(UseCalcValue, CarbCfmAndMoistureFollowUps) {
    Bench b;
    b.specs.set(1, 20, "750");
    // The current Carb CFM of 750 is quoted in the question. Yes writes the 181 estimate to
    // (1,20), and the result itself goes to (1,23).
    b.open(18, {"1=0", "2=1.6875", "5=10", "6=0"});
    EXPECT_EQ(b.use({Answer::Yes}), UseOutcome::Stored);
    EXPECT_EQ(b.p.asked()[0].text,
              "Do you want the Carb CFM Rating estimated here of 181 CFM to be used as the "
              "Carb CFM in the Throttle Stop Specs section?\r\rCarb CFM is currently set to 750 "
              "CFM.");
    EXPECT_EQ(b.specs.get(1, 20), "181");
    EXPECT_EQ(b.specs.get(1, 23), b.form.result(1));

    // The moisture result goes to (6,3). Yes to the air temp question replaces the 60 set by Bench
    // with the 75 entered.
    b.open(50, {"1=0", "2=75", "3=50"});
    EXPECT_EQ(b.use({Answer::Yes}), UseOutcome::Stored);
    EXPECT_EQ(b.specs.get(6, 3), b.form.result(1));
    ASSERT_EQ(b.p.asked().size(), 1u);
    EXPECT_EQ(b.p.asked()[0].title, "Use This Air Temp Also?");
    EXPECT_EQ(b.p.asked()[0].text,
              "Do you want the Outside Air Temp you entered here of 75 degrees to be used as "
              "the Air Temp in the Calculate Performance Conditions menu?\r\rAir Temp is "
              "currently set to 60 degrees.");
    EXPECT_EQ(b.specs.get(6, 2), "75");
}

TEST(UseCalcValue, CalibrationIsWrittenOnlyWhenConfirmedAndReportedOnlyWhenSaved) {
    test::TempDir dir;
    Bench b;
    b.folder = dir.path();
    b.open(31, {"1=.05", "2=1", "3=2"});
    // No to the humidity question keeps the screen open and writes no calibration file.
    EXPECT_EQ(b.use({Answer::No}), UseOutcome::StayOpen);
    EXPECT_EQ(b.p.asked()[0].title, "Use Humidity Factor?");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "WethrCal.KVN"));
    b.p.clear();
    EXPECT_EQ(b.use({Answer::Yes}), UseOutcome::Stored);
    EXPECT_EQ(b.p.asked().back().text, kCalibrationSaved);
    // The file holds the date, the three inputs and a trailing empty line, each ended with CR LF.
    EXPECT_EQ(test::readText(dir.path() / "WethrCal.KVN"), "12/13/2026\r\n.05\r\n1\r\n2\r\n\r\n");

    // A folder that cannot be written says so and keeps the screen open.
    b.folder = dir.path() / "missing" / "deeper";
    b.p.clear();
    EXPECT_EQ(b.use({Answer::Yes}), UseOutcome::StayOpen);
    EXPECT_NE(b.p.asked().back().text.find("could not be saved"), std::string::npos);
}

} // namespace
} // namespace lw::calc
