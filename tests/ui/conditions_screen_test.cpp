// The conditions screen: weather-method changes, rollout fields, report rows and the special options.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/ui/conditions_screen.h"
#include "ui_fixtures.h"

using namespace lw;
using app::ui::ConditionsScreen;

namespace {

// Builds the screen over the prepared session and activates it; the tests read widget state right
// after this, so activation has to run before any query.
std::unique_ptr<ConditionsScreen> open(test::PreparedSession& p, test::ScriptedPrompter& prompter) {
    auto s = std::make_unique<ConditionsScreen>(p.session, prompter);
    s->activate();
    return s;
}

// Mimics a user edit: focus, text, then an explicit textEdited signal, because setText alone does
// not emit it, and finally leaveBox so the leave-time validation and recalculation run.
void typeAndLeave(ConditionsScreen& s, int spec, const QString& text) {
    s.edit(spec)->setFocus();
    s.edit(spec)->setText(text);
    emit s.edit(spec)->textEdited(text);
    s.leaveBox(spec);
}

} // namespace

TEST(ConditionsScreen, OpeningAndClosingChangesNothing) {
    // Runs once with the flag false and once true, so the test shows closing leaves specsChanged
    // exactly as it was found.
    for (bool changed : {false, true}) {
        test::PreparedSession p;
        p.session.specsChanged = changed;
        test::ScriptedPrompter prompter;
        const spec::SpecTable before = p.session.specs;
        auto s = open(p, prompter);
        s->close();
        EXPECT_EQ(p.session.specsChanged, changed);
        // Checks every cell from base(6) up to base(7) except (6,13); the streamed offset names a
        // failing cell relative to the start of group 6.
        for (int i = spec::base(6); i < spec::base(7); ++i)
            if (i != spec::cellIndex(6, 13)) {
                EXPECT_EQ(p.session.specs.at(i), before.at(i)) << i - spec::base(6);
            }
        EXPECT_TRUE(prompter.asked().empty());
    }
}

TEST(ConditionsScreen, ObservedToCorrectedCancelKeepsMethodAndValues) {
    test::PreparedSession p;
    p.session.specs.set(6, 0, "2");
    p.session.specs.set(6, 1, "28.85");
    p.session.specs.set(6, 4, "0");
    test::ScriptedPrompter prompter;
    // An empty answer to the elevation prompt cancels the switch to method 0, so the list stays at
    // 2, the barometer keeps 28.85 and the stored method stays "2".
    prompter.pushInput("");
    auto s = open(p, prompter);
    EXPECT_FALSE(s->edit(4)->isEnabled());
    EXPECT_EQ(s->nameLabel(1)->text(), "Obs. Barometer, \"Hg");
    s->chooseItem(0, 0);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Track Elevation");
    EXPECT_EQ(s->list(0)->currentIndex(), 2);
    EXPECT_EQ(s->edit(1)->text(), "28.85");
    EXPECT_EQ(p.session.specs.get(6, 0), "2");

    // With 1000 entered the switch goes through: the barometer box resets to 29.92 and box 4 shows
    // the entered elevation.
    prompter.pushInput("1000");
    s->chooseItem(0, 0);
    EXPECT_EQ(s->list(0)->currentIndex(), 0);
    EXPECT_EQ(s->edit(1)->text(), "29.92");
    EXPECT_EQ(s->edit(4)->text(), "1000");
    EXPECT_EQ(s->nameLabel(1)->text(), "Corr. Barometer, \"Hg");
    EXPECT_TRUE(p.session.specsChanged);
}

TEST(ConditionsScreen, CorrectedToAltimeterWritesThePressureAltitude) {
    test::PreparedSession p;
    p.session.specs.set(6, 4, "1000");
    test::ScriptedPrompter prompter;
    auto s = open(p, prompter);
    // No prompt is needed here because (6,4) already holds 1000; it is shown in box 4 under the
    // altimeter caption and method "4" is stored.
    s->chooseItem(0, 4);
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_FALSE(s->edit(1)->isEnabled());
    EXPECT_EQ(s->edit(4)->text(), "1000");
    EXPECT_EQ(s->nameLabel(4)->text(), "Altimeter, feet");
    EXPECT_EQ(p.session.specs.get(6, 0), "4");
}

