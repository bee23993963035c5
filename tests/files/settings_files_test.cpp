/*
 * Checks the configuration, preferences and baseline-table files of the settings layer. A filled
 * structure is formatted into the expected lines, parsed back into an equal structure, and
 * formatted again into the same bytes. Damaged, short or empty input must leave the untouched
 * fields at their start values and report how many number fields were bad. Two tests switch the
 * process to a German locale, whose decimal mark is a comma, between writing and reading.
 * Hand-laid fixtures must survive the round trip byte for byte.
 */
#include <clocale>

#include <gtest/gtest.h>

#include "base/text_io.h"
#include "base/text_number.h"
#include "files/baseline_table.h"
#include "files/config_fields.h"
#include "files/configuration.h"
#include "files/preferences.h"
#include "support/test_support.h"

namespace lw::app {
namespace {

// Splits by the same line rule the readers use, so tests can pick fields by line index.
std::vector<std::string> lines(const std::string& bytes) {
    return files::splitFileLines(bytes);
}

// Fills every field with a value other than its default: leading spaces, commas, backslashes, an
// empty text, a fraction and a tiny exponent. Any field lost or reformatted in the round trip then
// shows up.
files::Configuration filledConfiguration() {
    files::Configuration c;
    c.graphOption = 3;
    c.graphStyle = 2;
    c.reserved3 = " 17";
    c.specsChanged = 1;
    c.reserved5 = "-4";
    c.graphFormat = 1;
    c.reserved7to9 = {" 1.5", "kept, as it was", ""};
    c.graphColourScheme = 15;
    c.clutchReportStartRpm = 1500;
    c.clutchReportEndRpm = 7250.5;
    c.printOptions = {1, 0, 1, 1, 0};
    c.reserved18to25 = {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"};
    // Every value in a history slot depends on i, so a slot read into the wrong place does not
    // compare equal.
    for (int i = 0; i < files::kHistorySlots; ++i) {
        auto& h = c.history[static_cast<size_t>(i)];
        h.title = "nova: Sat Jun 3 23  " + std::to_string(i) + ":15 pm";
        // ET and first split are stored as texts already formatted, with two and three decimals.
        h.et = base::fmt(10.5 + i * 0.01, "####.00");
        h.mph = 120.25f + static_cast<float>(i) * 0.1f;
        h.raceLengthFt = i % 2 ? 1320.0f : 660.0f;
        h.densityAltitudeFt = -250.0f + static_cast<float>(i);
        h.dryDensityAltitudeFt = 1234.5f;
        h.firstSplit = base::fmt(1.5 + i * 0.001, "####.000");
        h.fileNumber = std::to_string(i);
        h.graphMark = i % 2;
        h.graphTitle = "nova";
        h.saveMark = i % 3 == 0;
        h.graphChannelMark = i % 5;
        c.historyTimers[static_cast<size_t>(i)] = {base::fmt(4.1, "####.00"), "330 ft to 660 ft"};
    }
    c.engineLinkChoice = 4;
    c.engineProgramFolders = {"C:\\KORVANEX.KVN\\MVEZ\\", "C:\\KORVANEX.KVN\\MV251\\", "", "/opt/mv",
                              "/opt/other"};
    c.customEngineProgram = "mvsim";
    c.customEngineProgramTitle = "MVSIM";
    c.historyDisplay = 2;
    c.beginnerLevel = 1;
    c.clutchReportKind = 1;
    c.clutchReportWithEngine = 1;
    c.importHistoryOption = 1;
    c.graphScales = {12.5, 0, 8000, -100, 0.25, 1e-6, 3, 4};
    c.textOutputOptions = {1, 1, 0, 1, 0};
    c.weatherSettings = {3, 7};
    c.manualViewerWord = "Acrobat\\";
    return c;
}

TEST(Configuration, WrittenFieldForFieldAndReadBackTheSame) {
    const files::Configuration c = filledConfiguration();
    const std::string bytes = files::formatConfiguration(c);
    const auto l = lines(bytes);
    // The count is 25 setting lines, then 1200 history lines (the twelve fields of each slot), 200
    // timer lines (two per slot) and the remaining groups. A field added or dropped in any group
    // changes it.
    ASSERT_EQ(l.size(), 25u + 1200 + 8 + 1 + 1 + 2 + 200 + 1 + 8 + 5 + 2 + 1);
    // Positive numbers are written with a leading space and negative ones with a minus in its
    // place, as "-250" shows; texts go out unchanged.
    EXPECT_EQ(l[0], " 3");
    EXPECT_EQ(l[3], " 1");
    EXPECT_EQ(l[6], " 1.5");
    EXPECT_EQ(l[7], "kept, as it was");
    EXPECT_EQ(l[11], " 7250.5");
    EXPECT_EQ(l[25], "nova: Sat Jun 3 23  0:15 pm");
    EXPECT_EQ(l[27], " 120.25");
    EXPECT_EQ(l[29], "-250");
    EXPECT_EQ(l.back(), "Acrobat\\");

    files::Configuration back;
    EXPECT_EQ(files::parseConfiguration(bytes, back), 0);
    EXPECT_EQ(back, c);
    // A third pass must give the same bytes, so nothing drifts from one save to the next.
    EXPECT_EQ(formatConfiguration(back), bytes);
}

// Commas and quotes inside texts must not split a field, because each field has its own line; the
// fields read after them are checked.
TEST(Configuration, CommaInAHistoryTitleShiftsNothing) {
    files::Configuration c = filledConfiguration();
    c.history[0].title = "nova, 4.10 gears, \"new\" slicks";
    c.historyTimers[5].timerCondition = "60 ft, 330 ft";
    c.engineProgramFolders[0] = "C:\\Program Files, old\\MV\\";
    const std::string bytes = files::formatConfiguration(c);
    files::Configuration back;
    EXPECT_EQ(files::parseConfiguration(bytes, back), 0);
    EXPECT_EQ(back.history[0].title, "nova, 4.10 gears, \"new\" slicks");
    EXPECT_EQ(back.history[0].et, c.history[0].et);
    EXPECT_EQ(back.beginnerLevel, 1);
    EXPECT_EQ(back.manualViewerWord, "Acrobat\\");
    EXPECT_EQ(files::formatConfiguration(back), bytes);
}

// A CRLF inside a title becomes two spaces, keeping the title on one line. The next field, et, is
// then still empty and the last field still lines up.
TEST(Configuration, LineBreaksInTextsCannotSplitAField) {
    files::Configuration c;
    c.history[2].title = "two\r\nlines";
    files::Configuration back;
    EXPECT_EQ(files::parseConfiguration(files::formatConfiguration(c), back), 0);
    EXPECT_EQ(back.history[2].title, "two  lines");
    EXPECT_EQ(back.history[2].et, "");
    EXPECT_EQ(back.manualViewerWord, c.manualViewerWord);
}

TEST(Configuration, ShortOrDamagedFilesKeepStartValues) {
    const files::Configuration start = filledConfiguration();
    {
        files::Configuration c = start;
        // With only two lines, the first two fields are read and every later field keeps the value
        // it had before parsing.
        EXPECT_EQ(files::parseConfiguration(" 9\r\n 8\r\n", c), 0);
        EXPECT_EQ(c.graphOption, 9);
        EXPECT_EQ(c.graphStyle, 8);
        EXPECT_EQ(c.reserved3, start.reserved3);
        EXPECT_EQ(c.history, start.history);
        EXPECT_EQ(c.manualViewerWord, start.manualViewerWord);
    }
    {
        // A text in a number field: that field keeps its value, the next ones are read.
        std::vector<std::string> l = lines(files::formatConfiguration(start));
        // Four lines are spoiled: a word, an empty line, another word and a number with a
        // thousands comma. Three errors are reported, the bad fields keep the fresh structure's
        // start values, and reading carries on to the end.
        l[0] = "abc";
        l[3] = "";
        l[27] = "fast";
        l[28] = "1,320";
        files::Configuration c;
        EXPECT_EQ(files::parseConfiguration(base::joinCrLf(l), c), 3);
        EXPECT_EQ(c.graphOption, 0);
        EXPECT_EQ(c.specsChanged, 0);
        EXPECT_EQ(c.history[0].mph, 0.0f);
        EXPECT_EQ(c.history[0].raceLengthFt, 0.0f);
        // The field right after the spoiled ones is read from the file again.
        EXPECT_EQ(c.history[0].densityAltitudeFt, -250.0f);
        // The last history slot, far past the damage, still matches.
        EXPECT_EQ(c.history[99], start.history[99]);
        EXPECT_EQ(c.manualViewerWord, "Acrobat\\");
    }
    {
        files::Configuration c = start;
        // Empty input is no error and changes nothing.
        EXPECT_EQ(files::parseConfiguration("", c), 0);
        EXPECT_EQ(c, start);
    }
}

TEST(Configuration, MissingFileIsNoErrorAndWritingReplacesIt) {
    test::TempDir dir;
    files::Configuration c = filledConfiguration();
    // With no file in the folder there are 0 errors and the structure stays as it was.
    EXPECT_EQ(files::readConfiguration(dir.path(), c), 0);
    EXPECT_EQ(c, filledConfiguration());
    ASSERT_TRUE(files::writeConfiguration(dir.path(), c));
    files::Configuration back;
    EXPECT_EQ(files::readConfiguration(dir.path(), back), 0);
    EXPECT_EQ(back, c);
}

TEST(Preferences, WrittenAndReadBackTheSame) {
    files::Preferences p;
    p.headings = {"Fast Eddie's Speed Shop", "555-0134, open Sat"};
    for (int i = 0; i < files::kSwitchCount; ++i)
        p.switches[static_cast<size_t>(i)] = i % 4;
    p.storedDataRoot = "/srv/racing, shared";
    p.graphColourOption = 1;
    p.colours[1][47] = 3;
    const std::string bytes = files::formatPreferences(p);
    const auto l = lines(bytes);
    ASSERT_EQ(l.size(), 2u + 40 + 3 + 1 + 144);
    EXPECT_EQ(l[1], "555-0134, open Sat");
    EXPECT_EQ(l[2], " 0");
    EXPECT_EQ(l[42], "0");
    EXPECT_EQ(l[43], "Folder");
    EXPECT_EQ(l[44], "/srv/racing, shared");

    files::Preferences back;
    EXPECT_EQ(files::parsePreferences(bytes, back), 0);
    EXPECT_EQ(back, p);
    EXPECT_EQ(files::formatPreferences(back), bytes);
}

TEST(Preferences, FolderWordIsReplacedAndShortColourTablesGetTheDefaults) {
    files::Preferences p;
    p.colours[0].fill(5);
    std::vector<std::string> l = lines(files::formatPreferences(p));
    // An unknown folder word is read back as "Folder".
    l[43] = "Dossier";
    files::Preferences back;
    // back's third table is filled with 1 first, so equality proves the table from the file
    // replaced it.
    back.colours[2].fill(1);
    EXPECT_EQ(files::parsePreferences(base::joinCrLf(l), back), 0);
    EXPECT_EQ(back.folderWord, "Folder");
    EXPECT_EQ(back.colours, p.colours);

    // With one colour line missing, the whole table falls back to the defaults rather than to a
    // mix.
    l.resize(l.size() - 1); // one colour short
    EXPECT_EQ(files::parsePreferences(base::joinCrLf(l), back), 0);
    EXPECT_EQ(back.colours, files::defaultColourTable());

    files::Preferences missing;
    missing.switches[3] = 1;
    // A file holding only one heading sets that heading and leaves switch 3 as it was.
    EXPECT_EQ(files::parsePreferences("First\r\n", missing), 0);
    EXPECT_EQ(missing.headings[0], "First");
    EXPECT_EQ(missing.switches[3], 1);
}

TEST(Preferences, BuiltInColoursFollowTheBackground) {
    const std::vector<int> black{9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 9, 10};
    const std::vector<int> light{9, 10, 11, 12, 13, 14, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
    for (int line = 1; line <= 16; ++line) {
        EXPECT_EQ(files::defaultLineColour(line, files::kBackgroundBlack),
                  black[static_cast<size_t>(line - 1)])
            << line;
        EXPECT_EQ(files::defaultLineColour(line, files::kBackgroundWhite),
                  light[static_cast<size_t>(line - 1)])
            << line;
        EXPECT_EQ(files::defaultLineColour(line, files::kBackgroundGrey),
                  light[static_cast<size_t>(line - 1)])
            << line;
    }
    // Every default entry is a colour index from 0 to 15.
    for (const auto& row : files::defaultColourTable())
        for (int c : row) {
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 15);
        }
}

TEST(Preferences, DerivedValues) {
    files::Preferences p;
    // Switch value to history length: 0 to 3 give 25, 50, 75 and 100. -1 gives 25 and 9 gives 100,
    // so out-of-range values are held at the ends.
    const std::vector<std::pair<int, int>> lengths{{0, 25}, {1, 50}, {2, 75}, {3, 100}, {-1, 25}, {9, 100}};
    for (auto [sw, n] : lengths) {
        p.switches[files::kSwitchHistoryLength] = sw;
        EXPECT_EQ(files::historyLength(p), n) << sw;
    }
    // The stored root is used only with the alternate-location switch on. It is trimmed of spaces,
    // and an empty one falls back to the given folder.
    p.storedDataRoot = "  /srv/cars ";
    EXPECT_EQ(files::dataRootFor(p, "/home/me/lw"), "/home/me/lw");
    p.switches[files::kSwitchAlternateLocation] = 1;
    EXPECT_EQ(files::dataRootFor(p, "/home/me/lw"), "/srv/cars");
    p.storedDataRoot = "";
    EXPECT_EQ(files::dataRootFor(p, "/home/me/lw"), "/home/me/lw");
}

TEST(BaselineTable, ReadsCountAndRows) {
    files::BaselineTable t;
    // Numbers flow across line breaks, nine to a row. Row 1 is the 10 from one line plus 11 to 18
    // from the next. Row 2 is .5, .25 and seven 1s, and the two 1s left over make no row.
    EXPECT_EQ(
        files::parseBaselineTable(" 1\r\n1,2,3,4,5,6,7,8,9\r\n 10\r\n11,12,13,14,15,16,17,18\r\n.5,.25\r\n"
                                  "1,1,1,1,1,1,1,1,1\r\n",
                                  t),
        0);
    EXPECT_EQ(t.count, 1);
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[1][0], 10);
    EXPECT_EQ(t.rows[1][8], 18);
    EXPECT_EQ(t.rows[2][0], .5);
    EXPECT_EQ(t.rows[2][1], .25);
    EXPECT_EQ(t.rows[2][2], 1);
    // Formatting the table and reading it again gives back the same three rows.
    EXPECT_EQ(files::parseBaselineTable(files::formatBaselineTable(t), t), 0);
    EXPECT_EQ(t.rows.size(), 3u);

    // The count is 5 but only three values follow: no full row, so there are no rows and no error.
    EXPECT_EQ(files::parseBaselineTable(" 5\r\n1,2,3\r\n", t), 0);
    EXPECT_TRUE(t.rows.empty());
    // An oversized count is one error and leaves no rows.
    EXPECT_EQ(files::parseBaselineTable(" 999999999\r\n1\r\n", t), 1);
    EXPECT_TRUE(t.rows.empty());
    EXPECT_EQ(files::parseBaselineTable("", t), 0);
    // A line of eight numbers and a trailing x gives one error and one row.
    EXPECT_EQ(files::parseBaselineTable("-1\r\n1,2,3,4,5,6,7,8,x\r\n", t), 1);
    EXPECT_EQ(t.rows.size(), 1u);
}

// Number-to-text must not follow the process locale, which the screens' toolkit sets.
TEST(SettingsFiles, BytesDoNotDependOnTheLocale) {
    const files::Configuration c = filledConfiguration();
    files::Preferences p;
    p.storedDataRoot = "/srv";
    const std::string configBytes = files::formatConfiguration(c);
    const std::string prefBytes = files::formatPreferences(p);
    // The locale in force is saved for restoring; setlocale with nullptr only queries it.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Both spellings of the German locale are tried; the test is skipped when neither is
    // installed.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed";
    files::Configuration cBack;
    files::Preferences pBack;
    // Both files are read and formatted again under the German locale, and the two parsers' error
    // counts are summed.
    const int errors =
        files::parseConfiguration(configBytes, cBack) + files::parsePreferences(prefBytes, pBack);
    const std::string configAgain = formatConfiguration(cBack);
    const std::string prefAgain = files::formatPreferences(pBack);
    // The locale is restored before the checks, so a failing check does not leave later tests
    // under the German one.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(configAgain, configBytes);
    EXPECT_EQ(prefAgain, prefBytes);
    // The clutch-report end RPM is written with a point, not a comma.
    EXPECT_NE(configBytes.find(" 7250.5\r\n"), std::string::npos);
}

TEST(ConfigFields, NumberTexts) {
    // Leading spaces or signs, a point at either end and exponent marks E and D are accepted.
    // Empty or blank text, a thousands comma, an inner space, a lone point or sign, an exponent
    // without digits and trailing letters are rejected.
    for (const char* ok : {" 1", "-2.5", ".25", " 1E-05", "3D+02", "+7", "12."})
        EXPECT_TRUE(files::isNumberText(ok)) << ok;
    for (const char* bad : {"", " ", "abc", "1,320", "1 2", ".", "-", "1E", "12x"})
        EXPECT_FALSE(files::isNumberText(bad)) << bad;
}

} // namespace
} // namespace lw::app

