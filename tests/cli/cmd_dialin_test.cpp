// The dialin and throttle-stop commands: a saved set predicted for the program folder's vehicle with the real
// simulation, and the refusals.
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/prediction.h"
#include "app/program_folder.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "cli/cli.h"
#include "support/prediction_set.h"
#include "support/test_support.h"

namespace lw::cli {
int cmdDialIn(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
              std::ostream& err);
int cmdThrottleStop(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                    std::ostream& err);

namespace {

using predict::PredictionKind;

struct PredictCommand : ::testing::Test {
    test::TempDir home;
    std::ostringstream out, err;

    // Saves a set into the program folder: both previous runs and the coming run in one weather, so the
    // simulation's change is none and the prediction follows from the typed runs alone.
    std::string saveSet(PredictionKind kind, const std::string& name, bool oneRun = false,
                        const std::function<void(spec::SpecTable&)>& edit = {}) {
        app::Session s;
        s.programFolder = app::prepareProgramFolder(home.path().string());
        const int m = predict::menuOf(kind);
        auto& t = s.specs;
        test::fillSameWeatherSet(t, kind);
        t.set(m, 31, oneRun ? "-50" : "");
        s.prediction.oneRun = oneRun;
        if (edit) edit(t);
        app::kindFileName(s, kind) = name;
        base::LoggingPrompter p;
        EXPECT_TRUE(app::savePredictionFile(s, p, kind));
        return (app::kindFolder(s, app::fileKindOf(kind)) / name).string();
    }
};

TEST_F(PredictCommand, SameWeatherDialsInThePreviousEtLessTheMargin) {
    const std::string file = saveSet(PredictionKind::DialIn, "SAME");
    ASSERT_EQ(cmdDialIn({file}, home.path().string(), out, err), kExitOk) << err.str() << out.str();
    EXPECT_NE(out.str().find("Dial In: 14.39\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("ET, sec"), std::string::npos) << "the entries are listed";
    out.str("");
    ASSERT_EQ(cmdDialIn({file, "--json"}, home.path().string(), out, err), kExitOk);
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["kind"], "dial-in");
    EXPECT_DOUBLE_EQ(j["result"].get<double>(), 14.39);
    EXPECT_FALSE(std::filesystem::exists(home.path() / "LWHISTRY" / "1")) << "a look-up writes no history";
}

TEST_F(PredictCommand, EntriesOutsideTheirLimitsPredictNothing) {
    // Each once gave an absurd result with exit 0 (a dial-in of -11.19, one of -1e308, a throttle stop of
    // 7.3e27) or read a weather method of 1e10 through an out-of-range conversion.
    struct Case {
        PredictionKind kind;
        int spec;
        const char* text;
        const char* says;
    } cases[] = {
        {PredictionKind::DialIn, 8, "-11",
         "ET, sec for 'Previous Run' = -11.  Value must be between  1 and  60"},
        {PredictionKind::DialIn, 30, "1e308",
         "Safety Margin, sec for 'Predicted Run' = 1e308.  Value must be"},
        {PredictionKind::DialIn, 18, "1e10",
         "= 1e10, which is not one of the list's choices (numbered 0 to 5)"},
        {PredictionKind::ThrottleStop, 26, "1.1e28", "for 'Previous Run, Run 2' = 1.1e28.  Value must be"},
        {PredictionKind::ThrottleStop, 15, "3", "which is not one of the list's choices"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const std::string file = saveSet(c.kind, "BAD", false, [&](spec::SpecTable& t) {
            t.set(predict::menuOf(c.kind), c.spec, c.text);
        });
        out.str("");
        err.str("");
        const auto command = c.kind == PredictionKind::DialIn ? cmdDialIn : cmdThrottleStop;
        EXPECT_EQ(command({file, "--json"}, home.path().string(), out, err), kExitRefused) << out.str();
        const auto j = nlohmann::json::parse(out.str());
        EXPECT_TRUE(j["result"].is_null());
        ASSERT_FALSE(j["messages"].empty());
        EXPECT_NE(j["messages"][0].get<std::string>().find(c.says), std::string::npos) << j["messages"][0];
    }
}

TEST_F(PredictCommand, ThrottleStopInBothModes) {
    // The weather changes nothing, so the settings alone move the ET: F = 20 / (r2 - r1) = -50 X for the
    // simulated time after 60 ft X, and TSp = 60 + F (rP - r2) = 60 - 50 X * .21 / X = 49.5 whatever X is.
    // The ET gap of .4 s is a ratio change under 4 %: the message comes, and the result still does.
    const std::string two = saveSet(PredictionKind::ThrottleStop, "TWO");
    ASSERT_EQ(cmdThrottleStop({two, "--json"}, home.path().string(), out, err), kExitOk) << err.str();
    auto j = nlohmann::json::parse(out.str());
    EXPECT_NEAR(j["result"].get<double>(), 49.5, 1e-9);
    ASSERT_FALSE(j["messages"].empty());
    EXPECT_NE(j["messages"][0].get<std::string>().find("More accurate predictions are likely"),
              std::string::npos);
    // One run with a factor: TSp = TS2 + F (rP - r2), rP - r2 = (14.21 - 14.00) / (simulated time after 60
    // ft).
    out.str("");
    const std::string one = saveSet(PredictionKind::ThrottleStop, "ONE", true);
    ASSERT_EQ(cmdThrottleStop({one, "--json"}, home.path().string(), out, err), kExitOk) << err.str();
    j = nlohmann::json::parse(out.str());
    EXPECT_TRUE(j["oneRun"].get<bool>());
    EXPECT_EQ(j["factor"].get<double>(), -50);
    EXPECT_LT(j["result"].get<double>(), 60) << "a slower target needs less throttle stop with this factor";
    EXPECT_GT(j["result"].get<double>(), 59);
}

TEST_F(PredictCommand, MissingFileIsRefused) {
    EXPECT_EQ(cmdDialIn({(home.path() / "NONE").string()}, home.path().string(), out, err), kExitRefused);
    EXPECT_NE(err.str().find("does not exist"), std::string::npos);
    EXPECT_EQ(cmdDialIn({}, home.path().string(), out, err), kExitUsage);
}

} // namespace
} // namespace lw::cli
