/*
 * Tests how help-file text becomes per-screen spec metadata. Each menu entry is a record of an
 * optional name line, a tag line and a limits line. `parseHelpFile` reads such records under a
 * screen's `helpLayout`, and `readScreenMetadata` does the same from a help file in a program
 * folder. Entries are looked up by spec number with `at()`. `displayName`, `specName` and
 * `SpecNames` then give the name a cell shows, including cells whose records carry no name line.
 */
#include "spec/spec_metadata.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace lw::spec {
namespace {

// One record for each menu entry: optional name line, tag line, then max and min.
std::string record(const std::string& name, const std::string& tag, const std::string& limits) {
    std::string r;
    // An empty name writes no line at all, so nameless records come out as just a tag line and a
    // limits line, each ended by CRLF.
    if (!name.empty()) r += name + "\r\n";
    return r + tag + "\r\n" + limits + "\r\n";
}

TEST(HelpFile, RecordLayoutIntegerMarkerAndLimitsOnSeparateLines) {
    // Seven records for the General Engine screen. The second splits its limits over two lines
    // ("1500" then "5"), the fourth quotes both limits, and the fifth has a maximum with no
    // leading zero.
    std::string text =
        record("Method of Describing Power Curve", "How the power is described.  (p 22)", "4.001,0") +
        record("Engine Size, cubic inches", "Displacement, with a comma.  (p 23)", "1500\r\n5") +
        record("Peak Torque, ft lbs", "tag", "30000.001 , 1") +
        record("RPM at Peak Torque", "tag", "\"9000.001\",\"500\"") + record("Peak HP", "tag", ".05,-2.5") +
        record("RPM at Peak HP", "tag", "20000,500") + record("Power Rating Standard", "tag", "1,0");
    test::TempDir home;
    // readScreenMetadata finds this file for HelpScreen::GeneralEngine under the program folder
    // given as home.
    test::writeText(home.path() / "LWPHelp" / "help1.txt", text);
    ScreenMetadata m = readScreenMetadata(home.path(), HelpScreen::GeneralEngine);
    ASSERT_TRUE(m.fileRead());
    EXPECT_EQ(m.recordsRead(), 7);
    EXPECT_EQ(m.at(0).name, "Method of Describing Power Curve");
    EXPECT_EQ(m.at(1).helpTag, "Displacement, with a comma.  (p 23)");
    EXPECT_EQ(m.at(1).maximum, 1500.0f);
    // The minimum is taken from the line after the maximum, so a limits field split across lines
    // still fills both values.
    EXPECT_EQ(m.at(1).minimum, 5.0f);
    // 1500 carries no ".001" ending, so the entry is not marked integer.
    EXPECT_FALSE(m.at(1).integer);
    // As a single, 30000.001 is 30000.002: the marker is only visible in the text.
    EXPECT_TRUE(m.at(2).integer);
    // The maximum's text is kept as written, since that text is the only place the integer marker
    // survives.
    EXPECT_EQ(m.at(2).maximumText, "30000.001");
    EXPECT_TRUE(m.at(3).integer) << "quoted fields are read like numbers";
    EXPECT_EQ(m.at(3).maximum, 9000.001f);
    // ".05" parses as 0.05 even without a leading zero.
    EXPECT_EQ(m.at(4).maximum, 0.05f);
    EXPECT_EQ(m.at(4).minimum, -2.5f);
    EXPECT_EQ(m.at(6).name, "Power Rating Standard");
}

TEST(HelpFile, EngineDetailsSecondColumnHasNoNameLines) {
    std::vector<std::string> lines;
    for (int s = 15; s <= 37; ++s) {
        // The Engine Details screen covers specs 15 to 37 (23 records). Specs 24-26 and 35-37 have
        // no name line, so only 17 name lines are written.
        bool named = !((s >= 24 && s <= 26) || (s >= 35 && s <= 37));
        if (named) lines.push_back("Name " + std::to_string(s));
        lines.push_back("Tag " + std::to_string(s));
        lines.push_back(std::to_string(100 + s) + ",0");
    }
    ScreenMetadata m = parseHelpFile(lines, helpLayout(HelpScreen::EngineDetails));
    EXPECT_EQ(m.recordsRead(), 23);
    for (int s = 15; s <= 37; ++s) {
        // Tags and limits stay aligned with their spec numbers even though six records lack a name
        // line.
        EXPECT_EQ(m.at(s).helpTag, "Tag " + std::to_string(s)) << s;
        EXPECT_EQ(m.at(s).maximum, static_cast<float>(100 + s)) << s;
    }
    EXPECT_EQ(m.at(24).name, "");
    EXPECT_EQ(displayName(m, 21), "Name 21");
    // Spec 24 takes its name from spec 21 (24 - 3) with "2nd Stop " in front. Spec 37 takes spec
    // 34's name (37 - 3) with " HP Rating" after it.
    EXPECT_EQ(displayName(m, 24), "2nd Stop Name 21");
    EXPECT_EQ(displayName(m, 37), "Name 34 HP Rating");
}

TEST(HelpFile, CentrifugalClutchNamesOnlyTheFirstFiveRecords) {
    std::vector<std::string> lines;
    // The Centrifugal Clutch screen covers specs 30 to 64 (35 records), and only 30 to 34 carry a
    // name line.
    for (int s = 30; s <= 64; ++s) {
        if (s <= 34) lines.push_back("Name " + std::to_string(s));
        lines.push_back("Tag " + std::to_string(s));
        lines.push_back(std::to_string(s) + ",0");
    }
    ScreenMetadata m = parseHelpFile(lines, helpLayout(HelpScreen::CentrifugalClutch));
    EXPECT_EQ(m.recordsRead(), 35);
    EXPECT_EQ(m.at(64).helpTag, "Tag 64");
    EXPECT_EQ(m.at(64).maximum, 64.0f);
    EXPECT_EQ(displayName(m, 34), "Name 34");
    // Spec 36 shows a name that appears nowhere in the lines given.
    EXPECT_EQ(displayName(m, 36), "Counter Weight, gms");
    // Spec 43 lies nine past spec 34, so the two are the same row of the two set-ups.
    EXPECT_EQ(displayName(m, 43), "Name 34") << "set-up 2 is named by the row of set-up 1";
    EXPECT_EQ(displayName(m, 58), "Force, Arms Only");
    EXPECT_EQ(displayName(m, 61), "Clutch to Use");
}

TEST(HelpFile, ShortOrMissingFileLeavesEntriesEmpty) {
    // One complete record for the Vehicle screen, then a second record cut off after its tag line.
    std::vector<std::string> lines{"Vehicle Weight, lbs", "tag", "10000.001,100", "Rear Axle Ratio", "tag"};
    ScreenMetadata m = parseHelpFile(lines, helpLayout(HelpScreen::Vehicle));
    // Only the complete record counts as read. Yet the cut record keeps its name, and its limits
    // stay at 0.
    EXPECT_EQ(m.recordsRead(), 1);
    EXPECT_EQ(m.at(1).name, "Rear Axle Ratio");
    EXPECT_EQ(m.at(1).maximum, 0.0f);
    EXPECT_EQ(m.at(17).name, "");
    EXPECT_EQ(m.at(99).name, "") << "a spec outside the screen reads as an empty entry";

    test::TempDir home;
    // No help file was written for the Driving screen, so nothing is read and every entry's limits
    // are 0.
    ScreenMetadata none = readScreenMetadata(home.path(), HelpScreen::Driving);
    EXPECT_FALSE(none.fileRead());
    EXPECT_EQ(none.at(1).maximum, 0.0f);
    EXPECT_EQ(none.at(1).minimum, 0.0f);
}

TEST(HelpFile, SpecNameFindsTheFileOfTheScreen) {
    test::TempDir home;
    // An empty help1b file, written under a lower-case folder and an upper-case file name.
    test::writeText(home.path() / "lwphelp" / "HELP1B.TXT", "");
    std::string t2;
    // help2 holds records T0 to T23, each with a name line.
    for (int s = 0; s <= 23; ++s)
        t2 += record("T" + std::to_string(s), "tag", "1,0");
    test::writeText(home.path() / "LWPHelp" / "help2.txt", t2);
    EXPECT_EQ(specName(home.path(), 2, 17), "T17");
    // Spec 25 lies past the 24 records of help2.
    EXPECT_EQ(specName(home.path(), 2, 25), "") << "hidden cell";
    EXPECT_EQ(specName(home.path(), 1, 20), "") << "empty help1b";
    EXPECT_EQ(specName(home.path(), 6, 0), "") << "not a menu of these help files";
    EXPECT_EQ(specName(home.path(), 4, 8), "") << "missing help4";

    // SpecNames answers the same lookups as specName, called with a menu and a spec.
    SpecNames names(home.path());
    EXPECT_EQ(names(2, 17), "T17");
    EXPECT_EQ(names(2, 3), "T3");
    EXPECT_EQ(names(6, 0), "");
}

} // namespace
} // namespace lw::spec
