/*
 * Checks how spec-menu list files are found, parsed and turned into a list with a selected item.
 * parseListLines reads item lines up to the -9999 end marker or a cap of 301 items. readListFile,
 * ListFileSet and listFilePath locate CMB<menu>-<spec> files under a COMBO folder whatever its
 * case. buildList combines the file, the table cell of the spec and any linked example name into
 * items, a selection, an optional new cell text and an optional error prompt. The ListBuildTest
 * fixture writes two list files into a fresh temporary folder before each of its tests.
 */
#include "spec/list_file.h"

#include <gtest/gtest.h>

#include "base/prompter.h"
#include "spec/catalogue.h"
#include "support/test_support.h"

namespace lw::spec {
namespace {

// Gives n distinct lines, Item 0 to Item n-1, so counts and cut-offs can be checked by size alone.
std::vector<std::string> numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back("Item " + std::to_string(i));
    return lines;
}

TEST(ListFileParse, CapEndMarkerAndMissingEnd) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> items;
    };
    // 400 lines without a marker are cut at the cap, so the expected items are the first 301
    // lines, not the first 399.
    std::vector<std::string> first301 = numbered(301);
    std::vector<Case> cases{
        {"400 lines stop at 301 items", numbered(400), first301},
        {"end marker on line 3", {"A", "B", "-9999", "C"}, {"A", "B"}},
        {"no end marker drops the last line", {"A", "B", "C"}, {"A", "B"}},
        {"end marker with a stray CR and blanks", {"A", "-9999 \r"}, {"A"}},
        {"empty items are items", {"", "B", "-9999"}, {"", "B"}},
        {"empty file", {}, {}},
        {"marker only", {"-9999"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseListLines(c.lines), c.items) << c.what;
}

// At exactly 301 lines the cap and the dropped last line meet: without a marker the last line is
// lost, leaving 300 items, while with a marker all 301 remain.
TEST(ListFileParse, ExactlyThreeHundredOneLinesWithoutMarkerLoseTheLast) {
    EXPECT_EQ(parseListLines(numbered(301)).size(), 300u);
    auto withMarker = numbered(301);
    withMarker.push_back("-9999");
    EXPECT_EQ(parseListLines(withMarker).size(), 301u);
}

TEST(ListFile, UnreadableMessageKeepsTheLeadingBlanks) {
    base::Prompt p = unreadableListPrompt(4, 6);
    EXPECT_EQ(p.text,
              "Combo Data for Menu # 4, Spec # 6 is not readable.  You may need to reinstall this program.");
    EXPECT_EQ(p.buttons, base::Buttons::Ok);
    // A negative spec number is printed with its sign and no blank after #, unlike the blank that
    // leads a non-negative number.
    EXPECT_EQ(unreadableListPrompt(5, -1).text.substr(0, 33), "Combo Data for Menu # 5, Spec #-1");
}

// For menu 5 with the flag set, specs 0 and 5 read the file one lower, giving -1 and 4, while spec
// 8 does not. Without the flag, or on menu 2, the spec is used as given.
TEST(ListFile, ConverterCarReadsTheDrivingFileOneLower) {
    EXPECT_EQ(listFileSpec(5, 0, true), -1);
    EXPECT_EQ(listFileSpec(5, 5, true), 4);
    EXPECT_EQ(listFileSpec(5, 0, false), 0);
    EXPECT_EQ(listFileSpec(5, 8, true), 8);
    EXPECT_EQ(listFileSpec(2, 0, true), 0);

    test::TempDir home;
    // CMB5--1 is the file for spec -1, so the flagged and unflagged builds read different items
    // for the same spec 0.
    test::writeText(home.path() / "COMBO" / "CMB5--1", "Converter launch\r\n-9999\r\n");
    test::writeText(home.path() / "COMBO" / "CMB5-0", "Clutch launch\r\n-9999\r\n");
    SpecTable table;
    table.set(kLaunchMethod, "0");
    EXPECT_EQ(buildList(home.path(), table, 5, 0, true).items, std::vector<std::string>{"Converter launch"});
    EXPECT_EQ(buildList(home.path(), table, 5, 0, false).items, std::vector<std::string>{"Clutch launch"});
}

// The file is written in lower case, yet readListFile still finds it under the menu 4, spec 6
// name.
TEST(ListFile, FindsFilesWhateverTheirCase) {
    test::TempDir home;
    test::writeText(home.path() / "combo" / "cmb4-6", "Bias\nRadial\n-9999\n");
    auto items = readListFile(home.path(), 4, 6);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 2u);
}

TEST(ListFile, SetAgreesWithTheFileLookUp) {
    test::TempDir home;
    test::writeText(home.path() / "combo" / "cmb4-6", "Bias\n-9999\n");
    test::writeText(home.path() / "combo" / "CMB2-10", "A\n-9999\n");
#ifndef _WIN32 // a Windows user may not make symbolic links without extra rights
    // std::filesystem::exists follows the link and reports false for a dangling one, so the set
    // must also report no file for it.
    std::filesystem::create_symlink(home.path() / "nowhere", home.path() / "combo" / "CMB3-1");
#endif
    const ListFileSet set(home.path());
    // The pairs mix present files, an absent spec on a present menu, the link and an unknown spec,
    // so the set is compared with the per-file look-up case by case.
    const std::pair<int, int> cases[] = {{4, 6}, {2, 10}, {2, 1}, {3, 1}, {4, 60}};
    for (const auto& [menu, spec] : cases)
        EXPECT_EQ(set.has(menu, spec), std::filesystem::exists(listFilePath(home.path(), menu, spec)))
            << menu << "-" << spec;
    EXPECT_TRUE(set.has(4, 6));
    EXPECT_FALSE(set.has(3, 1)) << "a link to nothing is no list file";

    test::TempDir empty;
    EXPECT_FALSE(ListFileSet(empty.path()).has(4, 6));
}

