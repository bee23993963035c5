// The match search over a toy car whose figures follow the specs the search changes: each test reads what
// the search wrote before every run, so the rungs, bounds, questions and messages are seen as a racer's
// vehicle would go through them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/text_number.h"
#include "predict/match_forms.h"
#include "predict/match_trial.h"
#include "sim/power_curve.h"
#include "support/test_support.h"

namespace lw::predict {
namespace {

using spec::SpecTable;

// A toy car: speed from power and weight, 60 ft from the traction factor, RPM from the gearing and the tire,
// launch RPM from the converter capacity. Each knob can be pinned to show a search that cannot get there.
struct ToyCar {
    // The gear written into the last trace row; it also picks the ratio cell 2:(11 + gear), so the
    // default 3 reads cell 2:14, which is 1.0 in clutchCar.
    int finishGear = 3;
    double pinnedSixty = 0; // 0: follows the traction factor
    double pinnedMph = 0;   // 0: follows the power
    // Written as the last row's time; EndingsWithoutResults sets 120 to push a run past 100 s.
    double et = 11;
    // Compared with the count after it is bumped, so 1 refuses the first run and 0 refuses none;
    // the refused result is a default RunResult with nothing filled in.
    int failOnRun = 0; // that run ends refused
    int runs = 0;
    std::vector<SpecTable> seen; // the specs of every run
    // Each run's power curve table, kept so the eighth-mile test can read the curve the search
    // regenerated.
    std::vector<spec::PowerCurveTable> tables;

