// Data-logger import: splitting the logger's lines, the rows kept, the settings file, the two time checks,
// and the run entered in the history with its graph file.
#include <sstream>

#include <gtest/gtest.h>

#include "app/import_session.h"
#include "app/session.h"
#include "app/startup.h"
#include "base/text_io.h"
#include "cli/cli.h"
#include "files/vehicle_file.h"
#include "link/logger_import.h"
#include "results/history_log.h"
#include "support/test_support.h"

namespace lw {
namespace {

using link::ImportSettings;

// Time, RPM, MPH and feet of run_comma.csv; its fifth column feeds nothing.
ImportSettings commaSettings() {
    ImportSettings s;
    // Each entry maps one logger column, in file order, to a sample column: 1 is Time and lands in
    // row column 0, any k above it lands in column k-1, and 0 leaves the column unused, as with
    // the Lambda column here.
    s.assignments = {1, 2, 3, 4, 0};
    s.items[link::kEt] = "4.62";
    s.items[link::kMph] = "99.5";
    s.items[link::kSixtyFt] = "1.31";
    // Track length "1" is what the history test later sees as a 660 ft race.
    s.items[link::kTrackLength] = "1";
    return s;
}

// Builds a header plus dataLines CRLF rows where row i holds time i and RPM 1000+i, so each kept
// row's values show which data line it came from.
std::string numbered(size_t dataLines) {
    std::string bytes = "t,rpm\r\n";
    for (size_t i = 0; i < dataLines; ++i)
        bytes += std::to_string(i) + "," + std::to_string(1000 + i) + "\r\n";
    return bytes;
}

// Separator 0 splits at commas and trims the spaces round each field; separator 1 splits at tabs
// or at runs of two or more spaces, so a single space stays inside "Engine RPM" and a comma is
// just text.
TEST(LoggerImport, LinesSplitAtTheirSeparatorSkippingEmptyPieces) {
    struct Case {
        const char* line;
        int separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"Time, RPM ,MPH", 0, {"Time", "RPM", "MPH"}},
        {"1.5,,3,", 0, {"1.5", "3"}}, // an empty field shifts the later values left
        {"Time  Engine RPM   MPH", 1, {"Time", "Engine RPM", "MPH"}},
        {"0.1\t4060\t2.5", 1, {"0.1", "4060", "2.5"}},
        {"a,b", 1, {"a,b"}},
        {"", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(link::splitLoggerLine(c.line, c.separator), c.pieces) << c.line;
}

TEST(LoggerImport, RowsAreThinnedToFitTheSampleTable) {
    struct Case {
        size_t dataLines;
        int step;
        int rows;
    } cases[] = {
        {100, 1, 100}, {600, 2, 300},
        {899, 3, 300}, // Int(899 / 300) = 2 would keep 450 rows: more than the table holds
        {309, 1, 309}, {310, 2, 155},
    };
    ImportSettings s;
    // Time comes from column 0 and RPM from column 1; every other setting is at its default, which
    // takes the time from the file.
    s.assignments = {1, 2};
    for (const auto& c : cases) {
        const auto r = link::importLoggerRows(numbered(c.dataLines), s);
        EXPECT_EQ(r.step, c.step) << c.dataLines;
        EXPECT_EQ(r.keptRows, c.rows) << c.dataLines;
        EXPECT_LE(r.samples.lastRow, sim::kGraphMaxRow);
        EXPECT_EQ(r.samples.rows[1][0], c.step) << "the second kept row is data line " << c.step + 1;
        EXPECT_EQ(r.samples.rows[1][1], 1000 + c.step);
    }
}

TEST(LoggerImport, ColumnsFeedTheirAssignedChannels) {
    const std::string bytes = test::readText(test::fixture("logger/run_comma.csv"));
    // The header is the first line split with separator 0; dataLines counts the lines after it.
    const auto header = link::readLoggerHeader(bytes, 0);
    EXPECT_EQ(header.columns,
              (std::vector<std::string>{"Time", "Engine RPM", "Speed MPH", "Distance ft", "Lambda"}));
    EXPECT_EQ(header.dataLines, 93u);

    ImportSettings s = commaSettings();
    const auto r = link::importLoggerRows(bytes, s);
    // 93 lines fit the table, so step 1 keeps them all.
    ASSERT_EQ(r.keptRows, 93);
    // The file's time starts at -0.50 s and advances .05 s a row (93 samples from -0.50 to 4.10 s,
    // as the command test prints), so row 20 is -0.50 + 20 x .05 = .50.
    const auto& row = r.samples.rows[20]; // t = .50
    EXPECT_DOUBLE_EQ(row[0], 0.5);
    EXPECT_DOUBLE_EQ(row[1], 4750);
    EXPECT_DOUBLE_EQ(row[2], 13);
    EXPECT_DOUBLE_EQ(row[3], 4.8);
    // The highest assignment is 4, so sample columns 4 and up stay 0.
    for (size_t c = 4; c < row.size(); ++c)
        EXPECT_EQ(row[c], 0) << "column " << c << " has no logger column";

    // Increment, start time and the converter choice change nothing while the file gives the time.
    ImportSettings other = s;
    other.items[link::kTimeIncrement] = ".2";
    other.items[link::kStartTime] = "-3";
    other.items[link::kConverter] = "1";
    EXPECT_EQ(link::importLoggerRows(bytes, other).samples.rows, r.samples.rows);

    // With the time given below, a Time column is ignored and each row gets start + increment x row.
    other.items[link::kTimeSource] = "1";
    // Row 5 is -3 + 5 x .2 = -2, while the RPM is read from the file as before.
    const auto timed = link::importLoggerRows(bytes, other);
    EXPECT_DOUBLE_EQ(timed.samples.rows[0][0], -3);
    EXPECT_DOUBLE_EQ(timed.samples.rows[5][0], -2);
    EXPECT_DOUBLE_EQ(timed.samples.rows[5][1], r.samples.rows[5][1]);

    // A tab-separated file with the second separator.
    ImportSettings tab;
    tab.items[link::kSeparator] = "1";
    tab.assignments = {1, 2, 3};
    const auto t = link::importLoggerRows(test::readText(test::fixture("logger/run_tab.txt")), tab);
    // 40 data lines fit without thinning; RPM rises 60 a row from 4000, so row 39 holds 6340.
    ASSERT_EQ(t.keptRows, 40);
    EXPECT_DOUBLE_EQ(t.samples.rows[39][1], 4000 + 39 * 60);
}

TEST(LoggerImport, TheTimeChecksRefuseWithTheirMessages) {
    ImportSettings s = commaSettings();
    // No message while the time comes from the file and a column is assigned Time.
    EXPECT_FALSE(link::importRefusal(s));
    // No column is assigned 1, Time, while the time still comes from the file.
    s.assignments = {0, 2, 3};
    EXPECT_EQ(
        link::importRefusal(s).value_or(""),
        "You have selected to use a data column as Time, but have not set any column as Time.  The data can "
        "not be imported.");
    // Giving the time in the settings lifts the first refusal, but commaSettings leaves Time
    // Increment blank, and that is refused next.
    s.items[link::kTimeSource] = "1";
    EXPECT_EQ(link::importRefusal(s).value_or(""), "You must set 'Time Increment' to something and not leave "
                                                   "it blank.  The data can not be imported.\"");
    s.items[link::kTimeIncrement] = ".05";
    EXPECT_FALSE(link::importRefusal(s));
}

TEST(LoggerImport, TextItemsAreCheckedAgainstTheirLimits) {
    struct Case {
        int item;
        const char* typed;
        const char* text;
        const char* message; // "" when taken
    } cases[] = {
        {link::kEt, "1200", "1200", "E.T. = 1200.  Value must be between  0 and  1000 ."},
        {link::kEt, "10.50", "10.5", ""},
        {link::kStartTime, "-3.5", "-3.5", ""},
        {link::kTimeIncrement, "0", "0", "Time Increment = 0.  Value must be between  .01 and  2 ."},
        {link::kDensityAltitude, "-2500", "-2500",
         "Density Alt. = -2500.  Value must be between -2000 and  15000 ."},
        {link::kGraphName, "Friday 2nd pass", "Friday 2nd pass", ""},
        {link::kMph, "", "", ""},
    };
    for (const auto& c : cases) {
        // checkImportItem returns the text as it will be kept, with trailing zeros dropped (10.50
        // to 10.5), and a message only when a number falls outside the item's limits; free text
        // such as the graph name and a blank entry pass unchanged.
        const auto r = link::checkImportItem(c.item, c.typed);
        EXPECT_EQ(r.text, c.text) << c.typed;
        EXPECT_EQ(r.message.value_or(""), c.message) << c.typed;
    }
}

TEST(LoggerImport, SettingsSurviveTheirFileAndDamagedValuesReadAsDefaults) {
    test::TempDir dir;
    // With no settings file yet, no settings come back.
    EXPECT_FALSE(link::readImportSettings(dir.path()));
    ImportSettings s = commaSettings();
    // A line break in the graph name must not split the file's lines: CR and LF each come back as
    // a space.
    s.items[link::kGraphName] = "Friday\r\npass";
    ASSERT_TRUE(link::writeImportSettings(dir.path(), s));
    const auto back = link::readImportSettings(dir.path());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->assignments, s.assignments);
    EXPECT_EQ(back->items[link::kGraphName], "Friday  pass");
    EXPECT_EQ(back->items[link::kEt], "4.62");

    // A hand-written file with an out-of-range number, blanks and an unknown channel: values the
    // items do not allow read back as defaults (separator and time source "0"), while a valid
    // track length "2" is kept.
    test::writeText(link::importSettingsPath(dir.path()),
                    "7\r\n1E+38\r\n\r\n\r\n0\r\n\r\n2\r\n\r\n\r\n\r\n\r\n\r\n3\r\n1\r\n99\r\n");
    const auto damaged = link::readImportSettings(dir.path());
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->items[link::kSeparator], "0");
    EXPECT_EQ(damaged->items[link::kTimeSource], "0");
    EXPECT_EQ(damaged->items[link::kTrackLength], "2");
    EXPECT_EQ(damaged->assignments,
              (std::vector<int>{1, 0, 0})); // 99 names no graph data; a third is missing
}

class LoggerHistoryTest : public ::testing::Test {
protected:
    // Starting up in an empty temporary program folder gives the session the configuration the
    // history entries are read from.
    void SetUp() override {
        s.programFolder = home.path();
        app::startUp(s, prompter);
    }
    test::TempDir home;
    app::Session s;
    base::LoggingPrompter prompter;
};

TEST_F(LoggerHistoryTest, AnImportedRunIsTheNewestHistoryEntryWithItsGraphFile) {
    // Reads, thins and checks the file, then stores a history entry whose ET comes from the
    // settings, plus a graph file of the samples.
    const auto out =
        app::importLoggerRun(s, prompter, test::fixture("logger/run_comma.csv"), commaSettings());
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.message,
              "File 'run_comma.csv' read and added to History Log.  These results are available for "
              "graphing by going into the 'Graph' screen and clicking on 'History'.");
    const auto slots = results::entriesFromConfiguration(s.config);
    EXPECT_EQ(slots[0].title, "From file: run_comma.csv");
    EXPECT_EQ(slots[0].et, "4.62");
    // Track length "1" gives 660 ft.
    EXPECT_EQ(slots[0].raceLengthFt, 660);
    const auto plt = results::readGraphFile(
        files::historyRecordPath(s.programFolder, slots[0].fileNumber, false).concat(".plt"));
    ASSERT_TRUE(plt);
    // lastRow is an index: 93 rows end at 92.
    EXPECT_EQ(plt->lastRow, 92);
    EXPECT_DOUBLE_EQ(plt->rows[20][1], 4750);
    // The settings are kept for the next import.
    EXPECT_EQ(link::readImportSettings(s.programFolder).value_or(ImportSettings{}).assignments,
              commaSettings().assignments);
}

