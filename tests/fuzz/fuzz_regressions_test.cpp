// What the program does with the inputs the fuzz harness found (minimised in tests/fixtures/fuzz/): each
// ends with its reason named, or reads as the sound value, never with undefined behaviour or an absurd
// time slip. The harness runs the same files through its own judge (ctest fuzz_fixtures).
#include <gtest/gtest.h>

#include "app/run_driver.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/vehicle_document.h"
#include "files/configuration.h"
#include "sim/input_checks.h"
#include "sim/run_loop.h"
#include "support/test_support.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

struct CalcRoad {
    int code = 0;
    std::vector<base::Prompt> asked; // from the run on, not the file reading
    std::string et;
};

// The road of 'launchwise calc FILE', with every question answered by its default.
CalcRoad calcRoad(const fs::path& file, bool beginner = false) {
    test::TempDir home;
    app::Session s;
    s.programFolder = home.path();
    base::LoggingPrompter prompter;
    app::startUp(s, prompter);
    s.beginnerLevel = beginner;
    EXPECT_TRUE(app::readVehicleFile(s, prompter, files::FileKind::Vehicle, app::ReadMode::ChosenFile, file));
    const size_t first = prompter.log().size();
    app::CalcOptions o;
    o.writeHistory = false;
    CalcRoad r;
    r.code = app::calculatePerformance(s, prompter, o).code;
    r.asked.assign(prompter.log().begin() + static_cast<long>(first), prompter.log().end());
    r.et = s.calc.last.summary.et;
    return r;
}

TEST(FuzzFindings, DamagedVehiclesEndWithTheirReasonNamed) {
    const std::string notWhole =
        "The Tire Construction in the Wheels/Tires Specs menu is 9223372036854775808, "
        "which is not a whole number the program can use as a count or a choice.";
    struct Case {
        const char* file;
        int code;
        std::string title;
        std::string text; // the start of the last message
        bool beginner = false;
    } cases[] = {
        // Was an out-of-range conversion to int in the run preparation.
        {"V8AUTO--tire-construction-9e18", sim::kResultRefused, sim::kStopTitle, notWhole},
        // Was 5 million steps of a few microseconds each: seconds before the guard ended it. The table's own
        // limits now refuse it before a step.
        {"dpcurveh.kvn--curve-torque-1e9", sim::kResultRefused, "",
         "Engine menu, Power Curve row 9, Torque = 1e9.  This value must be between  1 and  6000 ."},
        {"AWDTURBO--weight-0", sim::kResultRefused, "Calculation Stopped", std::string(sim::kRunTooLongText)},
        // Was a time slip of a few microseconds at thousands of MPH, reported as a success.
        {"SPORTBIK--weight-minus-1e38", sim::kResultRefused, "Calculation Stopped",
         "The calculation was stopped because its result is not physical: a speed of "},
        // Was a success whose weight-transfer columns were not numbers (shown as .0).
        {"PICKUP--height-beyond-a-double", sim::kResultRefused, "Calculation Stopped",
         "The calculation was stopped because its result is not physical: the traction weight of row 1 "},
        // Was a success whose 60 ft took .04 s (the car passed 680 MPH on the way), at the Beginner level.
        {"MUSCLE70--barometer-1e38-beginner", sim::kResultRefused, "Calculation Stopped",
         "The calculation was stopped because its result is not physical: a speed of 681.7 MPH ", true},
        // Were refusals without a word in the program (the command line only guessed which).
        // Its 400-digit torque is cut to the 255 characters a cell holds when read: no longer infinite, but
        // still no engine; the table's limits refuse it (the step guard once ended the run).
        {"DRAGSTER--curve-torque-beyond-a-double", sim::kResultRefused, "",
         "Engine menu, Power Curve row 4, Torque = 9999999999"},
        {"V8AUTO--axle-ratio-001", sim::kResultRefused, "Calculation Stopped",
         "The calculation was stopped because the vehicle rolled back instead of moving off"},
    };
    for (const auto& c : cases) {
        const CalcRoad r = calcRoad(test::fixture(std::string("fuzz/calc/") + c.file), c.beginner);
        EXPECT_EQ(r.code, c.code) << c.file;
        ASSERT_FALSE(r.asked.empty()) << c.file;
        EXPECT_EQ(r.asked.back().title, c.title) << c.file;
        EXPECT_EQ(r.asked.back().text.substr(0, c.text.size()), c.text) << c.file;
    }
}

// Was a run through air of negative density. The weather now holds no more water than saturates the air, so
// a humidity of 65535 % runs exactly as 100 % does.
TEST(FuzzFindings, AHumidityBeyondSaturationRunsAsSaturatedAir) {
    const auto damagedPath = test::fixture("fuzz/calc/MUSCLE70--humidity-65535");
    const CalcRoad damaged = calcRoad(damagedPath);
    std::string bytes = test::readText(damagedPath);
    const size_t at = bytes.find("\n65535\r");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + 1, 5, "100");
    test::TempDir dir;
    test::writeText(dir.path() / "MUSCLE70", bytes);
    const CalcRoad saturated = calcRoad(dir.path() / "MUSCLE70");
    ASSERT_GT(damaged.code, 0);
    EXPECT_EQ(damaged.et, saturated.et);
}

TEST(FuzzFindings, ANumberTooSmallForADoubleReadsAsZero) {
    // Its 400 zeros after the point once read as infinity, which reached an int conversion.
    const auto damagedPath = test::fixture("fuzz/calc/V8AUTO--launch-method-400-digit-tiny");
    const CalcRoad damaged = calcRoad(damagedPath);
    // The same file with a plain 0 in that cell.
    std::string bytes = test::readText(damagedPath);
    const size_t at = bytes.find("\n0.000000000");
    ASSERT_NE(at, std::string::npos);
    const size_t end = bytes.find('\r', at + 1);
    bytes.replace(at + 1, end - at - 1, "0");
    test::TempDir dir;
    test::writeText(dir.path() / "V8AUTO", bytes);
    const CalcRoad plainZero = calcRoad(dir.path() / "V8AUTO");
    ASSERT_GT(damaged.code, 0);
    EXPECT_EQ(damaged.et, plainZero.et);
}

TEST(FuzzFindings, SettingsBeyondTheirFieldTypeAreReadErrors) {
    // A double field of 1E+309 and a single-precision field of 1E+39 once read as infinity and were
    // written back as 0 at exit, without a word.
    struct Case {
        const char* file;
        double (*field)(const files::Configuration&);
    } cases[] = {
        {"lwpcnfg.kvn--double-field-1e309",
         [](const files::Configuration& c) { return c.clutchReportStartRpm; }},
        {"lwpcnfg.kvn--single-field-1e39",
         [](const files::Configuration& c) { return static_cast<double>(c.history[0].mph); }},
    };
    for (const auto& c : cases) {
        test::TempDir home;
        std::filesystem::copy_file(test::fixture(std::string("fuzz/startup/") + c.file),
                                   files::configurationPath(home.path()));
        app::Session s;
        s.programFolder = home.path();
        test::ScriptedPrompter prompter;
        app::startUp(s, prompter);
        ASSERT_FALSE(prompter.asked().empty()) << c.file;
        EXPECT_EQ(prompter.asked()[0].text, files::kConfigReadErrorText) << c.file;
        EXPECT_EQ(c.field(s.config), 0) << c.file; // the value it had before reading
        // The other fields are read as they are: the history title next to the damaged MPH.
        EXPECT_EQ(s.config.history[0].title, "nova, 3.73 gears: Sat Jun 3 23  9:15 pm") << c.file;
    }
}

} // namespace
} // namespace lw
