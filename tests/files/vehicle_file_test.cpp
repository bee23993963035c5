/*
 * Exercises saving and reading vehicle, dial-in, throttle-stop, engine and racing-clutch files
 * through the session layer and through the parse and format functions. A fixture gives each test
 * a session whose cells, curve, comments and linked file names are all filled, so line counts and
 * round trips can be checked exactly. The tests cover the trailer that same-name and working-copy
 * saves write, comment normalisation, keeping names and paths inside the program's folders, and
 * history records. They also cover refused files and saves that fail part way or run under another
 * locale, each time checking what the session keeps.
 */
#include "files/vehicle_file.h"

#include <clocale>
#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include "app/program_folder.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "files/file_paths.h"
#include "support/test_support.h"

namespace lw::files {
namespace {

using test::readText;
using test::writeText;

// The single message shown for every file that is not taken as the program's own.
std::string notLwp() {
    return std::string(kNotLaunchwiseFileText);
}

// Splits on CRLF only, so a bare LF or CR stays inside a line. A final CRLF adds no empty line,
// and text after the last CRLF counts as a line: "a\r\nb" gives two lines, "a\r\n" gives one.
std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(bytes.substr(start));
            break;
        }
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

class VehicleFileTest : public ::testing::Test {
protected:
    // Every cell gets i x 0.25 as plain text, so every cell differs and a shifted cell shows. Cell
    // 13 holds a name, and cell 100 is empty to test an empty line.
    void SetUp() override {
        s.programFolder = dir.path();
        s.dataRoot = dir.path();
        app::createProgramFolders(dir.path());
        std::filesystem::create_directories(dir.path() / "LWPFiles" / "EXAMPLES");
        for (int i = 0; i < spec::kCellCount; ++i)
            s.specs.setAt(i, base::plain(i * 0.25));
        s.specs.setAt(13, "Big Block 454");
        s.specs.setAt(100, ""); // an empty cell is an empty line
        // Column 0 rises by 500 from 2000, column 1 falls by 1 from 400, and column 2 rises by 30
        // from 150 with row 13 left empty.
        for (int r = 0; r < spec::kCurveRows; ++r) {
            s.curveTable.setCell(r, 0, base::plain(2000.0 + 500 * r));
            s.curveTable.setCell(r, 1, base::plain(400.0 - r));
            s.curveTable.setCell(r, 2, r == 13 ? "" : base::plain(150.0 + 30 * r));
        }
        // The comments have two lines, one line, none and one line; the three linked files are
        // named; the vehicle sits in the library's EXAMPLES folder.
        s.current.vehicleComment = "Street car, 3.73 gears\r\nnew slicks\r\n";
        s.current.dialInComment = "Dial in at Gainesville\r\n";
        s.current.throttleStopComment = "";
        s.current.engineComment = "Cam: 230/236\r\n";
        s.current.dialInFile = "GAINES";
        s.current.throttleStopFile = "STOP1";
        s.current.engineFile = "BB454";
        app::setCurrentVehiclePath(s, dir.path() / "LWPFiles" / "EXAMPLES" / "STOCK35");
    }
    std::filesystem::path lib(const std::string& rel) { return dir.path() / "LWPFiles" / rel; }

