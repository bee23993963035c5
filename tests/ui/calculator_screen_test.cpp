// The calculator screen driven as a user would: every calculator's Use Calc Value stores its cell and asks
// its follow-up questions; entries outside the limits are refused; the spec screens' buttons open it.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

#include "app/ui/conditions_screen.h"
#include "app/ui/preferences_screen.h"
#include "app/ui/screen_factory.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "calc/ui/calculator_screen.h"
#include "calc/use_value.h"
#include "platform/print_image.h"
#include "spec/ui/engine_details_screen.h"
#include "spec/ui/engine_screen.h"
#include "spec/ui/help_viewer.h"
#include "spec/ui/spec_menu_screen.h"
#include "ui_fixtures.h"

using namespace lw;
using calc::ui::CalculatorScreen;

namespace {

// One Use Calc Value check: which calculator to open, the rear flag passed to its constructor, the
// inputs in order, the spec cell that should receive the shown result, and the follow-up question
// titles expected.
struct ScreenCase {
    int calc;
    bool rear;
    std::vector<std::pair<int, QString>> inputs; // "#k" chooses item k of a list
    spec::CellRef cell;
    std::vector<std::string> titles; // the questions asked, in order
};

// A pause of 0 ms keeps the screen from waiting during tests. The caller owns the raw pointer and
// deletes it.
CalculatorScreen* open(test::PreparedSession& p, test::ScriptedPrompter& prompter, int n, bool rear = false) {
    auto* s = new CalculatorScreen(p.session, prompter, n, rear);
    s->pauseMs = 0;
    return s;
}

// An input such as {3, "#1"} chooses item 1 of list 3. Other inputs type the text and then call
// leaveBox, so the entry is checked and stored the way leaving the box would do it.
void fill(CalculatorScreen& s, const std::vector<std::pair<int, QString>>& inputs) {
    for (const auto& [n, v] : inputs) {
        if (v.startsWith('#')) {
            s.chooseItem(n, v.mid(1).toInt());
        } else {
            s.box(n)->setText(v);
            s.leaveBox(n);
        }
    }
}

// Collects the titles of all prompts shown, in order, so a whole sequence of follow-up questions
// can be compared at once.
std::vector<std::string> titles(const test::ScriptedPrompter& p) {
    std::vector<std::string> t;
    for (const auto& q : p.asked())
        t.push_back(q.title);
    return t;
}

} // namespace

