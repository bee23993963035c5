/*
 * Checks the print command, found by name in the command table and run through cli::run, with PDF
 * drawing handed to whatever print backend is installed. With no backend the command refuses; with
 * a recording backend the test sees the page document that would be drawn, and no file is written.
 * The backend stays installed across runs, so the test clears it again at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/cli.h"
#include "cli/print_backend.h"
#include "support/test_support.h"

using namespace lw;

namespace {

struct PrintCommand : ::testing::Test {
    test::TempDir home;
    std::ostringstream out, err;
    int run(const std::vector<std::string>& args) {
        return cli::run(*cli::findCommand("print"), args, home.path().string(), out, err);
    }
    std::string example() { return (test::deliveredData() / "LWPFiles" / "EXAMPLES" / "MUSCLE70").string(); }
};

TEST_F(PrintCommand, UsageErrors) {
    const std::string pdf = (home.path() / "out.pdf").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--what", "poster", "--pdf", pdf}, "--what is one of"},
        {{"--what", "results", "--pdf", pdf}, "needs a vehicle FILE"},
        {{"--what", "history", "--pdf", pdf, "--landscape", "--portrait"}, "do not go together"},
    };
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(run(c.args), cli::kExitUsage) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
    // Each usage error stops before any drawing, so no PDF appears.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintCommand, DrawsThroughTheInstalledPainterOnly) {
    const std::string pdf = (home.path() / "out.pdf").string();
    cli::setPrintBackend({});
    EXPECT_EQ(run({"--what", "worksheet", "--pdf", pdf}), cli::kExitRefused);
    EXPECT_NE(err.str().find("printouts need the build with screens"), std::string::npos);

    // A recording painter: the document that would be drawn.
    base::PageDocument drawn;
    cli::PrintBackend b;
    // Copies the document and reports success; the path and the string pointer are ignored.
    b.writePdf = [&drawn](const base::PageDocument& doc, const std::string&, std::string*) {
        drawn = doc;
        return true;
    };
    cli::setPrintBackend(b);
    ASSERT_EQ(run({"--what", "report", example(), "--pdf", pdf}), cli::kExitOk) << err.str();
    ASSERT_FALSE(drawn.pages.empty());
    const auto texts = drawn.pages[0].texts();
    EXPECT_NE(texts[0].find("Launchwise Pro"), std::string::npos);
    EXPECT_NE(texts[2].find("Page 1 of"), std::string::npos);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("Wt/HP Ratio") != std::string::npos; }));

    ASSERT_EQ(run({"--what", "history", "--pdf", pdf}), cli::kExitOk) << err.str();
    // Without --landscape, the history printout still comes out landscape.
    EXPECT_TRUE(drawn.size.landscape());
    ASSERT_EQ(run({"--what", "results", example(), "--pdf", pdf, "--specs-pages", "--comment", "Hot lap"}),
              cli::kExitOk);
    // --specs-pages adds pages after the results, so at least two are drawn.
    EXPECT_GE(drawn.pages.size(), 2u);
    const auto first = drawn.pages[0].texts();
    EXPECT_NE(std::find(first.begin(), first.end(), "Calculated Test Results"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "Report Comment:  Hot lap"), first.end());
    cli::setPrintBackend({});
}

} // namespace
