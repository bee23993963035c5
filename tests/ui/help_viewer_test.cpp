// The help viewer pages through a topic's delivered files.
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

#include "spec/ui/help_viewer.h"
#include "ui_fixtures.h"

using namespace lw;

TEST(HelpViewer, PagesThroughTheMainScreenTopic) {
    test::PreparedSession p;
    // The viewer opens on page 0 of the main-screen topic, so Previous starts disabled.
    spec::ui::HelpViewer v(p.session.programFolder, spec::mainScreenHelp());
    EXPECT_EQ(v.windowTitle(), "Main Screen Help - Overview");
    EXPECT_FALSE(v.previousButton()->isEnabled());
    EXPECT_TRUE(v.nextButton()->isEnabled());
    // Seven clicks reach page 7, the last one, which disables Next.
    for (int i = 0; i < 7; ++i)
        v.nextButton()->click();
    EXPECT_EQ(v.page(), 7);
    EXPECT_FALSE(v.nextButton()->isEnabled());
    EXPECT_TRUE(v.previousButton()->isEnabled());
    EXPECT_TRUE(v.pageText().contains("last help screen"));
}

TEST(HelpViewer, SpecMenuTopicNamesTheMenu) {
    test::PreparedSession p;
    // Topic 4 is titled for the Wheels/Tires menu, and each page adds its own name after the dash.
    spec::ui::HelpViewer v(p.session.programFolder, spec::specMenuHelp(4));
    EXPECT_EQ(v.windowTitle(), "Help on Wheels/Tires Menu - Wheels and Tires");
    v.showPage(1);
    EXPECT_EQ(v.windowTitle(), "Help on Wheels/Tires Menu - Moving Around");
    // Page 3 is the last page of this topic.
    v.showPage(3);
    EXPECT_FALSE(v.nextButton()->isEnabled());
}