    test::TempDir dir;
    app::Session s;
    test::ScriptedPrompter prompter;
};

// One save to check: the kind, the save mode and how many lines the written file must have.
struct RoundTripCase {
    const char* name;
    FileKind kind;
    app::SaveMode mode;
    int expectedLines;
};

TEST_F(VehicleFileTest, EveryKindReadsBackAndWritesTheSameBytes) {
    // 1 magic + cells + 42 curve lines + comment lines and block ends (+ 4 trailer lines).
    const int vehicleComments = 2 + 1 + 0 + 1 + 4;
    // Same-name and working-copy saves add the 4 trailer lines. Dial-in holds 40 cells, throttle
    // stop 43, engine 45 plus the 42 curve lines, each with its own comment lines and block end.
    // The racing-clutch file is the magic plus nine cells.
    const std::vector<RoundTripCase> cases{
        {"vehicle, chosen name", FileKind::Vehicle, app::SaveMode::ChosenName,
         1 + 482 + 42 + vehicleComments},
        {"vehicle, same name", FileKind::Vehicle, app::SaveMode::SameName,
         1 + 482 + 42 + vehicleComments + 4},
        {"working copy", FileKind::Vehicle, app::SaveMode::WorkingCopy, 1 + 482 + 42 + vehicleComments + 4},
        {"dial-in", FileKind::DialIn, app::SaveMode::ChosenName, 1 + 40 + 2},
        {"dial-in, same name", FileKind::DialIn, app::SaveMode::SameName, 1 + 40 + 2 + 4},
        {"throttle stop", FileKind::ThrottleStop, app::SaveMode::ChosenName, 1 + 43 + 1},
        {"engine", FileKind::Engine, app::SaveMode::ChosenName, 1 + 45 + 42 + 2},
        {"engine, same name", FileKind::Engine, app::SaveMode::SameName, 1 + 45 + 42 + 2 + 4},
        {"racing clutch", FileKind::RacingClutch, app::SaveMode::ChosenName, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving can change the session's current path and flag, so each case works on a copy that
        // is restored at the end.
        app::Session before = s;
        app::SaveResult r = saveVehicleFile(s, prompter, c.kind, c.mode, dir.path() / "chosen");
        ASSERT_TRUE(r.ok);
        const std::string bytes = readText(r.target);
        EXPECT_EQ(static_cast<int>(lines(bytes).size()), c.expectedLines);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

        VehicleFileContent parsed;
        // Parsed as written and formatted back into the same bytes, the trailer included when
        // there is one.
        ASSERT_EQ(parseVehicleFile(bytes, c.kind, false, parsed), ParseStatus::CurrentFormat);
        EXPECT_EQ(formatVehicleFile(parsed), bytes);
        // Only same-name and working-copy saves of kinds other than the racing clutch carry a
        // trailer.
        EXPECT_EQ(parsed.trailer.has_value(),
                  c.mode != app::SaveMode::ChosenName && c.kind != FileKind::RacingClutch);

        // Read into a fresh session and write again: the same bytes.
        if (c.kind != FileKind::RacingClutch) {
            app::Session other;
            other.programFolder = s.programFolder;
            other.dataRoot = s.dataRoot;
            // The linked names and comments are copied in, so the parts this file does not hold
            // match the first session.
            other.current = s.current;
            ASSERT_TRUE(app::readVehicleFile(other, prompter, c.kind, app::ReadMode::ChosenFile, r.target));
            const KindInfo& k = kindInfo(c.kind);
            // Only the cells in the kind's own range are compared, and the curve only for kinds
            // that have one.
            for (int i = k.firstCell; i <= k.lastCell; ++i)
                ASSERT_EQ(other.specs.at(i), s.specs.at(i)) << i;
            if (k.hasCurve) {
                EXPECT_EQ(other.curveTable, s.curveTable);
            }
            app::SaveResult again =
                saveVehicleFile(other, prompter, c.kind, app::SaveMode::ChosenName, dir.path() / "again");
            ASSERT_TRUE(again.ok);
            // The second save is under a chosen name, which writes no trailer, so the first
            // content without its trailer is what its bytes must match.
            VehicleFileContent first = parsed;
            first.trailer.reset();
            EXPECT_EQ(readText(again.target), formatVehicleFile(first));
        }
        s = before;
    }
    // None of these saves or reads asks anything.
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(VehicleFileTest, RacingClutchFileHoldsMagicAndNineCells) {
    app::SaveResult r = saveVehicleFile(s, prompter, FileKind::RacingClutch, app::SaveMode::ChosenName,
                                        dir.path() / "rclutch" / "RC1");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(readText(r.target), readText(test::fixture("files/racing_clutch_rc1")));
}

TEST_F(VehicleFileTest, CommentRoundTripIsStable) {
    // Each pair is the written comment and what reads back. A missing last line end is added, a
    // lone LF becomes CRLF, blank lines are kept and an empty comment stays empty.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"abc", "abc\r\n"},
        {"abc\r\n", "abc\r\n"},
        {"line one\r\nline two", "line one\r\nline two\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
        {"", ""},
        {"a\nb", "a\r\nb\r\n"},
    };
    for (const auto& [written, readBack] : cases) {
        SCOPED_TRACE(written);
        s.current.vehicleComment = written;
        auto path = lib("COMMENT");
        ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, path).ok);
        const std::string first = readText(path);
        ASSERT_TRUE(app::readVehicleFile(s, prompter, FileKind::Vehicle, app::ReadMode::ChosenFile, path));
        EXPECT_EQ(s.current.vehicleComment, readBack);
        // The other comments stored in the same file come back unchanged.
        EXPECT_EQ(s.current.dialInComment, "Dial in at Gainesville\r\n");
        // Write and read again, as every exit and start do: nothing grows.
        for (int run = 0; run < 3; ++run) {
            // Three more save-and-read passes must keep the file's bytes and the comment, so no
            // pass adds a line end.
            ASSERT_TRUE(
                app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, path).ok);
            EXPECT_EQ(readText(path), first);
            ASSERT_TRUE(
                app::readVehicleFile(s, prompter, FileKind::Vehicle, app::ReadMode::ChosenFile, path));
            EXPECT_EQ(s.current.vehicleComment, readBack);
        }
    }
}

TEST_F(VehicleFileTest, CommentLineLikeTheBlockEndDoesNotShiftLaterComments) {
    s.current.vehicleComment = "before\r\n-9999\r\nafter\r\n";
    auto path = lib("BLOCKEND");
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, path).ok);
    ASSERT_TRUE(app::readVehicleFile(s, prompter, FileKind::Vehicle, app::ReadMode::ChosenFile, path));
    // A comment line equal to the block end, -9999, comes back with a leading space. It was not
    // taken as an end, so the later comments stay in place.
    EXPECT_EQ(s.current.vehicleComment, "before\r\n -9999\r\nafter\r\n");
    EXPECT_EQ(s.current.dialInComment, "Dial in at Gainesville\r\n");
    EXPECT_EQ(s.current.engineComment, "Cam: 230/236\r\n");
}

