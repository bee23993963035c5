// The curve command: a vehicle file's power curve corrected for its weather, as a racer reads it.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "spec/power_curve_table.h"
#include "spec/spec_table.h"
#include "support/test_support.h"

using lw::spec::PowerCurveTable;

namespace lw::cli {
int cmdCurve(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err);
}

namespace {

// A current-format vehicle file: magic, 482 cells, 14 x 3 curve lines, the comment blocks.
std::string vehicleFile(const lw::spec::SpecTable& s, const PowerCurveTable& t) {
    // Every line ends in CR LF, and the magic line comes first, so the command can tell this file
    // from the other.txt that the refusal test rejects.
    std::string f = "LWP-KVN*2.00\r\n";
    // Each spec cell goes out as its own line in the table's order, which puts the curve lines at
    // a fixed place after them.
    for (const auto& c : s.cells())
        f += c + "\r\n";
    // The curve is written row by row, three cells to a row, for kCurveRows rows.
    for (int r = 0; r < lw::spec::kCurveRows; ++r)
        for (int c = 0; c < 3; ++c)
            f += t.cell(r, c) + "\r\n";
    // A comment line and four -9999 lines close the file after the curve.
    return f + "a comment\r\n-9999\r\n-9999\r\n-9999\r\n-9999\r\n";
}

// Holds the exit code and all text written to each stream, so a failed expectation can print the
// error output.
struct CurveRun {
    int code;
    std::string out, err;
};

CurveRun runCurve(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    // The home string is empty, and each test hands the command a full file path.
    const int code = lw::cli::cmdCurve(args, "", out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(CurveCommand, PrintsTheCorrectedCurveAndPeaks) {
    lw::test::TempDir dir;
    lw::spec::SpecTable s;
    // Row 1 holds the rated figures: the expected peaks line ties 400 to the HP peak and 5500 to
    // its RPM.
    s.set(1, 0, "0");
    s.set(1, 1, "350");
    s.set(1, 4, "400");
    s.set(1, 5, "5500");
    // Row 6 holds the weather, and 29.92 and 60 reappear in the weather line of the last case;
    // this weather gives the 0.951 correction against the standard rating.
    s.set(6, 0, "0");
    s.set(6, 1, "29.92");
    s.set(6, 2, "60");
    s.set(6, 3, "40");
    s.set(6, 4, "1000");
    // The curve table is left empty, yet a full curve prints, so the rows come from the row 1
    // specs.
    lw::test::writeText(dir.path() / "car.kvn", vehicleFile(s, PowerCurveTable{}));
    auto r = runCurve({(dir.path() / "car.kvn").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* line :
         {"Correction:  0.951 against the standard dyno rating", "  4000    399.4    304.2",
          "  6600      8.0     10.0", "Rated peaks:     420.0 ft-lb at 3959 RPM, 400.0 HP at 5500 RPM",
          "RPM limit:       6600 RPM"})
        EXPECT_NE(r.out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << r.out;

    // The full table at the dyno standard, with a repeated RPM reported but not written.
    s.set(1, 0, "2");
    // With mode 1 and the row 6 cells 3 and 4 zeroed, the table prints at the standard; 177.1
    // matches 310 x 3000 / 5252, so the HP column follows the torque rather than the typed 177.
    s.set(6, 0, "1");
    s.set(6, 3, "0");
    s.set(6, 4, "0");
    const auto t =
        lw::test::curveTable({{"3000", "300", "171"}, {"3000", "310", "177"}, {"4000", "350", "267"}});
    const std::string bytes = vehicleFile(s, t);
    lw::test::writeText(dir.path() / "full.kvn", bytes);
    r = runCurve({(dir.path() / "full.kvn").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("  3000    310.0    177.1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Note: row B repeats an RPM; the program moves it to 3001 RPM"), std::string::npos);
    // Comparing byte for byte means that even a rewrite with the same cells would fail.
    EXPECT_EQ(lw::test::readText(dir.path() / "full.kvn"), bytes);

    // A weather method outside the list is said so, and read by the mode rules (odd-looking 7: dew point).
    s.set(6, 0, "7");
    lw::test::writeText(dir.path() / "odd.kvn", vehicleFile(s, t));
    r = runCurve({(dir.path() / "odd.kvn").string()});
    EXPECT_EQ(r.code, 0);
    // The notice names the cell's value and the range 0 to 5, and the command still exits 0.
    EXPECT_NE(r.out.find("the weather method cell holds 7, not 0 to 5"), std::string::npos) << r.out;
    // The 0.0 dew point is cell (6,3), set to 0 above, now read as a dew point.
    EXPECT_NE(r.out.find("29.92 inHg, 60.0 deg F, 0.0 deg F dew point"), std::string::npos) << r.out;
}

TEST(CurveCommand, RefusalsAndBadArguments) {
    lw::test::TempDir dir;
    lw::spec::SpecTable s;
    s.set(1, 0, "1");
    s.set(1, 4, "400");
    s.set(1, 5, "5500"); // no displacement
    lw::test::writeText(dir.path() / "nocurve.kvn", vehicleFile(s, PowerCurveTable{}));
    lw::test::writeText(dir.path() / "other.txt", "hello\r\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{(dir.path() / "nocurve.kvn").string()}, 1, "There is no power curve in the Engine Specs menu."},
        {{(dir.path() / "other.txt").string()}, 1, "This is not a Launchwise Pro file"},
        {{(dir.path() / "missing.kvn").string()}, 1, "missing.kvn does not exist."},
        {{}, 2, "give one vehicle file"},
        {{"a.kvn", "b.kvn"}, 2, "give one vehicle file"},
        {{"--json"}, 2, "unknown argument \"--json\""},
    };
    // Every refusal leaves out empty; code 2 marks argument errors, and code 1 marks files that
    // cannot be read or have no curve.
    for (const auto& c : cases) {
        const auto r = runCurve(c.args);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
