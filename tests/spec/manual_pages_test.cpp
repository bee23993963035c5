// Help tags cite the manual's sections; the program shows the page of the manual it has, or no reference.
#include "spec/manual_pages.h"

#include <gtest/gtest.h>

#include "spec/spec_metadata.h"
#include "support/test_support.h"

namespace lw::spec {
namespace {

// A known section becomes its page number. An unknown one is removed together with its p, its
// parentheses and the blanks before it, so a tag made only of such a reference becomes empty.
TEST(ManualPages, ReferencesBecomePagesOrDisappearWithTheirPunctuation) {
    ManualPages pages;
    pages.set("body-weight", 22);
    pages.set("cond-barometer", 7);
    struct Case {
        const char* tag;
        const char* shown;
    };
    const Case cases[] = {
        {"Race weight with the driver.  (p @body-weight)", "Race weight with the driver.  (p 22)"},
        {"Barometer reading.   p @cond-barometer", "Barometer reading.   p 7"},
        {"Unknown section.  (p @no-such-section)", "Unknown section."},
        {"Unknown, no parentheses.   p @no-such-section", "Unknown, no parentheses."},
        {"Two: (p @body-weight) and (p @gone) end", "Two: (p 22) and end"},
        {"(p @gone)", ""},
        {"No reference at all.", "No reference at all."},
        {"A stop @body-weight is not a reference", "A stop @body-weight is not a reference"},
        {"Empty name (p @) stays", "Empty name (p @) stays"},
        {"Printed page (p 50) stays as it is", "Printed page (p 50) stays as it is"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvePageRefs(c.tag, pages), c.shown) << c.tag;
    // With an empty page map every reference is removed, so pageRefSections finds none in any
    // result.
    for (const Case& c : cases)
        EXPECT_TRUE(pageRefSections(resolvePageRefs(c.tag, ManualPages{})).empty())
            << "without a manual no reference is left: " << c.tag;
    // Section names are found with or without parentheses, in the order they appear.
    EXPECT_EQ(pageRefSections("x (p @a-1) y p @b z"), (std::vector<std::string>{"a-1", "b"}));
}

// A written record parses back to the same map. A line is kept only as name,page with a non-empty
// name holding no space and a positive whole page, so of the nine lines only ok and last survive.
TEST(ManualPages, RecordReadsBackAndSkipsMalformedLines) {
    ManualPages pages;
    pages.set("engine-method", 12);
    pages.set("tires-growth", 26);
    EXPECT_EQ(parseManualPages(manualPagesLines(pages)).all(), pages.all());
    const ManualPages read = parseManualPages(
        {"ok,3", "no-comma", ",4", "zero,0", "minus,-2", "trailing,5x", "bad name,6", "", "last,40"});
    EXPECT_EQ(read.all(), (std::map<std::string, int, std::less<>>{{"ok", 3}, {"last", 40}}));
}

TEST(ManualPages, HelpFileTagsShowThePagesOfTheProgramFoldersManual) {
    // Each spec takes three lines in the help file: caption, help tag, then maximum and minimum.
    const std::string help = "Vehicle Weight, lbs\r\nRace weight.  (p @body-weight)\r\n15000.001,100\r\n"
                             "Rear Axle Ratio\r\nRing and pinion.  (p @body-axle-ratio)\r\n15,.5\r\n";
    test::TempDir home;
    test::writeText(home.path() / "LWPHelp" / "help3.txt", help);
    ScreenMetadata without = readScreenMetadata(home.path(), HelpScreen::Vehicle);
    EXPECT_EQ(without.at(0).helpTag, "Race weight.");
    EXPECT_EQ(without.at(1).helpTag, "Ring and pinion.");

    // Once TEXT/MANPAGES.TXT lists body-weight, that reference shows page 22. The axle-ratio
    // reference is not listed, so it is still removed.
    test::writeText(home.path() / "TEXT" / "MANPAGES.TXT", "body-weight,22\r\n");
    ScreenMetadata with = readScreenMetadata(home.path(), HelpScreen::Vehicle);
    EXPECT_EQ(with.at(0).helpTag, "Race weight.  (p 22)");
    EXPECT_EQ(with.at(1).helpTag, "Ring and pinion.");
    EXPECT_EQ(with.at(1).maximum, 15.0f) << "the limits are read as before";
}

} // namespace
} // namespace lw::spec
