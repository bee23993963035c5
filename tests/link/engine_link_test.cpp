// The engine program's transfer file and the way to the engine program: reading, the plausibility check,
// the rows chosen for the table, the conversion, the editions and the search for the executable.
#include <fstream>

#include <gtest/gtest.h>

#include "app/engine_link.h"
#include "app/session.h"
#include "app/startup.h"
#include "base/text_number.h"
#include "link/engine_program.h"
#include "link/transfer_file.h"
#include "sim/air.h"
#include "support/test_support.h"

namespace lw {
namespace {

// A transfer file of n rows from 2000 RPM up by 250, torque peaking in the middle.
std::string transferOf(int n, const char* weather = "29.92,60,20,0", const char* displacement = "350") {
    std::string s = std::string("\"MVP\"\r\n") + displacement + "\r\n" + weather + "\r\n";
    for (int i = 0; i < n; ++i) {
        const int rpm = 2000 + 250 * i;
        // The square keeps torque highest at row n/2; for n = 12, row 0 gets 400 - 36 = 364 and
        // row 6 gets 400 at 3500 RPM, the figures the later checks expect.
        const int tq = 400 - (i - n / 2) * (i - n / 2);
        // Horsepower uses integer division, so row 0 of a 12-row file gives 2000 * 364 / 5252 =
        // 138, with the fraction dropped.
        s += std::to_string(rpm) + "," + std::to_string(tq) + "," + std::to_string(rpm * tq / 5252) + "\r\n";
    }
    return s;
}

TEST(TransferFile, ItemsAreReadFreeFormat) {
    const auto f = link::parseTransferFile(test::readText(test::fixture("transfer/good_uncorrected.kvn")));
    EXPECT_EQ(f.windowTitle, "MVP");
    EXPECT_EQ(f.displacement, "454");
    EXPECT_EQ(f.weather, (std::array<std::string, 4>{"29.92", "62", "30", "0"}));
    // The fixture holds twelve curve rows after the title, displacement and four weather items.
    ASSERT_EQ(f.rows.size(), 12u);
    EXPECT_EQ(f.rows[4].rpm, "4500");
    // RPM stays text while torque and horsepower are read as numbers.
    EXPECT_EQ(f.rows[4].torque, 500);

    // Commas and line ends mix; a quoted title keeps its comma; a short file leaves the rest empty.
    const auto mixed =
        link::parseTransferFile("\"MV, v3\",302\n29.92\n60,20\n0\n3000,300,171\n\n4000,320,244\n");
    // The comma inside the quotes does not split the title, so the displacement is still the next
    // item.
    EXPECT_EQ(mixed.windowTitle, "MV, v3");
    EXPECT_EQ(mixed.displacement, "302");
    // The blank line between the two rows adds no row.
    ASSERT_EQ(mixed.rows.size(), 2u);
    EXPECT_EQ(mixed.rows[1].hp, 244);
    const auto cut = link::parseTransferFile(test::readText(test::fixture("transfer/truncated.kvn")));
    EXPECT_EQ(cut.weather[3], "0");
    // A cut file may keep up to two rows, but the weather items before the cut are still read.
    EXPECT_LE(cut.rows.size(), 2u);
}

TEST(TransferFile, ImplausibleCurvesAreRefused) {
    struct Case {
        std::string bytes;
        bool unusable;
    } cases[] = {
        {transferOf(12), false},
        {test::readText(test::fixture("transfer/implausible.kvn")), true}, // peak HP 40 against 500 ft lbs
        {transferOf(12, "29.92,60,20,0", "0"), true},                      // no engine size
        {"\"MV\"\r\n350\r\n29.92,60,20,0\r\n400,300,23\r\n450,310,27\r\n", true}, // peaks below 500 RPM
        {test::readText(test::fixture("transfer/truncated.kvn")), true},
        {"", true},
    };
    // Each case is judged on the file and its summary together, as the program does before
    // offering a curve.
    for (const auto& c : cases) {
        const auto f = link::parseTransferFile(c.bytes);
        // The first 40 bytes identify which case failed.
        EXPECT_EQ(link::unusable(f, link::summarise(f)), c.unusable) << c.bytes.substr(0, 40);
    }
}

TEST(TransferFile, AtMostFourteenRowsAreChosenKeepingThePeaks) {
    struct Case {
        int rows;
        std::vector<int> chosen;
    } cases[] = {
        {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // L = 19: every row to 18 is chosen, then rows from 1 upward are dropped past the peaks (10).
        {20, {0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
    };
    for (const auto& c : cases) {
        const auto f = link::parseTransferFile(transferOf(c.rows));
        const auto s = link::summarise(f);
        // The last row index is one below the row count.
        EXPECT_EQ(s.lastRow, c.rows - 1);
        const auto chosen = link::chooseRows(f, s);
        EXPECT_EQ(chosen, c.chosen) << c.rows;
        // Whatever rows are dropped, both peak rows must stay in the chosen set.
        EXPECT_NE(std::find(chosen.begin(), chosen.end(), s.peakTorqueRow), chosen.end());
        EXPECT_NE(std::find(chosen.begin(), chosen.end(), s.peakHpRow), chosen.end());
    }
}

TEST(TransferFile, AStandardCurveIsCopiedAndAnUncorrectedOneBroughtToTheStandard) {
    spec::SpecTable specs;
    spec::PowerCurveTable curve;
    // Column 13 is set to an example name and column 0 to 4 so the test can see applyTransfer
    // overwrite both.
    specs.set(1, 13, "BB454-CARB");
    specs.set(1, 0, "4");
    const auto standard = link::parseTransferFile(transferOf(12));
    link::applyTransfer(standard, link::summarise(standard), specs, curve);
    EXPECT_EQ(curve.cell(0, 0), "2000");
    EXPECT_EQ(curve.cell(0, 1), "364");
    EXPECT_EQ(curve.cell(11, 0), "4750");
    // Only twelve rows were given, so row 12 of the table stays empty.
    EXPECT_EQ(curve.cell(12, 0), "");
    EXPECT_EQ(specs.get(1, 1), "350");
    EXPECT_EQ(specs.get(1, 0), "2");
    EXPECT_EQ(specs.get(1, 13), ""); // no longer an example's curve
    // Weather of 29.92 inches and 60 degrees counts as the standard here, recorded as 0.
    EXPECT_EQ(specs.get(1, 6), "0");

    const auto warm = link::parseTransferFile(transferOf(12, "29.92,62,20,0"));
    const auto s = link::summarise(warm);
    EXPECT_EQ(s.standard, sim::kCurveUncorrected);
    link::applyTransfer(warm, s, specs, curve);
    // At 62 degrees the curve is uncorrected, so each torque is divided by the summary's
    // correction factor and formatted as a whole number.
    EXPECT_EQ(curve.cell(0, 1), base::fmt(364 / s.correction, "#####0"));
    EXPECT_NE(curve.cell(0, 1), "364");

    const auto sae = link::parseTransferFile(transferOf(12, "29.6,77,49,0"));
    link::applyTransfer(sae, link::summarise(sae), specs, curve);
    // Weather of 29.6, 77 and 49 is recorded as the other standard, 1, and its torque is copied
    // without change.
    EXPECT_EQ(specs.get(1, 6), "1");
    EXPECT_EQ(curve.cell(0, 1), "364");
}

TEST(TransferFile, TheSummaryNamesTheCurveAndItsStandard) {
    const auto f = link::parseTransferFile(transferOf(12));
    const auto p = link::summaryPrompt(f, link::summarise(f));
    // The title is padded with 33 spaces before and 30 after.
    EXPECT_EQ(p.title, std::string(33, ' ') + "Summary of Power Curve" + std::string(30, ' '));
    EXPECT_EQ(p.text.substr(0, 52), "Power Curve found of 12 RPMs for a 350 cubic inch en");
    // Row 6 of a 12-row file carries the 400 ft lbs peak at 3500 RPM.
    EXPECT_NE(p.text.find("    400  Peak Tq (ft lbs) @  3500 RPM"), std::string::npos) << p.text;
    EXPECT_NE(p.text.find("Power is corrected to 'Std Dyno: 29.92 & 60 deg F'."), std::string::npos);
    EXPECT_EQ(p.buttons, base::Buttons::YesNo);
}

class TransferReadTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary program folder and a session already started in it.
    void SetUp() override {
        s.programFolder = home.path();
        base::LoggingPrompter quiet;
        app::startUp(s, quiet);
    }
    // The transfer file is written under the name readTransferFile looks for in the program
    // folder.
    void hand(const std::string& bytes) { test::writeText(home.path() / "ENGCURVE.KVN", bytes); }
    test::TempDir home;
    app::Session s;
};

TEST_F(TransferReadTest, DecliningOrAnImplausibleCurveChangesNothing) {
    const auto before = s.curveTable;
    const auto specs = s.specs;
    // The scripted prompter answers No to the one question that is asked.
    test::ScriptedPrompter no({base::Answer::No});
    hand(transferOf(12));
    EXPECT_EQ(app::readTransferFile(s, no), app::TransferRead::Declined);
    hand(test::readText(test::fixture("transfer/implausible.kvn")));
    // A refused curve gets a message instead of the summary question.
    EXPECT_EQ(app::readTransferFile(s, no), app::TransferRead::Refused);
    EXPECT_EQ(no.asked().back().text,
              "Power Curve not in correct format or too unusual to be used by program.");
    // Neither the declined nor the refused read may touch the curve, the specs or the start mode.
    EXPECT_EQ(s.curveTable, before);
    EXPECT_EQ(s.specs, specs);
    EXPECT_EQ(s.startMode, app::StartMode::Normal);
    std::filesystem::remove(home.path() / "ENGCURVE.KVN");
    // With the file gone the read reports Missing rather than failing.
    EXPECT_EQ(app::readTransferFile(s, no), app::TransferRead::Missing);
}

TEST_F(TransferReadTest, AnAcceptedCurveReplacesTheEngineAndRemembersTheProgram) {
    test::ScriptedPrompter yes({base::Answer::Yes});
    hand(test::readText(test::fixture("transfer/good_uncorrected.kvn")));
    ASSERT_EQ(app::readTransferFile(s, yes), app::TransferRead::Loaded);
    EXPECT_EQ(s.specs.get(1, 1), "454");
    // The good fixture's first row is 2500 RPM.
    EXPECT_EQ(s.curveTable.cell(0, 0), "2500");
    EXPECT_EQ(s.engineProgramTitle, "MVP");
    ASSERT_TRUE(s.storedWeather);
    // The file's weather is kept on the session, here its temperature.
    EXPECT_EQ((*s.storedWeather)[1], "62");
    EXPECT_EQ(s.startMode, app::StartMode::FromEngineProgram);
    EXPECT_TRUE(s.specsChanged);

    // Unattended, nothing is asked and the start mode stays.
    app::Session quiet;
    quiet.programFolder = home.path();
    quiet.startMode = app::StartMode::Unattended;
    base::LoggingPrompter log;
    EXPECT_EQ(app::readTransferFile(quiet, log), app::TransferRead::Loaded);
    // An empty log shows that no question or message was shown.
    EXPECT_TRUE(log.log().empty());
    EXPECT_EQ(quiet.startMode, app::StartMode::Unattended);
}

TEST(EngineProgram, EachChoiceStartsItsProgramFromItsFolder) {
    files::Configuration c;
    auto t = link::targetFor(c, 3);
    EXPECT_EQ(t.executable, "MVP.EXE");
    // With no configured folder, choice 3 uses a Windows-style default folder.
    EXPECT_EQ(t.folder, "C:\\KORVANEX.KVN\\MVP\\");
    EXPECT_EQ(t.windowTitle, "MVP");
    // The executable path drops the drive and turns backslashes into forward slashes.
    EXPECT_EQ(link::executablePath(t), std::filesystem::path("/KORVANEX.KVN/MVP/MVP.EXE"));
    c.engineProgramFolders[3] = "/opt/engines/";
    // A configured folder for the choice replaces the default.
    EXPECT_EQ(link::executablePath(link::targetFor(c, 3)), std::filesystem::path("/opt/engines/MVP.EXE"));

    c.customEngineProgram = "MYENGINE.EXE";
    c.engineProgramFolders[4] = "/home/racer/engine";
    c.customEngineProgramTitle = " my engine ";
    t = link::targetFor(c, 4);
    // A folder without a trailing separator gets a backslash appended.
    EXPECT_EQ(t.folder, "/home/racer/engine\\");
    // The custom title is trimmed and upper-cased.
    EXPECT_EQ(t.windowTitle, "MY ENGINE");
    EXPECT_EQ(link::executablePath(t), std::filesystem::path("/home/racer/engine/MYENGINE.EXE"));

    // The extension check ignores case, and an empty optional means the name is accepted.
    EXPECT_FALSE(link::customExeNameRefusal("myengine.exe"));
    EXPECT_EQ(
        link::customExeNameRefusal("myengine").value_or(""),
        "Enter a valid Program EXE Name and try again.\rProgram EXE Name must include the .EXE extension.");
}

TEST(EngineProgram, TheSearchFindsTheProgramOnlyInItsOwnKindOfFolder) {
    test::TempDir root;
    namespace fs = std::filesystem;
    fs::create_directories(root.path() / "a" / "MV" / "COMBO");
    fs::create_directories(root.path() / "b" / "copy");
    fs::create_directories(root.path() / "c");
    // The file name is lower case here, so matching ignores case.
    test::writeText(root.path() / "a" / "MV" / "mv.exe", "x");
    test::writeText(root.path() / "b" / "copy" / "MV.EXE",
                    "x"); // no COMBO, no .kvn: not the program's folder
    test::writeText(root.path() / "c" / "MV.EXE", "x");
    // The .KVN file marks this folder as the program's own, even without a COMBO folder.
    test::writeText(root.path() / "c" / "ENGINE.KVN", "x");
#ifndef _WIN32 // a Windows user may not make symbolic links without extra rights
    fs::create_directory_symlink(root.path() / "a", root.path() / "c" / "loop-to-a"); // never followed
#endif
    std::atomic<bool> cancel{false};
    const auto r = link::seekFile(root.path(), "MV.EXE", cancel);
    // Hits come back in folder order, a before c, and the link into a adds no second hit.
    EXPECT_EQ(r.hits,
              (std::vector<fs::path>{root.path() / "a" / "MV" / "mv.exe", root.path() / "c" / "MV.EXE"}));
    EXPECT_FALSE(r.cancelled);

    cancel = true;
    // A cancel flag already set when the search starts makes it report cancelled.
    EXPECT_TRUE(link::seekFile(root.path(), "MV.EXE", cancel).cancelled);
    cancel = false;
    // The last argument allows two folders, so the search stops early and says it was truncated.
    const auto bounded = link::seekFile(root.path(), "MV.EXE", cancel, {}, 2);
    EXPECT_TRUE(bounded.truncated);
    EXPECT_EQ(bounded.foldersSeen, 2u);
}

} // namespace
} // namespace lw
