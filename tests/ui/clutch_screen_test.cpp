// The centrifugal clutch screen driven from the Transmission menu: arms, the set-up in use stored into the
// clutch specs, the ring-height warning, saving an arm, the options, the report and Graph Big; and the
// Transmission menu's lock-up RPM and centrifugal-force search.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/screen_factory.h"
#include "base/text_number.h"
#include "calc/ui/calculator_screen.h"
#include "files/clutch_arms.h"
#include "platform/print_image.h"
#include "results/ui/graph_screen.h"
#include "sim/centrifugal_clutch.h"
#include "spec/catalogue.h"
#include "spec/ui/help_viewer.h"
#include "spec/ui/spec_menu_screen.h"
#include "ui_fixtures.h"

using namespace lw;
using spec::ui::ClutchScreen;
using spec::ui::SpecMenuScreen;

namespace {

// The street car with a user-defined centrifugal clutch instead of its converter.
void makeCentrifugal(spec::SpecTable& t) {
    const std::vector<std::pair<int, const char*>> cells{{0, "1"},    {1, "2"},  {2, "10.5"}, {3, "450"},
                                                         {4, "2"},    {5, "7"},  {6, ".3"},   {7, "800"},
                                                         {8, "6000"}, {30, "0"}, {31, "0"},   {61, "0"}};
    for (const auto& [s, v] : cells)
        t.set(spec::kMenuTransmission, s, v);
}

// One session with the centrifugal street car, a clutch report range of 2000 to 8000 RPM and the
// Transmission menu open; open() adds the clutch screen on top of it. The destructor deletes both
// windows because neither deletes itself on close.
struct ClutchFixture {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    SpecMenuScreen* menu = nullptr;
    ClutchScreen* clutch = nullptr;

