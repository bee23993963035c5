// The vehicle library and save screens driven as a racer would, and the everyday loop end to end: open a
// vehicle from the library, change a spec, calculate, read results and notes, save under a new name.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "app/ui/library_commands.h"
#include "app/ui/main_screen.h"
#include "app/ui/run_route.h"
#include "base/prompter.h"
#include "files/library.h"
#include "files/ui/file_list_screen.h"
#include "files/ui/library_screen.h"
#include "files/ui/save_screen.h"
#include "results/notes.h"
#include "results/ui/analysis_screen.h"
#include "results/ui/results_screen.h"
#include "spec/menu_rules.h"
#include "spec/ui/spec_menu_screen.h"
#include "ui_fixtures.h"

using namespace lw;
using base::Answer;
using files::ui::LibraryScreen;
using files::ui::SaveScreen;

namespace {

// Finds a list row by exact text with a linear scan and returns -1 when no row matches. Tests that
// depend on the row assert it first, or pass it straight to `chooseFile`.
int rowOf(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) return i;
    return -1;
}

// The parts of a session that previewing, cancelling or a refused open must leave alone: every
// spec cell, the power curve table, the changed flag and the current file state.
struct Everything {
    spec::SpecTable specs;
    spec::PowerCurveTable curve;
    bool changed;
    app::CurrentFileState current;
};
Everything snapshot(const app::Session& s) {
    return {s.specs, s.curveTable, s.specsChanged, s.current};
}
// Compares a snapshot with the live session. It checks every spec cell, all `kCurveRows` rows of
// the three curve columns, the changed flag, the display name and the vehicle comment. The ASSERTs
// inside the loops end this helper at the first differing cell, which is named in the message.
void expectSame(const Everything& a, const app::Session& s) {
    for (int i = 0; i < spec::kCellCount; ++i)
        ASSERT_EQ(a.specs.at(i), s.specs.at(i)) << "cell " << i;
    for (int r = 0; r < spec::kCurveRows; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(a.curve.cell(r, c), s.curveTable.cell(r, c));
    EXPECT_EQ(a.changed, s.specsChanged);
    EXPECT_EQ(a.current.displayName, s.current.displayName);
    EXPECT_EQ(a.current.vehicleComment, s.current.vehicleComment);
}

// The library and calculation commands are installed before the main screen is activated.
// `library()` triggers the `open` action and looks up the child screen named `libraryScreen`,
// returning null if no such screen exists.
struct LibraryScreens {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main{p.session, prompter, app::ui::MainScreen::Options{false, false}};
    LibraryScreens() {
        app::ui::installLibraryCommands(main);
        app::ui::installCalculation(main);
        main.activate();
    }
    LibraryScreen* library() {
        main.findAction("open")->trigger();
        return main.findChild<LibraryScreen*>("libraryScreen");
    }
};

} // namespace

// Runs once with the changed flag clear and once with it set, so Cancel after a preview must
// restore either state exactly. It must also ask no questions.
TEST(LibraryScreens, PreviewThenCancelLeavesSpecsAndSpecsChangedExactlyAsBefore) {
    for (bool changed : {false, true}) {
        LibraryScreens f;
        f.p.session.specsChanged = changed;
        f.p.session.current.vehicleComment = "My street car";
        // The snapshot is taken only after this second activation, once the comment set after
        // construction is showing in the box.
        f.main.activate(); // the comment box shows the comment
        const Everything before = snapshot(f.p.session);
        LibraryScreen* lib = f.library();
        ASSERT_NE(lib, nullptr);
        EXPECT_EQ(lib->chosenFolder(), "EXAMPLES"); // the current folder is not there: the first one
        EXPECT_EQ(lib->countText(), "8 Vehicles in Library");
        // Before any file is chosen the preview shows the library tip. Only its first 30
        // characters are compared.
        EXPECT_EQ(lib->previewText().toStdString().substr(0, 30), files::libraryTip().substr(0, 30));
        lib->chooseFile(rowOf(lib->fileList(), "MUSCLE70"));
        EXPECT_EQ(lib->chosenText(), "Chosen File: MUSCLE70");
        EXPECT_TRUE(lib->previewText().startsWith("Preview: \n\nCID: ")) << lib->previewText().toStdString();
        EXPECT_TRUE(lib->previewText().contains("Manl Trans"));
        lib->findChild<QPushButton*>("cancel")->click();
        expectSame(before, f.p.session);
        EXPECT_TRUE(f.prompter.asked().empty());
    }
}

