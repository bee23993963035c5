// Help screens: page-to-file mapping and the text-joining rules.
#include "spec/help_pages.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace lw;

// Main-screen pages map to lower-case helpm<page>.txt. Spec-menu pages below a per-menu count map
// to upper-case HELPI files named from the two-digit menu number and the page plus one, so menu 1
// page 3 gives HELPI014.TXT. Later pages fall to a shared file: helpi1.txt for menus 1, 2 and 4,
// and helpi3.txt for menu 11.
TEST(HelpScreens, PageFilesOfEachTopic) {
    struct Case {
        spec::HelpTopic topic;
        int page;
        const char* file;
    };
    const Case cases[] = {
        {spec::mainScreenHelp(), 0, "helpm0.txt"},  {spec::mainScreenHelp(), 7, "helpm7.txt"},
        {spec::specMenuHelp(1), 0, "HELPI011.TXT"}, {spec::specMenuHelp(1), 3, "HELPI014.TXT"},
        {spec::specMenuHelp(1), 4, "helpi1.txt"},   {spec::specMenuHelp(4), 0, "HELPI041.TXT"},
        {spec::specMenuHelp(4), 1, "helpi1.txt"},   {spec::specMenuHelp(2), 2, "HELPI023.TXT"},
        {spec::specMenuHelp(2), 3, "helpi1.txt"},   {spec::specMenuHelp(11), 0, "HELPI111.TXT"},
        {spec::specMenuHelp(11), 4, "helpi3.txt"},  {spec::numberedHelp(568), 0, "topic568-0.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spec::helpPageFile(c.topic, c.page), c.file);
    // The last page differs from menu to menu, so each count is checked on its own, apart from the
    // file names.
    EXPECT_EQ(spec::specMenuHelp(1).lastPage, 6);
    EXPECT_EQ(spec::specMenuHelp(6).lastPage, 5);
    EXPECT_EQ(spec::specMenuHelp(11).lastPage, 4);
    EXPECT_EQ(spec::specMenuHelp(3).lastPage, 3);
    EXPECT_EQ(spec::mainScreenHelp().lastPage, 7);
}

TEST(HelpScreens, JoiningRulesAndMenuNames) {
    // Menu 4 supplies the Wheels/Tires name here; menu 0 in the second case leaves every **
    // untouched.
    const auto page = spec::parseHelpPage({"Help on ** Menu", "First words", "go on here.", " ",
                                           "  Indented stays as it is", "The ** are listed."},
                                          4);
    EXPECT_EQ(page.caption, "Help on Wheels/Tires Menu");
    // Plain lines join with one space. The blank line and the indented line break with a CR
    // instead, and the indented line keeps its blanks. In the text, ** becomes the menu name plus
    // Specs, not the bare name used in the caption.
    EXPECT_EQ(page.text,
              "First words go on here.\r  Indented stays as it is\rThe Wheels/Tires Specs are listed.");
    const auto plain = spec::parseHelpPage({"Main ** caption", "Keep ** here"}, 0);
    EXPECT_EQ(plain.caption, "Main ** caption");
    EXPECT_EQ(plain.text, "Keep ** here");
}

TEST(HelpScreens, EveryDeliveredPageExistsAndHasACaption) {
    const auto root = test::deliveredData();
    std::vector<spec::HelpTopic> topics{spec::mainScreenHelp(), spec::numberedHelp(568),
                                        spec::numberedHelp(550)};
    for (int n : {566, 574, 610, 611, 800, 900})
        topics.push_back(spec::numberedHelp(n));
    for (int s : {1, 2, 3, 4, 5, 6, 11})
        topics.push_back(spec::specMenuHelp(s));
    // Every page from 0 through lastPage of each topic must load from the delivered data with text
    // in both parts; the file name is streamed with any failure.
    for (const auto& t : topics)
        for (int p = 0; p <= t.lastPage; ++p) {
            const auto page = spec::loadHelpPage(root, t, p);
            EXPECT_FALSE(page.caption.empty()) << spec::helpPageFile(t, p);
            EXPECT_FALSE(page.text.empty()) << spec::helpPageFile(t, p);
        }
}
