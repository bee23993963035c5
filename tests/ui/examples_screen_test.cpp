// The example library's windows driven from the spec menus as a racer would: pick an example into a vehicle,
// run it, save and reopen it; break the link by changing a linked spec; delete and save examples.
#include "files/ui/examples_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/run_driver.h"
#include "app/ui/screen_factory.h"
#include "app/vehicle_document.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/ui/engine_screen.h"
#include "spec/ui/spec_menu_screen.h"
#include "support/test_support.h"
#include "ui/ui_fixtures.h"

namespace lw {
namespace {

using base::Answer;
using files::ui::ChoiceScreen;
using files::ui::CompareScreen;
using files::ui::ExamplesScreen;

// Works the modal window of type T that opens next (the flow waits on it, so act must close it).
template <class T> void whenOpens(std::function<void(T&)> act, int tries = 200) {
    // The zero-delay timer fires inside the event loop of the modal window that is about to open.
    // When no matching window is visible yet, another timer is queued, at most tries more times.
    QTimer::singleShot(0, [act, tries] {
        // qobject_cast gives null when the active modal window is of another type, so the wait
        // goes on rather than acting on the wrong window.
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w && w->isVisible())
            act(*w);
        else if (tries > 0)
            whenOpens<T>(act, tries - 1);
    });
}

// Picks row `row` of the examples window, then loads it in the compare window.
void pickAndLoad(int row, std::string* compareText = nullptr) {
    // The compare handler is queued before pick is called, because pick opens the compare window
    // modally and does not return until it closes.
    whenOpens<ExamplesScreen>([row, compareText](ExamplesScreen& list) {
        EXPECT_FALSE(list.pickButton()->isEnabled()) << "Pick waits for a click";
        list.list()->setCurrentRow(row);
        EXPECT_TRUE(list.pickButton()->isEnabled());
        whenOpens<CompareScreen>([compareText](CompareScreen& compare) {
            // The text is read before load, because load closes the compare window.
            if (compareText) *compareText = compare.text()->toPlainText().toStdString();
            compare.load();
        });
        list.pick();
    });
}

class ExamplesScreenTest : public ::testing::Test {
protected:
    // Each test gets fresh TRANS and NOTETR files. remove runs first because copy_file refuses an
    // existing target; removing a missing file does nothing.
    void SetUp() override {
        const auto exmp = s.dir.path() / "LWPExmp";
        std::filesystem::create_directories(exmp);
        for (const char* f : {"TRANS", "NOTETR"}) {
            std::filesystem::remove(exmp / f);
            std::filesystem::copy_file(test::fixture(std::string("examples/") + f), exmp / f);
        }
    }
    // Visible windows are closed and their events processed, so a window left by one test cannot
    // become the active modal window that a later handler acts on.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QApplication::processEvents();
    }
    // The menu's example opener is set from the app before the menu is shown, so its pick items
    // open the example windows.
    spec::ui::SpecMenuScreen* openMenu(int menu) {
        auto* m = spec::ui::openSpecMenu(s.session, prompter, menu, nullptr);
        m->openExamples = app::ui::exampleOpener(s.session, prompter);
        m->show();
        return m;
    }

    test::PreparedSession s;
    test::ScriptedPrompter prompter;
};

TEST_F(ExamplesScreenTest, PickedTransmissionRunsSavesAndReopensWithItsLink) {
    auto* menu = openMenu(spec::kMenuTransmission);
    std::string compare;
    // The handlers must be queued before chooseItem, because choosing the pick item opens the
    // examples window modally and blocks.
    pickAndLoad(0, &compare);
    // Item 1 of list 10 is the pick entry that starts the example flow.
    menu->chooseItem(10, 1);
    EXPECT_NE(compare.find("New Example Specs"), std::string::npos);
    EXPECT_NE(compare.find("L1.45"), std::string::npos) << compare;
    // The notes of the category follow the load.
    ASSERT_FALSE(prompter.asked().empty());
    EXPECT_EQ(prompter.asked().back().title, "Notes on Example Data");
    EXPECT_EQ(prompter.asked().back().text, "These notes\rtell about transmissions.");

    // The list now shows the linked example's name, and its ratio appears in edit 14.
    EXPECT_EQ(menu->list(10)->currentText(), "Ex Trans: TH400 3 speed");
    EXPECT_EQ(menu->edit(14)->text(), "1.45");
    EXPECT_EQ(menu->list(20)->currentIndex(), 1);
    // The load counts as a change to the specs.
    EXPECT_TRUE(s.session.specsChanged);
    menu->ok();

    app::CalcOptions options;
    // No history is written, so the run leaves nothing behind beyond its result.
    options.writeHistory = false;
    prompter.clear();
    app::calculatePerformance(s.session, prompter, options);
    EXPECT_TRUE(s.session.calc.hasResult) << (prompter.asked().empty() ? "" : prompter.asked()[0].text);

    const auto path = s.dir.path() / "LWPFiles" / "My-Cars" / "TH400CAR";
    ASSERT_TRUE(
        app::saveVehicleFile(s.session, prompter, files::FileKind::Vehicle, app::SaveMode::ChosenName, path)
            .ok);
    // A separate session reads the saved file, which shows that the link and the ratios travel
    // with the vehicle file.
    test::PreparedSession again;
    ASSERT_TRUE(app::readVehicleFile(again.session, prompter, files::FileKind::Vehicle,
                                     app::ReadMode::ChosenFile, path));
    EXPECT_EQ(again.session.specs.get(spec::kTransExampleName), "Ex Trans: TH400 3 speed");
    EXPECT_EQ(again.session.specs.get(spec::kTransExampleFlag), "1");
    EXPECT_EQ(again.session.specs.get(spec::gearRatio(1)), "2.48");
    EXPECT_EQ(again.session.specs.get(spec::gearRatio(3)), "1.45");
    EXPECT_EQ(again.session.specs.get(spec::lockUpGear(3)), "1");
    // Opening the menu on the read-back session shows the stored link name again.
    auto* reopened = spec::ui::openSpecMenu(again.session, prompter, spec::kMenuTransmission, nullptr);
    EXPECT_EQ(reopened->list(10)->currentText(), "Ex Trans: TH400 3 speed");
    reopened->close();
}