// Delete with nothing chosen only warns. Once BRACKET is chosen and the answer is Yes, the file is
// removed from disk and the list drops from 8 to 7. The selection moves to row 0 and the
// chosen-file text goes back to empty.
TEST(LibraryScreens, DeleteAndReselection) {
    LibraryScreens f;
    // The parent folder is given in lower case, yet the EXAMPLES folder is still chosen and
    // BRACKET is expected at row 1.
    f.p.session.current.parentFolder = "examples";
    LibraryScreen* lib = f.library();
    const int row = rowOf(lib->fileList(), "BRACKET");
    ASSERT_EQ(row, 1);
    lib->findChild<QPushButton*>("delete")->click();
    EXPECT_EQ(f.prompter.texts().back(), "You must choose (click on) a Vehicle before you can delete it.");
    lib->chooseFile(row);
    f.prompter.push(Answer::Yes);
    lib->deleteChosen();
    EXPECT_EQ(f.prompter.asked().back().title, "Delete a Vehicle");
    EXPECT_FALSE(std::filesystem::exists(f.p.dir.path() / "LWPFiles" / "EXAMPLES" / "BRACKET"));
    EXPECT_EQ(lib->fileList()->count(), 7);
    EXPECT_EQ(lib->fileList()->currentRow(), 0);
    EXPECT_EQ(lib->countText(), "7 Vehicles in Library");
    EXPECT_EQ(lib->chosenText(), "Chosen File: "); // the tip is back
    // Beginners see neither Advanced nor Delete.
    f.p.session.beginnerLevel = true;
    lib->activate();
    EXPECT_TRUE(lib->findChild<QPushButton*>("delete")->isHidden());
    EXPECT_TRUE(lib->findChild<QPushButton*>("advanced")->isHidden());
}

// With unsaved changes, Cancel to the update question refuses the open and leaves the session as
// it was. No opens V8AUTO without saving and clears the changed flag.
TEST(LibraryScreens, OpeningOverUnsavedChangesAsksFirst) {
    LibraryScreens f;
    f.p.session.specsChanged = true;
    const Everything before = snapshot(f.p.session);
    LibraryScreen* lib = f.library();
    lib->chooseFile(rowOf(lib->fileList(), "V8AUTO"));
    f.prompter.push(Answer::Cancel);
    EXPECT_FALSE(lib->openChosen());
    EXPECT_EQ(f.prompter.asked().back().title, "Update Current File before Opening New Vehicle");
    expectSame(before, f.p.session);
    f.prompter.push(Answer::No);
    EXPECT_TRUE(lib->openChosen());
    EXPECT_EQ(f.p.session.current.displayName, "EXAMPLES\\V8AUTO");
    EXPECT_FALSE(f.p.session.specsChanged);
}

