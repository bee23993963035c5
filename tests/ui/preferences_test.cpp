// The Preferences screen: OK's questions and what is stored and written.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/ui/preferences_screen.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "ui_fixtures.h"

using namespace lw;
using app::ui::PreferencesScreen;

namespace {

// Setting the index alone does not emit activated, which Qt sends only for a user's pick, so the
// signal is emitted by hand to run the screen's handlers as a racer's choice would.
void choose(PreferencesScreen& s, int sw, int index) {
    s.list(sw)->setCurrentIndex(index);
    emit s.list(sw)->activated(index);
}

// Title of the question OK asks before keeping the Alternate Location switch; the second test
// checks it.
const char* kLocationTitle = "Major Errors Are Possible if You Continue!";

} // namespace

// Both the time step and the location switch change here, yet only the time step question is
// asked, and both values still reach the session and the written file.
TEST(PreferencesScreen, TimeStepChangeSkipsTheLocationQuestionAndStoresBoth) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    PreferencesScreen s(p.session, prompter);
    choose(s, files::kSwitchTimeStep, 1);
    choose(s, files::kSwitchAlternateLocation, 1);
    s.path()->setText("/srv/racing");
    EXPECT_TRUE(s.ok());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Time Increment Affects Results Slightly");
    EXPECT_EQ(p.session.prefs.sw(files::kSwitchTimeStep), 1);
    EXPECT_EQ(p.session.prefs.sw(files::kSwitchAlternateLocation), 1);
    EXPECT_EQ(p.session.dataRoot, std::filesystem::path("/srv/racing"));
    files::Preferences written;
    // A result of 0 is what these tests take as a successful read of the file that OK wrote.
    EXPECT_EQ(files::readPreferences(p.session.programFolder, written), 0);
    EXPECT_EQ(written.sw(files::kSwitchTimeStep), 1);
    EXPECT_EQ(written.storedDataRoot, "/srv/racing");
}

TEST(PreferencesScreen, RefusedLocationSwitchRestoresNoAndAsksAgain) {
    test::PreparedSession p;
    // The prompter answers questions from its queue in order, so this first question gets No.
    test::ScriptedPrompter prompter({base::Answer::No});
    PreferencesScreen s(p.session, prompter);
    s.show();
    choose(s, files::kSwitchAlternateLocation, 1);
    s.path()->setText("/srv/racing");
    // A refused switch makes OK fail: the list goes back to No, the screen stays open and no
    // preferences file exists yet.
    EXPECT_FALSE(s.ok());
    ASSERT_EQ(prompter.asked().size(), 1u);
    const auto& q = prompter.asked()[0];
    EXPECT_EQ(q.title, kLocationTitle);
    // The location question defaults to button 2, while a changed path on an already-switched
    // location defaults to button 1.
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(
        q.text,
        "You have selected to now use the Alternate Location for your data files:\r\r    Vehicle Library "
        "(the "
        "'LWPFiles' folder and all subfolders)\r\rUnless you have copied these folders to the new path of   "
        "/srv/racing  (or will do so immediately after quitting the program soon), you will produce MAJOR "
        "ERRORS when saving or opening files.\r\rDo you still want to keep this change?");
    EXPECT_EQ(s.list(files::kSwitchAlternateLocation)->currentIndex(), 0);
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(std::filesystem::exists(files::preferencesPath(p.session.programFolder)));

    // Choosing Yes again with a Yes queued asks a second time and this time stores the switch.
    choose(s, files::kSwitchAlternateLocation, 1);
    prompter.push(base::Answer::Yes);
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(prompter.asked().size(), 2u);
    EXPECT_EQ(p.session.prefs.sw(files::kSwitchAlternateLocation), 1);
}

// The stored root differs from the typed path only in case and surrounding spaces, so OK asks
// nothing; the second block then starts from what the first block stored.
TEST(PreferencesScreen, PathChangesAskOnlyWhenReallyDifferent) {
    test::PreparedSession p;
    p.session.prefs.switches[files::kSwitchAlternateLocation] = 1;
    p.session.prefs.storedDataRoot = "/srv/Racing";
    ASSERT_TRUE(files::writePreferences(p.session.programFolder, p.session.prefs));
    {
        test::ScriptedPrompter prompter;
        PreferencesScreen s(p.session, prompter);
        s.path()->setText("  /SRV/racing ");
        EXPECT_TRUE(s.ok());
        EXPECT_TRUE(prompter.asked().empty());
    }
    {
        test::ScriptedPrompter prompter({base::Answer::No});
        PreferencesScreen s(p.session, prompter);
        s.path()->setText("/mnt/team");
        EXPECT_FALSE(s.ok());
        ASSERT_EQ(prompter.asked().size(), 1u);
        EXPECT_EQ(prompter.asked()[0].defaultButton, 1);
        // The message names the old root in the case typed in the first block, "/SRV/racing", not
        // the "/srv/Racing" written at the start.
        EXPECT_NE(prompter.asked()[0].text.find("Alternate Location /mnt/team instead of the   /SRV/racing "),
                  std::string::npos)
            << prompter.asked()[0].text;
    }
}

