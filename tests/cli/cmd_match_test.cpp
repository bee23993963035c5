// The match command: calc --json hands a script the figures match takes back, the matched vehicle goes to a
// new file and the vehicle file is left alone; refusals say why.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "spec/catalogue.h"
#include "support/test_support.h"

namespace lw::cli {
int cmdCalc(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
            std::ostream& err);
int cmdMatch(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err);
} // namespace lw::cli

namespace {

using lw::test::CommandRun;

// Works for any command with the cmdCalc signature and returns the code and the text of both
// streams.
template <typename F>
CommandRun run(F command, const lw::test::TempDir& home, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = command(args, home.path().string(), out, err);
    return {code, out.str(), err.str()};
}

// Formats x with exactly the given number of decimals, e.g. fixed(2.4567, 3) gives "2.457", so
// each target passes as a plain number argument.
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
    // A copy in the temp home, so the check that match leaves the vehicle file alone is made on a
    // file the test owns.
    lw::test::writeText(vehicle, lw::test::readText(lw::test::deliveredData() / "LWPFiles/EXAMPLES/V8AUTO"));
    const std::string before = lw::test::readText(vehicle);

    const CommandRun calc = run(lw::cli::cmdCalc, home, {vehicle, "--json"});
    ASSERT_EQ(calc.code, 0) << calc.err;
    const auto j = nlohmann::json::parse(calc.out);
    ASSERT_TRUE(j.contains("finish_gear"));
    ASSERT_TRUE(j.contains("stall_rpm")) << "a converter car";
    const std::string out = (home.path() / "V8AUTO-MATCHED").string();
    // The targets are calc's own figures moved: the 60 ft time 3% slower and the MPH 3% lower,
    // e.g. a 1.500 s 60 ft becomes "1.545", with calc's finish gear and stall RPM passed back
    // unchanged.
    const CommandRun m =
        run(lw::cli::cmdMatch, home,
            {vehicle, "--sixty", fixed(j["sixty_ft"].get<double>() * 1.03, 3), "--mph",
             fixed(j["mph"].get<double>() * 0.97, 2), "--gear", std::to_string(j["finish_gear"].get<int>()),
             "--stall", std::to_string(j["stall_rpm"].get<int>()), "--out", out, "--json"});
    ASSERT_EQ(m.code, 0) << m.err;
    const auto r = nlohmann::json::parse(m.out);
    // Only the first entry of each list is checked: the stall leads the performance changes and
    // the full curve peak torque leads the specs.
    EXPECT_EQ(r["performance"][0]["column"], "Conv Stall");
    EXPECT_EQ(r["specs"][0]["spec"], "Engine Pk Tq (full curve)");
    // The matched MPH comes out below calc's, following the lower target.
    EXPECT_LT(r["mph"].get<double>(), j["mph"].get<double>());
    EXPECT_EQ(lw::test::readText(vehicle), before) << "the vehicle file is left alone";
    const std::string matched = lw::test::readText(out);
    // The part before the first CR is the magic line; the new file keeps it while the rest
    // differs.
    EXPECT_EQ(matched.substr(0, matched.find('\r')), before.substr(0, before.find('\r')));
    EXPECT_NE(matched, before);

