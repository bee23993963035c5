#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/cli.h"
#include "support/test_support.h"

namespace lw::cli {
int cmdCalc(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
            std::ostream& err);

namespace {

struct CalcCommand : ::testing::Test {
    test::TempDir home;
    std::ostringstream out, err;
    int run(std::vector<std::string> args) { return cmdCalc(args, home.path().string(), out, err); }
    std::string example(const char* name) {
        return (test::deliveredData() / "LWPFiles" / "EXAMPLES" / name).string();
    }
};

TEST_F(CalcCommand, TimeSlipOfEveryExample) {
    for (const char* name :
         {"AWDTURBO", "BRACKET", "DRAGSTER", "FWD4CYL", "MUSCLE70", "PICKUP", "SPORTBIK", "V8AUTO"}) {
        out.str("");
        ASSERT_EQ(run({example(name)}), kExitOk) << name << "\n" << err.str();
        const std::string s = out.str();
        for (const char* label : {"60 ft", "330 ft", "1/8 mile", "1000 ft", "1/4 mile", "density", "MPH"})
            EXPECT_NE(s.find(label), std::string::npos) << name << " " << label << "\n" << s;
    }
    EXPECT_FALSE(std::filesystem::exists(home.path() / "LWHISTRY" / "1"))
        << "nothing written without --history";
}

TEST_F(CalcCommand, JsonHasTheKeysScriptsReadAndTraceRows) {
    ASSERT_EQ(run({example("BRACKET"), "--json", "--trace"}), kExitOk) << err.str();
    const std::string s = out.str();
    for (const char* key : {"\"et\": ", "\"mph\": ", "\"sixty_ft\": ", "\"marks\": [{\"distance_ft\": 60, ",
                            "\"weight_lb\": 3200", "\"peak_hp\": 500.0", "\"race_length_ft\": 1320",
                            "\"result_code\": ", "\"trace\": ["})
        EXPECT_NE(s.find(key), std::string::npos) << key << "\n" << s;
    EXPECT_EQ(s.find("\": ."), std::string::npos) << "JSON numbers start with a digit";
}

TEST_F(CalcCommand, CurrentRunsTheWorkingCopyAndHistoryIsOptIn) {
    ASSERT_EQ(run({"--current", "--history"}), kExitOk) << err.str();
    EXPECT_NE(out.str().find("V8AUTO"), std::string::npos) << out.str();
    EXPECT_TRUE(std::filesystem::exists(home.path() / "LWHISTRY" / "1"));
    EXPECT_TRUE(std::filesystem::exists(home.path() / "LWHISTRY" / "1.plt"));
    const std::string config = test::readText(home.path() / "lwpcnfg.kvn");
    EXPECT_NE(config.find("v8auto: "), std::string::npos);
}

TEST_F(CalcCommand, RefusedRunsAndBadUsage) {
    // A vehicle without a power curve: the program's own stop message on stderr, exit 1.
    std::string bytes = test::readText(example("FWD4CYL"));
    const std::string hpLine = "\r\n197\r\n7800\r\n";
    const size_t at = bytes.find(hpLine);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, hpLine.size(), "\r\n0\r\n7800\r\n");
    test::writeText(home.path() / "nocurve", bytes);
    EXPECT_EQ(run({(home.path() / "nocurve").string()}), kExitRefused);
    EXPECT_NE(err.str().find("There is no power curve in the Engine Specs menu."), std::string::npos)
        << err.str();

    err.str("");
    test::writeText(home.path() / "junk", "hello\r\n");
    EXPECT_EQ(run({(home.path() / "junk").string()}), kExitRefused);
    EXPECT_NE(err.str().find("not a Launchwise Pro file"), std::string::npos) << err.str();

    EXPECT_EQ(run({}), kExitUsage);
    EXPECT_EQ(run({"a", "b"}), kExitUsage);
    EXPECT_EQ(run({"--current", "a"}), kExitUsage);
    EXPECT_EQ(run({"a", "--bogus"}), kExitUsage);
}

TEST_F(CalcCommand, WeatherOutsideTheDewPointFitAndAirThatCannotBe) {
    // The example's conditions: corrected barometer 29.92, 70 deg F, 40 % humidity.
    const std::string bytes = test::readText(example("V8AUTO"));
    const std::string weather = "\r\n29.92\r\n70\r\n40\r\n";
    const size_t at = bytes.find(weather);
    ASSERT_NE(at, std::string::npos);
    auto withWeather = [&](const char* name, const std::string& cells) {
        std::string b = bytes;
        b.replace(at, weather.size(), cells);
        test::writeText(home.path() / name, b);
        return (home.path() / name).string();
    };

    // A cold, dry day outside the dew-point fit: an ordinary time slip.
    ASSERT_EQ(run({withWeather("cold", "\r\n29.92\r\n30\r\n1\r\n"), "--json"}), kExitOk) << err.str();
    const std::string s = out.str();
    const size_t mph = s.find("\"mph\": ");
    ASSERT_NE(mph, std::string::npos) << s;
    const double trap = std::stod(s.substr(mph + 7));
    EXPECT_GT(trap, 80) << s;
    EXPECT_LT(trap, 130) << s;

    // No air at all: refused with the reason, exit 1.
    err.str("");
    EXPECT_EQ(run({withWeather("noair", "\r\n-5\r\n70\r\n40\r\n")}), kExitRefused);
    EXPECT_NE(err.str().find("describes no air a car could run in"), std::string::npos) << err.str();
}

} // namespace
} // namespace lw::cli
