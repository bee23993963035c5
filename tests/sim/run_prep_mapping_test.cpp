// Which run parameter each cell moves: every cell the preparation reads, changed alone on a car where it is
// in use, must move the field it feeds (to the value given, where the cell feeds it straight). A cell read
// into the wrong field, or read no more, fails its row.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "sim/run_prep.h"
#include "sim/run_test_vehicles.h"
#include "sim/shifting.h"

namespace lw::sim {
namespace {

using spec::PowerCurveTable;
using spec::SpecTable;

// The starting vehicle for a row. Converter cells only take effect on the automatic.
enum class Car { Manual, Automatic };

// One typed cell: the menu number, the spec number within that menu, and the text as entered.
struct Cell {
    int menu, spec;
    const char* text;
};

// One cell change, plus how to observe its effect on the prepared run.
struct Row {
    Cell changed;
    // Used only in the failure trace.
    const char* field;
    // Returns the field as a double so any kind of field can be compared. Booleans go through b
    // and enums through static_cast.
    std::function<double(const PreparedRun&)> read;
    std::optional<double> expected; // none: the field only has to move
    Car car = Car::Manual;
    // The changed cell is appended after these. Since cells are set in order, it overrides a
    // set-up entry for the same cell, as with 1:23 going from "50" to "25".
    std::vector<Cell> setUp = {}; // what puts the cell in use, on both runs
};

// Lets boolean fields be compared and given expected values like the numeric ones.
double b(bool v) {
    return v ? 1 : 0;
}

// A user-described launch (no program launch), user shift points, a dry single-disc clutch described cell by
// cell: the cells the program would otherwise choose for the racer are in use.
const std::vector<Cell> kUserLaunch = {{5, 0, "1"}, {5, 5, "0.4"}};
// A user clutch typed cell by cell: type 0, a 10.5 in disc, 2000 lb plate force and one disc. The
// inside diameter, friction, centrifugal and reference-RPM rows append {2, 1, "2"}, whose later
// value replaces type 0.
const std::vector<Cell> kUserClutch = {{2, 0, "1"},    {2, 1, "0"}, {2, 2, "10.5"},
                                       {2, 3, "2000"}, {2, 4, "1"}, {2, 5, "6"},
                                       {2, 6, "0.3"},  {2, 7, "0"}, {2, 8, "5000"}};

// Takes the first list by value, so the shared constants and each row's set-up stay unchanged.
std::vector<Cell> with(std::vector<Cell> a, const std::vector<Cell>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// Starts every run from a fresh copy of the test car, with an empty power curve table and a
// default context. Two calls therefore differ only in the cells passed.
PreparedRun prepared(Car car, const std::vector<Cell>& cells) {
    SpecTable t = car == Car::Manual ? test::streetCarManual() : test::streetCarAutomatic();
    // Cells are set in list order, so a later entry for the same cell wins.
    for (const Cell& c : cells)
        t.set(c.menu, c.spec, c.text);
    // Preparation only, with no simulation, so only prepared fields are compared.
    return prepareRun(t, PowerCurveTable{}, RunContext{});
}

TEST(RunPrepMapping, EachCellMovesTheParameterItFeeds) {
    using P = const PreparedRun&;
    // Rows are grouped by menu. Expected values show how typed text is scaled. Percentages become
    // fractions (launch clutch 60 to 0.6, tire growth 5 to 0.05) and diameters become radii (28 to
    // 14 in, 25 to 12.5 in). A stop opening of 25 is read as 0.75, and a "1" in axle locking or
    // torque reaction becomes 50. Rows without an expected value, such as the weather cells
    // feeding one correction factor, only have to move their field.
    const Row rows[] = {
        // Engine.
        {{1, 1, "454"}, "engine inertia from the displacement", [](P p) { return p.engineInertia; }, {}},
        {{1, 4, "400"}, "rated peak HP", [](P p) { return p.curve.peakHp; }, 400},
        {{1, 5, "5600"}, "RPM at peak HP", [](P p) { return p.curve.rpmAtPeakHp; }, 5600},
        {{1, 16, "20"}, "hood scoop", [](P p) { return p.hoodScoopPct; }, 20},
        {{1, 18, "2.5"},
         "entered engine inertia",
         [](P p) { return p.engineInertia; },
         2.5,
         Car::Manual,
         {{1, 17, "1"}, {1, 18, "1.5"}}},
        {{1, 19, "1"}, "throttle stops", [](P p) { return p.stopCount; }, 1},
        {{1, 21, "1.5"},
         "throttle stop start",
         [](P p) { return p.stops[0].startS; },
         1.5,
         Car::Manual,
         {{1, 19, "1"}, {1, 22, "0.8"}, {1, 23, "50"}}},
        {{1, 22, "0.5"},
         "throttle stop end",
         [](P p) { return p.stops[0].endS; },
         1.5,
         Car::Manual,
         {{1, 19, "1"}, {1, 21, "1"}, {1, 22, "0.8"}, {1, 23, "50"}}},
        {{1, 23, "25"},
         "throttle stop opening",
         [](P p) { return p.stops[0].openFraction; },
         0.75,
         Car::Manual,
         {{1, 19, "1"}, {1, 21, "1"}, {1, 22, "0.8"}, {1, 23, "50"}}},
        {{1, 20, "900"},
         "throttle stop power (carburettor flow)",
         [](P p) { return p.stops[0].powerFraction; },
         {},
         Car::Manual,
         {{1, 19, "1"}, {1, 20, "600"}, {1, 21, "1"}, {1, 22, "0.8"}, {1, 23, "50"}}},

        // Transmission: the launch device, the clutch, the converter, the gears.
        {{2, 0, "3"},
         "launch device",
         [](P p) { return p.params.device == LaunchDevice::Converter; },
         1,
         Car::Automatic,
         {{2, 0, "1"}, {2, 1, "0"}, {2, 2, "10.5"}, {2, 3, "2000"}, {2, 4, "1"}}},
        {{2, 1, "1"},
         "clutch type",
         [](P p) { return p.clutch.staticCapacity; },
         {},
         Car::Manual,
         kUserClutch},
        {{2, 2, "11"},
         "clutch disc diameter",
         [](P p) { return p.clutch.discDiameterIn; },
         11,
         Car::Manual,
         kUserClutch},
        {{2, 3, "2400"},
         "clutch plate force",
         [](P p) { return p.clutch.plateForceLb; },
         2400,
         Car::Manual,
         kUserClutch},
        {{2, 4, "2"}, "clutch discs", [](P p) { return p.clutch.discCount; }, 2, Car::Manual, kUserClutch},
        {{2, 5, "7"},
         "clutch inside diameter",
         [](P p) { return p.clutch.staticCapacity; },
         {},
         Car::Manual,
         with(kUserClutch, {{2, 1, "2"}})},
        {{2, 6, "0.4"},
         "clutch friction",
         [](P p) { return p.clutch.staticCapacity; },
         {},
         Car::Manual,
         with(kUserClutch, {{2, 1, "2"}})},
        {{2, 7, "300"},
         "clutch centrifugal force",
         [](P p) { return p.clutch.centrifugalForceLb; },
         300,
         Car::Manual,
         with(kUserClutch, {{2, 1, "2"}})},
        {{2, 8, "6000"},
         "clutch reference RPM",
         [](P p) { return p.clutch.centrifugalCoeff; },
         {},
         Car::Manual,
         with(kUserClutch, {{2, 1, "2"}, {2, 7, "300"}})},
        {{2, 5, "220"},
         "converter size",
         [](P p) { return p.converter.setup.capacityK; },
         {},
         Car::Automatic},
        {{2, 6, "2.4"},
         "converter torque ratio",
         [](P p) { return p.converter.setup.stallTorqueRatio; },
         {},
         Car::Automatic},
        {{2, 11, "5"}, "transmission loss", [](P p) { return p.params.efficiency; }, {}},
        {{2, 12, "3.2"}, "gear 1", [](P p) { return p.params.gearRatio[1]; }, 3.2},
        {{2, 13, "2.1"}, "gear 2", [](P p) { return p.params.gearRatio[2]; }, 2.1},
        {{2, 14, "1.4"}, "gear 3", [](P p) { return p.params.gearRatio[3]; }, 1.4},
        {{2, 15, "1.1"}, "gear 4", [](P p) { return p.params.gearRatio[4]; }, 1.1},
        {{2, 16, "0.8"}, "gear 5", [](P p) { return p.params.gearRatio[5]; }, 0.8},
        {{2, 17, "0.7"},
         "gear 6",
         [](P p) { return p.params.gearRatio[6]; },
         0.7,
         Car::Manual,
         {{2, 16, "0.8"}}},
        {{2, 19, "1"}, "lock-up in gear 2", [](P p) { return b(p.params.lockUp[2]); }, 1, Car::Automatic},
        {{2, 20, "1"}, "lock-up in gear 3", [](P p) { return b(p.params.lockUp[3]); }, 1, Car::Automatic},

        // Vehicle.
        {{3, 0, "3600"}, "weight", [](P p) { return p.params.weightLb; }, 3600},
        {{3, 1, "4.10"}, "axle ratio", [](P p) { return p.params.axleRatio; }, 4.10},
        {{3, 2, "1"}, "axle locking", [](P p) { return p.params.axleLockingPct; }, 50},
        {{3, 3, "1"}, "drivetrain loss (spec 3)", [](P p) { return p.params.efficiency; }, {}},
        {{3, 4, "1"}, "drivetrain loss (spec 4)", [](P p) { return p.params.efficiency; }, {}},
        {{3, 6, "1"},
         "layout",
         [](P p) { return static_cast<double>(p.params.layout); },
         static_cast<double>(Layout::Front)},
        {{3, 7, "50"}, "driving-wheel weight", [](P p) { return p.params.staticDrivingWeightPct; }, 50},
        {{3, 8, "22"}, "CG height", [](P p) { return p.params.cgHeightIn; }, 22},
        {{3, 9, "110"}, "wheelbase", [](P p) { return p.params.wheelbaseIn; }, 110},
        {{3, 10, "62"}, "track", [](P p) { return p.params.trackIn; }, 62},
        {{3, 11, "1"}, "torque reaction", [](P p) { return p.params.torqueReactionPct; }, 50},
        {{3, 13, "23"}, "frontal area", [](P p) { return p.params.frontalAreaSqFt; }, 23},
        {{3, 14, "0.35"}, "drag coefficient", [](P p) { return p.params.dragCoefficient; }, 0.35},
        {{3, 15, "0.2"}, "front lift", [](P p) { return p.params.frontLift; }, 0.2},
        {{3, 16, "0.25"}, "rear lift", [](P p) { return p.params.rearLift; }, 0.25},
        {{3, 17, "55"}, "height", [](P p) { return p.params.heightIn; }, 55},

        // Wheels and tires.
        {{4, 0, "1"},
         "front tire, entered",
         [](P p) { return p.params.frontTireWeightLb; },
         {},
         Car::Manual,
         {{4, 1, "18"}, {4, 2, "24"}}},
        {{4, 1, "22"},
         "front wheel weight",
         [](P p) { return p.params.frontTireWeightLb; },
         22,
         Car::Manual,
         {{4, 0, "1"}, {4, 1, "18"}, {4, 2, "24"}}},
        {{4, 2, "25"},
         "front tire diameter",
         [](P p) { return p.params.frontTireRadiusIn; },
         12.5,
         Car::Manual,
         {{4, 0, "1"}, {4, 1, "18"}, {4, 2, "24"}}},
        {{4, 4, "50"}, "driving wheel weight", [](P p) { return p.params.tireWeightLb; }, 50},
        {{4, 5, "28"}, "driving tire diameter", [](P p) { return p.params.tireRadiusIn; }, 14},
        {{4, 6, "2"}, "tire construction", [](P p) { return p.tire.mu; }, {}},
        {{4, 7, "12"}, "tire width", [](P p) { return p.tire.mu; }, {}},
        {{4, 8, "110"}, "traction factor", [](P p) { return p.tire.mu; }, {}},
        {{4, 9, "5"},
         "tire growth (slicks)",
         [](P p) { return p.tire.growthFraction; },
         0.05,
         Car::Manual,
         {{4, 6, "4"}}},

        // Driving.
        {{5, 0, "1"}, "launch method", [](P p) { return p.params.launchMode; }, 1},
        {{5, 1, "4000"},
         "launch RPM",
         [](P p) { return p.params.launchRpm; },
         4000,
         Car::Manual,
         kUserLaunch},
        {{5, 2, "2500"},
         "lowest launch RPM",
         [](P p) { return p.params.minLaunchRpm; },
         2500,
         Car::Manual,
         kUserLaunch},
        {{5, 3, "60"},
         "launch clutch",
         [](P p) { return p.params.launchClutch; },
         0.6,
         Car::Manual,
         kUserLaunch},
        {{5, 4, "80"},
         "launch throttle",
         [](P p) { return p.params.launchThrottle; },
         0.8,
         Car::Manual,
         kUserLaunch},
        {{5, 5, "0.6"}, "ramp time", [](P p) { return p.params.rampTimeS; }, 0.6, Car::Manual, kUserLaunch},
        {{5, 6, "1"}, "ramps", [](P p) { return b(p.params.rampsActive); }, 0, Car::Manual, kUserLaunch},
        {{5, 7, "2"}, "shift technique", [](P p) { return p.params.shiftDurationS[1]; }, 0.2},
        {{5, 8, "1"}, "throttle in the shift", [](P p) { return p.params.shiftThrottle; }, 0.5},
        {{5, 9, "2"}, "shift by time", [](P p) { return b(p.params.shiftByTime); }, 1},
        {{5, 10, "6000"}, "shift RPM 1", [](P p) { return p.params.shiftRpm[1]; }, 6000},
        {{5, 11, "6050"}, "shift RPM 2", [](P p) { return p.params.shiftRpm[2]; }, 6050},
        {{5, 12, "6100"}, "shift RPM 3", [](P p) { return p.params.shiftRpm[3]; }, 6100},
        {{5, 13, "6150"},
         "shift RPM 4",
         [](P p) { return p.params.shiftRpm[4]; },
         6150,
         Car::Manual,
         {{2, 16, "0.8"}}},
        {{5, 14, "6200"},
         "shift RPM 5",
         [](P p) { return p.params.shiftRpm[5]; },
         6200,
         Car::Manual,
         {{2, 16, "0.8"}, {2, 17, "0.7"}}},
        {{5, 15, "2.5"}, "shift time 1", [](P p) { return p.params.shiftTimeS[1]; }, 2.5},
        {{5, 17, "6.5"}, "shift time 3", [](P p) { return p.params.shiftTimeS[3]; }, 6.5},
        {{5, 20, "0.3"},
         "shift 1 duration",
         [](P p) { return p.params.shiftDurationS[1]; },
         0.3,
         Car::Manual,
         {{5, 7, "4"}}},
        {{5, 22, "0.25"},
         "shift 3 duration",
         [](P p) { return p.params.shiftDurationS[3]; },
         0.25,
         Car::Manual,
         {{5, 7, "4"}}},

        // Match: the results table row after a shift.
        {{7, 16, "Y"}, "row after a shift", [](P p) { return b(p.params.leaveRowAfterShift); }, 1},

        // Conditions: the weather, wind, track, timing and the reports.
        {{6, 1, "28.50"}, "barometer", [](P p) { return p.weather.correctionFactor; }, {}},
        {{6, 2, "90"}, "temperature", [](P p) { return p.weather.correctionFactor; }, {}},
        {{6, 3, "50"}, "dew point", [](P p) { return p.weather.correctionFactor; }, {}},
        {{6, 4, "3000"}, "elevation", [](P p) { return p.weather.correctionFactor; }, {}},
        {{6, 5, "10"},
         "wind speed",
         [](P p) { return p.params.headWindFtPerS; },
         {},
         Car::Manual,
         {{6, 6, "1"}}},
        {{6, 6, "2"},
         "wind direction",
         [](P p) { return p.params.headWindFtPerS; },
         {},
         Car::Manual,
         {{6, 5, "10"}, {6, 6, "1"}}},
        {{6, 7, "1"}, "race length", [](P p) { return p.params.marks.raceLengthFt; }, 660},
        {{6, 8, "300"}, "concrete pad", [](P p) { return p.params.tractionDropFt; }, 300},
        {{6, 9, "2"}, "bump", [](P p) { return p.params.bumpStrength; }, {}},
        {{6, 11, "4"}, "rollout", [](P p) { return p.params.rolloutFt; }, {}},
        {{6, 15, "3"}, "timing response", [](P p) { return p.params.timingOffsetS; }, 0.1},
        {{6, 16, "0.05"},
         "typed timing offset",
         [](P p) { return p.params.timingOffsetS; },
         0.05,
         Car::Manual,
         {{6, 15, "5"}}},
        {{6, 17, "1"}, "first report window", [](P p) { return b(p.params.windows[0].on); }, 1},
        {{6, 18, "1"},
         "first window's kind",
         [](P p) { return static_cast<double>(p.params.windows[0].kind); },
         static_cast<double>(WindowKind::Time),
         Car::Manual,
         {{6, 17, "1"}}},
        {{6, 19, "2"},
         "first window's start",
         [](P p) { return p.params.windows[0].start; },
         2,
         Car::Manual,
         {{6, 17, "1"}, {6, 18, "1"}}},
        {{6, 21, "0.5"},
         "first window's step",
         [](P p) { return p.params.windows[0].step; },
         0.5,
         Car::Manual,
         {{6, 17, "1"}, {6, 18, "1"}}},
        {{6, 23, "2"},
         "second window's start",
         [](P p) { return p.params.windows[1].start; },
         2,
         Car::Manual,
         {{6, 17, "2"}, {6, 22, "1"}}},
        {{6, 39, "A"}, "special timer", [](P p) { return p.params.specialTimerText == "A" ? 1.0 : 0.0; }, 1},
    };
    // Each row prepares the same car twice with identical set-up: once without its cell and once
    // with it. Any difference in the read field can then come only from that cell.
    for (const Row& r : rows) {
        // Gives each failure a label such as "2:5 converter size". Without it, the loop's failures
        // could not be told apart.
        SCOPED_TRACE(std::to_string(r.changed.menu) + ":" + std::to_string(r.changed.spec) + " " + r.field);
        // The set-up alone must already put the cell in use. For example, the launch-device row on
        // the automatic first selects device 1 with its clutch cells, so typing 3 moves the
        // converter check from 0 to 1.
        const PreparedRun before = prepared(r.car, r.setUp);
        // Appending the changed cell last makes it override any set-up value for that cell.
        const PreparedRun after = prepared(r.car, with(r.setUp, {r.changed}));
        // A refused preparation would compare meaningless fields. Note that an ASSERT failure
        // returns from the whole test, so the rows after it go unchecked.
        ASSERT_EQ(before.code, 0);
        ASSERT_EQ(after.code, 0);
        // Both runs are read through the same lambda, so the same field is compared.
        const double was = r.read(before), is = r.read(after);
        // Exact inequality, so even a small shift, like a weather cell's effect on the correction
        // factor, counts as movement.
        EXPECT_NE(was, is) << "the cell moved nothing";
        // Some expected values show a cell turning a field off rather than on. For instance, ramps
        // at "1" must leave rampsActive false under the user launch.
        if (r.expected) {
            // The 1e-9 tolerance covers parsed decimals such as 4.10 and unit scaling like 60 to
            // 0.6.
            EXPECT_NEAR(is, *r.expected, 1e-9);
        }
    }
}

} // namespace
} // namespace lw::sim
