/*
 * Tests the example library: category files that hold column definitions, examples and a closing
 * "-99" line, the list lines built from them, and loading, adding and deleting examples. The
 * fixture gives each test a temporary program and data folder with a fixture transmission file and
 * its notes, plus a scripted prompter that records every question and hands out answers pushed in
 * advance. Some tests call the library directly, and others go through the session helpers that
 * also link the loaded or saved example into the current specs. The last test runs every delivered
 * example against the value limits.
 */
#include "files/example_library.h"

#include <gtest/gtest.h>

#include "app/example_actions.h"
#include "app/program_folder.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "sim/power_curve.h"
#include "spec/catalogue.h"
#include "spec/value_limits.h"
#include "support/test_support.h"

namespace lw::files {
namespace {

using base::Answer;

// An engine category of n examples named E1, E2, ...; each with the method given and a 10-row curve.
std::string engineFile(int n, int method = 2) {
    // Head of the file: a name line, a heading line, three blank lines, the column count 3, then
    // one definition per column as tab, heading, menu and spec (for example 24, "Method", 1, 0).
    std::vector<std::string> l{"Engine Name", "Engines", "",     "",  "",  "3",  "24",    "Method", "1",
                               "0",           "40",      "Disp", "1", "1", "48", "Pk HP", "1",      "4"};
    // Each example is its name and one value per column (method, 350, 400), then ten curve rows of
    // RPM, torque and HP.
    for (int i = 1; i <= n; ++i) {
        l.push_back("E" + std::to_string(i));
        l.push_back(std::to_string(method));
        l.push_back("350");
        l.push_back("400");
        for (int r = 0; r < 10; ++r) {
            const int rpm = 3000 + 500 * r;
            l.push_back(std::to_string(rpm));
            l.push_back(std::to_string(400 - 5 * r));
            // HP is torque times RPM over 5252, so row 0 gives 400 * 3000 / 5252 = 228.48, written
            // as 228.
            l.push_back(base::fmt((400 - 5 * r) * rpm / 5252.0, "####0"));
        }
    }
    // The end line; a file without it reads as damaged.
    l.push_back("-99");
    return base::joinCrLf(l);
}

class ExampleLibraryTest : public ::testing::Test {
protected:
    // The program folder and data root are both the temporary folder, so reads and rewrites stay
    // inside it; TRANS and NOTETR come from fixtures, and every other category starts without a
    // file.
    void SetUp() override {
        s.programFolder = dir.path();
        s.dataRoot = dir.path();
        app::createProgramFolders(dir.path());
        std::filesystem::create_directories(exmp());
        std::filesystem::copy_file(test::fixture("examples/TRANS"), exmp() / "TRANS");
        std::filesystem::copy_file(test::fixture("examples/NOTETR"), exmp() / "NOTETR");
    }
    std::filesystem::path exmp() const { return dir.path() / "LWPExmp"; }
    // Passing the prompter lets tests count the damaged-file warnings.
    ExampleFile read(ExampleCategory c) { return readExampleFile(dir.path(), c, &prompter); }
    std::vector<std::string> names(ExampleCategory c) {
        std::vector<std::string> out;
        for (const auto& e : read(c).examples)
            out.push_back(e.name);
        return out;
    }

