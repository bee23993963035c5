// Switching to the engine program: the switch screen's checks and what it stores, starting a program with
// its argument list, and the questions when the program is missing or lost.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "link/engine_program.h"
#include "link/ui/engine_switch.h"
#include "platform/launcher.h"
#include "ui_fixtures.h"

using namespace lw;

namespace {

// The stand-in engine program, copied where the custom choice looks for it.
std::filesystem::path placeFakeProgram(const std::filesystem::path& folder) {
    // The folder is created first because copy_file cannot create missing directories. With
    // default options copy_file also fails if the target already exists, so each call needs a
    // folder that does not yet hold FAKEMV.EXE.
    std::filesystem::create_directories(folder);
    const auto target = folder / "FAKEMV.EXE";
    std::filesystem::copy_file(test::fixture("engine_program/FAKEMV.EXE"), target);
    // owner_all gives the owner read, write and execute rights, so the copied program can be
    // started.
    std::filesystem::permissions(target, std::filesystem::perms::owner_all);
    return target;
}

// The started program runs on its own, so this polls up to 200 times at 25 ms (about five seconds)
// and then reports whether the file has appeared.
bool waitFor(const std::filesystem::path& file) {
    for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return std::filesystem::exists(file);
}

} // namespace

// Choosing the custom edition enables its name boxes. Switching is refused while they are
// incomplete, yet closing the screen still stores whatever they hold.
TEST(EngineSwitch, TheCustomChoiceNeedsItsNamesAndIsStored) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    link::ui::SwitchScreen screen(p.session, prompter);
    screen.option(link::kCustomEdition)->setChecked(true);
    EXPECT_TRUE(screen.exeName()->isEnabled());
    EXPECT_FALSE(screen.lookButton(0)->isEnabled());
    EXPECT_FALSE(screen.okSwitch());
    // okSwitch returns false and asks exactly the incomplete-entry text.
    EXPECT_EQ(prompter.asked().back().text, link::kCustomIncompleteText);

    // A name without the .EXE extension is refused when looking for the program, but, as the
    // checks below show, it is still what close stores.
    screen.exeName()->setText("myengine");
    screen.lookForIt(link::kCustomEdition);
    EXPECT_EQ(
        prompter.asked().back().text,
        "Enter a valid Program EXE Name and try again.\rProgram EXE Name must include the .EXE extension.");

    screen.iconName()->setText("My Engine");
    screen.close();
    EXPECT_EQ(p.session.config.engineLinkChoice, link::kCustomEdition);
    EXPECT_EQ(p.session.config.customEngineProgram, "myengine");
    EXPECT_EQ(p.session.config.customEngineProgramTitle, "My Engine");
}

TEST(EngineSwitch, TheProgramIsStartedWithItsSwitchAndAMissingOneIsOfferedASearch) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    const auto folder = p.dir.path() / "engines";
    placeFakeProgram(folder);
    // The program is expected to write its marker file under the session's program folder, which
    // is where the wait below looks for it.
    qputenv("LW_FAKE_HOME", QByteArray::fromStdString(p.session.programFolder.string()));
    qunsetenv("LW_FAKE_LAUNCHWISE");
    p.session.config.customEngineProgram = "FAKEMV.EXE";
    p.session.config.engineProgramFolders[link::kCustomEdition] = folder.string();
    p.session.config.customEngineProgramTitle = "fakemv";
    link::ui::switchToEngineProgram(p.session, prompter, nullptr, link::kCustomEdition);
    // A program found in its configured folder starts without any question.
    EXPECT_TRUE(prompter.asked().empty());
    ASSERT_TRUE(waitFor(p.session.programFolder / "fake-engine-program-started"));
    // The marker holds the argument the program received, so this checks that the switch passes
    // /E.
    EXPECT_EQ(test::readText(p.session.programFolder / "fake-engine-program-started"), "/E\n");
    // The session title is the upper-case stem of the program name, not the stored custom title
    // "fakemv".
    EXPECT_EQ(p.session.engineProgramTitle, "FAKEMV");

    // An edition that is not where it was installed: the user is asked, and No stops.
    prompter.push(base::Answer::No);
    // Edition 3 has no folder set here, so its program, MVP.EXE, is not found. The single queued
    // No ends the switch after one question.
    link::ui::switchToEngineProgram(p.session, prompter, nullptr, 3);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Program Not Found");
    EXPECT_EQ(prompter.asked()[0].text, link::programNotFoundText("MVP.EXE"));
}

TEST(EngineSwitch, ALostProgramIsOfferedARestartUnlessTheExitAsksNothing) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    p.session.engineProgramTitle = "MVP";
    // With false, a lost program is left alone and nothing is asked.
    link::ui::returnToEngineProgram(p.session, prompter, nullptr, false);
    EXPECT_TRUE(prompter.asked().empty());
    prompter.push(base::Answer::No);
    // With true, the user is asked about a restart, and the queued No declines it.
    link::ui::returnToEngineProgram(p.session, prompter, nullptr, true);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Motorvex Not Running");
    EXPECT_EQ(prompter.asked()[0].text, "Lost Motorvex 'MVP' Program, do you want to restart it?");
    // Activating a program that was never started reports failure.
    EXPECT_FALSE(platform::activateProgram("never started"));
}
