// Which words the command line hands to the screens program, and where it finds that program.
#include "cli/screens_program.h"

#include <gtest/gtest.h>
#include <sstream>

#include "base/build_info.h"
#include "cli/cli.h"
#include "support/test_support.h"

namespace lw::cli {
namespace {

using Words = std::vector<std::string>;

TEST(ScreensProgram, TheProgramItsStartSwitchesAndTheQtCommandsGoToTheScreens) {
    const std::pair<Words, bool> cases[] = {
        {{}, true},
        {{"/E"}, true},
        {{"/M"}, true},
        {{"/home/racer/cars/MYCAR"}, true}, // taken as a start switch, as before the split
        {{""}, true},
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
    EXPECT_EQ(err.str(), "launchwise: cannot start the screens program " +
                             (dir.path() / "launchwise-gui").string() + ": Permission denied\n");
}

} // namespace
} // namespace lw::cli
