/*
 * Checks the text export. exportLines takes the chosen columns from either a results text table or
 * the graph rows and writes them as CSV or as 14-character fixed-width fields. It writes either
 * one line per row or one line per data type. The case names show the first four ExportOptions
 * flags as headings, CSV, graph data and per row; none of these tests sets the fifth. The preview,
 * the count line, the RPM question and the file text are checked at the end.
 */
#include "results/text_export.h"

#include <gtest/gtest.h>

namespace lw::results {
namespace {

// Three rows of a results table, the first a rollout row.
ExportData table() {
    // Only the finish row fills the ET column.
    ExportData d;
    d.table = {{"Gear", "Time", "MPH", "ET,sec"},
               {"RO", " .00", "  .0", ""},
               {" 1", " .52", " 21.3", ""},
               {" 2", "1.80", " 60.1", "12.10"}};
    return d;
}

// A graph table of rows 0..2.
ExportData graph() {
    ExportData d;
    d.graphRows.assign(3, sim::GraphRow{});
    d.graphRows[1][0] = 0;
    d.graphRows[1][1] = 4500;
    d.graphRows[2][0] = 0.05;
    d.graphRows[2][1] = 4512.25;
    return d;
}

// Pads a field to the 14-character fixed width.
std::string pad(std::string s) {
    s.resize(14, ' ');
    return s;
}

TEST(TextExport, TableLayoutsAndHeadings) {
    // Per type turns the table sideways: each chosen column becomes one line, heading first, so
    // {0, 3} gives a Gear line and an ET line. Without headings a per-type line starts with an
    // empty heading, hence the leading comma. CSV fields are trimmed, and fixed-width fields keep
    // their blanks.
    struct Case {
        const char* name;
        ExportOptions o;
        std::vector<int> selected;
        std::vector<std::string> lines;
    } cases[] = {
        {"csv, headings, per row",
         {true, true, false, true, false},
         {0, 1},
         {"Gear,Time", "RO,.00", "1,.52", "2,1.80"}},
        {"csv, no headings, per row: the gear column as numbers, RO as 1",
         {false, true, false, true, false},
         {0, 1},
         {"1,.00", "1,.52", "2,1.80"}},
        {"csv, headings, per type", {true, true, false, false, false}, {0, 3}, {"Gear,RO,1,2", "ET,,,12.10"}},
        {"csv, no headings, per type: lines begin with a comma",
         {false, true, false, false, false},
         {1},
         {",.00,.52,1.80"}},
        {"fixed width, per row: fields padded to 14, lines not trimmed",
         {true, false, false, true, false},
         {0, 2},
         {pad("Gear") + pad("MPH"), pad("RO") + pad("  .0"), pad(" 1") + pad(" 21.3"),
          pad(" 2") + pad(" 60.1")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportLines(c.o, c.selected, table()), c.lines) << c.name;
}

TEST(TextExport, GraphDataWritesTimeFirstAndNumbersInTheirShortForm) {
    const ExportOptions perType{true, false, true, false, false};
    // Choosing graph column 0 writes a Time line first and then the Eng RPM line; blanks in
    // fixed-width headings become underscores.
    const auto lines = exportLines(perType, {0}, graph());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Time          0.            .05");
    EXPECT_EQ(lines[1], "Eng_RPM       4500.         4512.25");

    const ExportOptions csvRows{true, true, true, true, false};
    // CSV headings keep the blank and add the long description. Data lines start at graph row 1,
    // so three rows give two data lines.
    EXPECT_EQ(exportLines(csvRows, {0, 12}, graph()),
              (std::vector<std::string>{
                  "Time,Eng RPM           Engine RPM,TireRad              Driving Tire Radius", "0.,4500.,0.",
                  ".05,4512.25,0."}));

    struct Num {
        double v;
        const char* text;
    } nums[] = {{0, "0."}, {0.05, ".05"}, {0.5, ".5"}, {12, "12."}, {-3.25, "-3.25"}, {1.23456, "1.2346"}};
    for (const auto& n : nums)
        EXPECT_EQ(exportGraphValue(n.v), n.text) << n.v;
    // With no column chosen there are no lines, not even the time line.
    EXPECT_TRUE(exportLines(csvRows, {}, graph()).empty());

    // A value that fills the 14 characters still stands apart from the next one.
    ExportData wide = graph();
    wide.graphRows[1][1] = 1234567890.125;
    const ExportOptions fixedRows{false, false, true, true, false};
    // "1234567890.125" fills exactly 14 characters, so a trailing blank keeps it apart from the
    // next field.
    EXPECT_EQ(exportLines(fixedRows, {0}, wide)[0], "0.            1234567890.125 ");
}

TEST(TextExport, PreviewCountLineAndTheRpmQuestion) {
    ExportData wide;
    wide.graphRows.assign(2, sim::GraphRow{});
    const ExportOptions perType{true, false, true, false, false};
    std::vector<int> all;
    for (int i = 0; i < 21; ++i)
        all.push_back(i);
    // Twenty-one chosen columns plus time give 22 lines.
    const auto lines = exportLines(perType, all, wide);
    ASSERT_EQ(lines.size(), 22u);
    const std::string preview = exportPreview(perType, lines);
    // The preview shows ten lines, so nine separators, and cuts each line to 34 characters.
    EXPECT_EQ(std::count(preview.begin(), preview.end(), '\r'), 9); // ten lines, time included
    EXPECT_EQ(exportPreview(perType, {std::string(50, 'x')}), std::string(34, 'x'));

    EXPECT_EQ(exportCountLine(3, true), " 3 Data Types Selected (plus Time)");
    EXPECT_EQ(exportCountLine(0, false), " 0 Data Types Selected");
    // The question is needed when the selection lacks column 0: {1, 2} needs it and {0, 2} does
    // not.
    EXPECT_TRUE(exportNeedsRpmQuestion({}, {1, 2}));
    EXPECT_FALSE(exportNeedsRpmQuestion({}, {0, 2}));
    // Every line ends in CR LF, the last one included.
    EXPECT_EQ(exportFileText({"a", "b"}), "a\r\nb\r\n");
}

} // namespace
} // namespace lw::results
