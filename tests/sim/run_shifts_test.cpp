#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/text_number.h"
#include "sim/run_loop.h"
#include "sim/run_test_vehicles.h"

using namespace lw::sim;
using lw::spec::kMenuConditions;
using lw::spec::kMenuDriving;
using lw::spec::kMenuTransmission;
using lw::spec::PowerCurveTable;
using lw::spec::SpecTable;

namespace {

RunResult run(const SpecTable& t, RunContext ctx = {}) {
    return runOnce(t, PowerCurveTable{}, ctx);
}

struct Shift {
    int pointRow = 0;      // last row in the old gear
    int completionRow = 0; // first row in the new gear with a plain gear number
    int from = 0;
};

// Shift-point and completion rows, found from the gear column (the old gear, then the new one).
std::vector<Shift> shifts(const RunResult& r) {
    std::vector<Shift> out;
    int lastPlainRow = 0, lastGear = 0;
    for (int i = 1; i <= r.code; ++i) {
        const TraceRow& row = r.trace.rows[static_cast<size_t>(i)];
        const std::string& g = row.text[kColGear];
        if (g == "RO" || g.find('-') != std::string::npos || !row.written) continue;
        const int gear = static_cast<int>(row.values[kColGear]);
        if (lastGear != 0 && gear == lastGear + 1) out.push_back({lastPlainRow, i, lastGear});
        lastGear = gear;
        lastPlainRow = i;
    }
    return out;
}

double timeOf(const RunResult& r, int row) {
    return r.trace.rows[static_cast<size_t>(row)].values[kColTime];
}

} // namespace

TEST(RunShifts, ManualShiftsAtTheShiftRpmAfterItsDuration) {
    const RunResult r = run(lw::test::streetCarManual()); // 0.4 s shifts at 5800
    ASSERT_GT(r.code, 0);
    const auto s = shifts(r);
    ASSERT_EQ(s.size(), 3u);
    for (const Shift& sh : s) {
        EXPECT_EQ(r.trace.rows[static_cast<size_t>(sh.pointRow)].text[kColEngineRpm], "5800");
        EXPECT_NEAR(timeOf(r, sh.completionRow) - timeOf(r, sh.pointRow), 0.4, 0.021) << sh.from;
    }
    EXPECT_EQ(r.trace.rows[static_cast<size_t>(r.code)].text[kColGear], " 4");
}

TEST(RunShifts, ARowRecordedDuringAShiftShowsBothGears) {
    // Rows every quarter second: some fall inside the 0.4 s shifts. The results screen's definition of
    // the Gear column describes exactly this: the shift point in the old gear at the shift RPM, the first
    // row while the shift is under way labelled with both gears, then the new gear.
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuConditions, 17, "1");
    t.set(kMenuConditions, 18, "1"); // seconds
    t.set(kMenuConditions, 19, "1");
    t.set(kMenuConditions, 20, "6");
    t.set(kMenuConditions, 21, ".25");
    const RunResult r = run(t);
    ASSERT_GT(r.code, 0);
    auto text = [&](int row, int column) { return r.trace.rows[static_cast<size_t>(row)].text[column]; };
    int labelled = 0;
    for (int i = 2; i <= r.code; ++i) {
        if (text(i, kColGear).find('-') == std::string::npos) continue;
        ++labelled;
        EXPECT_EQ(text(i, kColGear), " 1-2") << "the first labelled row belongs to the 1-2 shift";
        EXPECT_EQ(text(i - 1, kColGear), " 1") << "the shift point keeps the old gear";
        EXPECT_EQ(text(i - 1, kColEngineRpm), "5800") << "at the shift RPM";
        break;
    }
    EXPECT_EQ(labelled, 1);
}

TEST(RunShifts, PowerShiftChangesGearInTheSameStep) {
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuDriving, 7, "3"); // shift time 0
    const RunResult r = run(t);
    ASSERT_GT(r.code, 0);
    const auto s = shifts(r);
    ASSERT_FALSE(s.empty());
    for (const Shift& sh : s)
        EXPECT_DOUBLE_EQ(timeOf(r, sh.completionRow), timeOf(r, sh.pointRow)) << sh.from;
}

