// The spec menus driven as a user would: activation, range check, example links, tire weights.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "base/prompter.h"
#include "base/text_number.h"
#include "spec/ui/spec_menu_screen.h"
#include "ui_fixtures.h"

using namespace lw;
using spec::ui::SpecMenuScreen;

namespace {

// Opens the menu through the same call the app uses, with no parent. Delete-on-close is turned off
// so a test can call ok() or deactivate() and still read the screen afterwards, so the caller owns
// the pointer and must delete it.
SpecMenuScreen* open(test::PreparedSession& p, test::ScriptedPrompter& prompter, int menu) {
    auto* s = spec::ui::openSpecMenu(p.session, prompter, menu, nullptr);
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    return s;
}

// Types text into an entry box and leaves it, as the user would.
void typeAndLeave(SpecMenuScreen& screen, int spec, const QString& text) {
    QLineEdit* e = screen.edit(spec);
    // Focus goes into the box and leaveBox(-1) runs before the text changes, and leaveBox(spec)
    // runs after, the way focus would move into and then out of the box.
    e->setFocus();
    screen.leaveBox(-1);
    e->selectAll();
    e->setText(text);
    // QLineEdit::setText does not emit textEdited, which Qt sends only for user edits. The signal
    // is emitted by hand so the screen reacts as it would to typing.
    emit e->textEdited(text);
    screen.leaveBox(spec);
}

} // namespace

// Each of menus 2 to 5 is opened and closed with ok(), once with specsChanged false and once true.
// Closing without an edit must keep the flag as it was, leave every cell equal and ask nothing.
TEST(SpecMenus, OpeningAndClosingLeavesSpecsChangedAndCellsAsTheyWere) {
    for (int menu = 2; menu <= 5; ++menu) {
        for (bool changed : {false, true}) {
            test::PreparedSession p;
            test::ScriptedPrompter prompter;
            p.session.specsChanged = changed;
            // The tire weight reminder is switched on, so an ok() that wrongly thought the tires
            // changed would show up as a recorded question.
            p.session.prefs.switches[files::kSwitchTireWeightReminder] = 1;
            auto* s = open(p, prompter, menu);
            const spec::SpecTable before = p.session.specs;
            EXPECT_EQ(p.session.specsChanged, changed) << menu;
            s->ok();
            EXPECT_EQ(p.session.specsChanged, changed) << menu;
            // The cells of a menu run from spec::base(menu) up to, but not including,
            // spec::base(menu + 1). The message gives each cell's index within its menu.
            for (int i = spec::base(menu); i < spec::base(menu + 1); ++i)
                EXPECT_EQ(p.session.specs.at(i), before.at(i))
                    << "menu " << menu << " cell " << i - spec::base(menu);
            EXPECT_TRUE(prompter.asked().empty()) << menu;
            delete s;
        }
    }
}

TEST(SpecMenus, NamesTagsAndValuesComeFromTheHelpFileAndTable) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 3);
    EXPECT_EQ(s->windowTitle(), "Body/Axle Specs");
    EXPECT_EQ(s->nameLabel(0)->text(), "Vehicle Weight, lbs");
    // 3400 is the street car's cell {3, 0} from fillStreetCar, and list 6 shows item 0 because
    // cell {3, 6} is "0".
    EXPECT_EQ(s->edit(0)->text(), "3400");
    EXPECT_EQ(s->list(6)->currentIndex(), 0);
    // Without the manual's page list the tag goes without its page reference.
    EXPECT_EQ(s->helpText(), "Race weight of the vehicle with the driver and fuel, in lbs.");
    delete s;
}