TEST_F(ExamplesScreenTest, EveryPickItemLoadsTheFirstExampleOfItsCategory) {
    // menu and spec pick the list, index is its pick entry, linkStart is the start of the linked
    // text, and namedValue is the value stored once the menu is accepted.
    struct Case {
        int menu, spec, index;
        std::string linkStart; // what the list shows after the load
        int namedValue;
    };
    const std::vector<Case> cases{
        {spec::kMenuTransmission, 0, 2, "Ex Clutch: ", 5},
        {spec::kMenuTransmission, 0, 4, "Ex Converter: ", 5},
        {spec::kMenuVehicle, 5, 1, "Ex Body: ", 2},
        {spec::kMenuTires, 0, 2, "Ex Tire: ", 3},
        {spec::kMenuTires, 3, 1, "Ex Tire: ", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + ":" + std::to_string(c.spec));
        auto* menu = openMenu(c.menu);
        // Row 0 is loaded every time, so each category gives its first example.
        pickAndLoad(0);
        menu->chooseItem(c.spec, c.index);
        EXPECT_EQ(menu->list(c.spec)->currentText().left(static_cast<int>(c.linkStart.size())).toStdString(),
                  c.linkStart);
        // The loaded example's name is added as the last entry of the list and selected.
        EXPECT_EQ(menu->list(c.spec)->currentIndex(), menu->list(c.spec)->count() - 1);
        menu->ok();
        QApplication::processEvents();
        // Stored, the list spec holds the named example's value.
        EXPECT_EQ(s.session.specs.value(c.menu, c.spec), c.namedValue);
    }
}

// Editing a spec that belongs to a linked example asks first. No puts the old value back, and Yes
// keeps the edit and drops the link.
TEST_F(ExamplesScreenTest, ChangingALinkedSpecAsksAndBreaksTheLinkOnYes) {
    auto* menu = openMenu(spec::kMenuTransmission);
    pickAndLoad(0);
    menu->chooseItem(10, 1);
    ASSERT_EQ(menu->list(10)->currentText(), "Ex Trans: TH400 3 speed");

    prompter.clear();
    prompter.push(Answer::No);
    menu->edit(13)->setText("1.60");
    // Leaving the box is what runs the check, so setText alone asks nothing.
    menu->leaveBox(13);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Change these Example Specs?");
    EXPECT_NE(prompter.asked()[0].text.find("Ex Trans: TH400 3 speed"), std::string::npos);
    // After No the box returns to 1.48 and the example name is still stored.
    EXPECT_EQ(menu->edit(13)->text(), "1.48");
    EXPECT_EQ(s.session.specs.get(spec::kTransExampleName), "Ex Trans: TH400 3 speed");

    prompter.clear();
    prompter.push(Answer::Yes);
    menu->edit(13)->setText("1.60");
    menu->leaveBox(13);
    // After Yes both the name and the flag are cleared.
    EXPECT_EQ(s.session.specs.get(spec::kTransExampleName), "");
    EXPECT_EQ(s.session.specs.get(spec::kTransExampleFlag), "");
    EXPECT_EQ(menu->list(10)->currentIndex(), 0);
    // The example's entry is removed from the list, which falls back to its first entry.
    EXPECT_EQ(menu->list(10)->count(), 2) << "the example's name left the list";
    menu->ok();
    // The stored ratio is "1.6" rather than the typed "1.60".
    EXPECT_EQ(s.session.specs.get(spec::gearRatio(2)), "1.6");
}

