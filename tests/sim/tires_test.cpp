/*
 * Checks the simulation's tire, track, aerodynamic, weight-transfer, inertia and traction-thrust
 * calculations against fixed inputs and pinned results, mostly as tables of cases run through one
 * loop. Constants are built first from inputs (tireConstants, aeroConstants,
 * weightTransferConstants, inertiaConstants) and then fed to per-step functions such as
 * updateTireRadius, applyTrackEffects, resistance, axleLoads and tractionLimitedThrust. Stateful
 * helpers (TireRadiusState, TrackState, TireFactorHistory) are created once and updated call after
 * call, so several tests depend on the order of those calls. Tolerances are tight, so any change
 * to a formula shows up here.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "sim/aero.h"
#include "sim/tires.h"
#include "sim/traction.h"
#include "sim/weight_transfer.h"

using namespace lw::sim;

TEST(TractionCoefficient, ByConstruction) {
    struct Case {
        const char* name;
        int construction;
        double tread, weight, hp;
        Layout layout;
        double mu, nominal;
    };
    // Each row's mu is the k = 0.5 base of 0.9861 times a factor that rises with the construction
    // index: 1.2, 1.35, 1.5 and 1.6 for 1 to 4, and 1.94665 × 1.1 for 5 at 500 HP. In the last row
    // the small tread and large weight push the base down to its 0.2 floor before the construction
    // factor applies.
    const Case cases[] = {
        // k = 0.5: 0.9 - 0.0112 - 0.0027 + 0.1 = 0.9861
        {"street, c 2", 2, 20, 3000, 0, Layout::Rear, 0.9861 * 1.35, 0.005},
        {"c 1", 1, 20, 3000, 0, Layout::Rear, 0.9861 * 1.2, 0.006},
        {"c 3", 3, 20, 3000, 0, Layout::Rear, 0.9861 * 1.5, 0.006},
        {"c 4", 4, 20, 3000, 0, Layout::Rear, 0.9861 * 1.6, 0.006},
        {"slicks, 500 HP", 5, 20, 3000, 500, Layout::Rear, 0.9861 * 1.94665 * 1.1, 0.0065},
        {"slicks on a motorcycle", 5, 20, 600, 200, Layout::Motorcycle, 2.2737485939703044, 0.0065},
        {"heavy car hits the 0.2 floor", 2, 2, 30000, 0, Layout::Rear, 0.2 * 1.35, 0.005},
    };
    for (const Case& c : cases) {
        const TractionCoefficient t = tractionCoefficient(c.construction, c.tread, c.weight, c.hp, c.layout);
        EXPECT_NEAR(t.mu, c.mu, 1e-12) << c.name;
        // Nominal rolling is a chosen constant per construction (0.005 for index 2, otherwise
        // 0.006 or 0.0065), so it is compared exactly rather than with a tolerance.
        EXPECT_EQ(t.nominalRolling, c.nominal) << c.name;
    }
    // Rounded cross-checks of two table rows: 0.9861 × 1.35 = 1.331235 ≈ 1.3312 and 0.9861 ×
    // 1.94665 × 1.1 ≈ 2.1116.
    EXPECT_NEAR(tractionCoefficient(2, 20, 3000, 0, Layout::Rear).mu, 1.3312, 5e-5);
    EXPECT_NEAR(tractionCoefficient(5, 20, 3000, 500, Layout::Rear).mu, 2.1116, 5e-5);
}

TEST(TireConstants, StreetSlicksAndFloors) {
    // Gives the same mu as the construction-2 street row of the table, 1.331235. Its last value is
    // the static radius in inches: 13 in becomes 13/12 ft.
    TireInputs street{1, 10, 100, 0, 13};
    TireConstants t = tireConstants(street, 3000, 300, Layout::Rear);
    EXPECT_NEAR(t.mu, 1.331235, 1e-12);
    // Sliding grip is 0.93 of mu for street tires (0.98 for slicks below), and the rolling
    // coefficient is the nominal 0.005 plus 0.005 × mu.
    EXPECT_NEAR(t.muSliding, 0.93 * 1.331235, 1e-12);
    EXPECT_NEAR(t.rollingCoeff, 0.005 + 0.005 * 1.331235, 1e-12);
    // Street tires get a slip limit of 0.05 and a minimum tire factor of 0.95 = 1 − 0.05, and they
    // neither grow nor squat.
    EXPECT_EQ(t.maxSlip, 0.05);
    EXPECT_EQ(t.minTireFactor, 0.95);
    EXPECT_EQ(t.growthPerRpm, 0);
    EXPECT_EQ(t.squatPerLb, 0);
    EXPECT_DOUBLE_EQ(t.staticRadius, 13.0 / 12);
    // The lowest radius is 0.75 of static; the highest equals static because nothing grows.
    EXPECT_DOUBLE_EQ(t.lowestRadius, 0.75 * 13.0 / 12);
    EXPECT_DOUBLE_EQ(t.highestRadius, 13.0 / 12);

    // Four-wheel drive doubles the tread value again (b = 40).
    EXPECT_NEAR(tireConstants(street, 3000, 300, Layout::FourWheel).mu, 1.476984375, 1e-12);

    TireInputs slicks{kDragSlickIndex, 10, 100, 10, 16};
    t = tireConstants(slicks, 3000, 500, Layout::Rear);
    // Slicks: a max slip of 0.085 and a minimum factor of 0.915 again add up to 1.
    EXPECT_NEAR(t.mu, 2.1115507215, 1e-9);
    EXPECT_NEAR(t.muSliding, 0.98 * t.mu, 1e-12);
    EXPECT_NEAR(t.maxSlip, 0.085, 1e-12);
    EXPECT_NEAR(t.minTireFactor, 0.915, 1e-12);
    // Growth starts at 500 wheel RPM and adds 0.0002 of the radius per RPM above that, so 750 RPM
    // gives (750 − 500) × 0.0002 = 5 %.
    EXPECT_EQ(t.growthStartRpm, 500);
    EXPECT_NEAR(t.growthPerRpm, 0.0002, 1e-15);
    EXPECT_NEAR(t.squatPerLb, 0.000125, 1e-15); // x = 0.03 x (10 - 5)
    // With the growth value 10 the highest radius is 1.2 × r0.
    EXPECT_NEAR(t.highestRadius, 1.2 * 16.0 / 12, 1e-12);
    slicks.growthPct = 50; // growth capped at 1.4 r0
    EXPECT_NEAR(tireConstants(slicks, 3000, 500, Layout::Rear).highestRadius, 1.4 * 16.0 / 12, 1e-12);
    // A much larger third argument (5000 instead of 500) raises the slip limit to 0.3.
    EXPECT_NEAR(tireConstants(slicks, 3000, 5000, Layout::Rear).maxSlip, 0.3, 1e-12);

    // A low or empty traction factor floors the grip at 0.25.
    for (double factor : {10.0, 0.0, -50.0}) {
        // Copies the street inputs and changes only the traction factor; 10, 0 and −50 must all
        // give exactly 0.25.
        TireInputs in = street;
        in.tractionFactorPct = factor;
        EXPECT_EQ(tireConstants(in, 3000, 300, Layout::Rear).mu, 0.25) << factor;
    }
    // A missing tire width still gives a tread value of 1, never a division by zero.
    TireInputs noWidth = street;
    noWidth.widthIn = 0;
    // Only finiteness is checked, not a particular mu.
    EXPECT_TRUE(std::isfinite(tireConstants(noWidth, 3000, 300, Layout::Rear).mu));
}

TEST(TireRadius, SquatGrowthAndSmoothing) {
    // Same slick constants as above: r0 of 16 in, growth from 500 wheel RPM at 0.0002 per RPM, and
    // 0.000125 ft of squat per lb.
    const TireConstants t = tireConstants({kDragSlickIndex, 10, 100, 10, 16}, 3000, 500, Layout::Rear);
    TireRadiusState s = initialTireRadius(t);
    EXPECT_DOUBLE_EQ(s.radius, 16.0 / 12);

    // 750 wheel RPM: squat 200 lb (-0.025 ft), growth 5 %, slipping tire at 0.95; the first update
    // averages three equal values with 0.333.
    updateTireRadius(t, s, 200, 3000, 4, 1, 0.95);
    // Wheel RPM is the engine value over the product of the two ratios, 3000 / (4 × 1) = 750.
    // Squat is 200 × 0.000125 = 0.025 ft. The displayed radius is in inches and the working radius
    // in feet.
    EXPECT_NEAR(s.displayRadiusIn, 16.485, 1e-9);
    EXPECT_NEAR(s.radius, 1.3037574375, 1e-12);

    // 2000 wheel RPM: past twice the growth start.
    updateTireRadius(t, s, 200, 8000, 4, 1, 1);
    EXPECT_NEAR(s.displayRadiusIn, 20.41, 1e-9);
    EXPECT_NEAR(s.radius, 1.435549125, 1e-12);

    // Capped at the highest radius.
    updateTireRadius(t, s, -400, 12000, 4, 1, 1);
    EXPECT_NEAR(s.displayRadiusIn, 24.9, 1e-9);
    // A negative load (−400 lb) lifts instead of squatting. The working radius clamps to
    // highestRadius (1.2 × 16/12 = 1.6 ft), while the displayed 24.9 in stays above that cap.
    EXPECT_DOUBLE_EQ(s.radius, t.highestRadius);

    // Squat stops at 0.75 r0; no gear ratio means no wheel RPM, not a division by zero.
    TireRadiusState floor = initialTireRadius(t);
    // 10000 lb × 0.000125 = 1.25 ft of squat would go far below the floor, so the result stops at
    // 0.75 × 16 = 12 in.
    updateTireRadius(t, floor, 10000, 3000, 4, 0, 1);
    EXPECT_NEAR(floor.displayRadiusIn, 12, 1e-12);

    // Street tires neither squat nor grow.
    const TireConstants street = tireConstants({1, 10, 100, 0, 13}, 3000, 300, Layout::Rear);
    TireRadiusState st = initialTireRadius(street);
    // Even with 500 lb and 20000 RPM the display stays at 13 in, yet after one update the working
    // radius is 0.999 of static.
    updateTireRadius(street, st, 500, 20000, 3, 1, 1);
    EXPECT_NEAR(st.displayRadiusIn, 13, 1e-12);
    EXPECT_NEAR(st.radius, 0.999 * 13 / 12, 1e-12);
}

// Holds four values: the mean of a fresh history is 1, and fill sets all four slots. Two pushes
// replace the two oldest: (0.95 + 0.95 + 1 + 1) / 4 = 0.975.
TEST(TireFactorHistory, MeanOfLastFour) {
    TireFactorHistory h;
    EXPECT_EQ(h.mean(), 1);
    h.fill(0.95);
    EXPECT_DOUBLE_EQ(h.mean(), 0.95);
    h.push(1);
    h.push(1);
    EXPECT_DOUBLE_EQ(h.mean(), 0.975);
}

TEST(TrackEffects, TractionDropAndBump) {
    // The drop is at 100 ft and the bump at 300 ft; a second argument of 2 gives a bump strength
    // of 0.5. TrackState carries whether the drop happened and the bump's force and end across
    // calls.
    const TrackEffects track = trackEffects(100, 2, 300, 1320);
    EXPECT_EQ(track.bumpStrength, 0.5);
    TrackState s;
    double mu = 1.3;
    double muS = 1.2;
    // Traction drops only once the distance is strictly past 100 ft. At 100.5 ft both mu and muS
    // are cut by 10 %.
    applyTrackEffects(track, s, 100, 50, 3000, mu, muS);
    EXPECT_EQ(mu, 1.3) << "the drop waits until the distance exceeds it";
    applyTrackEffects(track, s, 100.5, 50, 3000, mu, muS);
    EXPECT_DOUBLE_EQ(mu, 1.3 * 0.9);
    EXPECT_DOUBLE_EQ(muS, 1.2 * 0.9);
    // The state remembers the drop, so later calls leave mu unchanged.
    applyTrackEffects(track, s, 150, 60, 3000, mu, muS);
    EXPECT_DOUBLE_EQ(mu, 1.3 * 0.9) << "only once";

    // The bump is crossed at 301 ft at speed 100. Its force is 0.5 × 3000 × 100 / 441 ≈ 340.1 and
    // it ends at 300 + 100 × (0.3 + 0.5 × 100 / 441) ≈ 341.3 ft, so 341 ft is still inside and 342
    // ft is past it.
    applyTrackEffects(track, s, 301, 100, 3000, mu, muS);
    EXPECT_NEAR(s.bumpForce, 0.5 * 3000 * 100 / 441, 1e-12);
    EXPECT_NEAR(s.bumpEndFt, 300 + 100 * (0.3 + 0.5 * 100 / 441), 1e-12);
    applyTrackEffects(track, s, 341, 101, 3000, mu, muS);
    EXPECT_GT(s.bumpForce, 0) << "the force holds until the bump end";
    applyTrackEffects(track, s, 342, 101, 3000, mu, muS);
    EXPECT_EQ(s.bumpForce, 0);
    // The state keeps the bump marked as used, so passing more distance adds no second bump.
    applyTrackEffects(track, s, 500, 120, 3000, mu, muS);
    EXPECT_EQ(s.bumpForce, 0) << "one bump per run";

    // With a second argument of 0.5 the strength is 0, and the bump sits at 1330 ft, 10 ft past
    // the last argument.
    const TrackEffects none = trackEffects(1e9, 0.5, 300, 1320);
    EXPECT_EQ(none.bumpFt, 1330);
    EXPECT_EQ(none.bumpStrength, 0);
    // A drop distance of 0 drops traction at once.
    TrackState s0;
    mu = 1;
    muS = 1;
    // A distance of 1e-5 already exceeds a drop distance of 0.
    applyTrackEffects(trackEffects(0, 0, 0, 1320), s0, 1e-5, 0, 3000, mu, muS);
    EXPECT_DOUBLE_EQ(mu, 0.9);
}

TEST(Aero, DragLiftAndRollingResistance) {
    // Rear lift is 0.375 of drag and total lift 0.75 of drag.
    const AeroConstants a = aeroConstants({0.07628, 0.4, 20, 0.3, 0.3}, 0.01, 3000);
    EXPECT_NEAR(a.dragPerMph2, 0.020392714151552794, 1e-15);
    EXPECT_DOUBLE_EQ(a.rearLiftRatio, 0.375);
    EXPECT_DOUBLE_EQ(a.totalLiftRatio, 0.75);
    struct Case {
        const char* name;
        double v, w, bump;
        double drag, rearLift, totalLift, rolling;
    };
    // Drag follows the square of v + w with its sign kept. Still air at 100 gives 94.758. A head
    // wind of 50 + 10 = 60 gives 94.758 × 0.36 = 34.113. A tail wind of 10 − 30 = −20 gives
    // −94.758 × 0.04 = −3.790. The bump adds straight onto both lifts: 0.375 × 34.113 + 100 =
    // 112.79. Standing rolling is 0.01 × 3000 = 30.
    const Case cases[] = {
        {"still air", 100, 0, 0, 94.75776397515526, 35.53416149068322, 71.06832298136644, 49.21402205602738},
        {"tail wind stronger than the car", 10, -30, 0, -3.79031055900621, -1.4213664596273285,
         -2.842732919254657, 32.07117748764102},
        {"head wind and bump", 50, 10, 100, 34.1127950310559, 112.79229813664597, 125.58459627329192,
         38.521077179194656},
        {"standing", 0, 0, 0, 0, 0, 0, 30},
    };
    for (const Case& c : cases) {
        const Resistance r = resistance(a, c.v, c.w, c.bump);
        EXPECT_NEAR(r.drag, c.drag, 1e-9) << c.name;
        EXPECT_NEAR(r.rearLift, c.rearLift, 1e-9) << c.name;
        EXPECT_NEAR(r.totalLift, c.totalLift, 1e-9) << c.name;
        EXPECT_NEAR(r.rolling, c.rolling, 1e-9) << c.name;
        // Lift is not part of the total, only rolling plus drag.
        EXPECT_DOUBLE_EQ(r.total, r.rolling + r.drag) << c.name;
    }
    // No drag coefficient: no drag and no lift, never 0/0.
    const AeroConstants none = aeroConstants({0.07628, 0, 20, 0.3, 0.3}, 0.01, 3000);
    const Resistance r = resistance(none, 100, 0, 0);
    EXPECT_EQ(r.drag, 0);
    EXPECT_EQ(r.totalLift, 0);
    EXPECT_TRUE(std::isfinite(r.total));
}

namespace {

// Baseline rear-drive car; the other cases copy it and change a few fields.
WeightTransferInputs rearCar() {
    WeightTransferInputs in;
    in.layout = Layout::Rear;
    in.weightLb = 3000;
    in.rearStaticPct = 55;
    in.wheelbaseIn = 100;
    in.cgHeightIn = 20;
    in.trackIn = 60;
    in.axleLockingPct = 0;
    in.torqueReactionPct = 75;
    in.heightIn = 52;
    return in;
}

} // namespace

TEST(WeightTransfer, ConstantsByLayout) {
    struct Case {
        const char* name;
        WeightTransferInputs in;
        double s, sf, kt, kq, ka;
    };
    WeightTransferInputs front = rearCar();
    front.layout = Layout::Front;
    front.rearStaticPct = 40;
    front.cgHeightIn = 14; // 20 x 0.7 from the preparation
    front.axleLockingPct = 100;
    WeightTransferInputs four = rearCar();
    four.layout = Layout::FourWheel;
    four.axleLockingPct = 100;
    WeightTransferInputs bike = rearCar();
    bike.layout = Layout::Motorcycle;
    bike.trackIn = 0;
    bike.axleLockingPct = 100;
    bike.torqueReactionPct = 75;
    WeightTransferInputs noWheelbase = rearCar();
    noWheelbase.wheelbaseIn = 0;
    const double kt = 12.422360248447204;
    // staticPerTire is 3000 × 0.55 / 2 = 825, or 3000 × 0.60 / 2 = 900 with 40 % rear. perAccel
    // scales with CG height and flips sign for front drive: 12.422 × 14/20 = 8.696. The
    // torque-reaction term is 0.15 only for the unlocked rear axle. dragMoment takes the sign of
    // the driving axle. With no wheelbase, perAccel and dragMoment drop to 0.
    const Case cases[] = {
        {"rear drive", rearCar(), 825, 0, kt, 0.15, 0.13},
        {"front drive: transfer works against the driving axle", front, 900, 0, -8.695652173913041, 0, -0.13},
        {"four-wheel drive", four, 1500, 825, kt, 0, 0.13},
        {"motorcycle without a track", bike, 825, 0, kt, 0, 0.13},
        {"no wheelbase", noWheelbase, 825, 0, 0, 0.15, 0},
    };
    for (const Case& c : cases) {
        const WeightTransferConstants w = weightTransferConstants(c.in);
        EXPECT_NEAR(w.staticPerTire, c.s, 1e-9) << c.name;
        EXPECT_NEAR(w.frontStaticPerTire, c.sf, 1e-9) << c.name;
        EXPECT_NEAR(w.perAccel, c.kt, 1e-9) << c.name;
        EXPECT_NEAR(w.torqueReaction, c.kq, 1e-12) << c.name;
        EXPECT_NEAR(w.dragMoment, c.ka, 1e-12) << c.name;
    }
    // A track of 0 with a locking of 0 (unlocked motorcycle) still gives no roll term.
    WeightTransferInputs openBike = bike;
    openBike.axleLockingPct = 0;
    EXPECT_EQ(weightTransferConstants(openBike).torqueReaction, 0);
}

TEST(WeightTransfer, AxleLoads) {
    struct Case {
        const char* name;
        WeightTransferInputs in;
        double a, tds, drag, rearLift, totalLift;
        double driving, steering, delta, limit, tractionPct, steeringPct;
    };
    WeightTransferInputs front = rearCar();
    front.layout = Layout::Front;
    front.rearStaticPct = 40;
    front.cgHeightIn = 14;
    front.axleLockingPct = 100;
    WeightTransferInputs four = rearCar();
    four.layout = Layout::FourWheel;
    four.axleLockingPct = 100;
    // tractionLimit is driving × 1.3 (1849.894 × 1.3 = 2404.86), and tractionPct is driving / 3000
    // × 100 = 61.66. In front drive the driving and steering axles are the same, so their loads
    // match: 1800 (60 % of 3000) at rest. Four-wheel and wheelie cases cap driving at 2990, and
    // the wheelie's −20 steering load shows as 0 %.
    const Case cases[] = {
        // Rear lift comes off the driving load; 0.7 of it counts as unloading for squat.
        {"rear drive", rearCar(), 20, 1000, 50, 10, 20, 1849.8944099378882, 1130.1055900621118,
         206.89440993788799, 2404.8627329192545, 61.66314699792961, 37.67018633540373},
        {"front drive under power loses front load", front, 20, 1000, 50, 10, 20, 1429.1739130434785,
         1429.1739130434785, -363.8260869565215, 1857.926086956522, 47.639130434782615, 47.639130434782615},
        {"front drive at rest", front, 0, 0, 0, 0, 0, 1800, 1800, 0, 2340, 60, 60},
        {"four-wheel drive capped at the weight", four, 20, 1000, 50, 10, 20, 2990, 845.1055900621118, -3,
         3887, 99.66666666666667, 28.170186335403724},
        {"wheelie shows 0 steering weight", rearCar(), 60, 0, 0, 10, 30, 2990, -20, 1347, 3887,
         99.66666666666667, 0},
    };
    for (const Case& c : cases) {
        const AxleLoads l =
            axleLoads(weightTransferConstants(c.in), c.a, c.tds, c.drag, c.rearLift, c.totalLift, 1.3);
        EXPECT_NEAR(l.driving, c.driving, 1e-9) << c.name;
        EXPECT_NEAR(l.steering, c.steering, 1e-9) << c.name;
        EXPECT_NEAR(l.deltaLoad, c.delta, 1e-9) << c.name;
        EXPECT_NEAR(l.tractionLimit, c.limit, 1e-9) << c.name;
        EXPECT_NEAR(l.tractionPct, c.tractionPct, 1e-9) << c.name;
        EXPECT_NEAR(l.steeringPct, c.steeringPct, 1e-9) << c.name;
    }
    // The traction limit never falls below 0.05 W mu, even with the driving wheels in the air.
    const AxleLoads lifted = axleLoads(weightTransferConstants(front), 200, 0, 0, 0, 0, 1.3);
    // An acceleration of 200 would lift the front entirely; the floor holds the limit at 0.05 ×
    // 3000 × 1.3 = 195.
    EXPECT_DOUBLE_EQ(lifted.tractionLimit, 0.05 * 3000 * 1.3);
    // No weight: percentages are 0, not NaN.
    WeightTransferInputs empty = rearCar();
    empty.weightLb = 0;
    // Zero weight.
    const AxleLoads none = axleLoads(weightTransferConstants(empty), 0, 0, 0, 0, 0, 1.3);
    EXPECT_EQ(none.tractionPct, 0);
    EXPECT_EQ(none.steeringPct, 0);
}

namespace {

// The values are positional and follow InertiaInputs; locking defaults to 0.
InertiaInputs rearInertia(Layout layout = Layout::Rear, double locking = 0) {
    return {layout, 3000, 4.1, locking, 4.23, 14, 50, 12, 30};
}

} // namespace

TEST(Inertias, RearAndFourWheelDrive) {
    // With locking 0 the locking share is 0.5.
    const InertiaConstants c = inertiaConstants(rearInertia());
    EXPECT_NEAR(c.mass, 93.09318260869564, 1e-11);
    EXPECT_NEAR(c.frontTerm, 44.91666666666668, 1e-11);
    EXPECT_NEAR(c.drivingTerm, 74.86111111111113, 1e-11);
    EXPECT_NEAR(c.drivelineTerm, 21.33189, 1e-11);
    EXPECT_NEAR(c.wheelTerm, 4.382287819185646, 1e-12);
    EXPECT_DOUBLE_EQ(c.lockingShare, 0.5);
    EXPECT_NEAR(c.spinningVehicle, 129.26753236714976, 1e-10);
    EXPECT_NEAR(c.spinningWheelSide, 1.8249206694271911, 1e-12);
    // The engine term depends on the gear ratio passed in, here 2.5.
    EXPECT_NEAR(c.engineTerm(2.5), 13.801688664596272, 1e-12);

    // Four-wheel drive moves the front term into the driving term.
    const InertiaConstants f = inertiaConstants(rearInertia(Layout::FourWheel, 100));
    EXPECT_EQ(f.frontTerm, 0);
    EXPECT_NEAR(f.drivingTerm, 119.7777777777778, 1e-11);
    EXPECT_NEAR(f.spinningVehicle, 126.7101652173913, 1e-10);
    EXPECT_NEAR(f.spinningWheelSide, 4.382287819185645, 1e-12);
}

namespace {

// The model always uses the rear-drive inertia, whatever transfer inputs are given, with slip
// limit 0.05 and minimum tire factor 0.95.
struct ThrustFixture {
    TractionModel model;
    double r = 14.0 / 12;
    double axle = 4.1;
    double gear = 2.5;
    AeroConstants aero = aeroConstants({0.07628, 0.4, 20, 0.3, 0.3}, 0.01, 3000);

    explicit ThrustFixture(const WeightTransferInputs& wt = rearCar()) {
        model.inertia = inertiaConstants(rearInertia());
        model.transfer = weightTransferConstants(wt);
        model.maxSlip = 0.05;
        model.minTireFactor = 0.95;
        model.axleRatio = axle;
    }

    // Driveshaft torque is axle torque over the 4.1 axle ratio, transmitted torque is fixed at
    // 400, and muSliding 1.209 is 0.93 × 1.3.
    ThrustInput input(double axleTorque, double v, double outputRpm, bool slipping, bool program) const {
        ThrustInput in;
        in.axleTorque = axleTorque;
        in.driveshaftTorque = axleTorque / axle;
        in.transmittedTorque = 400;
        in.radius = r;
        in.resistance = resistance(aero, v, 0, 0);
        in.speedFtS = v;
        in.outputRpm = outputRpm;
        in.gearRatio = gear;
        in.engineTerm = model.inertia.engineTerm(gear);
        in.mu = 1.3;
        in.muSliding = 1.209;
        in.clutchSlipping = slipping;
        in.programLaunch = program;
        return in;
    }
};

} // namespace

TEST(TractionThrust, Cases) {
    const ThrustFixture fx;
    // 0.10472 is about 2π/60 rad/s per RPM; this is the output RPM at which the wheel surface,
    // through 4.1 × 2.5 and a 14 in radius, moves at exactly 60 ft/s, so the wheels do not slip.
    const double rollingSpeedRpm = 60 / (0.10472 / (4.1 * 2.5) * (14.0 / 12)); // wheels match the car
    struct Case {
        const char* name;
        double axleTorque, v, outputRpm;
        bool slipping, program;
        double thrust, accel, tau, limit, clutchTorque;
        bool spinning, limited;
        int passes;
    };
    // Only the gripping case keeps a tire factor above the 0.95 minimum. Program launch cuts
    // clutch torque below 400 and flags traction limiting; driver launch keeps 400. Spinning is
    // set once axle torque far exceeds the limit (8000 against about 1872), or when output RPM
    // outruns road speed.
    const Case cases[] = {
        {"gripping", 1500, 60, rollingSpeedRpm, false, false, 1209.7168656103433, 11.363876052881254,
         0.9933020570964914, 2364.249231897332, 400, false, false, 1},
        {"driver launch, overpowered by half or more: spinning on sliding grip", 8000, 0, 3000, true, false,
         1875.8182920369811, 19.476308975655666, 0.95, 1872.1577773757165, 400, true, false, 7},
        {"driver launch, just over the limit: sliding grip, not spinning", 3600, 0, 3000, true, false,
         2448.012552264277, 25.417306701070654, 0.95, 2439.848137170351, 400, false, false, 5},
        {"program launch cuts power to the limit", 8000, 0, 3000, true, true, 2775.7518281769776,
         28.82016902959708, 0.95, 2767.797005814127, 162.6303644882933, false, true, 5},
        {"program launch, just over", 3600, 0, 3000, true, true, 2768.6063714680818, 28.745978942409316, 0.95,
         2766.1937756556167, 362.4169163212075, false, true, 4},
        {"within grip but the tires still spin", 1500, 10, 3000, false, false, 1252.733482038281,
         24.322391490773853, 0.95, 2592.6013008424593, 400, true, false, 5},
    };
    for (const Case& c : cases) {
        ThrustInput in = fx.input(c.axleTorque, c.v, c.outputRpm, c.slipping, c.program);
        // At standstill, drag and lift are 0 and rolling and total resistance are 30.
        if (c.v == 0) in.resistance = {0, 0, 0, 30, 30};
        const ThrustResult r = tractionLimitedThrust(fx.model, in);
        EXPECT_NEAR(r.thrust, c.thrust, 1e-9) << c.name;
        EXPECT_NEAR(r.accel, c.accel, 1e-9) << c.name;
        EXPECT_NEAR(r.tireFactor, c.tau, 1e-12) << c.name;
        EXPECT_NEAR(r.loads.tractionLimit, c.limit, 1e-9) << c.name;
        EXPECT_NEAR(r.clutchTorque, c.clutchTorque, 1e-9) << c.name;
        EXPECT_EQ(r.spinning, c.spinning) << c.name;
        EXPECT_EQ(r.tractionLimited, c.limited) << c.name;
        EXPECT_EQ(r.passes, c.passes) << c.name;
    }
}

TEST(TractionThrust, FrontDriveAtAbsurdGripSettlesWhereForceAndLimitAgree) {
    WeightTransferInputs front = rearCar();
    front.layout = Layout::Front;
    front.rearStaticPct = 40;
    front.cgHeightIn = 14;
    front.axleLockingPct = 100;
    const ThrustFixture fx(front);
    ThrustInput in = fx.input(20000, 0, 3000, true, false);
    in.resistance = {0, 0, 0, 30, 30};
    in.mu = 30; // absurd grip makes the load feedback flip between its bounds
    in.muSliding = 27.9;
    const ThrustResult r = tractionLimitedThrust(fx.model, in);
    // Grip this high makes the load feedback swing past the pass limit.
    EXPECT_GT(r.passes, kMaxTractionPasses) << "the plain passes swing without settling";
    // Not wherever the swing stopped: a force the tires' limit agrees with, and the acceleration it gives.
    EXPECT_LE(std::fabs(r.loads.tractionLimit - r.thrust), 10);
    EXPECT_GT(r.thrust, 0.05 * 3000 * in.muSliding);
    EXPECT_LT(r.thrust, 3000 * in.muSliding);
    const double r2 = fx.r * fx.r;
    // Wheel inertia enters as an added mass of wheelTerm / r², so accel = thrust × r² / (mass × r²
    // + wheelTerm).
    EXPECT_NEAR(r.accel, r.thrust * r2 / (fx.model.inertia.mass * r2 + fx.model.inertia.wheelTerm), 1e-9);
}

TEST(TractionThrust, ShownThrottleAndTireSlip) {
    // With the flag true the result is the second value over the magnitude of the third, times the
    // two factors, × 100, capped at 100: 2000 / 4000 = 50, and 2000 / 4000 × 0.5 = 25. A third
    // value of 0 gives 100.
    EXPECT_DOUBLE_EQ(throttleShownPct(true, 2000, 4000, 1, 1), 50);
    EXPECT_DOUBLE_EQ(throttleShownPct(true, 2000, -4000, 1, 0.5), 25);
    EXPECT_DOUBLE_EQ(throttleShownPct(true, 5000, 4000, 1, 1), 100);
    EXPECT_DOUBLE_EQ(throttleShownPct(true, 5000, 0, 1, 1), 100);
    // With the flag false the speeds are ignored: 0.6 × 0.5 × 100 = 30, capped at 100 for 1.2.
    EXPECT_DOUBLE_EQ(throttleShownPct(false, 2000, 4000, 0.6, 0.5), 30);
    EXPECT_DOUBLE_EQ(throttleShownPct(false, 2000, 4000, 1.2, 1), 100);

    // Slipping shows 100. Otherwise the result is (1 − factor) × 100 truncated: 0.915 gives 8.5,
    // shown as 8.
    EXPECT_EQ(tireSlipShownPct(true, 0.95), 100);
    EXPECT_EQ(tireSlipShownPct(false, 0.945), 5) << "5.5 % shows as 5";
    EXPECT_EQ(tireSlipShownPct(false, 1), 0);
    EXPECT_EQ(tireSlipShownPct(false, 0.915), 8);
}
