/*
 * Exercises the vehicle library and the app actions built on it, all inside a temporary program
 * folder that doubles as the data root. The fixture creates the program folders plus EXAMPLES and
 * My-Cars, and saves three vehicles into EXAMPLES. The tests then cover listing, preview text,
 * opening, deleting and saving vehicles, adding folders, the other file kinds (dial-in, throttle
 * stop, engine, clutch), and falling back to the default file location. Each question goes to a
 * ScriptedPrompter, which records it and answers from whatever the test pushed.
 */
#include "files/library.h"

#include <gtest/gtest.h>

#include "app/library_actions.h"
#include "app/program_folder.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "files/name_rule.h"
#include "spec/catalogue.h"
#include "support/test_support.h"

namespace lw::files {
namespace {

using base::Answer;
using spec::kMenuEngine;
using spec::kMenuTransmission;
using spec::kMenuVehicle;

using test::cr2;

// Each test gets a fresh temp folder and session. Files saved in SetUp therefore never leak
// between tests.
class LibraryTest : public ::testing::Test {
protected:
    // programFolder and dataRoot point at the same folder. Kind files such as DIALIN and THRTLSTP
    // and the preference file therefore land under dir.path(), where the tests look for them.
    void SetUp() override {
        s.programFolder = dir.path();
        s.dataRoot = dir.path();
        app::createProgramFolders(dir.path());
        lib = dir.path() / "LWPFiles";
        std::filesystem::create_directories(lib / "EXAMPLES");
        std::filesystem::create_directories(lib / "My-Cars");
        // These specs and the CRLF-ended comment give every saved vehicle known content. The open
        // test later checks that the weight "3400" comes back.
        s.specs.set(kMenuEngine, 1, "350");
        s.specs.set(kMenuVehicle, 0, "3400");
        s.current.vehicleComment = "Street car\r\n";
        save(lib / "EXAMPLES" / "STOCK35");
        save(lib / "EXAMPLES" / "alpha");
        save(lib / "EXAMPLES" / "Bravo");
    }
    // Saving goes through its own prompter, so the fixture's saves leave nothing in p's record.
    // Because this helper returns void, a failing ASSERT only returns from the helper; SetUp keeps
    // going.
    void save(const std::filesystem::path& p) {
        test::ScriptedPrompter q;
        ASSERT_TRUE(app::saveVehicleFile(s, q, FileKind::Vehicle, app::SaveMode::ChosenName, p).ok);
    }

