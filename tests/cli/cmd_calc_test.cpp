#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/program_folder.h"
#include "app/run_button.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/vehicle_document.h"
#include "cli/cli.h"
#include "files/configuration.h"
#include "files/vehicle_file.h"
#include "spec/catalogue.h"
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
    const auto j = nlohmann::json::parse(out.str());
    for (const char* key :
         {"vehicle", "result_code", "et", "et_text", "mph", "sixty_ft", "marks", "race_length_ft",
          "weight_lb", "peak_hp", "rpm_at_peak_hp", "launch_device", "correction_factor",
          "density_altitude_ft", "dry_density_altitude_ft", "pressure_altitude_ft", "messages", "trace"})
        EXPECT_TRUE(j.contains(key)) << key << "\n" << out.str();
    EXPECT_EQ(j["vehicle"], "BRACKET");
    EXPECT_TRUE(j["result_code"].is_number_integer());
    const int code = j["result_code"];
    EXPECT_GT(code, 1);
    EXPECT_TRUE(j["et"].is_number_float());
    EXPECT_EQ(j["et_text"], "11.01");
    EXPECT_DOUBLE_EQ(j["et"].get<double>(), 11.01);
    EXPECT_DOUBLE_EQ(j["mph"].get<double>(), 121.14);
    EXPECT_DOUBLE_EQ(j["sixty_ft"].get<double>(), 1.515);
    EXPECT_EQ(j["weight_lb"], 3200);
    EXPECT_TRUE(j["weight_lb"].is_number_integer());
    EXPECT_DOUBLE_EQ(j["peak_hp"].get<double>(), 500.0);
    EXPECT_EQ(j["rpm_at_peak_hp"], 6200);
    EXPECT_EQ(j["race_length_ft"], 1320);
    EXPECT_EQ(j["launch_device"], "converter");
    EXPECT_DOUBLE_EQ(j["correction_factor"].get<double>(), 0.9786);
    EXPECT_EQ(j["density_altitude_ft"], 863);
    EXPECT_EQ(j["dry_density_altitude_ft"], 1076);
    EXPECT_EQ(j["pressure_altitude_ft"], 0);
    EXPECT_TRUE(j["messages"].is_array());

    // The marks of the time slip, the finish last with the trap speed.
    const auto& marks = j["marks"];
    ASSERT_EQ(marks.size(), 5u);
    const int distances[] = {60, 330, 660, 1000, 1320};
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i]["distance_ft"], distances[i]) << i;
        EXPECT_TRUE(marks[i]["time"].is_number()) << i;
        EXPECT_TRUE(marks[i]["mph"].is_number()) << i;
    }
    EXPECT_DOUBLE_EQ(marks[0]["time"].get<double>(), 1.515);
    EXPECT_EQ(marks[4]["time"], j["et"]);
    EXPECT_EQ(marks[4]["mph"], j["mph"]);

    // The run table: rows 1 to the finish, 14 texts each.
    const auto& trace = j["trace"];
    ASSERT_EQ(trace.size(), static_cast<size_t>(code));
    for (const auto& row : trace) {
        ASSERT_EQ(row.size(), 14u);
        for (const auto& cell : row)
            EXPECT_TRUE(cell.is_string());
    }
    EXPECT_EQ(trace.back()[1], "11.01");

    // Without --trace no run table; the key order scripts read stays as it was.
    out.str("");
    ASSERT_EQ(run({example("BRACKET"), "--json"}), kExitOk) << err.str();
    const auto plain = nlohmann::ordered_json::parse(out.str());
    EXPECT_FALSE(plain.contains("trace"));
    EXPECT_EQ(plain.begin().key(), "vehicle");
    EXPECT_EQ((--plain.end()).key(), "messages");
}

