// The main screen: summary labels, start-up notice, buttons' questions and the exit sequence.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/ui/main_screen.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "files/configuration.h"
#include "files/vehicle_file.h"
#include "spec/ui/spec_menu_screen.h"
#include "ui_fixtures.h"

using namespace lw;
using app::ui::MainScreen;

namespace {

// A session started from the street car saved as the working copy, the way a racer's program starts.
struct Started {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    std::unique_ptr<MainScreen> main;
    // The vehicle is saved as the working copy and the configuration is written with
    // `specsChanged` 1 or 0. Then the specs and the prompter are cleared, so the main screen's
    // first `activate` must reload everything from those files.
    explicit Started(bool changed = false) {
        p.session.current.vehicleComment = "Tuned for the 1/8 mile";
        p.session.specsChanged = changed;
        app::saveVehicleFile(p.session, prompter, files::FileKind::Vehicle, app::SaveMode::WorkingCopy);
        files::Configuration config;
        config.specsChanged = changed ? 1 : 0;
        EXPECT_TRUE(files::writeConfiguration(p.session.programFolder, config));
        p.session.specs.clear();
        prompter.clear();
        main = std::make_unique<MainScreen>(p.session, prompter, MainScreen::Options{false, true});
        main->activate();
    }
};

} // namespace

// The specs were cleared before activation, so 3400 in cell (3, 0) can only come from the working
// copy. The changed flag comes from the configuration. The start-up notice has 19 lines, and no
// question is asked.
TEST(MainScreen, FirstActivationLoadsTheWorkingCopyAndShowsItsSummary) {
    Started s(true);
    EXPECT_EQ(s.p.session.specs.get(3, 0), "3400");
    EXPECT_TRUE(s.p.session.specsChanged) << "unsaved changes of the last run stay marked";
    EXPECT_EQ(s.main->summaryText(1),
              "Converter:  User Defined Specs\nTransmission:   3 speed, user defined specs");
    EXPECT_EQ(
        s.main->summaryText(4),
        "Launch:  Program will limit tire spin, automatic trans.\nShifts:  .4 sec full throttle at  Computer "
        "Picked RPMs");
    EXPECT_EQ(s.main->commentBox()->toPlainText().trimmed(), "Tuned for the 1/8 mile");
    EXPECT_EQ(s.main->instantHelp().left(46), "Click on 'Vehicle Specs' buttons to see Vehicl");
    const QStringList notice = s.main->lastNotice().split('\n');
    EXPECT_EQ(notice.size(), 19);
    EXPECT_EQ(notice.front().trimmed(), "IMPORTANT - PLEASE READ");
    EXPECT_TRUE(s.main->windowTitle().startsWith(" Launchwise Pro v2.0   Korvane   [ "));
    EXPECT_TRUE(s.prompter.asked().empty());
}

// Activation turns 4 in cell (2, 0) into 3 and 1 in cell (3, 5) into 0 without setting the changed
// flag.
TEST(MainScreen, SummaryNormalisationDoesNotMarkTheVehicleChanged) {
    Started s(false);
    s.p.session.specs.set(2, 0, "4");
    s.p.session.specs.set(3, 5, "1");
    s.main->activate();
    EXPECT_EQ(s.p.session.specs.get(2, 0), "3");
    EXPECT_EQ(s.p.session.specs.get(3, 5), "0");
    EXPECT_FALSE(s.p.session.specsChanged);
}

// Editing the comment sets the changed flag. Yes to quit and No to saving ends the program and
// removes `ENGCURVE.KVN`. A fresh session in the same folder then finds cell (3, 0) = 3333, the
// new comment and `specsChanged` 1 in the configuration.
TEST(MainScreen, ExitWithNoKeepsTheWorkingCopyAndTheChangedFlag) {
    Started s(false);
    s.main->commentBox()->setPlainText("New heads fitted");
    EXPECT_TRUE(s.p.session.specsChanged);
    s.p.session.specs.set(3, 0, "3333");
    test::writeText(s.p.session.programFolder / "ENGCURVE.KVN", "x");
    s.prompter.push(base::Answer::Yes);
    s.prompter.push(base::Answer::No);
    EXPECT_TRUE(s.main->exitProgram());
    ASSERT_EQ(s.prompter.asked().size(), 2u);
    EXPECT_EQ(s.prompter.asked()[0].text, "Quit Launchwise Pro ?");
    EXPECT_EQ(s.prompter.asked()[1].title, "Save Your Changes ?");
    EXPECT_FALSE(std::filesystem::exists(s.p.session.programFolder / "ENGCURVE.KVN"));

    app::Session next;
    next.programFolder = s.p.session.programFolder;
    test::ScriptedPrompter prompter;
    MainScreen again(next, prompter, MainScreen::Options{false, true});
    again.activate();
    EXPECT_TRUE(next.specsChanged);
    EXPECT_EQ(next.specs.get(3, 0), "3333");
    EXPECT_EQ(again.commentBox()->toPlainText().trimmed(), "New heads fitted");
    files::Configuration config;
    EXPECT_EQ(files::readConfiguration(next.programFolder, config), 0);
    EXPECT_EQ(config.specsChanged, 1);
}