TEST_F(VehicleFileTest, ReadingADialInFileChangesOnlyItsOwnPart) {
    auto path = dir.path() / "DIALIN" / "TRACK2";
    app::Session writer = s;
    // The dial-in range, cells 340 to 379, gets values that differ from the fixture's.
    for (int i = 340; i <= 379; ++i)
        writer.specs.setAt(i, "9" + std::to_string(i));
    writer.current.dialInComment = "cool night\r\n";
    ASSERT_TRUE(app::saveVehicleFile(writer, prompter, FileKind::DialIn, app::SaveMode::ChosenName, path).ok);

    // Reading the dial-in file must change only those forty cells, the dial-in name (taken from
    // the file name) and its comment, and set specsChanged. The vehicle path, engine name, vehicle
    // comment and every other cell are kept.
    const spec::SpecTable specsBefore = s.specs;
    const auto pathBefore = s.current.vehiclePath;
    s.specsChanged = false;
    ASSERT_TRUE(app::readVehicleFile(s, prompter, FileKind::DialIn, app::ReadMode::ChosenFile, path));
    EXPECT_TRUE(s.specsChanged);
    EXPECT_EQ(s.current.dialInFile, "TRACK2");
    EXPECT_EQ(s.current.dialInComment, "cool night\r\n");
    EXPECT_EQ(s.current.vehiclePath, pathBefore);
    EXPECT_EQ(s.current.engineFile, "BB454");
    EXPECT_EQ(s.current.vehicleComment, "Street car, 3.73 gears\r\nnew slicks\r\n");
    for (int i = 0; i < spec::kCellCount; ++i) {
        if (i >= 340 && i <= 379)
            EXPECT_EQ(s.specs.at(i), "9" + std::to_string(i));
        else
            ASSERT_EQ(s.specs.at(i), specsBefore.at(i)) << i;
    }
}

TEST_F(VehicleFileTest, MagicLineCountsOnlyItsOwnLength) {
    auto good = lib("EXTRA");
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, good).ok);
    std::string bytes = readText(good);
    // The magic takes the first 12 bytes; three characters are put between it and its CRLF, and
    // the file still reads to the same cells without a question.
    writeText(good, "LWP-KVN*2.00xyz" + bytes.substr(12));
    app::Session other = s;
    other.specs.clear();
    EXPECT_TRUE(app::readVehicleFile(other, prompter, FileKind::Vehicle, app::ReadMode::ChosenFile, good));
    EXPECT_EQ(other.specs, s.specs);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(VehicleFileTest, RejectedFilesShowTheMessageAndChangeNothing) {
    // Another program's text, an engine file opened as a vehicle, an empty file, and a magic
    // missing its last character.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"other program's file", "Some other text\r\n1\r\n2\r\n"},
        {"engine file opened as vehicle", "LWP-KVN-Eng*2.00\r\n1\r\n"},
        {"empty file", ""},
        {"magic cut short", "LWP-KVN*2.0"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        auto path = lib("BAD");
        writeText(path, bytes);
        const app::Session before = s;
        prompter.clear();
        EXPECT_FALSE(app::readVehicleFile(s, prompter, FileKind::Vehicle, app::ReadMode::ChosenFile, path));
        // Each refusal shows exactly one message, the common text with no title, and changes no
        // cell, path or linked name.
        ASSERT_EQ(prompter.asked().size(), 1u);
        EXPECT_EQ(prompter.asked()[0].text, notLwp());
        EXPECT_EQ(prompter.asked()[0].title, "");
        EXPECT_EQ(s.specs, before.specs);
        EXPECT_EQ(s.current.vehiclePath, before.current.vehiclePath);
        EXPECT_EQ(s.current.engineFile, before.current.engineFile);
    }
    prompter.clear();
    // A file that does not exist gets the same single message.
    EXPECT_FALSE(app::readVehicleFile(s, prompter, FileKind::Engine, app::ReadMode::ChosenFile,
                                      dir.path() / "missing"));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{notLwp()});
}

TEST_F(VehicleFileTest, ExampleEngineSavedToItsNameGoesToTheUsersEngines) {
    // The engine is first saved in XENGINE, the folder kindFilePath gives further on for an
    // example engine.
    auto example = dir.path() / "XENGINE" / "STOCK";
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Engine, app::SaveMode::ChosenName, example).ok);
    const std::string exampleBytes = readText(example);
    ASSERT_TRUE(app::readVehicleFile(s, prompter, FileKind::Engine, app::ReadMode::ChosenFile, example));
    EXPECT_EQ(s.current.engineFile, "STOCK");

    s.specs.set(1, 1, "502");
    app::SaveResult r = saveVehicleFile(s, prompter, FileKind::Engine, app::SaveMode::SameName);
    ASSERT_TRUE(r.ok);
    // A same-name save of an example engine goes to ENGINE under its name and leaves the example
    // file untouched.
    EXPECT_EQ(r.target, dir.path() / "ENGINE" / "STOCK");
    EXPECT_EQ(readText(example), exampleBytes);
    EXPECT_EQ(lines(readText(r.target))[2], "502");

    EXPECT_EQ(app::kindFilePath(s, FileKind::Engine, "STOCK", true), dir.path() / "XENGINE" / "STOCK");
    EXPECT_EQ(app::kindFilePath(s, FileKind::DialIn, "TRACK2"), dir.path() / "DIALIN" / "TRACK2");
    // Names that leave their folder, ".." or a path with ".." parts, give an empty path.
    EXPECT_EQ(app::kindFilePath(s, FileKind::DialIn, ".."), std::filesystem::path());
    EXPECT_EQ(app::kindFilePath(s, FileKind::ThrottleStop, "a/../../b"), std::filesystem::path());
}