TEST(SpecMenus, HelpTagsCiteTheManualPageOfTheProgramFolder) {
    test::PreparedSession p;
    // The page list holds one "tag,page" pair per CRLF-ended line. The body weight tag maps to 22,
    // which the help text gains as "  (p 22)".
    test::writeText(p.session.programFolder / "TEXT" / "MANPAGES.TXT",
                    "body-weight,22\r\ntrans-clutch-inside-diameter,31\r\n");
    test::ScriptedPrompter prompter;
    auto* body = open(p, prompter, 3);
    EXPECT_EQ(body->helpText(), "Race weight of the vehicle with the driver and fuel, in lbs.  (p 22)");
    delete body;
    // The clutch meanings of specs 5 to 7 are the program's own texts; they cite the manual the same way.
    p.session.specs.set(2, 0, "1");
    auto* trans = open(p, prompter, 2);
    // Clicking a name label shows that spec's help. Spec 6's text below has no page reference, and
    // the page list written above has only two tags.
    QTest::mouseClick(trans->nameLabel(5), Qt::LeftButton);
    EXPECT_EQ(trans->helpText(), "Enter the Inside Diameter of the clutch disk.  This must be less than the "
                                 "Outside Diameter listed above.  (p 31)");
    QTest::mouseClick(trans->nameLabel(6), Qt::LeftButton);
    EXPECT_EQ(trans->helpText(), "Enter the friction coefficient for the clutch disk material.  Click on the "
                                 "'See Centrifugal Clutch Details' to be able to pick from a list of "
                                 "descriptions.");
    delete trans;
}

TEST(SpecMenus, OutOfRangeValueWarnsAndRestoresTheOldValue) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 3);
    // 20000 is above the 15000 limit quoted in the warning, so the warning is the only question
    // and the old 3400 comes back in both the box and the table.
    typeAndLeave(*s, 0, "20000");
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Warning");
    EXPECT_EQ(prompter.asked()[0].icon, base::Icon::Warning);
    EXPECT_EQ(prompter.asked()[0].text,
              "Vehicle Weight, lbs = 20000.  Value must be between  100 and  15000 .");
    EXPECT_EQ(s->edit(0)->text(), "3400");
    EXPECT_EQ(p.session.specs.get(3, 0), "3400");

    prompter.clear();
    // An in-range value with a fraction is shown and stored as 3250, and the accepted edit sets
    // specsChanged.
    typeAndLeave(*s, 0, "3250.4");
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(s->edit(0)->text(), "3250");
    EXPECT_EQ(p.session.specs.get(3, 0), "3250");
    EXPECT_TRUE(p.session.specsChanged);
    delete s;
}

TEST(SpecMenus, ExampleLinkQuestionBreaksOrKeepsTheLink) {
    test::PreparedSession p;
    // Cells 3, 12 and 13 of menu 4 link the tires to a named example, and list 3 shows the name
    // held in cell 12. The prompter's first scripted answer is No.
    p.session.specs.set(4, 3, "2");
    p.session.specs.set(4, 12, "Ex Tire 28x10.5 Slick");
    p.session.specs.set(4, 13, "1");
    test::ScriptedPrompter prompter({base::Answer::No});
    auto* s = open(p, prompter, 4);
    EXPECT_EQ(s->list(3)->currentText(), "Ex Tire 28x10.5 Slick");

    typeAndLeave(*s, 8, "120");
    EXPECT_TRUE(prompter.asked().empty()) << "the traction factor is not part of the tire example";

    // The tire size 28 is part of the example, so changing it to 29 asks first. Answering No puts
    // 28 back and keeps the link.
    typeAndLeave(*s, 5, "29");
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Change these Example Specs?");
    EXPECT_EQ(
        prompter.asked()[0].text,
        "Changing this value means these specs no longer match:\r    Ex Tire 28x10.5 Slick\rChange this spec "
        "anyway?");
    EXPECT_EQ(s->edit(5)->text(), "28");
    EXPECT_EQ(p.session.specs.get(4, 12), "Ex Tire 28x10.5 Slick");

    prompter.clear();
    prompter.push(base::Answer::Yes);
    // With Yes, 29 is kept and the link is broken: cells 12 and 13 are emptied, and list 3 falls
    // back to two entries with the first chosen.
    typeAndLeave(*s, 5, "29");
    EXPECT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(s->edit(5)->text(), "29");
    EXPECT_EQ(p.session.specs.get(4, 12), "");
    EXPECT_EQ(p.session.specs.get(4, 13), "");
    EXPECT_EQ(s->list(3)->count(), 2);
    EXPECT_EQ(s->list(3)->currentIndex(), 0);
    delete s;
}

