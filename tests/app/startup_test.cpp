/*
 * Drives startUp and runExitSequence on a temporary program folder through a ScriptedPrompter,
 * whose queued answers play the user's replies and whose record of asked questions the tests
 * compare. The fixture lays out the folders, and editedSession builds the state an edited library
 * vehicle leaves, so each exit test can check which of the working copy dpcurveh.kvn, the
 * configuration lwpcnfg.kvn and the library file get written for a given answer. Several tests
 * then start a second session on the same folder to read back what the first left. The
 * ProgramFolder tests cover choosing the folder from an argument or the environment, and copying
 * delivered files into it.
 */
#include "app/startup.h"

#include <map>

#include <gtest/gtest.h>

#include "app/program_folder.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/os.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "files/config_fields.h"
#include "files/vehicle_file.h"
#include "support/test_support.h"

namespace lw::app {
namespace {

using test::ScriptedPrompter;

// Each test owns one TempDir as its program folder; SetUp adds LWPFiles/EXAMPLES, the folder where
// the edited vehicle's library copy is saved.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        createProgramFolders(dir.path());
        std::filesystem::create_directories(dir.path() / "LWPFiles" / "EXAMPLES");
    }
    // Only programFolder is set, so the session is as it is before any start.
    Session freshSession() {
        Session s;
        s.programFolder = dir.path();
        return s;
    }
    // A session as it is after loading a library vehicle and editing it.
    Session editedSession() {
        // dataRoot is set here because startUp, which otherwise sets it, is not run for an edited
        // session.
        Session s = freshSession();
        s.dataRoot = dir.path();
        s.specs.set(3, 0, "3150");
        s.specs.set(1, 4, "425");
        // The comment keeps its CRLF ending; a later test checks that it comes back unchanged
        // after an exit and a new start.
        s.current.vehicleComment = "drag week car\r\n";
        app::setCurrentVehiclePath(s, dir.path() / "LWPFiles" / "EXAMPLES" / "STOCK35");
        // This flag is what makes the exit ask the save question; without it only the quit
        // question is asked.
        s.specsChanged = true;
        return s;
    }
    // Tests read entry 3, which holds " 1" while unsaved changes wait in the working copy and " 0"
    // otherwise.
    std::vector<std::string> configLines() {
        return files::splitFileLines(test::readText(dir.path() / "lwpcnfg.kvn"));
    }
    // The expected prompt breaks lines with bare \r; the adjacent literals join into one string.
    std::string saveChangesText() {
        return "Save your changes to the Library copy of:\r   EXAMPLES\\STOCK35\r\r(Even if you do not save "
               "these "
               "changes to the Library copy of EXAMPLES\\STOCK35 now, they are maintained in the temporary, "
               "working "
               "copy of EXAMPLES\\STOCK35 which is brought up on the main screen the next time you start the "
               "program.)";
    }

    test::TempDir dir;
};

// With no files on disk, nothing is asked, and the data root and the Untitled vehicle path both
// fall back to the program folder.
TEST_F(StartupTest, FirstStartWithoutFilesAsksNothing) {
    Session s = freshSession();
    ScriptedPrompter p;
    startUp(s, p);
    EXPECT_TRUE(p.asked().empty());
    EXPECT_EQ(s.dataRoot, dir.path());
    EXPECT_EQ(s.specs, spec::SpecTable{});
    EXPECT_EQ(s.current.vehiclePath, dir.path() / "LWPFiles" / "My-Cars" / "Untitled");
    EXPECT_FALSE(s.specsChanged);
    EXPECT_EQ(s.config, files::Configuration{});
}

TEST_F(StartupTest, ExitAnsweringNoKeepsTheChangesForTheNextRun) {
    Session s = editedSession();
    // Written before the exit so that its absence afterwards shows the exit removed it.
    test::writeText(dir.path() / "engcurve.kvn", "transfer");
    ScriptedPrompter p({base::Answer::Yes, base::Answer::No});
    ASSERT_EQ(runExitSequence(s, p), ExitOutcome::Quit);
    ASSERT_EQ(p.asked().size(), 2u);
    EXPECT_EQ(p.asked()[0].text, "Quit Launchwise Pro ?");
    EXPECT_EQ(p.asked()[0].title, "");
    EXPECT_EQ(p.asked()[0].buttons, base::Buttons::YesNoCancel);
    EXPECT_EQ(p.asked()[0].icon, base::Icon::Question);
    EXPECT_EQ(p.asked()[1].title, "Save Your Changes ?");
    EXPECT_EQ(p.asked()[1].text, saveChangesText());
    EXPECT_EQ(p.asked()[1].buttons, base::Buttons::YesNoCancel);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "LWPFiles" / "EXAMPLES" / "STOCK35"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "engcurve.kvn"));
    // The " 1" left here is why the next start, below, sets specsChanged again and reloads the
    // edits without asking.
    EXPECT_EQ(configLines().at(3), " 1");

    Session next = freshSession();
    ScriptedPrompter q;
    startUp(next, q);
    EXPECT_TRUE(q.asked().empty());
    EXPECT_TRUE(next.specsChanged);
    EXPECT_EQ(next.specs, s.specs);
    EXPECT_EQ(next.current.displayName, "EXAMPLES\\STOCK35");
    EXPECT_EQ(next.current.vehicleComment, "drag week car\r\n");
}

