/*
 * Tests EngineEditor against a Session and a scripted prompter that records each message and
 * answers from queued replies. The fixture builds the editor lazily, so each test can set specs
 * before load() reads them. setRow fills cells without checks, while editCell applies limits,
 * completes the row from two values, rounds, asks about breaking a named example and marks the
 * specs changed. Later tests cover sorting and clean-up, scaling HP, switching the power method,
 * clearing, erasing the engine and the checks on OK and on leaving a peak box.
 */
#include "app/engine_editor.h"

#include <gtest/gtest.h>

#include "app/session.h"
#include "base/prompter.h"
#include "spec/catalogue.h"
#include "spec/power_curve_editor.h"
#include "support/test_support.h"

namespace lw::spec {
namespace {

using base::Answer;
constexpr char kCr = base::kCr;

class EditorTest : public ::testing::Test {
protected:
    // Method 2 enables only the full curve grid (see EnablingRuleByEffectiveMethod), so a default
    // editor works on the grid.
    EditorTest() {
        session.programFolder = test::deliveredData();
        session.specs.set(kEngineMethod, "2");
    }
    app::EngineEditor& editor() {
        // Built on first use so the constructor and load() see whatever the test put in session
        // first. A later change to session.specs needs a fresh editor, as in the peak-HP-only part
        // of ReduceHp.
        if (!m_editor) {
            m_editor = std::make_unique<app::EngineEditor>(session, prompter);
            m_editor->load();
        }
        return *m_editor;
    }
    // Types a whole row the way a user does: each cell in turn, leaving it.
    void typeRow(int row, const std::string& rpm, const std::string& tq, const std::string& hp = "") {
        if (!rpm.empty()) editor().editCell(row, 0, rpm, editor().cell(row, 0));
        if (!tq.empty()) editor().editCell(row, 1, tq, editor().cell(row, 1));
        if (!hp.empty()) editor().editCell(row, 2, hp, editor().cell(row, 2));
    }
    // Writes text directly, with no limit check, completion or prompt, to arrange a grid.
    void setRow(int row, const std::string& rpm, const std::string& tq, const std::string& hp) {
        editor().setCellText(row, 0, rpm);
        editor().setCellText(row, 1, tq);
        editor().setCellText(row, 2, hp);
    }
    // Returns a copy of the row, so later edits do not change what a test already read.
    std::array<std::string, 3> row(int r) { return editor().grid()[static_cast<size_t>(r)]; }