TEST(RunShifts, NextShiftWaitsForTheLockout) {
    // Close ratios and power shifts: each next shift RPM comes soon after the last completion row.
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuDriving, 7, "3");
    t.set(kMenuTransmission, 12, "1.30");
    t.set(kMenuTransmission, 13, "1.25");
    t.set(kMenuTransmission, 14, "1.20");
    t.set(kMenuTransmission, 15, "1.15");
    const RunResult r = run(t);
    ASSERT_GT(r.code, 0);
    const auto s = shifts(r);
    ASSERT_GE(s.size(), 2u);
    for (size_t i = 1; i < s.size(); ++i)
        EXPECT_GE(timeOf(r, s[i].pointRow) - timeOf(r, s[i - 1].completionRow), 0.3 - 1e-9) << i;
}

TEST(RunShifts, NoShiftOutOfTheLastGear) {
    SpecTable t = lw::test::streetCarManual();
    const char* ratios[] = {"3.2", "2.3", "1.7", "1.3", "1.05", "0"}; // five gears
    for (int g = 0; g < 6; ++g)
        t.set(kMenuTransmission, 12 + g, ratios[g]);
    for (int s = 10; s <= 14; ++s)
        t.set(kMenuDriving, s, "5000");
    const RunResult r = run(t);
    ASSERT_GT(r.code, 0);
    EXPECT_EQ(shifts(r).size(), 4u);
    EXPECT_EQ(r.trace.rows[static_cast<size_t>(r.code)].text[kColGear], " 5");
}

TEST(RunShifts, LockUpInSecondGearMakesTheConverterACoupling) {
    SpecTable t = lw::test::streetCarAutomatic();
    t.set(kMenuTransmission, 19, "1"); // gear 2 locked up
    const RunResult r = run(t);
    ASSERT_GT(r.code, 0);
    const auto s = shifts(r);
    ASSERT_GE(s.size(), 1u);
    EXPECT_DOUBLE_EQ(timeOf(r, s[0].completionRow), timeOf(r, s[0].pointRow)); // the 1-2 shift takes no time
    for (int i = s[0].completionRow + 1;
         i <= r.code && static_cast<int>(r.trace.rows[static_cast<size_t>(i)].values[kColGear]) == 2; ++i)
        EXPECT_EQ(r.trace.rows[static_cast<size_t>(i)].text[kColTorqueMult], "1.00") << i;
    // Third has no lock-up: the converter drives again and the car keeps pulling to the line.
    EXPECT_GT(r.summary.mph, 100);
    // Without lock-up the converter keeps slipping in second.
    const RunResult open = run(lw::test::streetCarAutomatic());
    ASSERT_GT(open.code, 0);
    const auto so = shifts(open);
    ASSERT_GE(so.size(), 1u);
    EXPECT_GT(timeOf(open, so[0].completionRow), timeOf(open, so[0].pointRow));
}

TEST(RunShifts, ProgramShiftPointsRunThrough) {
    for (SpecTable t : {lw::test::streetCarManual(), lw::test::streetCarAutomatic()}) {
        t.set(kMenuDriving, 9, "0");
        const RunResult r = run(t);
        ASSERT_GT(r.code, 0);
        for (const Shift& sh : shifts(r)) {
            const double rpm = r.trace.rows[static_cast<size_t>(sh.pointRow)].values[kColEngineRpm];
            EXPECT_GT(rpm, 4000) << sh.from;
            EXPECT_LE(rpm, r.summary.endRpm) << sh.from;
        }
    }
}