TEST(CalculatorScreen, UseCalcValueStoresEachCalculatorsCellAndAsksItsQuestions) {
    const std::vector<std::string> weight{"Use This Vehicle Weight Also?"};
    const std::vector<std::string> temp{"Use This Air Temp Also?"};
    // Calculator 16 appears twice: without the rear flag it stores cell (3,15), with it cell
    // (3,16).
    const std::vector<ScreenCase> cases = {
        {1, false, {{1, "#0"}, {2, "11"}, {3, "41"}}, {3, 1}, {}},
        {2, false, {{1, "3000"}, {2, "1700"}, {3, "#1"}}, {3, 7}, weight},
        {3, false, {{1, "70"}}, {3, 13}, {"Use This Track Width Also?"}},
        {4, false, {{1, "#0"}, {2, "275"}, {4, "60"}, {5, "15"}}, {4, 2}, {}},
        {5, false, {{1, "#0"}, {2, "275"}, {4, "60"}, {5, "15"}}, {4, 5}, {"Use Tread Width Also?"}},
        {6, false, {{1, "#0"}, {3, "100"}, {2, "3000"}}, {1, 4}, weight},
        {7, false, {{1, "#0"}, {2, "275"}, {4, "60"}, {5, "15"}}, {4, 7}, {"Use Tire Diameter Also?"}},
        {8, false, {{1, "#4"}}, {4, 8}, {}},
        {9, false, {{1, "#2"}}, {4, 9}, {}},
        {11, false, {{1, "#0"}, {2, "#0"}, {3, "7"}, {4, "30"}}, {1, 18}, {}},
        {12, false, {{1, "#1"}, {3, "60"}, {4, "#0"}, {5, "330"}, {6, "#0"}}, {6, 39}, {}},
        {13, false, {{1, "#0"}, {2, "4"}, {3, "3.48"}, {4, "8"}}, {1, 1}, {}},
        {14, false, {{1, "110"}, {6, "20"}, {7, "1840"}}, {3, 8}, {"Use This Wheelbase Also?"}},
        {15, false, {{1, "#2"}, {2, "100"}, {3, "200"}}, {3, 14}, {}},
        {16, false, {{1, "#1"}, {2, "150"}, {3, "100"}}, {3, 15}, {}},
        {16, true, {{1, "#0"}, {2, "150"}, {3, "60"}}, {3, 16}, {}},
        {17, false, {{1, "150"}, {2, "8"}}, {1, 16}, {}},
        {18,
         false,
         {{1, "#0"}, {2, "1.6875"}, {3, "#0"}, {4, "1.6875"}, {5, "10"}, {6, "0"}},
         {1, 23},
         {"Use This Carb CFM Also?"}},
        {19,
         false,
         {{1, "#0"}, {2, "1.6875"}, {3, "#0"}, {4, "1.6875"}, {5, "10"}, {6, "0"}},
         {1, 26},
         {"Use This Carb CFM Also?"}},
        {20, false, {{1, "#0"}, {2, "1.6875"}, {3, "#0"}, {4, "1.6875"}}, {1, 20}, {}},
        {21, false, {{1, "#2"}, {2, "#2"}, {3, "2"}}, {2, 34}, {}},
        {22, false, {{1, "#1"}, {2, "#2"}, {3, "2"}, {4, "40"}}, {2, 43}, {}},
        {23, false, {{1, "#0"}, {2, "#2"}, {3, "2"}, {4, "400"}, {5, "10"}}, {2, 52}, {}},
        {24,
         false,
         {{1, "#34"}, {2, "#0"}, {3, "#0"}, {4, "#0"}, {5, "#1"}, {6, "#0"}, {8, "5"}},
         {3, 0},
         {}},
        {40, false, {{1, "#0"}, {2, "70"}, {3, "50"}}, {8, 2}, temp},
        {41, false, {{1, "#0"}, {2, "70"}, {3, "50"}}, {8, 2}, temp},
        {42, false, {{1, "#0"}, {2, "70"}, {3, "50"}}, {8, 11}, temp},
        {43, false, {{1, "#1"}, {4, "70"}, {5, "60"}}, {8, 11}, {"Use This Dry Bulb Temp Also?"}},
        {44, false, {{1, "#0"}, {2, "70"}, {3, "50"}}, {8, 22}, temp},
        {45, false, {{1, "#0"}, {2, "70"}, {3, "50"}}, {8, 22}, temp},
        {46, false, {{1, "#1"}, {4, "70"}, {5, "60"}}, {9, 2}, {"Use This Dry Bulb Temp Also?"}},
        {47, false, {{1, "#0"}, {2, "70"}, {3, "50"}}, {9, 2}, temp},
        {48, false, {{1, "#0"}, {2, "70"}, {3, "50"}}, {9, 11}, temp},
        {49, false, {{1, "#0"}, {2, "70"}, {3, "50"}}, {9, 11}, temp},
        {50, false, {{1, "#0"}, {3, "50"}}, {6, 3}, {}},
        {51, false, {{1, "#1"}, {4, "60"}, {5, "50"}}, {6, 3}, {}},
    };
    for (const auto& c : cases) {
        // A fresh session and prompter per case, so stores and questions from one calculator never
        // leak into the next.
        test::PreparedSession p;
        test::ScriptedPrompter prompter;
        auto* s = open(p, prompter, c.calc, c.rear);
        fill(*s, c.inputs);
        // The tread-width calculator stores its second result.
        const std::string shown = s->form().result(c.calc == 7 ? 2 : 1);
        // An empty result means the inputs never produced a value, and the store checks below
        // would be meaningless.
        ASSERT_FALSE(shown.empty()) << "calculator " << c.calc << ": no result";
        EXPECT_EQ(s->resultValue(c.calc == 7 ? 2 : 1)->text().toStdString(), shown);
        // Clears the prompts raised while filling, so only the questions from useCalcValue are
        // compared. With an empty script, each question gets its default button.
        prompter.clear();
        s->useCalcValue();
        // The cell receives exactly the text the screen shows, not a value reformatted from it.
        EXPECT_EQ(p.session.specs.get(c.cell), shown) << "calculator " << c.calc;
        EXPECT_EQ(titles(prompter), c.titles) << "calculator " << c.calc;
        EXPECT_TRUE(p.session.specsChanged) << "calculator " << c.calc;
        EXPECT_FALSE(s->isVisible());
        delete s;
    }
}

