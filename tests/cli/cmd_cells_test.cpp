/*
 * Tests the "cells" command, which prints a vehicle-family file one cell per line as
 * "menu:index=value", followed by curve rows, comment lines and trailer lines. The fixture fills
 * every spec cell with "v" plus its index, so each printed line can be traced back to the cell it
 * came from. Each test saves a file through the application's own save calls, runs the command
 * found by name, and checks the output line by line. An empty LWPHelp folder is created so that
 * cells print without names unless a test writes a help file.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "app/session.h"
#include "app/vehicle_document.h"
#include "cli/cli.h"
#include "files/vehicle_file.h"
#include "support/test_support.h"

namespace lw::cli {
namespace {

struct Output {
    int code;
    std::string out;
    std::string err;
};

// The command is looked up by name and run through the generic run call, the same route a
// dispatched command takes. If the lookup fails, the test records a failure and returns -1 rather
// than dereferencing null.
Output runCells(const std::vector<std::string>& args, const std::filesystem::path& home) {
    const Command* cmd = findCommand("cells");
    EXPECT_NE(cmd, nullptr);
    std::ostringstream out, err;
    int code = cmd ? run(*cmd, args, home.string(), out, err) : -1;
    return {code, out.str(), err.str()};
}

// getline drops each newline, so a trailing newline does not leave an empty last element.
std::vector<std::string> outLines(const std::string& s) {
    std::vector<std::string> l;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);)
        l.push_back(line);
    return l;
}

class CellsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Help files without names: cells print bare.
        std::filesystem::create_directories(dir.path() / "LWPHelp");
        s.programFolder = dir.path();
        s.dataRoot = dir.path();
        // For example, cell 45 holds "v45" and prints as "2:0=v45", which shows that menu 2 begins
        // at cell index 45.
        for (int i = 0; i < spec::kCellCount; ++i)
            s.specs.setAt(i, "v" + std::to_string(i));
        s.curveTable.setCell(0, 0, "3000");
        s.curveTable.setCell(0, 1, "410");
        s.curveTable.setCell(0, 2, "234");
        // The comment uses CRLF line ends and is printed one "comment vehicle:" line per text
        // line.
        s.current.vehicleComment = "first\r\nsecond\r\n";
        s.current.engineFile = "BB454";
        // This path is what the SameName save writes to, and it is printed back as "trailer
        // path=".
        app::setCurrentVehiclePath(s, dir.path() / "LWPFiles" / "CAR");
    }
    test::TempDir dir;
    app::Session s;
    test::ScriptedPrompter prompter;
};

TEST_F(CellsCommandTest, PrintsEveryCellCurveCommentAndTrailer) {
    std::filesystem::create_directories(dir.path() / "LWPFiles");
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, files::FileKind::Vehicle, app::SaveMode::SameName).ok);
    Output o = runCells({(dir.path() / "LWPFiles" / "CAR").string()}, dir.path());
    ASSERT_EQ(o.code, kExitOk) << o.err;
    auto l = outLines(o.out);
    // The count is 1 kind line, 482 cells (indexes 0 to 481), 14 curve rows, 5 comment lines and 4
    // trailer lines. All 14 curve rows are printed even though only row 0 was set.
    ASSERT_EQ(l.size(), 1u + 482 + 14 + 5 + 4);
    EXPECT_EQ(l[0], "kind=vehicle");
    EXPECT_EQ(l[1], "1:0=v0");
    EXPECT_EQ(l[46], "2:0=v45");
    EXPECT_EQ(l[482], "10:101=v481");
    EXPECT_EQ(l[483], "curve 0: rpm=3000 torque=410 hp=234");
    EXPECT_EQ(l[497], "comment vehicle: first");
    EXPECT_EQ(l[498], "comment vehicle: second");
    EXPECT_EQ(l[499], "comment dial-in:");
    EXPECT_EQ(l[502], "trailer path=" + (dir.path() / "LWPFiles" / "CAR").string());
    EXPECT_EQ(l[505], "trailer engine=BB454");
}

TEST_F(CellsCommandTest, AnOlderVehicleFilePrintsConvertedAndNamesItsGeneration) {
    // The line after the kind names the older generation, which moves every cell down one line, so
    // cell 45 sits at l[2 + 45].
    Output o = runCells({test::fixture("older/STDV30").string()}, dir.path());
    ASSERT_EQ(o.code, kExitOk) << o.err;
    auto l = outLines(o.out);
    ASSERT_GT(l.size(), 50u);
    EXPECT_EQ(l[0], "kind=vehicle");
    EXPECT_EQ(l[1], "older format=Std v3.0");
    EXPECT_EQ(l[2 + 45], "2:0=1"); // old line 15
}

TEST_F(CellsCommandTest, EachKindIsKnownByItsMagicLine) {
    struct Case {
        files::FileKind kind;
        const char* kindLine;
        const char* firstCell;
        size_t lines;
    };
    // Each kind prints its own run of cells. Engine has 45 cells from cell 0, dial-in 40 from cell
    // 340 (menu 9), throttle-stop 43 from cell 297 (menu 8), and racing clutch 9 from cell 45 with
    // no further lines.
    const Case cases[] = {
        {files::FileKind::Engine, "kind=engine", "1:0=v0", 1 + 45 + 14 + 1 + 1},
        {files::FileKind::DialIn, "kind=dial-in", "9:0=v340", 1 + 40 + 1 + 1},
        {files::FileKind::ThrottleStop, "kind=throttle-stop", "8:0=v297", 1 + 43 + 1 + 1},
        {files::FileKind::RacingClutch, "kind=racing-clutch", "2:0=v45", 1 + 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kindLine);
        auto path = dir.path() / "file";
        // The same path is reused, so each save overwrites the previous kind's file.
        ASSERT_TRUE(app::saveVehicleFile(s, prompter, c.kind, app::SaveMode::ChosenName, path).ok);
        Output o = runCells({path.string()}, dir.path());
        ASSERT_EQ(o.code, kExitOk);
        auto l = outLines(o.out);
        EXPECT_EQ(l.size(), c.lines);
        EXPECT_EQ(l[0], c.kindLine);
        EXPECT_EQ(l[1], c.firstCell);
    }
}

TEST_F(CellsCommandTest, TruncatedAndForeignFiles) {
    std::filesystem::create_directories(dir.path() / "LWPFiles");
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, files::FileKind::Vehicle, app::SaveMode::SameName).ok);
    const std::string bytes = test::readText(s.current.vehiclePath);
    auto cut = dir.path() / "cut";
    // Keeping only the first 200 bytes is not a refusal: the missing cells print empty (the last
    // one as "10:101=") and the trailer prints as "trailer: none".
    test::writeText(cut, bytes.substr(0, 200));
    Output o = runCells({cut.string()}, dir.path());
    EXPECT_EQ(o.code, kExitOk);
    EXPECT_NE(o.out.find("10:101=\n"), std::string::npos);
    EXPECT_NE(o.out.find("trailer: none"), std::string::npos);

    auto foreign = dir.path() / "foreign";
    // The length is passed explicitly because the bytes contain a NUL, which would otherwise end
    // the string early.
    test::writeText(foreign, std::string("MZ\x90\0\3garbage", 12));
    o = runCells({foreign.string()}, dir.path());
    EXPECT_EQ(o.code, kExitRefused);
    EXPECT_EQ(o.err, "This is not a Launchwise Pro file, and can not be used by the program\n");
    EXPECT_EQ(o.out, "");
    // A missing file and a folder are named as such, as every command names them, not as foreign files.
    const std::string missing = (dir.path() / "missing").string();
    o = runCells({missing}, dir.path());
    EXPECT_EQ(o.code, kExitRefused);
    EXPECT_EQ(o.err, "The file " + missing + " does not exist.\n");
    o = runCells({dir.path().string()}, dir.path());
    EXPECT_EQ(o.code, kExitRefused);
    EXPECT_EQ(o.err, dir.path().string() + " is a folder, not a file.\n");
    // Exactly one path is required; none, or two, is a usage error.
    EXPECT_EQ(runCells({}, dir.path()).code, kExitUsage);
    EXPECT_EQ(runCells({"a", "b"}, dir.path()).code, kExitUsage);
}

TEST_F(CellsCommandTest, CellsCarryTheNamesTheHelpFilesGive) {
    // The help file describes only two entries, so only cells 1:0 and 1:1 get a bracketed name and
    // 1:2 prints bare.
    test::writeText(dir.path() / "LWPHelp" / "help1.txt",
                    "Method of Describing Power Curve\r\nhow power is given\r\n4.001,0\r\n"
                    "Engine Size, cubic inches\r\ndisplacement\r\n1500,5\r\n");
    auto path = dir.path() / "engine";
    ASSERT_TRUE(
        app::saveVehicleFile(s, prompter, files::FileKind::Engine, app::SaveMode::ChosenName, path).ok);
    Output o = runCells({path.string()}, dir.path());
    ASSERT_EQ(o.code, kExitOk);
    auto l = outLines(o.out);
    EXPECT_EQ(l[1], "1:0 [Method of Describing Power Curve]=v0");
    EXPECT_EQ(l[2], "1:1 [Engine Size, cubic inches]=v1");
    EXPECT_EQ(l[3], "1:2=v2");
}

} // namespace
} // namespace lw::cli
