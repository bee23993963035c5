/*
 * Checks that a vehicle saved to floppy goes under its display name, with the backslash making a
 * subfolder, into drive folder A or B under the temp home, as the floppy-drive switch chooses. An
 * existing file is replaced only after Yes to the File Already Exists question.
 */
#include <gtest/gtest.h>

#include "app/floppy.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "files/preferences.h"
#include "files/vehicle_file.h"
#include "support/test_support.h"

using namespace lw;

TEST(Floppy, SavesUnderTheDisplayNameInTheChosenDriveFolderAndAsksBeforeReplacing) {
    test::TempDir home;
    app::Session s;
    s.programFolder = home.path();
    s.dataRoot = home.path();
    // The value 3200 is what the copy on B must still hold after the refused save.
    s.specs.set(3, 0, "3200");
    s.current.displayName = "MY-CARS\\NOVA";
    test::ScriptedPrompter prompter;

    ASSERT_TRUE(app::saveVehicleToFloppy(s, prompter).ok);
    EXPECT_TRUE(std::filesystem::exists(home.path() / "A" / "MY-CARS" / "NOVA"));
    EXPECT_TRUE(prompter.asked().empty());

    // Drive B by preference; an existing file is replaced only on Yes.
    s.prefs.switches[files::kSwitchFloppyDrive] = 1;
    ASSERT_TRUE(app::saveVehicleToFloppy(s, prompter).ok);
    const auto onB = home.path() / "B" / "MY-CARS" / "NOVA";
    ASSERT_TRUE(std::filesystem::exists(onB));
    s.specs.set(3, 0, "2900");
    // No to the replace question makes the save report not ok.
    prompter.push(base::Answer::No);
    EXPECT_FALSE(app::saveVehicleToFloppy(s, prompter).ok);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "File Already Exists");
    // A separate session reads the B copy back, so the check sees the disk rather than the edited
    // specs.
    app::Session back;
    back.programFolder = home.path();
    back.dataRoot = home.path();
    ASSERT_TRUE(
        app::readVehicleFile(back, prompter, files::FileKind::Vehicle, app::ReadMode::ChosenFile, onB));
    EXPECT_EQ(back.specs.get(3, 0), "3200") << "No keeps the file on the disk";
}
