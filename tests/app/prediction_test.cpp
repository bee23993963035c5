/*
 * Tests dial-in and throttle-stop predictions run from a session, and saving and reopening their
 * spec files. The fixture fills both prediction menus with two past runs and a coming run. Their
 * temperatures are 60, 70 and 90 degrees, so the temperatures the stub receives show which column
 * ran. The simulation is replaced by a stub that logs the weather override's temperature and
 * returns a result built from it. History records and working-copy saves go through
 * CalcPersistence hooks that only count calls.
 */
#include "app/prediction.h"

#include <gtest/gtest.h>

#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/text_number.h"
#include "support/test_support.h"

namespace lw::app {
namespace {

using predict::Column;
using predict::PredictionKind;
constexpr int kTs = spec::kMenuThrottleStop;
constexpr int kDi = spec::kMenuDialIn;

// A session whose specs pass the run's checks, and a run whose ET follows the air temperature it is given,
// so each column's weather visibly reaches its run.
struct SessionPrediction : ::testing::Test {
    test::TempDir home;
    Session session;
    test::ScriptedPrompter prompter;
    // Counts the history records the hook was asked to save.
    int records = 0;
    // The temperature each stub run received, in call order.
    std::vector<double> temperatures;

    void SetUp() override {
        session.programFolder = home.path();
        session.current.vehiclePath = home.path() / "LWPFiles" / "My-Cars" / "STREET";
        auto& t = session.specs;
        t.set(spec::kMenuEngine, 0, "0");
        t.set(spec::kMenuEngine, 1, "350");
        t.set(spec::kMenuEngine, 4, "300");
        t.set(spec::kMenuEngine, 5, "5000");
        t.set(spec::kMenuTransmission, 0, "0");
        t.set(spec::kMenuTransmission, 12, "2.5");
        t.set(spec::kMenuTransmission, 13, "1.6");
        t.set(spec::kMenuTransmission, 14, "1");
        t.set(spec::kMenuVehicle, 0, "3400");
        t.set(spec::kMenuConditions, 7, "0");
        // Both menus share one layout. Cells 0-8 hold the first past run and cells 20-28 the
        // second, with temperatures 60 and 70 at cells 1 and 21. Cells 9-14 hold the coming run's
        // weather, 90 at cell 10.
        for (int menu : {kTs, kDi}) {
            t.set(menu, 18, "0");
            const char* run1[] = {"29.92", "60", "40", "0", "", "0", "40", "1.5", "11.0"};
            const char* run2[] = {"29.92", "70", "40", "0", "", "0", "60", "1.5", "10.5"};
            for (int i = 0; i < 9; ++i) {
                t.set(menu, i, run1[i]);
                t.set(menu, 20 + i, run2[i]);
            }
            const char* pred[] = {"29.92", "90", "40", "0", "", "0"};
            for (int i = 0; i < 6; ++i)
                t.set(menu, 9 + i, pred[i]);
            t.set(menu, 15, "0");
            t.set(menu, 19, "10.0");
            t.set(menu, 29, "2.5");
            t.set(menu, 30, "0");
        }
        t.set(kDi, 6, "");
    }

    PredictionRunOptions options(bool live) {
        PredictionRunOptions o;
        o.live = live;
        o.run = [this](const spec::SpecTable&, const spec::PowerCurveTable&, const sim::RunContext& ctx,
                       sim::RunObserver*) {
            // -1 marks a run given no weather override.
            const double temp = ctx.weatherOverride ? ctx.weatherOverride->temperatureF : -1;
            temperatures.push_back(temp);
            return test::temperatureRunResult(temp);
        };
        CalcPersistence p;
        p.saveHistoryRecord = [this](Session&, base::Prompter&, const results::HistoryEntry&,
                                     const std::string&) {
            ++records;
            // Returning true tells the driver that the record was saved, without writing anything.
            return true;
        };
        p.saveWorkingCopy = [](Session&, base::Prompter&) { return true; };
        o.persistence = p;
        return o;
    }
};

TEST_F(SessionPrediction, OnlyTheComingRunOfAnAskedPredictionEntersTheHistory) {
    struct Case {
        PredictionKind kind;
        bool live;
        std::vector<double> temps; // each column's run, in order
        int records;
    } cases[] = {
        {PredictionKind::DialIn, false, {60, 90}, 1},
        {PredictionKind::DialIn, true, {60, 90}, 0},
        {PredictionKind::ThrottleStop, false, {60, 90, 70}, 1},
        {PredictionKind::ThrottleStop, true, {60, 90, 70}, 0},
    };
    // Dial-in runs two columns and throttle-stop three, the second past run last. Only a
    // prediction that is not live writes a record, and it writes one.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " live " << c.live);
        records = 0;
        temperatures.clear();
        const auto out = runSessionPrediction(session, prompter, c.kind, options(c.live));
        EXPECT_TRUE(out.hasResult) << (prompter.texts().empty() ? "" : prompter.texts().back());
        EXPECT_EQ(temperatures, c.temps);
        EXPECT_EQ(records, c.records);
        // The text the session shows for the kind equals the text the run returned.
        EXPECT_EQ(shownPrediction(session, c.kind), out.text);
    }
}

TEST_F(SessionPrediction, OneRunThrottleStopFileReopensWithItsFactor) {
    // In one-run mode the save writes the result cell as "@" followed by the factor.
    session.specs.set(kTs, predict::specs::kFactor, "2.5");
    session.prediction.oneRun = true;
    // kindFileName returns the session's name by reference, so this assignment names the file.
    kindFileName(session, PredictionKind::ThrottleStop) = "ONERUN";
    ASSERT_TRUE(savePredictionFile(session, prompter, PredictionKind::ThrottleStop));
    EXPECT_EQ(session.specs.get(kTs, predict::specs::kResult), "@2.5");

    Session other;
    other.programFolder = home.path();
    ASSERT_TRUE(readVehicleFile(other, prompter, files::FileKind::ThrottleStop, ReadMode::ChosenFile,
                                kindFolder(session, files::FileKind::ThrottleStop) / "ONERUN"));
    // After the read, loadThrottleStopMode sets the session's one-run mode and factor from the
    // specs that were read.
    loadThrottleStopMode(other);
    EXPECT_TRUE(other.prediction.oneRun);
    EXPECT_EQ(other.specs.get(kTs, predict::specs::kFactor), "2.5");
    ASSERT_TRUE(other.prediction.factor);
    EXPECT_EQ(*other.prediction.factor, 2.5);

    // Saved in two-run mode, the set reopens in two-run mode.
    session.prediction.oneRun = false;
    // Saved again to the same name, overwriting the one-run file.
    ASSERT_TRUE(savePredictionFile(session, prompter, PredictionKind::ThrottleStop));
    ASSERT_TRUE(readVehicleFile(other, prompter, files::FileKind::ThrottleStop, ReadMode::ChosenFile,
                                kindFolder(session, files::FileKind::ThrottleStop) / "ONERUN"));
    loadThrottleStopMode(other);
    EXPECT_FALSE(other.prediction.oneRun);
}

TEST_F(SessionPrediction, SavingWithoutANameSaysSoAndWritesNothing) {
    // An empty name makes the save return false and show one message.
    kindFileName(session, PredictionKind::DialIn).clear();
    EXPECT_FALSE(savePredictionFile(session, prompter, PredictionKind::DialIn));
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"Current Name is blank.  Use 'Save As' to give these "
                                       "specs a name."});
}

} // namespace
} // namespace lw::app