namespace lw::app {
namespace {

// Files laid out by hand: what the program reads must come back byte for byte, whatever the locale.
TEST(SettingsFiles, HandWrittenFilesRoundTripByteForByte) {
    const std::string config = test::readText(test::fixture("files/lwpcnfg.kvn"));
    const std::string pref = test::readText(test::fixture("files/pref"));
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Under C and German in turn; a locale that is not installed is passed over.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale)) continue;
        SCOPED_TRACE(locale);
        files::Configuration c;
        EXPECT_EQ(files::parseConfiguration(config, c), 0);
        EXPECT_EQ(files::formatConfiguration(c), config);
        EXPECT_EQ(c.history[0].title, "nova, 3.73 gears: Sat Jun 3 23  9:15 pm");
        EXPECT_EQ(c.history[0].mph, 118.34f);
        EXPECT_EQ(c.history[0].densityAltitudeFt, -250.0f);
        EXPECT_EQ(c.history[2].title, "From file: Track 3");
        EXPECT_EQ(c.specsChanged, 1);
        EXPECT_EQ(c.engineProgramFolders[3], "/opt/mv, old");
        EXPECT_EQ(c.beginnerLevel, 1);
        EXPECT_EQ(c.historyTimers[0].timerCondition, "330 ft to 660 ft, cool");
        EXPECT_EQ(c.graphScales[5], .0005);
        EXPECT_EQ(c.weatherSettings[1], 7);
        EXPECT_EQ(c.manualViewerWord, "Reader\\");

        files::Preferences p;
        EXPECT_EQ(files::parsePreferences(pref, p), 0);
        EXPECT_EQ(files::formatPreferences(p), pref);
        EXPECT_EQ(p.headings[1], "Open Sat, 555-0134");
        EXPECT_EQ(files::historyLength(p), 50);
        EXPECT_EQ(p.storedDataRoot, "/srv/racing, shared");
        // Switch 25 of the fixture holds 5.
        EXPECT_EQ(p.sw(25), 5);
        EXPECT_EQ(p.colours[2][1], 9);
    }
    std::setlocale(LC_ALL, previous.c_str());
}

} // namespace
} // namespace lw::app
