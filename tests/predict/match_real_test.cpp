// The match search with the real simulation over every delivered example: its own simulated slip is found
// again at once, a slip 3 % off is reached within the pass limit, and a slip no car can make ends with the
// program's message instead of running on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_io.h"
#include "base/text_number.h"
#include "files/vehicle_file.h"
#include "predict/match_forms.h"
#include "predict/match_trial.h"
#include "sim/run_loop.h"
#include "support/test_support.h"

namespace lw::predict {
namespace {

std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(test::deliveredData() / "LWPFiles" / "EXAMPLES"))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

files::VehicleFileContent example(const std::string& name) {
    files::VehicleFileContent c;
    const auto bytes = base::readBytes(test::deliveredData() / "LWPFiles" / "EXAMPLES" / name);
    EXPECT_TRUE(bytes);
    if (bytes) {
        EXPECT_NE(files::parseVehicleFile(*bytes, files::FileKind::Vehicle, false, c),
                  files::ParseStatus::Rejected);
    }
    return c;
}

// The slip the vehicle itself runs, as a racer would copy it from the time slip and the tachometer.
MatchEntries ownSlip(const files::VehicleFileContent& c) {
    const sim::RunResult r = sim::runOnce(c.cells, c.curve, sim::RunContext{});
    EXPECT_GT(r.code, 0);
    const int last = std::min(r.code, sim::kTraceLastRow);
    MatchEntries e;
    e.raceIndex = c.cells.value(6, 7) == 1 ? 1 : 0;
    e.sixtyFtS = std::round(r.summary.sixtyFtS * 1000) / 1000;
    e.finishMph = std::round(r.summary.mph * 100) / 100;
    e.finishRpm = std::round(r.trace.value(last, sim::kColEngineRpm));
    e.finishGear = static_cast<int>(r.trace.value(last, sim::kColGear));
    e.stallRpm = std::round(matchLaunchRpm(r, c.cells));
    return e;
}

// Says No to more accuracy and the default to everything else, keeping the texts.
class NoToMoreAccuracy : public base::Prompter {
public:
    base::Answer ask(const base::Prompt& p) override {
        texts.push_back(p.text);
        return p.text == kAccuracyQuestion ? base::Answer::No : base::defaultAnswer(p);
    }
    std::string input(const base::InputPrompt& p) override { return p.defaultText; }
    std::vector<std::string> texts;
};

struct Matched {
    MatchOutcome outcome;
    spec::SpecTable specs;
    NoToMoreAccuracy racer;
};

Matched matchExample(const files::VehicleFileContent& c, const MatchEntries& e) {
    Matched m;
    m.specs = c.cells;
    spec::PowerCurveTable table = c.curve;
    storeMatchEntries(m.specs, e);
    m.outcome = runMatch(m.specs, table, m.racer, MatchLoop{});
    return m;
}

class MatchExample : public ::testing::TestWithParam<std::string> {};

TEST_P(MatchExample, OwnSlipIsFoundAgainWithinTenPasses) {
    const files::VehicleFileContent c = example(GetParam());
    const MatchEntries e = ownSlip(c);
    const Matched m = matchExample(c, e);
    ASSERT_EQ(m.outcome.state, MatchState::Keep) << ::testing::PrintToString(m.racer.texts);
    const MatchReport& r = m.outcome.report;
    EXPECT_TRUE(r.note.empty());
    EXPECT_NEAR(r.mph / e.finishMph, 1, 0.01);
    EXPECT_NEAR(r.sixtyFtS / e.sixtyFtS, 1, 0.02);
    // A car that finishes well under its power peak has the peak brought down to its finish RPM by design;
    // every other one is found again at once with nothing changed.
    const double peakRpm = matchCurve(c.cells, c.curve).curve.rpmAtPeakHp;
    if (e.finishRpm < 0.95 * peakRpm) return;
    EXPECT_LE(r.passes, 10);
    EXPECT_NEAR(r.newPeakHp / r.oldPeakHp, 1, 0.01);
    EXPECT_NEAR(base::val(r.newTraction), base::val(r.oldTraction), 0.5);
    EXPECT_EQ(r.newConstruction, r.oldConstruction);
    EXPECT_NEAR(base::val(r.newDiameter) / base::val(r.oldDiameter), 1, 0.01);
}

TEST_P(MatchExample, SlipThreePercentOffIsReachedWithinThePassLimit) {
    const files::VehicleFileContent c = example(GetParam());
    MatchEntries e = ownSlip(c);
    e.finishMph *= 0.97;
    e.sixtyFtS *= 1.03;
    const Matched m = matchExample(c, e);
    ASSERT_EQ(m.outcome.state, MatchState::Keep) << ::testing::PrintToString(m.racer.texts);
    const MatchReport& r = m.outcome.report;
    EXPECT_TRUE(r.note.empty()) << "finished before the pass limit, in " << r.passes << " passes";
    EXPECT_NEAR(r.mph / e.finishMph, 1, 0.01);
    EXPECT_LT(r.newPeakHp, r.oldPeakHp);
}

INSTANTIATE_TEST_SUITE_P(Examples, MatchExample, ::testing::ValuesIn(exampleNames()),
                         [](const auto& info) { return info.param; });

TEST(MatchPeaks, AMovedPeakKeepsTheTorquePeakConsistentWithThePeakHp) {
    // A peak torque and HP engine that must pull to a higher finish RPM gets its peaks moved up. The torque
    // peak moved with them must not make more power than the peak HP, nor sit above its RPM: the run's own
    // check would warn about the matched engine.
    for (const char* name : {"MUSCLE70", "BRACKET", "PICKUP"}) {
        SCOPED_TRACE(name);
        const files::VehicleFileContent c = example(name);
        ASSERT_EQ(c.cells.get(spec::kMenuEngine, 0), "1");
        MatchEntries e = ownSlip(c);
        e.finishRpm *= 1.3;
        e.finishMph *= 1.05;
        const Matched m = matchExample(c, e);
        ASSERT_GT(m.outcome.runs, 1);
        // What the run's check compares: the curve the run builds from the matched cells.
        const spec::SpecTable& t = m.specs;
        EXPECT_LE(t.value(spec::kMenuEngine, 3), t.value(spec::kMenuEngine, 5));
        const sim::PowerCurveBuild b = matchCurve(t, c.curve);
        ASSERT_TRUE(b.ok);
        const sim::PowerCurve& curve = b.curve;
        EXPECT_LE(curve.peakTorque * curve.rpmAtPeakTorque / 5252, curve.peakHp)
            << curve.peakTorque << " ft lbs at " << curve.rpmAtPeakTorque << " RPM";
    }
}

TEST(MatchImpossible, SlipNoCarCanMakeEndsWithTheMessage) {
    // A quarter mile at walking pace asks for almost no power: the runs grow past 100 s and the search gives
    // up with its message; the caller puts the specs back.
    const files::VehicleFileContent c = example("MUSCLE70");
    MatchEntries e = ownSlip(c);
    e.finishMph = 4;
    const Matched m = matchExample(c, e);
    EXPECT_EQ(m.outcome.state, MatchState::Restore);
    EXPECT_LE(m.outcome.runs, 100);
    ASSERT_FALSE(m.racer.texts.empty());
    EXPECT_EQ(m.racer.texts.back(), hardTimeText());
}

} // namespace
} // namespace lw::predict