TEST_F(VehicleFileTest, ChosenNameHasNoTrailerAndReadingItTakesTheOpenedPath) {
    auto path = lib("EXAMPLES/NOTRAIL");
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, path).ok);
    // The flag is set first, to show that reading clears it.
    s.specsChanged = true;
    ASSERT_TRUE(app::readVehicleFile(s, prompter, FileKind::Vehicle, app::ReadMode::ChosenFile, path));
    EXPECT_EQ(s.current.vehiclePath, path);
    // The display name is the parent folder and the file name joined by a backslash; with no
    // trailer the linked names are cleared.
    EXPECT_EQ(s.current.displayName, "EXAMPLES\\NOTRAIL");
    EXPECT_EQ(s.current.parentFolder, "EXAMPLES");
    EXPECT_EQ(s.current.dialInFile, "");
    EXPECT_EQ(s.current.throttleStopFile, "");
    EXPECT_EQ(s.current.engineFile, "");
    EXPECT_FALSE(s.specsChanged);
}

TEST_F(VehicleFileTest, SavingUnderANameClearsSpecsChangedAndMovesTheCurrentVehicle) {
    s.specsChanged = true;
    auto path = lib("My-Cars/NOVA");
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, path).ok);
    EXPECT_FALSE(s.specsChanged);
    // The display name is in capitals: My-Cars/NOVA shows as MY-CARS\NOVA.
    EXPECT_EQ(s.current.displayName, "MY-CARS\\NOVA");

    s.specsChanged = true;
    // The working copy leaves specsChanged set and the current path where it was.
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::WorkingCopy).ok);
    EXPECT_TRUE(s.specsChanged) << "the working copy is not the library copy";
    EXPECT_EQ(s.current.vehiclePath, path);
}

TEST_F(VehicleFileTest, WorkingCopyCarriesTheVehicleBetweenRuns) {
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::WorkingCopy).ok);
    app::Session next;
    next.programFolder = s.programFolder;
    next.dataRoot = s.dataRoot;
    // A fresh session gets everything back from the working copy, including the path and linked
    // names from its trailer.
    ASSERT_TRUE(app::readWorkingCopy(next, prompter));
    EXPECT_EQ(next.specs, s.specs);
    EXPECT_EQ(next.curveTable, s.curveTable);
    EXPECT_EQ(next.current.vehiclePath, s.current.vehiclePath);
    EXPECT_EQ(next.current.displayName, "EXAMPLES\\STOCK35");
    EXPECT_EQ(next.current.engineFile, "BB454");
    EXPECT_EQ(next.current.dialInFile, "GAINES");
    EXPECT_EQ(next.current.engineComment, s.current.engineComment);
}

TEST_F(VehicleFileTest, MissingWorkingCopyGivesAnEmptyUntitledVehicle) {
    // A data root with no working copy: the read still succeeds, asks nothing, and gives empty
    // cells and an Untitled vehicle in My-Cars.
    s.dataRoot = dir.path() / "alt";
    std::filesystem::create_directories(s.dataRoot);
    EXPECT_TRUE(app::readWorkingCopy(s, prompter));
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(s.specs, spec::SpecTable{});
    EXPECT_EQ(s.current.vehiclePath, s.dataRoot / "LWPFiles" / "My-Cars" / "Untitled");
    EXPECT_EQ(s.current.displayName, "MY-CARS\\UNTITLED");
}

TEST_F(VehicleFileTest, TrailerFromAnotherComputerIsMappedAndCheckedFirst) {
    std::filesystem::create_directories(lib("EXAMPLES"));
    struct Case {
        const char* name;
        std::string path, dialIn, throttleStop, engine;
        std::filesystem::path expectedPath;
        std::string expectedDialIn, expectedThrottleStop, expectedEngine;
    };
    // Each case gives the trailer's path and three linked names as another computer wrote them,
    // and what must come out. A Windows path through lwpfiles\examples lands in this library's
    // EXAMPLES folder, and ".." parts cannot lead out of the library. An empty path, or one with
    // no library folder, gives Untitled. Names that would leave their folder are cleared, while
    // plain ones are kept.
    const std::vector<Case> cases{
        {"windows path re-rooted", "C:\\LWP\\lwpfiles\\examples\\STOCK35", "D1", "T1", "E1",
         lib("EXAMPLES/STOCK35"), "D1", "T1", "E1"},
        {"names leaving their folder", "C:\\LWP\\LWPFiles\\..\\..\\etc\\passwd", "..", "../../x", "a\\b",
         lib("etc/passwd"), "", "", ""},
        {"empty path", "", "", ".", "/etc/passwd", lib("My-Cars/Untitled"), "", "", ""},
        {"other drive without library", "E:\\CARS\\NOVA", "D", "T", "E", lib("My-Cars/Untitled"), "D", "T",
         "E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, dir.path() / "t")
                .ok);
        std::string bytes = readText(dir.path() / "t");
        // The four trailer lines are appended to a file that was saved without one.
        bytes += c.path + "\r\n" + c.dialIn + "\r\n" + c.throttleStop + "\r\n" + c.engine + "\r\n";
        // A history record puts three result lines after the magic; substr(14) drops the saved
        // file's 12-byte magic and its CRLF.
        writeText(dir.path() / "LWHISTRY" / "7",
                  "LWP-KVN*2.00\r\n 12.345\r\n 110.5\r\n 1.702\r\n" + bytes.substr(14));
        app::Session r = s;
        ASSERT_TRUE(app::readVehicleFile(r, prompter, FileKind::Vehicle, app::ReadMode::HistoryRecord,
                                         historyRecordPath(dir.path(), "7", false)));
        EXPECT_EQ(r.current.vehiclePath, c.expectedPath);
        EXPECT_EQ(r.current.dialInFile, c.expectedDialIn);
        EXPECT_EQ(r.current.throttleStopFile, c.expectedThrottleStop);
        EXPECT_EQ(r.current.engineFile, c.expectedEngine);
        // Reading a history record marks the specs as changed even though its cells equal the
        // saved ones.
        EXPECT_TRUE(r.specsChanged);
        EXPECT_EQ(r.specs, s.specs);
    }
}