    test::TempDir dir;
    app::Session s;
    test::ScriptedPrompter prompter;
};

// The fixture's name column is 20 wide, and its fourth column is defined on a single line rather
// than over four.
TEST_F(ExampleLibraryTest, ReadsColumnsWrittenEitherWayAndStopsAtTheEndLine) {
    const ExampleFile f = read(ExampleCategory::Transmission);
    EXPECT_FALSE(f.damaged);
    ASSERT_EQ(f.columns.size(), 4u);
    // The last definition stands on one line as free-format fields.
    EXPECT_EQ(f.columns[3].tab, 40);
    EXPECT_EQ(f.columns[3].heading, "3rd");
    EXPECT_EQ(f.columns[3].spec, 14);
    ASSERT_EQ(f.examples.size(), 2u);
    EXPECT_EQ(f.examples[1].values, (std::vector<std::string>{"4", "1.76", "L1.45", "na"}));
    EXPECT_EQ(f.nameWidth(), 20);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(ExampleLibraryTest, DamagedOrMissingFileWarnsOnceAndKeepsWhatWasRead) {
    struct Case {
        const char* what;
        std::string bytes; // empty: no file
        size_t examples;
    };
    // Traces: "cut inside the second example" keeps A (value 3) but B has no value, so 1 remains;
    // "definitions cut short" declares two columns but defines one, so no example is read.
    const std::vector<Case> cases{
        {"missing", "", 0},
        {"cut inside the second example",
         "Name\r\nh\r\n\r\n\r\n\r\n1\r\n20\r\nLoss\r\n2\r\n11\r\nA\r\n3\r\nB\r\n", 1},
        {"no end line", "Name\r\nh\r\n\r\n\r\n\r\n1\r\n20\r\nLoss\r\n2\r\n11\r\nA\r\n3\r\n", 1},
        {"definitions cut short", "Name\r\nh\r\n\r\n\r\n\r\n2\r\n20\r\nLoss\r\n2\r\n11\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing first makes the "missing" case really missing, since empty bytes write nothing.
        std::filesystem::remove(exmp() / "TRANS");
        if (!c.bytes.empty()) test::writeText(exmp() / "TRANS", c.bytes);
        // Clearing makes each case's single warning count on its own.
        prompter.clear();
        const ExampleFile f = read(ExampleCategory::Transmission);
        EXPECT_TRUE(f.damaged);
        EXPECT_EQ(f.examples.size(), c.examples);
        ASSERT_EQ(prompter.asked().size(), 1u);
        EXPECT_EQ(prompter.asked()[0].text, kCorruptedText);
    }
}

TEST(ExampleListLines, PadOrCutAtEachTab) {
    const std::vector<ExampleColumn> cols{{10, "A", 2, 11}, {16, "B", 2, 12}};
    struct Case {
        std::string name;
        std::vector<std::string> values;
        bool heading;
        std::string line;
    };
    // Tabs 10 and 16 give widths of 10 and 6. A value reaching its width is cut two short and
    // padded with two blanks, so "123456789" becomes "1234  ". A heading is cut one short and
    // takes one blank, so "Transmission Name" becomes "Transmiss ".
    const std::vector<Case> cases{
        {"TH400", {"5", "2.48"}, false, "TH400     5     2.48"},
        // Exactly as long as the tab: cut two short and two blanks, like a longer name.
        {"ABCDEFGHIJ", {"5", "2.48"}, false, "ABCDEFGH  5     2.48"},
        {"Powerglide Racing", {"4", "1.76"}, false, "Powergli  4     1.76"},
        // A long value pushes the next column: cut as well.
        {"X", {"123456789", "1"}, false, "X         1234  1"},
        {"Transmission Name", {"Loss", "1st"}, true, "Transmiss Loss  1st"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listLine(c.name, c.values, cols, c.heading), c.line) << c.name;
}

TEST(ExampleListLines, ShowListItemsEngineMethodsAndBodyWords) {
    // Stands in for the list items by menu and spec; any other pair has no items.
    const ListItems items = [](int menu, int spec) -> std::vector<std::string> {
        if (menu == 1 && spec == 0)
            return {"Specified HP Peak Only", "Specified Peak Tq and HP", "Specified Full Curve"};
        if (menu == 3 && spec == 6)
            return {"Rear Wheel Drive", "Front Wheel Drive", "All Wheel Drive", "Motorcycle"};
        if (menu == 3 && spec == 11) return {"Drag Race", "Mod Production", "No Sway Bar"};
        return {};
    };
    ExampleFile eng;
    eng.columns = {{20, "M", 1, 0}, {40, "Tq", 1, 2}, {48, "RPM", 1, 3}, {56, "HP", 1, 4}, {64, "RPM", 1, 5}};
    // Method 0 is peak HP only: its item loses "Specified ", the torque columns read "na", and the
    // stored HP and RPM show.
    Example e{"E", {"0", "400", "4000", "300", "5500"}, {}};
    EXPECT_EQ(displayValues(eng, e, items),
              (std::vector<std::string>{"HP Peak Only", "na", "na", "300", "5500"}));
    e.values[0] = "2";
    // With the full-curve method the RPM count skips the empty fourth row, and the peaks come from
    // the curve (torque 420 at 4000, HP 381 at 5000) rather than the stored values.
    e.curve = {{"3000", "380", "217"}, {"4000", "420", "320"}, {"5000", "400", "381"}, {"", "", ""}};
    EXPECT_EQ(displayValues(eng, e, items),
              (std::vector<std::string>{"Full Curve (3 RPMs)", "420", "4000", "381", "5000"}));

    // Body values show as short words, so drive 3 reads "Motrcycl".
    ExampleFile body;
    body.columns = {{20, "Drive", 3, 6}, {30, "Susp", 3, 11}};
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases{
        {{"0", "0"}, {"Rear WD", "Drag Race"}},
        {{"1", "1"}, {"Frnt WD", "Mod Prod"}},
        {{"2", "2"}, {"All WD", "No SwyBar"}},
        {{"3", "0"}, {"Motrcycl", "Drag Race"}},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(displayValues(body, Example{"B", stored, {}}, items), shown);
}

TEST_F(ExampleLibraryTest, TransmissionExampleLoadsLockedGearsAndLinksByName) {
    const ExampleFile f = read(ExampleCategory::Transmission);
    const ExampleRequest r{ExampleCategory::Transmission, ExampleGroup::Transmission};
    // Gear 4 is set beforehand to see what loading leaves in place.
    s.specs.set(spec::gearRatio(4), "1.00");
    s.specs.set(spec::lockUpGear(4), "1");
    const auto lines = listLines(f, {});
    // An "L" before a ratio sets that gear's lock-up to 1; the link is "Ex Trans: " plus the name
    // taken from the list line.
    loadExample(s.specs, s.curveTable, f, 0, r, lines[0]);
    EXPECT_EQ(s.specs.get(spec::gearRatio(2)), "1.48");
    EXPECT_EQ(s.specs.get(spec::lockUpGear(2)), "0");
    EXPECT_EQ(s.specs.get(spec::gearRatio(3)), "1.45");
    EXPECT_EQ(s.specs.get(spec::lockUpGear(3)), "1");
    EXPECT_EQ(s.specs.get(spec::kTransExampleName), "Ex Trans: TH400 3 speed");
    EXPECT_EQ(s.specs.get(spec::kTransExampleFlag), "1");
    EXPECT_EQ(s.specs.get(spec::kTransmissionChoice), "2");

    // A whole ratio keeps the cells' plain form.
    Example whole{"W", {"5", "2.456", "L1", "0"}, {}};
    // A copy of the file holding only the whole-ratio example, so index 0 finds it.
    ExampleFile one = f;
    one.examples = {whole};
    loadExample(s.specs, s.curveTable, one, 0, r, "W");
    EXPECT_EQ(s.specs.get(spec::gearRatio(1)), "2.456") << "only converter gears are rounded";
    EXPECT_EQ(s.specs.get(spec::gearRatio(2)), "1");
    EXPECT_EQ(s.specs.get(spec::lockUpGear(2)), "1");
    EXPECT_EQ(s.specs.get(spec::gearRatio(3)), "0");
    // Reloading example 0 restores its gears before the "na" check below.
    loadExample(s.specs, s.curveTable, f, 0, r, lines[0]);

    // "na" leaves the cell as it was; a name longer than its column is linked as the list shows it.
    loadExample(s.specs, s.curveTable, f, 1, r, lines[1]);
    // Example 1 holds "na" for gear 3, so the 1.45 from example 0 stays, while its "L1.45" locks
    // gear 2. Its 40-character name is cut to the list's 18 characters, leaving "Powerglide
    // Racing".
    EXPECT_EQ(s.specs.get(spec::gearRatio(3)), "1.45");
    EXPECT_EQ(s.specs.get(spec::lockUpGear(2)), "1");
    EXPECT_EQ(s.specs.get(spec::kTransExampleName), "Ex Trans: Powerglide Racing");
}

TEST_F(ExampleLibraryTest, EngineExampleKeepsTenRowsAndEmptiesTheRest) {
    test::writeText(exmp() / "ENG", engineFile(1));
    const ExampleRequest r{ExampleCategory::Engine, ExampleGroup::Engine};
    // Every curve row is filled with RPM 2000 + 300 * row, so the ninth row (index 9) holds 4700.
    for (int row = 0; row < spec::kCurveRows; ++row) {
        s.curveTable.setCell(row, 0, std::to_string(2000 + 300 * row));
        s.curveTable.setCell(row, 1, "300");
        s.curveTable.setCell(row, 2, "200");
    }
    s.specs.set(spec::kEngineMethod, "2");
    // Saving links the engine: method becomes 4, and the method in force (2) is kept as the
    // example method, giving the "Ex Curve: " link.
    ASSERT_EQ(app::saveExampleFromSession(s, prompter, r, "Fourteen Rows"), RewriteOutcome::Done);
    EXPECT_EQ(s.specs.get(spec::kEngineExampleName), "Ex Curve: Fourteen Rows");
    EXPECT_EQ(s.specs.get(spec::kEngineMethod), "4");
    EXPECT_EQ(s.specs.get(spec::kEngineExampleMethod), "2");

    // The new example follows E1, with only its first ten rows stored, ending at 4700.
    const ExampleFile f = read(ExampleCategory::Engine);
    ASSERT_EQ(f.examples.size(), 2u);
    ASSERT_EQ(f.examples[1].curve.size(), 10u);
    EXPECT_EQ(f.examples[1].curve[9][0], "4700");

    // A far row filled after the save must be blanked by the load.
    s.curveTable.setCell(13, 0, "9000");
    prompter.clear();
    const auto loaded = app::loadExampleIntoSession(s, prompter, f, 1, r, listLines(f, {})[1]);
    EXPECT_EQ(s.curveTable.cell(9, 0), "4700");
    for (int row = 10; row < spec::kCurveRows; ++row)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(s.curveTable.cell(row, c), "") << row;
    EXPECT_EQ(s.current.engineFile, "Fourteen Rows");
    EXPECT_EQ(s.current.engineComment, "Fourteen Rows Example Engine from Std Launchwise.");
    EXPECT_TRUE(loaded.engine);
    // No notes file: an empty message under the notes title.
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, kNotesTitle);
    EXPECT_EQ(prompter.asked()[0].text, "");
}

// The link word follows the example's stored method (0, 1 or 2) while the engine method always
// becomes 4.
TEST_F(ExampleLibraryTest, EngineLinkWordFollowsTheExampleMethod) {
    const std::vector<std::pair<int, std::string>> cases{
        {0, "Ex Pk HP: E1"}, {1, "Ex Tq/HP: E1"}, {2, "Ex Curve: E1"}};
    for (const auto& [method, link] : cases) {
        test::writeText(exmp() / "ENG", engineFile(1, method));
        const ExampleFile f = read(ExampleCategory::Engine);
        loadExample(s.specs, s.curveTable, f, 0, {ExampleCategory::Engine, ExampleGroup::Engine}, "E1");
        EXPECT_EQ(s.specs.get(spec::kEngineExampleName), link);
        EXPECT_EQ(s.specs.get(spec::kEngineExampleMethod), std::to_string(method));
        EXPECT_EQ(s.specs.get(spec::kEngineMethod), "4");
    }
}

TEST_F(ExampleLibraryTest, SuppliedExamplesCannotBeDeleted) {
    test::writeText(exmp() / "ENG", engineFile(38));
    struct Case {
        size_t index;
        bool beginner;
        RewriteOutcome outcome;
        std::string said;
    };
    // Index 35 (E36) is still supplied and index 36 (E37) is not; a beginner cannot delete even
    // E37. A Yes is pushed for each case, yet the refusals only show their message.
    const std::vector<Case> cases{
        {35, false, RewriteOutcome::Refused, std::string(kSuppliedText)},
        {36, true, RewriteOutcome::Refused, std::string(kBeginnerDeleteText)},
        // The name as the list line shows it, cut to the name column.
        {36, false, RewriteOutcome::Done,
         "Permanently delete the example:\r\r    E37" + std::string(21, ' ') +
             "\r\rfrom this list of example specs?"},
    };
    // The given list line is cut to the 24-wide name column, so "E37" plus 30 blanks and "x"
    // becomes "E37" plus 21 blanks in the question.
    for (const auto& c : cases) {
        prompter.clear();
        prompter.push(Answer::Yes);
        EXPECT_EQ(deleteExample(dir.path(), ExampleCategory::Engine, c.index,
                                "E" + std::to_string(c.index + 1) + std::string(30, ' ') + "x", c.beginner,
                                prompter),
                  c.outcome);
        ASSERT_FALSE(prompter.asked().empty());
        EXPECT_EQ(prompter.asked()[0].text, c.said);
    }
    // Only E37 went: 38 minus one leaves 37, with E38 moving to index 36.
    const auto left = names(ExampleCategory::Engine);
    ASSERT_EQ(left.size(), 37u);
    EXPECT_EQ(left[35], "E36");
    EXPECT_EQ(left[36], "E38");
    // The question's default is No: nothing goes without a Yes.
    prompter.clear();
    prompter.push(Answer::No);
    EXPECT_EQ(deleteExample(dir.path(), ExampleCategory::Engine, 36, "E38", false, prompter),
              RewriteOutcome::Declined);
    EXPECT_EQ(names(ExampleCategory::Engine).size(), 37u);
    // Button 2 is the No that the comment above names as the default.
    EXPECT_EQ(deleteQuestion("x").defaultButton, 2);
}

TEST_F(ExampleLibraryTest, AddingKeepsOrderAndLinksTheCurrentSpecs) {
    const auto before = test::readText(exmp() / "TRANS");
    const ExampleRequest r{ExampleCategory::Transmission, ExampleGroup::Transmission};
    // A name of blanks counts as empty and is refused before the file is touched.
    EXPECT_EQ(app::saveExampleFromSession(s, prompter, r, "   "), RewriteOutcome::Refused);
    EXPECT_EQ(prompter.asked().back().text, kEmptyNameText);
    EXPECT_EQ(test::readText(exmp() / "TRANS"), before);

    s.specs.set(spec::kTransmissionLoss, "3");
    s.specs.set(spec::gearRatio(1), "2.97");
    s.specs.set(spec::gearRatio(2), "1.69");
    s.specs.set(spec::gearRatio(3), "1.00");
    s.specs.set(spec::lockUpGear(3), "1");
    // A locked gear 3 is saved as "L1.00", and the new example goes last.
    ASSERT_EQ(app::saveExampleFromSession(s, prompter, r, "My Lenco"), RewriteOutcome::Done);
    EXPECT_EQ(
        names(ExampleCategory::Transmission),
        (std::vector<std::string>{"TH400 3 speed", "Powerglide Racing Transmission Long Name", "My Lenco"}));
    EXPECT_EQ(read(ExampleCategory::Transmission).examples[2].values,
              (std::vector<std::string>{"3", "2.97", "1.69", "L1.00"}));
    EXPECT_EQ(s.specs.get(spec::kTransExampleName), "Ex Trans: My Lenco");
    EXPECT_EQ(s.specs.get(spec::kTransmissionChoice), "2");
    // Header lines and definitions are carried over; no temporary file stays behind.
    const auto lines = base::splitLines(test::readText(exmp() / "TRANS"));
    EXPECT_EQ(lines[1], "Test transmissions");
    EXPECT_EQ(lines[5], "4");
    EXPECT_FALSE(std::filesystem::exists(exmp() / "TEMP.KVN"));
    EXPECT_EQ(lines.back(), "-99");
}

TEST_F(ExampleLibraryTest, AFullFileAsksBeforeTheLastExampleGivesWay) {
    // A file already at the limit; its last index is 299.
    test::writeText(exmp() / "ENG", engineFile(kMaxExamples));
    const auto before = test::readText(exmp() / "ENG");
    const ExampleRequest r{ExampleCategory::Engine, ExampleGroup::Engine};
    s.specs.set(spec::kEngineMethod, "1");
    // Declining the question leaves the file byte for byte as it was.
    prompter.push(Answer::No);
    EXPECT_EQ(app::saveExampleFromSession(s, prompter, r, "New One"), RewriteOutcome::Declined);
    EXPECT_EQ(prompter.asked().back().title, "Example File Full");
    EXPECT_EQ(test::readText(exmp() / "ENG"), before);

    prompter.push(Answer::Yes);
    EXPECT_EQ(app::saveExampleFromSession(s, prompter, r, "New One"), RewriteOutcome::Done);
    const auto now = names(ExampleCategory::Engine);
    ASSERT_EQ(now.size(), static_cast<size_t>(kMaxExamples));
    // E300 gave way; method 1 links as "Ex Tq/HP: ".
    EXPECT_EQ(now[298], "E299");
    EXPECT_EQ(now[299], "New One");
    EXPECT_EQ(s.specs.get(spec::kEngineExampleName), "Ex Tq/HP: New One");
}

TEST_F(ExampleLibraryTest, AFailedRewriteKeepsTheOldFile) {
    // A file whose definitions cannot be read cannot be written back whole.
    test::writeText(exmp() / "TRANS", "Name\r\nh\r\n\r\n\r\n\r\n2\r\n20\r\n");
    // The file declares two columns but holds one definition value, so no whole file can be
    // written back.
    const auto before = test::readText(exmp() / "TRANS");
    s.specs.set(spec::kTransmissionLoss, "3");
    EXPECT_EQ(app::saveExampleFromSession(s, prompter,
                                          {ExampleCategory::Transmission, ExampleGroup::Transmission}, "X"),
              RewriteOutcome::Failed);
    EXPECT_EQ(prompter.asked().back().text, kUpdateErrorText);
    EXPECT_EQ(test::readText(exmp() / "TRANS"), before);
    // A failed save links nothing into the specs.
    EXPECT_EQ(s.specs.get(spec::kTransExampleName), "");
}

TEST_F(ExampleLibraryTest, NotesAndCompareText) {
    EXPECT_EQ(exampleNotes(dir.path(), ExampleCategory::Transmission),
              "These notes\rtell about transmissions.");
    const ExampleFile f = read(ExampleCategory::Transmission);
    s.specs.set(spec::kTransmissionLoss, "2");
    s.specs.set(spec::gearRatio(3), "1.00");
    s.specs.set(spec::lockUpGear(3), "1");
    // Spec 11 is the loss column and specs 12 to 14 are gears 1 to 3, named here as "Gear n".
    const SpecNameOf names = [](int, int spec) {
        return spec == 11 ? std::string("Transmission Loss Factor That Is Long")
                          : "Gear " + std::to_string(spec - 11);
    };
    const auto browse = compareLines(f, {ExampleCategory::Transmission, ExampleGroup::Transmission}, s.specs,
                                     &f.examples[0], {}, names);
    ASSERT_EQ(browse.size(), 5u);
    // Spec names take 27 characters and a blank, so the long loss name becomes "Transmission Loss
    // Factor Th"; after the 13-character current heading, 36 blanks put the example column at
    // position 77.
    EXPECT_EQ(browse[0],
              "Spec Name                   Current Specs" + std::string(36, ' ') + "New Example Specs");
    // The value 2 plus 48 blanks also reaches position 77; the example's loss is 5.
    EXPECT_EQ(browse[1], "Transmission Loss Factor Th 2" + std::string(48, ' ') + "5");
    EXPECT_EQ(browse[4], "Gear 3                      L1.00" + std::string(44, ' ') + "L1.45");
    // With no example only the current column is built, which is how a save shows the current
    // specs.
    const auto save = compareLines(f, {ExampleCategory::Transmission, ExampleGroup::Transmission}, s.specs,
                                   nullptr, {}, names);
    EXPECT_EQ(save[0], "Spec Name                   Current Specs");
    EXPECT_EQ(save[1], "Transmission Loss Factor Th 2");
}

TEST_F(ExampleLibraryTest, MenuItemsOpenTheirCategories) {
    struct Case {
        int menu, spec, index;
        std::string clutchType;
        std::optional<ExampleCategory> category;
    };
    // Item index 2 on menu 2, spec 0, opens the plain or racing clutch according to the clutch
    // type; the last two items open no category.
    const std::vector<Case> cases{
        {1, 0, 3, "", ExampleCategory::Engine},
        {2, 0, 2, "1", ExampleCategory::Clutch},
        {2, 0, 2, "2", ExampleCategory::RacingClutch},
        {2, 0, 4, "", ExampleCategory::Converter},
        {2, 10, 1, "", ExampleCategory::Transmission},
        {3, 5, 1, "", ExampleCategory::Body},
        {4, 0, 2, "", ExampleCategory::FrontTires},
        {4, 3, 1, "", ExampleCategory::RearTires},
        {2, 0, 1, "", std::nullopt},
        {3, 5, 0, "", std::nullopt},
    };
    for (const auto& c : cases) {
        s.specs.set(spec::kClutchType, c.clutchType);
        const auto r = app::pickItemRequest(s, c.menu, c.spec, c.index);
        ASSERT_EQ(r.has_value(), c.category.has_value()) << c.menu << ":" << c.spec;
        if (r) {
            EXPECT_EQ(r->category, *c.category) << c.menu << ":" << c.spec;
        }
    }
}

// The link is the bare file name without an "Ex" word, yet reading still sets method 4, the
// example method 2 and the curve.
TEST_F(ExampleLibraryTest, VehicleLinkedToAnEngineFileByNameOpensWithItsEngine) {
    // Saved when the example engines were files linked by their file name, before the engine examples.
    ASSERT_TRUE(app::readVehicleFile(s, prompter, FileKind::Vehicle, app::ReadMode::ChosenFile,
                                     test::fixture("examples/OLDLINK")));
    EXPECT_EQ(s.specs.get(spec::kEngineMethod), "4");
    EXPECT_EQ(s.specs.get(spec::kEngineExampleName), "SB350-STREET");
    EXPECT_EQ(s.specs.get(spec::kEngineExampleMethod), "2");
    EXPECT_EQ(s.current.engineFile, "SB350-STREET");
    EXPECT_EQ(s.curveTable.cell(0, 0), "1500");
    // The run takes the linked engine's own method: its full curve.
    const sim::PowerCurveBuild build = sim::buildPowerCurve(s.specs, s.curveTable, 1.0);
    // The curve build runs the linked method 2, not the method 4 stored in the specs.
    ASSERT_TRUE(build.ok);
    EXPECT_EQ(build.curve.method, 2);
    EXPECT_GT(build.curve.peakHp, 250);
}

// Every delivered category file that exists is read with no warning and holds exactly the supplied
// count.
TEST(DeliveredExamples, EveryExampleLoadsWithinTheLimitsAndTheCountsHold) {
    const auto data = test::deliveredData();
    ASSERT_TRUE(std::filesystem::exists(data / "LWPExmp" / "ENG"));
    test::ScriptedPrompter prompter;
    // A session whose program folder is the delivered data provides the list items used to build
    // its list lines.
    const app::Session names = [&] {
        app::Session n;
        n.programFolder = data;
        return n;
    }();
    const ListItems items = app::listItemsOf(names);
    for (const auto& info : exampleCategories()) {
        SCOPED_TRACE(std::string(info.file));
        if (!std::filesystem::exists(categoryPath(data, info.category))) continue;
        const ExampleFile f = readExampleFile(data, info.category, &prompter);
        EXPECT_FALSE(f.damaged);
        // The delivered file holds exactly the examples that cannot be deleted.
        EXPECT_EQ(f.examples.size(), static_cast<size_t>(info.supplied));
        const auto lines = listLines(f, items);
        // Categories not named here are all loaded under the launch device group.
        const ExampleGroup group =
            info.category == ExampleCategory::Engine         ? ExampleGroup::Engine
            : info.category == ExampleCategory::Transmission ? ExampleGroup::Transmission
            : info.category == ExampleCategory::Body         ? ExampleGroup::Body
            : info.category == ExampleCategory::FrontTires   ? ExampleGroup::NonDrivingTires
            : info.category == ExampleCategory::RearTires    ? ExampleGroup::DrivingTires
                                                             : ExampleGroup::LaunchDevice;
        for (size_t i = 0; i < f.examples.size(); ++i) {
            SCOPED_TRACE(f.examples[i].name);
            spec::SpecTable t;
            spec::PowerCurveTable curve;
            loadExample(t, curve, f, i, {info.category, group}, lines[i]);
            // Each example is loaded into fresh tables, so any value outside the limits comes from
            // that example alone.
            const auto outside = spec::firstValueOutsideLimits(data, t);
            EXPECT_FALSE(outside) << (outside ? spec::valueOutsideLimitsText(*outside) : "");
            EXPECT_FALSE(linkedExampleName(f, lines[i]).empty());
        }
    }
    EXPECT_TRUE(prompter.asked().empty());

    // The first engines carry the names of the engine files vehicles were once linked to.
    const ExampleFile eng = readExampleFile(data, ExampleCategory::Engine, nullptr);
    // The engine file names and the first engine examples are both sorted before comparing, so the
    // check ignores their order; only as many examples as there are files are compared.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(data / "XENGINE"))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> first;
    for (size_t i = 0; i < files.size() && i < eng.examples.size(); ++i)
        first.push_back(eng.examples[i].name);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, files);
}

} // namespace
} // namespace lw::files