TEST(ConditionsScreen, RolloutEstimateRedLightAndSpin) {
    test::PreparedSession p;
    // A front tire diameter of 28 gives the 14.67 rollout shown on opening.
    p.session.specs.set(4, 2, "28");
    test::ScriptedPrompter prompter;
    auto s = open(p, prompter);
    EXPECT_EQ(s->edit(13)->text(), "14.67");
    // Typing 17 into box 12 drives the rollout to -.33; the negative result brings the Red Light
    // label and exactly one warning.
    typeAndLeave(*s, 12, "17");
    EXPECT_EQ(s->edit(13)->text(), "-.33");
    EXPECT_TRUE(s->rolloutLabel()->text().startsWith("Red Light"));
    ASSERT_EQ(prompter.asked().size(), 1u) << "the super-class warning, once per opening";
    // A second value raises no further prompt, since the warning is given once per opening.
    typeAndLeave(*s, 12, "16");
    EXPECT_EQ(prompter.asked().size(), 1u);

    // After item 4 of list 11, spin steps the rollout: 0.3 down gives 0, two steps up give 1, and
    // the value reaches cell (6,13).
    s->chooseItem(11, 4);
    s->edit(13)->setText("0.3");
    s->spin(false);
    EXPECT_EQ(s->edit(13)->text(), "0");
    s->spin(true);
    s->spin(true);
    EXPECT_EQ(s->edit(13)->text(), "1");
    EXPECT_EQ(p.session.specs.get(6, 13), "1");
}

TEST(ConditionsScreen, RolloutOfAProgramEstimatedFrontTire) {
    // The delivered examples leave the front tire to the program: its diameter cell stays empty.
    test::PreparedSession p;
    // An empty (4,2) leaves the diameter to the program's own estimate.
    p.session.specs.set(4, 0, "0");
    p.session.specs.set(4, 2, "");
    test::ScriptedPrompter prompter;
    auto s = open(p, prompter);
    EXPECT_EQ(s->edit(13)->text(), "13.96") << "a 26.36 in tire estimated for 3400 lb, staged 2 in deep";
    EXPECT_FALSE(s->rolloutLabel()->text().startsWith("Red Light"));
    // Typing 4 into box 12 lowers the rollout from 13.96 to 11.96 and raises no prompt.
    typeAndLeave(*s, 12, "4");
    EXPECT_EQ(s->edit(13)->text(), "11.96");
    EXPECT_TRUE(prompter.asked().empty());
}

TEST(ConditionsScreen, OutOfRangeUsesTheCaptionOfTheFirstRow) {
    test::PreparedSession p;
    // These two cells make row label 2 visible, which the range message below relies on.
    p.session.specs.set(6, 17, "2");
    p.session.specs.set(6, 22, "1");
    test::ScriptedPrompter prompter;
    auto s = open(p, prompter);
    EXPECT_TRUE(s->rowLabel(2)->isVisibleTo(s.get()));
    typeAndLeave(*s, 25, "40000");
    ASSERT_EQ(prompter.asked().size(), 1u);
    // The message uses the first row's caption, Step Size, with the limits .001 and 30000.
    EXPECT_EQ(prompter.asked()[0].text, "Step Size = 40000.  Value must be between  .001 and  30000 .");
    // A step of 200 rebuilds row 1's caption: 60, 260, 460 and so on up to 1460.
    typeAndLeave(*s, 21, "200");
    EXPECT_EQ(s->rowLabel(1)->text(), "Feet: 60, 260, 460.... 1460");
}

TEST(ConditionsScreen, SpecialOptionsSetSpec26) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto s = open(p, prompter);
    // Special option 2 is written straight to (6,26), shows the shared help text and hides the
    // weather station button.
    s->chooseSpecial(2);
    EXPECT_EQ(p.session.specs.get(6, 26), "2");
    EXPECT_EQ(s->helpText().toStdString(), std::string(app::kSpecialOptionHelp));
    EXPECT_FALSE(s->weatherStationButton()->isVisibleTo(s.get()));
}