TEST_F(VehicleFileTest, UnsafeCurrentNamesAreNeverSavedTo) {
    // An empty name, a dot, two dots, a path upward and a path with a folder are all refused
    // before anything is written.
    for (const std::string bad : {"", ".", "..", "../ENGINE2", "sub/name"}) {
        SCOPED_TRACE(bad);
        s.current.engineFile = bad;
        prompter.clear();
        EXPECT_FALSE(app::saveVehicleFile(s, prompter, FileKind::Engine, app::SaveMode::SameName).ok);
        ASSERT_EQ(prompter.asked().size(), 1u);
        EXPECT_EQ(
            prompter.asked()[0].text,
            "This file probably originated on a different computer and can not be Saved to the Same Name.  "
            "Try using the 'Save As' option to save it to a new name.");
    }
    // No file arose beside ENGINE, and ENGINE itself stays empty.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ENGINE2"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "ENGINE"));
}

TEST_F(VehicleFileTest, HistoryRecordCarriesItsLinesAndCallsTheGraphWriter) {
    std::filesystem::path companionFor;
    // Name 12, not a chain result, three result lines, and a graph writer that notes the path it
    // gets and reports success.
    app::HistoryRecordRequest req{
        "12", false, {" 11.523", " 118.34", " 1.612"}, [&](const std::filesystem::path& p) {
            companionFor = p;
            return true;
        }};
    app::SaveResult r = saveHistoryRecord(s, prompter, req);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.target, dir.path() / "LWHISTRY" / "12");
    // The graph writer is called with the record's own path.
    EXPECT_EQ(companionFor, r.target);
    auto l = lines(readText(r.target));
    ASSERT_GT(l.size(), 5u);
    EXPECT_EQ(l[0], "LWP-KVN*2.00");
    EXPECT_EQ(l[1], " 11.523");
    EXPECT_EQ(l[3], " 1.612");
    EXPECT_EQ(l[4], s.specs.at(0));
    // The magic, 3 result lines, 482 cells, 42 curve lines, 8 comment and block-end lines, and the
    // 4 trailer lines.
    EXPECT_EQ(l.size(), 1 + 3 + 482 + 42 + 8 + 4u);

    VehicleFileContent parsed;
    // The true flag makes the parser take the three result lines, which come back as written.
    ASSERT_EQ(parseVehicleFile(readText(r.target), FileKind::Vehicle, true, parsed),
              ParseStatus::CurrentFormat);
    EXPECT_EQ(parsed.history, req.lines);
    EXPECT_EQ(formatVehicleFile(parsed), readText(r.target));

    // A graph file that could not be written takes its record with it.
    app::HistoryRecordRequest noGraph{
        "13", false, {" 11.523", " 118.34", " 1.612"}, [](const std::filesystem::path&) { return false; }};
    // When the graph writer reports failure, the save fails and no record is left behind.
    EXPECT_FALSE(app::saveHistoryRecord(s, prompter, noGraph).ok);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "LWHISTRY" / "13"));

    app::HistoryRecordRequest chain{"3", true, {"a", "b", "c"}, nullptr};
    // The chain flag sends the record to ChainRes.
    EXPECT_EQ(app::saveHistoryRecord(s, prompter, chain).target, dir.path() / "ChainRes" / "3");
    // A name that leaves its folder is refused.
    EXPECT_FALSE(
        app::saveHistoryRecord(s, prompter, app::HistoryRecordRequest{"../x", false, {}, nullptr}).ok);
}

