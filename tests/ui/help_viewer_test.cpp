// The help viewer pages through a topic's delivered files.
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/ui/help_viewer.h"
#include "app/ui/main_screen.h"
#include "ui_fixtures.h"

using namespace lw;

TEST(HelpViewer, PagesThroughTheMainScreenTopic) {
    test::PreparedSession p;
    app::ui::HelpViewer v(p.session.programFolder, app::mainScreenHelp());
    EXPECT_EQ(v.windowTitle(), "Main Screen Help - Overview");
    EXPECT_FALSE(v.previousButton()->isEnabled());
    EXPECT_TRUE(v.nextButton()->isEnabled());
    for (int i = 0; i < 7; ++i)
        v.nextButton()->click();
    EXPECT_EQ(v.page(), 7);
    EXPECT_FALSE(v.nextButton()->isEnabled());
    EXPECT_TRUE(v.previousButton()->isEnabled());
    EXPECT_TRUE(v.pageText().contains("last help screen"));
}

TEST(HelpViewer, SpecMenuTopicNamesTheMenu) {
    test::PreparedSession p;
    app::ui::HelpViewer v(p.session.programFolder, app::specMenuHelp(4));
    EXPECT_EQ(v.windowTitle(), "Help on Wheels/Tires Menu - Wheels and Tires");
    v.showPage(1);
    EXPECT_EQ(v.windowTitle(), "Help on Wheels/Tires Menu - Moving Around");
    v.showPage(3);
    EXPECT_FALSE(v.nextButton()->isEnabled());
}

TEST(UserManual, DeliveredManualMatchesTheRepositoryCopyAndRendersToPdf) {
    EXPECT_EQ(test::readText(test::deliveredData() / "TEXT" / "LWPManl4.md"),
              test::readText(std::filesystem::path(LW_DATA_DIR) / ".." / "docs" / "manual.md"))
        << "data/TEXT/LWPManl4.md is the delivered copy of docs/manual.md";
    test::TempDir dir;
    const auto pdf = dir.path() / "LWPManl4.pdf";
    ASSERT_TRUE(app::ui::writeManualPdf(test::deliveredData() / "TEXT" / "LWPManl4.md", pdf));
    const std::string bytes = test::readText(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_GT(bytes.size(), 2000u);
}