    app::Session session;
    test::ScriptedPrompter prompter;

private:
    std::unique_ptr<app::EngineEditor> m_editor;
};

// ---- Cell edits ----

TEST_F(EditorTest, CellEntryCompletesTheRowFromTheOtherTwoValues) {
    struct Case {
        const char* what;
        int firstColumn;
        std::string first;
        int secondColumn;
        std::string second;
        std::array<std::string, 3> expected;
    };
    // The expected values agree with HP = torque x RPM / 5252, rounded. 6000 x 500 / 5252 = 571.2
    // gives 571, 80 x 5252 / 2000 = 210.1 gives 210 torque, and 571 x 5252 / 500 = 5997.8 gives
    // 5998 RPM. 1000 x 50 / 5252 = 9.52 stays 9.5 because it is under 100.
    const std::vector<Case> cases{
        {"RPM then torque", 0, "6000", 1, "500", {"6000", "500", "571"}},
        {"RPM then HP", 0, "2000", 2, "80", {"2000", "210", "80"}},
        {"torque then RPM", 1, "500", 0, "6000", {"6000", "500", "571"}},
        {"HP then torque: RPM solved", 2, "571", 1, "500", {"5998", "500", "571"}},
        {"torque then HP: RPM solved", 1, "210", 2, "80", {"2001", "210", "80"}},
        {"small values keep one decimal", 0, "1000", 1, "50", {"1000", "50", "9.5"}},
    };
    for (const auto& c : cases) {
        // The curve table and editor are rebuilt each case, so one case's row cannot feed the next
        // case's completion.
        session.curveTable.clear();
        app::EngineEditor ed(session, prompter);
        ed.load();
        ed.editCell(3, c.firstColumn, c.first, "");
        auto res = ed.editCell(3, c.secondColumn, c.second, ed.cell(3, c.secondColumn));
        EXPECT_TRUE(res.accepted) << c.what;
        EXPECT_EQ(ed.grid()[3], c.expected) << c.what;
    }
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(EditorTest, RoundsRpmAlwaysAndTorqueOrHpOnlyAbove100) {
    struct Case {
        int column;
        std::string typed;
        std::string shown;
    };
    // 55.5 and 99.94 keep their decimals, while 155.5 becomes 156 and 100.4 becomes 100. RPM is
    // rounded to a whole number at any size.
    for (const Case& c : std::vector<Case>{{1, "55.5", "55.5"},
                                           {1, "155.5", "156"},
                                           {1, "100.4", "100"},
                                           {2, "99.94", "99.94"},
                                           {0, "3499.5", "3500"},
                                           {0, "2500.4", "2500"}}) {
        // Row 0 is blanked first so the single typed value has nothing to complete the row from.
        editor().setCellText(0, 0, "");
        editor().setCellText(0, 1, "");
        editor().setCellText(0, 2, "");
        editor().editCell(0, c.column, c.typed, "");
        EXPECT_EQ(editor().cell(0, c.column), c.shown) << c.typed;
    }
}

TEST_F(EditorTest, OutOfLimitValueIsRefusedWithTheExactWarningAndTheOldTextComesBack) {
    setRow(2, "3000", "400", "228");
    // Each refusal shows the limits in a Warning box and restores the old text passed in: RPM 500
    // to 30000, torque and HP 1 to 6000. After three refusals the row is unchanged and
    // specsChanged is still false.
    auto res = editor().editCell(2, 0, "450", "3000");
    EXPECT_FALSE(res.accepted);
    EXPECT_EQ(editor().cell(2, 0), "3000");
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Warning");
    EXPECT_EQ(prompter.asked()[0].icon, base::Icon::Warning);
    EXPECT_EQ(prompter.asked()[0].text, "RPM = 450.  This value must be between  500 and  30000 .");

    prompter.clear();
    editor().editCell(2, 1, "6001", "400");
    EXPECT_EQ(prompter.asked().at(0).text, "Torque = 6001.  This value must be between  1 and  6000 .");
    EXPECT_EQ(editor().cell(2, 1), "400");
    prompter.clear();
    editor().editCell(2, 2, ".5", "228");
    EXPECT_EQ(prompter.asked().at(0).text, "HP = .5.  This value must be between  1 and  6000 .");
    EXPECT_EQ(row(2), (std::array<std::string, 3>{"3000", "400", "228"}));
    EXPECT_FALSE(session.specsChanged);
}

TEST_F(EditorTest, ClearingTorqueOrHpEmptiesBothButClearingRpmOnlyItself) {
    setRow(0, "3000", "400", "228");
    setRow(1, "4000", "420", "320");
    // A blank HP empties torque too. A blank RPM, here a single space, leaves torque and HP in
    // place.
    editor().editCell(0, 2, "", "228");
    EXPECT_EQ(row(0), (std::array<std::string, 3>{"3000", "", ""}));
    editor().editCell(1, 0, " ", "4000");
    EXPECT_EQ(row(1), (std::array<std::string, 3>{"", "420", "320"}));
    EXPECT_TRUE(session.specsChanged);
}

TEST_F(EditorTest, EditingANamedExampleCurveAsksAndNoPutsTheOldTextBack) {
    // Method 4 with an example name marks the grid as a named example, so an edit first asks
    // whether to break that link.
    session.specs.set(kEngineMethod, "4");
    session.specs.set(kEngineExampleName, "BB 454");
    session.specs.set(kEngineExampleMethod, "2");
    setRow(0, "3000", "400", "228");
    prompter.push(Answer::No);
    auto res = editor().editCell(0, 1, "410", "400");
    EXPECT_FALSE(res.accepted);
    EXPECT_EQ(editor().cell(0, 1), "400");
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Change these Example Specs?");
    EXPECT_EQ(prompter.asked()[0].text,
              std::string("Changing this value means these specs no longer match:") + kCr + kCr +
                  "    BB 454" + kCr + kCr + "Change this spec anyway?");
    EXPECT_EQ(editor().methodIndex(), kMethodNamedExample);

    // The same value typed again is no change and asks nothing.
    prompter.clear();
    // Values are compared as numbers, so 400.0 against 400 is no change.
    editor().editCell(0, 1, "400.0", "400");
    EXPECT_TRUE(prompter.asked().empty());

    // After Yes, HP follows the new torque: 410 x 3000 / 5252 = 234.2 gives 234. The example name
    // and method are cleared, and the method becomes the full curve.
    prompter.push(Answer::Yes);
    res = editor().editCell(0, 1, "410", "400");
    EXPECT_TRUE(res.accepted);
    EXPECT_EQ(row(0), (std::array<std::string, 3>{"3000", "410", "234"}));
    EXPECT_EQ(session.specs.get(kEngineExampleName), "");
    EXPECT_EQ(session.specs.get(kEngineExampleMethod), "");
    EXPECT_EQ(editor().methodIndex(), kMethodFullCurve);
}

// ---- Sort and clean-up ----

TEST_F(EditorTest, SortKeepsCompleteRowsInRisingRpmWithEqualRpmsReversed) {
    // Only rows with RPM, torque and HP all filled and a non-zero RPM survive. They are packed to
    // the top in rising RPM, with the two 4000 rows swapped so the later one comes first, and
    // every row below is blank.
    setRow(0, "5000", "400", "381");
    setRow(1, "3000", "350", "200");
    setRow(3, "4000", "380", "289");
    setRow(4, "4500", "390", "");    // torque but no HP: dropped
    setRow(5, "4000", "381", "290"); // equal RPM, later row: comes first
    setRow(6, "0", "300", "100");
    editor().sortTable();
    EXPECT_EQ(row(0), (std::array<std::string, 3>{"3000", "350", "200"}));
    EXPECT_EQ(row(1), (std::array<std::string, 3>{"4000", "381", "290"}));
    EXPECT_EQ(row(2), (std::array<std::string, 3>{"4000", "380", "289"}));
    EXPECT_EQ(row(3), (std::array<std::string, 3>{"5000", "400", "381"}));
    for (int r = 4; r < kCurveRows; ++r)
        EXPECT_EQ(row(r), (std::array<std::string, 3>{"", "", ""})) << r;
}

TEST_F(EditorTest, CleanUpQuestionOnlyForGapsZerosAndFallingRpm) {
    struct Case {
        const char* what;
        std::vector<std::array<std::string, 3>> rows;
        bool asks;
    };
    // A falling RPM matters only when another row follows it, and a last row holding just its RPM
    // is not flagged. Blanks or missing values above the last row are flagged, and so is a typed
    // zero, even in the last row.
    const std::vector<Case> cases{
        {"empty table", {}, false},
        {"two rising rows", {{"3000", "350", "200"}, {"4000", "380", "289"}}, false},
        {"two rows, second lower, nothing below", {{"4000", "380", "289"}, {"3000", "350", "200"}}, false},
        {"second lower with a third row below",
         {{"4000", "380", "289"}, {"3000", "350", "200"}, {"5000", "400", "381"}},
         true},
        {"blank row above the last", {{"3000", "350", "200"}, {"", "", ""}, {"5000", "400", "381"}}, true},
        {"a zero typed in the last row", {{"3000", "350", "200"}, {"4000", "0", "289"}}, true},
        {"last row with its RPM only", {{"3000", "350", "200"}, {"4000", "", ""}}, false},
        {"missing HP above the last row", {{"3000", "350", ""}, {"4000", "380", "289"}}, true},
    };
    for (const auto& c : cases) {
        // A fresh editor per case keeps earlier cases' rows out of the check.
        app::EngineEditor ed(session, prompter);
        ed.load();
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (int col = 0; col < 3; ++col)
                ed.setCellText(static_cast<int>(r), col, c.rows[r][static_cast<size_t>(col)]);
        EXPECT_EQ(ed.needsCleanUp(), c.asks) << c.what;
    }
}

TEST_F(EditorTest, CloseBoxAsksTheCleanUpQuestionAndYesSorts) {
    setRow(0, "4000", "380", "289");
    setRow(1, "3000", "350", "200");
    setRow(2, "5000", "400", "381");
    // Yes accepts the clean-up, which sorts 4000, 3000, 5000 into rising order. The question
    // defaults to the second button.
    prompter.push(Answer::Yes);
    editor().closeBoxCleanUp();
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Clean Up Power Curve?");
    EXPECT_EQ(prompter.asked()[0].text,
              "Do you want the program to 'clean up' the Engine Power Curve table?");
    EXPECT_EQ(prompter.asked()[0].icon, base::Icon::Question);
    EXPECT_EQ(prompter.asked()[0].defaultButton, 2);
    EXPECT_EQ(editor().cell(0, 0), "3000");
    EXPECT_EQ(editor().cell(2, 0), "5000");

    // With a peak method the table is off and nothing is asked.
    prompter.clear();
    // The switch to peak HP may show a left-over message, so prompts are cleared again before
    // closing.
    setRow(3, "100", "", "");
    editor().changeMethod(kMethodPeakHp);
    prompter.clear();
    editor().closeBoxCleanUp();
    EXPECT_TRUE(prompter.asked().empty());
}

// ---- Add and Reduce HP ----

TEST_F(EditorTest, AddHpRefusesOver40AndScalesBy1125) {
    setRow(0, "4000", "420", "320");
    setRow(1, "6000", "", "80");
    // 41 is refused and asked again. 12.5 scales HP by 1.125 and recomputes torque from the new
    // HP, even where torque was blank.
    prompter.pushInput("41");
    prompter.pushInput("12.5");
    EXPECT_TRUE(editor().scalePower(true));
    ASSERT_EQ(prompter.asked().size(), 3u);
    EXPECT_EQ(prompter.asked()[0].title, "% Increase in HP");
    EXPECT_EQ(
        prompter.asked()[0].text,
        std::string("What is the % increase in HP you want to add (from 0% to 40%) ?") + kCr + kCr +
            "If you are not sure of this feature, then you may want to click Cancel and save these engine "
            "settings so you can easily return to them before doing this.)");
    EXPECT_EQ(prompter.asked()[1].text, "The percent (%) must be between 0 and 40.  Try again.");
    // 320 x 1.125 = 360; torque from the new HP.  80 x 1.125 = 90 (one decimal below 100).
    EXPECT_EQ(editor().cell(0, 2), "360");
    // 360 x 5252 / 4000 = 472.7 gives 473, and 90 x 5252 / 6000 = 78.78 gives 78.8, keeping one
    // decimal.
    EXPECT_EQ(editor().cell(0, 1), "473");
    EXPECT_EQ(editor().cell(1, 2), "90");
    EXPECT_EQ(editor().cell(1, 1), "78.8");
}

TEST_F(EditorTest, ReduceHpOnPeakFiguresAndCancelChangesNothing) {
    session.specs.set(kEngineMethod, "1");
    session.specs.set(kEnginePeakTorque, "400");
    session.specs.set(kEnginePeakHp, "350");
    // An empty answer cancels: scalePower returns false, and neither the box nor specsChanged
    // moves.
    prompter.pushInput("");
    EXPECT_FALSE(editor().scalePower(false));
    EXPECT_EQ(editor().box(4), "350");
    EXPECT_FALSE(session.specsChanged);

    // A 10% cut applies to both peak boxes: 400 becomes 360 and 350 becomes 315.
    prompter.pushInput("10");
    EXPECT_TRUE(editor().scalePower(false));
    EXPECT_EQ(prompter.asked().back().title, "% Reduction in HP");
    EXPECT_EQ(editor().box(2), "360");
    EXPECT_EQ(editor().box(4), "315");

    // Peak HP only: the torque box is off and stays.
    session.specs.set(kEngineMethod, "0");
    app::EngineEditor ed(session, prompter);
    ed.load();
    prompter.pushInput("20");
    // 20% on 350 gives 420.
    ed.scalePower(true);
    EXPECT_EQ(ed.box(2), "400");
    EXPECT_EQ(ed.box(4), "420");
}

// ---- Method list, Clear, New, OK ----

TEST_F(EditorTest, MethodChangesShowTheLeftOverMessagesAndBreakTheLink) {
    // Moving from the curve to peak figures, or back, warns that the newly active specs are left
    // over. Going from peak torque and HP to peak HP alone says nothing.
    editor().changeMethod(kMethodPeakTorqueAndHp);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(
        prompter.asked()[0].text,
        "The Torque and HP specs which will now be activated are not related to the Full Power Curve which "
        "will now be deactivated.  They are simply 'left over' from the last time these specs were set.");
    prompter.clear();
    editor().changeMethod(kMethodPeakHp);
    EXPECT_TRUE(prompter.asked().empty());
    editor().changeMethod(kMethodFullCurve);
    EXPECT_EQ(
        prompter.asked().at(0).text,
        "The Full Power Curve specs which will now be activated are not related to the Peak Torque and Peak "
        "HP specs which will now be deactivated.  They are simply 'left over' from the last time these "
        "specs were set.");

    // A named example whose own method is 2 makes the effective method 2. Leaving it gives the
    // HP-specific warning and clears the example name.
    editor().setNamedExample("Turbo 2.0", 2);
    EXPECT_EQ(editor().effectiveMethod(), 2);
    EXPECT_TRUE(editor().enabling().fullCurve);
    prompter.clear();
    editor().changeMethod(kMethodPeakHp);
    EXPECT_EQ(prompter.asked().at(0).text.substr(0, 21), "The HP specs which wi");
    EXPECT_EQ(session.specs.get(kEngineExampleName), "");
    EXPECT_EQ(editor().methodIndex(), kMethodPeakHp);

    // Pick an example: the list stays where it was.
    EXPECT_FALSE(editor().changeMethod(kMethodPickExample));
    EXPECT_EQ(editor().methodIndex(), kMethodPeakHp);
}

TEST_F(EditorTest, EnablingRuleByEffectiveMethod) {
    struct Case {
        int m;
        bool torque, hp, curve;
    };
    // Method 0 enables peak HP only, method 1 both peak boxes and method 2 only the curve grid.
    for (const Case& c :
         std::vector<Case>{{0, false, true, false}, {1, true, true, false}, {2, false, false, true}}) {
        const EngineEnabling e = engineEnabling(c.m);
        EXPECT_EQ(e.peakTorque, c.torque) << c.m;
        EXPECT_EQ(e.peakHp, c.hp) << c.m;
        EXPECT_EQ(e.fullCurve, c.curve) << c.m;
    }
}

TEST_F(EditorTest, ClearAsksAndNamesTheExample) {
    session.specs.set(kEngineMethod, "4");
    session.specs.set(kEngineExampleName, "Sport Bike 1000");
    session.specs.set(kEngineExampleMethod, "2");
    setRow(0, "4000", "420", "320");
    // No keeps the grid. The question names the example the erase would break.
    prompter.push(Answer::No);
    EXPECT_FALSE(editor().clearTable());
    EXPECT_EQ(editor().cell(0, 0), "4000");
    EXPECT_EQ(prompter.asked()[0].text,
              std::string("Erase all RPM, Torque and HP entries?") + kCr + kCr +
                  "(Erasing the curve means these specs no longer match:  Sport Bike "
                  "1000)");
    // Yes empties the grid, sets the full curve method and drops the example name.
    prompter.push(Answer::Yes);
    EXPECT_TRUE(editor().clearTable());
    EXPECT_EQ(editor().cell(0, 0), "");
    EXPECT_EQ(editor().methodIndex(), kMethodFullCurve);
    EXPECT_EQ(session.specs.get(kEngineExampleName), "");
}

TEST_F(EditorTest, NewErasesTheEngineButKeepsOtherMenus) {
    session.specs.set(kEngineDisplacement, "350");
    session.specs.set(kNitrousSystem, "2");
    session.specs.set(kStop1Start, "1.5");
    session.specs.set(kMenuTransmission, 12, "2.48");
    session.curveTable.setCell(0, 0, "4000");
    session.current.engineComment = "old";
    session.current.engineFile = "SB350";
    // Cancel returns false with nothing erased.
    prompter.push(Answer::Cancel);
    EXPECT_FALSE(editor().newEngine());
    EXPECT_EQ(session.specs.get(kEngineDisplacement), "350");
    prompter.push(Answer::Yes);
    // Yes clears the engine specs, sets the nitrous system to -1, clears stop 1 start, empties the
    // curve and engine file name, and marks specs changed. The transmission value at index 12
    // stays.
    EXPECT_TRUE(editor().newEngine());
    EXPECT_EQ(prompter.asked()[0].title, "Erase All Specs");
    EXPECT_EQ(session.specs.get(kEngineDisplacement), "");
    EXPECT_EQ(session.specs.get(kNitrousSystem), "-1");
    EXPECT_EQ(session.specs.get(kStop1Start), "");
    EXPECT_EQ(session.specs.get(kMenuTransmission, 12), "2.48");
    EXPECT_EQ(session.curveTable.cell(0, 0), "");
    EXPECT_EQ(session.current.engineFile, "");
    EXPECT_EQ(editor().box(1), "");
    EXPECT_TRUE(session.specsChanged);
}

TEST_F(EditorTest, OkRefusesPeakTorqueAbovePeakHpRpmOnlyForMethod1) {
    // Method 1 with peak torque at 6000 RPM, above peak HP at 5500 RPM, is refused with a message
    // quoting both numbers.
    session.specs.set(kEngineMethod, "1");
    session.specs.set(kEngineRpmPeakTorque, "6000");
    session.specs.set(kEngineRpmPeakHp, "5500");
    EXPECT_FALSE(editor().okCheck());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Impossible RPM Combination");
    EXPECT_EQ(
        prompter.asked()[0].text,
        std::string("You have entered an 'RPM at Peak Torque' of 6000 which is higher than the 'RPM at Peak "
                    "HP' of 5500.  This is an impossible combination since Peak HP must occur at a higher "
                    "RPM than Peak Torque.") +
            kCr + kCr +
            "You must either lower the 'RPM at Peak Torque' to less than 5500 or raise the 'RPM at Peak "
            "HP' to an RPM higher than 6000.");
    // The check applies only to method 1, and equal RPMs pass.
    EXPECT_FALSE(app::EngineEditor::impossibleRpmPrompt(0, "6000", "5500"));
    EXPECT_FALSE(app::EngineEditor::impossibleRpmPrompt(1, "5500", "5500"));
}

TEST_F(EditorTest, BoxLeftOutOfHelpFileLimitsIsRefused) {
    session.specs.set(kEngineMethod, "1");
    // Box 3 holding 300 is refused on leaving and put back to the old text, 4000. A value of 4400
    // is accepted and marks the specs changed.
    editor().setBox(3, "300");
    EXPECT_FALSE(editor().leaveBox(3, "4000"));
    EXPECT_EQ(editor().box(3), "4000");
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Warning");
    editor().setBox(3, "4400");
    EXPECT_TRUE(editor().leaveBox(3, "4000"));
    EXPECT_TRUE(session.specsChanged);
}

} // namespace
} // namespace lw::spec
