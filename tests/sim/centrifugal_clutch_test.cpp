// The centrifugal clutch's numbers: arm coefficients, the force curve and its span, the report text, the
// store into the clutch specs and the centrifugal-force search.
#include <cmath>
#include <gtest/gtest.h>

#include "base/text_number.h"
#include "sim/centrifugal_clutch.h"
#include "spec/catalogue.h"
#include "support/test_support.h"

using namespace lw;
using namespace lw::sim;

namespace {

ArmLines arm(const char* base, const char* flag, const char* l4 = "1", const char* l5 = "1",
             const char* l6 = "1", const char* l7 = "1") {
    ArmLines a;
    a.line(2) = base;
    a.line(3) = flag;
    a.line(4) = l4;
    a.line(5) = l5;
    a.line(6) = l6;
    a.line(7) = l7;
    return a;
}

// One set-up's measurements: n arms spun at r RPM gave f1 with the arms alone and f2 with w grams
// added. With 4, 5000, 400, 600, 20 this gives c1 = 400 / 5000² / 4 = .000004 and c2 = (600 - 400)
// / 5000² / 4 / 20 = .0000001.
SetupValues testData(double n, double r, double f1, double f2, double w, double ring = 0) {
    SetupValues v;
    v.testArms = n;
    v.testRpm = r;
    v.forceArmsOnly = f1;
    v.forceWithWeight = f2;
    v.weightAdded = w;
    v.ringHeight = ring;
    return v;
}

// Set-up 1: static 300, 4 arms, 10 g, test data N 4, R 5000, F1 400, F2 600, W 20.
spec::SpecTable oneSetup() {
    // The nine cells follow the order in the comment above, with 1.25 in the fourth cell, the same
    // as the base compare gives every arm. A count cell of "0" means one set-up is compared, and
    // 6000 is the clutch's reference RPM.
    spec::SpecTable t;
    const char* values[9] = {"300", "4", "10", "1.25", "4", "5000", "400", "600", "20"};
    for (int o = 0; o <= 8; ++o)
        t.set(spec::setupValue(1, o), values[o]);
    t.set(spec::kCentrifugalSetupCount, "0");
    t.set(spec::setupDescription(1), "Test arm");
    t.set(spec::kClutchCentrifugalRpm, "6000");
    return t;
}

// Three plain arms (base 1.25, flag 1) between graph RPMs r0 and r1. With both flags false the
// report gives force in pounds; passing true twice, as the torque test does, gives torque.
ClutchComparison compare(const spec::SpecTable& t, double r0, double r1) {
    std::array<ArmLines, 3> arms{arm("1.25", "1"), arm("1.25", "1"), arm("1.25", "1")};
    return makeComparison(t, arms, false, false, r0, r1, nullptr);
}

} // namespace

TEST(CentrifugalClutch, ArmCoefficients) {
    struct Case {
        const char* name;
        ArmLines arm;
        SetupValues v;
        double c1, c2;
    };
    const Case cases[] = {
        {"plain arm", arm("1.25", "1"), testData(4, 5000, 400, 600, 20), 0.000004, 0.0000001},
        {"flag 0 ignores the correction lines", arm("1.25", "0", "999", "999", "999", "999"),
         testData(4, 5000, 400, 600, 20, 1.0), 0.000004, 0.0000001},
        {"no arms", arm("1.25", "1"), testData(0, 5000, 400, 600, 20), 0, 0},
        {"no weight added", arm("1.25", "1"), testData(4, 5000, 400, 600, 0), 0, 0},
        {"no RPM", arm("1.25", "1"), testData(4, 0, 400, 600, 20), 0, 0},
        // Base 1.25 above a 1.20 ring: lines 4 and 5 per inch, d = .05.
        {"base above ring", arm("1.25", "-1", "200", "100", "-100", "-40"),
         testData(4, 5000, 400, 600, 20, 1.20), 410.0 / 25e6 / 4, 205.0 / 25e6 / 4 / 20},
        // Ring 1.35 above the base: lines 6 and 7, d = .10.
        {"base below ring", arm("1.25", "-1", "200", "100", "-100", "-40"),
         testData(4, 5000, 400, 600, 20, 1.35), 390.0 / 25e6 / 4, 196.0 / 25e6 / 4 / 20},
        {"ring at the base", arm("1.25", "-1", "200", "100", "-100", "-40"),
         testData(4, 5000, 400, 600, 20, 1.25), 0.000004, 0.0000001},
    };
    for (const auto& c : cases) {
        const ClutchCoefficients got = clutchCoefficients(c.arm, c.v);
        EXPECT_NEAR(got.c1, c.c1, 1e-15) << c.name;
        EXPECT_NEAR(got.c2, c.c2, 1e-17) << c.name;
    }
}

