// Screen tests run offscreen with one QApplication for the whole executable, on a 1920 x 1080 desktop so
// windows open at their own size rather than at the offscreen platform's small default screen.
#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "app/ui/screenshot.h"

int main(int argc, char** argv) {
    QTemporaryFile desktop;
    qputenv("QT_QPA_PLATFORM", lw::app::ui::offscreenDesktopPlatform(desktop));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
