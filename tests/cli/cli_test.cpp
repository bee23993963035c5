// The program's command line as a whole: --home taken from anywhere, the other words kept in order, and
// every command naming an option it does not know.
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/program_folder.h"
#include "app/session.h"
#include "cli/print_backend.h"
#include "files/vehicle_file.h"
#include "link/logger_import.h"
#include "support/test_support.h"

namespace lw::cli {
namespace {

using Words = std::vector<std::string>;

TEST(CommandLine, HomeIsTakenFromAnywhereAndTheWordsKeepTheirOrder) {
    std::ostringstream err;
    // A value with a space stays one word. Words after --home that look like options are kept, not
    // taken as its value.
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

    // An empty line is accepted, with no words and nothing written to err.
    line = readCommandLine({}, err);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->words.empty());
    EXPECT_EQ(err.str(), "");
}

TEST(CommandLine, HomeWithoutAFolderIsAUsageError) {
    std::ostringstream err;
    // --home as the last word has no value, so nothing is returned and one usage line goes to err.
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
    // Both the empty name and an existing file are refused, each with its own message.
    for (const auto& [home, message] : cases) {
        std::ostringstream err;
        EXPECT_FALSE(readCommandLine({"calc", "FILE", "--home", home}, err)) << home;
        EXPECT_EQ(err.str(), message);
    }
    std::ostringstream err;
    // A path that does not exist yet is accepted as a folder still to be made.
    EXPECT_TRUE(readCommandLine({"--home", (dir.path() / "new").string()}, err)) << "a folder still to make";
}

TEST(CommandLine, EveryCommandNamesAnUnknownOption) {
    test::TempDir home;
    for (const Command& c : commands()) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        // For each command in the table, an unknown word gives kExitUsage, a line naming it, then
        // the command's usage line on err, with nothing on out.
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
    // Extra lines passed in are printed with the same seven-space indent as the usage lines. Each
    // command's summary line is indented two spaces, with two spaces before the summary.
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

// Every command that reads a given file names a fault of it in the same words, with the same exit: a file
// that is not there, a folder, a pipe, a loop of links, a file larger than any of its kind.
TEST(GivenFiles, OneReasonPerFaultInEveryCommand) {
    test::TempDir home;
    const auto at = [&](const char* name) { return (home.path() / name).string(); };
    std::filesystem::create_directory(at("folder"));
    // One byte past kMaxVehicleFileBytes, the smallest size refused as too large.
    test::writeText(at("huge"), std::string(files::kMaxVehicleFileBytes + 1, 'x'));
    const std::string huge = std::to_string(files::kMaxVehicleFileBytes + 1);
    const std::string most = std::to_string(files::kMaxVehicleFileBytes);
    struct Fault {
        std::string file, reason;
    };
    std::vector<Fault> faults = {
        {at("none"), "The file " + at("none") + " does not exist."},
        {at("folder"), at("folder") + " is a folder, not a file."},
        {at("huge"), "The file " + at("huge") + " can not be read: it is " + huge +
                         " bytes long, larger than any file of its kind (at most " + most + " bytes)."},
    };
#ifndef _WIN32 // Windows has no pipe under a file-system path, and symbolic links need rights users lack
    // mkfifo returns 0 on success. The link made to point at itself gives the loop of links.
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(at("loop"), at("loop"));
    faults.push_back({at("pipe"), "The file " + at("pipe") +
                                      " can not be read: it is not a regular file (a pipe, a socket or a "
                                      "device)."});
    faults.push_back(
        {at("loop"), "The file " + at("loop") + " can not be read: its symbolic links go round in a loop."});
#endif
    // The words of each command around its file (FILE stands for it).
    const std::vector<std::vector<std::string>> commandLines = {
        {"cells", "FILE"},
        {"calc", "FILE"},
        {"curve", "FILE"},
        {"import-log", "FILE"},
        {"import-log", "--config", "FILE", at("none.csv")},
        {"calculator", "1", "--vehicle", "FILE"},
        {"dialin", "FILE"},
        {"throttle-stop", "FILE"},
        {"match", "FILE", "--sixty", "1.6", "--mph", "100", "--gear", "4", "--out", at("matched")},
        {"print", "--what", "specs", "FILE", "--pdf", at("out.pdf")},
        {"chain", "FILE", "--vary", "3:0=3000:3200:100"},
    };
    PrintBackend painter;
    // A painter that reports success without writing lets print go as far as reading its file. It
    // is reset after the loop so later tests get the default.
    painter.writePdf = [](const base::PageDocument&, const std::string&, std::string*) { return true; };
    setPrintBackend(painter);
    for (const auto& words : commandLines) {
        for (const Fault& f : faults) {
            // A logger file may be far larger than a vehicle's.
            if (words[0] == "import-log" && f.file == at("huge")) continue;
            // The command name is dropped, and each FILE is replaced by the bad file under test.
            std::vector<std::string> args(words.begin() + 1, words.end());
            for (auto& w : args)
                if (w == "FILE") w = f.file;
            SCOPED_TRACE(words[0] + " " + f.file);
            std::ostringstream out, err;
            // Every bad file gives kExitRefused and exactly its reason on err, with nothing on
            // out.
            EXPECT_EQ(run(*findCommand(words[0]), args, home.path().string(), out, err), kExitRefused);
            EXPECT_EQ(err.str(), f.reason + "\n");
            EXPECT_EQ(out.str(), "");
        }
    }
    setPrintBackend({});
    // Neither output file may be made when the input is refused.
    EXPECT_FALSE(std::filesystem::exists(at("matched")));
    EXPECT_FALSE(std::filesystem::exists(at("out.pdf")));
}

// A program folder the delivered files could not all be copied into (here a file stands where a delivered
// folder belongs, as a full disk would stop them): every command says so before it goes on.
TEST(ProgramFolderOfACommand, AnIncompleteInstallIsSaid) {
    test::TempDir home;
    // A plain file named LWPHelp stands where a delivered folder goes, so the copy cannot
    // complete.
    test::writeText(home.path() / "LWPHelp", "not a folder");
    app::Session session;
    std::ostringstream err;
    // Opening still succeeds, but err names the folder and asks for room to be freed.
    ASSERT_TRUE(openProgramFolder(session, home.path().string(), err));
    EXPECT_NE(err.str().find(" delivered files could not be copied into the program folder " +
                             home.path().string() + " ("),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("free some room and start the program again."), std::string::npos);
    // The commands that had their own copy of the folder's preparation say it too.
    for (const char* command : {"examples", "export", "calculator"}) {
        std::ostringstream out, cmdErr;
        // Each command is given the fewest words it takes to start: a name for examples, none for
        // export, a number for calculator.
        const std::vector<std::string> args =
            std::string(command) == "examples" ? std::vector<std::string>{"ENG"}
            : std::string(command) == "export" ? std::vector<std::string>{}
                                               : std::vector<std::string>{"1"};
        // The exit code is not checked; only the warning on err is.
        run(*findCommand(command), args, home.path().string(), out, cmdErr);
        EXPECT_NE(cmdErr.str().find(" delivered files could not be copied"), std::string::npos) << command;
    }
    std::ostringstream clean;
    test::TempDir fresh;
    // The same session opened on a fresh folder writes nothing to err, so the warning depends on
    // the folder, not on what the session held before.
    ASSERT_TRUE(openProgramFolder(session, fresh.path().string(), clean));
    EXPECT_EQ(clean.str(), "");
}

} // namespace
} // namespace lw::cli
