// What the delivered texts promise the user: nothing built is announced as missing, the printouts' page
// reference is the page the manual's own record gives, and the main help names the Calc ET button by what
// it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "results/printout.h"
#include "spec/manual_pages.h"
#include "support/test_support.h"

using namespace lw;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

TEST(DeliveredTexts, NothingBuiltIsAnnouncedAsMissing) {
    const auto manual = test::deliveredData().parent_path() / "docs" / "manual.md";
    for (const auto& file : {test::deliveredData() / "readme.doc", manual}) {
        const std::string text = lower(test::readText(file));
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_EQ(text.find("not yet available"), std::string::npos) << file;
        EXPECT_EQ(text.find("come in later versions"), std::string::npos) << file;
    }
}

TEST(DeliveredTexts, PrintoutOptionsCiteTheManualsPrintoutsPage) {
    // The manual names the section the note cites, so its page record has a page for it.
    const auto manual = test::readText(test::deliveredData().parent_path() / "docs" / "manual.md");
    EXPECT_NE(manual.find("{#printouts}"), std::string::npos);
    spec::ManualPages pages = spec::parseManualPages({"results,36", "printouts,38", "history,41"});
    EXPECT_EQ(results::printoutOptionsNote(pages), "See page 38 in manual for more info.");
    // Without the record no page is made up.
    EXPECT_EQ(results::printoutOptionsNote({}), "See Printouts in the manual for more info.");
}

TEST(DeliveredTexts, MainHelpNamesTheCalcEtButtonByItsIcon) {
    // The toolbar's Calc ET button shows the style's play triangle (QStyle::SP_MediaPlay).
    const std::string help = test::readText(test::deliveredData() / "LWPHelp" / "helpm0.txt");
    EXPECT_NE(help.find("Calc ET button (the play triangle)"), std::string::npos);
    EXPECT_EQ(lower(help).find("stopwatch"), std::string::npos);
}