// Yes at both questions writes the library file, clears specsChanged and leaves " 0" in the
// configuration.
TEST_F(StartupTest, ExitAnsweringYesSavesTheLibraryCopy) {
    Session s = editedSession();
    ScriptedPrompter p({base::Answer::Yes, base::Answer::Yes});
    ASSERT_EQ(runExitSequence(s, p), ExitOutcome::Quit);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "LWPFiles" / "EXAMPLES" / "STOCK35"));
    EXPECT_FALSE(s.specsChanged);
    EXPECT_EQ(configLines().at(3), " 0");
    EXPECT_EQ(p.asked().size(), 2u);
}

// The working copy is written only when Cancel comes at the save question, so it is written before
// that question is asked; in every case the configuration is not written, the transfer file stays
// and the changes stay pending.
TEST_F(StartupTest, CancelAbandonsTheExit) {
    struct Case {
        const char* name;
        std::vector<base::Answer> answers;
        bool workingCopyWritten;
    };
    const std::vector<Case> cases{
        {"cancel at quit", {base::Answer::Cancel}, false},
        {"no at quit", {base::Answer::No}, false},
        {"cancel at save changes", {base::Answer::Yes, base::Answer::Cancel}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The working copy left by the previous case is removed so that each case's existence
        // check is its own.
        std::filesystem::remove(dir.path() / "dpcurveh.kvn");
        test::writeText(dir.path() / "ENGCURVE.KVN", "transfer");
        Session s = editedSession();
        ScriptedPrompter p(c.answers);
        EXPECT_EQ(runExitSequence(s, p), ExitOutcome::Cancelled);
        EXPECT_EQ(p.asked().size(), c.answers.size());
        EXPECT_EQ(std::filesystem::exists(dir.path() / "dpcurveh.kvn"), c.workingCopyWritten);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "lwpcnfg.kvn"));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "ENGCURVE.KVN"));
        EXPECT_TRUE(s.specsChanged);
    }
}

TEST_F(StartupTest, UnchangedSpecsAskOnlyWhetherToQuit) {
    Session s = editedSession();
    s.specsChanged = false;
    ScriptedPrompter p({base::Answer::Yes});
    EXPECT_EQ(runExitSequence(s, p), ExitOutcome::Quit);
    EXPECT_EQ(p.asked().size(), 1u);
    EXPECT_EQ(configLines().at(3), " 0");
}

// An exit followed by a new start and a second exit must give byte-identical files; startUp asks
// nothing here, so both answers in q go to the second exit.
TEST_F(StartupTest, SettingsSurviveAStartAndAnExitUnchanged) {
    Session s = editedSession();
    s.config.history[0].title = "nova, 4.10 gears";
    // A reserved value must be carried through even though no test reads it.
    s.config.reserved3 = " 42";
    s.beginnerLevel = true;
    ScriptedPrompter p({base::Answer::Yes, base::Answer::No});
    ASSERT_EQ(runExitSequence(s, p), ExitOutcome::Quit);
    const std::string configBytes = test::readText(dir.path() / "lwpcnfg.kvn");
    const std::string workingBytes = test::readText(dir.path() / "dpcurveh.kvn");

    Session next = freshSession();
    ScriptedPrompter q({base::Answer::Yes, base::Answer::No});
    startUp(next, q);
    EXPECT_TRUE(next.beginnerLevel);
    EXPECT_EQ(next.config.history[0].title, "nova, 4.10 gears");
    ASSERT_EQ(runExitSequence(next, q), ExitOutcome::Quit);
    EXPECT_EQ(test::readText(dir.path() / "lwpcnfg.kvn"), configBytes);
    EXPECT_EQ(test::readText(dir.path() / "dpcurveh.kvn"), workingBytes);
}

