// Every screen opens at a size that fits a 1280 x 720 desktop (what a 1366 x 768 laptop leaves after its
// panel and title bar) and follows the desktop's font: a larger font opens a larger window.
#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <map>

#include "app/ui/main_screen.h"
#include "app/ui/screenshot.h"
#include "ui_fixtures.h"

using namespace lw;

namespace {

// Opens each screen as its button or menu does, over a fresh main screen, and notes the size it opens at.
std::map<std::string, QSize> openingSizes() {
    std::map<std::string, QSize> sizes;
    for (const std::string& name : app::ui::screenshotNames()) {
        test::PreparedSession p;
        test::ScriptedPrompter prompter;
        app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
        main.show();
        main.activate();
        QWidget* screen = app::ui::openNamedScreen(main, name);
        EXPECT_NE(screen, nullptr) << name;
        // Built and sized is not enough: the racer must get to see it.
        if (screen) {
            EXPECT_TRUE(screen->isVisible()) << name << " opens but is never shown";
        }
        sizes[name] = screen ? screen->size() : QSize();
        main.closeSpecScreens();
    }
    return sizes;
}

// Sets the application font for the life of the object.
class AppFont {
public:
    explicit AppFont(double scale) : m_saved(QApplication::font()) {
        QFont f = m_saved;
        f.setPointSizeF(m_saved.pointSizeF() * scale);
        QApplication::setFont(f);
    }
    ~AppFont() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

} // namespace

TEST(ScreenSizes, EveryScreenOpensWithinA1280By720Desktop) {
    ASSERT_GE(QApplication::primaryScreen()->availableGeometry().width(), 1600)
        << "a desktop larger than the limit, so no screen is held small by the desktop";
    const auto sizes = openingSizes();
    EXPECT_EQ(sizes.size(), app::ui::screenshotNames().size());
    for (const auto& [name, size] : sizes) {
        EXPECT_LE(size.width(), 1280) << name;
        EXPECT_LE(size.height(), 720) << name;
        EXPECT_GT(size.width(), 0) << name;
    }
}

TEST(ScreenSizes, ScreensGrowWithTheDesktopFont) {
    const auto usual = openingSizes();
    std::map<std::string, QSize> larger;
    {
        const AppFont font(1.3);
        larger = openingSizes();
    }
    for (const auto& [name, size] : usual) {
        const QSize big = larger[name];
        EXPECT_GE(big.width(), size.width()) << name;
        EXPECT_GE(big.height(), size.height()) << name;
        EXPECT_GT(big.width() * big.height(), size.width() * size.height() * 1.2) << name;
    }
}