// The program started with a vehicle file (launchwise FILE, a file manager's open) loads it as Open does.
TEST(LibraryScreens, AVehicleFileGivenAtTheStartIsLoadedOverUnsavedChangesOnlyWhenAllowed) {
    // A copy of MUSCLE70 outside the library, named `mycar`, is opened over unsaved changes.
    // Exactly one question is asked. Cancel leaves the session untouched. No loads the file, shown
    // as `MYCAR` with no folder prefix, and puts that name in the window title.
    for (const Answer answer : {Answer::Cancel, Answer::No}) {
        LibraryScreens f;
        const auto file = f.p.dir.path() / "Downloads" / "mycar";
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(f.p.dir.path() / "LWPFiles" / "EXAMPLES" / "MUSCLE70", file);
        f.p.session.specsChanged = true;
        const Everything before = snapshot(f.p.session);
        f.prompter.push(answer);
        EXPECT_EQ(app::ui::openVehicleFile(f.main, file), answer == Answer::No);
        ASSERT_EQ(f.prompter.asked().size(), 1u);
        EXPECT_EQ(f.prompter.asked()[0].title, "Update Current File before Opening New Vehicle");
        if (answer == Answer::Cancel) {
            expectSame(before, f.p.session);
            continue;
        }
        EXPECT_EQ(f.p.session.current.displayName, "MYCAR");
        EXPECT_FALSE(f.p.session.specsChanged);
        EXPECT_TRUE(f.main.windowTitle().contains("MYCAR")) << f.main.windowTitle().toStdString();
    }
    // Without unsaved changes nothing is asked; a file the reader refuses is said and leaves the vehicle as
    // it was.
    LibraryScreens f;
    // A text file that is not a vehicle is refused with one message, `kNotLaunchwiseFileText`, and
    // the session stays as it was. Opening V8AUTO afterwards asks nothing, because the changed
    // flag was never set in this fixture.
    const auto notVehicle = f.p.dir.path() / "notes.txt";
    test::writeText(notVehicle, "shopping list\r\n");
    const Everything before = snapshot(f.p.session);
    EXPECT_FALSE(app::ui::openVehicleFile(f.main, notVehicle));
    expectSame(before, f.p.session);
    ASSERT_EQ(f.prompter.texts().size(), 1u);
    EXPECT_EQ(f.prompter.texts()[0], files::kNotLaunchwiseFileText);
    f.prompter.clear();
    EXPECT_TRUE(app::ui::openVehicleFile(f.main, f.p.dir.path() / "LWPFiles" / "EXAMPLES" / "V8AUTO"));
    EXPECT_EQ(f.p.session.current.displayName, "EXAMPLES\\V8AUTO");
    EXPECT_TRUE(f.prompter.asked().empty());
}

// Save As from an examples vehicle offers the name V8AUTO in My-Cars, with Add New Folder at index
// 0. Choosing EXAMPLES makes `ok` fail with a critical message and leaves the screen unaccepted.
TEST(LibraryScreens, SaveScreenRefusesExamplesAndAddsAFolder) {
    LibraryScreens f;
    f.p.session.current.parentFolder = "EXAMPLES";
    f.p.session.current.displayName = "EXAMPLES\\V8AUTO";
    f.main.findAction("saveAs")->trigger();
    SaveScreen* save = f.main.findChild<SaveScreen*>("saveScreen");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->nameBox()->text(), "V8AUTO");
    EXPECT_EQ(save->folderList()->currentText(), "My-Cars"); // never the examples
    EXPECT_EQ(save->folderList()->itemText(0), "Add New Folder");
    EXPECT_FALSE(save->newFolderBox()->isEnabled());

    save->folderList()->setCurrentIndex(save->folderList()->findText("EXAMPLES"));
    EXPECT_FALSE(save->ok());
    EXPECT_EQ(f.prompter.asked().back().icon, base::Icon::Critical);
    EXPECT_TRUE(save->isVisible() || !save->result());

    save->folderList()->setCurrentIndex(0);
    EXPECT_TRUE(save->newFolderBox()->isEnabled());
    // The duplicate check ignores case: `my-cars` is refused because My-Cars exists. Bracket Cars
    // is then created on disk, selected, and the new-folder box is cleared and disabled again.
    save->newFolderBox()->setText("my-cars");
    save->newFolderEntered();
    EXPECT_EQ(f.prompter.texts().back(), "This Folder Name already exists.");
    save->newFolderBox()->setText("Bracket Cars");
    save->newFolderEntered();
    EXPECT_EQ(save->folderList()->currentText(), "Bracket Cars");
    EXPECT_FALSE(save->newFolderBox()->isEnabled());
    EXPECT_TRUE(save->newFolderBox()->text().isEmpty());
    EXPECT_TRUE(std::filesystem::is_directory(f.p.dir.path() / "LWPFiles" / "Bracket Cars"));
}

