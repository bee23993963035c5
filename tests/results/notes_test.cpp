/*
 * Checks judgeNotes, which reads a run trace and run totals and returns the summary, caption,
 * detail, highlight flag and beginner message. It also covers the window text and title helpers
 * and the calc command's --notes output. NotesFixture builds a short trace of gear, time and
 * engine RPM rows, with an input that trips no rule. Each case then changes one total or row to
 * cross a threshold. Thresholds are checked on both sides, with shares taken against the 10 s ET
 * and RPM limits against the torque peak.
 */
#include "results/notes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/text_number.h"
#include "cli/cli.h"
#include "support/test_support.h"

namespace lw::cli {
// Declared here so the calc command can be called directly with an argument list, a home directory
// and two output streams.
int cmdCalc(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
            std::ostream& err);
}

namespace lw::results {
namespace {

using test::cr2;

// One trace row as text: gear label, time in seconds and engine RPM.
struct Row {
    const char* gear;
    const char* time;
    const char* engineRpm;
};

// A run of 10 s with a torque peak at 4000 RPM that trips no rule until a case changes it.
struct NotesFixture {
    sim::RunTrace trace;
    NotesInput in;

    // By default, RPM starts at 4000 in gear 1 and reaches 5500 by 9.9 s. Rows are written in
    // order, and lastRow marks the final one.
    NotesFixture(std::initializer_list<Row> rows = {
                     {" 1", "0", "4000"}, {" 1", ".5", "4000"}, {" 1", "9.9", "5500"}}) {
        int r = 0;
        for (const auto& row : rows) {
            trace.rows[static_cast<size_t>(r)].text[sim::kColGear] = row.gear;
            trace.rows[static_cast<size_t>(r)].text[sim::kColTime] = row.time;
            trace.rows[static_cast<size_t>(r)].text[sim::kColEngineRpm] = row.engineRpm;
            trace.rows[static_cast<size_t>(r)].written = true;
            ++r;
        }
        trace.lastRow = r - 1;
        in.trace = &trace;
        in.etS = 10;
        in.torquePeakRpm = 4000;
        in.packedMinimumRpm = 4000 + 2 * 10000; // 4000 RPM in gear 1
        in.shiftDurationS = {0, .2, .2, .2, .2, .2, .2, .2};
    }
};

TEST(Notes, NoRuleFiring) {
    NotesFixture f;
    // With no rule firing, the caption and detail are empty, the flag is off, and the window shows
    // the fixed no-notes line.
    const Notes n = judgeNotes(f.in);
    EXPECT_EQ(n.caption, "");
    EXPECT_EQ(n.detailed, "");
    EXPECT_FALSE(n.highlighted);
    EXPECT_EQ(notesWindowText(n), "No Notes of interest for this Vehicle Combo.");
}

TEST(Notes, ClutchSlipThresholds) {
    // Slip is judged as a share of the 10 s ET. Both 1.0 s and 1.04 s give no note, 1.1 s (11 %)
    // gives High, 2.6 s (26 %) gives Very High, and 4.1 s (41 %) gives EXTREMELY High with the
    // highlight.
    struct Case {
        double slipS;
        std::string summary; // "" for no note
        bool highlighted;
    } cases[] = {
        {4.1, " EXTREMELY High Clutch Slip,  ", true},
        {2.6, " Very High Clutch Slip,  ", false},
        {2.5, " High Clutch Slip,  ", false}, // 25 % is not above 25
        {1.1, " High Clutch Slip,  ", false},
        {1.0, "", false}, // exactly 10 % gives no note
        {1.04, "", false},
    };
    for (const auto& c : cases) {
        NotesFixture f;
        f.in.totalClutchSlipS = c.slipS;
        const Notes n = judgeNotes(f.in);
        EXPECT_EQ(n.summary, "Notes Summary:  " + c.summary) << c.slipS;
        EXPECT_EQ(n.highlighted, c.highlighted) << c.slipS;
        // A converter car is never judged for clutch slip.
        f.in.converter = true;
        // Row 1 at the 4000 RPM torque peak keeps the stall check quiet, so an empty caption shows
        // the slip total was ignored.
        f.trace.rows[1].text[sim::kColEngineRpm] = "4000";
        EXPECT_EQ(judgeNotes(f.in).caption, "") << c.slipS;
    }
    NotesFixture f;
    f.in.totalClutchSlipS = 4.1;
    const Notes n = judgeNotes(f.in);
    // The caption repeats the summary with its trailing comma turned into a period, followed by a
    // pointer to the Notes details.
    EXPECT_EQ(n.caption, "Notes Summary:   EXTREMELY High Clutch Slip.  Click on Notes for more Details.");
    EXPECT_EQ(n.detailed,
              "The clutch was slipping for approximately 41% of the run, which is EXTREMELY high.  You "
              "may need higher clutch specs (more torque holding capability) or better tire traction." +
                  cr2());
    // When there is a note, the window text is the detail followed by the Analyze pointer.
    EXPECT_EQ(notesWindowText(n), n.detailed + "Click on Analyze for more details.");
}

TEST(Notes, ConverterStallIsAStrictTest) {
    struct Case {
        const char* stall;
        std::string summary;
    } cases[] = {
        {"3200", ""}, // exactly 0.8 x Tq Pk
        {"3199", "Conv Stall RPM Low,  "},
        {"2600", "Conv Stall RPM Low,  "}, // exactly 0.65 x Tq Pk
        {"2500", "Conv Stall RPM Very Low,  "},
    };
    // Row 1's engine RPM is compared with the 4000 RPM torque peak as the stall speed. Below 3200
    // (0.8 ×) is Low and below 2600 (0.65 ×) is Very Low, and both tests are strict.
    for (const auto& c : cases) {
        NotesFixture f;
        f.in.converter = true;
        f.trace.rows[1].text[sim::kColEngineRpm] = c.stall;
        EXPECT_EQ(judgeNotes(f.in).summary, "Notes Summary:  " + c.summary) << c.stall;
    }
    NotesFixture f;
    f.in.converter = true;
    f.trace.rows[1].text[sim::kColEngineRpm] = "2500";
    EXPECT_EQ(
        judgeNotes(f.in).detailed,
        "Torque Converter Stall RPM is 2500 RPM which is quite low for an engine with a Tq Pk at 4000 RPM.  "
        "Performance would likely improve with a 'looser' (higher Converter Capacity) converter." +
            cr2());
}

TEST(Notes, MinimumRpmWithItsGear) {
    NotesFixture f;
    f.in.torquePeakRpm = 6000;
    f.in.packedMinimumRpm = 34500; // gear 2, 4500 RPM
    // A 6000 RPM peak puts the bounds at 4800 (0.8 ×) and 3900 (0.65 ×). So 4500 RPM is Low, 3800
    // is Very Low, and exactly 4800 gives no note.
    Notes n = judgeNotes(f.in);
    EXPECT_EQ(n.summary, "Notes Summary:  Engine RPM Low,  ");
    EXPECT_EQ(n.detailed,
              "Engine RPM fell to 4500 RPM in Gear # 2, which is low and potentially hurting performance." +
                  cr2());
    f.in.packedMinimumRpm = 43800.4; // gear 3, 3800 RPM, below 0.65 x 6000
    n = judgeNotes(f.in);
    EXPECT_EQ(
        n.detailed,
        "Engine RPM fell to 3800 RPM in Gear # 3, which is Very low and potentially hurting performance." +
            cr2());
    f.in.packedMinimumRpm = 34800; // exactly 0.8 x Tq Pk
    EXPECT_EQ(judgeNotes(f.in).caption, "");
}

TEST(Notes, EarlyOneTwoShiftAndTireSpin) {
    // Shift row at .3 s; the first second-gear row at .5 s; the 1-2 shift takes .2 s: it started .3 s in.
    const std::initializer_list<Row> earlyRows{{" 1", "0", "4000"},
                                               {" 1", ".2", "4000"},
                                               {" 1-2", ".3", "4500"},
                                               {" 2", ".5", "4200"},
                                               {" 2", "9.9", "5500"}};
    const std::initializer_list<Row> lateRows{{" 1", "0", "4000"},
                                              {" 1", ".2", "4000"},
                                              {" 1-2", "1.3", "4500"},
                                              {" 2", "1.5", "4200"},
                                              {" 2", "9.9", "5500"}};
    struct Case {
        const char* what;
        std::initializer_list<Row> rows;
        double spinS;
        std::string summary;
        bool highlighted;
    } cases[] = {
        {"early shift", earlyRows, .5, "Tire Traction Very Low,  ", true},
        {"no spin, no shift test", earlyRows, 0, "", false},
        {"late shift, 30 %", lateRows, 3, "Tire Spin Very High,  ", true},
        {"late shift, 15 %", lateRows, 1.5, "Tire Spin High,  ", false},
        {"late shift, 10 %", lateRows, 1, "", false},
        {"never leaves first gear",
         {{" 1", "0", "4000"}, {" 1", ".2", "4000"}, {" 1", "9.9", "5500"}},
         1.5,
         "Tire Spin High,  ",
         false},
    };
    // Spin is a share of the 10 s ET: 3 s (30 %) is Very High and highlighted, 1.5 s (15 %) is
    // High, and 1 s (10 %) gives nothing. With .5 s of spin, the early 1-2 shift produces a Tire
    // Traction Very Low note instead. With no spin, the shift gives no note.
    for (const auto& c : cases) {
        NotesFixture f(c.rows);
        f.in.totalTireSpinS = c.spinS;
        const Notes n = judgeNotes(f.in);
        EXPECT_EQ(n.summary, "Notes Summary:  " + c.summary) << c.what;
        EXPECT_EQ(n.highlighted, c.highlighted) << c.what;
    }
    NotesFixture f(earlyRows);
    f.in.totalTireSpinS = .5;
    const Notes n = judgeNotes(f.in);
    EXPECT_DOUBLE_EQ(n.earlyShiftStartS, .3);
    // The detail prints the early shift start with two decimals and no leading zero, as .30.
    EXPECT_EQ(n.detailed,
              "The tires were spinning so much the 1-2 shift occured .30 seconds into the run, which is "
              "hurting performance.  Performance will improve by increasing Traction Factor, increasing "
              "Tread Width or going to a Drag Slick Construction in the Wheel/Tire specs menu." +
                  cr2());
    NotesFixture g(lateRows);
    g.in.totalTireSpinS = 12; // more than the ET: capped at 100 %
    const Notes m = judgeNotes(g.in);
    EXPECT_EQ(m.tireSpinPct, 100);
    // The late shift starts 1.5 − .2 = 1.3 s in, so no early shift is recorded and the start stays
    // 0.
    EXPECT_EQ(m.earlyShiftStartS, 0);
    EXPECT_NE(m.detailed.find("The tires were spinning for 100% of the run, which is Very high and hurting"),
              std::string::npos);
}

TEST(Notes, PowerLimitedAndTheBeginnerMessageOnce) {
    NotesFixture f;
    f.in.powerLimited = true;
    f.in.beginner = true;
    f.in.totalTractionLimitedS = 3; // 30 %
    f.in.totalTireSpinS = 5;        // not judged while power is limited
    // While power is limited, the traction-limited total is judged and spin is not. Here 30 %
    // gives Tire Traction Very Low with the highlight, and for a beginner the helper state moves
    // from 0 to 1 along with the message.
    Notes n = judgeNotes(f.in);
    EXPECT_EQ(n.summary, "Notes Summary:  Tire Traction Very Low,  ");
    EXPECT_TRUE(n.highlighted);
    EXPECT_EQ(n.beginnerHelpState, 1);
    EXPECT_EQ(n.beginnerMessage, "Important:  Engine Power is being limited for 30% of the run (see % Thrt "
                                 "column at right) because tire "
                                 "traction is Very Low, producing Very Bad (high) ETs." +
                                     cr2() +
                                     "Increase Tire Traction Factor, specify Drag Slicks, etc in the "
                                     "Wheel/Tire Specs menu to correct this "
                                     "problem.  Also notice the Notes Summary at the top of this screen, "
                                     "click on Notes or Analyze for "
                                     "more information.");
    EXPECT_EQ(n.detailed,
              "Engine Power had to be limited to the tires (to prevent tire spin) for 30% of the run, "
              "which is Very high and hurting performance.  Performance will improve by increasing "
              "Traction Factor, increasing Tread Width or going to a Drag Slick Construction in the "
              "Wheel/Tire specs menu." +
                  cr2());
    // Shown once for this run: a refill does not ask again.
    f.in.beginnerHelpState = 2;
    n = judgeNotes(f.in);
    EXPECT_EQ(n.beginnerHelpState, 2);
    EXPECT_EQ(n.beginnerMessage, "");
    // Not a beginner: the note without the message; 20 % gives the plain word, no highlight.
    f.in.beginner = false;
    f.in.beginnerHelpState = 0;
    f.in.totalTractionLimitedS = 2;
    n = judgeNotes(f.in);
    EXPECT_EQ(n.summary, "Notes Summary:  Tire Traction Low,  ");
    EXPECT_FALSE(n.highlighted);
    EXPECT_EQ(n.beginnerHelpState, 0);
}

TEST(Notes, SeveralNotesJoinInRuleOrder) {
    NotesFixture f;
    f.in.totalClutchSlipS = 3;
    f.in.torquePeakRpm = 6000;
    f.in.packedMinimumRpm = 34500;
    // Notes join in rule order, clutch slip before engine RPM, and only the last one ends with a
    // period in the caption.
    const Notes n = judgeNotes(f.in);
    EXPECT_EQ(n.caption,
              "Notes Summary:   Very High Clutch Slip,  Engine RPM Low.  Click on Notes for more Details.");
    // The title pads the label to a fixed layout, with 30 spaces before it and 61 after.
    const std::string expected = std::string(30, ' ').append("Notes on Calculations").append(61, ' ');
    EXPECT_EQ(notesWindowTitle(), expected);
}

TEST(Notes, CalcCommandPrintsTheNotesAfterTheTimeSlip) {
    // Each delivered example vehicle runs through the calc command with --notes in a fresh home
    // directory.
    for (const char* vehicle : {"MUSCLE70", "BRACKET", "V8AUTO"}) {
        test::TempDir home;
        std::ostringstream out, err;
        const std::string file = (test::deliveredData() / "LWPFiles" / "EXAMPLES" / vehicle).string();
        ASSERT_EQ(cli::cmdCalc({file, "--notes"}, home.path().string(), out, err), cli::kExitOk) << err.str();
        const std::string s = out.str();
        const size_t summary = s.find("\nNotes Summary:  ");
        // Output with no notes must hold the no-notes line. Otherwise, a blank line follows the
        // caption, the output ends with the Analyze pointer, and no carriage return reaches the
        // output.
        if (summary == std::string::npos) {
            EXPECT_NE(s.find("\nNo Notes of interest for this Vehicle Combo.\n"), std::string::npos) << s;
        } else {
            EXPECT_NE(s.find(".  Click on Notes for more Details.\n\n", summary), std::string::npos) << s;
            EXPECT_EQ(s.substr(s.size() - 35), "Click on Analyze for more details.\n") << s;
            EXPECT_EQ(s.find('\r'), std::string::npos);
        }
    }
    test::TempDir home;
    std::ostringstream out, err;
    // Combining --notes with --json is rejected as a usage error.
    EXPECT_EQ(cli::cmdCalc({"X", "--notes", "--json"}, home.path().string(), out, err), cli::kExitUsage);
}

} // namespace
} // namespace lw::results
