/*
 * Tests for the analysis report, which compares a finished run with a typical car of the same
 * power and weight and then adds advice notes picked from the run's figures. Each test builds an
 * AnalysisInput, either from quarterMile() or changed from it, and passes it to
 * buildAnalysisReport together with a NoteReader. The NoteReader stands in for the note files, so
 * the tests can check which note codes are chosen and how their fields join into lines. Other
 * tests cover page breaks, the printed page header, steering warning words, the parsing of note
 * files, and the note files shipped in the source data folder.
 */
#include "results/analysis_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/text_io.h"
#include "base/text_number.h"
#include "support/test_support.h"

using namespace lw;
using namespace lw::results;

namespace {

using Row = std::array<std::string, sim::kTraceColumns>;

// Builds a trace row in which only the gear, time, distance, RPM and steering weight columns are
// filled and every other column is an empty string. The steering default of 400 is far above the
// 30 that steeringWord already leaves blank.
Row row(const char* gear, double time, double feet, double rpm, double steering = 400) {
    Row r{};
    r[sim::kColGear] = gear;
    r[sim::kColTime] = base::fmt(time, "#####.00");
    r[sim::kColFeet] = base::str(feet);
    r[sim::kColEngineRpm] = base::str(rpm);
    r[sim::kColSteeringWt] = base::str(steering);
    return r;
}

// A 3000 lb, 500 HP clutch car's quarter-mile run ending in third gear.
AnalysisInput quarterMile() {
    AnalysisInput in;
    in.weightLb = 3000;
    in.peakHp = 500;
    in.correctionFactor = 1;
    in.rpmAtPeakHp = 6500;
    in.rpmAtPeakTorque = 5000;
    in.topRpm = 7400;
    in.optimumShiftRpm = {0, 7000, 7100, 7000, 0, 0, 0};
    in.etS = 10.50;
    in.mph = 130;
    in.sixtyFtS = 1.45;
    in.lowestRpm = 4800;
    in.lowestRpmGear = 2;
    // The empty first Row puts the run at indices 1 to 3, the same 1-based layout the sim trace
    // rows use.
    in.rows = {Row{}, row(" 1", 0, 0, 5500), row(" 2", 6.40, 660, 6200), row(" 3", 10.50, 1320, 6900)};
    return in;
}

// Note files as the report reads them: every field a line, numbers and words joined in.
NoteReader fixtureNotes(std::map<std::string, std::vector<std::string>> extra = {}) {
    // The map is captured by value so the reader stays valid after the argument is gone. A code
    // found in the map gets its listed fields, and any other code gets six generic fields, so
    // every note can be read without files.
    return [extra](const std::string& code) -> std::optional<std::vector<std::string>> {
        if (auto it = extra.find(code); it != extra.end()) return it->second;
        return std::vector<std::string>{"* " + code, "  value", " units", "is", "end.", "advice"};
    };
}

// Matches whole lines only, so a line that merely contains the text is not counted.
bool hasLine(const AnalysisReport& r, const std::string& s) {
    return std::find(r.lines.begin(), r.lines.end(), s) != r.lines.end();
}

} // namespace

TEST(AnalysisReport, TypicalVehicleFigures) {
    struct Case {
        bool converter;
        double hpUsed, mph, et1320, et660, t60;
    };
    // The converter car uses less power than its rated 500 HP and so is slower on every figure.
    for (const Case& c :
         {Case{false, 500, 131.23, 10.12, 6.44, 1.39}, Case{true, 478.47, 129.41, 10.25, 6.53, 1.41}}) {
        const TypicalVehicle t = typicalVehicle(500, 3000, c.converter);
        EXPECT_NEAR(t.hpUsed, c.hpUsed, 0.01);
        EXPECT_NEAR(t.mph, c.mph, 0.01);
        EXPECT_NEAR(t.et1320, c.et1320, 0.005);
        EXPECT_NEAR(t.et660, c.et660, 0.005);
        EXPECT_NEAR(t.t60, c.t60, 0.005);
    }
    // No power or weight gives no typical car rather than a division by zero.
    EXPECT_EQ(typicalVehicle(0, 3000, false).mph, 0);
    EXPECT_EQ(typicalVehicle(500, 0, true).mph, 0);
}