// A bad configuration is reported once with one message, while the preferences' second heading is
// still read and graphStyle still comes out as 1; a second startUp on the same session asks
// nothing.
TEST_F(StartupTest, ReadErrorsAreReportedOncePerProgramRun) {
    test::writeText(dir.path() / "lwpcnfg.kvn", "abc\r\n 1\r\n");
    test::writeText(dir.path() / "pref", "First\r\nSecond\r\nx\r\n");
    test::writeText(dir.path() / "baseplot.kvn", "junk\r\n");
    Session s = freshSession();
    ScriptedPrompter p;
    startUp(s, p);
    EXPECT_EQ(p.texts(), std::vector<std::string>{"Possible Error reading Configuration File."});
    EXPECT_EQ(s.prefs.headings[1], "Second");
    EXPECT_EQ(s.config.graphStyle, 1);
    p.clear();
    startUp(s, p);
    EXPECT_TRUE(p.asked().empty());
}

// The alternate-location switch with a stored root moves both the data root and the Untitled
// vehicle path to that root.
TEST_F(StartupTest, AlternateLocationMovesTheLibrary) {
    test::TempDir alt;
    files::Preferences prefs;
    prefs.switches[files::kSwitchAlternateLocation] = 1;
    prefs.storedDataRoot = alt.path().string();
    ASSERT_TRUE(files::writePreferences(dir.path(), prefs));
    Session s = freshSession();
    ScriptedPrompter p;
    startUp(s, p);
    EXPECT_EQ(s.dataRoot, alt.path());
    EXPECT_EQ(s.current.vehiclePath, alt.path() / "LWPFiles" / "My-Cars" / "Untitled");
}

// The order is the argument, then a non-empty LAUNCHWISE_HOME, then the system's default; an empty
// LAUNCHWISE_HOME falls through, as in the XDG case, and an empty expected path means no folder
// could be chosen.
TEST(ProgramFolder, ChosenFromArgumentEnvironmentOrDefault) {
    // Each system reads only its own default; the argument and LAUNCHWISE_HOME come first on both.
    const std::map<std::string, std::string> both{
        {"XDG_DATA_HOME", "/y"}, {"HOME", "/home/u"}, {"APPDATA", "C:\\Users\\u\\AppData\\Roaming"}};
    struct Case {
        const char* name;
        std::string home;
        std::map<std::string, std::string> env;
        std::filesystem::path posix;
        std::filesystem::path windows;
    };
    const std::vector<Case> cases{
        {"argument wins", "/tmp/h", {{"LAUNCHWISE_HOME", "/x"}, {"XDG_DATA_HOME", "/y"}}, "/tmp/h", "/tmp/h"},
        {"LAUNCHWISE_HOME", "", {{"LAUNCHWISE_HOME", "/x"}, {"XDG_DATA_HOME", "/y"}}, "/x", "/x"},
        {"XDG",
         "",
         {{"LAUNCHWISE_HOME", ""}, {"XDG_DATA_HOME", "/y"}, {"HOME", "/home/u"}},
         "/y/launchwise",
         ""},
        {"home", "", {{"HOME", "/home/u"}}, "/home/u/.local/share/launchwise", ""},
        {"all three", "", both, "/y/launchwise", "C:\\Users\\u\\AppData\\Roaming\\Launchwise"},
        {"APPDATA with a separator at its end",
         "",
         {{"APPDATA", "D:\\Roaming\\"}},
         "",
         "D:\\Roaming\\Launchwise"},
        {"nothing", "", {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers like getenv: nullptr for a name the case does not list.
        auto env = [&](const char* n) -> const char* {
            auto it = c.env.find(n);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
#ifdef _WIN32
        EXPECT_EQ(chooseProgramFolder(c.home, env), c.windows);
#else
        EXPECT_EQ(chooseProgramFolder(c.home, env), c.posix);
#endif
        // Only cases with no argument and no LAUNCHWISE_HOME key at all are checked against both
        // readers; the XDG case lists that key empty, so it is skipped here.
        if (c.home.empty() && !c.env.count("LAUNCHWISE_HOME")) {
            // Both readings, whichever system runs the test.
            EXPECT_EQ(base::posixProgramFolder(env), c.posix);
            EXPECT_EQ(base::windowsProgramFolder(env).string(), c.windows.string());
        }
    }
}

// Existing files are matched ignoring letter case, and only absent ones are copied.
TEST(ProgramFolder, DeliveredFilesAreCopiedWithoutOverwritingUserFiles) {
    test::TempDir delivered, home;
    test::writeText(delivered.path() / "LWPHelp" / "help1.txt", "delivered help");
    test::writeText(delivered.path() / "LWPFiles" / "EXAMPLES" / "STOCK35", "delivered car");
    test::writeText(delivered.path() / "LWPFiles" / "EXAMPLES" / "NOVA", "delivered nova");
    test::writeText(delivered.path() / "dpcurveh.kvn", "delivered working copy");
    // The user's own versions, in other letter case.
    test::writeText(home.path() / "lwpfiles" / "examples" / "stock35", "user car");
    test::writeText(home.path() / "dpcurveh.kvn", "user working copy");

    InstallReport r = installDeliveredData(delivered.path(), home.path());
    EXPECT_TRUE(r.problems.empty());
    // The two copies are help1.txt and NOVA; STOCK35 and dpcurveh.kvn already exist under the
    // user's spelling.
    EXPECT_EQ(r.copied, 2);
    EXPECT_EQ(test::readText(home.path() / "lwpfiles" / "examples" / "stock35"), "user car");
    // NOVA lands in the user's lowercase folders while keeping its delivered name.
    EXPECT_EQ(test::readText(home.path() / "lwpfiles" / "examples" / "NOVA"), "delivered nova");
    EXPECT_EQ(test::readText(home.path() / "LWPHelp" / "help1.txt"), "delivered help");
    EXPECT_EQ(test::readText(home.path() / "dpcurveh.kvn"), "user working copy");
    // No second library folder in another letter case: the user's spelling is the one on the disk.
    std::vector<std::string> onDisk;
    for (const auto& e : std::filesystem::directory_iterator(home.path()))
        if (base::equalsIgnoreCase(e.path().filename().string(), "lwpfiles"))
            onDisk.push_back(e.path().filename().string());
    EXPECT_EQ(onDisk, std::vector<std::string>{"lwpfiles"});
    // These folders are created even though nothing in the delivered data lies in them.
    for (const char* f : {"ENGINE", "DIALIN", "THRTLSTP", "rclutch", "LWHISTRY", "ChainRes", "XENGINE"})
        EXPECT_TRUE(std::filesystem::is_directory(home.path() / f)) << f;
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / "lwpfiles" / "My-Cars"));

    // A second install finds everything present and copies nothing.
    EXPECT_EQ(installDeliveredData(delivered.path(), home.path()).copied, 0);
}

} // namespace
} // namespace lw::app