// Get Example goes through category, list and compare. Back returns to a second list, and
// rejecting that list ends the flow with nothing linked.
TEST_F(ExamplesScreenTest, GetExampleAsksTheCategoryAndBackReturnsToTheList) {
    auto* menu = openMenu(spec::kMenuTransmission);
    int listsShown = 0;
    // Each handler queues the next one before it makes the call that blocks on the next modal
    // window.
    whenOpens<ChoiceScreen>([&listsShown](ChoiceScreen& ask) {
        EXPECT_EQ(ask.windowTitle(), "Transmission Catagories");
        ASSERT_EQ(ask.list()->count(), 4);
        EXPECT_EQ(ask.list()->item(3)->text(), "Racing Clutches (centrifugal)");
        whenOpens<ExamplesScreen>([&listsShown](ExamplesScreen& list) {
            ++listsShown;
            EXPECT_EQ(list.heading()->text().toStdString(), "Transmission Name   Loss    1st   2nd   3rd");
            ASSERT_EQ(list.list()->count(), 2);
            EXPECT_EQ(list.list()->item(1)->text().toStdString(),
                      "Powerglide Racing   3% Los  1.76  L1.45 na");
            list.list()->setCurrentRow(1);
            whenOpens<CompareScreen>([&listsShown](CompareScreen& compare) {
                EXPECT_EQ(compare.windowTitle(), "Compare Current specs with: Powerglide Racing");
                // The second list counts as shown, which proves that Back came back to it.
                whenOpens<ExamplesScreen>([&listsShown](ExamplesScreen& again) {
                    ++listsShown;
                    again.reject();
                });
                compare.back();
            });
            list.pick();
        });
        ask.choose(2);
    });
    menu->getExample();
    EXPECT_EQ(listsShown, 2);
    // No example name is stored because nothing was loaded.
    EXPECT_EQ(s.session.specs.get(spec::kTransExampleName), "");
}

// Save Example asks for a category, then shows the current specs under a name box. Once saved, the
// specs are linked to the new example, so a second save is refused.
TEST_F(ExamplesScreenTest, SaveExampleNamesTheCurrentSpecsAndLinksThem) {
    auto* menu = openMenu(spec::kMenuTransmission);
    whenOpens<ChoiceScreen>([](ChoiceScreen& ask) {
        // A converter car offers its converter, then the transmission.
        EXPECT_EQ(ask.list()->item(0)->text(), "Torque Converters");
        whenOpens<CompareScreen>([](CompareScreen& compare) {
            EXPECT_FALSE(compare.browsing());
            EXPECT_EQ(compare.windowTitle(), "Current Specs to be Saved");
            EXPECT_EQ(compare.nameBox()->maxLength(), 18);
            // With the name box still empty, save refuses and asks the empty-name text, which the
            // check after the flow reads as the first question.
            EXPECT_FALSE(compare.save()) << "an empty name is refused";
            compare.nameBox()->setText("My Street TH350");
            EXPECT_TRUE(compare.save());
        });
        ask.choose(1);
    });
    menu->saveExample();
    EXPECT_EQ(prompter.asked().front().text, files::kEmptyNameText);
    EXPECT_EQ(menu->list(10)->currentText(), "Ex Trans: My Street TH350");
    // The new example is added after the two examples in the copied TRANS file.
    const auto f = files::readExampleFile(s.dir.path(), files::ExampleCategory::Transmission, nullptr);
    ASSERT_EQ(f.examples.size(), 3u);
    EXPECT_EQ(f.examples[2].name, "My Street TH350");

    // Now linked: saving it again is refused with the example's name.
    prompter.clear();
    // Choosing the same category again is refused with a message that contains the example's name.
    whenOpens<ChoiceScreen>([](ChoiceScreen& ask) { ask.choose(1); });
    menu->saveExample();
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_NE(prompter.asked()[0].text.find("already an example called:"), std::string::npos);
}

