// The weather command: the racer's figures for a typed weather, and its refusals.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace lw::cli {
int cmdWeather(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
               std::ostream& err);
}

namespace {

using lw::test::CommandRun;

// Runs with an empty home string, so each case's figures come from its arguments.
CommandRun runWeather(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = lw::cli::cmdWeather(args, "", out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(WeatherCommand, PrintsTheRacersFigures) {
    // Each listed line must appear whole, newline included. In the elevation cases, 29.92 read as
    // corrected at 1000 ft gives a station pressure of 28.85, while mode 2 takes 29.92 as the
    // station pressure itself.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"--baro", "29.92", "--temp", "60", "--dew", "0"},
         {"Weather read as: corrected barometer, dew point", "Correction factor       1.000",
          "Air density             0.07628 lb/ft3", "Density altitude        101 ft",
          "Dry density altitude    126 ft"}},
        {{"--baro", "29.92", "--temp", "60", "--humidity", "40", "--elev", "1000"},
         {"Weather read as: corrected barometer, relative humidity", "  Dew point             36.6 deg F",
          "Station pressure        28.85 inHg", "Pressure altitude       1000 ft"}},
        {{"--baro", "29.92", "--temp", "60", "--humidity", "40", "--elev", "1000", "--mode", "2"},
         {"Weather read as: observed barometer, relative humidity", "Station pressure        29.92 inHg"}},
        {{"--temp", "77", "--dew", "49", "--mode", "5", "--sae"},
         {"  Barometer             29.92 inHg (not used by this mode)", "Correction factor       1.013"}},
        // Outside the dew-point fit, and a humidity of 0 on a day colder than the rating standard's dew
        // point.
        {{"--baro", "29.92", "--temp", "30", "--humidity", "1"},
         {"  Dew point             -56.7 deg F", "Air density             0.08098 lb/ft3"}},
        {{"--baro", "29.92", "--temp", "20", "--humidity", "0", "--sae"},
         {"  Dew point             20.0 deg F (humidity 0: the rating standard's, but no more than the air "
          "holds)"}},
    };
    // Every good case exits 0 and writes nothing to err; the order of the expected lines is not
    // checked.
    for (const auto& c : cases) {
        const auto r = runWeather(c.args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        for (const auto& line : c.lines)
            EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << "\n" << r.out;
    }
}

TEST(WeatherCommand, RejectsBadArguments) {
    // Each case breaks one rule: a number that does not parse, moisture missing or given twice, a
    // mode that does not match its moisture or is not a whole number from 0 to 5, a value out of
    // range, a missing baro, an unknown flag, a flag without its value, or a repeated flag.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--baro", "29.9x", "--temp", "60", "--dew", "40"}, "--baro needs a number, not \"29.9x\""},
        {{"--baro", "29.92", "--temp", "60"}, "give the moisture"},
        {{"--baro", "29.92", "--temp", "60", "--dew", "40", "--humidity", "50"}, "not both"},
        {{"--baro", "29.92", "--temp", "60", "--dew", "40", "--mode", "0"}, "mode 0 reads --humidity"},
        {{"--baro", "29.92", "--temp", "60", "--dew", "40", "--mode", "1.5"}, "--mode must be 0 to 5"},
        {{"--baro", "29.92", "--temp", "-460", "--dew", "40"}, "--temp must be above -460"},
        {{"--baro", "29.92", "--temp", "60", "--humidity", "140"}, "--humidity must be 0 to 100"},
        {{"--temp", "60", "--dew", "40"}, "--baro is needed"},
        {{"--baro", "29.92", "--temp", "60", "--dew", "40", "--wind", "5"}, "unknown argument \"--wind\""},
        {{"--baro", "29.92", "--temp", "60", "--dew"}, "--dew needs a value"},
        {{"--baro", "29.92", "--baro", "29.9", "--temp", "60", "--dew", "40"}, "--baro given twice"},
    };
    // Every bad argument exits 2 with nothing on out; the message need only appear somewhere in
    // err.
    for (const auto& c : cases) {
        const auto r = runWeather(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