    // Specs and table are recorded before the refusal check, so a refused run still shows in seen
    // and tables. If the curve peaks at cell 1:4's 400 HP, speed is 230 × cbrt(400 / 3500) ≈ 111.6
    // MPH, and RPM = MPH × 336 × 3.5 × ratio / 28 = 42 × MPH in 3rd, about 4690.
    sim::RunResult operator()(const SpecTable& s, const spec::PowerCurveTable& table) {
        ++runs;
        seen.push_back(s);
        tables.push_back(table);
        sim::RunResult r;
        if (runs == failOnRun) return r;
        const double hp = sim::buildPowerCurve(s, table, 1.0).curve.peakHp;
        const double weight = s.value(3, 0);
        const double mph = pinnedMph > 0 ? pinnedMph : 230 * std::cbrt(hp / weight);
        const double ratio = s.value(2, 11 + finishGear);
        const double rpm = mph * 336 * s.value(3, 1) * ratio / s.value(4, 5);
        // Code 10 makes row 10 the last trace row, which is where the finish gear, time, MPH and
        // RPM are written.
        r.code = 10;
        auto& last = r.trace.rows[10].values;
        last[sim::kColGear] = finishGear;
        last[sim::kColTime] = et;
        last[sim::kColMph] = mph;
        last[sim::kColEngineRpm] = rpm;
        last[sim::kColClutchRpm] = rpm;
        // Launch RPM is ten times cell 2:5: 70 for clutchCar's 7, 2500 for converterCar's 250.
        const double launch = 10 * s.value(2, 5);
        r.trace.rows[1].values[sim::kColEngineRpm] = launch;
        r.summary.launchRpm = launch;
        r.summary.trapSpeedFtPerS = mph * 1.467;
        // The 60 ft is 1.6 s at a traction factor of 90 and falls as cell 4:8 rises; 110 gives
        // about 1.45 s.
        r.summary.sixtyFtS = pinnedSixty > 0 ? pinnedSixty : 1.6 * std::sqrt(90 / s.value(4, 8));
        // Finish RPM divided by the gear ratio, so figures from different finish gears can be
        // compared.
        r.summary.finishRpmForMatch = rpm / ratio;
        return r;
    }
};

// A 3500 lb clutch car, 400 HP at 5500 by peak HP only, three gears, radials, program launch.
SpecTable clutchCar() {
    SpecTable t;
    // Fills several cells of one menu from (cell, text) pairs.
    auto set = [&t](int m, std::initializer_list<std::pair<int, const char*>> cells) {
        for (const auto& [s, text] : cells)
            t.set(m, s, text);
    };
    set(1, {{0, "0"}, {1, "350"}, {4, "400"}, {5, "5500"}});
    set(2, {{0, "0"}, {5, "7"}, {7, "3"}, {12, "2.5"}, {13, "1.5"}, {14, "1.0"}, {15, "0"}});
    set(3, {{0, "3500"}, {1, "3.5"}, {4, "0"}, {6, "0"}});
    set(4, {{5, "28"}, {6, "1"}, {7, "10"}, {8, "90"}, {9, "0"}});
    set(5, {{0, "0"}, {9, "1"}, {10, "6000"}, {11, "6000"}, {12, "6000"}});
    set(6, {{0, "1"}, {1, "29.92"}, {2, "60"}, {7, "0"}});
    return t;
}

// Turns clutchCar into the converter case: cell 2:0 becomes 3 and cell 2:5 a capacity of 250, so
// the toy launch starts at 2500 RPM.
SpecTable converterCar() {
    SpecTable t = clutchCar();
    t.set(2, 0, "3");
    t.set(2, 5, "250");
    return t;
}

// What the toy car does with these specs, as entries: the slip the search must find again.
MatchEntries ownSlip(const SpecTable& s, ToyCar car = {}) {
    // car is the by-value parameter, so this run bumps a copy and the caller's run count and seen
    // list stay untouched.
    const sim::RunResult r = car(s, spec::PowerCurveTable{});
    MatchEntries e;
    e.sixtyFtS = r.summary.sixtyFtS;
    // Back from ft/s to MPH by the same 1.467 the toy used; finish RPM is left at its default.
    e.finishMph = r.summary.trapSpeedFtPerS / 1.467;
    e.finishGear = car.finishGear;
    e.stallRpm = r.summary.launchRpm;
    return e;
}

// A prompter that answers the accuracy question as told and notes the run count when it was asked.
class Racer : public base::Prompter {
public:
    // Holds a reference to the car, so it reads the live run count when the accuracy question
    // comes; the car must outlive it.
    Racer(const ToyCar& car, base::Answer accuracy) : m_car(car), m_accuracy(accuracy) {}
    base::Answer ask(const base::Prompt& p) override {
        // Every prompt is kept in order, so tests can check the first message, the last title, or
        // that nothing was asked.
        asked.push_back(p);
        if (p.text == kAccuracyQuestion) {
            runsAtQuestion.push_back(m_car.runs);
            return m_accuracy;
        }
        return base::defaultAnswer(p);
    }
    std::string input(const base::InputPrompt& p) override { return p.defaultText; }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& p : asked)
            t.push_back(p.text);
        return t;
    }
    std::vector<base::Prompt> asked;
    std::vector<int> runsAtQuestion;

private:
    const ToyCar& m_car;
    base::Answer m_accuracy;
};

struct Match {
    MatchOutcome outcome;
    SpecTable specs;
    spec::PowerCurveTable table;
    int chooserCalls = 0;
};

// specs arrives by value and takes the entries here, so the caller's table is untouched; the run
// hook drops the context and observer and feeds the toy car.
Match match(SpecTable specs, const MatchEntries& e, ToyCar& car, base::Prompter& prompter,
            spec::PowerCurveTable table = {}) {
    Match m;
    storeMatchEntries(specs, e);
    MatchLoop loop;
    loop.run = [&car](const SpecTable& s, const spec::PowerCurveTable& t, const sim::RunContext&,
                      sim::RunObserver*) { return car(s, t); };
    // Accepts every results view it is shown; the count tells whether the search got as far as
    // offering results.
    loop.choose = [&m](const MatchReport&) {
        ++m.chooserCalls;
        return true;
    };
    m.outcome = runMatch(specs, table, prompter, loop);
    // Copied after runMatch returns, so tests see the cells and curve as the search left them.
    m.specs = specs;
    m.table = table;
    return m;
}