TEST(AnalysisReport, HeadAndComparisonTable) {
    const AnalysisReport r = buildAnalysisReport(quarterMile(), fixtureNotes());
    ASSERT_TRUE(r.possible);
    EXPECT_EQ(r.lines[0], "Analysis Report");
    // 3000 lb divided by 500 HP gives 6, which is printed with a trailing point.
    EXPECT_EQ(r.lines[2], "  Wt/HP Ratio = 6. (corrected for weather at track)");
    // The last column is typical minus this run for times and this run minus typical for MPH. For
    // example, 1.39 - 1.45 = -.06 and 130 - 131.23 = -1.23, so a negative value means this car is
    // behind the typical car.
    EXPECT_EQ(r.lines[8], "    60   foot (sec)            1.45         1.39         -.06 sec");
    EXPECT_EQ(r.lines[9], "    660  foot (1/8 mile)       6.40         6.44          .04 sec");
    EXPECT_EQ(r.lines[10], "    1320 foot (1/4 mile)      10.50        10.12         -.38 sec");
    EXPECT_EQ(r.lines[11], "    1320 foot MPH            130.00       131.23        -1.23 MPH");
    EXPECT_TRUE(hasLine(r, "    * Advantage of This Vehicle over the Typical Vehicle (clutch)"));
    EXPECT_EQ(r.lines.back(), "End of Analysis Report");
    EXPECT_EQ(r.noteCodes.back(), "GOODDRIV");
}

TEST(AnalysisReport, RaceLengthRules) {
    AnalysisInput in = quarterMile();
    // Race length code 3 is refused outright, so no lines are built and only the fixed message
    // comes back.
    in.raceLengthCode = 3;
    const auto refused = buildAnalysisReport(in, fixtureNotes());
    EXPECT_FALSE(refused.possible);
    EXPECT_EQ(refused.message, kAnalysisNotPossible);

    // An eighth-mile run with a slow, low-revving finish: no quarter-mile rows, notes 1, 2 and 12 never.
    in = quarterMile();
    in.raceLengthCode = 1;
    in.converter = true;
    in.mph = 80;
    // A launch at 3000 RPM in a converter car is what brings on the very-low stall note that
    // follows CONVSTAL.
    in.rows = {Row{}, row(" 1", 0, 0, 3000), row(" 2", 7.1, 660, 5200)};
    const auto r = buildAnalysisReport(in, fixtureNotes());
    ASSERT_TRUE(r.possible);
    EXPECT_TRUE(std::none_of(r.lines.begin(), r.lines.end(),
                             [](const std::string& l) { return l.find("1320") != std::string::npos; }));
    for (const char* never : {"MPHLO", "MPHLOGS", "AUTOMPH"})
        EXPECT_TRUE(std::find(r.noteCodes.begin(), r.noteCodes.end(), never) == r.noteCodes.end()) << never;
    EXPECT_EQ(std::count(r.noteCodes.begin(), r.noteCodes.end(), "RPMLO"), 1);
    EXPECT_TRUE(hasLine(r, "    * Advantage of This Vehicle over the Typical Vehicle (tq conv)"));
    // The converter path: stall note with the launch RPM, then straight to the power notes.
    EXPECT_EQ(r.noteCodes[0], "CONVSTAL");
    EXPECT_EQ(r.noteCodes[1], "CSTALVLO");
}

TEST(AnalysisReport, ClutchSlipAndBogNotes) {
    struct Case {
        bool tractionLimited;
        bool slicks;
        const char* follow;
    };
    for (const Case& c :
         {Case{false, false, "CLUTCH"}, Case{true, true, "OPTCLTCH.1"}, Case{true, false, "OPTCLTCH.2"}}) {
        AnalysisInput in = quarterMile();
        in.clutchSlipS = 0.30 * in.etS;
        in.tractionLimited = c.tractionLimited;
        in.slicks = c.slicks;
        const auto r = buildAnalysisReport(in, fixtureNotes());
        const auto at = std::find(r.noteCodes.begin(), r.noteCodes.end(), "CLSLPHI");
        ASSERT_NE(at, r.noteCodes.end());
        EXPECT_EQ(*(at + 1), c.follow);
        // The fields join as "  value", then the slip percentage " 30" (from 0.30 of ET), then "
        // units", then the severity word "Very ", then "is".
        EXPECT_TRUE(hasLine(r, "  value 30 units Very is")) << c.follow;
    }
    AnalysisInput in = quarterMile();
    // 0.7 × 5000 = 3500 RPM in second gear, low enough to pick BOG2NOPT and the word "Very".
    in.lowestRpm = 0.7 * in.rpmAtPeakTorque;
    in.lowestRpmGear = 2;
    const auto r = buildAnalysisReport(
        in, fixtureNotes({{"BOG2NOPT", {"* bog", "  RPM fell to", " in gear ", ", which is", "low."}}}));
    EXPECT_TRUE(std::find(r.noteCodes.begin(), r.noteCodes.end(), "BOG2NOPT") != r.noteCodes.end());
    EXPECT_TRUE(hasLine(r, "  RPM fell to 3500 in gear 2, which is Very low."));
}