TEST_F(LoggerHistoryTest, ARefusedOrFailedImportLeavesTheHistoryAlone) {
    // These are the entries before any attempt; each failure below must leave them equal.
    const auto before = results::entriesFromConfiguration(s.config);
    ImportSettings noTime = commaSettings();
    // Refused: no Time column while the time comes from the file.
    noTime.assignments = {0, 2};
    EXPECT_FALSE(app::importLoggerRun(s, prompter, test::fixture("logger/run_comma.csv"), noTime).ok);
    EXPECT_FALSE(app::importLoggerRun(s, prompter, home.path() / "missing.csv", commaSettings()).ok);
    // A header with no data lines leaves nothing to import.
    test::writeText(home.path() / "header-only.csv", "Time,RPM\r\n");
    EXPECT_FALSE(app::importLoggerRun(s, prompter, home.path() / "header-only.csv", commaSettings()).ok);

    // A save hook that reports failure after the file was read and checked.
    app::CalcPersistence failing;
    failing.saveHistoryRecord = [](app::Session&, base::Prompter&, const results::HistoryEntry&,
                                   const std::string&) { return false; };
    EXPECT_FALSE(
        app::importLoggerRun(s, prompter, test::fixture("logger/run_comma.csv"), commaSettings(), &failing)
            .ok);
    EXPECT_EQ(results::entriesFromConfiguration(s.config), before);
}

