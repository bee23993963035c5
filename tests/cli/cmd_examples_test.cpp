// The examples command: a category of the example library listed one example a line, for scripts too.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace lw::cli {
int cmdExamples(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                std::ostream& err);
}

namespace {

using lw::test::CommandRun;

CommandRun runExamples(const lw::test::TempDir& home, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = lw::cli::cmdExamples(args, home.path().string(), out, err);
    return {code, out.str(), err.str()};
}

std::vector<std::string> linesOf(const std::string& s) {
    auto v = lw::test::split(s, '\n');
    if (!v.empty() && v.back().empty()) v.pop_back();
    return v;
}

} // namespace

TEST(ExamplesCommand, ListsACategoryOneExampleALine) {
    lw::test::TempDir home;
    CommandRun r = runExamples(home, {"eng"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = linesOf(r.out);
    // The heading, then the delivered engines.
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[0].rfind("Engine Name", 0), 0u);
    EXPECT_NE(lines[1].find("Full Curve (10 RPMs)"), std::string::npos) << lines[1];

    r = runExamples(home, {"TRANS", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["category"], "TRANS");
    EXPECT_EQ(j["supplied"], 51);
    ASSERT_EQ(j["examples"].size(), 51u);
    EXPECT_EQ(j["examples"][0]["position"], 1);
    EXPECT_EQ(j["examples"][0]["supplied"], true);
    EXPECT_EQ(j["examples"][0]["values"].size(), j["columns"].size());
}

TEST(ExamplesCommand, RefusesAnUnknownCategoryOrAMissingFile) {
    lw::test::TempDir home;
    CommandRun r = runExamples(home, {"TRUCKS"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("no category TRUCKS"), std::string::npos) << r.err;
    EXPECT_EQ(runExamples(home, {}).code, 2);

    // The program folder's copy gone: the corruption message and a refusal.
    ASSERT_EQ(runExamples(home, {"BODY"}).code, 0);
    std::filesystem::remove(home.path() / "LWPExmp" / "BODY");
    // A delivered file missing from the program folder comes back at the next start; a damaged one stays.
    lw::test::writeText(home.path() / "LWPExmp" / "BODY", "Body\r\n");
    r = runExamples(home, {"BODY"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Example Data File seems to be corrupted."), std::string::npos) << r.err;
}