TEST(CentrifugalClutch, ForceCurveAndItsSpan) {
    const ClutchComparison c = compare(oneSetup(), 500, 1200);
    // F(n) = 300 + 4 n^2 (10 x .0000001 + .000004) = 300 + .00002 n^2.
    EXPECT_NEAR(c.valueAt(1, 6000), 1020, 1e-9);
    EXPECT_NEAR(c.valueAt(1, 0), 300, 1e-9);

    struct Span {
        double r0, r1, start, end;
    };
    // Equal ends open into a 1000 RPM span. An asked end can come out higher (1200 to 1500) or
    // lower (8000 to 7999, 3001 to 3000).
    for (const Span s : {Span{500, 1200, 500, 1500}, Span{0, 8000, 0, 7999}, Span{2000, 3001, 2000, 3000},
                         Span{3000, 3000, 3000, 4000}}) {
        const RpmSpan got = clutchGraphSpan(s.r0, s.r1);
        EXPECT_EQ(got.start, s.start) << s.r0 << " " << s.r1;
        EXPECT_EQ(got.end, s.end) << s.r0 << " " << s.r1;
    }
    // 15 evenly spaced RPMs over the span: from 500 to 1500 the step is 1000 / 14, so index 7
    // lands on the middle, 1000.
    const auto rpms = clutchGraphRpms(clutchGraphSpan(500, 1200));
    ASSERT_EQ(rpms.size(), 15u);
    EXPECT_EQ(rpms.front(), 500);
    EXPECT_NEAR(rpms.back(), 1500, 1e-9);
    EXPECT_NEAR(rpms[7], 1000, 1e-9);
}

// With base 1.25 a ring .05 off either way counts as off, while 1.28, exactly three hundredths
// above, still counts as in place.
TEST(CentrifugalClutch, RingHeightIsOffBeyondThreeHundredths) {
    const ArmLines a = arm("1.25", "-1");
    EXPECT_TRUE(ringHeightOff(a, 1.30));
    EXPECT_TRUE(ringHeightOff(a, 1.20));
    EXPECT_FALSE(ringHeightOff(a, 1.27));
    EXPECT_FALSE(ringHeightOff(a, 1.28));
    EXPECT_FALSE(ringHeightOff(a, 1.25));
}

TEST(CentrifugalClutch, StoreTurnsTheSetUpInUseIntoClutchSpecs) {
    struct Case {
        const char* name;
        const char* spec8;
        double r1;
        const char* arms;
        const char* force7;
        const char* stored8;
    };
    // The stored force is the set-up's centrifugal force at the reference RPM: 4 x 6000² x (10 x
    // .0000001 + .000004) = 720. A blank reference takes the ending graph RPM, 7000, giving 980. A
    // 0 reference with no ending RPM falls back to 6000. One arm at 1000 RPM gives 5, written
    // "5.0".
    const Case cases[] = {
        {"reference RPM given", "6000", 8000, "4", "720", "6000"},
        {"no reference RPM: the ending graph RPM", "", 7000, "4", "980", "7000"},
        {"no reference RPM and no ending RPM", "0", 0, "4", "720", "6000"},
        {"a small force keeps a decimal", "1000", 8000, "1", "5.0", "1000"},
    };
    for (const auto& c : cases) {
        spec::SpecTable t = oneSetup();
        t.set(spec::kClutchCentrifugalRpm, c.spec8);
        t.set(spec::setupValue(1, spec::kSetupArmCount), c.arms);
        t.set(spec::kCentrifugalSetupInUse, "1");
        const ClutchComparison cmp = compare(t, 0, c.r1);
        EXPECT_FALSE(setupNotReadyQuestion(cmp, t)) << c.name;
        storeSetupIntoClutch(t, cmp);
        EXPECT_EQ(t.get(spec::kClutchCentrifugalForce), c.force7) << c.name;
        EXPECT_EQ(t.get(spec::kClutchCentrifugalRpm), c.stored8) << c.name;
        EXPECT_EQ(t.get(spec::kClutchStaticForce), "300") << c.name;
        EXPECT_EQ(t.get(spec::kLaunchDevice), "5") << c.name;
        EXPECT_EQ(t.get(spec::kLaunchExampleName), "Ex Clutch:  Use Centrifugal Details") << c.name;
        EXPECT_EQ(t.get(spec::kLaunchExampleFlag), "1") << c.name;
    }

    // No set-up in use: the clutch is the user's own again and the example name goes.
    spec::SpecTable t = oneSetup();
    // Leftovers of an earlier store. With no set-up in use, the launch device returns to 1 and the
    // example name and flag are cleared, but the centrifugal force cell is kept.
    t.set(spec::kLaunchDevice, "5");
    t.set(spec::kLaunchExampleName, "Ex Clutch:  Use Centrifugal Details");
    t.set(spec::kLaunchExampleFlag, "1");
    t.set(spec::kClutchCentrifugalForce, "123");
    t.set(spec::kCentrifugalSetupInUse, "0");
    storeSetupIntoClutch(t, compare(t, 0, 8000));
    EXPECT_EQ(t.get(spec::kLaunchDevice), "1");
    EXPECT_EQ(t.get(spec::kLaunchExampleName), "");
    EXPECT_EQ(t.get(spec::kLaunchExampleFlag), "");
    EXPECT_EQ(t.get(spec::kClutchCentrifugalForce), "123");
}

