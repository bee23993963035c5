/*
 * Tests the guards that stop a run whose inputs or results no car could produce. unphysicalResult
 * checks a finished run against its prepared parameters and returns a reason text, and
 * stopAsUnphysical turns that reason into a refused result. Other tests cover the air-density
 * check that refuses a run before it steps, speedBoundFtPerS when there is no forward drive ratio,
 * and silentEndMessage for runs that ended without saying why. The last test covers
 * unusableWholeNumberCell for count or choice cells that no int can hold. The fixture prepares and
 * simulates the manual street car for each test, and the damage cases copy that valid result
 * before breaking it.
 */
#include "sim/run_sanity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "sim/input_checks.h"
#include "sim/run_loop.h"
#include "sim/run_test_vehicles.h"

namespace lw::sim {
namespace {

using spec::PowerCurveTable;
using spec::SpecTable;

// Members initialise in declaration order, so prepared is built before simulateRun reads it.
// Declaring finished first would simulate an empty PreparedRun.
struct RunSanity : ::testing::Test {
    PreparedRun prepared = prepareRun(lw::test::streetCarManual(), PowerCurveTable{}, RunContext{});
    RunResult finished = simulateRun(prepared, RunContext{});
};

TEST_F(RunSanity, ARealRunPassesAndItsSpeedIsWellInsideTheBound) {
    ASSERT_GT(finished.code, 0);
    EXPECT_FALSE(unphysicalResult(prepared, finished));
    // The bound is optional: it is absent when the gearing gives no forward drive, as a later test
    // shows.
    const auto bound = speedBoundFtPerS(prepared);
    ASSERT_TRUE(bound);
    // The street car's trap speed is a little over 100 MPH; the bound stays near what the gearing allows.
    EXPECT_GT(*bound, 1.5 * finished.summary.trapSpeedFtPerS);
    EXPECT_LT(*bound, 5 * finished.summary.trapSpeedFtPerS);
}

TEST_F(RunSanity, ResultsNoCarCanMakeEndTheRunWithTheirReason) {
    ASSERT_GT(finished.code, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(RunResult&)> damage;
        const char* reason;
    } cases[] = {
        {"28,326 MPH", [](RunResult& r) { r.summary.trapSpeedFtPerS = r.summary.mph = 28326; },
         "a speed of "},
        {"finish and 1000 ft at one time",
         [](RunResult& r) { r.summary.marks[kMark1000].timeS = r.summary.etS; }, "the finish is reached at "},
        {"a speed in the run table", [](RunResult& r) { r.trace.rows[3].values[kColMph] = 681.7; },
         "a speed of 681.7 MPH"},
        {"60 ft in .04 s", [](RunResult& r) { r.summary.marks[kMark60].timeS = 0.04; },
         "the 60 ft mark is reached at .04 s, an average of 2331 g from the start."},
        {"a mark at 0.00 s", [](RunResult& r) { r.summary.marks[kMark60].timeS = 0.004; },
         "the 60 ft mark is reached at .00 s."},
        {"marks swapped",
         [](RunResult& r) { std::swap(r.summary.marks[kMark330].timeS, r.summary.marks[kMarkEighth].timeS); },
         "the 660 ft mark is reached at "},
        {"a time that is no number", [nan](RunResult& r) { r.summary.etS = nan; },
         "its time or speed is not"},
    };
    // Each case breaks one field of a fresh copy of the valid run. For the .04 s case, the quoted
    // 2331 g follows from 60 ft = a·t²/2: a = 2·60/0.04² = 75000 ft/s², and 75000 / 32.17 ft/s²
    // per g ≈ 2331. At .004 s the time prints as .00 s, and the expected text then stops without
    // an average.
    for (const auto& c : cases) {
        RunResult r = finished;
        c.damage(r);
        const auto why = unphysicalResult(prepared, r);
        ASSERT_TRUE(why) << c.what;
        // Every reason carries the fixed "is not physical: " lead-in followed by the case's own
        // wording, so the test matches both parts together.
        EXPECT_NE(why->find(std::string("is not physical: ") + c.reason), std::string::npos) << *why;
        // The reason is turned into a stop: the code becomes kResultRefused and a message titled
        // kRunStoppedTitle is appended. finished() then reports false, so the damaged run is not
        // taken as a result.
        stopAsUnphysical(r, *why);
        EXPECT_EQ(r.code, kResultRefused);
        ASSERT_FALSE(r.messages.empty());
        EXPECT_EQ(r.messages.back().title, kRunStoppedTitle);
        EXPECT_FALSE(r.finished());
    }
}

TEST_F(RunSanity, AirThatIsNotAirStopsTheRunBeforeItStarts) {
    // Negative, zero and NaN density are each refused before the run starts, with exactly one
    // message that names the air density.
    for (double density : {-0.01, 0.0, std::numeric_limits<double>::quiet_NaN()}) {
        PreparedRun p = prepared;
        p.weather.airDensity = density;
        const RunResult r = simulateRun(p, RunContext{});
        EXPECT_EQ(r.code, kResultRefused) << density;
        ASSERT_EQ(r.messages.size(), 1u) << density;
        EXPECT_NE(r.messages[0].text.find("air density of "), std::string::npos) << r.messages[0].text;
    }
}

TEST_F(RunSanity, NoForwardDriveRatioGivesNoSpeedBound) {
    // A zero, negative or infinite axle ratio gives no usable forward drive, so no speed bound is
    // returned.
    for (double axle : {0.0, -3.0, std::numeric_limits<double>::infinity()}) {
        PreparedRun p = prepared;
        p.params.axleRatio = axle;
        EXPECT_FALSE(speedBoundFtPerS(p)) << axle;
    }
}

// silentEndMessage returns a message only when the run ended without one of its own. There is none
// for a user cancel, none when a message is already present, and none for the positive code 12.
TEST(RunSanityMessages, OnlyARunThatEndedWithoutAWordGetsOne) {
    RunResult r;
    r.code = kResultRefused;
    // With rollBack left at its defaults, the refused roll-back still yields the wording about
    // thrust at the start.
    r.rolledBack = true;
    EXPECT_NE(silentEndMessage(r)->text.find("its thrust at the start is below its rolling resistance"),
              std::string::npos);
    r.cancelled = true;
    EXPECT_FALSE(silentEndMessage(r)); // the user's own Cancel needs no reason
    r.cancelled = false;
    r.messages.push_back({"Converter Too Tight for Engine", "..."});
    EXPECT_FALSE(silentEndMessage(r)); // it already says why
    RunResult engine;
    engine.code = kResultEngineFailed;
    EXPECT_NE(silentEndMessage(engine)->text.find("engine could not be evaluated"), std::string::npos);
    RunResult done;
    done.code = 12;
    EXPECT_FALSE(silentEndMessage(done));
}

// Each case gives the gear, whether the car was shifting, and the farthest distance reached, which
// is printed to one decimal (12.26 becomes 12.3, 3 becomes 3.0). Gear 1, not shifting, at 0.4 ft
// reads as never having moved off. 3 ft during the shift out of gear 1 reads as stalling after
// moving off.
TEST(RunSanityMessages, ARollBackSaysWhetherTheCarEverMovedOff) {
    struct Case {
        RunResult::RollBack where;
        const char* says;
    } cases[] = {
        {{1, false, 0.4},
         "rolled back instead of moving off: its thrust at the start is below its rolling "
         "resistance."},
        {{2, false, 12.26},
         "stalled after it had moved off: it got 12.3 ft, then in gear 2 after its shift it "
         "lost its speed and rolled back past the start line."},
        {{1, true, 3},
         "stalled after it had moved off: it got 3.0 ft, then during its shift out of gear 1 it "
         "lost its speed and rolled back past the start line."},
    };
    for (const auto& c : cases) {
        RunResult r;
        r.rolledBack = true;
        r.rollBack = c.where;
        const auto m = silentEndMessage(r);
        ASSERT_TRUE(m);
        EXPECT_NE(m->text.find(c.says), std::string::npos) << m->text;
    }
}

TEST(RunSanityMessages, ACarThatStallsInATallSecondGearIsNotSaidNeverToHaveMovedOff) {
    // A second gear of 0.01 the car shifts into at 2000 RPM, some 800 ft down the track: its thrust there
    // is below what holds it back, and it rolls back the whole way.
    SpecTable t = lw::test::streetCarManual();
    t.set(spec::kMenuTransmission, 13, "0.01");
    t.set(spec::kMenuDriving, 10, "2000");
    // runOnce prepares and simulates in one call, so this car's roll-back comes from the real
    // simulation and not from a hand-set RollBack.
    const RunResult r = runOnce(t, PowerCurveTable{}, RunContext{});
    ASSERT_TRUE(r.rolledBack);
    EXPECT_EQ(r.rollBack.gear, 2);
    EXPECT_GT(r.rollBack.farthestFt, 500);
    const auto m = silentEndMessage(r);
    ASSERT_TRUE(m);
    EXPECT_NE(m->text.find("stalled after it had moved off"), std::string::npos) << m->text;
    EXPECT_NE(m->text.find("then in gear 2 after its shift it lost its speed"), std::string::npos) << m->text;
    // The stall happens in gear 2 far down the track, so the start-line wording about thrust must
    // not appear at all.
    EXPECT_EQ(m->text.find("at the start"), std::string::npos) << m->text;
}

TEST(WholeNumberCells, ACountOrChoiceNoIntHoldsIsNamedWithItsValue) {
    struct Case {
        spec::CellRef cell;
        const char* text;
        const char* finding; // empty: usable
    } cases[] = {
        {{1, 19}, "1e38", "The Number of Throttle Stops in the Engine Details menu is 1e38, "},
        {{1, 27}, "-2.2e9", "The Nitrous System in the Engine Details menu is -2.2e9, "},
        {{2, 0}, "1e999", "The Launch Device in the Transmission Specs menu is 1e999, "},
        {{2, 1}, "2147483648", "The Clutch Type in the Transmission Specs menu is 2147483648, "},
        {{4, 6}, "9223372036854775808", "The Tire Construction in the Wheels/Tires Specs menu is "},
        {{5, 0},
         "999999999999999999999999999999",
         "The Launch Method in the Driving Specs menu is 99999999999999999999... (30 characters), "},
        {{5, 0}, "-1", ""},
        {{4, 6}, "2147483647.5", ""},
        {{3, 0}, "1e38", ""}, // a weight is no count: its limits are another check's
    };
    for (const auto& c : cases) {
        SpecTable t = lw::test::streetCarManual();
        t.set(c.cell, c.text);
        const auto finding = unusableWholeNumberCell(t);
        // An empty expected finding means the cell is usable. "-1" and "2147483647.5" fit an int,
        // and the weight cell is outside this check.
        if (*c.finding == 0) {
            EXPECT_FALSE(finding) << c.text;
            continue;
        }
        ASSERT_TRUE(finding) << c.text;
        // Only the start of the finding is compared. A text longer than 20 characters is shown as
        // its first 20, then "..." and its length in characters.
        EXPECT_EQ(finding->substr(0, std::string(c.finding).size()), c.finding);
        // Callers that skip the checks get the same finding from the preparation.
        const PreparedRun p = prepareRun(t, PowerCurveTable{}, RunContext{});
        EXPECT_EQ(p.code, kResultRefused);
        ASSERT_EQ(p.messages.size(), 1u);
        // prepareRun refuses the same table itself, with the finding, two carriage returns and
        // kStopTail as its only message.
        EXPECT_EQ(p.messages[0].text, *finding + "\r\r" + kStopTail);
    }
}

} // namespace
} // namespace lw::sim
