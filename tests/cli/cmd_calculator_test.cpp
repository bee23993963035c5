// The calculator command: a calculator run on given inputs, for scripts, with its refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace lw::cli {
// Declared here so the tests can call the command directly with their own home folder and string
// streams.
int cmdCalculator(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                  std::ostream& err);
}

namespace {

using lw::test::CommandRun;

// Each call uses fresh streams, so no run's output carries into the next, and returns the exit
// code, stdout and stderr together.
CommandRun runCalculator(const lw::test::TempDir& home, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = lw::cli::cmdCalculator(args, home.path().string(), out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(CalculatorCommand, PrintsResultsForScripts) {
    lw::test::TempDir home;
    // Inputs are numbered from 1 in --in but indexed from 0 in the JSON, so "1=0" appears as
    // inputs[0]. That input is a list, and 0 selects its first item.
    CommandRun r = runCalculator(home, {"1", "--in", "1=0", "--in", "2=11", "--in", "3=41", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["calculator"], 1);
    EXPECT_EQ(j["results"][0]["name"], "Final Drive Ratio");
    EXPECT_EQ(j["results"][0]["value"], "3.73");
    EXPECT_EQ(j["inputs"][0]["kind"], "list");
    EXPECT_EQ(j["inputs"][0]["selected"], 0);

    // Without --json, results print as "name: value" lines. The two lines agree with each other:
    // 349.8 cubic inches is 5.73 liters.
    r = runCalculator(home, {"13", "--in", "1=0", "--in", "2=4", "--in", "3=3.48", "--in", "4=8"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Displacement, cubic inches: 349.8"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Displacement, liters: 5.73"), std::string::npos);
}

TEST(CalculatorCommand, RefusesWhatAUserCouldNotEnter) {
    lw::test::TempDir home;
    // A value outside the box's limits names them and prints no result.
    CommandRun r = runCalculator(home, {"3", "--in", "1=7000", "--in", "2=52"});
    // A refusal exits with 1, writes the box's limits exactly as the error line, and prints
    // nothing on stdout.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Track Width, inches = 7000.  Value must be between  10 and  120 .\n");
    EXPECT_EQ(r.out, "");
    // A list item that does not exist.
    r = runCalculator(home, {"2", "--in", "3=5"});
    EXPECT_EQ(r.code, 1);
    // This list has two items, so the only valid indexes are 0 and 1 and the value 5 is refused.
    EXPECT_NE(r.err.find("give an item index from 0 to 1"), std::string::npos);
    // Usage errors: no such calculator or input, a malformed setting.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"30"}, {"25"}, {"1", "--in", "12=3"}, {"1", "--in", "two=3"}, {"1", "--in", "1"}}) {
        r = runCalculator(home, args);
        // An input number the calculator lacks ("12=3") exits with 1 like a refusal. An unknown
        // calculator, a non-numeric input name, or a setting with no "=" exits with 2.
        EXPECT_EQ(r.code, args.size() == 3 && args[2] == "12=3" ? 1 : 2) << ::testing::PrintToString(args);
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(CalculatorCommand, GraphSetUpMarksChannelsByIndexAndRefusesAnEmptyChoice) {
    lw::test::TempDir home;
    // Multi-choice items are marked by 0-based index. The graph block lists its channels one
    // higher, so marks 0, 3 and 4 become channels 1, 4 and 5.
    CommandRun r = runCalculator(home, {"10", "--in", "3=0,3,4", "--in", "2=1", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_TRUE(j["results"].empty()) << "the graph set-up shows no result";
    EXPECT_EQ(j["inputs"][2]["kind"], "multi");
    EXPECT_EQ(j["inputs"][2]["marked"], (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(j["graph"]["channels"], (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(j["graph"]["xAxis"], 1);

    // In text mode this set-up prints a description of the graph and a Make Graph summary in place
    // of results.
    r = runCalculator(home, {"10", "--in", "1=2"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Engine RPM Histogram: the number of seconds during the run spent"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Make Graph: type 2, X axis RPM, channels Eng RPM, MPH"), std::string::npos)
        << r.out;

    // Nothing marked: Make Graph's refusal, and a failure for the script.
    r = runCalculator(home, {"10", "--in", "3="});
    // "3=" with nothing after it marks no item, which is refused with exit 1.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "You must select at least 1 type of data to report.\n");
    // Index 21 lies past the items 0 to 20, so the error names that range.
    r = runCalculator(home, {"10", "--in", "3=0,21"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("from 0 to 20"), std::string::npos) << r.err;
}