TEST(CentrifugalClutch, UnreadySetUpInUseIsQuestioned) {
    struct Case {
        const char* name;
        int blankOffset; // -1 none
    };
    // Blanking any one of these cells leaves the set-up unready. The question is asked only while
    // that set-up is in use.
    for (const Case c : {Case{"static force blank", spec::kSetupStaticForce},
                         Case{"no test RPM: no coefficients", spec::kSetupTestRpm},
                         Case{"no weight added: c2 is 0", spec::kSetupTestWeightAdded}}) {
        spec::SpecTable t = oneSetup();
        t.set(spec::setupValue(1, c.blankOffset), "");
        t.set(spec::kCentrifugalSetupInUse, "1");
        const auto q = setupNotReadyQuestion(compare(t, 0, 8000), t);
        ASSERT_TRUE(q) << c.name;
        EXPECT_EQ(q->title, "Use Specs for Clutch #1?");
        EXPECT_EQ(q->text, "You have selected to use specs for Clutch #1, but some of its specs do not seem "
                           "to be set yet.\r\rDo you still want to use it?");
        EXPECT_EQ(q->buttons, base::Buttons::YesNo);
        EXPECT_EQ(q->defaultButton, 2);
        t.set(spec::kCentrifugalSetupInUse, "0");
        EXPECT_FALSE(setupNotReadyQuestion(compare(t, 0, 8000), t)) << c.name;
    }
}

TEST(CentrifugalClutch, ReportText) {
    spec::SpecTable t = oneSetup();
    const ClutchComparison c = compare(t, 1100, 3001);
    // 250-RPM steps from 1100 rounded down to 1000, to 3000; F = 300 + .00002 n^2, all above 150: whole lbs.
    const std::string expected = "Launchwise 'Pro' v2.0\r\n"
                                 "\r\n"
                                 "Report of Force in pounds at various RPMs.\r\n"
                                 "\r\n"
                                 "Clutch 1 Comment: Test arm\r\n"
                                 "\r\n"
                                 "  RPM      Clutch 1   \r\n"
                                 "\r\n"
                                 "1000       320        \r\n"
                                 "1250       331        \r\n"
                                 "1500       345        \r\n"
                                 "1750       361        \r\n"
                                 "2000       380        \r\n"
                                 "2250       401        \r\n"
                                 "2500       425        \r\n"
                                 "2750       451        \r\n"
                                 "3000       480        \r\n";
    EXPECT_EQ(clutchReportText(c, 250), expected);

    // The end is rounded up to a whole step: 3000 / 1000 + .9 gives 3 steps, 2999 the same.
    const ClutchTable table = clutchTable(compare(t, 0, 3000), 1000);
    EXPECT_EQ(table.rpms, (std::vector<double>{0, 1000, 2000, 3000}));

    struct Pattern {
        double largest;
        const char* pattern;
    };
    // The largest value picks the format, seven characters wide: below 50 two decimals, from 50 to
    // below 150 one decimal, from 150 whole pounds.
    for (const Pattern p :
         {Pattern{49.9, "####.00"}, Pattern{50, "####.0"}, Pattern{149.9, "####.0"}, Pattern{150, "######0"}})
        EXPECT_EQ(clutchValuePattern(p.largest), p.pattern) << p.largest;
}