TEST(SpecMenus, TireWeightQuestionOnClosing) {
    struct Case {
        const char* nonDriving;
        const char* driving;
        int reminder;
        base::Answer answer;
        size_t asked;
        const char* weightAfter;
    };
    // Worked numbers for the first case: the street car has 35 and 45, and 38 and 48 add 3 lbs to
    // each of 2 front and 2 rear tires, so 2*3 + 2*3 = 12 and 3400 + 12 = 3412. The third case
    // adds only 2*1 + 2*1 = 4 lbs and asks nothing. The fourth asks nothing because the reminder
    // is off. Yes adds a second notice, and No leaves the weight.
    const Case cases[] = {
        {"38", "48", 1, base::Answer::Yes, 2, "3412"},
        {"38", "48", 1, base::Answer::No, 1, "3400"},
        {"36", "46", 1, base::Answer::Yes, 0, "3400"},
        {"38", "48", 0, base::Answer::Yes, 0, "3400"},
    };
    for (const auto& c : cases) {
        test::PreparedSession p;
        p.session.prefs.switches[files::kSwitchTireWeightReminder] = c.reminder;
        test::ScriptedPrompter prompter({c.answer});
        auto* s = open(p, prompter, 4);
        typeAndLeave(*s, 1, c.nonDriving);
        typeAndLeave(*s, 4, c.driving);
        s->ok();
        ASSERT_EQ(prompter.asked().size(), c.asked) << c.nonDriving;
        if (c.asked > 0) {
            EXPECT_EQ(prompter.asked()[0].title, "Change Vehicle Weight Also?");
            EXPECT_EQ(
                prompter.asked()[0].text,
                "The combined weights of the 2 front and 2 rear Wheels/Tires has increased 12 lbs.\r\rDo you "
                "want the current Vehicle Weight of  3400 changed by this amount also?");
        }
        if (c.asked > 1) {
            EXPECT_EQ(prompter.asked()[1].text, "Vehicle Weight increased to 3412 lbs.");
        }
        EXPECT_EQ(p.session.specs.get(3, 0), c.weightAfter);
        delete s;
    }
}

TEST(SpecMenus, TransmissionFollowsTheLaunchDevice) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 2);
    // The street car's launch device, cell {2, 0}, is 3, the converter case, so the clutch fields
    // start disabled.
    EXPECT_FALSE(s->edit(3)->isEnabled()) << "converter: clutch fields off";
    EXPECT_TRUE(s->list(19)->isEnabled());
    // A converter's spec 7 has no calculator: no button that could only say so.
    auto* calc7 = s->findChild<QToolButton*>("calc7");
    ASSERT_TRUE(calc7);
    EXPECT_TRUE(calc7->isHidden());
    // Choosing item 1 in list 20 stores 1 in cell 21, disables list 21 and moves list 23 to its
    // second item.
    s->chooseItem(20, 1);
    EXPECT_EQ(p.session.specs.get(2, 21), "1");
    EXPECT_FALSE(s->list(21)->isEnabled());
    EXPECT_EQ(s->list(23)->currentIndex(), 1);

    // Switching to launch device 1 relabels specs 5 and 6 and enables the clutch fields. It shows
    // the spec 7 calculator, disables list 19 and changes the panel caption.
    s->chooseItem(0, 1);
    EXPECT_EQ(s->nameLabel(5)->text(), "Clutch I. Diameter, in");
    EXPECT_EQ(s->nameLabel(6)->text(), "Friction Coefficient");
    EXPECT_EQ(s->edit(6)->text(), ".35") << "a converter's 2 is no friction coefficient";
    EXPECT_TRUE(s->edit(3)->isEnabled());
    EXPECT_FALSE(calc7->isHidden()) << "a clutch's force search";
    EXPECT_FALSE(s->list(19)->isEnabled());
    EXPECT_TRUE(s->panelCaption()->text().startsWith("Clutch Lock Up RPM based on"));
    delete s;
}