// With no COMBO folder the build still returns: no items, no selection, and the unreadable-list
// prompt as its error.
TEST(ListFile, MissingFileGivesTheMessageAndAnEmptyList) {
    test::TempDir home;
    SpecTable table;
    table.set(kTireConstruction, "1");
    BuiltList b = buildList(home.path(), table, 4, 6, false);
    EXPECT_TRUE(b.items.empty());
    EXPECT_EQ(b.selected, -1);
    ASSERT_TRUE(b.error);
    EXPECT_EQ(b.error->text,
              "Combo Data for Menu # 4, Spec # 6 is not readable.  You may need to reinstall this program.");
}

TEST(ListSelection, CellTextToItem) {
    struct Case {
        const char* cell;
        int selected;
    };
    // With 3 items, empty, negative, out-of-range and fractional cells give -1. Non-numeric text
    // reads as 0, and leading blanks are skipped.
    for (Case c : std::vector<Case>{
             {"", -1}, {"-1", -1}, {"0", 0}, {"2", 2}, {"3", -1}, {"1.5", -1}, {"abc", 0}, {" 1", 1}})
        EXPECT_EQ(selectionFor(c.cell, 3), c.selected) << "cell '" << c.cell << "'";
}

class ListBuildTest : public ::testing::Test {
protected:
    // CMB1-0 holds five engine methods with the named-example item last, at index 4; CMB3-5 holds
    // two body items.
    void SetUp() override {
        test::writeText(home.path() / "COMBO" / "CMB1-0",
                        "Specified HP Peak Only\r\nSpecified Peak Tq and HP\r\nSpecified Full Curve\r\n"
                        "Pick from Example Engines\r\nExample:  Named Engine\r\n-9999\r\n");
        test::writeText(home.path() / "COMBO" / "CMB3-5",
                        "User Defined Body\r\nPick from Example Bodies\r\n-9999\r\n");
    }
    test::TempDir home;
    SpecTable table;
};

// Method 4 selects the named-example item only once an example name is present. Without the name
// the selection is -1, although the item is in the list.
TEST_F(ListBuildTest, EngineNamedExampleNeedsItsName) {
    table.set(kEngineMethod, "4");
    BuiltList noName = buildList(home.path(), table, 1, 0, false);
    EXPECT_EQ(noName.items.size(), 5u);
    EXPECT_EQ(noName.selected, -1);

    table.set(kEngineExampleName, "Ex Eng 350 SB");
    table.set(kEngineExampleMethod, "2");
    BuiltList named = buildList(home.path(), table, 1, 0, false);
    EXPECT_EQ(named.items.size(), 5u) << "the engine name goes into the caption, not the list";
    EXPECT_EQ(named.selected, 4);
    EXPECT_FALSE(named.cellText);
}

// Choice 2 with a name appends the name as a third item and selects it. Since the cell already
// holds 2, no new cell text is produced.
TEST_F(ListBuildTest, LinkedBodyAppendsAndSelectsTheName) {
    table.set(kBodyChoice, "2");
    table.set(kBodyExampleName, "Ex Body 69 Camaro");
    table.set(kBodyExampleFlag, "1");
    BuiltList b = buildList(home.path(), table, 3, 5, false);
    ASSERT_EQ(b.items.size(), 3u);
    EXPECT_EQ(b.items[2], "Ex Body 69 Camaro");
    EXPECT_EQ(b.selected, 2);
    EXPECT_FALSE(b.cellText) << "the cell already holds the appended item's index";

    // Clearing the name drops the appended item, so choice 2 lies past the two items and nothing
    // is selected.
    table.set(kBodyExampleName, "");
    BuiltList unnamed = buildList(home.path(), table, 3, 5, false);
    EXPECT_EQ(unnamed.items.size(), 2u);
    EXPECT_EQ(unnamed.selected, -1);

    table.set(kBodyChoice, "0");
    EXPECT_EQ(buildList(home.path(), table, 3, 5, false).selected, 0);
}

// With a one-item file the appended name lands at index 1, so cellText carries 1 to move the
// stored choice from 2 to the name.
TEST_F(ListBuildTest, AppendedNameMovesTheCellToItsIndex) {
    // A list file with a different item count than the file the vehicle was saved with.
    test::writeText(home.path() / "COMBO" / "CMB3-5", "Only one item\r\n-9999\r\n");
    table.set(kBodyChoice, "2");
    table.set(kBodyExampleName, "Ex Body Dragster");
    BuiltList b = buildList(home.path(), table, 3, 5, false);
    EXPECT_EQ(b.selected, 1);
    ASSERT_TRUE(b.cellText);
    EXPECT_EQ(*b.cellText, "1");
}

// Menu 2, spec 31 takes its items from the supplied callback instead of a file. With no callback
// the list is empty and no error is set.
TEST_F(ListBuildTest, ClutchArmListsComeFromTheHook) {
    table.set(clutchArm(1), "1");
    BuiltList none = buildList(home.path(), table, 2, 31, false);
    EXPECT_TRUE(none.fromClutchArms);
    EXPECT_TRUE(none.items.empty());
    EXPECT_FALSE(none.error) << "no list file is read for the clutch arms";

    BuiltList arms = buildList(home.path(), table, 2, 31, false, [] {
        return std::vector<std::string>{"User Defined", "Arm A, 1.25 Base Ht"};
    });
    EXPECT_EQ(arms.items.size(), 2u);
    // clutchArm(1) holds 1, which selects the second item the callback returned.
    EXPECT_EQ(arms.selected, 1);
}

} // namespace
} // namespace lw::spec