// The whole round trip in one session: open V8AUTO, set the weight to 4600, calculate, read the
// results and notes, then save as V8HEAVY and reopen it from the library.
TEST(LibraryScreens, EverydayLoopOpenChangeCalculateReadSave) {
    LibraryScreens f;
    app::Session& s = f.p.session;

    // Open a vehicle from the library.
    LibraryScreen* lib = f.library();
    lib->chooseFile(rowOf(lib->fileList(), "V8AUTO"));
    ASSERT_TRUE(lib->openChosen());
    EXPECT_EQ(s.current.displayName, "EXAMPLES\\V8AUTO");
    EXPECT_EQ(f.main.windowTitle().contains("V8AUTO"), true) << f.main.windowTitle().toStdString();

    // Change a spec in the Body/Axle menu as the user does.
    spec::ui::SpecMenuScreen* body = spec::ui::openSpecMenu(s, f.prompter, spec::kMenuVehicle, nullptr);
    // Delete-on-close is turned off so that closing the menu in `ok()` does not free it; the test
    // deletes it itself.
    body->setAttribute(Qt::WA_DeleteOnClose, false);
    QLineEdit* weight = body->edit(0);
    weight->setFocus();
    // The edit is played in the user's order: enter the box, change the text, leave the box.
    // `setText` does not emit `textEdited` in Qt, so the signal is emitted by hand to mark a user
    // edit.
    body->leaveBox(-1);
    weight->setText("4600");
    emit weight->textEdited("4600");
    body->leaveBox(0);
    body->ok();
    delete body;
    ASSERT_EQ(s.specs.get(spec::kMenuVehicle, 0), "4600");
    ASSERT_TRUE(s.specsChanged);

    // Calculate: the starting commands are off while the run goes, and a second start is refused.
    bool offDuringRun = false;
    int nested = 0;
    app::ui::CalcRouteOptions o;
    // This hook runs while the progress screen is up. It records whether the run, open, save-as
    // and calc-ET actions are all disabled, and tries a second calculation, which must return -1.
    o.onProgressShown = [&](results::ui::ProgressScreen&) {
        offDuringRun = !f.main.findAction("runButton")->isEnabled() &&
                       !f.main.findAction("open")->isEnabled() && !f.main.findAction("saveAs")->isEnabled() &&
                       !f.main.findAction("calcEt")->isEnabled();
        nested = app::ui::calculateWithScreens(f.main);
    };
    // A positive result is the number of result rows. The last row holds the finish, with 1320 in
    // column 4.
    const int code = app::ui::calculateWithScreens(f.main, o);
    ASSERT_GT(code, 0) << (f.prompter.texts().empty() ? "" : f.prompter.texts().back());
    EXPECT_TRUE(offDuringRun);
    EXPECT_EQ(nested, -1);
    EXPECT_TRUE(f.main.findAction("runButton")->isEnabled());

    // Read the results and the notes.
    results::ui::ResultsScreen* r = app::ui::resultsScreenOf(f.main);
    ASSERT_TRUE(r->isVisible());
    // The expected notes are worked out separately from the last run, the specs and the beginner
    // level, to compare with what the screen shows.
    const results::Notes expected =
        results::judgeNotes(results::notesInputFor(s.calc.last, s.specs, s.beginnerLevel, 0));
    EXPECT_EQ(r->summaryCaption().toStdString(), expected.caption);
    // Rows 1..N of the run, the finish last (the headings are the grid's header).
    ASSERT_EQ(r->grid()->rowCount(), code);
    EXPECT_EQ(r->grid()->item(code - 1, 4)->text(), "1320");
    EXPECT_EQ(r->grid()->horizontalHeaderItem(6)->text(), "EngRPM");
    EXPECT_TRUE(r->headlineCell(2).startsWith(QString::fromStdString(s.calc.last.summary.et)));
    f.prompter.clear();
    r->findChild<QPushButton*>("notesButton")->click();
    ASSERT_EQ(f.prompter.asked().size(), 1u);
    // The Notes button shows either the no-notes text or the detailed notes followed by the
    // Analyze hint, depending on whether detailed notes exist.
    if (expected.detailed.empty()) {
        EXPECT_EQ(f.prompter.asked()[0].text, results::kNoNotesText);
    } else {
        EXPECT_EQ(f.prompter.asked()[0].title, results::notesWindowTitle());
        EXPECT_EQ(f.prompter.asked()[0].text, expected.detailed + "Click on Analyze for more details.");
    }
    // Column 6 is the EngRPM column per its header, so its definition text starts with `EngRPM  =
    // `.
    r->showDefinition(3, 6);
    EXPECT_EQ(f.prompter.asked().back().title, "Definitions of Results");
    EXPECT_EQ(f.prompter.asked().back().text.substr(0, 11), "EngRPM  =  ");
    EXPECT_NE(f.prompter.asked().back().text.find("Definition of EngRPM:  Engine RPM"), std::string::npos);
    r->findMenu("analyze")->trigger();
    EXPECT_NE(f.prompter.texts().back(), spec::kNotYetAvailable);
    auto* analysis = r->findChild<results::ui::AnalysisScreen*>();
    ASSERT_NE(analysis, nullptr);
    EXPECT_TRUE(analysis->report().possible);
    analysis->close();
    r->findMenu("back")->trigger();
    EXPECT_FALSE(r->isVisible());

    // Save under a new name.
    f.main.findAction("saveAs")->trigger();
    SaveScreen* save = f.main.findChild<SaveScreen*>("saveScreen");
    ASSERT_NE(save, nullptr);
    save->nameBox()->setText("V8HEAVY");
    ASSERT_TRUE(save->ok());
    const auto saved = f.p.dir.path() / "LWPFiles" / "My-Cars" / "V8HEAVY";
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(s.current.displayName, "MY-CARS\\V8HEAVY");
    EXPECT_FALSE(s.specsChanged);
    EXPECT_TRUE(f.main.windowTitle().contains("V8HEAVY"));

    // The saved file holds the change.
    s.specs.set(spec::kMenuVehicle, 0, "1");
    LibraryScreen* again = f.library();
    again->folderList()->setCurrentRow(rowOf(again->folderList(), "My-Cars"));
    again->chooseFile(rowOf(again->fileList(), "V8HEAVY"));
    EXPECT_TRUE(again->previewText().contains("Wt: 4600"));
    ASSERT_TRUE(again->openChosen());
    EXPECT_EQ(s.specs.get(spec::kMenuVehicle, 0), "4600");
}