TEST(CalculatorScreen, CalibrationIsSavedToItsFile) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 31);
    // The prepared session monitors no wind, so the wind box is disabled.
    EXPECT_FALSE(s->box(4)->isEnabled()); // no wind monitored
    fill(*s, {{1, ".05"}, {2, "-1"}});
    s->useCalcValue();
    EXPECT_EQ(prompter.asked().back().text, calc::kCalibrationSaved);
    const std::string file = test::readText(p.dir.path() / "WethrCal.KVN");
    // Both entries are written to WethrCal.KVN in the program folder, one per CRLF line.
    EXPECT_NE(file.find("\r\n.05\r\n-1\r\n"), std::string::npos);
    // A calibration goes to its own file, so the specs are not marked changed.
    EXPECT_FALSE(p.session.specsChanged);
    delete s;
}

TEST(CalculatorScreen, EntriesOutsideTheLimitsAreRefusedAndNothingIsStored) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 3);
    EXPECT_EQ(s->box(1)->text(), "60"); // the track width of the specs
    s->box(1)->setText("7000");
    // leaveBox returns false for a refused entry. The warning names the field, the value typed and
    // the limits 10 and 120.
    EXPECT_FALSE(s->leaveBox(1));
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Warning");
    EXPECT_EQ(prompter.asked()[0].text, "Track Width, inches = 7000.  Value must be between  10 and  120 .");
    EXPECT_EQ(s->box(1)->text(), "60");
    // After the refusal, both the widget and the form's stored input go back to the previous 60.
    EXPECT_EQ(s->form().in(1).text, "60");
    s->cancel();
    // Cancel stores nothing, so cell (3,13) keeps its prepared value and the specs stay unchanged.
    EXPECT_EQ(p.session.specs.get(3, 13), "22");
    EXPECT_FALSE(p.session.specsChanged);
    delete s;
}

TEST(CalculatorScreen, ListsDriveCaptionsEnablingAndTheGreyedResult) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 1);
    // The result name stays greyed and box 2 disabled until a list choice and the inputs exist.
    EXPECT_FALSE(s->resultName(1)->isEnabled());
    EXPECT_FALSE(s->box(2)->isEnabled());
    // Item 2 of list 1 relabels box 2 and enables it, while box 3 stays disabled for that choice.
    s->chooseItem(1, 2);
    EXPECT_EQ(s->inputCaption(2)->text(), "Primary Gear Ratio");
    EXPECT_TRUE(s->box(2)->isEnabled());
    EXPECT_FALSE(s->box(3)->isEnabled());
    fill(*s, {{2, "2.5"}, {4, "15"}, {5, "45"}});
    EXPECT_TRUE(s->resultName(1)->isEnabled());
    // With all inputs filled, the result is shown with two decimals and its name is enabled.
    EXPECT_EQ(s->resultValue(1)->text(), "7.50");
    delete s;
}

TEST(CalculatorScreen, HelpNamesTheCalculatorsManualPages) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* s = app::ui::openCalculator(p.session, prompter, 2, false, nullptr);
    // Delete-on-close is turned off so the test's own delete is the only one.
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    s->openHelp();
    auto* help = s->findChild<spec::ui::HelpViewer*>();
    ASSERT_NE(help, nullptr);
    // The help viewer opens as a child of the calculator, and its title names the manual pages.
    EXPECT_EQ(help->windowTitle(), "Help on Spec Calculators (p 66-67 )");
    delete s;
}