    test::TempDir dir;
    app::Session s;
    std::filesystem::path lib;
    // The prompter each test inspects. It is cleared between steps so that asked() counts only the
    // prompts of the step under test.
    test::ScriptedPrompter p;
};

// Sorting ignores case: "alpha" comes before "Bravo", which comes before "STOCK35". The ".hidden"
// file is left out. indexOfIgnoringCase finds "my-cars" at position 2 of Alpha, EXAMPLES, My-Cars,
// zeta. pluralOf turns a final "y" into "ies".
TEST_F(LibraryTest, ListingsAreSortedIgnoringCaseWithoutHiddenEntries) {
    test::writeText(lib / "EXAMPLES" / ".hidden", "x");
    std::filesystem::create_directories(lib / "zeta");
    std::filesystem::create_directories(lib / "Alpha");
    EXPECT_EQ(listFiles(lib / "EXAMPLES").names, (std::vector<std::string>{"alpha", "Bravo", "STOCK35"}));
    EXPECT_EQ(listFolders(lib).names, (std::vector<std::string>{"Alpha", "EXAMPLES", "My-Cars", "zeta"}));
    EXPECT_FALSE(listFiles(lib / "nothing").ok);
    EXPECT_EQ(indexOfIgnoringCase(listFolders(lib).names, "my-cars"), 2);
    EXPECT_EQ(countText(3, "Vehicle"), "3 Vehicles in Library");
    EXPECT_EQ(pluralOf("Folder"), "Folders");
    EXPECT_EQ(pluralOf("Category"), "Categories");
}

// A missing folder with a valid name is created without any prompt. "a<b" is refused through one
// prompt even where the file system would allow '<'. ".." is refused before anything outside the
// library is touched.
TEST_F(LibraryTest, UnlistableFolderIsCreatedWhenItsNameIsValidElseRefused) {
    const Listing made = listLibraryFolder(lib, "Race-Cars", p);
    EXPECT_TRUE(made.ok);
    EXPECT_TRUE(std::filesystem::is_directory(lib / "Race-Cars"));
    EXPECT_TRUE(p.asked().empty());

    const Listing bad = listLibraryFolder(lib, "a<b", p);
    EXPECT_FALSE(bad.ok);
    ASSERT_EQ(p.asked().size(), 1u);
    EXPECT_EQ(p.asked()[0].text, "This Folder Name (folder or directory name) is not valid:" + cr2() +
                                     "      " + (lib / "a<b").string() + cr2() + "Choose another.");
    EXPECT_FALSE(std::filesystem::exists(lib / "a<b"));
    p.clear();
    EXPECT_FALSE(listLibraryFolder(lib, "..", p).ok); // never leaves the library
}

// Each case pairs engine, launch, gear and drive codes with the columns they should produce.
// Method "0" gives peak HP, "1" and "4" give peak torque and HP, and "2" gives the full curve.
// Launch device "1" is manual and "3" or "4" automatic. Device "5" follows its example flag: "1"
// gives manual and "2" gives automatic. Drive "0", "1" and "2" give rear, front and all-wheel
// drive, while "3" and "7" both give Motorcycle.
TEST_F(LibraryTest, VehiclePreviewColumns) {
    struct Case {
        const char* what;
        const char* method;
        const char* methodExample;
        const char* launch;
        const char* launchFlag;
        std::vector<const char*> gears;
        const char* drive;
        std::string hpLine, methodLine, gearLine, transLine, driveLine;
    } cases[] = {
        {"peak HP, manual 4",
         "0",
         "",
         "1",
         "",
         {"2.9", "1.9", "1.3", "1"},
         "0",
         "300 HP @ 5000",
         "    Pk HP",
         "4 Speed",
         "Manl Trans",
         "Rear Whl Drv"},
        {"peak Tq and HP, converter 3",
         "1",
         "",
         "3",
         "",
         {"2.5", "1.5", "1", "0", "1.2"},
         "1",
         "300 HP @ 5000",
         "    Pk Tq && HP",
         "3 Speed",
         "Auto Trans",
         "Frnt Whl Drv"},
        {"full curve",
         "2",
         "",
         "4",
         "",
         {"1.8", "1"},
         "2",
         "420 HP @ 5500",
         "    full curve",
         "2 Speed",
         "Auto Trans",
         "All Whl Drv"},
        {"named engine with peak Tq and HP, clutch example",
         "4",
         "1",
         "5",
         "1",
         {"3"},
         "3",
         "300 HP @ 5000",
         "    Pk Tq && HP",
         "1 Speed",
         "Manl Trans",
         "Motorcycle"},
        {"converter example",
         "0",
         "",
         "5",
         "2",
         {"2"},
         "7",
         "300 HP @ 5000",
         "    Pk HP",
         "1 Speed",
         "Auto Trans",
         "Motorcycle"},
    };
    for (const auto& c : cases) {
        PreviewTable t;
        t.cells.set(kMenuEngine, 0, c.method);
        t.cells.set(kMenuEngine, 14, c.methodExample);
        t.cells.set(kMenuEngine, 1, "350");
        t.cells.set(kMenuEngine, 4, "300");
        t.cells.set(kMenuEngine, 5, "5000");
        // The curve rows are 5000/380, 5500/420 and 6000/400. The full-curve case expects "420 HP
        // @ 5500", the row with the highest HP. The other methods read the peak cells instead: 300
        // at 5000.
        for (int r = 0; r < 3; ++r) {
            t.curve.setCell(r, 0, base::plain(5000.0 + 500 * r));
            t.curve.setCell(r, 2, r == 2 ? "400" : r == 1 ? "420" : "380");
        }
        t.cells.set(spec::kLaunchDevice, c.launch);
        t.cells.set(spec::kLaunchExampleFlag, c.launchFlag);
        // The gear count stops at the first "0" ratio. {"2.5","1.5","1","0","1.2"} counts as a
        // 3-speed, so the ratio after the zero is ignored.
        for (size_t g = 0; g < c.gears.size(); ++g)
            t.cells.set(spec::gearRatio(static_cast<int>(g) + 1), c.gears[g]);
        t.cells.set(kMenuVehicle, 0, "3400");
        t.cells.set(kMenuVehicle, 1, "3.73");
        t.cells.set(kMenuVehicle, 6, c.drive);
        t.cells.set(kMenuVehicle, 13, "22");
        t.cells.set(kMenuVehicle, 14, ".38");
        // The CRLF line breaks become single CRs and the trailing break is dropped, giving "Line
        // one\rLine two".
        t.comments[kVehicleComment] = "Line one\r\nLine two\r\n";
        const PreviewText pv = vehiclePreview(t);
        EXPECT_EQ(pv.heading, "Preview: ") << c.what;
        EXPECT_EQ(pv.left,
                  (std::vector<std::string>{"CID: 350", c.hpLine, c.methodLine, c.gearLine, c.transLine}))
            << c.what;
        EXPECT_EQ(pv.right, (std::vector<std::string>{"Wt: 3400", "Axle Ratio: 3.73", c.driveLine,
                                                      "Frnt Area: 22", "Drag Coef: .38"}))
            << c.what;
        EXPECT_EQ(pv.comment, "Line one\rLine two") << c.what;
    }
    PreviewTable t;
    // The optional second argument is appended straight after "Preview: ", so its leading space
    // gives two spaces.
    EXPECT_EQ(vehiclePreview(t, " (unknown)").heading, "Preview:  (unknown)");
}

TEST_F(LibraryTest, DialInAndThrottleStopPreviews) {
    PreviewTable t;
    // Each index holds its own value (d0, d1, ...), so every label shows exactly which cell it
    // reads. Dial-in uses cells 0, 1, 7 and 8 for the previous run and 9 and 10 for the predicted
    // run. Throttle stop uses 0, 1, 6 and 8 for run 1 and the same offsets plus 20 for run 2.
    for (int i = 0; i < 30; ++i) {
        t.cells.set(spec::kMenuDialIn, i, "d" + std::to_string(i));
        t.cells.set(spec::kMenuThrottleStop, i, "t" + std::to_string(i));
    }
    const PreviewText di = kindPreview(FileKind::DialIn, t);
    EXPECT_EQ(di.heading, "Preview: ");
    EXPECT_EQ(di.left, (std::vector<std::string>{"Previous Run: ", "   Baro: d0", "   Temp: d1",
                                                 "   60 ft: d7", "   ET: d8"}));
    EXPECT_EQ(di.right, (std::vector<std::string>{"Predicted Run: ", "   Baro: d9", "   Temp: d10"}));
    const PreviewText ts = kindPreview(FileKind::ThrottleStop, t);
    EXPECT_EQ(ts.left, (std::vector<std::string>{"Prvs Run 1: ", "   Baro: t0", "   Temp: t1", "   T/S: t6",
                                                 "   ET: t8"}));
    EXPECT_EQ(ts.right, (std::vector<std::string>{"Prvs Run 2: ", "   Baro: t20", "   Temp: t21",
                                                  "   T/S: t26", "   ET: t28"}));
    EXPECT_EQ(kindListCaption(FileKind::Engine, true), "Open Example Engine File");
    EXPECT_EQ(chosenKindFileText(FileKind::DialIn, "X"), "Chosen Dial In File: X");
}

// With no name chosen, the delete only tells the user and returns false. Otherwise it asks a
// Yes/No warning whose default is the second button. No keeps the file and Yes removes it.
TEST_F(LibraryTest, DeleteAsksAndSelectsTheEntryAbove) {
    EXPECT_FALSE(app::deleteLibraryVehicle(s, p, "EXAMPLES", ""));
    ASSERT_EQ(p.asked().size(), 1u);
    EXPECT_EQ(p.asked()[0].text, "You must choose (click on) a Vehicle before you can delete it.");

    p.clear();
    p.push(Answer::No);
    EXPECT_FALSE(app::deleteLibraryVehicle(s, p, "EXAMPLES", "Bravo"));
    EXPECT_TRUE(std::filesystem::exists(lib / "EXAMPLES" / "Bravo"));
    const base::Prompt& q = p.asked()[0];
    EXPECT_EQ(q.title, "Delete a Vehicle");
    EXPECT_EQ(q.text, "Permanently delete Vehicle " + cr2() + "    Bravo" + cr2() + "From Folder" + cr2() +
                          "    EXAMPLES !" + cr2() + "If you are not sure, choose No.");
    EXPECT_EQ(q.buttons, base::Buttons::YesNo);
    EXPECT_EQ(q.icon, base::Icon::Warning);
    EXPECT_EQ(q.defaultButton, 2);

    p.push(Answer::Yes);
    EXPECT_TRUE(app::deleteLibraryVehicle(s, p, "EXAMPLES", "Bravo"));
    EXPECT_FALSE(std::filesystem::exists(lib / "EXAMPLES" / "Bravo"));
    // The cases show the entry above the deleted one being selected. When the first entry goes it
    // stays at 0, and -1 means nothing is left to select.
    EXPECT_EQ(selectionAfterDelete(1, 2), 0);
    EXPECT_EQ(selectionAfterDelete(0, 2), 0);
    EXPECT_EQ(selectionAfterDelete(0, 0), -1);

    // A name from outside the listing cannot reach a file outside the library.
    test::writeText(dir.path() / "keep", "x");
    p.push(Answer::Yes);
    // The folder ".." is refused even after a Yes, so the "keep" file outside the library
    // survives.
    EXPECT_FALSE(app::deleteLibraryVehicle(s, p, "..", "keep"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "keep"));
}

// The two refusals come in call order, one message each.
TEST_F(LibraryTest, OpenRefusesWithoutAChoiceAndReadsTheChosenVehicle) {
    EXPECT_FALSE(app::openLibraryVehicle(s, p, "EXAMPLES", ""));
    EXPECT_FALSE(app::openLibraryVehicle(s, p, "", "X"));
    EXPECT_EQ(p.texts(), (std::vector<std::string>{
                             "You must choose (click on) a Vehicle before you can open it.",
                             "You must choose (click on) a Folder before you can open a Vehicle."}));
    s.specs.set(kMenuVehicle, 0, "9999");
    s.specsChanged = true;
    // Folder and vehicle are matched ignoring case. Reading replaces the edited weight 9999 with
    // the saved 3400 and clears specsChanged. The display name uses the on-disk names in upper
    // case.
    EXPECT_TRUE(app::openLibraryVehicle(s, p, "examples", "stock35"));
    EXPECT_EQ(s.specs.get(kMenuVehicle, 0), "3400");
    EXPECT_FALSE(s.specsChanged);
    EXPECT_EQ(s.current.displayName, "EXAMPLES\\STOCK35");
}

TEST_F(LibraryTest, SaveIntoExamplesIsRefusedInAnyCase) {
    const std::string refusal =
        "The program requires that you choose a different Folder Name than 'EXAMPLES'.  Mixing in your New "
        "Tests "
        "with the Examples provided with the program may cause confusion in the future.";
    const std::string advice =
        cr2() + "Select 'Add New Folder' from the top of the list of Folders and enter a New Folder "
                "Name.  Folder Names can also be other catagories, like Engine Families (SBChev, "
                "BBChev, etc.).";
    // EXAMPLES is refused in any case with a critical message, and the dialog stays open.
    for (const char* folder : {"EXAMPLES", "examples", "Examples"}) {
        p.clear();
        EXPECT_EQ(app::saveVehicleAs(s, p, "NEWCAR", folder, {"EXAMPLES", "My-Cars"}),
                  app::SaveOutcome::StayOpen);
        ASSERT_EQ(p.asked().size(), 1u) << folder;
        EXPECT_EQ(p.asked()[0].text, refusal);
        EXPECT_EQ(p.asked()[0].icon, base::Icon::Critical);
    }
    p.clear();
    // When EXAMPLES is the only folder offered, advice on adding a new folder is appended to the
    // refusal.
    app::saveVehicleAs(s, p, "NEWCAR", "examples", {"EXAMPLES"});
    EXPECT_EQ(p.asked()[0].text, refusal + advice);
    EXPECT_FALSE(std::filesystem::exists(lib / "EXAMPLES" / "NEWCAR"));

    p.clear();
    // Choosing the "add new folder" entry itself counts as no folder chosen. saveDefaultFolder
    // swaps EXAMPLES (any case) for My-Cars and leaves other folders alone.
    EXPECT_EQ(app::saveVehicleAs(s, p, "NEWCAR", addNewFolderItem(), {"My-Cars"}),
              app::SaveOutcome::StayOpen);
    EXPECT_EQ(p.texts(), std::vector<std::string>{"You must choose a Folder first."});
    EXPECT_EQ(saveDefaultFolder("examples"), "My-Cars");
    EXPECT_EQ(saveDefaultFolder("Race"), "Race");
}

TEST_F(LibraryTest, SaveAsAnswersWhenTheVehicleAlreadyExists) {
    const auto target = lib / "My-Cars" / "MINE";
    s.specs.set(kMenuVehicle, 0, "3000");
    s.specsChanged = true;
    // The name is trimmed before saving. The display name is the upper-cased folder\name, while
    // parentFolder keeps the folder's case. The save also clears specsChanged.
    EXPECT_EQ(app::saveVehicleAs(s, p, "  MINE  ", "My-Cars", {}), app::SaveOutcome::Saved); // trimmed
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(s.specsChanged);
    EXPECT_EQ(s.current.displayName, "MY-CARS\\MINE");
    EXPECT_EQ(s.current.parentFolder, "My-Cars");

    const std::string before = test::readText(target);
    s.specs.set(kMenuVehicle, 0, "2000");
    // Saving again over MINE, with the folder typed as "my-cars", asks once. Cancel closes the
    // dialog, No keeps it open, and only Yes rewrites the file, which is checked by comparing it
    // with the earlier contents.
    struct Case {
        Answer answer;
        app::SaveOutcome outcome;
        bool replaced;
    } cases[] = {{Answer::Cancel, app::SaveOutcome::Close, false},
                 {Answer::No, app::SaveOutcome::StayOpen, false},
                 {Answer::Yes, app::SaveOutcome::Saved, true}};
    for (const auto& c : cases) {
        p.clear();
        p.push(c.answer);
        EXPECT_EQ(app::saveVehicleAs(s, p, "MINE", "my-cars", {}), c.outcome);
        ASSERT_EQ(p.asked().size(), 1u);
        EXPECT_EQ(p.asked()[0].title, "Vehicle Name Already Exists");
        EXPECT_EQ(p.asked()[0].text,
                  "This Vehicle file already exists.  Do you want to replace it with the current  specs");
        EXPECT_EQ(p.asked()[0].buttons, base::Buttons::YesNoCancel);
        EXPECT_EQ(p.asked()[0].icon, base::Icon::Warning);
        EXPECT_EQ(test::readText(target) != before, c.replaced);
    }
}

TEST_F(LibraryTest, SaveAsWithALongNameDeclinedSavesNothing) {
    const std::string name45(45, 'Q');
    // Both answers are queued one at a time. The first long-name offer gets No and writes nothing.
    // The second gets Yes and saves under the first 40 characters.
    p.push(Answer::No);
    EXPECT_EQ(app::saveVehicleAs(s, p, name45, "My-Cars", {}), app::SaveOutcome::StayOpen);
    EXPECT_TRUE(listFiles(lib / "My-Cars").names.empty());
    p.push(Answer::Yes);
    EXPECT_EQ(app::saveVehicleAs(s, p, name45, "My-Cars", {}), app::SaveOutcome::Saved);
    EXPECT_EQ(listFiles(lib / "My-Cars").names, std::vector<std::string>{std::string(40, 'Q')});
    // A folder chosen but not yet there is created.
    EXPECT_EQ(app::saveVehicleAs(s, p, "A B", "Drag Cars", {}), app::SaveOutcome::Saved);
    EXPECT_TRUE(std::filesystem::exists(lib / "Drag Cars" / "A B"));
    EXPECT_EQ(app::saveVehicleAs(s, p, "..", "My-Cars", {}), app::SaveOutcome::StayOpen);
    EXPECT_EQ(p.asked().back().title, "Invalid File Name");
}

TEST_F(LibraryTest, AddNewFolder) {
    // On success the folder name comes back as given. A name that differs only in case from an
    // existing folder is refused with a message. A forbidden character prompts once, and ".." also
    // yields nullopt.
    EXPECT_EQ(addNewFolder(lib, "Race-Cars", p), std::optional<std::string>("Race-Cars"));
    EXPECT_TRUE(std::filesystem::is_directory(lib / "Race-Cars"));
    EXPECT_EQ(addNewFolder(lib, "race-cars", p), std::nullopt);
    EXPECT_EQ(p.texts(), std::vector<std::string>{"This Folder Name already exists."});
    p.clear();
    EXPECT_EQ(addNewFolder(lib, "a|b", p), std::nullopt);
    EXPECT_EQ(p.asked().size(), 1u);
    EXPECT_EQ(addNewFolder(lib, "..", p), std::nullopt);
}

TEST_F(LibraryTest, OpeningADialInFileAlwaysAsksToSaveTheCurrentOneFirst) {
    s.current.dialInFile = "OLDDI";
    s.specs.set(spec::kMenuDialIn, 0, "29.92");
    test::ScriptedPrompter q;
    // saveKindAs writes under DIALIN in the data root and makes NEWDI the current dial-in file.
    // Changing cell 0 afterwards gives the session unsaved edits that a later read would
    // overwrite.
    ASSERT_EQ(app::saveKindAs(s, q, FileKind::DialIn, "NEWDI"), app::SaveOutcome::Saved);
    EXPECT_EQ(s.current.dialInFile, "NEWDI");
    const auto chosen = dir.path() / "DIALIN" / "NEWDI";
    ASSERT_TRUE(std::filesystem::exists(chosen));
    s.specs.set(spec::kMenuDialIn, 0, "28.5");

    int saves = 0;
    auto saveCurrent = [&] {
        ++saves;
        return false; // the name box was cancelled
    };
    // Cancel abandons the open without calling saveCurrent. Yes calls it, and because it reports
    // failure the file is not read, leaving 28.5 in place. No skips the save and reads the file,
    // restoring 29.92. Each open asks exactly once, so three questions in all.
    p.push(Answer::Cancel);
    EXPECT_FALSE(app::openKindFile(s, p, FileKind::DialIn, chosen, saveCurrent));
    ASSERT_EQ(p.asked().size(), 1u);
    EXPECT_EQ(p.asked()[0].title, "Update Current File before Retrieving New Dial In");
    EXPECT_EQ(p.asked()[0].text,
              "Save your changes to NEWDI ?" + cr2() +
                  "Changes you have made to NEWDI since you retrieved it will be lost unless you "
                  "save them now by clicking on Yes.");
    EXPECT_EQ(p.asked()[0].icon, base::Icon::Question);
    p.push(Answer::Yes);
    EXPECT_FALSE(app::openKindFile(s, p, FileKind::DialIn, chosen, saveCurrent));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(s.specs.get(spec::kMenuDialIn, 0), "28.5");
    p.push(Answer::No);
    EXPECT_TRUE(app::openKindFile(s, p, FileKind::DialIn, chosen, saveCurrent));
    EXPECT_EQ(s.specs.get(spec::kMenuDialIn, 0), "29.92");
    EXPECT_EQ(p.asked().size(), 3u);

    // Engines are read without the question.
    p.clear();
    // specsChanged is true, yet opening an engine file still asks nothing.
    s.specsChanged = true;
    q.clear();
    ASSERT_EQ(app::saveKindAs(s, q, FileKind::Engine, "BIG"), app::SaveOutcome::Saved);
    EXPECT_TRUE(app::openKindFile(s, p, FileKind::Engine, dir.path() / "ENGINE" / "BIG", saveCurrent));
    EXPECT_TRUE(p.asked().empty());
}

// A vehicle named from outside the program: Yes reads it only once the changes are saved.
TEST_F(LibraryTest, AGivenVehicleOverUnsavedChangesIsReadOnlyWhenTheSaveHappened) {
    // A vehicle from the source tree's data folder, outside the temp library. Its display name is
    // therefore just its file name.
    const std::filesystem::path given =
        std::filesystem::path(LW_SOURCE_DATA_DIR) / "LWPFiles/EXAMPLES/V8AUTO";
    for (const bool saved : {false, true}) {
        s.specsChanged = true;
        s.current.displayName = "MYCAR";
        p.clear();
        p.push(Answer::Yes);
        int saves = 0;
        // Yes always calls the save callback once. Only a successful save lets the given vehicle
        // be read, which replaces the display name and clears specsChanged. A failed save leaves
        // the session as it was.
        EXPECT_EQ(app::openGivenVehicle(s, p, given,
                                        [&] {
                                            ++saves;
                                            return saved;
                                        }),
                  saved);
        EXPECT_EQ(saves, 1);
        ASSERT_EQ(p.asked().size(), 1u);
        EXPECT_EQ(p.asked()[0].title, "Update Current File before Opening New Vehicle");
        EXPECT_EQ(s.current.displayName, saved ? "V8AUTO" : "MYCAR");
        EXPECT_EQ(s.specsChanged, !saved);
    }
}

TEST_F(LibraryTest, KindDeleteAndNameBox) {
    test::ScriptedPrompter q;
    // The second save of TS1 finds the file and asks under a title that names the kind. No keeps
    // the dialog open without writing.
    ASSERT_EQ(app::saveKindAs(s, q, FileKind::ThrottleStop, "TS1"), app::SaveOutcome::Saved);
    q.push(Answer::No);
    EXPECT_EQ(app::saveKindAs(s, q, FileKind::ThrottleStop, "TS1"), app::SaveOutcome::StayOpen);
    EXPECT_EQ(q.asked().back().title, "Throttle Stop Name Already Exists");
    // The name box offers the current throttle-stop file. With no current clutch file, it offers a
    // fixed default name.
    EXPECT_EQ(app::nameBoxDefault(s, FileKind::ThrottleStop), "TS1");
    EXPECT_EQ(app::nameBoxDefault(s, FileKind::RacingClutch), "Racing Cent Clutch");

    // An empty selection is refused with a message. A Yes deletes the file from the kind's folder.
    EXPECT_FALSE(deleteKindFile(p, FileKind::ThrottleStop, dir.path() / "THRTLSTP", ""));
    EXPECT_EQ(p.texts(), std::vector<std::string>{"No Throttle Stop selected to delete"});
    p.clear();
    p.push(Answer::Yes);
    EXPECT_TRUE(deleteKindFile(p, FileKind::ThrottleStop, dir.path() / "THRTLSTP", "TS1"));
    EXPECT_EQ(p.asked()[0].text, "Permanently delete TS1 !" + cr2() + "If you are not sure, choose No.");
    EXPECT_EQ(p.asked()[0].title, "Delete a Throttle Stop");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "THRTLSTP" / "TS1"));
}

} // namespace
} // namespace lw::files

