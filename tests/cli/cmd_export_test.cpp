/*
 * Checks the export command against runs put into the home's history by calc --history on two
 * delivered examples. The fixture's run clears both streams before each command, so each check
 * sees only that command's output, and every command shares one temporary home whose history the
 * calc runs fill and export then reads. The CSV form is checked as a table of a time column and 21
 * channels, with CR LF line ends and times that never go back; the plain text form and the
 * argument refusals follow.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/text_number.h"
#include "cli/cli.h"
#include "support/test_support.h"

namespace lw::cli {
int cmdCalc(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
            std::ostream& err);
int cmdExport(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
              std::ostream& err);

namespace {

struct ExportCommand : ::testing::Test {
    test::TempDir home;
    std::ostringstream out, err;
    int run(int (*cmd)(const std::vector<std::string>&, const std::string&, std::ostream&, std::ostream&),
            std::vector<std::string> args) {
        out.str("");
        err.str("");
        return cmd(args, home.path().string(), out, err);
    }
    std::string example(const char* name) {
        return (test::deliveredData() / "LWPFiles" / "EXAMPLES" / name).string();
    }
};

TEST_F(ExportCommand, TwoRunsExportAsCsvTablesOfEveryChannel) {
    // With no calc run yet the history is empty, so export refuses.
    ASSERT_EQ(run(cmdExport, {"--csv"}), kExitRefused);
    EXPECT_NE(err.str().find("History entry 0 is empty"), std::string::npos) << err.str();

    ASSERT_EQ(run(cmdCalc, {example("BRACKET"), "--history"}), kExitOk) << err.str();
    ASSERT_EQ(run(cmdCalc, {example("DRAGSTER"), "--history"}), kExitOk) << err.str();
    const std::string file = (home.path() / "dragster.csv").string();
    // --current goes to the file named by --out and --history 1 goes to out, and the two tables
    // must differ.
    ASSERT_EQ(run(cmdExport, {"--current", "--csv", "--out", file}), kExitOk) << err.str();
    const std::string current = test::readText(file);
    ASSERT_EQ(run(cmdExport, {"--history", "1", "--csv"}), kExitOk) << err.str();
    const std::string older = out.str();
    EXPECT_NE(current, older);

    for (const std::string& text : {current, older}) {
        // A table: a heading row of time and 21 channels, then rows of as many numbers, CR LF line ends.
        auto lines = test::split(text, '\n');
        ASSERT_GT(lines.size(), 20u);
        EXPECT_EQ(lines.back(), "");
        // split leaves an empty piece after the final newline; it is dropped before each line's CR
        // is checked and removed.
        lines.pop_back();
        for (auto& l : lines) {
            ASSERT_FALSE(l.empty());
            ASSERT_EQ(l.back(), '\r');
            l.pop_back();
        }
        const auto headings = test::split(lines[0], ',');
        ASSERT_EQ(headings.size(), 22u);
        EXPECT_EQ(headings[0], "Time");
        EXPECT_EQ(headings[2], "MPH                  Vehicle Speed");
        double lastTime = -1;
        for (size_t i = 1; i < lines.size(); ++i) {
            const auto cells = test::split(lines[i], ',');
            ASSERT_EQ(cells.size(), 22u) << i;
            const double t = base::val(cells[0]);
            // Times may repeat between rows, but a later row never has an earlier time.
            EXPECT_GE(t, lastTime) << i;
            lastTime = t;
        }
        EXPECT_GT(lastTime, 5); // the run lasts seconds, not one step
    }

    ASSERT_EQ(run(cmdExport, {"--history", "1"}), kExitOk);
    EXPECT_EQ(out.str().substr(0, 14), "Time          ");
    // --current and --history together are a usage error; entry 7 parses but is refused as entry 0
    // was, while 99 and -1 fail as usage errors.
    EXPECT_EQ(run(cmdExport, {"--current", "--history", "1"}), kExitUsage);
    EXPECT_EQ(run(cmdExport, {"--history", "7"}), kExitRefused);
    EXPECT_EQ(run(cmdExport, {"--history", "99"}), kExitUsage);
    EXPECT_EQ(run(cmdExport, {"--history", "-1"}), kExitUsage);
}

} // namespace
} // namespace lw::cli