TEST(CalculatorScreen, BodyAxleButtonsOpenTheirCalculators) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    auto* menu = spec::ui::openSpecMenu(p.session, prompter, 3, nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    // The menu's calculator buttons call this opener.
    menu->openCalculator = app::ui::calculatorOpener(p.session, prompter);
    // The button named "calc16" opens calculator 16, the rear lift coefficient, as a visible child
    // of the menu.
    menu->findChild<QToolButton*>("calc16")->click();
    auto* c = menu->findChild<CalculatorScreen*>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->number(), 16);
    EXPECT_EQ(c->windowTitle(), "Calc Rear Lift Coefficient");
    c->pauseMs = 0;
    c->chooseItem(1, 0);
    c->box(2)->setText("150");
    c->leaveBox(2);
    c->box(3)->setText("60");
    c->leaveBox(3);
    c->useCalcValue();
    // After Use Calc Value, the menu's edit box 16 shows the stored cell value.
    EXPECT_EQ(menu->edit(16)->text().toStdString(), p.session.specs.get(3, 16));
    for (const auto& t : prompter.texts())
        EXPECT_NE(t, spec::kNotYetAvailable);
    // Every calculator button of Body/Axle and Wheels/Tires opens a calculator now.
    for (int menuNo : {3, 4}) {
        auto* m = spec::ui::openSpecMenu(p.session, prompter, menuNo, nullptr);
        m->setAttribute(Qt::WA_DeleteOnClose, false);
        m->openCalculator = app::ui::calculatorOpener(p.session, prompter);
        // Only enabled buttons whose object name starts with "calc" are clicked.
        for (auto* b : m->findChildren<QToolButton*>()) {
            if (!b->objectName().startsWith("calc") || !b->isEnabled()) continue;
            prompter.clear();
            b->click();
            for (const auto& t : prompter.texts())
                EXPECT_NE(t, spec::kNotYetAvailable) << b->objectName().toStdString();
            // One calculator up for the racer (the ones closed before wait for the event loop to go).
            const auto calculators = m->findChildren<CalculatorScreen*>();
            // Exactly one calculator may be visible per click. Earlier ones are only hidden until
            // the event loop deletes them.
            EXPECT_EQ(std::count_if(calculators.begin(), calculators.end(),
                                    [](const CalculatorScreen* c) { return c->isVisible(); }),
                      1)
                << b->objectName().toStdString();
            // Cancelling them all means the next click again starts with no calculator visible.
            for (auto* open : calculators)
                open->cancel();
        }
        delete m;
    }
    delete menu;
}

TEST(CalculatorScreen, ShiftRpmButtonSaysWhyNoShiftRpmsResult) {
    test::PreparedSession p;
    p.session.specs.set(5, 9, "1");
    // With spec (5,9) set to 1 and no peak HP, no power curve exists, so the shift RPM button can
    // only explain why.
    p.session.specs.set(1, 4, ""); // no peak HP: no power curve
    test::ScriptedPrompter prompter;
    auto* s = spec::ui::openSpecMenu(p.session, prompter, 5, nullptr);
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    s->findChild<QToolButton*>("calc10")->click();
    ASSERT_EQ(prompter.asked().size(), 1u);
    // rfind at position 0 checks that the message starts with this text, whatever follows.
    EXPECT_EQ(
        prompter.asked()[0].text.rfind("The program can not suggest shift RPMs for these specs: the Engine "
                                       "specs describe no power curve yet.",
                                       0),
        0u);
    delete s;
}

TEST(CalculatorScreen, PrintAsksForACommentAndAnEmptyAnswerCancels) {
    test::PreparedSession p;
    test::TempDir out;
    const QString pdf = QString::fromStdString((out.path() / "calc.pdf").string());
    // Printing goes to a PDF file in a temporary folder instead of a printer.
    platform::setPdfOutput(pdf);
    test::ScriptedPrompter prompter;
    auto* s = open(p, prompter, 3);
    // An empty comment cancels printing, so no file is written.
    prompter.pushInput("");
    s->print();
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Printed Comment");
    EXPECT_FALSE(std::filesystem::exists(out.path() / "calc.pdf"));
    prompter.pushInput("Track car, March");
    s->print();
    platform::setPdfOutput({});
    // With a comment, the print is made. The output is reset first so later tests do not print to
    // this file.
    EXPECT_GT(std::filesystem::file_size(out.path() / "calc.pdf"), 1000u);
    delete s;
}

namespace {

// The calculator numbers a click opens, closing each calculator again. A calculator that was built but
// never shown opens nothing for the racer.
std::vector<int> opened(QWidget& owner, const std::function<void()>& click) {
    // Each calculator is deleted once its number is taken, so the next click's findChildren sees
    // only what that click opened.
    click();
    std::vector<int> numbers;
    for (auto* c : owner.findChildren<CalculatorScreen*>()) {
        EXPECT_TRUE(c->isVisible()) << "calculator " << c->number() << " was never shown";
        numbers.push_back(c->number());
        delete c;
    }
    return numbers;
}

// Calculator buttons on these screens are the tool buttons captioned "...".
std::vector<QToolButton*> dotButtons(QWidget& w) {
    std::vector<QToolButton*> out;
    for (auto* b : w.findChildren<QToolButton*>())
        if (b->text() == "...") out.push_back(b);
    return out;
}

} // namespace