// Saving the dial-in as TRACK2 stores Baro 29.50. Setting Baro to 28.00 afterwards makes the
// session differ from the file. Cancel to the update question keeps 28.00. Yes calls `saveCurrent`
// exactly once and then loads 29.50 from TRACK2.
TEST(LibraryScreens, DialInFileListAsksToSaveTheCurrentOneBeforeEveryOpen) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::Session& s = p.session;
    s.specs.set(spec::kMenuDialIn, 0, "29.50");
    s.specs.set(spec::kMenuDialIn, 8, "11.20");
    s.current.dialInFile = "TRACK1";
    files::ui::NameBoxScreen box(s, prompter, files::FileKind::DialIn);
    EXPECT_EQ(box.nameBox()->text(), "TRACK1");
    box.nameBox()->setText("TRACK2");
    ASSERT_TRUE(box.ok());
    EXPECT_EQ(s.current.dialInFile, "TRACK2");
    s.specs.set(spec::kMenuDialIn, 0, "28.00");

    files::ui::FileListScreen list(s, prompter, files::FileKind::DialIn);
    list.activate();
    EXPECT_EQ(list.countText(), "1 Dial Ins in Library");
    list.chooseFile(0);
    EXPECT_EQ(list.chosenText(), "Chosen Dial In File: TRACK2");
    EXPECT_TRUE(list.previewText().contains("   Baro: 29.50")) << list.previewText().toStdString();
    EXPECT_TRUE(list.previewText().contains("   ET: 11.20"));
    int saves = 0;
    list.saveCurrent = [&] {
        ++saves;
        return true;
    };
    prompter.clear();
    prompter.push(Answer::Cancel);
    EXPECT_FALSE(list.openChosen());
    EXPECT_EQ(prompter.asked().back().title, "Update Current File before Retrieving New Dial In");
    EXPECT_EQ(s.specs.get(spec::kMenuDialIn, 0), "28.00");
    prompter.push(Answer::Yes);
    EXPECT_TRUE(list.openChosen());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(s.specs.get(spec::kMenuDialIn, 0), "29.50");

    // Example engines cannot be deleted.
    files::ui::FileListScreen engines(s, prompter, files::FileKind::Engine, true);
    EXPECT_TRUE(engines.findChild<QPushButton*>("delete")->isHidden());
    EXPECT_EQ(engines.windowTitle(), "Open Example Engine File");
}