TEST(RunShifts, ShiftRowLiesAtTheCrossingWhereverTheStepsFall) {
    // A time window's row rewinds the run and so moves every later step. The shift row, found where the
    // engine reaches the shift RPM between two steps, must stay put; taken at the end of the step it would
    // move with the steps by up to one step (0.08 s here).
    const SpecTable plain = lw::test::streetCarManual();
    const RunResult ref = run(plain);
    ASSERT_GT(ref.code, 0);
    const auto refShifts = shifts(ref);
    ASSERT_FALSE(refShifts.empty());
    const TraceRow& refRow = ref.trace.rows[static_cast<size_t>(refShifts[0].pointRow)];
    EXPECT_EQ(refRow.values[kColEngineRpm], 5800);
    // The run goes on from the shift row: the 0.4 s shift ends exactly 0.4 s after it.
    for (const Shift& sh : refShifts)
        EXPECT_NEAR(timeOf(ref, sh.completionRow) - timeOf(ref, sh.pointRow), 0.4, 1e-9) << sh.from;

    for (double lead : {0.011, 0.023, 0.037, 0.052, 0.066, 0.079}) {
        SpecTable t = plain;
        const double at = refRow.values[kColTime] - lead;
        t.set(kMenuConditions, 17, "1"); // one window of the time kind, one row
        t.set(kMenuConditions, 18, "1");
        t.set(kMenuConditions, 19, lw::base::plain(at));
        t.set(kMenuConditions, 20, lw::base::plain(at + 0.001));
        t.set(kMenuConditions, 21, "1");
        const RunResult r = run(t);
        ASSERT_GT(r.code, 0) << lead;
        const auto s = shifts(r);
        ASSERT_FALSE(s.empty()) << lead;
        const TraceRow& row = r.trace.rows[static_cast<size_t>(s[0].pointRow)];
        EXPECT_NEAR(row.values[kColTime], refRow.values[kColTime], 0.01) << lead;
        EXPECT_NEAR(row.values[kColMph], refRow.values[kColMph], 0.05) << lead;
        EXPECT_NEAR(row.values[kColFeet], refRow.values[kColFeet], 0.5) << lead;
    }
}

TEST(RunShifts, LockoutAfterTheRolloutCountsOnTheRebasedClock) {
    // Timed power shifts: 1-2 before the rollout, 2-3 due at once but held until 0.3 s after the 1-2
    // completion row. The rollout restarts the clock in between; the lock-out must not restart with it.
    SpecTable t = lw::test::streetCarManual();
    t.set(kMenuDriving, 7, "3");
    t.set(kMenuDriving, 9, "2");
    t.set(kMenuDriving, 15, ".35");
    t.set(kMenuDriving, 16, ".4");
    t.set(kMenuDriving, 17, "8");
    t.set(kMenuConditions, 11, "4"); // a typed rollout of 30 inches, reached after the 1-2 shift
    t.set(kMenuConditions, 13, "30");
    for (bool fine : {false, true}) {
        RunContext ctx;
        ctx.extraDecimals = fine;
        const RunResult r = run(t, ctx);
        ASSERT_GT(r.code, 0) << fine;
        const auto s = shifts(r);
        ASSERT_GE(s.size(), 2u) << fine;
        int rollout = 0;
        for (int i = 1; i <= r.code && rollout == 0; ++i)
            if (r.trace.rows[static_cast<size_t>(i)].text[kColGear] == "RO") rollout = i;
        ASSERT_LT(s[0].completionRow, rollout) << fine;
        ASSERT_GT(s[1].pointRow, rollout) << fine;
        const double wait = lw::base::val(r.trace.cell(s[1].pointRow, kColTime)) -
                            lw::base::val(r.trace.cell(s[0].completionRow, kColTime));
        EXPECT_NEAR(wait, 0.3, 1e-9) << fine;
    }
}

TEST(RunShifts, TimedShiftsOnAConverterCarReleaseFromTheShiftRowRpm) {
    // Shift times and no shift RPMs: the release after each shift is figured from the engine RPM of the
    // shift row. Figured from the empty cells (read as "never", 100000) it would drive the engine far past
    // the end of its curve.
    // The driver launches, so too much torque after a shift shows as spinning tires.
    SpecTable t = lw::test::streetCarAutomatic();
    t.set(kMenuDriving, 0, "1");
    t.set(kMenuDriving, 3, "100");
    t.set(kMenuDriving, 4, "100");
    t.set(kMenuDriving, 9, "2");
    for (int s = 10; s <= 14; ++s)
        t.set(kMenuDriving, s, "");
    for (const auto& [first, second] : {std::pair{"2.5", "6"}, std::pair{".5", "1"}}) {
        t.set(kMenuDriving, 15, first);
        t.set(kMenuDriving, 16, second);
        const RunResult r = run(t);
        ASSERT_GT(r.code, 0) << first;
        EXPECT_EQ(shifts(r).size(), 2u) << first;
        for (int i = 1; i <= r.code; ++i)
            EXPECT_LE(r.trace.rows[static_cast<size_t>(i)].values[kColEngineRpm], r.summary.endRpm)
                << first << " row " << i;
    }
}