TEST_F(ExamplesScreenTest, DeleteKeyRefusesSuppliedExamplesAndDeletesOthers) {
    // A category with no supplied examples: everything may go; TRANS keeps its first 51.
    const auto exmp = s.dir.path() / "LWPExmp";
    // The copy of TRANS under the name RCLUTCH gives the racing clutch category the same two rows.
    std::filesystem::copy_file(exmp / "TRANS", exmp / "RCLUTCH",
                               std::filesystem::copy_options::overwrite_existing);
    ExamplesScreen trans(s.session, prompter,
                         {files::ExampleCategory::Transmission, files::ExampleGroup::Transmission});
    trans.show();
    // Row 1 of the transmission category is a supplied example, so Delete only shows the refusal
    // text.
    trans.list()->setCurrentRow(1);
    QTest::keyClick(trans.list(), Qt::Key_Delete);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, files::kSuppliedText);

    prompter.clear();
    // In the racing clutch category, Delete asks and the queued Yes removes row 0, leaving the
    // Powerglide row.
    prompter.push(Answer::Yes);
    ExamplesScreen racing(s.session, prompter,
                          {files::ExampleCategory::RacingClutch, files::ExampleGroup::LaunchDevice});
    racing.show();
    racing.list()->setCurrentRow(0);
    QTest::keyClick(racing.list(), Qt::Key_Delete);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Delete Example");
    ASSERT_EQ(racing.list()->count(), 1);
    EXPECT_TRUE(racing.list()->item(0)->text().startsWith("Powerglide"));
}

TEST_F(ExamplesScreenTest, PrintStartsANewPageNearTheFootOfThePage) {
    // 120 transmissions need several pages of 10-point lines.
    std::vector<std::string> l{"Transmission Name", "Test", "", "", "", "1", "20", "Loss", "2", "11"};
    for (int i = 1; i <= 120; ++i) {
        l.push_back("Box " + std::to_string(i));
        l.push_back("3");
    }
    l.push_back("-99");
    // Writing the lines joined with CR-LF replaces the copied TRANS with 120 rows.
    test::writeText(s.dir.path() / "LWPExmp" / "TRANS", base::joinCrLf(l));
    ExamplesScreen list(s.session, prompter,
                        {files::ExampleCategory::Transmission, files::ExampleGroup::Transmission});
    test::TempDir out;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setOutputFileName(QString::fromStdString((out.path() / "examples.pdf").string()));
    list.printPages(printer);
    const std::string pdf = test::readText(out.path() / "examples.pdf");
    // The search restarts one character after each hit, so every occurrence is counted.
    auto count = [&pdf](const std::string& what) {
        size_t n = 0;
        for (size_t at = pdf.find(what); at != std::string::npos; at = pdf.find(what, at + 1))
            ++n;
        return n;
    };
    // "/Type /Page" also matches inside "/Type /Pages". For example, 4 hits minus 1 pages-tree hit
    // gives 3 pages.
    const size_t pages = count("/Type /Page") - count("/Type /Pages");
    // The test accepts a range of 2 to 4 pages rather than an exact count.
    EXPECT_GE(pages, 2u);
    EXPECT_LE(pages, 4u);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(ExamplesScreenTest, EngineMethodPickOpensTheEngineExamples) {
    const auto exmp = s.dir.path() / "LWPExmp";
    std::vector<std::string> l{"Engine Name",  "Engines", "",  "",   "",       "2", "24",
                               "Cu In",        "1",       "1", "40", "Method", "1", "0",
                               "SB350-STREET", "350",     "2"};
    // Ten curve rows from 2000 to 5600 rpm, each with torque 380 and horsepower from torque × rpm
    // / 5252; 2000 rpm gives about 144.7 before formatting.
    for (int r = 0; r < 10; ++r) {
        const int rpm = 2000 + 400 * r;
        l.push_back(std::to_string(rpm));
        l.push_back("380");
        l.push_back(base::fmt(380.0 * rpm / 5252, "####0"));
    }
    l.push_back("-99");
    test::writeText(exmp / "ENG", base::joinCrLf(l));

    auto* engine = spec::ui::openEngineScreen(s.session, prompter, nullptr);
    engine->openExamples = app::ui::exampleOpener(s.session, prompter);
    engine->show();
    pickAndLoad(0);
    // Choosing the pick method loads the example and then switches the method list to the
    // named-example entry.
    engine->chooseMethod(spec::kMethodPickExample);
    EXPECT_EQ(engine->methodList()->currentIndex(), spec::kMethodNamedExample);
    EXPECT_EQ(s.session.specs.get(spec::kEngineExampleName), "Ex Curve: SB350-STREET");
    EXPECT_EQ(s.session.current.engineFile, "SB350-STREET");
    // The example's name appears in the stored spec, the current engine file, the window title and
    // the method text.
    EXPECT_EQ(engine->windowTitle(), "Engine Specs   [ SB350-STREET ]");
    EXPECT_EQ(engine->methodList()->currentText(), "Example:  SB350-STREET");
    // Row 9 holds the last curve point (2000 + 9 × 400 = 5600), and row 10 stays empty.
    EXPECT_EQ(engine->cell(9, 0)->text(), "5600");
    EXPECT_EQ(engine->cell(10, 0)->text(), "");
    EXPECT_TRUE(engine->cell(0, 0)->isEnabled()) << "the example's full curve is in use";
    engine->close();
}

} // namespace
} // namespace lw
