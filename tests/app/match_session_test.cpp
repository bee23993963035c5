// The match on the current vehicle: whatever way it ends without "keep" (Cancel, a failed run, Return to Old
// Specs), the vehicle file, the working copy and the session are as they were, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/match_session.h"
#include "app/program_folder.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/vehicle_document.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "predict/match_forms.h"
#include "sim/run_loop.h"
#include "support/test_support.h"

namespace lw::app {
namespace {

struct Garage {
    test::TempDir home;
    Session session;
    base::LoggingPrompter prompter;
    std::filesystem::path vehicle;

    Garage() {
        installDeliveredData(test::deliveredData(), home.path());
        session.programFolder = home.path();
        startUp(session, prompter);
        vehicle = home.path() / "LWPFiles" / "My-Cars" / "MUSCLE70";
        std::filesystem::copy_file(test::deliveredData() / "LWPFiles" / "EXAMPLES" / "MUSCLE70", vehicle);
        EXPECT_TRUE(
            readVehicleFile(session, prompter, files::FileKind::Vehicle, ReadMode::ChosenFile, vehicle));
        EXPECT_TRUE(saveVehicleFile(session, prompter, files::FileKind::Vehicle, SaveMode::WorkingCopy).ok);
        // The slip the car runs, 3 % slower: a match that changes specs on its way.
        const sim::RunResult r = sim::runOnce(session.specs, session.curveTable, sim::RunContext{});
        predict::MatchEntries e;
        e.sixtyFtS = r.summary.sixtyFtS * 1.03;
        e.finishMph = r.summary.mph * 0.97;
        e.finishGear = static_cast<int>(r.trace.value(std::min(r.code, sim::kTraceLastRow), sim::kColGear));
        e.stallRpm = predict::matchLaunchRpm(r, session.specs);
        predict::storeMatchEntries(session.specs, e);
        session.specsChanged = true; // unsaved edits before the match stay unsaved after it
    }
    std::string bytes(const std::filesystem::path& p) const {
        return base::readBytes(p).value_or("(missing)");
    }
    std::filesystem::path workingCopy() const { return files::workingCopyPath(session.programFolder); }
};

TEST(MatchSession, EndingsThatRestoreLeaveEveryByteAsItWas) {
    enum class End { CancelAfterThreeRuns, RunFailsOnThird, ReturnToOldSpecs };
    for (End end : {End::CancelAfterThreeRuns, End::RunFailsOnThird, End::ReturnToOldSpecs}) {
        SCOPED_TRACE(static_cast<int>(end));
        Garage g;
        const spec::SpecTable specs = g.session.specs;
        const spec::PowerCurveTable curve = g.session.curveTable;
        MatchHooks hooks;
        int runs = 0;
        hooks.run = [&](const spec::SpecTable& s, const spec::PowerCurveTable& t, const sim::RunContext& c,
                        sim::RunObserver* o) {
            ++runs;
            if (end == End::RunFailsOnThird && runs == 3) return sim::RunResult{};
            return sim::runOnce(s, t, c, o);
        };
        hooks.stopped = [&] { return end == End::CancelAfterThreeRuns && runs >= 3; };
        bool shown = false;
        hooks.choose = [&](const predict::MatchReport&) { return !(shown = true); };
        // What the match's own save of the working copy leaves: the specs as they stand.
        const MatchSessionOutcome out = matchOnSession(g.session, g.prompter, hooks);
        const std::string savedCopy = g.bytes(g.workingCopy());
        const std::string vehicleBytes = g.bytes(g.vehicle);

        EXPECT_EQ(out.state, predict::MatchState::Restore);
        EXPECT_EQ(shown, end == End::ReturnToOldSpecs);
        EXPECT_GE(runs, 3);
        EXPECT_TRUE(g.session.specs == specs);
        EXPECT_TRUE(g.session.curveTable == curve);
        EXPECT_TRUE(g.session.specsChanged);
        // Written again from the restored session, the working copy is the same file.
        ASSERT_TRUE(
            saveVehicleFile(g.session, g.prompter, files::FileKind::Vehicle, SaveMode::WorkingCopy).ok);
        EXPECT_EQ(g.bytes(g.workingCopy()), savedCopy);
        EXPECT_EQ(g.bytes(g.vehicle), vehicleBytes);
        EXPECT_EQ(vehicleBytes, g.bytes(test::deliveredData() / "LWPFiles" / "EXAMPLES" / "MUSCLE70"));
    }
}

TEST(MatchSession, KeepChangesTheSpecsButNoFile) {
    Garage g;
    const spec::SpecTable specs = g.session.specs;
    MatchHooks hooks;
    const std::string before = g.bytes(g.vehicle);
    const MatchSessionOutcome out = matchOnSession(g.session, g.prompter, hooks);
    const std::string savedCopy = g.bytes(g.workingCopy());
    ASSERT_EQ(out.state, predict::MatchState::Keep);
    EXPECT_FALSE(g.session.specs == specs);
    EXPECT_TRUE(g.session.specsChanged);
    EXPECT_EQ(g.bytes(g.vehicle), before);
    EXPECT_EQ(g.bytes(g.workingCopy()), savedCopy) << "no trial run writes the working copy";
    EXPECT_LT(g.session.specs.value(1, 4), specs.value(1, 4)) << "a slower car has less power";
}

} // namespace
} // namespace lw::app
