/*
 * Tests the clutch model on figures worked by hand. clutchCapacity turns user specs, or an
 * estimate from a peak torque, into torque per pound of plate force, a static capacity, and a
 * centrifugal coefficient that adds torque with RPM squared. engineInertia gives rotating inertia
 * from a converter or the clutch pack. clutchStep decides slip or lock for one step, and
 * clutchSlipRpm scans the shared test curve for where the clutch slips.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "support/test_curves.h"

#include "sim/clutch.h"
#include "spec/spec_table.h"

using namespace lw::sim;

namespace {

// Fields left unset keep the struct's defaults, so the type 0 and 1 cases get their friction
// without setting it.
ClutchSpecs userSpecs(int type, double d, double force, double discs) {
    ClutchSpecs s;
    s.launchDevice = 1;
    s.clutchType = type;
    s.discDiameterIn = d;
    s.plateForceLb = force;
    s.discCount = discs;
    return s;
}

using lw::test::testCurve;

} // namespace

TEST(ClutchCapacity, UserDefinedTypes) {
    struct Case {
        const char* name;
        ClutchSpecs specs;
        double perLb, capacity, coeff;
    };
    ClutchSpecs centrifugal = userSpecs(2, 7.25, 1000, 3);
    centrifugal.insideDiameterIn = 4.75;
    centrifugal.friction = 0.3;
    centrifugal.centrifugalForceLb = 2000;
    centrifugal.referenceRpm = 5000;
    // mean radius (7.25 + 4.75) / 2 / 24 = 0.25 ft; k = 2 * 0.25 * 0.3 * 3 = 0.45
    ClutchSpecs noReference = centrifugal;
    noReference.referenceRpm = 0;
    // A 10.5 in disc works on a 9.5 in mean diameter with friction .35 (type 0) or .31 (type 1):
    // 1800 x 2 x 9.5 / 24 x .35 = 498.75 ft-lb. The centrifugal coefficient spreads 2000 lb at
    // 5000 RPM over RPM squared: 2000 x .45 / 5000² = .000036. It is 0 without a reference RPM,
    // and negative discs zero everything.
    const Case cases[] = {
        {"type 0", userSpecs(0, 10.5, 1800, 1), 2 * 9.5 / 24 * 0.35, 498.75, 0},
        {"type 1", userSpecs(1, 10.5, 1800, 1), 2 * 9.5 / 24 * 0.31, 1800 * 2 * 9.5 / 24 * 0.31, 0},
        {"centrifugal", centrifugal, 0.45, 450, 2000 * 0.45 / (5000.0 * 5000.0)},
        {"no reference RPM", noReference, 0.45, 450, 0},
        {"negative discs", userSpecs(0, 10.5, 1800, -2), 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ClutchCapacity cap = clutchCapacity(c.specs, {}, false, false);
        EXPECT_NEAR(cap.torquePerLb, c.perLb, 1e-12) << c.name;
        EXPECT_NEAR(cap.staticCapacity, c.capacity, 1e-9) << c.name;
        EXPECT_NEAR(cap.centrifugalCoeff, c.coeff, 1e-15) << c.name;
        EXPECT_FALSE(cap.estimated) << c.name;
    }
    EXPECT_NEAR(clutchCapacity(userSpecs(0, 10.5, 1800, 1), {}, false, false).torquePerLb, 0.27708, 1e-5);
}

TEST(ClutchCapacity, EstimatedForA500FtLbEngine) {
    // The estimate's target capacity is 1.3 x peak torque divided by the third figure: 1.3 x 500 /
    // 1 = 650.
    const ClutchEstimateBasis basis{500, 6500, 1};
    // Five passes shrink the disc to 5.90 in; it is raised back to 0.8 x 9.655 = 7.724 in.
    const ClutchCapacity cap = clutchCapacity(ClutchSpecs{}, basis, false, false); // 2:0 = 0
    EXPECT_TRUE(cap.estimated);
    EXPECT_NEAR(cap.discDiameterIn, 0.8 * 140000.0 / 14500.0, 1e-9);
    EXPECT_NEAR(cap.discDiameterIn, 7.724, 5e-4);
    EXPECT_EQ(cap.discCount, 3);
    EXPECT_NEAR(cap.plateForceLb, 1171.7, 0.05);
    EXPECT_NEAR(cap.staticCapacity, 650, 1e-9);
    EXPECT_EQ(cap.centrifugalCoeff, 0);

    // The Beginner override estimates whatever the specs say; the weather correction raises the target.
    const ClutchCapacity overridden =
        clutchCapacity(userSpecs(0, 10.5, 1800, 1), {500, 6500, 0.8}, true, false);
    EXPECT_TRUE(overridden.estimated);
    EXPECT_NEAR(overridden.staticCapacity, 1.3 * 500 / 0.8, 1e-9);
}

TEST(ClutchCapacity, EstimateStaysFiniteForDegenerateCurves) {
    // Zero or negative torque or RPM must still give finite figures, a 5 to 12 in disc and at
    // least one disc.
    const ClutchEstimateBasis cases[] = {{0, 6500, 1}, {500, 0, 0}, {500, -9000, 1}, {-100, 6000, 1}};
    for (const auto& b : cases) {
        const ClutchCapacity cap = clutchCapacity(ClutchSpecs{}, b, false, false);
        EXPECT_TRUE(std::isfinite(cap.staticCapacity) && std::isfinite(cap.plateForceLb)) << b.peakTorque;
        EXPECT_GE(cap.discDiameterIn, 5);
        EXPECT_LE(cap.discDiameterIn, 12);
        EXPECT_GE(cap.discCount, 1);
    }
}

TEST(ClutchCapacity, MatchSearchStopSignal) {
    // Only with the match-search flag set does the signal rise, for plate force above 5000 lb or,
    // on centrifugal types, centrifugal force above 15000 lb.
    ClutchSpecs heavy = userSpecs(0, 10.5, 5001, 1);
    EXPECT_TRUE(clutchCapacity(heavy, {}, false, true).stopSignal);
    EXPECT_FALSE(clutchCapacity(heavy, {}, false, false).stopSignal) << "only while the match search runs";
    heavy.plateForceLb = 5000;
    EXPECT_FALSE(clutchCapacity(heavy, {}, false, true).stopSignal);

    ClutchSpecs centrifugal = userSpecs(3, 8, 1000, 2);
    centrifugal.centrifugalForceLb = 15001;
    centrifugal.referenceRpm = 6000;
    EXPECT_TRUE(clutchCapacity(centrifugal, {}, false, true).stopSignal);
    // Constant-force types ignore the centrifugal cell.
    centrifugal.clutchType = 1;
    EXPECT_FALSE(clutchCapacity(centrifugal, {}, false, true).stopSignal);
}

TEST(ClutchCapacity, SpecsReadFromTheTable) {
    lw::spec::SpecTable t;
    // The cells carry the centrifugal case's figures; the checks read back device, type, diameter,
    // friction and reference RPM.
    const char* cells[] = {"1", "2", "7.25", "1000", "3", "4.75", ".3", "2000", "5000"};
    for (int s = 0; s < 9; ++s)
        t.set(lw::spec::kMenuTransmission, s, cells[s]);
    const ClutchSpecs s = clutchSpecsFrom(t);
    EXPECT_EQ(s.launchDevice, 1);
    EXPECT_EQ(s.clutchType, 2);
    EXPECT_EQ(s.discDiameterIn, 7.25);
    EXPECT_EQ(s.friction, 0.3);
    EXPECT_EQ(s.referenceRpm, 5000);
}

TEST(EngineInertia, Cases) {
    struct Case {
        const char* name;
        EngineInertiaInputs in;
        double expected;
    };
    EngineInertiaInputs automatic;
    automatic.displacementCuIn = 350;
    automatic.converter = true;
    automatic.converterCapacity = 200;
    EngineInertiaInputs manual;
    manual.displacementCuIn = 350;
    manual.discDiameterIn = 10.5;
    manual.plateForceLb = 1800;
    manual.discCount = 1;
    manual.staticCapacity = 498.75;
    EngineInertiaInputs given = automatic;
    given.inertiaChoice = 1;
    given.inertiaValue = 3.1;
    EngineInertiaInputs givenTooSmall = given;
    givenTooSmall.inertiaValue = 0.1; // at least 0.002 x 350
    EngineInertiaInputs negativeDisc = manual;
    negativeDisc.discDiameterIn = -10.5;
    negativeDisc.discCount = -1;
    const Case cases[] = {
        // d = 0.79167 ft, m = 21.461: Int((2.55 + 1.681) x 100 + 0.5) / 100
        {"350 automatic, K 200", automatic, 4.23},
        // flywheel gives 5.28, the clutch pack 6.56
        {"350 manual, 10.5 in single disc", manual, 6.56},
        {"entered value", given, 3.1},
        {"entered value below the floor", givenTooSmall, 0.7},
        // size and count read as 0: the flywheel adds 0.02 and the pack has no radius
        {"negative disc size and count", negativeDisc, 2.57},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engineInertia(c.in), c.expected, 1e-12) << c.name;
}

TEST(ClutchStep, SlipAndLock) {
    // Capacity is (static + coefficient x RPM²) x engagement: (400 + 16) x 1 = 416, and x .5 =
    // 208.
    ClutchCapacity clutch;
    clutch.staticCapacity = 400;
    clutch.centrifugalCoeff = 1e-6; // +16 ft-lb at 4000 RPM
    struct Case {
        const char* name;
        ClutchStepInput in;
        double capacity, transmitted, outputRpm;
        bool slipping;
    };
    // More than 1 RPM of slip passes the full capacity and leaves the output RPM. Within 1 RPM the
    // clutch locks, passes engine torque and pulls the output to 4000. Locked, it breaks loose
    // above 1.2 x 416 = 499.2, so 500 slips and 480 holds but is cut to 416.
    const Case cases[] = {
        {"output behind engine slips", {300, 4000, 3998.9, 1, false, false}, 416, 416, 3998.9, true},
        {"within 1 RPM holds", {300, 4000, 3999.5, 1, false, false}, 416, 300, 4000, false},
        {"torque over 1.2 x capacity breaks loose", {500, 4000, 4000, 1, false, false}, 416, 416, 4000, true},
        {"torque up to 1.2 x capacity is capped", {480, 4000, 4000, 1, false, false}, 416, 416, 4000, false},
        {"engagement ramps capacity", {300, 4000, 0, 0.5, false, false}, 208, 208, 0, true},
        {"launch hold passes engine torque", {300, 4000, 0, 0.5, false, true}, 208, 300, 0, true},
        {"locked coupling after a locked shift", {300, 4000, 4000, 0.2, true, false}, 390, 300, 4000, false},
    };
    for (const Case& c : cases) {
        const ClutchStepResult r = clutchStep(clutch, c.in);
        EXPECT_NEAR(r.capacity, c.capacity, 1e-9) << c.name;
        EXPECT_NEAR(r.transmitted, c.transmitted, 1e-9) << c.name;
        EXPECT_EQ(r.outputRpm, c.outputRpm) << c.name;
        EXPECT_EQ(r.slipping, c.slipping) << c.name;
    }
}

TEST(ClutchSlipRpm, Scan) {
    ClutchCapacity clutch;
    // The results show scans below 5000 with a retry from 6000. A clutch that never slips reports
    // 1000 and kNoClutchSlip.
    const SlipScanCurve curve{5000, 1000, 6000, 400};
    struct Case {
        double capacity, coeff;
        double rpm;
        int flag;
    };
    // A negative RPM marks a slip found only when rescanning from the top. A negative coefficient
    // is answered with no slip, though 300 ft-lb alone would slip like 345.
    const Case cases[] = {
        {380, 0, 4150, 0},                 // first RPM below peak HP where torque exceeds 380
        {345, 0, -6000, 0},                // slips at peak HP: rescan from the top, slips there too
        {500, 0, 1000, kNoClutchSlip},     // never slips
        {300, -1e-9, 1000, kNoClutchSlip}, // a negative centrifugal coefficient is refused
    };
    for (const Case& c : cases) {
        clutch.staticCapacity = c.capacity;
        clutch.centrifugalCoeff = c.coeff;
        const ClutchSlipRpm r = clutchSlipRpm(clutch, curve, testCurve);
        EXPECT_EQ(r.rpm, c.rpm) << c.capacity;
        EXPECT_EQ(r.flag, c.flag) << c.capacity;
    }
}