    ClutchFixture() {
        makeCentrifugal(p.session.specs);
        // The options test reads this start back as "Currently 2000".
        p.session.config.clutchReportStartRpm = 2000;
        p.session.config.clutchReportEndRpm = 8000;
        menu = spec::ui::openSpecMenu(p.session, prompter, spec::kMenuTransmission, nullptr);
        // Without this, closing the menu would delete it while the fixture still holds the pointer
        // and deletes it again.
        menu->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    ~ClutchFixture() {
        // clutch is still null when a test never called open(), and deleting null does nothing.
        delete clutch;
        delete menu;
    }
    ClutchScreen& open() {
        // open() must come before type(), which reads clutch.
        clutch = menu->openCentrifugalDetails();
        clutch->setAttribute(Qt::WA_DeleteOnClose, false);
        // EXPECT and not ASSERT, since a fatal assertion cannot return from a function that
        // returns a reference.
        EXPECT_TRUE(clutch->isVisible()) << "the clutch screen was never shown";
        return *clutch;
    }
    // Enters text as a user would: the edit, then leaving the box, which is when the screen checks
    // and stores the value.
    void type(int spec, const QString& text) {
        QLineEdit* e = clutch->edit(spec);
        e->setText(text);
        // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to reach
        // handlers that react only to user edits.
        emit e->textEdited(text);
        clutch->leaveBox(spec);
    }
};

} // namespace

TEST(ClutchScreen, OpensFromTheTransmissionMenuAndStoresTheSetUpInUse) {
    ClutchFixture f;
    QPushButton* button = f.menu->findChild<QPushButton*>("centrifugalButton");
    ASSERT_TRUE(button);
    // Enabled because makeCentrifugal gave the car a centrifugal clutch.
    EXPECT_TRUE(button->isEnabled());
    // The lock-up RPM of the clutch as entered is the menu's spec 18.
    EXPECT_FALSE(f.menu->edit(18)->text().isEmpty());
    // Compares the exact text and not a number, so the box shows the spec unformatted.
    EXPECT_EQ(f.menu->edit(18)->text().toStdString(), f.p.session.specs.get(spec::kStallOrLockUpRpm));

    ClutchScreen& c = f.open();
    EXPECT_EQ(c.windowTitle(), "Centrifugal Clutch Specs");
    ASSERT_GE(c.list(31)->count(), 2);
    EXPECT_EQ(c.list(31)->itemText(0), "User Defined");
    const auto db = files::readClutchArms(f.p.session.programFolder);
    // List 31 holds "User Defined" followed by one entry per arm in the database, so item i picks
    // db.arms[i - 1].
    EXPECT_EQ(c.list(31)->count(), static_cast<int>(db.arms.size()) + 1);
    // Only set-up 1 while one clutch is compared.
    EXPECT_FALSE(c.list(32)->isVisibleTo(&c));

    // Pick the delivered arm 3 (data independent of ring height) for set-up 1 and use it.
    c.chooseItem(31, 3);
    const files::ClutchArm& arm = db.arms[2];
    EXPECT_EQ(c.edit(38)->text().toStdString(), arm.lines.line(8));
    EXPECT_EQ(c.edit(39)->text().toStdString(), arm.lines.line(9));
    EXPECT_EQ(c.edit(37)->text().toStdString(), arm.lines.line(2));
    EXPECT_EQ(c.edit(62)->text().toStdString(), arm.lines.line(4));
    f.type(34, "300");
    f.type(35, "4");
    f.type(36, "10");
    // Puts set-up 1 in use, which the menu later stores as kCentrifugalSetupInUse "1".
    c.chooseItem(61, 1);
    EXPECT_TRUE(f.p.session.specsChanged);

    // The expected force is worked out here from sim::clutchCoefficients and the stored set-up
    // values, apart from the screen, so what the screen stores is checked against the library and
    // not against itself.
    const sim::ClutchCoefficients co =
        sim::clutchCoefficients(arm.lines, sim::setupValues(f.p.session.specs, 1));
    const double expected = 4 * 6000.0 * 6000.0 * (10 * co.c2 + co.c1);
    // Closing the screen is what writes the set-up in use into the launch specs, and with ready
    // data it asks nothing.
    c.close();
    EXPECT_TRUE(f.prompter.asked().empty()) << f.prompter.texts().front();
    const spec::SpecTable& t = f.p.session.specs;
    EXPECT_EQ(t.get(spec::kLaunchDevice), "5");
    EXPECT_EQ(t.get(spec::kLaunchExampleName), "Ex Clutch:  Use Centrifugal Details");
    EXPECT_EQ(t.get(spec::kLaunchExampleFlag), "1");
    EXPECT_EQ(t.get(spec::kClutchStaticForce), "300");
    EXPECT_EQ(t.get(spec::kClutchCentrifugalForce),
              base::fmt(expected, expected < 100 ? "#####.0" : "#####0"));
    EXPECT_EQ(t.get(spec::clutchArm(1)), "3");

    // Back on the Transmission menu, the launch device shows the centrifugal details as its example.
    QApplication::processEvents();
    EXPECT_EQ(f.menu->list(0)->currentText(), "Ex Clutch:  Use Centrifugal Details");
    EXPECT_EQ(f.menu->edit(3)->text(), "300");
    // Storing the menu keeps the set-up in use, as its example still names the details.
    f.menu->store();
    EXPECT_EQ(f.p.session.specs.get(spec::kCentrifugalSetupInUse), "1");
}

TEST(ClutchScreen, UnreadySetUpAskedAndNoKeepsTheScreenOpen) {
    ClutchFixture f;
    ClutchScreen& c = f.open();
    // Shown so that a refused close visibly leaves the window open.
    c.show();
    c.chooseItem(61, 1);
    // User Defined with no test data: no coefficients.
    f.prompter.push(base::Answer::No);
    c.close();
    ASSERT_EQ(f.prompter.asked().size(), 1u);
    EXPECT_EQ(f.prompter.asked()[0].title, "Use Specs for Clutch #1?");
    EXPECT_TRUE(c.isVisible());
    // After No the launch device is still "1", as makeCentrifugal left it.
    EXPECT_EQ(f.p.session.specs.get(spec::kLaunchDevice), "1");
    f.prompter.push(base::Answer::Yes);
    c.close();
    EXPECT_FALSE(c.isVisible());
    // Yes closes the screen and stores the clutch as launch device "5" even without coefficients.
    EXPECT_EQ(f.p.session.specs.get(spec::kLaunchDevice), "5");
}

TEST(ClutchScreen, SetUpInUseBeyondTheSetUpsComparedIsCleared) {
    ClutchFixture f;
    f.p.session.specs.set(spec::kCentrifugalSetupCount, "1");
    // Set-up 3 in use while the count is "1": opening the screen resets it to "0" and list 61 to
    // its first item.
    f.p.session.specs.set(spec::kCentrifugalSetupInUse, "3");
    ClutchScreen& c = f.open();
    EXPECT_EQ(f.p.session.specs.get(spec::kCentrifugalSetupInUse), "0");
    EXPECT_EQ(c.list(61)->currentIndex(), 0);
    EXPECT_TRUE(c.list(32)->isVisibleTo(&c));
    EXPECT_FALSE(c.list(33)->isVisibleTo(&c));
    // Item 2 of list 30 brings in list 33 and heading 3.
    c.chooseItem(30, 2);
    EXPECT_TRUE(c.list(33)->isVisibleTo(&c));
    EXPECT_TRUE(c.heading(3)->isVisibleTo(&c));
}

TEST(ClutchScreen, RingHeightOffTheArmsBaseHeightTurnsRed) {
    ClutchFixture f;
    ClutchScreen& c = f.open();
    const auto db = files::readClutchArms(f.p.session.programFolder);
    int heightArm = 0;
    for (size_t i = 0; i < db.arms.size() && !heightArm; ++i)
        if (db.arms[i].lines.heightFlag() < 0) heightArm = static_cast<int>(i) + 1;
    ASSERT_GT(heightArm, 0) << "the delivered arms include one whose data depend on ring height";
    c.chooseItem(31, heightArm);
    const double base = db.arms[static_cast<size_t>(heightArm - 1)].lines.baseHeight();
    EXPECT_FALSE(c.ringNote()->isVisibleTo(&c));
    // 0.05 off the base height shows the note and sets the "ringOff" property; 0.02 off at 516
    // clears both, so the limit lies between them.
    f.type(37, QString::fromStdString(base::plain(base + 0.05)));
    EXPECT_TRUE(c.ringNote()->isVisibleTo(&c));
    EXPECT_TRUE(c.edit(37)->property("ringOff").toBool());
    f.type(37, QString::fromStdString(base::plain(base + 0.02)));
    EXPECT_FALSE(c.ringNote()->isVisibleTo(&c));
    EXPECT_FALSE(c.edit(37)->property("ringOff").toBool());
    // More than .1 off is refused: the arm's data hold only near its base height.
    f.prompter.clear();
    // 0.3 off asks once and puts the box back to the last accepted height, base + 0.02.
    f.type(37, QString::fromStdString(base::plain(base + 0.3)));
    EXPECT_EQ(f.prompter.asked().size(), 1u);
    EXPECT_EQ(c.edit(37)->text().toStdString(), base::plain(base + 0.02));
}

TEST(ClutchScreen, SavedArmJoinsTheListsAndIsPicked) {
    ClutchFixture f;
    ClutchScreen& c = f.open();
    // With "User Defined" chosen, the user data section shows and set-up 1 can be saved.
    EXPECT_TRUE(c.userSection()->isVisibleTo(&c));
    EXPECT_TRUE(c.saveButton(1)->isEnabled());
    // Box 37 is the ring height that appears as "1.2 Base Ht" in the saved arm's list entry; the
    // loop fills boxes 38 to 42.
    f.type(37, "1.2");
    const char* data[5] = {"6", "6500", "500", "1200", "30"};
    for (int i = 0; i < 5; ++i)
        f.type(38 + i, data[i]);
    f.type(62, "Dyno tested");
    // Queues the name the save prompt will be given.
    f.prompter.pushInput("My Arm");
    c.saveArm(1);
    const auto db = files::readClutchArms(f.p.session.programFolder);
    ASSERT_FALSE(db.arms.empty());
    EXPECT_TRUE(db.arms.back().user);
    EXPECT_EQ(db.arms.back().name, "My Arm");
    EXPECT_EQ(db.arms.back().lines.line(4), "Dyno tested");
    // The new arm is added at the end of list 31 and chosen.
    EXPECT_EQ(c.list(31)->currentIndex(), c.list(31)->count() - 1);
    EXPECT_EQ(c.list(31)->currentText(), "User Spec. My Arm, 1.2 Base Ht");
    // A saved user arm's data are read-only and it cannot be saved again.
    EXPECT_TRUE(c.edit(39)->isReadOnly());
    EXPECT_FALSE(c.saveButton(1)->isEnabled());

    // An empty name saves nothing.
    const std::string before = test::readText(files::userArmsPath(f.p.session.programFolder));
    f.prompter.pushInput("");
    c.saveArm(1);
    EXPECT_EQ(test::readText(files::userArmsPath(f.p.session.programFolder)), before);
}

TEST(ClutchScreen, OptionsReportAndGraphBig) {
    ClutchFixture f;
    ClutchScreen& c = f.open();
    c.refreshOptions();
    // These actions are read again after the second refreshOptions at 591, so the test relies on
    // the refresh updating the same QAction objects.
    const auto actions = c.optionsMenu()->actions();
    EXPECT_EQ(actions[0]->text(), "Starting Graph RPM, Currently 2000");
    EXPECT_TRUE(actions[4]->isCheckable());
    EXPECT_FALSE(actions[6]->isEnabled()); // the engine curve goes only with torque

    f.prompter.clear();
    f.prompter.pushInput("-5");
    f.prompter.pushInput("500");
    c.setStartRpm();
    // -5 is out of range, so three prompts: the request, the range message and the request again,
    // which gets 500.
    ASSERT_EQ(f.prompter.asked().size(), 3u);
    EXPECT_EQ(f.prompter.asked()[0].text,
              "Starting Graph RPM, Currently 2000\r\rEnter new RPM, a number from 0 to "
              "30000.");
    EXPECT_EQ(f.prompter.asked()[1].text,
              "Value must be between 0 and 30000.  Try again, or click on 'Cancel'.");
    f.prompter.pushInput("1200");
    c.setEndRpm();
    EXPECT_EQ(f.p.session.config.clutchReportStartRpm, 500);
    EXPECT_EQ(f.p.session.config.clutchReportEndRpm, 1200);
    const sim::RpmSpan span = sim::clutchGraphSpan(c.comparison().r0, c.comparison().r1);
    EXPECT_EQ(span.start, 500);
    // The graph span is rounded out from the report range: 500 to 1200 gives 500 to 1500.
    EXPECT_EQ(span.end, 1500);
    f.prompter.pushInput("");
    c.setEndRpm();
    // An empty answer counts as cancel and keeps the end at 1200.
    EXPECT_EQ(f.p.session.config.clutchReportEndRpm, 1200);

    f.p.session.config.clutchReportEndRpm = 6500;
    // Torque mode; the engine curve option is enabled only in this mode.
    c.setKind(true);
    c.setEngineCurve(true);
    EXPECT_EQ(c.graphFrame()->title(), "Clutch Torque");
    EXPECT_TRUE(c.lockUpLabel(1)->isVisibleTo(&c));
    c.refreshOptions();
    // Actions: start, end, separator, force, torque, separator, include, don't include.
    EXPECT_FALSE(actions[3]->isChecked());
    EXPECT_TRUE(actions[4]->isChecked());
    EXPECT_TRUE(actions[6]->isEnabled());
    EXPECT_TRUE(actions[6]->isChecked());

    std::string shownTitle, shown;
    // Captures the report instead of opening a viewer window.
    c.openDocument = [&](QWidget&, const std::string& title, const std::string& text) {
        shownTitle = title;
        shown = text;
    };
    c.report(250);
    EXPECT_EQ(shownTitle, "Clutch Report");
    // The report is also written to clutch.doc in the program folder, with the same text that is
    // shown.
    EXPECT_EQ(test::readText(f.p.session.programFolder / "clutch.doc"), shown);
    // Report lines end in "\r\n".
    EXPECT_NE(shown.find("  RPM      Clutch 1   Eng Torque\r\n"), std::string::npos);
    EXPECT_NE(shown.find("  LockUp   "), std::string::npos);

    std::optional<spec::ui::ClutchBigGraph> big;
    c.openBigGraph = [&](QWidget&, const spec::ui::ClutchBigGraph& g) { big = g; };
    // The set-up 1 comment appears in the series name and in the title text.
    f.type(62, "Light plate");
    c.graphBig();
    ASSERT_TRUE(big);
    EXPECT_EQ(big->title, "Torque in ft lbs");
    EXPECT_EQ(big->seriesNames, (std::vector<std::string>{" 1) Light plate", "Eng Torque"}));
    EXPECT_EQ(big->titleText, "Clutch 1 Comment: Light plate\rArms: User Defined");
    ASSERT_FALSE(big->table.rpms.empty());
    // Rows of the big graph table are 100 RPM apart.
    EXPECT_EQ(static_cast<int>(big->table.rpms[1] - big->table.rpms[0]), 100);

    // The shell puts the table on the graph screen with RPM across.
    f.p.session.screens.infoTips[14] = 2;
    // The caller owns the graph screen it gets back, which is why it is deleted below.
    results::ui::GraphScreen* g = app::ui::showClutchBigGraph(f.p.session, f.prompter, c, *big);
    EXPECT_EQ(g->model().xAxisName, "   RPM");
    EXPECT_EQ(g->shownTitle(), "Torque in ft lbs");
    EXPECT_EQ(g->shownSetName(0), " 1) Light plate");
    EXPECT_EQ(g->shownSetName(1), "Eng Torque");
    ASSERT_EQ(g->model().sets.size(), 2u);
    EXPECT_EQ(g->model().sets[0].points.front().x, big->table.rpms.front());
    delete g;
}

TEST(ClutchScreen, TransmissionMenuFindsTheCentrifugalForceForALockUpRpm) {
    test::PreparedSession p;
    makeCentrifugal(p.session.specs);
    test::ScriptedPrompter prompter;
    auto* menu = spec::ui::openSpecMenu(p.session, prompter, spec::kMenuTransmission, nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    // The force before the search, to tell a kept result from an unchanged one.
    const std::string before = p.session.specs.get(spec::kClutchCentrifugalForce);

    prompter.pushInput("99999"); // beyond the power curve: asked again
    prompter.pushInput("5000");
    prompter.push(base::Answer::Yes); // the range message
    prompter.push(base::Answer::Yes); // keep the force
    menu->searchCentrifugalForce();
    const auto& asked = prompter.asked();
    ASSERT_GE(asked.size(), 4u);
    EXPECT_EQ(asked[0].title, "Lock Up RPM");
    EXPECT_NE(asked[1].text.find("The Engine Power Curve data starts at"), std::string::npos);
    EXPECT_EQ(asked.back().title, "Keep New Centrifugal Force?");
    const std::string found = p.session.specs.get(spec::kClutchCentrifugalForce);
    EXPECT_NE(found, before);
    EXPECT_EQ(menu->edit(7)->text().toStdString(), found);
    // The found force locks up near, but not exactly at, the RPM asked for, so a 150 RPM tolerance
    // is allowed.
    EXPECT_NEAR(base::val(base::trim(menu->edit(18)->text().toStdString())), 5000, 150);

    // No puts the old force back.
    prompter.clear();
    prompter.pushInput("4000");
    // No to keeping leaves the force found by the first search.
    prompter.push(base::Answer::No);
    menu->searchCentrifugalForce();
    EXPECT_EQ(p.session.specs.get(spec::kClutchCentrifugalForce), found);

    // A clutch that is not centrifugal has no force to find: the message names the types that are, as
    // the Clutch Type list shows them.
    prompter.clear();
    // Clutch type "1" is not centrifugal, so the search gives one message and changes nothing.
    p.session.specs.set(spec::kClutchType, "1");
    menu->searchCentrifugalForce();
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(
        prompter.asked()[0].text,
        "The Centrifugal Force is used only by a centrifugal clutch: choose \"Centrifugal Assist, Single "
        "Disk\" or \"Centrifugal, Multi Disk Racing\" as the Clutch Type.");
    EXPECT_EQ(p.session.specs.get(spec::kClutchCentrifugalForce), found);
    delete menu;
}

TEST(ClutchScreen, ForceSearchOnALinkedClutchExampleAsksTheLinkQuestion) {
    test::PreparedSession p;
    makeCentrifugal(p.session.specs);
    spec::SpecTable& t = p.session.specs;
    // The specs claim to be the named example, linked by the flag, with launch device "5".
    t.set(spec::kLaunchExampleName, "Ex Clutch:  Street Centrifugal");
    t.set(spec::kLaunchExampleFlag, "1");
    t.set(spec::kMenuTransmission, 0, "5");
    test::ScriptedPrompter prompter;
    auto* menu = spec::ui::openSpecMenu(p.session, prompter, spec::kMenuTransmission, nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    const std::string before = t.get(spec::kClutchCentrifugalForce);

    // Keep the found force, then No to the link question: the force and the link stay as they were.
    prompter.pushInput("5000");
    prompter.push(base::Answer::Yes);
    // Answers in order: Yes to keep the force, then No to the link question.
    prompter.push(base::Answer::No);
    menu->searchCentrifugalForce();
    ASSERT_FALSE(prompter.asked().empty());
    EXPECT_EQ(prompter.asked().back().title, "Change these Example Specs?");
    EXPECT_EQ(t.get(spec::kClutchCentrifugalForce), before);
    EXPECT_EQ(menu->edit(7)->text().toStdString(), before);
    EXPECT_EQ(t.get(spec::kLaunchExampleName), "Ex Clutch:  Street Centrifugal");

    // Yes: the new force is kept and the specs no longer claim to be the example.
    prompter.clear();
    prompter.pushInput("5000");
    prompter.push(base::Answer::Yes);
    prompter.push(base::Answer::Yes);
    menu->searchCentrifugalForce();
    EXPECT_NE(t.get(spec::kClutchCentrifugalForce), before);
    // Keeping the change breaks the link: both the example name and the flag become empty strings.
    EXPECT_EQ(t.get(spec::kLaunchExampleName), "");
    EXPECT_EQ(t.get(spec::kLaunchExampleFlag), "");
    EXPECT_NE(menu->list(0)->currentText().toStdString(), "Ex Clutch:  Street Centrifugal");
    delete menu;
}

TEST(ClutchScreen, CalcButtonsOpenTheStaticForceCalculatorOfTheirSetUp) {
    ClutchFixture f;
    f.menu->openCalculator = app::ui::calculatorOpener(f.p.session, f.prompter);
    // A count of "2" shows three set-ups, matching the loop over k = 1 to 3.
    f.p.session.specs.set(spec::kCentrifugalSetupCount, "2");
    ClutchScreen& c = f.open();
    for (int k = 1; k <= 3; ++k) {
        // The boxes of set-up k are 9 numbers apart: 34, 43 and 52.
        f.type(34 + 9 * (k - 1), "");
        c.calcButton(k)->click();
        auto* calc = c.findChild<calc::ui::CalculatorScreen*>();
        ASSERT_NE(calc, nullptr) << k;
        // Set-ups 1, 2 and 3 open calculators 21, 22 and 23.
        EXPECT_EQ(calc->number(), 20 + k);
        calc->cancel();
        // Runs the deferred delete of the cancelled calculator, so the next findChild cannot
        // return the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(ClutchScreen, HelpPagesAndPrintScreen) {
    ClutchFixture f;
    ClutchScreen& c = f.open();
    QAction* help = nullptr;
    for (QAction* a : c.findChild<QMenuBar*>()->actions())
        if (a->text() == "Help") help = a;
    ASSERT_TRUE(help);
    help->trigger();
    auto* viewer = c.findChild<spec::ui::HelpViewer*>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->windowTitle(), "Centrifugal Clutch Help - Overview");
    for (int page = 1; page <= 3; ++page) {
        viewer->nextButton()->click();
        EXPECT_EQ(viewer->page(), page);
        EXPECT_TRUE(viewer->windowTitle().startsWith("Centrifugal Clutch Help - ")) << page;
    }
    viewer->close();

    // Print Screen goes where every printout goes: here the PDF file chosen in the printer set-up.
    test::TempDir out;
    // Sends printouts to this file; it is reset afterwards so that later tests do not print here.
    platform::setPdfOutput(QString::fromStdString((out.path() / "clutch.pdf").string()));
    EXPECT_TRUE(c.printScreen());
    platform::setPdfOutput({});
    EXPECT_GT(std::filesystem::file_size(out.path() / "clutch.pdf"), 1000u);
}