TEST_F(CalcCommand, JsonStringsAreEscaped) {
    app::Session s;
    test::ScriptedPrompter p;
    s.programFolder = s.dataRoot = home.path();
    ASSERT_TRUE(
        app::readVehicleFile(s, p, files::FileKind::Vehicle, app::ReadMode::ChosenFile, example("BRACKET")));
#ifdef _WIN32
    // No quote or backslash in a Windows file name: the backslash comes from a folder of the library.
    const std::filesystem::path file = home.path() / "LWPFiles" / "SUB" / "CAR";
    std::filesystem::create_directories(file.parent_path());
    const std::string name = "SUB\\CAR";
#else
    const std::string name = "Q\"UOTE\\D"; // display names are upper case
    const std::filesystem::path file = home.path() / name;
#endif
    ASSERT_TRUE(app::saveVehicleFile(s, p, files::FileKind::Vehicle, app::SaveMode::ChosenName, file).ok);
    ASSERT_EQ(run({file.string(), "--json"}), kExitOk) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str())["vehicle"], name) << out.str();
}

TEST_F(CalcCommand, CalcPrintsTheRunButtonsTimeSlip) {
    // The run button's session: the program folder started as the program starts it, the vehicle opened,
    // one standard run.
    test::TempDir guiHome;
    app::Session s;
    test::ScriptedPrompter p;
    s.programFolder = app::prepareProgramFolder(guiHome.path().string());
    app::startUp(s, p);
    ASSERT_TRUE(
        app::readVehicleFile(s, p, files::FileKind::Vehicle, app::ReadMode::ChosenFile, example("MUSCLE70")));
    ASSERT_GT(app::runStandardCalculation(s, p).code, 1);

    ASSERT_EQ(run({example("MUSCLE70")}), kExitOk) << err.str();
    EXPECT_EQ(out.str(), app::timeSlipText(s));
    EXPECT_EQ(out.str().substr(0, 31), "Launchwise time slip: MUSCLE70\n");
}

TEST_F(CalcCommand, MileRacesNameTheirMarksAndHeadTheDistanceColumnMiles) {
    app::Session s;
    test::ScriptedPrompter p;
    s.programFolder = s.dataRoot = home.path();
    ASSERT_TRUE(
        app::readVehicleFile(s, p, files::FileKind::Vehicle, app::ReadMode::ChosenFile, example("DRAGSTER")));
    s.specs.set(spec::kMenuConditions, 7, "2"); // one mile
    ASSERT_TRUE(
        app::saveVehicleFile(s, p, files::FileKind::Vehicle, app::SaveMode::ChosenName, home.path() / "MILE")
            .ok);

    ASSERT_EQ(run({(home.path() / "MILE").string(), "--trace"}), kExitOk) << err.str();
    const std::string text = out.str();
    for (const char* mark : {"\n  1/8 mile ", "\n  1/4 mile ", "\n  1/2 mile ", "\n  1 mile "})
        EXPECT_NE(text.find(mark), std::string::npos) << mark << "\n" << text;
    const size_t heading = text.find(" Gear ");
    ASSERT_NE(heading, std::string::npos) << text;
    const std::string headingLine = text.substr(heading, text.find('\n', heading) - heading);
    EXPECT_NE(headingLine.find("    Miles"), std::string::npos) << headingLine;
    EXPECT_EQ(headingLine.find("Feet"), std::string::npos) << headingLine;
    // The last row stands at the finish: one mile, written in miles.
    const std::string table = text.substr(heading);
    const size_t lastRow = table.rfind('\n', table.size() - 2);
    EXPECT_EQ(table.substr(lastRow + 1, 50).substr(32, 9), "     1.00") << table.substr(lastRow + 1);
}