// A folder, a pipe, a device or a file far larger than any vehicle is refused at once with its reason, and
// the session stays as it was; none of them may hang the read.
TEST_F(VehicleFileTest, WhatCannotBeReadSaysWhyAndChangesNothing) {
    // kMaxVehicleFileBytes characters after the magic make the file longer than the limit.
    writeText(lib("HUGE"), "LWP-KVN*2.00\r\n" + std::string(kMaxVehicleFileBytes, '1'));
    std::filesystem::create_directories(lib("FOLDER"));
    std::vector<std::pair<std::filesystem::path, const char*>> cases = {
        {lib("FOLDER"), "it is a folder"},
        {lib("HUGE"), "larger than any file of its kind"},
    };
#ifndef _WIN32 // Windows puts no pipe or device under a path of the file system
    // mkfifo makes a named pipe with mode 0600 under the library.
    ASSERT_EQ(::mkfifo(lib("PIPE").c_str(), 0600), 0);
    cases.push_back({lib("PIPE"), "not a regular file"});
    cases.push_back({"/dev/zero", "not a regular file"});
#endif
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path.string());
        const app::Session before = s;
        prompter.clear();
        EXPECT_FALSE(app::readVehicleFile(s, prompter, FileKind::Vehicle, app::ReadMode::ChosenFile, path));
        ASSERT_EQ(prompter.texts().size(), 1u);
        // rfind from position 0 returns 0 only when the message starts with this text.
        EXPECT_EQ(prompter.texts()[0].rfind("The file " + path.string() + " can not be read: ", 0), 0u)
            << prompter.texts()[0];
        EXPECT_NE(prompter.texts()[0].find(why), std::string::npos) << prompter.texts()[0];
        EXPECT_EQ(s.specs, before.specs);
        EXPECT_EQ(s.current.vehiclePath, before.current.vehiclePath);
        PreviewTable preview;
        // The preview refuses the same paths.
        EXPECT_FALSE(previewVehicleFile(prompter, FileKind::Vehicle, path, preview));
    }
}

// A damaged file with a cell of tens of thousands of digits reads as a cell the program can still show.
TEST_F(VehicleFileTest, CellsOfAbsurdLengthAreCutWhenRead) {
    const auto path = lib("CAR");
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, path).ok);
    std::vector<std::string> rows = lines(readText(path));
    ASSERT_GT(rows.size(), 3u);
    // Cell 0 becomes 65539 digits, more than kMaxCellChars, and cell 1 follows it on the next
    // line.
    rows[1] = std::string(65539, '9');
    rows[2] = "Big Block 454";
    VehicleFileContent c;
    ASSERT_EQ(parseVehicleFile(base::joinCrLf(rows), FileKind::Vehicle, false, c),
              ParseStatus::CurrentFormat);
    // Cell 0 is cut to kMaxCellChars, and cell 1 still reads its own line.
    EXPECT_EQ(c.cells.at(0), std::string(kMaxCellChars, '9'));
    EXPECT_EQ(c.cells.at(1), "Big Block 454");
}

TEST_F(VehicleFileTest, ShortAndMalformedFilesNeverCrashAndLeaveTheRestEmpty) {
    auto full = lib("FULL");
    // A same-name save with a path writes there and makes that path the current one, which the
    // next line reads; the file carries a trailer.
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::SameName, full).ok);
    const std::string bytes = readText(s.current.vehiclePath);
    // Cut points fall right after the magic, after its CRLF, a few bytes into the first cell, in
    // the middle, and just before the end; each cut must still read as the current format.
    for (size_t cut : {size_t(12), size_t(14), size_t(20), bytes.size() / 3, bytes.size() / 2,
                       bytes.size() - 30, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        VehicleFileContent c;
        ASSERT_EQ(parseVehicleFile(std::string_view(bytes).substr(0, cut), FileKind::Vehicle, false, c),
                  ParseStatus::CurrentFormat);
        size_t line482 = 0;
        for (int i = 0; i < 482; ++i)
            line482 = bytes.find("\r\n", line482) + 2;
        EXPECT_EQ(c.cells.at(481).empty(), cut <= line482);
    }
    // Cut inside the first comment: that comment ends without a line end, the others are empty.
    const std::string head = bytes.substr(0, bytes.find("new slicks") + 3);
    // head ends three characters into "new slicks", inside the vehicle comment.
    VehicleFileContent c;
    ASSERT_EQ(parseVehicleFile(head, FileKind::Vehicle, false, c), ParseStatus::CurrentFormat);
    EXPECT_EQ(c.comments[kVehicleComment], "Street car, 3.73 gears\r\nnew");
    EXPECT_EQ(c.comments[kDialInComment], "");
    EXPECT_FALSE(c.trailer.has_value());

    // Every cut position of a complete working copy, read as every kind.
    for (size_t cut = 0; cut <= bytes.size(); cut += 7)
        for (FileKind k : {FileKind::Vehicle, FileKind::Engine, FileKind::DialIn, FileKind::RacingClutch}) {
            // Cut lengths step by seven up to the whole file, and each cut is read as four kinds,
            // with the history flag only for vehicles.
            VehicleFileContent out;
            // Any status will do: the parse must neither fail nor leave content that cannot be written.
            static_cast<void>(
                parseVehicleFile(std::string_view(bytes).substr(0, cut), k, k == FileKind::Vehicle, out));
            formatVehicleFile(out);
        }

    // NULs and high bytes, LF-only and CR-only line ends, a magic followed by 100000 characters
    // with no line end, and an engine magic followed by block-end lines.
    const std::vector<std::string> junk{std::string("LWP-KVN*2.00\0\0\0\xff\xfe", 17), "LWP-KVN*2.00\n\n\n",
                                        "LWP-KVN*2.00" + std::string(100000, 'x'), "LWP-KVN*2.00\r\r\r\r",
                                        "LWP-KVN-Eng*2.00\n-9999\n-9999\n"};
    for (const auto& j : junk)
        for (FileKind k : {FileKind::Vehicle, FileKind::Engine, FileKind::DialIn, FileKind::RacingClutch}) {
            VehicleFileContent out;
            static_cast<void>(parseVehicleFile(j, k, true, out));
            formatVehicleFile(out);
        }
}