// Three answer scripts: No to quit; Cancel to quit; Yes to quit then Cancel to saving. Each one
// stops the exit, and the number of questions equals the number of answers given.
TEST(MainScreen, ExitCancelledByEitherQuestion) {
    for (auto answers :
         {std::vector<base::Answer>{base::Answer::No}, std::vector<base::Answer>{base::Answer::Cancel},
          std::vector<base::Answer>{base::Answer::Yes, base::Answer::Cancel}}) {
        Started s(true);
        for (auto a : answers)
            s.prompter.push(a);
        EXPECT_FALSE(s.main->exitProgram());
        EXPECT_EQ(s.prompter.asked().size(), answers.size());
    }
}

// With no changes the save question uses default button 3 and says no changes have been made.
TEST(MainScreen, SaveButtonAsksWithTheDefaultByChangedFlag) {
    Started s(false);
    s.prompter.push(base::Answer::Cancel);
    s.main->findAction("saveButton")->trigger();
    ASSERT_EQ(s.prompter.asked().size(), 1u);
    const auto& q = s.prompter.asked()[0];
    EXPECT_EQ(q.title, "Save Changes to Same File Name?");
    EXPECT_EQ(q.defaultButton, 3);
    EXPECT_NE(q.text.find("(No changes have been made to this vehicle.)"), std::string::npos);
}

// The first Dial In press asks about accuracy. Answered No, it follows with the advice text. A
// second press only says the option is not yet available.
TEST(MainScreen, PredictionsAskAboutAccuracyOncePerRun) {
    Started s;
    s.prompter.push(base::Answer::No);
    s.main->findAction("dialInButton")->trigger();
    ASSERT_EQ(s.prompter.asked().size(), 2u);
    EXPECT_EQ(s.prompter.asked()[0].title, "      Dial In Accuracy       ");
    EXPECT_EQ(s.prompter.asked()[1].text, "Adjust these specs (perhaps using the 'Match Veh Perf' option) or "
                                          "Open up a Vehicle File which matches "
                                          "this car you are figuring a Dial In for.");
    s.prompter.clear();
    s.main->findAction("dialInButton")->trigger();
    ASSERT_EQ(s.prompter.asked().size(), 1u);
    EXPECT_EQ(s.prompter.asked()[0].text, "Option not yet available.");
}

// Opening spec button 3 records the old wheel weights, 35 and 45. Pressing OK without edits leaves
// the changed flag clear. Button 0 opens the screen named `engineScreen`.
TEST(MainScreen, TiresButtonRemembersTheWheelWeightsAndMenusKeepTheFlag) {
    Started s(false);
    s.main->openSpecButton(3);
    auto* screen = qobject_cast<spec::ui::SpecMenuScreen*>(s.main->openScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(s.p.session.screens.oldNonDrivingWheelWeight, 35);
    EXPECT_EQ(s.p.session.screens.oldDrivingWheelWeight, 45);
    screen->ok();
    EXPECT_FALSE(s.p.session.specsChanged);
    // The Engine button opens the engine screen (engine branch).
    s.main->openSpecButton(0);
    EXPECT_EQ(s.main->openScreen()->objectName(), "engineScreen");
}

TEST(MainScreen, CommentBoxKeepsAtMost400Characters) {
    Started s;
    // 450 characters go in and only the first 400 stay.
    s.main->commentBox()->setPlainText(QString(450, 'x'));
    EXPECT_EQ(s.main->commentBox()->toPlainText().size(), 400);
}

TEST(MainScreen, CommentKeepsItsLineEndsThroughTheBox) {
    Started s;
    // CRLF line ends show as LF in the box. `copyComment` writes them back as CRLF and leaves the
    // changed flag as it was.
    s.p.session.current.vehicleComment = "Line one\r\nLine two\r\n";
    s.main->activate();
    EXPECT_EQ(s.main->commentBox()->toPlainText(), "Line one\nLine two\n");
    const bool changed = s.p.session.specsChanged;
    s.main->copyComment();
    EXPECT_EQ(s.p.session.current.vehicleComment, "Line one\r\nLine two\r\n");
    EXPECT_EQ(s.p.session.specsChanged, changed);
}
