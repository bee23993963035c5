// The help viewer pages through a topic's delivered files.
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

#include "app/data_location.h"
#include "app/ui/main_screen.h"
#include "spec/ui/help_viewer.h"
#include "ui_fixtures.h"

using namespace lw;

TEST(HelpViewer, PagesThroughTheMainScreenTopic) {
    test::PreparedSession p;
    spec::ui::HelpViewer v(p.session.programFolder, spec::mainScreenHelp());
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
    spec::ui::HelpViewer v(p.session.programFolder, spec::specMenuHelp(4));
    EXPECT_EQ(v.windowTitle(), "Help on Wheels/Tires Menu - Wheels and Tires");
    v.showPage(1);
    EXPECT_EQ(v.windowTitle(), "Help on Wheels/Tires Menu - Moving Around");
    v.showPage(3);
    EXPECT_FALSE(v.nextButton()->isEnabled());
}

TEST(UserManual, MarkdownRendersToPdfAndTheBuildDeliversIt) {
    const auto markdown = test::deliveredData() / ".." / "docs" / "manual.md";
    test::TempDir dir;
    const auto pdf = dir.path() / "LWPManl4.pdf";
    ASSERT_TRUE(app::ui::writeManualPdf(markdown, pdf));
    const std::string bytes = test::readText(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_GT(bytes.size(), 2000u);
    EXPECT_FALSE(app::ui::writeManualPdf(dir.path() / "missing.md", dir.path() / "none.pdf"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.pdf"));
    // The build puts the manual among the generated delivered files, so every program folder gets it.
    const auto delivered = app::deliveredDataFolders();
    EXPECT_TRUE(std::any_of(delivered.begin(), delivered.end(), [](const std::filesystem::path& folder) {
        return std::filesystem::exists(folder / "TEXT" / "LWPManl4.pdf");
    }));
}