TEST(SpecMenus, Spec18IsNamedForTheLaunchDevice) {
    struct Case {
        const char* device; // Transmission spec 0
        const char* clutchType;
        const char* name;
    };
    // Only device 3 names spec 18 "Stall RPM"; devices 0 and 1 give "Lock Up RPM" whatever the
    // clutch type in cell {2, 1}.
    const Case cases[] = {{"3", "0", "Stall RPM"},
                          {"1", "0", "Lock Up RPM"},
                          {"1", "3", "Lock Up RPM"},
                          {"0", "0", "Lock Up RPM"}};
    for (const Case& c : cases) {
        test::PreparedSession p;
        p.session.specs.set(2, 0, c.device);
        p.session.specs.set(2, 1, c.clutchType);
        test::ScriptedPrompter prompter;
        auto* s = open(p, prompter, 2);
        EXPECT_EQ(s->nameLabel(18)->text().toStdString(), c.name) << c.device;
        delete s;
    }
    // Switching the launch device renames it on the open screen.
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 2);
    s->chooseItem(0, 1);
    EXPECT_EQ(s->nameLabel(18)->text(), "Lock Up RPM");
    s->chooseItem(0, 3);
    EXPECT_EQ(s->nameLabel(18)->text(), "Stall RPM");
    delete s;
}

TEST(SpecMenus, BodyStyleFillsTheAerodynamics) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 3);
    // The street car's body style, cell {3, 12}, is 0, which leaves spec 13 editable at 22.
    EXPECT_TRUE(s->edit(13)->isEnabled());
    ASSERT_GT(s->list(12)->count(), 1);
    // Choosing style 1 disables spec 13 and replaces its 22 with the style's value, shown in the
    // box as stored in the table.
    s->chooseItem(12, 1);
    EXPECT_FALSE(s->edit(13)->isEnabled());
    EXPECT_NE(p.session.specs.get(3, 13), "22");
    EXPECT_EQ(s->edit(13)->text().toStdString(), p.session.specs.get(3, 13));
    delete s;
}

TEST(SpecMenus, OpeningBodyKeepsStoredAerodynamicsOfAStyle) {
    // Stored values of a body style, finer than the style's rounded defaults.
    test::PreparedSession p;
    const std::vector<std::pair<int, const char*>> aero{{12, "1"},    {13, "23.4"},   {14, ".3885"},
                                                        {15, ".125"}, {16, "-.0625"}, {17, "51.5"}};
    for (const auto& [spec, text] : aero)
        p.session.specs.set(3, spec, text);
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 3);
    for (const auto& [spec, text] : aero) {
        EXPECT_EQ(p.session.specs.get(3, spec), text) << spec;
        // Spec 12 is the style list itself, so only specs 13 to 17 are compared with their boxes.
        if (spec > 12) {
            EXPECT_EQ(s->edit(spec)->text().toStdString(), text) << spec;
        }
    }
    EXPECT_FALSE(s->edit(14)->isEnabled());
    // Opening with a stored style keeps its finer values and does not count as a change, and ok()
    // keeps .3885 in cell 14.
    EXPECT_FALSE(p.session.specsChanged);
    s->ok();
    EXPECT_EQ(p.session.specs.get(3, 14), ".3885");

    // Choosing a style is what fills its defaults.
    auto* again = open(p, prompter, 3);
    // Only choosing a style, here style 2, replaces cell 14 with that style's default.
    again->chooseItem(12, 2);
    EXPECT_NE(p.session.specs.get(3, 14), ".3885");
    EXPECT_EQ(again->edit(14)->text().toStdString(), p.session.specs.get(3, 14));
    // ok() did not delete the first screen because delete-on-close is off, so both screens are
    // deleted here.
    delete s;
    delete again;
}