// Set-up 2 is set-up 1 with 2000 lb of static force.
TEST(CentrifugalClutch, ReportWithEngineTorqueAndLockUp) {
    spec::SpecTable t = oneSetup();
    t.set(spec::kCentrifugalSetupCount, "1");
    for (int o = 0; o <= 8; ++o)
        t.set(spec::setupValue(2, o), t.get(spec::setupValue(1, o)));
    t.set(spec::setupValue(2, spec::kSetupStaticForce), "2000");
    // A clutch of 10.5 in discs, 7 in inside, 2 discs, friction .3: .4375 ft-lb per lb of plate force.
    t.set(spec::kLaunchDevice, "1");
    t.set(spec::kClutchType, "2");
    t.set(spec::kClutchDiameter, "10.5");
    t.set(spec::kClutchDiscCount, "2");
    t.set(spec::kClutchInsideDiameter, "7");
    t.set(spec::kClutchFriction, ".3");
    std::array<ArmLines, 3> arms{arm("1.25", "1"), arm("1.25", "1"), arm("1.25", "1")};
    // With both flags true the report is in torque and adds the engine column and the lock-up row
    // once an engine curve is attached.
    ClutchComparison c = makeComparison(t, arms, true, true, 1000, 8000, nullptr);
    EXPECT_NEAR(c.torquePerLb, 2 * (10.5 + 7) / 2 / 24 * 0.3 * 2, 1e-12);
    const auto build = buildFromTable(
        test::curveTable({{"2000", "300", "114"}, {"4000", "400", "305"}, {"6000", "350", "400"}}), 1.0);
    ASSERT_TRUE(build.ok);
    c.engine = MenuCurve{build.curve, 1.0};

    const std::string text = clutchReportText(c, 1000);
    const auto lines = test::split(text, '\n');
    EXPECT_EQ(lines[2], "Report of Torque in ft lbs at various RPMs.\r");
    EXPECT_EQ(lines[7], "  RPM      Clutch 1   Clutch 2   Eng Torque\r");
    // From the curve's first RPM (2000) to its last (6000), lower than the graph's end.
    EXPECT_EQ(lines[9].substr(0, 11), "2000       ");
    EXPECT_EQ(lines[13].substr(0, 11), "6000       ");
    // Set-up 1 at 2000: (300 + .00002 x 4e6) x .4375 = 166.25; its engine torque 300.
    EXPECT_EQ(lines[9], "2000       166        910        300\r");
    EXPECT_EQ(lines[14], "\r");
    // Set-up 1 slips up to where 4 arms catch the curve; set-up 2's springs alone hold the engine.
    const std::string lockUp = lines[15];
    EXPECT_EQ(lockUp.substr(0, 11), "  LockUp   ");
    // The lock-up row pads lockUpText to 11 characters per set-up. Set-up 2's springs alone give
    // 2000 x .4375 = 875 ft-lb, above every torque in the curve (at most 400), so its cell reads
    // "0".
    const ClutchSlipRpm first = lockUpRpm(c.capacity(1), c.engine->curve);
    EXPECT_GT(first.rpm, 2000);
    EXPECT_EQ(lockUp, "  LockUp   " + lockUpText(first) + std::string(11 - lockUpText(first).size(), ' ') +
                          "0          \r");
}

// RPMs are rounded to whole numbers (5234.4 to 5234). A negative RPM, as the slip scan gives when
// the clutch slips even at the top of the curve, prints as " +" and its size. The no-slip flag
// prints 0 whatever the RPM.
TEST(CentrifugalClutch, LockUpTexts) {
    EXPECT_EQ(lockUpText({5234.4, 0}), "5234");
    EXPECT_EQ(lockUpText({-6500, 0}), " +6500");
    EXPECT_EQ(lockUpText({1000, kNoClutchSlip}), "0");
}

// Without a comment the series is named by its number. With one, the number, a parenthesis and the
// comment's first 15 characters are used.
TEST(CentrifugalClutch, BigGraphSeriesNames) {
    EXPECT_EQ(bigGraphSeriesName(2, ""), "Clutch 2");
    EXPECT_EQ(bigGraphSeriesName(1, "Six arms, 20 grams each, heavy plate"), " 1) Six arms, 20 gr");
}