TEST_F(CalcCommand, UnknownFlagsAreNamed) {
    EXPECT_EQ(run({"--jsn", example("BRACKET")}), kExitUsage);
    EXPECT_EQ(err.str(), "launchwise calc: unknown argument \"--jsn\"\n"
                         "usage: launchwise calc FILE|--current [--json] [--trace] [--history] [--notes]\n");
    EXPECT_EQ(out.str(), "");
    err.str("");
    EXPECT_EQ(run({example("BRACKET"), "-j"}), kExitUsage);
    EXPECT_NE(err.str().find("unknown argument \"-j\""), std::string::npos) << err.str();
    err.str("");
    EXPECT_EQ(run({example("BRACKET"), "--trace=maybe"}), kExitUsage) << out.str();
    EXPECT_NE(err.str().find("--trace"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

TEST_F(CalcCommand, HelpDescribesTheOptions) {
    EXPECT_EQ(run({"--help"}), kExitOk);
    for (const char* option : {"--current", "--json", "--trace", "--history", "--notes", "FILE"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option << "\n" << out.str();
    EXPECT_EQ(err.str(), "");
}

// --history cannot write what it asked for: the results are still printed, the failure is told on stderr
// and the exit code is 1. A folder where the file belongs stops the write even for root.
TEST_F(CalcCommand, HistoryThatCannotWriteTheConfigurationFails) {
    std::filesystem::create_directories(files::configurationPath(home.path()));
    EXPECT_EQ(run({example("BRACKET"), "--history"}), kExitRefused);
    EXPECT_NE(err.str().find("The configuration file could not be written.\n"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("lwpcnfg.kvn is a folder."), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("Launchwise time slip: BRACKET"), std::string::npos) << out.str();
    EXPECT_TRUE(std::filesystem::exists(home.path() / "LWHISTRY" / "1"));

    // Without --history nothing is written, so nothing can fail.
    err.str("");
    EXPECT_EQ(run({example("BRACKET")}), kExitOk) << err.str();
}

TEST_F(CalcCommand, HistoryThatCannotWriteTheRecordOrItsGraphFails) {
    std::filesystem::create_directories(home.path() / "LWHISTRY" / "1");
    EXPECT_EQ(run({example("BRACKET"), "--history"}), kExitRefused);
    EXPECT_NE(err.str().find("The test history record could not be written.\n"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("1 is a folder."), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("Launchwise time slip: BRACKET"), std::string::npos);
    // Without its record the run is not listed.
    EXPECT_EQ(test::readText(home.path() / "lwpcnfg.kvn").find("bracket: "), std::string::npos);

    test::TempDir other;
    std::filesystem::create_directories(other.path() / "LWHISTRY" / "1.plt");
    err.str("");
    EXPECT_EQ(cmdCalc({example("BRACKET"), "--history", "--json"}, other.path().string(), out, err),
              kExitRefused);
    EXPECT_NE(err.str().find("The graph file of the test history record could not be written.\n"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("1.plt is a folder."), std::string::npos) << err.str();
    EXPECT_EQ(test::readText(other.path() / "lwpcnfg.kvn").find("bracket: "), std::string::npos)
        << "listed without its graph file";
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

    // A path that is not there, or a folder: said as such, not as a foreign file.
    err.str("");
    EXPECT_EQ(run({(home.path() / "no-such-car").string()}), kExitRefused);
    EXPECT_NE(err.str().find("does not exist"), std::string::npos) << err.str();
    err.str("");
    EXPECT_EQ(run({home.path().string()}), kExitRefused);
    EXPECT_NE(err.str().find("is a folder"), std::string::npos) << err.str();

    // A warning whose default answer goes on does not refuse the run.
    files::VehicleFileContent car;
    ASSERT_NE(
        files::parseVehicleFile(test::readText(example("V8AUTO")), files::FileKind::Vehicle, false, car),
        files::ParseStatus::Rejected);
    car.cells.set(spec::kMenuTransmission, 11, "2"); // 99 % efficiency on an automatic
    test::writeText(home.path() / "efficient", files::formatVehicleFile(car));
    err.str("");
    EXPECT_EQ(run({(home.path() / "efficient").string()}), kExitOk);
    EXPECT_NE(err.str().find("Transmission Efficiency of 99%"), std::string::npos) << err.str();

    EXPECT_EQ(run({}), kExitUsage);
    EXPECT_EQ(run({"a", "b"}), kExitUsage);
    EXPECT_EQ(run({"--current", "a"}), kExitUsage);
    EXPECT_EQ(run({"a", "--bogus"}), kExitUsage);
    EXPECT_EQ(run({"a", "--notes", "--json"}), kExitUsage);
    EXPECT_EQ(run({"--json", "--json", "--current", "--current"}), kExitOk) << "a flag may be repeated";
}

// What is no vehicle file, a damaged one and one with a value no entry box takes: each refused with its
// reason and exit 1, at once (a pipe nobody writes to must not hang the program).
TEST_F(CalcCommand, FilesThatCannotBeRunSayWhy) {
    const std::string bracket = test::readText(example("BRACKET"));
    auto edited = [&](const std::function<void(std::string&)>& edit) {
        std::string b = bracket;
        edit(b);
        return b;
    };
    files::VehicleFileContent car;
    ASSERT_EQ(files::parseVehicleFile(bracket, files::FileKind::Vehicle, false, car),
              files::ParseStatus::CurrentFormat);
    files::VehicleFileContent weather = car, race = car;
    car.cells.set(spec::kMenuVehicle, 0, "-3200");
    weather.cells.set(spec::kMenuConditions, 0, "-1.7e11");
    race.cells.set(spec::kMenuConditions, 7, "-1e308");
    struct Case {
        std::string file;
        std::string bytes; // written to file first unless empty
        std::string reason;
    };
    std::vector<Case> cases = {
        {(home.path() / "negative").string(), files::formatVehicleFile(car),
         "Vehicle menu, Vehicle Weight, lbs (spec 0) = -3200.  Value must be between  100 and  15000 ."},
        // List choices no list has, which once ran as the first item.
        {(home.path() / "weather").string(), files::formatVehicleFile(weather),
         "Method of Reading Weather Data (spec 0) = -1.7e11.  This is not one of the list's choices"},
        {(home.path() / "race").string(), files::formatVehicleFile(race),
         "Track Length, ft (spec 7) = -1e308.  This is not one of the list's choices"},
        // A blank line lost among the values: every later value moves up one line.
        {(home.path() / "shifted").string(), edited([](std::string& b) { b.erase(b.find("\r\n\r\n"), 2); }),
         "Vehicle menu, Vehicle Weight, lbs (spec 0) = 4.56.  Value must be between  100 and  15000 ."},
        // The last comment block lost its end line.
        {(home.path() / "unended").string(), edited([](std::string& b) { b.erase(b.rfind("-9999\r\n")); }),
         "is damaged (a comment block has no end line)"},
        {(home.path() / "tail").string(), bracket + "a\r\nb\r\nc\r\nd\r\ne\r\n",
         "is damaged (line 539 lies beyond the end of the file's last block)"},
    };
#ifndef _WIN32 // Windows puts no pipe or device under a path of the file system
    ASSERT_EQ(::mkfifo((home.path() / "pipe").c_str(), 0600), 0);
    cases.push_back({(home.path() / "pipe").string(), "", "can not be read: it is not a regular file"});
    cases.push_back({"/dev/zero", "", "can not be read: it is not a regular file"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (!c.bytes.empty()) test::writeText(c.file, c.bytes);
        err.str("");
        out.str("");
        EXPECT_EQ(run({c.file}), kExitRefused);
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // A program folder (here as $LAUNCHWISE_HOME would give it) that is a file.
    err.str("");
    const auto notAFolder = home.path() / "negative";
    EXPECT_EQ(cmdCalc({example("BRACKET")}, notAFolder.string(), out, err), kExitUsage);
    EXPECT_NE(err.str().find(notAFolder.string() + " is a file, not a folder"), std::string::npos)
        << err.str();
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

    // No air at all: refused with the reason, exit 1 (the barometer's limits speak before the run).
    err.str("");
    EXPECT_EQ(run({withWeather("noair", "\r\n-5\r\n70\r\n40\r\n")}), kExitRefused);
    EXPECT_NE(err.str().find("Barometer (spec 1) = -5.  Value must be between  20 and  35 ."),
              std::string::npos)
        << err.str();
}

} // namespace
} // namespace lw::cli
