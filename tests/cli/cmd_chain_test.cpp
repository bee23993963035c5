/*
 * Tests the "chain" command, which reruns the calculation over a grid of spec values given as
 * --vary M:S=FROM:TO:STEP and lists one row per combination, as text or JSON, optionally ordered
 * by a criterion named with --optimise. The fixture's run clears both streams first, so each check
 * sees only that call's output. The tests require identical output for any thread count, usage
 * errors that name the bad word, and per-condition refusals that match what a single calc run
 * would refuse.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "files/vehicle_file.h"
#include "spec/spec_table.h"
#include "support/test_support.h"

namespace lw::cli {
int cmdChain(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err);

namespace {

struct ChainCommand : ::testing::Test {
    test::TempDir home;
    std::ostringstream out, err;
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return cmdChain(args, home.path().string(), out, err);
    }
    std::string example(const char* name) {
        return (test::deliveredData() / "LWPFiles" / "EXAMPLES" / name).string();
    }
};

TEST_F(ChainCommand, OutputDoesNotDependOnThreads) {
    // The first command gives 5 values (3.0 to 4.0 by .25) times 3 values (3400 to 3800 by 200),
    // which is 15 combinations. The second adds 3 values (110 to 150 by 20), giving 45 conditions.
    const std::vector<std::vector<std::string>> commands = {
        {example("MUSCLE70"), "--vary", "3:1=3.0:4.0:.25", "--vary", "3:0=3400:3800:200"},
        {example("V8AUTO"), "--vary", "3:1=3.0:4.0:.25", "--vary", "2:5=110:150:20", "--vary",
         "3:0=3400:3800:200", "--optimise", "et", "--json"},
    };
    for (const auto& args : commands) {
        // Each run repeats the same arguments with a different --threads value, and its output
        // must match the single-thread output byte for byte.
        auto with = [&](const char* threads) {
            auto a = args;
            a.insert(a.end(), {"--threads", threads});
            EXPECT_EQ(run(a), kExitOk) << err.str();
            return out.str();
        };
        const std::string serial = with("1");
        EXPECT_EQ(with("2"), serial);
        EXPECT_EQ(with("3"), serial);
        // Only the second command ends with --json, which selects the JSON checks.
        if (args.back() == "--json") {
            const auto j = nlohmann::json::parse(serial);
            EXPECT_EQ(j["conditions"], 45);
            ASSERT_EQ(j["rows"].size(), 10u);
            // With "--optimise et", the rows come out ordered so that the first ET is no greater
            // than the tenth. The ET values are strings and are parsed for the comparison.
            EXPECT_LE(std::stod(j["rows"][0]["ET,sec"].get<std::string>()),
                      std::stod(j["rows"][9]["ET,sec"].get<std::string>()));
        } else {
            EXPECT_EQ(serial.substr(0, serial.find('\n')), "Chain Calculations  [15 combinations ]");
            // The text listing has the 15 combination rows plus two other lines.
            EXPECT_EQ(std::count(serial.begin(), serial.end(), '\n'), 2 + 15);
        }
    }
}

TEST_F(ChainCommand, BadWordsAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::string car = example("MUSCLE70");
    // The menu number 999999999999999999999 and the spec index 1e21 must give the range message
    // rather than overflow. A step of 4.9e-324 over the range 0 to 1 would yield an enormous
    // number of values, so it is refused.
    const Case cases[] = {
        {{car}, "give at least one --vary"},
        {{car, "--vary", "3:1=3:4"}, "write it as M:S=FROM:TO:STEP with numbers"},
        {{car, "--vary", "3:1=3:4:0"}, "the step must not be 0"},
        {{car, "--vary", "3:2=0:2:1"}, "is a list spec"},
        {{car, "--vary", "9:1=0:2:1"}, "menus 1 to 6"},
        {{car, "--vary", "999999999999999999999:1=0:2:1"}, "menus 1 to 6"},
        {{car, "--vary", "3:1e21=0:2:1"}, "menus 1 to 6"},
        {{car, "--vary", "3:1=3:4:.5", "--vary", "3:0=3000:3200:100", "--vary", "4:7=9:10:1"},
         "a chain varies at most 2 specs"},
        {{car, "--vary", "3:1=3:4:.5", "--optimise", "quickest"}, "not a criterion"},
        {{car, "--vary", "3:0=0:1:4.9e-324"}, "the step is too small for the range"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), kExitUsage) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(ChainCommand, ConditionsAreHeldToTheLimitsOfASingleRun) {
    // Weights of -3200, 0 and 3200: calc refuses the first two, so the chain lists them with the reason
    // and runs only the third.
    const std::string car = example("MUSCLE70");
    // Refused conditions do not fail the chain: it still exits OK, lists each refused condition's
    // values as text with the calc reason, and counts them on stderr.
    ASSERT_EQ(run({car, "--vary", "3:0=-3200:3200:3200", "--json"}), kExitOk) << err.str();
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["conditions"], 3);
    ASSERT_EQ(j["rows"].size(), 1u);
    ASSERT_EQ(j["refused"].size(), 2u);
    EXPECT_EQ(j["refused"][0]["values"][0], "-3200");
    EXPECT_EQ(j["refused"][1]["values"][0], "0");
    EXPECT_NE(j["refused"][0]["reason"].get<std::string>().find("Vehicle Weight, lbs (spec 0) = -3200"),
              std::string::npos)
        << j["refused"][0]["reason"];
    EXPECT_NE(err.str().find("2 of the 3 conditions gave no result"), std::string::npos) << err.str();

    // The text listing names them too.
    ASSERT_EQ(run({car, "--vary", "3:0=-3200:3200:3200"}), kExitOk) << err.str();
    // In the text form, the refused conditions form a "No result (2):" section, each line giving
    // the spec name, its value and the reason.
    EXPECT_NE(out.str().find("No result (2):\nVehicle Weight, lbs = -3200: Vehicle menu"), std::string::npos)
        << out.str();

    // A vehicle calc refuses is not chained at all.
    files::VehicleFileContent v;
    ASSERT_NE(files::parseVehicleFile(test::readText(car), files::FileKind::Vehicle, false, v),
              files::ParseStatus::Rejected);
    // A track length that no list choice takes makes the base vehicle invalid, so the chain
    // refuses before varying anything and names that spec.
    v.cells.set(spec::kMenuConditions, 7, "-1e308");
    const auto bad = home.path() / "BAD";
    test::writeText(bad, files::formatVehicleFile(v));
    EXPECT_EQ(run({bad.string(), "--vary", "3:1=3:4:.5"}), kExitRefused);
    EXPECT_NE(err.str().find("Track Length, ft (spec 7)"), std::string::npos) << err.str();
}

} // namespace
} // namespace lw::cli