TEST(MatchSearch, ConvergesOnPowerAndConverterAndShowsTheRightRows) {
    struct Case {
        const char* name;
        SpecTable car;
        bool converter;
    };
    for (const Case& c : {Case{"clutch", clutchCar(), false}, Case{"converter", converterCar(), true}}) {
        SCOPED_TRACE(c.name);
        ToyCar car;
        MatchEntries e = ownSlip(c.car);
        e.finishMph *= 0.97;                    // the real car is slower: less power
        e.stallRpm = c.converter ? 3000 : 9999; // a clutch car's entry plays no part
        Racer racer(car, base::Answer::Yes);
        const Match m = match(c.car, e, car, racer);
        ASSERT_EQ(m.outcome.state, MatchState::Keep);
        EXPECT_EQ(m.chooserCalls, 1);
        EXPECT_LT(m.outcome.runs, 100);
        EXPECT_NEAR(m.outcome.report.mph / e.finishMph, 1, 0.003);
        // Speed grows with the cube root of power, so 3 % less speed asks for 0.97³ ≈ 0.913 of the
        // power, about 365 HP, under the 372 HP bound.
        EXPECT_LT(m.specs.value(1, 4), 400 * 0.93);
        if (c.converter) {
            // The toy launch is ten times cell 2:5, so reaching 3000 means moving the capacity
            // from 250 to about 300.
            EXPECT_NEAR(m.outcome.report.launchRpm / 3000, 1, 0.01);
        } else {
            for (const SpecTable& seen : car.seen)
                EXPECT_EQ(seen.get(2, 5), "7") << "a clutch car's cell 2:5 is its clutch, never a converter";
        }
        // The results view follows the transmission: a converter car leads with its stall and
        // lists converter capacity, a clutch car leads with 60 ft and lists clutch specs.
        const MatchResultsView v = matchResultsView(m.outcome.report);
        EXPECT_EQ(v.topColumns.front(), c.converter ? "Conv Stall" : "60 ft");
        bool clutchRow = false, converterRow = false;
        for (const auto& row : v.specRows) {
            clutchRow = clutchRow || row[0] == "Clutch Specs";
            converterRow = converterRow || row[0] == "Converter Capacity";
        }
        EXPECT_EQ(clutchRow, !c.converter);
        EXPECT_EQ(converterRow, c.converter);
    }
}

TEST(MatchSearch, BlankFinishRpmNeverTouchesTheTires) {
    for (const char* construction : {"1", "4"}) {
        SCOPED_TRACE(construction);
        SpecTable specs = clutchCar();
        specs.set(4, 6, construction);
        ToyCar car;
        MatchEntries e = ownSlip(specs);
        e.finishMph *= 1.04;
        e.sixtyFtS *= 0.95;
        // A finish RPM of 0 is the blank entry. The speed 4 % up and the 60 ft 5 % down make the
        // search run more than twice, while cells 4:5 and 4:9 must keep their values throughout.
        e.finishRpm = 0;
        Racer racer(car, base::Answer::Yes);
        match(specs, e, car, racer);
        ASSERT_GT(car.runs, 2);
        for (const SpecTable& seen : car.seen) {
            EXPECT_EQ(seen.get(4, 5), "28");
            EXPECT_EQ(seen.get(4, 9), "0");
        }
    }
}

