/*
 * Tests the engine spec screen against a session opened on the BB454-CARB example engine: what
 * activation shows, how method changes and cell edits update the widgets, the graph and the
 * specsChanged flag, how ok, closeBox and close store or refuse, printing to PDF, the details
 * sub-screen, and the file, example and transfer-file paths. The fixture builds the screen lazily
 * through screen(), so a test can change session specs first and have activation read them.
 * Dialogs go through a ScriptedPrompter whose queued answers are consumed in order and whose
 * asked() list records each prompt. File lists, name boxes, the examples window and the screen
 * switch are replaced by assignable function members on the screen.
 */
#include "spec/ui/engine_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/engine_files.h"
#include "app/example_actions.h"
#include "files/example_library.h"
#include "app/library_actions.h"
#include "base/prompter.h"
#include "platform/chart.h"
#include "platform/print_image.h"
#include "spec/catalogue.h"
#include "spec/ui/engine_details_screen.h"
#include "ui/ui_fixtures.h"

namespace lw::spec::ui {
namespace {

using base::Answer;

// Each test gets a fresh session opened on the big-block example and a screen that is only built
// on first use.
class EngineScreenTest : public ::testing::Test {
protected:
    // Opens the example through a separate, throwaway prompter so its prompts never appear in
    // prompter.asked(), then clears specsChanged so tests see only changes the screen itself
    // makes.
    EngineScreenTest() {
        // The delivered big-block example as the current engine.
        test::ScriptedPrompter quiet;
        EXPECT_TRUE(openEngine(s.session, quiet, app::EngineFolder::Examples, "BB454-CARB"));
        s.session.specsChanged = false;
    }
    EngineScreen& screen() {
        // Built on first call; tests that set specs before calling screen() rely on activation
        // reading them at that moment.
        if (!m_screen) {
            m_screen = std::make_unique<EngineScreen>(s.session, prompter);
            m_screen->activate();
        }
        return *m_screen;
    }
    // Types text into a cell and leaves it, as the user does.
    void typeInCell(int row, int column, const QString& text) {
        // Focus changes need a shown, active window; drive the same path directly.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        // Sends FocusIn straight to the cell so its focus-in handling runs without a shown window;
        // setText and leaveCell then run the same validation as a real edit.
        QApplication::sendEvent(screen().cell(row, column), &in);
        screen().cell(row, column)->setText(text);
        screen().leaveCell(row, column);
    }