namespace lw::files {
namespace {

TEST_F(LibraryTest, ErrorsWithTheStoredFileLocationOfferTheDefault) {
    s.dataRoot = dir.path() / "gone";
    // The data root points at a missing folder, so the offer only appears when the
    // alternate-location switch is set.
    EXPECT_FALSE(app::offerDefaultFileLocation(s, p)); // switch 14 off: nothing asked
    EXPECT_TRUE(p.asked().empty());
    s.prefs.switches[files::kSwitchAlternateLocation] = 1;
    p.push(Answer::No);
    EXPECT_FALSE(app::offerDefaultFileLocation(s, p));
    EXPECT_EQ(s.dataRoot, dir.path() / "gone");
    ASSERT_EQ(p.asked().size(), 1u);
    EXPECT_EQ(p.asked()[0].title, "Errors Encountered");
    EXPECT_EQ(p.asked()[0].text,
              "Errors are being encountered, possibly because you have selected to NOT use the "
              "Default File Location." +
                  cr2() + "Do you want to return to using the Default File Location?");
    // Yes resets the data root to the program folder, clears the switch, and writes a preference
    // file that reads back with the switch off. Success adds no further prompt, so the count stays
    // at two.
    p.push(Answer::Yes);
    EXPECT_TRUE(app::offerDefaultFileLocation(s, p));
    EXPECT_EQ(s.dataRoot, dir.path());
    EXPECT_EQ(s.prefs.sw(files::kSwitchAlternateLocation), 0);
    files::Preferences back;
    EXPECT_EQ(files::readPreferences(dir.path(), back), 0);
    EXPECT_EQ(back.sw(files::kSwitchAlternateLocation), 0);
    EXPECT_TRUE(std::filesystem::exists(files::preferencesPath(dir.path())));
    EXPECT_EQ(p.asked().size(), 2u) << "a preference file written is not told";
}

TEST_F(LibraryTest, APreferenceFileThatCannotBeWrittenIsTold) {
    s.dataRoot = dir.path() / "gone";
    s.prefs.switches[files::kSwitchAlternateLocation] = 1;
    // A folder where the file belongs stops the write (even for root).
    std::filesystem::create_directories(files::preferencesPath(dir.path()));
    p.push(Answer::Yes);
    // The session still returns to the default. The failure is reported in a second prompt that
    // starts with a CR-ended first line and names the path as a folder.
    EXPECT_TRUE(app::offerDefaultFileLocation(s, p)) << "the session goes back to the default all the same";
    EXPECT_EQ(s.dataRoot, dir.path());
    ASSERT_EQ(p.asked().size(), 2u);
    EXPECT_EQ(p.asked()[1].text.substr(0, 42), "The preference file could not be written.\r");
    EXPECT_NE(p.asked()[1].text.find("pref is a folder."), std::string::npos) << p.asked()[1].text;
}

} // namespace
} // namespace lw::files