// Station type 1 enables the air density list and Calibrate; only type 2 also enables the sound
// card list.
TEST(PreferencesScreen, WeatherStationTypeEnablesItsItemsAndCancelStoresNothing) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    PreferencesScreen s(p.session, prompter);
    EXPECT_FALSE(s.list(files::kSwitchAirDensity)->isEnabled());
    EXPECT_FALSE(s.testButton()->isEnabled());
    EXPECT_FALSE(s.path()->isEnabled());
    choose(s, files::kSwitchWeatherStation, 1);
    EXPECT_TRUE(s.list(files::kSwitchAirDensity)->isEnabled());
    EXPECT_TRUE(s.calibrateButton()->isEnabled());
    EXPECT_FALSE(s.list(files::kSwitchSoundCard)->isEnabled());
    choose(s, files::kSwitchWeatherStation, 2);
    EXPECT_TRUE(s.list(files::kSwitchSoundCard)->isEnabled());
    // The graph width list has 14 entries, with "100%" at index 7.
    EXPECT_EQ(s.list(files::kSwitchGraphWidth)->count(), 14);
    EXPECT_EQ(s.list(files::kSwitchGraphWidth)->itemText(7), "100%");
    // Closing without OK leaves both the file and the session's switch untouched.
    s.close();
    EXPECT_FALSE(std::filesystem::exists(files::preferencesPath(p.session.programFolder)));
    EXPECT_EQ(p.session.prefs.sw(files::kSwitchWeatherStation), 0);
}

// Switches 1 and 25 and both headings are set before the screen opens; OK must write them back
// unchanged beside the one edited switch.
TEST(PreferencesScreen, HiddenAndHigherSwitchesPassThrough) {
    test::PreparedSession p;
    p.session.prefs.switches[1] = 3;
    p.session.prefs.switches[25] = 7;
    p.session.prefs.headings = {"Korvane Racing", "555-0100"};
    ASSERT_TRUE(files::writePreferences(p.session.programFolder, p.session.prefs));
    test::ScriptedPrompter prompter;
    PreferencesScreen s(p.session, prompter);
    EXPECT_EQ(s.heading(0)->text(), "Korvane Racing");
    choose(s, files::kSwitchHistoryLength, 3);
    EXPECT_TRUE(s.ok());
    // History length index 3 gives a length of 100.
    EXPECT_EQ(files::historyLength(p.session.prefs), 100);
    files::Preferences written;
    EXPECT_EQ(files::readPreferences(p.session.programFolder, written), 0);
    EXPECT_EQ(written.sw(1), 3);
    EXPECT_EQ(written.sw(25), 7);
    EXPECT_EQ(written.headings[1], "555-0100");
    s.restartTips();
    EXPECT_EQ(prompter.asked().back().text, "Info Tips will start being displayed again.");
}

TEST(PreferencesScreen, UserLevelSwitchesBeginnerLevelOnAndOff) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    struct Step {
        int choose;
        bool ok; // OK, or Cancel
        bool beginnerAfter;
    };
    // Trace: choose Beginner (1) and OK, level on; choose 0 and Cancel, still on; choose 0 and OK,
    // off.
    const Step steps[] = {{1, true, true}, {0, false, true}, {0, true, false}};
    for (const Step& step : steps) {
        // Each step opens a new screen on the same session, so it starts from the level the
        // previous step left.
        PreferencesScreen s(p.session, prompter);
        ASSERT_NE(s.userLevel(), nullptr);
        EXPECT_EQ(s.userLevel()->currentIndex(), p.session.beginnerLevel ? 1 : 0);
        EXPECT_EQ(s.userLevel()->itemText(1), "Beginner Level");
        s.userLevel()->setCurrentIndex(step.choose);
        if (step.ok)
            EXPECT_TRUE(s.ok());
        else
            s.findChild<QPushButton*>("cancel")->click();
        EXPECT_EQ(p.session.beginnerLevel, step.beginnerAfter);
    }
    // Changing the user level never asks a question.
    EXPECT_TRUE(prompter.asked().empty());
    // The level is the configuration file's field, not one of the 40 switches.
    files::Preferences written;
    EXPECT_EQ(files::readPreferences(p.session.programFolder, written), 0);
    EXPECT_EQ(written.switches, p.session.prefs.switches);
}
