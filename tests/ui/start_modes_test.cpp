// Start mode 2 runs unattended and ends by itself; the run button shows the time slip.
#include <QAction>
#include <chrono>
#include <gtest/gtest.h>

#include "app/program_folder.h"
#include "app/ui/gui_main.h"
#include "app/ui/main_screen.h"
#include "base/text_number.h"
#include "ui_fixtures.h"

using namespace lw;

TEST(StartModes, UnattendedRunEndsByItselfAndWritesTheResultFile) {
    test::TempDir home;
    // The start words go to runGui apart from argv, which holds only the program name. The
    // temporary home is where LapDtOut.txt must appear.
    std::vector<std::string> words{"/E", "/M"};
    int argc = 1;
    char name[] = "launchwise";
    char* argv[] = {name, nullptr};
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(gui::runGui(argc, argv, words, home.path().string()), 0);
    // The run gets no input, so finishing inside ten seconds shows it ended by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    const auto slip = test::readText(home.path() / "LapDtOut.txt");
    EXPECT_FALSE(slip.empty());
    EXPECT_GT(base::val(slip), 5.0) << "the first line is the ET";
}

TEST(StartModes, RunButtonCalculatesAndShowsTheTimeSlip) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    main.activate();
    // The run is started through the main screen's action, as the button does, and the result is
    // checked in the session and the last notice.
    main.findAction("runButton")->trigger();
    EXPECT_TRUE(p.session.calc.hasResult);
    EXPECT_TRUE(main.lastNotice().contains("1/4 mile")) << main.lastNotice().toStdString();
    EXPECT_TRUE(main.lastNotice().contains("MPH"));
}