TEST(MatchSearch, FinishRpmResizesTheTireScaledToTheEnteredGear) {
    // The run finishes in 2nd (ratio 1.5) where 3rd (1.0) was entered: its RPM per MPH counts 1/1.5 as much.
    SpecTable specs = clutchCar();
    ToyCar car;
    car.finishGear = 2;
    MatchEntries e = ownSlip(specs, car);
    e.finishGear = 3;
    // Toy RPM in 2nd: MPH × 336 × 3.5 × 1.5 / 28 = 63 × MPH.
    const double rpmIn2nd = e.finishMph * 336 * 3.5 * 1.5 / 28;
    e.finishRpm = std::round(rpmIn2nd / 1.5 * 0.95); // 5 % fewer RPM in 3rd than the tire gives
    Racer racer(car, base::Answer::No);
    const Match m = match(specs, e, car, racer);
    ASSERT_GE(car.seen.size(), 2u);
    // eR is about .05 after the rounding in the entry, so the second run's tire should read 28 ×
    // 1.05 = 29.40.
    const double eR = 1 - e.finishRpm / (rpmIn2nd / 1.5);
    EXPECT_EQ(car.seen[1].get(4, 5), base::fmt(28 * (1 + eR), "###.00"));
    const MatchResultsView v = matchResultsView(m.outcome.report);
    // The obtained row marks this figure red, and the note names the entered gear.
    EXPECT_EQ(v.obtainedRow[3].shade, Shade::Red);
    EXPECT_NE(v.note.find("% if run finished in Gear 3."), std::string::npos) << v.note;
}

TEST(MatchSearch, ShiftRpmsAgainstTheStall) {
    struct Case {
        int gear;
        const char* shift;
        const char* stall;
        MatchState state;
        std::string message;
    };
    // Finishing in 1st reads no shift RPM; in 2nd a zero shift RPM stops the search; in 3rd a
    // shift RPM below the 3000 stall stops it and one above the stall keeps.
    const std::vector<Case> cases{
        {1, "0", "3000", MatchState::Keep, ""}, // finishing in 1st reads no shift RPM
        {2, "0", "3000", MatchState::Stopped, zeroShiftRpmText()},
        {3, "2500", "3000", MatchState::Stopped, stallTooHighText(3000, 2500)},
        {3, "3500", "3000", MatchState::Keep, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gear);
        SpecTable specs = converterCar();
        // Cells 5:10 to 5:12 hold the shift RPMs, and all three get the case's value.
        for (int g = 10; g <= 12; ++g)
            specs.set(5, g, c.shift);
        ToyCar car;
        car.finishGear = c.gear;
        MatchEntries e = ownSlip(specs, car);
        e.stallRpm = base::val(c.stall);
        Racer racer(car, base::Answer::No);
        const Match m = match(specs, e, car, racer);
        EXPECT_EQ(m.outcome.state, c.state);
        if (!c.message.empty()) {
            // A stopping message comes before any run and is the first prompt.
            EXPECT_EQ(car.runs, 0);
            ASSERT_FALSE(racer.asked.empty());
            EXPECT_EQ(racer.asked.front().text, c.message);
        }
    }
    // Each figure is padded with a leading space, as " 3000" and "  2500" in the text show.
    EXPECT_EQ(
        stallTooHighText(3000, 2500),
        "Your Actual 'Stall RPM at Launch' ( 3000) is too high for the Shift RPMs specified in the Driving "
        "Specs menu (lowest RPM being  2500).  Either:\r\r  -  Reduce Stall RPM at Launch\r\r  -  Increase "
        "Shift RPMs in Driving Specs\r\r  -  Specify Computer Shift RPMs in Driving Specs");
}

TEST(MatchSearch, ZeroRatioUpToTheFinishGearStopsBeforeAnyRun) {
    SpecTable specs = clutchCar();
    // Cell 2:13 is the 2nd gear ratio (cells 2:12 to 2:14 hold gears 1 to 3), which lies below the
    // entered 3rd-gear finish.
    specs.set(2, 13, "0");
    ToyCar car;
    MatchEntries e = ownSlip(clutchCar());
    // The entries are stored here too, so the equality with m.specs, whose copy stores the same
    // entries, shows that the search itself changed nothing.
    storeMatchEntries(specs, e);
    Racer racer(car, base::Answer::No);
    const Match m = match(specs, e, car, racer);
    EXPECT_EQ(m.outcome.state, MatchState::ZeroRatio);
    EXPECT_EQ(car.runs, 0);
    EXPECT_EQ(m.specs, specs) << "nothing changed";
    ASSERT_EQ(racer.texts().size(), 1u);
    EXPECT_EQ(racer.texts()[0],
              "2 Trans gear's ratio is 0.  The 'Match Vehicle Performance' process can not be done until "
              "you:\r\r  -  Change the Transmission Gear Ratios\r\r  -  Change the 'Finish Trans Gear #'");
}

