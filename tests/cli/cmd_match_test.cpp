// The match command: calc --json hands a script the figures match takes back, the matched vehicle goes to a
// new file and the vehicle file is left alone; refusals say why.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_io.h"
#include "support/test_support.h"

namespace lw::cli {
int cmdCalc(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
            std::ostream& err);
int cmdMatch(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err);
} // namespace lw::cli

namespace {

struct CommandRun {
    int code;
    std::string out, err;
};

template <typename F>
CommandRun run(F command, const lw::test::TempDir& home, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = command(args, home.path().string(), out, err);
    return {code, out.str(), err.str()};
}

std::string fixed(double x, int decimals) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << x;
    return s.str();
}

TEST(MatchCommand, CalcJsonFeedsMatchWhichWritesANewFile) {
    lw::test::TempDir home;
    const std::string vehicle = (home.path() / "V8AUTO").string();
    lw::test::writeText(vehicle, lw::test::readText(lw::test::deliveredData() / "LWPFiles/EXAMPLES/V8AUTO"));
    const std::string before = lw::test::readText(vehicle);

    const CommandRun calc = run(lw::cli::cmdCalc, home, {vehicle, "--json"});
    ASSERT_EQ(calc.code, 0) << calc.err;
    const auto j = nlohmann::json::parse(calc.out);
    ASSERT_TRUE(j.contains("finish_gear"));
    ASSERT_TRUE(j.contains("stall_rpm")) << "a converter car";
    const std::string out = (home.path() / "V8AUTO-MATCHED").string();
    const CommandRun m =
        run(lw::cli::cmdMatch, home,
            {vehicle, "--sixty", fixed(j["sixty_ft"].get<double>() * 1.03, 3), "--mph",
             fixed(j["mph"].get<double>() * 0.97, 2), "--gear", std::to_string(j["finish_gear"].get<int>()),
             "--stall", std::to_string(j["stall_rpm"].get<int>()), "--out", out, "--json"});
    ASSERT_EQ(m.code, 0) << m.err;
    const auto r = nlohmann::json::parse(m.out);
    EXPECT_EQ(r["performance"][0]["column"], "Conv Stall");
    EXPECT_EQ(r["specs"][0]["spec"], "Engine Pk Tq (full curve)");
    EXPECT_LT(r["mph"].get<double>(), j["mph"].get<double>());
    EXPECT_EQ(lw::test::readText(vehicle), before) << "the vehicle file is left alone";
    const std::string matched = lw::test::readText(out);
    EXPECT_EQ(matched.substr(0, matched.find('\r')), before.substr(0, before.find('\r')));
    EXPECT_NE(matched, before);

    // The new file is never written over.
    const CommandRun again =
        run(lw::cli::cmdMatch, home,
            {vehicle, "--sixty", "2.5", "--mph", "98", "--gear", "3", "--stall", "2200", "--out", out});
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("already exists"), std::string::npos);
    EXPECT_EQ(lw::test::readText(out), matched);
}

TEST(MatchCommand, RefusalsSayWhy) {
    lw::test::TempDir home;
    const std::string vehicle = (lw::test::deliveredData() / "LWPFiles/EXAMPLES/V8AUTO").string();
    const std::string out = (home.path() / "X").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    const std::vector<Case> cases{
        {{vehicle, "--sixty", "2.4", "--mph", "99", "--gear", "3", "--out", out},
         2,
         "Stall RPM at Launch must be specified before performance can be matched."},
        {{vehicle, "--sixty", "2.4", "--mph", "99", "--gear", "7", "--stall", "2200", "--out", out},
         2,
         "--gear takes 1 to 6"},
        {{vehicle, "--sixty", "2.4", "--mph", "99", "--gear", "3", "--stall", "2200", "--driveshaft", "1500",
          "--axle", "400", "--out", out},
         2,
         "excludes"},
        {{vehicle, "--sixty", "2.4", "--mph", "99", "--gear", "3", "--stall", "9000", "--out", out},
         1,
         "is too high for the Shift RPMs"},
    };
    for (const Case& c : cases) {
        const CommandRun r = run(lw::cli::cmdMatch, home, c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