TEST(SpecMenus, DrivingEnablesShiftsByGearsAndRefusesAtBeginnerLevel) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 5);
    // Cell {5, 9} of the street car is 0, which leaves the shift boxes disabled until item 1 is
    // chosen.
    EXPECT_FALSE(s->edit(10)->isEnabled());
    s->chooseItem(9, 1);
    EXPECT_TRUE(s->edit(10)->isEnabled());
    EXPECT_TRUE(s->edit(11)->isEnabled());
    EXPECT_FALSE(s->edit(12)->isEnabled()) << "a three-speed has two shifts";
    delete s;

    p.session.specs.set(5, 9, "0");
    // At beginner level the same choice is refused with one help question, and list 9 stays at
    // item 0.
    p.session.beginnerLevel = true;
    p.session.screens.instantHelpTipShown = true;
    s = open(p, prompter, 5);
    prompter.clear();
    s->chooseItem(9, 1);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Beginner Level Help");
    EXPECT_EQ(s->list(9)->currentIndex(), 0);
    delete s;
}

TEST(SpecMenus, DeactivateStoresAndClosesUnlessAChildWindowIsOpen) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 3);
    s->show();
    s->edit(1)->setText("4.11");
    // While a child window is marked open, deactivate stores the typed 4.11 but keeps the screen
    // shown. After backFromChild the next deactivate hides it, without deleting it.
    s->closer().childOpened();
    s->deactivate();
    EXPECT_EQ(p.session.specs.get(3, 1), "4.11");
    EXPECT_TRUE(s->isVisible());
    s->closer().backFromChild();
    s->deactivate();
    EXPECT_FALSE(s->isVisible());
    delete s;
}

TEST(SpecMenus, TypedStallSetsTheConverterCapacityOrIsRefusedOutsideTheCurve) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 2);
    const QString shown = s->edit(18)->text();
    ASSERT_FALSE(shown.isEmpty());
    // A typed stall of 3000 changes the converter capacity in cell {2, 5} away from the street
    // car's 160. The box then shows a stall worked back from that capacity, within 60 RPM of 3000.
    typeAndLeave(*s, 18, "3000");
    EXPECT_NE(p.session.specs.get(2, 5), "160");
    EXPECT_NEAR(base::val(s->edit(18)->text().toStdString()), 3000, 60);
    EXPECT_EQ(s->edit(5)->text().toStdString(), p.session.specs.get(2, 5));

    prompter.clear();
    const std::string capacity = p.session.specs.get(2, 5);
    // At 9500 RPM the curve gives no torque, so the warning is asked and the capacity found for
    // 3000 stays.
    typeAndLeave(*s, 18, "9500");
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_NE(prompter.asked()[0].text.find("no torque at 9500 RPM"), std::string::npos);
    EXPECT_EQ(p.session.specs.get(2, 5), capacity);
    delete s;
}

TEST(SpecMenus, ShiftCalculatorOffersTheProgramsRpmsRoundedTo100) {
    test::PreparedSession p;
    // Cell {5, 9} set to 1 enables the shift boxes, and the scripted Yes accepts the calculated
    // RPMs.
    p.session.specs.set(5, 9, "1");
    test::ScriptedPrompter prompter({base::Answer::Yes});
    auto* s = open(p, prompter, 5);
    s->findChild<QToolButton*>("calc10")->click();
    ASSERT_EQ(prompter.asked().size(), 1u);
    const auto& q = prompter.asked()[0];
    EXPECT_EQ(q.title, "Computer Calculated Shift RPMs");
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(
        q.text.rfind(
            "The program would use these RPMs for shifting:\r           Current                Calculated\r",
            0),
        0u);
    const std::string rpm = p.session.specs.get(5, 10);
    // The accepted value differs from the street car's 5800, is a multiple of 100, and is shown in
    // box 10 as well as set in the table.
    EXPECT_NE(rpm, "5800");
    EXPECT_EQ(static_cast<long>(base::val(rpm)) % 100, 0);
    EXPECT_EQ(s->edit(10)->text().toStdString(), rpm);
    EXPECT_TRUE(p.session.specsChanged);
    delete s;
}