TEST(AnalysisReport, PagesNeverSplitANote) {
    AnalysisInput in = quarterMile();
    in.clutchSlipS = 0.5 * in.etS;
    in.lowestRpm = 2000;
    in.mph = 100;
    // Every note is 20 lines tall, so the many notes this slow, slipping run gets cannot all fit
    // on one page.
    const auto r = buildAnalysisReport(in, [](const std::string& code) {
        std::vector<std::string> tall(20, "line");
        tall[0] = "* " + code;
        return std::optional(tall);
    });
    ASSERT_GE(r.pageCount(), 2);
    // Each page starts where a note starts and holds fewer than 55 lines: no note straddles a page.
    for (size_t p = 1; p < r.pageStarts.size(); ++p) {
        EXPECT_EQ(r.lines[static_cast<size_t>(r.pageStarts[p])].substr(0, 2), "* ");
        const int end = p + 1 < r.pageStarts.size() ? r.pageStarts[p + 1] : static_cast<int>(r.lines.size());
        EXPECT_LT(end - r.pageStarts[p], 55 + 8);
    }
    // Columns 0 to 61 hold the left text, and the time and the page count start at column 62.
    const auto head = analysisPageHeader("Launchwise Pro v2.0", "CAR.VEH", "03-07-2026", "2:05:09 pm", 2, 2);
    EXPECT_EQ(head[2].substr(0, 15), "Analysis Report");
    EXPECT_EQ(head[2].substr(62), "Page 2 of 2");
    EXPECT_EQ(head[1].substr(62), "Time: 2:05:09 pm");
    const auto doc =
        analysisPrintout(r, {540, 720}, "Launchwise Pro v2.0", "CAR.VEH", "03-07-2026", "2:05:09 pm");
    // The printout has exactly one page for each page the report counted.
    ASSERT_EQ(static_cast<int>(doc.pages.size()), r.pageCount());
    EXPECT_NE(doc.pages[0].texts()[2].find("Page 1 of " + std::to_string(r.pageCount())), std::string::npos);
}

TEST(AnalysisReport, SteeringWarningMissingFilesAndLongFiles) {
    // The steering words grow stronger as the weight falls: 25 gives "Somewhat", 15 gives "Very",
    // 5 gives "EXTREMELY", and 30 gives no word.
    EXPECT_EQ(steeringWord(25), "Somewhat ");
    EXPECT_EQ(steeringWord(15), "Very ");
    EXPECT_EQ(steeringWord(5), "EXTREMELY ");
    EXPECT_EQ(steeringWord(30), "");
    AnalysisInput in = quarterMile();
    in.rows.back()[sim::kColSteeringWt] = " 25";
    // Every note file is missing here, yet the report still builds, keeps its steering warning and
    // fits on one page.
    const auto r = buildAnalysisReport(in, [](const std::string&) { return std::nullopt; });
    EXPECT_TRUE(hasLine(r, "Somewhat Steering Weight (weight of front wheels or 'Str Wt') is "));
    EXPECT_EQ(r.pageCount(), 1);

    std::vector<std::string> lines;
    // Each line is a quoted field followed by a comma, the form the note files use.
    for (int i = 0; i < 40; ++i)
        lines.push_back("\"field " + std::to_string(i) + "\",");
    const auto fields = parseNoteFields(lines);
    // Only the first 30 fields are kept, with their quotes and commas removed.
    ASSERT_EQ(fields.size(), 30u);
    EXPECT_EQ(fields[29], "field 29");
}

TEST(AnalysisReport, DeliveredNotesReadAsSentences) {
    test::TempDir dir;
    const auto folder = std::filesystem::path(LW_SOURCE_DATA_DIR);
    const auto reader = noteFolderReader(folder);
    for (const char* code :
         {"MPHLOGS",    "MPHLO",      "AUTOMPH", "CONVSTAL", "CSTALLO",  "CSTALVLO", "CLSLPHI",
          "OPTCLTCH.1", "OPTCLTCH.2", "CLUTCH",  "BOG1OPT",  "BOG1NOPT", "BOG2OPT",  "BOG2NOPT",
          "LMTSLPHI",   "QKSHFT",     "TRSLPHI", "RPMLO",    "SHIFTRPM", "GOODDRIV"})
        EXPECT_TRUE(reader(code).has_value()) << code;
    // Reads the delivered CLSLPHI file from the real data folder rather than from the fixture
    // reader.
    const auto fields = *reader("CLSLPHI");
    const auto lines = noteLines({"CLSLPHI", " 30", std::nullopt, 1, true}, fields);
    EXPECT_EQ(lines[1], "  The clutch slipped for about 30% of the run, which is Very high.");
    for (const auto& l : lines)
        EXPECT_LE(l.size(), 80u);
    const auto notice = readNotice(folder, "ANLSWARN", 10);
    EXPECT_FALSE(notice.caption.empty());
    EXPECT_EQ(notice.lines.size(), 8u);
    EXPECT_TRUE(notice.okShown);
    EXPECT_EQ(notice.heightTwips, 160 * 7 + 160 + 645 + 540);
}