TEST(MatchSearch, TractionLadderClimbsToDragSlicksWithinBounds) {
    SpecTable specs = clutchCar();
    // Tire type 0 in cell 4:6 starts the ladder. The pinned 2.0 s 60 ft never reaches the entered
    // 1.6, so the search climbs as far as it can.
    specs.set(4, 6, "0");
    ToyCar car;
    car.pinnedSixty = 2.0; // no grip the search can give reaches the real 60 ft
    MatchEntries e = ownSlip(specs, car);
    e.sixtyFtS = 1.6;
    Racer racer(car, base::Answer::No);
    const Match m = match(specs, e, car, racer);
    EXPECT_EQ(m.outcome.state, MatchState::Keep);
    int type = 0;
    bool sawSlickAt80 = false;
    // From the second run on, each run is compared with the one before; type starts at 0, the
    // first run's type.
    for (size_t i = 1; i < car.seen.size(); ++i) {
        const double tf = car.seen[i].value(4, 8);
        const int t = static_cast<int>(car.seen[i].value(4, 6));
        EXPECT_GE(tf, 40);
        EXPECT_LE(tf, 110);
        if (t != type) {
            EXPECT_EQ(t, type + 1);
            EXPECT_EQ(car.seen[i - 1].get(4, 8), "110.00")
                << "the type steps up once the factor is at its top";
            // When the type reaches 4, the factor restarts at 80.00.
            if (t == 4) sawSlickAt80 = car.seen[i].get(4, 8) == "80.00";
            type = t;
        }
    }
    EXPECT_EQ(type, 4);
    EXPECT_TRUE(sawSlickAt80);
    // The search ends with the factor at its upper bound of 110.
    EXPECT_EQ(m.specs.get(4, 8), "110.00");
}

TEST(MatchSearch, AccuracyQuestion) {
    for (base::Answer answer : {base::Answer::No, base::Answer::Yes}) {
        SCOPED_TRACE(answer == base::Answer::No ? "No" : "Yes");
        ToyCar car;
        MatchEntries e = ownSlip(clutchCar());
        // 1.5 % slower than the toy's own speed, close enough that the search asks the accuracy
        // question exactly once.
        e.finishMph *= 0.985;
        Racer racer(car, answer);
        const Match m = match(clutchCar(), e, car, racer);
        ASSERT_EQ(racer.runsAtQuestion.size(), 1u) << "asked once";
        const double off = std::abs(m.outcome.report.mph / e.finishMph - 1);
        // No ends on the run that raised the question and allows up to 1 % off; Yes keeps running
        // until the speed is within 0.2 %.
        if (answer == base::Answer::No) {
            EXPECT_EQ(car.runs, racer.runsAtQuestion[0]) << "No finishes at once";
            EXPECT_LT(off, 0.01);
        } else {
            EXPECT_GT(car.runs, racer.runsAtQuestion[0]);
            EXPECT_LT(off, 0.002);
        }
        EXPECT_EQ(racer.asked.back().title, kAccuracyTitle);
        EXPECT_EQ(m.outcome.state, MatchState::Keep);
    }
}