// 300 lb of springs give 300 x .4375 = 131 ft-lb, below the engine's torque, so the search must
// add centrifugal force to move the lock-up.
TEST(CentrifugalClutch, ForceSearchAimsTheLockUpAtTheWantedRpm) {
    spec::SpecTable t;
    t.set(spec::kLaunchDevice, "1");
    t.set(spec::kClutchType, "2");
    t.set(spec::kClutchDiameter, "10.5");
    t.set(spec::kClutchStaticForce, "300");
    t.set(spec::kClutchDiscCount, "2");
    t.set(spec::kClutchInsideDiameter, "7");
    t.set(spec::kClutchFriction, ".3");
    t.set(spec::kClutchCentrifugalRpm, "6000");
    const spec::PowerCurveTable table =
        test::curveTable({{"2000", "300", "114"}, {"4000", "400", "305"}, {"6000", "350", "400"}});
    const auto build = buildFromTable(table, 1.0);
    ASSERT_TRUE(build.ok);
    const MenuCurve curve{build.curve, 1.0};
    const StallContext ctx{t, table, 0};

    struct Case {
        const char* name;
        const char* startForce;
        double wanted;
    };
    for (const Case c :
         {Case{"from the menu's force", "100", 5000}, Case{"from a force of nothing", "0", 4500},
          Case{"far too strong to begin with", "9000", 5500}}) {
        t.set(spec::kClutchCentrifugalForce, c.startForce);
        int trials = 0;
        // The callback runs once per trial; here it only counts. An empty callback is accepted, as
        // the springs case shows.
        const ForceSearchResult r =
            searchCentrifugalForce(ctx, curve, c.wanted, [&](const ForceSearchTrial&) { ++trials; });
        EXPECT_FALSE(r.staticEnough) << c.name;
        EXPECT_GT(trials, 0) << c.name;
        EXPECT_GT(base::val(r.force), 0) << c.name;
        EXPECT_NEAR(r.rpm, c.wanted, 100) << c.name;
        // The force found gives that lock-up in the run's own clutch model.
        spec::SpecTable check = t;
        check.set(spec::kClutchCentrifugalForce, r.force);
        const auto got = lockUpRpm(clutchCapacity(clutchSpecsFrom(check), {}, false, false), curve.curve);
        EXPECT_EQ(std::fabs(got.rpm), r.rpm) << c.name;
        EXPECT_EQ(t.get(spec::kClutchCentrifugalForce), c.startForce) << "the table is left alone";
    }

    // 2000 x .4375 = 875 ft-lb of static capacity outlasts the curve, so the springs are enough
    // and no force, "0", is needed.
    t.set(spec::kClutchStaticForce, "2000");
    const ForceSearchResult springs = searchCentrifugalForce(ctx, curve, 4000, {});
    EXPECT_TRUE(springs.staticEnough);
    EXPECT_EQ(springs.force, "0");

    // Messages round the lock-up RPM (4987.6 to 4988) and keep the force text as given.
    EXPECT_EQ(forceSearchTrialText({3, "250.5", 4987.6}),
              "Please Wait:  Trial #3\r\rForce 250.5\r\rLock Up RPM 4988");
    EXPECT_EQ(keepForceQuestion({"250.5", 4987.6, false}).text,
              "The program found a Centrifugal Force of 250.5 lbs gives a Lock Up RPM of 4988 RPM.  Do you "
              "want to keep this new Centrifugal Force?");
    EXPECT_EQ(lockUpOutsideCurvePrompt(2000, 6000).text,
              "The Engine Power Curve data starts at 2000 RPM and goes to 6000 RPM.  Enter a Lock UP RPM "
              "between these RPMs.");
}

TEST(CentrifugalClutch, SetUpCountsFromDamagedCells) {
    struct Case {
        const char* count;
        const char* inUse;
        int setups, used;
    };
    // The count cell holds extra set-ups: three at most in all, and blank, unreadable, negative or
    // 1E+38 gives one. The in-use cell gives 1 to 3 (2.5 gives 2), and 0, meaning none, for blank,
    // negative, above 3 or 1E+38.
    for (const Case c :
         {Case{"0", "1", 1, 1}, Case{"2", "3", 3, 3}, Case{"", "", 1, 0}, Case{"1E+38", "1E+38", 1, 0},
          Case{"-5", "-1", 1, 0}, Case{"7", "4", 3, 0}, Case{"abc", "2.5", 1, 2}}) {
        spec::SpecTable t;
        t.set(spec::kCentrifugalSetupCount, c.count);
        t.set(spec::kCentrifugalSetupInUse, c.inUse);
        EXPECT_EQ(setupsCompared(t), c.setups) << c.count;
        EXPECT_EQ(setupInUse(t), c.used) << c.inUse;
    }
}