TEST_F(VehicleFileTest, PreviewLeavesTheSessionAlone) {
    app::Session other = s;
    // The previewed file differs from the session in cell 3:0 and in the vehicle comment, so any
    // write into the session would show.
    other.specs.set(3, 0, "3150");
    other.current.vehicleComment = "the preview's comment\r\n";
    auto path = lib("EXAMPLES/PREV");
    ASSERT_TRUE(app::saveVehicleFile(other, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, path).ok);

    const app::Session before = s;
    PreviewTable p;
    ASSERT_TRUE(previewVehicleFile(prompter, FileKind::Vehicle, path, p));
    EXPECT_EQ(p.cells.get(3, 0), "3150");
    EXPECT_EQ(p.curve, other.curveTable);
    EXPECT_EQ(p.comments[kVehicleComment], "the preview's comment\r\n");
    EXPECT_EQ(s.specs, before.specs);
    EXPECT_EQ(s.current.vehicleComment, before.current.vehicleComment);
    EXPECT_EQ(s.current.vehiclePath, before.current.vehiclePath);

    // A file that is not the program's own makes the preview fail.
    writeText(path, "not ours\r\n");
    EXPECT_FALSE(previewVehicleFile(prompter, FileKind::Vehicle, path, p));
}

// A write that fails half way (disk full) keeps the old file, the flag and the current path.
TEST_F(VehicleFileTest, FailedWriteKeepsTheOldFileAndSpecsChanged) {
    auto path = lib("KEEP");
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, path).ok);
    const std::string old = readText(path);
    s.specs.set(3, 0, "9999");
    s.specsChanged = true;
    app::setCurrentVehiclePath(s, path);
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file-size limit of a process to make a write fail half way";
#else
    // The current file-size limit is saved to be put back.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored, so writing past the limit fails with an error instead of ending the
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 1000 bytes is less than the vehicle file needs, so the same-name save fails part way.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    app::SaveResult r = saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::SameName);
    // The limit and the handler are restored before any check.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(readText(path), old);
    EXPECT_TRUE(s.specsChanged);
    EXPECT_EQ(s.current.vehiclePath, path);
    // What failed and why, not the advice for a file that cannot be opened.
    ASSERT_EQ(prompter.asked().size(), 1u);
    // The message names the path and the system's reason, then says the old file is kept; its
    // lines are separated by a bare CR.
    EXPECT_EQ(prompter.asked()[0].text,
              "Writing " + path.string() + " failed: File too large\rThe old file is kept as it was.");
    // No file with .tmp in its name is left in the library folder.
    for (const auto& e : std::filesystem::directory_iterator(lib("")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
#endif
}

// The working copy is written at every run and exit, not by a save the user chose: a failure names it and
// says why, not the advice for a file from another computer.
TEST_F(VehicleFileTest, WorkingCopyThatCannotBeWrittenSaysSo) {
    // A folder takes the working copy's path, so writing the working copy must fail.
    std::filesystem::create_directories(workingCopyPath(dir.path()));
    EXPECT_FALSE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::WorkingCopy).ok);
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"The working copy of the current vehicle could not be "
                                       "saved.\r" +
                                       workingCopyPath(dir.path()).string() + " is a folder."});
}

TEST_F(VehicleFileTest, ReadOnlyFolderKeepsTheOldFileAndSpecsChanged) {
    auto folder = lib("LOCKED");
    std::filesystem::create_directories(folder);
    auto path = folder / "CAR";
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, path).ok);
    const std::string old = readText(path);
#ifdef _WIN32
    GTEST_SKIP() << "a read-only attribute on a Windows folder does not keep files from being written in it";
#else
    ::chmod(folder.c_str(), 0555);
    {
        // Creating a probe file shows whether this process ignores folder permissions; if it does,
        // the rights are put back and the test is skipped.
        std::FILE* probe = std::fopen((folder / "probe").c_str(), "wb");
        if (probe) {
            std::fclose(probe);
            std::filesystem::remove(folder / "probe");
            ::chmod(folder.c_str(), 0755);
            GTEST_SKIP() << "running with rights that ignore folder permissions";
        }
    }
    // A changed cell and the flag, so the failed save can be seen to keep the flag.
    s.specs.set(3, 0, "1");
    s.specsChanged = true;
    // The save into the read-only folder must fail; the rights are given back right after, so the
    // temporary folder can be removed.
    EXPECT_FALSE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::SameName).ok);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(readText(path), old);
    EXPECT_TRUE(s.specsChanged);
#endif
}

