// Which words the command line hands to the screens program, and where it finds that program.
#include "cli/screens_program.h"

#include <gtest/gtest.h>
#include <sstream>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "base/build_info.h"
#include "cli/cli.h"
#include "files/vehicle_file.h"
#include "support/test_support.h"

namespace lw::cli {
namespace {

using Words = std::vector<std::string>;

TEST(ScreensProgram, TheProgramItsStartSwitchesAndTheQtCommandsGoToTheScreens) {
    const std::pair<Words, bool> cases[] = {
        {{}, true},
        {{"/E"}, true},
        {{"/M"}, true},
        {{"/E/M"}, true},
        {{"/home/racer/cars/MYCAR"}, true}, // a file to open, checked before it goes
        {{"cars/MYCAR"}, true},
        {{""}, false}, // neither a command nor a file: said as an unknown command
        {{"screenshot", "--list"}, true},
        {{"print", "--what", "worksheet", "--pdf", "w.pdf"}, true},
        {{"manual-pdf", "a.md", "b.pdf"}, true},
        {{"calc", "FILE"}, false},
        {{"chain", "print"}, false}, // only the command word counts
        {{"--help"}, false},
        {{"bogus"}, false},
        {{"-x"}, false},
    };
    for (const auto& [words, screens] : cases) {
        std::string text;
        for (const auto& w : words)
            text += "'" + w + "' ";
        EXPECT_EQ(needsScreens(words), screens) << text;
    }
    // Every core command but print runs in the command line itself.
    for (const Command& c : commands())
        EXPECT_EQ(needsScreens({c.name}), std::string(c.name) == "print") << c.name;
}

// The first word that opens the program: which go to the screens program (a word that would open nothing is
// refused first, exit kExitUsage, naming the word and why), and which the command line runs or refuses
// itself.
TEST(ScreensProgram, WordsThatOpenTheProgramAreSwitchesOrOneReadableVehicleFile) {
    test::TempDir dir;
    const std::string car = (dir.path() / "MYCAR").string();
    test::writeText(car, "LWP-KVN*2.00\r\n");
    const std::string big = (dir.path() / "BIG").string();
    test::writeText(big, std::string(files::kMaxVehicleFileBytes + 1, 'x'));
    const std::string locked = (dir.path() / "LOCKED").string();
    test::writeText(locked, "LWP-KVN*2.00\r\n");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::string folder = dir.path().string();
    const std::string missing = (dir.path() / "Eddie" / "NOCAR").string(); // holds "/E"
    struct Case {
        Words words;
        bool forwarded;
        std::string file;
        std::string fault; // empty: none
    };
    std::vector<Case> cases = {
        {{"calc", car}, false, "", ""},
        {{"/E"}, true, "", ""},
        {{"/M"}, true, "", ""},
        {{"/E", "/M"}, true, "", ""},
        {{car}, true, car, ""},
        {{missing}, true, "", "launchwise: The file " + missing + " does not exist."},
        {{"/e"}, true, "", "launchwise: The file /e does not exist."}, // switches are capitals only
        {{folder}, true, "", "launchwise: " + folder + " is a folder, not a file."},
        {{big},
         true,
         "",
         "launchwise: The file " + big +
             " can not be read: it is 262145 bytes long, larger than any file of its "
             "kind (at most 262144 bytes)."},
        {{locked}, true, "", "launchwise: The file " + locked + " can not be read: Permission denied."},
        {{"/E", "bogus"},
         true,
         "",
         "launchwise: 'bogus' is neither a command, a start switch (/E, /M) nor a vehicle file"},
        {{car, car}, true, "", "launchwise: one vehicle file at a time: " + car + " and " + car},
        {{"/E", car},
         true,
         "",
         "launchwise: a vehicle file opens in a normal start, not with /E or /M: " + car},
        {{"bogus"}, false, "", ""}, // an unknown command, said by the command line
    };
#ifndef _WIN32 // Windows puts no device under a path of the file system
    cases.push_back(
        {{"/dev/null"},
         true,
         "",
         "launchwise: The file /dev/null can not be read: it is not a regular file (a pipe, a socket "
         "or a device)."});
#endif
#ifdef _WIN32
    const bool root = true; // no permissions keep a Windows file's owner from reading it
#else
    const bool root = ::geteuid() == 0; // root reads any file
#endif
    for (const auto& c : cases) {
        if (root && c.words[0] == locked) continue;
        EXPECT_EQ(needsScreens(c.words), c.forwarded) << c.words[0];
        if (!c.forwarded) continue;
        const StartWords start = readStartWords(c.words);
        EXPECT_EQ(start.file, c.file) << c.words[0];
        EXPECT_EQ(start.fault.value_or(""), c.fault) << c.words[0];
    }
}

TEST(ScreensProgram, FoundInstalledThenBesideTheCommandLine) {
    test::TempDir dir;
    const std::filesystem::path bin = dir.path() / "bin";
    const std::filesystem::path installed = (bin / base::kScreensFromExecutable).lexically_normal();
    const std::filesystem::path beside = bin / base::kScreensProgramName;
    std::filesystem::create_directories(bin);
    EXPECT_TRUE(screensProgramFor(bin / "launchwise").empty());
    EXPECT_TRUE(screensProgramFor({}).empty());

    std::filesystem::create_directories(beside); // a folder is no program
    EXPECT_TRUE(screensProgramFor(bin / "launchwise").empty());
    std::filesystem::remove(beside);

    test::writeText(beside, "");
    EXPECT_EQ(screensProgramFor(bin / "launchwise"), beside);
    test::writeText(installed, "");
    EXPECT_EQ(screensProgramFor(bin / "launchwise"), installed);
}

TEST(ScreensProgram, AProgramThatCannotStartIsSaid) {
    test::TempDir dir;
    test::writeText(dir.path() / "launchwise-gui", "not a program");
    std::ostringstream err;
    startScreens(dir.path() / "launchwise-gui", {"/E"}, err);
    const std::string said =
        "launchwise: cannot start the screens program " + (dir.path() / "launchwise-gui").string() + ": ";
#ifdef _WIN32
    // A file that is no program, whatever its rights; the system's words for it vary.
    EXPECT_EQ(err.str().rfind(said, 0), 0u) << err.str();
#else
    EXPECT_EQ(err.str(), said + "Permission denied\n");
#endif
}

} // namespace
} // namespace lw::cli
