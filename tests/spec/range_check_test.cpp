/*
 * Checks the range check run on a typed spec value. checkTextSpec reads the box text leniently,
 * rounds it for integer specs and compares it with the spec's limits. It returns the text to store
 * and, only when the value is out of range, a warning prompt. resolveRangeCheck turns the answer
 * to that prompt into what happens to the box. runRangeCheck adds a question before a value in a
 * linked example group is changed, and on Yes it breaks the link through the table's name, flag
 * and choice cells.
 */
#include "spec/range_check.h"

#include <gtest/gtest.h>

#include "base/prompter.h"
#include "spec/catalogue.h"
#include "support/test_support.h"

namespace lw::spec {
namespace {

// Builds a check for one spec with a fixed name, so prompt texts can be compared whole. The entry
// text is the value put back when a change is refused.
RangeCheckInput input(std::string box, std::string entry, float max, float min, bool integer = false) {
    RangeCheckInput in;
    in.boxText = std::move(box);
    in.entryText = std::move(entry);
    in.name = "Engine Size, cubic inches";
    in.maximum = max;
    in.minimum = min;
    in.integer = integer;
    return in;
}

TEST(RangeCheck, ValuesStoredAndRefused) {
    struct Case {
        const char* what;
        const char* box;
        float max, min;
        bool integer;
        RangeOutcome outcome;
        const char* text;
    };
    // A maximum just above 500 lets whole values up to 500 pass; 500.4 is rounded to 500 first and
    // so is accepted.
    const float k500i = 500.001f;
    std::vector<Case> cases{
        {"integer spec rounds", "12.6", k500i, 0, true, RangeOutcome::Accepted, "13"},
        {"integer spec rounds half up", "-2.5", k500i, -10, true, RangeOutcome::Accepted, "-2"},
        {"no leading zero", "0.25", 1, 0, false, RangeOutcome::Accepted, ".25"},
        {"lenient value", "  3400rpm", 9000, 0, false, RangeOutcome::Accepted, "3400"},
        {"typed .05 passes a single .05 minimum", ".05", 1, 0.05f, false, RangeOutcome::Accepted, ".05"},
        {"typed 0.3 passes a single 0.3 maximum", "0.3", 0.3f, 0, false, RangeOutcome::Accepted, ".3"},
        {"above the maximum", "600", k500i, 0, true, RangeOutcome::OutOfRange, "600"},
        {"below the minimum", ".04", 1, 0.05f, false, RangeOutcome::OutOfRange, ".04"},
        {"integer 500.4 rounds into range", "500.4", k500i, 0, true, RangeOutcome::Accepted, "500"},
        {"text that is no number reads 0", "abc", 10, 1, false, RangeOutcome::OutOfRange, "0"},
        {"missing help file: both limits 0", "1", 0, 0, false, RangeOutcome::OutOfRange, "1"},
        {"empty box is not checked", "", 10, 1, false, RangeOutcome::NotChecked, ""},
    };
    // A prompt comes back exactly for out-of-range results. Stored text drops a leading zero, -2.5
    // rounds up to -2, and typed limits such as .05 pass against the float limit. Unreadable text
    // reads 0 and is then refused against a minimum of 1, and limits that are both 0 refuse 1.
    for (const auto& c : cases) {
        RangeCheckResult r = checkTextSpec(input(c.box, "5", c.max, c.min, c.integer));
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_EQ(r.prompt.has_value(), c.outcome == RangeOutcome::OutOfRange) << c.what;
    }
}

TEST(RangeCheck, WarningNamesTheWholeMaximumOfAnIntegerSpec) {
    RangeCheckResult r = checkTextSpec(input("600", "350", 500.001f, 0, true));
    ASSERT_TRUE(r.prompt);
    EXPECT_EQ(r.prompt->title, "Warning");
    // Numbers in the warning carry a leading blank when not negative, and the integer spec's
    // maximum 500.001 is shown whole as 500.
    EXPECT_EQ(r.prompt->text, "Engine Size, cubic inches = 600.  Value must be between  0 and  500 .");
    EXPECT_EQ(r.prompt->buttons, base::Buttons::Ok);
    EXPECT_EQ(r.prompt->icon, base::Icon::Warning);

    // Ok puts the entry value back and refocuses the box, without breaking any link.
    RangeEffect e = resolveRangeCheck(r, base::Answer::Ok);
    EXPECT_EQ(e.text, "350");
    EXPECT_TRUE(e.refocus);
    EXPECT_FALSE(e.linkBreak);

    RangeCheckResult f = checkTextSpec(input("2", "1", 1.5f, -0.25f, false));
    ASSERT_TRUE(f.prompt);
    // Non-integer limits keep their decimals without a leading zero: -.25 and 1.5.
    EXPECT_EQ(f.prompt->text, "Engine Size, cubic inches = 2.  Value must be between -.25 and  1.5 .");
}

// While the screen is being filled, the box text is kept as it is, even 9999 above the maximum 10,
// and no prompt is made.
TEST(RangeCheck, FillingScreenIsNotChecked) {
    RangeCheckInput in = input("9999", "1", 10, 0);
    in.filling = true;
    RangeCheckResult r = checkTextSpec(in);
    EXPECT_EQ(r.outcome, RangeOutcome::NotChecked);
    EXPECT_EQ(r.text, "9999");
    EXPECT_FALSE(r.prompt);
}

class LinkQuestionTest : public ::testing::Test {
protected:
    // The driving tire choice holds 2 with a named example and flag 1, so the specs of its group
    // are linked. Spec 8 is set but lies outside the group.
    void SetUp() override {
        table.set(kDrivingTireChoice, "2");
        table.set(kDrivingTireExampleName, "Ex Tire 28x10.5 Slick");
        table.set(kDrivingTireExampleFlag, "1");
        table.set(kDrivingTireDiameter, "28");
        table.set(kTractionFactor, "100");
    }
    RangeCheckInput tireInput(int spec, std::string box, std::string entry) {
        RangeCheckInput in = input(std::move(box), std::move(entry), 200, 0);
        // The link state is read from the table when the input is built.
        in.link = memberLinkState(table, 4, spec);
        return in;
    }
    SpecTable table;
};

// 29.5 differs from the stored 28, so the question is asked. Yes keeps 29.5, clears the example
// name and flag, and sets the choice to 0.
TEST_F(LinkQuestionTest, ChangedMemberAsksAndYesBreaksTheLink) {
    test::ScriptedPrompter prompter({base::Answer::Yes});
    RangeEffect e = runRangeCheck(tireInput(5, "29.5", "28"), prompter, table);
    ASSERT_EQ(prompter.asked().size(), 1u);
    const base::Prompt& q = prompter.asked()[0];
    EXPECT_EQ(q.title, "Change these Example Specs?");
    EXPECT_EQ(q.text, "Changing this value means these specs no longer match:\r    Ex Tire 28x10.5 Slick\r"
                      "Change this spec anyway?");
    EXPECT_EQ(q.buttons, base::Buttons::YesNo);
    EXPECT_EQ(q.defaultButton, 2) << "No is the default";

    EXPECT_EQ(e.text, "29.5");
    EXPECT_FALSE(e.refocus);
    EXPECT_EQ(table.get(kDrivingTireExampleName), "");
    EXPECT_EQ(table.get(kDrivingTireExampleFlag), "");
    EXPECT_EQ(table.get(kDrivingTireChoice), "0") << "fallback: use the specs below";
}

// No puts back 28 from the entry, refocuses the box and leaves the link cells as they were.
TEST_F(LinkQuestionTest, NoRestoresTheEntryValueAndKeepsTheLink) {
    test::ScriptedPrompter prompter({base::Answer::No});
    RangeEffect e = runRangeCheck(tireInput(5, "29.5", "28"), prompter, table);
    EXPECT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(e.text, "28");
    EXPECT_TRUE(e.refocus);
    EXPECT_EQ(table.get(kDrivingTireExampleName), "Ex Tire 28x10.5 Slick");
    EXPECT_EQ(table.get(kDrivingTireChoice), "2");
}

// 28.0 equals 28 as a number, so no question is asked. Spec 8 changes without one, and with flag 0
// the link is inactive, so 30 is stored silently. asked() stays empty over all three runs.
TEST_F(LinkQuestionTest, NoQuestionWhenUnchangedOutsideTheGroupOrUnlinked) {
    test::ScriptedPrompter prompter;
    EXPECT_EQ(runRangeCheck(tireInput(5, "28.0", "28"), prompter, table).text, "28");
    EXPECT_EQ(runRangeCheck(tireInput(8, "90", "100"), prompter, table).text, "90")
        << "the traction factor may change without breaking the link";
    table.set(kDrivingTireExampleFlag, "0");
    EXPECT_EQ(runRangeCheck(tireInput(5, "30", "28"), prompter, table).text, "30");
    EXPECT_TRUE(prompter.asked().empty());
}

// For each group, one member is linked by writing the name, the flag and the named value into the
// list spec. Breaking that link then names the list spec and the item to fall back to. The
// engine's fallback matches its flag in both cases. The clutch falls back to 1 and the converter
// to 3 of the launch device list; the other groups fall back to 0 or 1.
TEST(LinkFallback, EachGroupFallsBackToItsItem) {
    struct Case {
        const char* what;
        CellRef member;
        const char* name;
        const char* flag;
        CellRef list;
        int fallback;
    };
    std::vector<Case> cases{
        {"engine takes its own method", kEnginePeakHp, "Ex Eng 454", "1", kEngineMethod, 1},
        {"engine with method 0 is still linked", kEngineRatingStandard, "Ex Eng 302", "0", kEngineMethod, 0},
        {"clutch example", kClutchDiameter, "Ex Clutch 10.5", "1", kLaunchDevice, 1},
        {"converter example", kConverterCapacity, "Ex Conv 3500 Stall", "2", kLaunchDevice, 3},
        {"transmission", gearRatio(2), "Ex Trans TH400", "1", kTransmissionChoice, 0},
        {"body", kFrontalArea, "Ex Body Vega", "1", kBodyChoice, 0},
        {"non-driving tires", kNonDrivingTireDiameter, "Ex Front Runner", "1", kNonDrivingTireChoice, 1},
    };
    for (const auto& c : cases) {
        SpecTable table;
        const ExampleLink* link = linkOfMember(c.member.menu, c.member.spec);
        ASSERT_NE(link, nullptr) << c.what;
        table.set(link->nameCell, c.name);
        table.set(link->flagCell, c.flag);
        table.set(link->listSpec, std::to_string(link->namedValue));
        ExampleLinkState st = memberLinkState(table, c.member.menu, c.member.spec);
        EXPECT_TRUE(st.active()) << c.what;
        auto brk = linkBreakFor(st);
        ASSERT_TRUE(brk) << c.what;
        EXPECT_EQ(brk->listSpec.index(), c.list.index()) << c.what;
        EXPECT_EQ(brk->fallbackItem, c.fallback) << c.what;
    }
    // Members outside every group, here menu 4 spec 8 and menu 3 spec 0, have no link.
    EXPECT_EQ(linkOfMember(4, 8), nullptr);
    EXPECT_EQ(linkOfMember(3, 0), nullptr) << "vehicle weight belongs to no example";
}

} // namespace
} // namespace lw::spec