namespace lw::app {
namespace {

// Unattended mode asks nothing and answers as No would: the working copy is written, the library
// copy is not, and " 1" marks the changes as pending.
TEST_F(StartupTest, UnattendedExitAsksNothingAndKeepsTheLibraryCopy) {
    Session s = editedSession();
    s.startMode = StartMode::Unattended;
    ScriptedPrompter p;
    EXPECT_EQ(runExitSequence(s, p), ExitOutcome::Quit);
    EXPECT_TRUE(p.asked().empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "dpcurveh.kvn"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "LWPFiles" / "EXAMPLES" / "STOCK35"));
    EXPECT_EQ(configLines().at(3), " 1");
}

// A working copy that does not parse gives this one message and leaves the Untitled vehicle path
// in place.
TEST_F(StartupTest, DamagedWorkingCopyIsReportedAndLeavesAnUntitledVehicle) {
    test::writeText(dir.path() / "dpcurveh.kvn", "garbage\r\n");
    Session s = freshSession();
    ScriptedPrompter p;
    startUp(s, p);
    EXPECT_EQ(p.texts(), std::vector<std::string>{
                             "This is not a Launchwise Pro file, and can not be used by the program"});
    EXPECT_EQ(s.current.vehiclePath, dir.path() / "LWPFiles" / "My-Cars" / "Untitled");
}

} // namespace
} // namespace lw::app

namespace lw::app {
namespace {

// Given only the folder, prepareProgramFolder returns it, fills it with the help files and creates
// the My-Cars library folder, with no problems reported.
TEST(ProgramFolder, PreparedFolderHoldsTheDeliveredHelpFiles) {
    test::TempDir home;
    InstallReport report;
    EXPECT_EQ(prepareProgramFolder(home.path().string(), &report), home.path());
    EXPECT_TRUE(report.problems.empty());
    EXPECT_TRUE(std::filesystem::exists(home.path() / "LWPHelp" / "help1.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / "LWPFiles" / "My-Cars"));
}

} // namespace
} // namespace lw::app
