// Every delivered example runs, without a question, to the time slip its own comment quotes. The comment is
// what a user reads beside the result, so an example that misses it reads as a fault of the program. Each one
// runs the way `launchwise calc` runs it: a fresh program folder, the file read as a chosen vehicle, the
// weather of its conditions menu, the input checks and the run.
#include <cstdio>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/program_folder.h"
#include "app/run_driver.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "files/vehicle_file.h"
#include "support/test_support.h"

namespace lw::app {
namespace {

struct QuotedSlip {
    double etLow, etHigh, mphLow, mphHigh;
};

// "... time slip: 13.9-14.2 s at 99-102 MPH." anywhere in the comment. (Read with sscanf: std::regex
// draws a false uninitialised-use warning from GCC 12 in the sanitizer build.)
std::optional<QuotedSlip> quotedSlip(const std::string& comment) {
    const size_t at = comment.find("time slip: ");
    if (at == std::string::npos) return std::nullopt;
    QuotedSlip q{};
    int end = 0;
    if (std::sscanf(comment.c_str() + at, "time slip: %lf-%lf s at %lf-%lf MPH%n", &q.etLow, &q.etHigh,
                    &q.mphLow, &q.mphHigh, &end) != 4 ||
        end == 0)
        return std::nullopt;
    return q;
}

TEST(ExampleTimeSlips, QuotedRangeIsReadFromTheComment) {
    const auto q = quotedSlip("F70-15 tires.\r\nTypical magazine time slip: 13.1-13.8 s at 104-108 MPH.\r\n");
    ASSERT_TRUE(q);
    EXPECT_DOUBLE_EQ(q->etLow, 13.1);
    EXPECT_DOUBLE_EQ(q->etHigh, 13.8);
    EXPECT_DOUBLE_EQ(q->mphLow, 104);
    EXPECT_DOUBLE_EQ(q->mphHigh, 108);
    EXPECT_FALSE(quotedSlip("Typical time slip: about 14 s."));
}

std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(test::deliveredData() / "LWPFiles" / "EXAMPLES"))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ExampleTimeSlip : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleTimeSlip, RunLandsInTheRangeItsCommentQuotes) {
    test::TempDir home;
    installDeliveredData(test::deliveredData(), home.path());
    Session session;
    session.programFolder = home.path();
    base::LoggingPrompter prompter;
    startUp(session, prompter);
    ASSERT_TRUE(readVehicleFile(session, prompter, files::FileKind::Vehicle, ReadMode::ChosenFile,
                                test::deliveredData() / "LWPFiles" / "EXAMPLES" / GetParam()));

    const auto quoted = quotedSlip(session.current.vehicleComment);
    ASSERT_TRUE(quoted) << "the comment quotes no time slip:\n" << session.current.vehicleComment;

    CalcOptions options;
    options.writeHistory = false;
    const size_t asked = prompter.log().size();
    const CalcOutcome outcome = calculatePerformance(session, prompter, options);
    ASSERT_GT(outcome.code, 0) << outcome.messageLog;
    // A delivered example is a sound vehicle: the checks before a run have nothing to ask about it.
    for (size_t i = asked; i < prompter.log().size(); ++i)
        ADD_FAILURE() << "the run asked: " << prompter.log()[i].text;
    const sim::RunSummary& s = session.calc.last.summary;
    EXPECT_GE(s.etS, quoted->etLow) << "ET " << s.etS << " quicker than quoted";
    EXPECT_LE(s.etS, quoted->etHigh) << "ET " << s.etS << " slower than quoted";
    EXPECT_GE(s.mph, quoted->mphLow) << "MPH " << s.mph << " below quoted";
    EXPECT_LE(s.mph, quoted->mphHigh) << "MPH " << s.mph << " above quoted";
}

INSTANTIATE_TEST_SUITE_P(Delivered, ExampleTimeSlip, ::testing::ValuesIn(exampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace lw::app