    test::PreparedSession s;
    test::ScriptedPrompter prompter;

private:
    // Declared after s and prompter, so reverse declaration order destroys the screen before the
    // session and prompter it was constructed from.
    std::unique_ptr<EngineScreen> m_screen;
};

TEST_F(EngineScreenTest, ActivationShowsTheEngineItsCurveAndGraphWithoutMarkingChanges) {
    EXPECT_EQ(screen().windowTitle(), "Engine Specs   [ BB454-CARB ]");
    EXPECT_EQ(screen().methodList()->currentText(), "Specified Full Curve");
    EXPECT_EQ(screen().box(1)->text(), "454");
    EXPECT_EQ(screen().cell(0, 0)->text(), "2000");
    EXPECT_EQ(screen().cell(13, 2)->text(), "368");
    EXPECT_TRUE(screen().commentBox()->toPlainText().startsWith("454 ci big block V8"));
    EXPECT_FALSE(screen().graph()->isHidden());
    EXPECT_TRUE(screen().fullCurveNote()->isHidden());
    // Under the full-curve method boxes 2 and 4 are disabled; the peak-method test shows them
    // enabled.
    EXPECT_FALSE(screen().box(2)->isEnabled());
    EXPECT_FALSE(screen().box(4)->isEnabled());
    // The 14 rows as data with markers; the fall-off to the closing point dashed, without markers.
    platform::ChartView& g = *screen().graph();
    // Sets 1 and 2 each carry all 14 table rows; sets 3 and 4 carry only the two-point fall-off.
    for (int set : {1, 2}) {
        EXPECT_EQ(g.pointCount(set), 14) << set;
        EXPECT_TRUE(g.setMarkers(set)) << set;
        EXPECT_EQ(g.setDash(set), platform::ChartView::Dash::Solid) << set;
    }
    for (int set : {3, 4}) {
        EXPECT_EQ(g.pointCount(set), 2) << set;
        EXPECT_FALSE(g.setMarkers(set)) << set;
        EXPECT_EQ(g.setDash(set), platform::ChartView::Dash::Dash) << set;
    }
    g.selectSet(3);
    g.selectPoint(2);
    // Point 2 of set 3 is the closing point, placed 100 RPM above the last row's RPM.
    const double closing = g.x();
    EXPECT_DOUBLE_EQ(closing, screen().cell(13, 0)->text().toDouble() + 100);

    EXPECT_FALSE(s.session.specsChanged);
    EXPECT_TRUE(screen().detailsLine()->text().isEmpty());
}

TEST_F(EngineScreenTest, ClosingWithoutChangesLeavesTheFlagAndTheLinesFollowThePreference) {
    // With the graph-lines switch unset the line thickness is 1; the switch set to 1 gives 3 on a
    // newly activated screen.
    EXPECT_EQ(screen().graph()->setThickness(1), 1);
    screen().show();
    screen().ok();
    EXPECT_FALSE(screen().isVisible());
    EXPECT_FALSE(s.session.specsChanged);
    EXPECT_TRUE(prompter.asked().empty());

    s.session.prefs.switches[files::kSwitchEngineGraphLines] = 1;
    EngineScreen thick(s.session, prompter);
    thick.activate();
    EXPECT_EQ(thick.graph()->setThickness(1), 3);
    EXPECT_EQ(thick.graph()->setThickness(2), 3);
}

TEST_F(EngineScreenTest, PeakMethodHidesTheGraphAndDisablesTheTable) {
    // The list index is set first and the handler then called directly, as a user's choice would
    // do both.
    screen().methodList()->setCurrentIndex(kMethodPeakTorqueAndHp);
    screen().chooseMethod(kMethodPeakTorqueAndHp);
    ASSERT_EQ(prompter.asked().size(), 1u); // the left-over message
    EXPECT_TRUE(screen().graph()->isHidden());
    EXPECT_FALSE(screen().fullCurveNote()->isHidden());
    EXPECT_FALSE(screen().cell(0, 0)->isEnabled());
    EXPECT_FALSE(screen().clearButton()->isEnabled());
    EXPECT_TRUE(screen().box(2)->isEnabled());
    EXPECT_TRUE(screen().box(5)->isEnabled());
    EXPECT_TRUE(s.session.specsChanged);
}

TEST_F(EngineScreenTest, CellEditCompletesTheRowRedrawsAndRefusesOutOfLimits) {
    // Row 13 is emptied first so that typing RPM and torque leaves the third cell to be computed:
    // 500 × 6000 / 5252 ≈ 571.2, shown as 571.
    screen().cell(13, 0)->setText("");
    screen().cell(13, 1)->setText("");
    screen().cell(13, 2)->setText("");
    typeInCell(13, 0, "6000");
    typeInCell(13, 1, "500");
    EXPECT_EQ(screen().cell(13, 2)->text(), "571");
    EXPECT_TRUE(s.session.specsChanged);
    screen().graph()->selectSet(2);
    screen().graph()->selectPoint(1); // the rows by falling RPM: the highest first
    EXPECT_DOUBLE_EQ(screen().graph()->x(), 6000);
    EXPECT_DOUBLE_EQ(screen().graph()->y(), 571);

    // 450 is below the 500 lower limit, so the cell reverts to its previous 6000 and the range
    // message is shown.
    typeInCell(13, 0, "450");
    EXPECT_EQ(screen().cell(13, 0)->text(), "6000");
    ASSERT_FALSE(prompter.asked().empty());
    EXPECT_EQ(prompter.asked().back().text, "RPM = 450.  This value must be between  500 and  30000 .");
}

TEST_F(EngineScreenTest, OkKeepsTheScreenOnAnImpossibleRpmCombinationAndStoresOtherwise) {
    // Method 1 with peak torque at 6000 above peak HP at 5500 makes ok refuse and keep the screen
    // open.
    s.session.specs.set(kEngineMethod, "1");
    s.session.specs.set(kEngineRpmPeakTorque, "6000");
    s.session.specs.set(kEngineRpmPeakHp, "5500");
    screen().show();
    screen().ok();
    EXPECT_TRUE(screen().isVisible());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Impossible RPM Combination");

    // Lowering peak torque to 4000 makes the pair valid; ok then closes, stores the box and copies
    // the curve into curveTable.
    screen().box(3)->setText("4000");
    screen().ok();
    EXPECT_FALSE(screen().isVisible());
    EXPECT_EQ(s.session.specs.get(kEngineRpmPeakTorque), "4000");
    EXPECT_EQ(s.session.curveTable.cell(0, 0), "2000");
}

TEST_F(EngineScreenTest, CloseBoxOffersTheCleanUpAndYesSortsTheStoredTable) {
    screen().show();
    screen().cell(2, 0)->setText("1500"); // lower than the row above it
    // Yes is queued for the clean-up question; the stored table is then sorted, moving 1500 to row
    // 0 and 2000 to row 1.
    prompter.push(Answer::Yes);
    screen().closeBox();
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Clean Up Power Curve?");
    EXPECT_EQ(s.session.curveTable.cell(0, 0), "1500");
    EXPECT_EQ(s.session.curveTable.cell(1, 0), "2000");
}

TEST_F(EngineScreenTest, ClosedByTheProgramStoresWithoutAsking) {
    // The same invalid combination as the ok test, yet close() stores the changed box without
    // raising any prompt.
    s.session.specs.set(kEngineMethod, "1");
    s.session.specs.set(kEngineRpmPeakTorque, "6000");
    s.session.specs.set(kEngineRpmPeakHp, "5500");
    screen().show();
    screen().box(1)->setText("455");
    screen().close(); // as opening another vehicle closes the spec menus
    EXPECT_FALSE(screen().isVisible());
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(s.session.specs.get(kEngineDisplacement), "455");
}

TEST_F(EngineScreenTest, PrintAsksForTheCommentAndWritesOnePdfPage) {
    test::TempDir dir;
    const auto pdf = dir.path() / "engine.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    screen().printPage(printer, "Dyno sheet of 12 May");
    const std::string bytes = test::readText(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    // Beyond the PDF header, a size above 5000 bytes shows the page received content.
    EXPECT_GT(bytes.size(), 5000u);
}

TEST_F(EngineScreenTest, DetailsScreenEnablesByListsAndRefreshesTheDetailsLineOnClose) {
    EngineDetailsScreen* details = screen().openDetails();
    ASSERT_TRUE(details);
    EXPECT_FALSE(details->edit(21)->isEnabled());
    EXPECT_TRUE(details->throttleGraph()->isHidden());
    // Choosing item 1 in list 19 enables box 21, keeps 24 disabled and shows the throttle graph;
    // item 2 in list 27 enables 35 but not 36.
    details->list(19)->setCurrentIndex(1);
    details->chooseItem(19, 1);
    EXPECT_TRUE(details->edit(21)->isEnabled());
    EXPECT_FALSE(details->edit(24)->isEnabled());
    EXPECT_FALSE(details->throttleGraph()->isHidden());
    details->list(27)->setCurrentIndex(2);
    details->chooseItem(27, 2);
    EXPECT_TRUE(details->edit(35)->isEnabled());
    EXPECT_FALSE(details->edit(36)->isEnabled());

    // 150 is refused on leaving: the box is emptied and a Warning prompt is raised.
    details->edit(23)->setText("150");
    details->leaveBox(23);
    EXPECT_EQ(details->edit(23)->text(), "");
    EXPECT_EQ(prompter.asked().back().title, "Warning");
    test::TempDir dir;
    // printScreen writes to this file while the PDF output is set; the empty value afterwards
    // restores normal printing.
    platform::setPdfOutput(QString::fromStdString((dir.path() / "details.pdf").string()));
    EXPECT_TRUE(details->printScreen());
    platform::setPdfOutput({});
    EXPECT_EQ(test::readText(dir.path() / "details.pdf").substr(0, 5), "%PDF-");

    // Closing the details stores the throttle stop count and refreshes the details line on the
    // main screen.
    details->close();
    EXPECT_EQ(s.session.specs.get(kThrottleStopCount), "1");
    EXPECT_EQ(screen().detailsLine()->text(),
              "Engine Details:  Power adjusted during run by...  Throttle Stop, Timed Nitrous");
}

TEST_F(EngineScreenTest, OpenSaveAsAndPickExampleGoThroughTheEngineFolders) {
    // Scripts in place of the file list and the name box: pick a name, type a name.
    auto pick = [this](std::function<std::string(const std::vector<std::string>&)> choose) {
        // The replacement lists the chosen folder, lets the script pick a name and opens it; an
        // empty name returns false without opening.
        screen().openFileList = [this, choose](spec::ui::EngineScreen&, bool examples) {
            const auto folder = examples ? app::EngineFolder::Examples : app::EngineFolder::Saved;
            const std::string name = choose(app::listEngineFiles(s.session, folder));
            return !name.empty() && app::openEngine(s.session, prompter, folder, name);
        };
    };
    pick([](const std::vector<std::string>& names) {
        EXPECT_GE(names.size(), 10u);
        return std::string("SPORTBIKE-1000");
    });
    screen().openEngineFile(true);
    EXPECT_EQ(screen().windowTitle(), "Engine Specs   [ SPORTBIKE-1000 ]");
    EXPECT_EQ(screen().box(1)->text(), "61");

    // The name box is replaced by a direct save under MY BIKE, which must create the file in the
    // ENGINE folder and retitle the screen.
    screen().openNameBox = [this](spec::ui::EngineScreen&) {
        EXPECT_EQ(s.session.current.engineFile, "SPORTBIKE-1000");
        app::saveKindAs(s.session, prompter, files::FileKind::Engine, "MY BIKE");
    };
    screen().saveEngineAs();
    EXPECT_TRUE(std::filesystem::exists(s.dir.path() / "ENGINE" / "MY BIKE"));
    EXPECT_EQ(screen().windowTitle(), "Engine Specs   [ MY BIKE ]");

    // Picking an example engine from the method list opens the engine examples (a script in place of the
    // examples window picks one by name).
    screen().openExamples = [this](QWidget&, const app::ExampleChoices& choices, bool save) {
        EXPECT_FALSE(save);
        EXPECT_EQ(choices.choices.at(0).request.category, files::ExampleCategory::Engine);
        // Loads the example named TURBO4-2.0 from the engine example file; returns false if no
        // entry has that name.
        const auto file = files::readExampleFile(s.session.programFolder, files::ExampleCategory::Engine, nullptr);
        const auto lines = files::listLines(file, app::listItemsOf(s.session));
        for (size_t i = 0; i < file.examples.size(); ++i)
            if (file.examples[i].name == "TURBO4-2.0") {
                app::loadExampleIntoSession(s.session, prompter, file, i, choices.choices[0].request, lines[i]);
                return true;
            }
        return false;
    };
    // After picking, the list moves to the named-example entry while the effective method is the
    // full curve, so the table cells stay enabled.
    screen().chooseMethod(kMethodPickExample);
    EXPECT_EQ(screen().methodList()->currentIndex(), kMethodNamedExample);
    EXPECT_EQ(s.session.specs.get(kEngineExampleName), "Ex Curve: TURBO4-2.0");
    EXPECT_EQ(screen().methodList()->currentText(), "Example:  TURBO4-2.0");
    EXPECT_EQ(screen().windowTitle(), "Engine Specs   [ TURBO4-2.0 ]");
    EXPECT_EQ(screen().editor().effectiveMethod(), kMethodFullCurve);
    EXPECT_TRUE(screen().cell(0, 0)->isEnabled());
}

TEST_F(EngineScreenTest, NamedExampleEngineShowsItsNameInTheCaptionAndTheList) {
    // A vehicle that holds an example engine by name, with no engine file of its own.
    s.session.specs.set(kEngineMethod, "4");
    s.session.specs.set(kEngineExampleName, "TURBO4-2.0");
    s.session.specs.set(kEngineExampleMethod, "2");
    s.session.current.engineFile = "";
    // Untitled appears because engineFile is empty, and the example name is appended to the
    // caption.
    EXPECT_EQ(screen().windowTitle(), "Engine Specs   [ Untitled ]   Example:  TURBO4-2.0");
    EXPECT_EQ(screen().methodList()->currentIndex(), kMethodNamedExample);
    EXPECT_EQ(screen().methodList()->currentText(), "Example:  TURBO4-2.0");
    EXPECT_FALSE(s.session.specsChanged);
}

TEST_F(EngineScreenTest, LoadFromTheEngineProgramWithoutATransferFileAsks) {
    // No declines the offer, so the table keeps its 2000 first row.
    prompter.push(Answer::No);
    screen().loadFromEngineProgram();
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Power Curve Not Found");
    EXPECT_EQ(screen().cell(0, 0)->text(), "2000");
}

TEST_F(EngineScreenTest, LoadTakesTheHandedOverCurveOrOffersTheEngineProgram) {
    // No transfer file: Yes offers the switch to the engine program.
    int switchScreens = 0;
    // Counts calls so the test can show Yes switches screens once and the later load does not.
    screen().openSwitchScreen = [&switchScreens](EngineScreen&) { ++switchScreens; };
    prompter.push(Answer::Yes);
    screen().loadFromEngineProgram();
    EXPECT_EQ(prompter.asked().back().title, "Power Curve Not Found");
    EXPECT_EQ(switchScreens, 1);

    // A file is there but nobody started this program from the engine program: No loads it after its summary.
    test::writeText(s.session.programFolder / "ENGCURVE.KVN",
                    test::readText(test::fixture("transfer/good_uncorrected.kvn")));
    // The two queued answers, No then Yes, are taken in that order by the two prompts this load
    // raises.
    prompter.push(Answer::No);
    prompter.push(Answer::Yes);
    screen().loadFromEngineProgram();
    EXPECT_EQ(switchScreens, 1);
    EXPECT_EQ(screen().cell(0, 0)->text(), "2500");
    EXPECT_EQ(screen().box(1)->text(), "454");
    // Loading the transfer file also sets the session's start mode and marks the specs changed.
    EXPECT_EQ(s.session.startMode, app::StartMode::FromEngineProgram);
    EXPECT_TRUE(s.session.specsChanged);
}

} // namespace
} // namespace lw::spec::ui