TEST(CalculatorScreen, EngineConditionsAndPreferencesButtonsOpenTheirCalculators) {
    test::PreparedSession p;
    // Hood scoop, inertia and two throttle stops in use, so every Engine Details button is enabled.
    p.session.specs.set(1, 15, "1");
    p.session.specs.set(1, 17, "1");
    p.session.specs.set(1, 19, "2");
    test::ScriptedPrompter prompter;

    auto* engine = spec::ui::openEngineScreen(p.session, prompter, nullptr);
    engine->setAttribute(Qt::WA_DeleteOnClose, false);
    engine->openCalculator = app::ui::calculatorOpener(p.session, prompter);
    // A multiset keeps a count per calculator, so a calculator opened by two buttons shows up
    // twice.
    std::multiset<int> numbers;
    for (QToolButton* b : dotButtons(*engine))
        for (int n : opened(*engine, [b] { b->click(); }))
            numbers.insert(n);
    EXPECT_EQ(numbers.count(13), 1u); // displacement
    // At least one button opens calculator 6 for the peak figures of the prepared engine's method.
    EXPECT_GE(numbers.count(6), 1u);  // the peak figures of this engine's method
    auto* details = engine->openDetails();
    numbers.clear();
    for (QToolButton* b : dotButtons(*details))
        for (int n : opened(*details, [b] { b->click(); }))
            numbers.insert(n);
    // On Engine Details, the enabled buttons open calculators 11, 17, 18, 19 and 20, each exactly
    // once.
    EXPECT_EQ(numbers, (std::multiset<int>{11, 17, 18, 19, 20}));
    delete engine;
    // With the full curve, Calculate makes a new curve.
    p.session.specs.set(1, 0, "2");
    engine = spec::ui::openEngineScreen(p.session, prompter, nullptr);
    engine->setAttribute(Qt::WA_DeleteOnClose, false);
    engine->openCalculator = app::ui::calculatorOpener(p.session, prompter);
    for (auto* b : engine->findChildren<QPushButton*>()) {
        if (b->text() == "Calculate") {
            // With spec (1,0) set to 2, Calculate opens calculator 6 and nothing else.
            EXPECT_EQ(opened(*engine, [b] { b->click(); }), std::vector<int>{6});
        }
    }
    delete engine;

    app::ui::ConditionsScreen conditions(p.session, prompter);
    // The screen is activated before its buttons are clicked.
    conditions.activate();
    numbers.clear();
    for (QToolButton* b : dotButtons(conditions))
        for (int n : opened(conditions, [b] { b->click(); }))
            numbers.insert(n);
    for (auto* b : conditions.findChildren<QPushButton*>())
        if (b->text() == "Special Calc")
            for (int n : opened(conditions, [b] { b->click(); }))
                numbers.insert(n);
    for (auto* a : conditions.findChildren<QAction*>())
        if (a->text().startsWith("Special Timer"))
            for (int n : opened(conditions, [a] { a->trigger(); }))
                numbers.insert(n);
    EXPECT_EQ(numbers, (std::multiset<int>{12, 12, 51})); // the street car's weather takes a humidity

    app::ui::PreferencesScreen prefs(p.session, prompter);
    // A station with wind, chosen here: Calibrate is enabled and the calculator takes the wind factor.
    auto* station = prefs.findChild<QComboBox*>("switch4");
    ASSERT_NE(station, nullptr);
    station->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the signal is emitted here to act as a
    // user's choice of the station with wind.
    emit station->activated(2);
    numbers.clear();
    for (auto* b : prefs.findChildren<QPushButton*>())
        if (b->text() == "Calibrate")
            for (int n : opened(prefs, [b] { b->click(); }))
                numbers.insert(n);
    // Calibrate opens calculator 31 only, once.
    EXPECT_EQ(numbers, (std::multiset<int>{31}));
    for (const auto& t : prompter.texts())
        EXPECT_NE(t, spec::kNotYetAvailable);
}
