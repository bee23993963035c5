/*
 * Tests the batch output file, which holds one figure per line ending in CRLF and is written to
 * LapDtOut.txt in the given folder. batchLinesForRun turns a finished run into these lines,
 * batchLinesForRefusal gives the lines for a run that was not made, and writeBatchFile writes them
 * and reports failure by its return value.
 */
#include "results/batch_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace lw::results {
namespace {

TEST(BatchFile, FinishedRunAndRefusal) {
    test::TempDir dir;
    sim::RunResult run;
    run.code = 12;
    run.trace.lastRow = 12;
    run.trace.rows[12].text[sim::kColGear] = " 4";
    run.summary.et = "11.87";
    run.summary.mph = 114.456;
    run.summary.sixtyFtS = 1.7849;
    run.summary.densityAltitudeFt = 1523.4;
    run.summary.dryDensityAltitudeFt = 1300.6;
    run.summary.raceLengthFt = 1320;
    run.summary.weightText = "3450";
    run.summary.converter = true;
    ASSERT_TRUE(writeBatchFile(dir.path(), batchLinesForRun(run, "camaro", "\r\r\r\rwarning")));
    // ET is copied as text; MPH and the 60 ft time get two decimals; both altitudes are rounded to
    // whole feet (1300.6 becomes 1301); then come the race length, the weight text, the last gear
    // " 4", a 1 for the converter, the name, and the log with its own CRs kept.
    EXPECT_EQ(test::readText(dir.path() / "LapDtOut.txt"),
              "11.87\r\n114.46\r\n1.78\r\n1523\r\n1301\r\n1320\r\n3450\r\n "
              "4\r\n1\r\ncamaro\r\n\r\r\r\rwarning\r\n");

    run.summary.extraDecimals = true;
    // With extraDecimals set, the 60 ft time gets three decimals, so 1.7849 becomes 1.785.
    EXPECT_EQ(batchLinesForRun(run, "x", "")[2], "1.785");

    // A refusal keeps the altitudes, the weight, the name and the log; everything a run would give is 0.
    ASSERT_TRUE(
        writeBatchFile(dir.path(), batchLinesForRefusal({1523.4, 1300.6, "3450"}, "camaro", "\r\rstop")));
    EXPECT_EQ(test::readText(dir.path() / "LapDtOut.txt"),
              "0\r\n0\r\n0\r\n1523\r\n1301\r\n0\r\n3450\r\n0\r\n0\r\ncamaro\r\n\r\rstop\r\n");
}

TEST(BatchFile, UnwritableFolderIsReportedNotThrown) {
    // A folder that does not exist makes writeBatchFile return false instead of throwing.
    EXPECT_FALSE(writeBatchFile("/nonexistent/folder/for/lw", {"0"}));
}

} // namespace
} // namespace lw::results