TEST(MatchSearch, EighthMileRaisesTheSpeedForTheEstimatesAndRunsEveryPassAsEighth) {
    // A full curve: the first run far off in speed regenerates the curve for the power the speed asks.
    SpecTable specs = clutchCar();
    // Engine cell 1:0 set to 2 takes the power from the three-row table rather than from peak HP
    // alone.
    specs.set(1, 0, "2");
    const spec::PowerCurveTable table =
        test::curveTable({{"3000", "380", "217.1"}, {"4500", "420", "359.9"}, {"6000", "330", "377.0"}});
    ToyCar car;
    // Pinned far below what the curve gives, so the first run lands well off the entered 80 MPH.
    car.pinnedMph = 60; // far below what the curve gives
    MatchEntries e;
    // Race index 1 is the eighth mile, and every run's cell 6:7 must carry it.
    e.raceIndex = 1;
    e.sixtyFtS = 1.6;
    e.finishMph = 80;
    e.finishGear = 3;
    Racer racer(car, base::Answer::No);
    const Match m = match(specs, e, car, racer, table);
    ASSERT_GE(car.seen.size(), 2u);
    for (const SpecTable& seen : car.seen)
        EXPECT_EQ(seen.get(6, 7), "1");
    // The second run's curve is the one generated for the power the weight and 1.25 x the speed ask.
    const double hw = 3500 * std::pow(1.25 * 80 / 225, 3.125);
    // hw = 3500 × (100 / 225)^3.125 ≈ 3500 × 0.0793 ≈ 278 HP, the peak the second run's table must
    // reach within 2 %.
    const spec::PowerCurveTable& second = car.tables[1];
    double peak = 0;
    // Rows 0 to 7 of the regenerated table are filled with torque, and row 8 is blank.
    for (int row = 0; row < 8; ++row) {
        EXPECT_GT(base::val(second.cell(row, 1)), 0) << "row " << row << " keeps its torque";
        peak = std::max(peak, base::val(second.cell(row, 2)));
    }
    EXPECT_NEAR(peak, hw, hw * 0.02);
    EXPECT_EQ(second.cell(8, 0), "");
    // The table left in m.table still builds a valid curve with the matched specs.
    EXPECT_TRUE(sim::buildPowerCurve(specs, m.table, 1.0).ok);
}

TEST(MatchSearch, EndingsWithoutResults) {
    struct Case {
        const char* name;
        int failOnRun;
        double et;
        std::vector<std::string> messages;
    };
    // A refused run ends silently, and an ET over 100 s ends with the hard-time message; in both
    // cases the specs are restored without offering results.
    const std::vector<Case> cases{
        {"run refused on the third run", 3, 11, {}},
        {"ET beyond 100 s", 0, 120, {hardTimeText()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToyCar car;
        car.failOnRun = c.failOnRun;
        car.et = c.et;
        MatchEntries e = ownSlip(clutchCar());
        // Speed 10 % off keeps the search going past its first run.
        e.finishMph *= 0.9;
        Racer racer(car, base::Answer::No);
        const Match m = match(clutchCar(), e, car, racer);
        EXPECT_EQ(m.outcome.state, MatchState::Restore);
        EXPECT_EQ(m.chooserCalls, 0);
        EXPECT_EQ(racer.texts(), c.messages);
    }
}

TEST(MatchSearch, HundredPassesAtMost) {
    ToyCar car;
    car.pinnedMph = 100; // no power change moves it
    MatchEntries e = ownSlip(clutchCar());
    e.finishMph = 110;
    Racer racer(car, base::Answer::No);
    const Match m = match(clutchCar(), e, car, racer);
    // With the speed pinned at 100 against 110 entered, the search stops at exactly 100 runs,
    // offers its results once, and sets the more-passes note in both the report and the view.
    EXPECT_EQ(car.runs, 100);
    EXPECT_EQ(m.chooserCalls, 1);
    EXPECT_EQ(m.outcome.report.note, kMorePassesNote);
    EXPECT_EQ(matchResultsView(m.outcome.report).note, kMorePassesNote);
}

} // namespace
} // namespace lw::predict