TEST(LoggerImportCommand, PrintsTheRunWithNamedSettingsAndRefusesBadInput) {
    test::TempDir dir;
    // The settings file in dir serves both --config and, as the program folder's own, the run
    // without it.
    ASSERT_TRUE(link::writeImportSettings(dir.path(), commaSettings()));
    const auto cfg = link::importSettingsPath(dir.path()).string();
    const auto csv = test::fixture("logger/run_comma.csv").string();
    // Runs import-log with dir as the program folder, joins standard output and error into out and
    // returns the exit code.
    auto run = [&](const std::vector<std::string>& args, std::string& out) {
        std::ostringstream o, e;
        const int code = cli::run(*cli::findCommand("import-log"), args, dir.path().string(), o, e);
        out = o.str() + e.str();
        return code;
    };
    std::string out;
    ASSERT_EQ(run({csv, "--config", cfg}, out), cli::kExitOk) << out;
    EXPECT_NE(out.find("From file: run_comma.csv"), std::string::npos) << out;
    // The command names channels by sample column, so Engine RPM, assigned 2, prints as channel 1.
    EXPECT_NE(out.find("Engine RPM -> channel 1"), std::string::npos) << out;
    EXPECT_NE(out.find("Lambda -> (not used)"), std::string::npos) << out;
    EXPECT_NE(out.find("93 samples from -0.50 s to 4.10 s"), std::string::npos) << out;

    ASSERT_EQ(run({csv, "--json"}, out), cli::kExitOk) << out; // the program folder's saved settings
    EXPECT_NE(out.find("\"rows\": 93"), std::string::npos) << out;

    EXPECT_EQ(run({(dir.path() / "none.csv").string()}, out), cli::kExitRefused);
    EXPECT_NE(out.find("does not exist"), std::string::npos);
    // A --config naming a missing file is refused rather than read as defaults.
    EXPECT_EQ(run({csv, "--config", (dir.path() / "other.txt").string()}, out), cli::kExitRefused);

    // A heading and a file name in an older Windows code page are not UTF-8: the JSON still comes out,
    // each such byte as U+FFFD.
    std::string bytes = test::readText(csv);
    // The 10 bytes of "Engine RPM" become a heading holding a byte that is not UTF-8 on its own.
    bytes.replace(bytes.find("Engine RPM"), 10, "Engine \xB0RPM");
#ifdef _WIN32
    // Windows file names are UTF-16 whatever the code page: only the heading can be in another one there.
    const auto latin = dir.path() / "run-latin.csv";
#else
    // A file name with bytes that are not UTF-8, written as they stand on POSIX.
    const auto latin = dir.path() / "run \xE9t\xE9.csv";
#endif
    test::writeText(latin, bytes);
    ASSERT_EQ(run({latin.string(), "--config", cfg, "--json"}, out), cli::kExitOk) << out;
    EXPECT_NE(out.find("\"name\": \"Engine \xEF\xBF\xBDRPM\""), std::string::npos) << out;
#ifndef _WIN32
    EXPECT_NE(out.find("\"file\": \"run \xEF\xBF\xBDt\xEF\xBF\xBD.csv\""), std::string::npos) << out;
#endif
}

} // namespace
} // namespace lw
