// The program's command line as a whole: --home taken from anywhere, the other words kept in order, and
// every command naming an option it does not know.
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <sstream>

#include "support/test_support.h"

namespace lw::cli {
namespace {

using Words = std::vector<std::string>;

TEST(CommandLine, HomeIsTakenFromAnywhereAndTheWordsKeepTheirOrder) {
    std::ostringstream err;
    auto line = readCommandLine({"calc", "--home", "/tmp/a b", "FILE", "--json", "--trace"}, err);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->home, "/tmp/a b");
    EXPECT_EQ(line->words, (Words{"calc", "FILE", "--json", "--trace"}));

    line =
        readCommandLine({"--home=/x", "weather", "--temp", "-5", "--baro=29.9", "-h", "--dew", "-.5"}, err);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->home, "/x");
    EXPECT_EQ(line->words, (Words{"weather", "--temp", "-5", "--baro=29.9", "-h", "--dew", "-.5"}));

    line = readCommandLine({"/E", "--home", "/one", "/M", "--home", "/two"}, err);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->home, "/two") << "the last --home counts";
    EXPECT_EQ(line->words, (Words{"/E", "/M"}));

    line = readCommandLine({"--help"}, err);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->home, "");
    EXPECT_EQ(line->words, Words{"--help"});

    line = readCommandLine({}, err);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->words.empty());
    EXPECT_EQ(err.str(), "");
}

TEST(CommandLine, HomeWithoutAFolderIsAUsageError) {
    std::ostringstream err;
    EXPECT_FALSE(readCommandLine({"calc", "FILE", "--home"}, err));
    EXPECT_EQ(err.str(), "launchwise: --home needs a folder\n");
}

TEST(CommandLine, HomeThatIsEmptyOrAFileIsRefused) {
    test::TempDir dir;
    test::writeText(dir.path() / "file", "x");
    const std::pair<std::string, std::string> cases[] = {
        {"", "launchwise: --home needs a folder, not an empty name\n"},
        {(dir.path() / "file").string(),
         "launchwise: --home " + (dir.path() / "file").string() + " is a file, not a folder\n"},
    };
    for (const auto& [home, message] : cases) {
        std::ostringstream err;
        EXPECT_FALSE(readCommandLine({"calc", "FILE", "--home", home}, err)) << home;
        EXPECT_EQ(err.str(), message);
    }
    std::ostringstream err;
    EXPECT_TRUE(readCommandLine({"--home", (dir.path() / "new").string()}, err)) << "a folder still to make";
}

TEST(CommandLine, EveryCommandNamesAnUnknownOption) {
    test::TempDir home;
    for (const Command& c : commands()) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        EXPECT_EQ(run(c, {"--bogus-flag"}, home.path().string(), out, err), kExitUsage);
        EXPECT_EQ(err.str(), std::string("launchwise ") + c.name + ": unknown argument \"--bogus-flag\"\n" +
                                 "usage: launchwise " + c.name + " " + c.usage + "\n");
        EXPECT_EQ(out.str(), "");
    }
}

TEST(CommandLine, EveryCommandHasItsOwnHelp) {
    test::TempDir home;
    for (const Command& c : commands()) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        EXPECT_EQ(run(c, {"--help"}, home.path().string(), out, err), kExitOk);
        EXPECT_NE(out.str().find(std::string("launchwise ") + c.name), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.summary), std::string::npos) << out.str();
        EXPECT_EQ(err.str(), "");
    }
}

TEST(CommandLine, UsageListsEveryCommand) {
    std::ostringstream out;
    printUsage(out, {"launchwise extra LINE"});
    for (const Command& c : commands()) {
        EXPECT_NE(out.str().find(std::string("       launchwise ") + c.name + " " + c.usage + "\n"),
                  std::string::npos)
            << c.name;
        EXPECT_NE(out.str().find(std::string("  ") + c.name + "  " + c.summary + "\n"), std::string::npos)
            << c.name;
    }
    EXPECT_NE(out.str().find("       launchwise extra LINE\n"), std::string::npos);
}

} // namespace
} // namespace lw::cli