    // The new file is never written over.
    const CommandRun again =
        run(lw::cli::cmdMatch, home,
            {vehicle, "--sixty", "2.5", "--mph", "98", "--gear", "3", "--stall", "2200", "--out", out});
    // The second run finds the out file present and exits 1 without changing it.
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
    // Code 2 marks argument errors: no --stall for this converter car, a gear past 6, and
    // --driveshaft with --axle. Code 1 marks values the vehicle or the limits refuse.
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
        // Targets no vehicle reaches: refused before a single pass.
        {{vehicle, "--sixty", "867", "--mph", "99", "--gear", "3", "--stall", "2200", "--out", out},
         1,
         "60 Foot Time, sec = 867.  Value must be between  .5 and  10 ."},
        {{vehicle, "--sixty", "2.4", "--mph", "5000", "--gear", "3", "--stall", "2200", "--out", out},
         1,
         "Finish MPH = 5000.  Value must be between  5 and  500 ."},
    };
    // No case may create the out file, whatever its code.
    for (const Case& c : cases) {
        const CommandRun r = run(lw::cli::cmdMatch, home, c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(MatchCommand, BestSpecsThatCannotRunWriteNothing) {
    // Twice the dragster's speed asks for a curve past what the engine screen's table takes (an HP above
    // 6000): once written with exit 0, now refused with the reason and no file.
    lw::test::TempDir home;
    // No --stall is given here, and the refusal that follows is about the HP limit rather than the
    // stall.
    const std::string vehicle = (lw::test::deliveredData() / "LWPFiles/EXAMPLES/DRAGSTER").string();
    const CommandRun calc = run(lw::cli::cmdCalc, home, {vehicle, "--json"});
    ASSERT_EQ(calc.code, 0) << calc.err;
    const auto j = nlohmann::json::parse(calc.out);
    const std::string out = (home.path() / "FAST").string();
    const CommandRun m = run(lw::cli::cmdMatch, home,
                             {vehicle, "--sixty", fixed(j["sixty_ft"].get<double>(), 3), "--mph",
                              fixed(j["mph"].get<double>() * 2, 2), "--gear",
                              std::to_string(j["finish_gear"].get<int>()), "--out", out});
    EXPECT_EQ(m.code, 1) << m.out;
    EXPECT_NE(m.err.find("The best specs the match found cannot run, so the old specs stay."),
              std::string::npos)
        << m.err;
    // The message names the spec that breaks its limit and gives the range, 1 to 6000.
    EXPECT_NE(m.err.find("HP = "), std::string::npos) << m.err;
    EXPECT_NE(m.err.find("must be between  1 and  6000"), std::string::npos) << m.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    // The refusal goes to err alone.
    EXPECT_EQ(m.out, "");
}

// Fit on the eighth, predict the quarter: the matched file keeps the eighth-mile race and the shift RPMs the
// match cleared, and --predict-quarter prints what that vehicle runs with the vehicle's own race length and
// shift RPMs: exactly what `calc` gives for the matched file with those cells put back.
TEST(MatchCommand, EighthMileMatchPredictsTheQuarter) {
    lw::test::TempDir home;
    const std::string vehicle = (lw::test::deliveredData() / "LWPFiles/EXAMPLES/SPORTBIK").string();
    const std::string out = (home.path() / "BIKE-MATCHED").string();
    const CommandRun m = run(lw::cli::cmdMatch, home,
                             {vehicle, "--sixty", "1.85", "--mph", "118", "--gear", "3", "--eighth",
                              "--predict-quarter", "--out", out, "--json"});
    ASSERT_EQ(m.code, 0) << m.err;
    const auto j = nlohmann::json::parse(m.out);
    // own_race appears with --predict-quarter and holds the quarter-mile run of the matched specs.
    ASSERT_TRUE(j.contains("own_race")) << m.out;
    const auto& own = j["own_race"];
    EXPECT_EQ(own["race_length_ft"].get<double>(), 1320);
    // The quarter's ET must be more than 2 s past the matched eighth's.
    EXPECT_GT(own["et"].get<double>(), j["et"].get<double>() + 2) << "a quarter against the matched eighth";
    ASSERT_FALSE(own["marks"].empty());
    // The last mark is the finish at 1320 ft, and its time equals the ET.
    EXPECT_EQ(own["marks"].back()["distance_ft"].get<double>(), 1320);
    EXPECT_EQ(own["marks"].back()["time"].get<double>(), own["et"].get<double>());

    lw::files::VehicleFileContent matched, original;
    // Only Rejected fails the read; any other status still leaves the cells for the checks below.
    ASSERT_NE(
        lw::files::parseVehicleFile(lw::test::readText(out), lw::files::FileKind::Vehicle, false, matched),
        lw::files::ParseStatus::Rejected);
    ASSERT_NE(lw::files::parseVehicleFile(lw::test::readText(vehicle), lw::files::FileKind::Vehicle, false,
                                          original),
              lw::files::ParseStatus::Rejected);
    // The match raced the eighth, with the track length cell at 1, and cleared the gear 3 shift
    // RPM, gear 3 being the finish gear passed in.
    EXPECT_EQ(matched.cells.get(lw::spec::kTrackLength), "1") << "the matched file races the eighth";
    EXPECT_EQ(matched.cells.value(lw::spec::shiftRpm(3)), 0) << "and stays in the finish gear";
    // Putting back the original track length and all five shift RPMs rebuilds the vehicle that
    // own_race describes; calc on it must agree to half the last printed digit, 0.0005 s for ET
    // and 0.005 for MPH.
    matched.cells.set(lw::spec::kTrackLength, original.cells.get(lw::spec::kTrackLength));
    for (int k = 1; k <= 5; ++k)
        matched.cells.set(lw::spec::shiftRpm(k), original.cells.get(lw::spec::shiftRpm(k)));
    const std::string restored = (home.path() / "BIKE-QUARTER").string();
    lw::test::writeText(restored, lw::files::formatVehicleFile(matched));
    const CommandRun calc = run(lw::cli::cmdCalc, home, {restored, "--json"});
    ASSERT_EQ(calc.code, 0) << calc.err;
    const auto c = nlohmann::json::parse(calc.out);
    EXPECT_NEAR(c["et"].get<double>(), own["et"].get<double>(), 0.0005);
    EXPECT_NEAR(c["mph"].get<double>(), own["mph"].get<double>(), 0.005);

    // The same as text: the matched eighth-mile slip, then the quarter.
    const std::string out2 = (home.path() / "BIKE-MATCHED-2").string();
    const CommandRun t = run(lw::cli::cmdMatch, home,
                             {vehicle, "--sixty", "1.85", "--mph", "118", "--gear", "3", "--eighth",
                              "--predict-quarter", "--out", out2});
    ASSERT_EQ(t.code, 0) << t.err;
    const size_t heading = t.out.find("With the vehicle's own race length and shift RPMs:");
    ASSERT_NE(heading, std::string::npos) << t.out;
    // The first "1/4 mile" in the text lies after the heading, so the matched slip shows no
    // quarter of its own.
    EXPECT_EQ(t.out.find("1/4 mile"), t.out.find("1/4 mile", heading))
        << "only the prediction runs the quarter";

    // A prediction that cannot run fails the command and leaves no file: here the vehicle's own 1-2 shift
    // RPM is beyond its limits, which the first-gear match never runs into.
    original.cells.set(lw::spec::shiftRpm(1), "99999");
    const std::string odd = (home.path() / "ODD").string();
    lw::test::writeText(odd, lw::files::formatVehicleFile(original));
    const std::string out3 = (home.path() / "ODD-MATCHED").string();
    const CommandRun f = run(lw::cli::cmdMatch, home,
                             {odd, "--sixty", "1.85", "--mph", "60", "--gear", "1", "--eighth",
                              "--predict-quarter", "--out", out3});
    // The failed prediction makes the whole command exit 1 and leaves no matched file.
    EXPECT_EQ(f.code, 1) << f.out;
    EXPECT_NE(f.err.find("was not made"), std::string::npos) << f.err;
    EXPECT_FALSE(std::filesystem::exists(out3));
}

} // namespace
