// Vehicle files of the older program generations: recognition, conversion into the current layout, the
// engine-size question, and what opening one does to the session.
#include <gtest/gtest.h>

#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/text_number.h"
#include "files/library.h"
#include "files/older_format.h"
#include "files/vehicle_file.h"
#include "sim/air.h"
#include "support/test_support.h"

namespace lw {
namespace {

using files::OlderFormat;

// Parses the bytes as a vehicle file with the false flag. It records whether the status matches
// expect (OlderFormat by default) without stopping the test, and returns the content even on a
// mismatch, so callers can still check what was read.
files::VehicleFileContent parsed(const std::string& bytes,
                                 files::ParseStatus expect = files::ParseStatus::OlderFormat) {
    files::VehicleFileContent c;
    EXPECT_EQ(files::parseVehicleFile(bytes, files::FileKind::Vehicle, false, c), expect);
    return c;
}

// Reads a file from the fixture folder's "older" subfolder and parses it, expecting an older
// generation.
files::VehicleFileContent fixtureFile(const std::string& name) {
    return parsed(test::readText(test::fixture("older/" + name)));
}

// One expected cell: its menu and spec position in the current layout, and the exact text it must
// hold.
struct Cell {
    int menu, spec;
    const char* value;
};

// Checks every listed cell and keeps going after a mismatch. The message carries the file name and
// menu:spec, so one wrong cell among dozens can be found.
void expectCells(const files::VehicleFileContent& c, std::initializer_list<Cell> cells, const char* file) {
    for (const Cell& x : cells)
        EXPECT_EQ(c.cells.get(x.menu, x.spec), x.value) << file << " " << x.menu << ":" << x.spec;
}

TEST(OlderFormat, EachGenerationLandsItsValuesInTheCurrentCells) {
    const auto std30 = fixtureFile("STDV30");
    // Each fixture must be recognised as its own generation before its cells mean anything.
    EXPECT_EQ(std30.olderFormat, OlderFormat::Std30);
    expectCells(std30,
                {// old line 15 is the launch device; the clutch block moves down a place, the type to spec 1
                 {2, 0, "1"},
                 {2, 1, "0"},
                 {2, 2, "11"},
                 {2, 3, "2600"},
                 {2, 4, "2"},
                 // the gearbox moves up by three; no lock-up; the new slip figures
                 {2, 10, "0"},
                 {2, 12, "2.66"},
                 {2, 15, "1"},
                 {2, 19, "0"},
                 {2, 23, "0"},
                 {2, 7, "5"},
                 {2, 8, "5000"},
                 // old line 45 is the weight; the body figures move up by two, then the aero ones
                 {3, 0, "3200"},
                 {3, 2, "2"},
                 {3, 7, "52"},
                 {3, 8, "20"},
                 {3, 9, "108"},
                 {3, 13, "22.5"},
                 {3, 14, ".42"},
                 {3, 15, ".3"},
                 {3, 16, ".3"},
                 {3, 17, "50"},
                 {3, 3, "1"},
                 {3, 4, "1"},
                 {4, 5, "28"},
                 {4, 7, "10"},
                 // the minimum launch RPM is 70 % of the launch RPM; shift RPMs two places up
                 {5, 1, "4500"},
                 {5, 2, "3150"},
                 {5, 6, "0"},
                 {5, 10, "6200"},
                 {5, 12, "6200"},
                 {6, 1, "29.92"},
                 {6, 11, "330"},
                 {6, 8, "60"},
                 {6, 10, "500"},
                 {6, 15, "2"},
                 {6, 18, "-1"},
                 {1, 15, "0"},
                 {1, 27, "0"}},
                "STDV30");
    // The curve table is filled as well; these two cells pin both its rows and its columns.
    EXPECT_EQ(std30.curve.cell(2, 1), "400");
    EXPECT_EQ(std30.curve.cell(4, 0), "5800");
    // The comment keeps the CRLF line ends it was stored with, the last one included.
    EXPECT_EQ(std30.comments[files::kVehicleComment],
              "A street car from the last\r\nprogram generation.\r\n");
    // A Std v3.0 file carries its engine size, so no question is prepared for it.
    EXPECT_FALSE(std30.cubicInchQuestion);

    const auto dos22 = fixtureFile("DOSSTD22");
    EXPECT_EQ(dos22.olderFormat, OlderFormat::DosStd22);
    expectCells(dos22,
                {{1, 0, "1"},
                 {1, 2, "400"},
                 {1, 3, "3400"},
                 {1, 4, "300"},
                 {1, 5, "5200"},
                 {2, 0, "3"},
                 {2, 10, "0"},
                 {2, 12, "2.48"},
                 {2, 14, "1"},
                 {2, 18, "2800"},
                 {3, 0, "3600"},
                 {3, 2, "0"},
                 {3, 7, "54"},
                 {3, 9, "110"},
                 {3, 13, "23"},
                 {3, 14, ".45"},
                 // the old files kept the tire's radius; "DOT" wins over "Bias"
                 {4, 5, "27.00"},
                 {4, 7, "9"},
                 {4, 6, "2"},
                 {5, 1, "3000"},
                 {5, 2, "2100"},
                 {5, 10, "5400"},
                 {5, 11, "5400"},
                 {6, 1, "29.5"},
                 {6, 3, "50"},
                 {6, 4, "800"}},
                "DOSSTD22");
    EXPECT_EQ(dos22.comments[files::kVehicleComment], "Sunday driver\r\n\r\nautomatic\r\n");
    // A DOS Std 2.2 file lacks the engine size, so a question is prepared. It carries the version
    // digit for the question's text and the peak torque 400, the same figure as cell 1:2, for the
    // estimate.
    ASSERT_TRUE(dos22.cubicInchQuestion);
    EXPECT_EQ(dos22.cubicInchQuestion->versionDigit, '2');
    EXPECT_EQ(dos22.cubicInchQuestion->peakTorque, 400);

    const auto pro = fixtureFile("DOSPRO11");
    EXPECT_EQ(pro.olderFormat, OlderFormat::DosPro11);
    expectCells(pro,
                {{1, 0, "2"},
                 {1, 6, "0"},
                 {1, 3, "5000"},
                 {1, 5, "7000"},
                 {3, 0, "3400"},
                 {3, 2, "2"},
                 {4, 6, "4"},
                 {4, 5, "28.00"},
                 {4, 2, "26.00"},
                 {4, 8, "95"},
                 {2, 0, "1"},
                 {2, 12, "2.43"},
                 {5, 1, "5000"},
                 {5, 10, "6800"},
                 {6, 0, "1"},
                 {6, 2, "62"}},
                "DOSPRO11");
    EXPECT_EQ(pro.comments[files::kVehicleComment], "Bracket car, 1990 season\r\n\r\n\r\n\r\n\r\n\r\n");
    // Only the DOS Pro 1.1 file brings the weather its curve was measured in; index 1 is the 62
    // that also lands in cell 6:2.
    ASSERT_TRUE(pro.storedWeather);
    EXPECT_EQ((*pro.storedWeather)[1], "62");
    ASSERT_TRUE(pro.cubicInchQuestion);
    EXPECT_EQ(pro.cubicInchQuestion->versionDigit, '1');
}

TEST(OlderFormat, ACurveMeasuredOffTheStandardIsBroughtToIt) {
    // 62 deg F is off the standard dyno's 60: the curve was measured in that air and is corrected to it.
    const auto offStandard = fixtureFile("DOSPRO11");
    // cf is the correction from the stored weather (29.92, 62, 30, 0) to the standard dyno.
    const double cf =
        sim::evaluateWeather(sim::storedWeather(29.92, 62, 30, 0), sim::RatingStandard::StandardDyno)
            .correctionFactor;
    // cf must be below 1 so that the read value and the file's 450 really differ; multiplying the
    // read cell by cf must give back 450 within 0.06, and the peak gets ten times that margin.
    ASSERT_LT(cf, 1);
    EXPECT_NEAR(base::val(offStandard.curve.cell(2, 1)) * cf, 450, 0.06);
    EXPECT_NEAR(base::val(offStandard.cells.get(1, 2)) * cf, 450, 0.6); // the peak follows the curve

    std::string bytes = test::readText(test::fixture("older/DOSPRO11"));
    // The three weather lines framed by CRLFs. Finding them first means a changed fixture fails
    // here, instead of the edit being skipped without notice.
    const std::string warm = "\r\n29.92\r\n62\r\n30\r\n";
    ASSERT_NE(bytes.find(warm), std::string::npos);
    // With 60 deg F the stored weather is the standard's, and the same cells read back exactly as
    // the file has them.
    bytes.replace(bytes.find(warm), warm.size(), "\r\n29.92\r\n60\r\n30\r\n");
    const auto standard = parsed(bytes);
    EXPECT_EQ(standard.curve.cell(2, 1), "450");
    EXPECT_EQ(standard.cells.get(1, 2), "450");
    EXPECT_EQ(standard.cells.get(1, 6), "0");
}

TEST(OlderFormat, FilesOfNoKnownGenerationAreRejected) {
    std::string dos = test::readText(test::fixture("older/DOSSTD22"));
    // Line 26 is a section mark; an X there makes the file something else.
    size_t at = 0;
    for (int line = 0; line < 26; ++line)
        at = dos.find("\r\n", at) + 2;
    // The mark must be an N before it is changed, which proves the edit hits the section mark.
    ASSERT_EQ(dos.substr(at, 3), "N\r\n");
    dos[at] = 'X';
    // The altered file, a first line with 2.00 where the short file further on has 3.00, plain
    // text, and an empty file; parsed checks each status itself.
    const std::string cases[] = {dos, "LWA-KVN*2.00\r\n1\r\n", "some text\r\n", ""};
    for (const auto& bytes : cases)
        parsed(bytes, files::ParseStatus::Rejected);

    // Only vehicles had older layouts: an engine file with an old vehicle's first line is not one.
    files::VehicleFileContent c;
    EXPECT_EQ(files::parseVehicleFile(test::readText(test::fixture("older/STDV30")), files::FileKind::Engine,
                                      false, c),
              files::ParseStatus::Rejected);
}

TEST(OlderFormat, AFileThatEndsEarlyKeepsTheFixedValuesAndLeavesTheRestEmpty) {
    // Only the first line and two values are present; the value on the third line lands in cell
    // 1:1.
    const auto c = parsed("LWA-KVN*3.00\r\n1\r\n350\r\n");
    // The fixed values (5000, 50) are set even though the file ends early. Cell 5:2, derived from
    // a launch RPM that is absent here, comes out 0, and cells read from the file stay empty.
    expectCells(c, {{1, 1, "350"}, {2, 0, ""}, {3, 0, ""}, {2, 8, "5000"}, {3, 17, "50"}, {5, 2, "0"}},
                "short");
    EXPECT_EQ(c.curve.cell(0, 0), "");
}

TEST(OlderFormat, TheEngineSizeQuestionTakesAPlausibleAnswerOrEstimates) {
    // Each case holds the peak torque, the typed answer and the cubic inches that must result.
    struct Case {
        double torque;
        const char* answer;
        const char* cubicInches;
    } cases[] = {
        {400, "30", "360"}, // below a tenth of the torque
        {400, "", "360"},   // Cancel
        {400, "350", "350"}, {400, "400", "400"},
        {400, "401", "360"}, {800, "", "650"}, // the estimate stops at 650
        {400, "abc", "360"},
    };
    // With torque 400 the estimate is 0.9 x 400 = 360. Answers 350 and 400 are kept as typed. 30
    // (under a tenth, 40), 401 (over the torque), an empty Cancel and "abc" all fall back to 360.
    // With torque 800 the estimate of 720 is held at 650.
    for (const auto& c : cases)
        EXPECT_EQ(files::cubicInchesFromAnswer({'1', c.torque}, c.answer), c.cubicInches)
            << c.torque << " " << c.answer;
}

TEST(OlderFormat, OpeningOneAsksTheEngineSizeAndKeepsTheWeatherItCameWith) {
    test::TempDir home;
    app::Session s;
    s.programFolder = home.path();
    s.dataRoot = home.path();
    // The last cell lies outside what an older file fills, so the read must leave it as it is.
    s.specs.setAt(spec::kCellCount - 1, "kept");
    test::ScriptedPrompter prompter;
    // The single queued answer is taken by the engine-size question.
    prompter.pushInput("350");
    ASSERT_TRUE(app::readVehicleFile(s, prompter, files::FileKind::Vehicle, app::ReadMode::ChosenFile,
                                     test::fixture("older/DOSSTD22")));
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Engine Cubic Inches");
    // "Version 2" in the text comes from the version digit; its lines are separated by bare CRs.
    EXPECT_EQ(
        prompter.asked()[0].text,
        "This Version 2 vehicle file does not include an Engine Cubic Inches.\r\rEnter your estimate of the "
        "Cubic Inches or click on Cancel and the program will estimate it for you.");
    EXPECT_EQ(s.specs.get(1, 1), "350");
    EXPECT_EQ(s.specs.at(spec::kCellCount - 1), "kept");
    // A DOS Std 2.2 file brings no stored weather, so the session has none.
    EXPECT_FALSE(s.storedWeather);

    // No answer is queued this time, so the question is cancelled. The estimate then comes from
    // the corrected peak in cell 1:2, rounded to whole cubic inches by the "###0" pattern, and the
    // file's weather is kept in the session.
    ASSERT_TRUE(app::readVehicleFile(s, prompter, files::FileKind::Vehicle, app::ReadMode::ChosenFile,
                                     test::fixture("older/DOSPRO11")));
    ASSERT_TRUE(s.storedWeather);
    EXPECT_EQ((*s.storedWeather)[0], "29.92");
    // Cancel: 0.9 x the peak torque of the curve as corrected
    EXPECT_EQ(s.specs.get(1, 1), base::fmt(0.9 * s.specs.value(1, 2), "###0"));

    // A Std v3.0 file has its engine size: nothing is asked.
    prompter.clear();
    // The earlier questions were cleared, so the empty list below concerns this read only.
    ASSERT_TRUE(app::readVehicleFile(s, prompter, files::FileKind::Vehicle, app::ReadMode::ChosenFile,
                                     test::fixture("older/STDV30")));
    EXPECT_TRUE(prompter.asked().empty());
    // The session held an estimate from the previous read, so this 350 comes from the Std v3.0
    // file itself.
    EXPECT_EQ(s.specs.get(1, 1), "350");
}

TEST(OlderFormat, ThePreviewNamesTheGeneration) {
    // Each generation's tag, with its leading space, must come back from olderFormatTag and appear
    // in the preview heading.
    for (auto [name, tag] : {std::pair{"STDV30", " (Std v3.0)"},
                             {"DOSPRO11", " (DOS Pro v1.1)"},
                             {"DOSSTD22", " (DOS Std v2.2)"}}) {
        const auto c = fixtureFile(name);
        EXPECT_EQ(files::olderFormatTag(c.olderFormat), tag);
        EXPECT_NE(files::vehiclePreview(c, files::olderFormatTag(c.olderFormat)).heading.find(tag),
                  std::string::npos)
            << name;
    }
}

} // namespace
} // namespace lw