TEST_F(VehicleFileTest, BytesDoNotDependOnTheLocale) {
    auto path = lib("LOCALE");
    ASSERT_TRUE(app::saveVehicleFile(s, prompter, FileKind::Vehicle, app::SaveMode::SameName, path).ok);
    // The bytes written under the starting locale.
    const std::string expected = readText(s.current.vehiclePath);
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed";
    app::Session other = s;
    other.specs.clear();
    ASSERT_TRUE(app::readVehicleFile(other, prompter, FileKind::Vehicle, app::ReadMode::ChosenFile,
                                     s.current.vehiclePath));
    other.current.vehiclePath = s.current.vehiclePath;
    ASSERT_TRUE(app::saveVehicleFile(other, prompter, FileKind::Vehicle, app::SaveMode::SameName).ok);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(readText(s.current.vehiclePath), expected);
    // Cell 1, 1 x 0.25, is written as ".25", with a point and no leading zero.
    EXPECT_NE(expected.find("\r\n.25\r\n"), std::string::npos);
}

TEST_F(VehicleFileTest, FloppySaveAsksBeforeReplacing) {
    auto floppy = dir.path() / "A";
    std::filesystem::create_directories(floppy / "EXAMPLES");
    // The copy goes under the given drive folder, into the vehicle's parent folder name, EXAMPLES.
    ASSERT_TRUE(app::saveToFloppy(s, prompter, floppy).ok);
    EXPECT_TRUE(std::filesystem::exists(floppy / "EXAMPLES" / "STOCK35"));
    s.specsChanged = true;
    // The second save finds the file there and asks; answering No cancels the save.
    prompter.push(base::Answer::No);
    EXPECT_FALSE(app::saveToFloppy(s, prompter, floppy).ok);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "File Already Exists");
    EXPECT_EQ(prompter.asked()[0].text, "This file already exists.  Do you want to replace it?");
    prompter.push(base::Answer::Yes);
    EXPECT_TRUE(app::saveToFloppy(s, prompter, floppy).ok);
    // A copy on the floppy leaves specsChanged set and the current path in the library.
    EXPECT_TRUE(s.specsChanged);
    EXPECT_EQ(s.current.vehiclePath, lib("EXAMPLES/STOCK35"));
}

} // namespace
} // namespace lw::files

namespace lw::files {
namespace {

TEST_F(VehicleFileTest, HandWrittenVehicleFilesRoundTripByteForByte) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        // A locale that is not installed is passed over.
        if (!std::setlocale(LC_ALL, locale)) continue;
        SCOPED_TRACE(locale);
        // As the save screen writes it: read into the session and saved under a name, the same bytes.
        const auto nova = test::fixture("files/street_nova.kvn");
        app::Session r = s;
        // A hand-laid vehicle file is read into a copy of the fixture session.
        ASSERT_TRUE(app::readVehicleFile(r, prompter, FileKind::Vehicle, app::ReadMode::ChosenFile, nova));
        EXPECT_EQ(r.specs.get(3, 0), "3450");
        EXPECT_EQ(r.specs.get(3, 14), ".42");
        EXPECT_EQ(r.curveTable.cell(9, 0), "5600");
        EXPECT_EQ(r.current.vehicleComment, "Nova II, 350/TH350, 3.73 posi\r\nStreet tires, 10 psi\r\n");
        EXPECT_EQ(r.current.throttleStopComment, "");
        EXPECT_EQ(r.current.engineComment, "Mild cam, 1.94 heads\r\n");
        ASSERT_TRUE(
            app::saveVehicleFile(r, prompter, FileKind::Vehicle, app::SaveMode::ChosenName, lib("NOVA")).ok);
        // Saved under a name, it gives back the fixture's bytes.
        EXPECT_EQ(readText(lib("NOVA")), readText(nova));

        // A working copy made on Windows: its trailer path lands in this library.
        const auto windows = test::fixture("files/working_copy_windows.kvn");
        // The working copy made on Windows is placed in the program folder as dpcurveh.kvn, where
        // readWorkingCopy finds it.
        std::filesystem::copy_file(windows, dir.path() / "dpcurveh.kvn",
                                   std::filesystem::copy_options::overwrite_existing);
        app::Session w;
        w.programFolder = dir.path();
        w.dataRoot = dir.path();
        ASSERT_TRUE(app::readWorkingCopy(w, prompter));
        // The trailer's Windows path lands in this library's My-Cars folder.
        EXPECT_EQ(w.current.vehiclePath, lib("My-Cars/NOVA"));
        EXPECT_EQ(w.current.displayName, "MY-CARS\\NOVA");
        EXPECT_EQ(w.current.dialInFile, "SATNIGHT");
        EXPECT_EQ(w.current.engineFile, "SBC350");
        // Its cells match those of the hand-laid file read above.
        EXPECT_EQ(w.specs, r.specs);
        VehicleFileContent c;
        ASSERT_EQ(parseVehicleFile(readText(windows), FileKind::Vehicle, false, c),
                  ParseStatus::CurrentFormat);
        EXPECT_EQ(formatVehicleFile(c), readText(windows));
    }
    std::setlocale(LC_ALL, previous.c_str());
    // Nothing in either locale asks a question.
    EXPECT_TRUE(prompter.asked().empty());
}

} // namespace
} // namespace lw::files
