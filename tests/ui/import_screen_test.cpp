// The data-logger import screen driven as a racer would: columns assigned from the two lists, the separator
// choice, the range check of a figure, a refused import, and an import that lands in the history.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <algorithm>
#include <gtest/gtest.h>

#include "app/caption.h"
#include "app/ui/link_commands.h"
#include "app/ui/main_screen.h"
#include "link/logger_import.h"
#include "link/ui/import_screen.h"
#include "results/history_log.h"
#include "ui_fixtures.h"

using namespace lw;

namespace {

// Each test builds its own session, scripted prompter and main screen, installs the link commands,
// activates the main screen and opens the import screen on a logger fixture file,
// `logger/run_comma.csv` unless another is given. The screen pointer stays null if opening fails,
// which is why tests check it before use.
struct Fixture {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main{p.session, prompter, app::ui::MainScreen::Options{false, false}};
    link::ui::ImportScreen* screen = nullptr;
    explicit Fixture(const char* file = "logger/run_comma.csv") {
        app::ui::installLinkCommands(main);
        main.activate();
        screen = app::ui::openImportScreen(main, QString::fromStdString(test::fixture(file).string()));
    }
    // Picking a row in both lists makes one assignment. The graph entry is 1-based, so `assign(1,
    // 2)` selects file column row 1 and graph name row 1. The first test shows this stores 2 for
    // column 1 in `settings().assignments`.
    void assign(int column, int entry) {
        screen->fileColumns()->setCurrentRow(column);
        screen->graphNames()->setCurrentRow(entry - 1);
    }
    // Reads the text in column 1 of the given assignment row. An empty QString comes back when
    // that cell has no item, so a missing assignment fails the `startsWith` checks instead of
    // dereferencing null.
    QString label(int row) const {
        const auto* item = screen->assignments()->item(row, 1);
        return item ? item->text() : QString();
    }
};

} // namespace

// The comma file gives five columns. After assigning column 0 to entry 1 and column 1 to entry 2,
// both list selections are cleared and the stored assignments read {1, 2}.
TEST(ImportScreen, ChoosingInBothListsAssignsAColumnAndClearsTheChoices) {
    Fixture f;
    ASSERT_NE(f.screen, nullptr);
    EXPECT_EQ(f.screen->fileColumns()->count(), 5);
    EXPECT_EQ(f.screen->assignments()->item(1, 0)->text(), "Engine RPM");
    f.assign(0, 1);
    f.assign(1, 2);
    EXPECT_TRUE(f.label(0).startsWith("Time"));
    EXPECT_TRUE(f.label(1).startsWith("Eng RPM"));
    EXPECT_TRUE(f.screen->fileColumns()->selectedItems().isEmpty());
    EXPECT_TRUE(f.screen->graphNames()->selectedItems().isEmpty());
    EXPECT_EQ(f.screen->settings().assignments, (std::vector<int>{1, 2}));

    // The other separator reads the header as one column.
    static_cast<QComboBox*>(f.screen->item(link::kSeparator))->setCurrentIndex(1);
    // With separator index 1 the header line is not split, so the whole header becomes a single
    // column.
    EXPECT_EQ(f.screen->fileColumns()->count(), 1);
    // The time items follow the time choice.
    EXPECT_FALSE(f.screen->item(link::kTimeIncrement)->isEnabled());
    // The time increment item is disabled until time source index 1 is chosen, then it becomes
    // enabled.
    static_cast<QComboBox*>(f.screen->item(link::kTimeSource))->setCurrentIndex(1);
    EXPECT_TRUE(f.screen->item(link::kTimeIncrement)->isEnabled());
}

// The graph data names show their short names and meanings in two columns that line up.
TEST(ImportScreen, GraphDataNamesShowInAlignedColumns) {
    Fixture f;
    ASSERT_NE(f.screen, nullptr);
    // The screen is sized, shown and given one event pass so the list is laid out before the
    // second-column positions are measured.
    f.screen->resize(1100, 650);
    f.screen->show();
    QApplication::processEvents();
    const std::vector<int> starts = test::secondColumnStarts(*f.screen->graphNames());
    // More than five measured rows keeps the alignment check from passing on an almost empty list.
    // The allowed spread is 2 pixels.
    ASSERT_GT(starts.size(), 5u);
    const auto [first, last] = std::minmax_element(starts.begin(), starts.end());
    EXPECT_LE(*last - *first, 2);
    EXPECT_EQ(f.screen->graphNames()->item(1)->text().toStdString(), app::channelText(1))
        << "the items keep their texts";
}

TEST(ImportScreen, AFigureOutsideItsLimitsIsRefusedWithTheLimitsNamed) {
    Fixture f;
    auto* et = static_cast<QLineEdit*>(f.screen->item(link::kEt));
    f.screen->show();
    // The window is made active so that moving focus from the E.T. box to the MPH box delivers the
    // focus change that triggers the range check.
    QApplication::setActiveWindow(f.screen);
    et->setFocus(Qt::TabFocusReason);
    et->setText("1200");
    f.screen->item(link::kMph)->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(f.prompter.asked().empty());
    EXPECT_EQ(f.prompter.asked().back().title, "Warning");
    // 1200 is above the 1000 limit. The message text, including its doubled spaces, must match
    // exactly.
    EXPECT_EQ(f.prompter.asked().back().text, "E.T. = 1200.  Value must be between  0 and  1000 .");
    EXPECT_TRUE(et->hasFocus()); // back to the figure to mend it
}

TEST(ImportScreen, ARefusedImportStaysOpenAndAnImportLandsInTheHistory) {
    Fixture f;
    // The history entries are recorded first so the test can show a refused import adds nothing.
    const auto before = results::entriesFromConfiguration(f.p.session.config);
    // Nothing is assigned yet, so no column is Time and the import is refused with the Time
    // message.
    EXPECT_FALSE(f.screen->importFile()); // no column is Time
    EXPECT_EQ(
        f.prompter.asked().back().text,
        "You have selected to use a data column as Time, but have not set any column as Time.  The data can "
        "not be imported.");
    EXPECT_EQ(results::entriesFromConfiguration(f.p.session.config), before);

    f.assign(0, 1);
    f.assign(1, 2);
    static_cast<QLineEdit*>(f.screen->item(link::kGraphName))->setText("Friday pass 2");
    ASSERT_TRUE(f.screen->importFile());
    // `rfind` at position 0 returning 0 means the message starts with this text; more text may
    // follow.
    EXPECT_EQ(f.prompter.asked().back().text.rfind("File 'run_comma.csv' read and added to History Log.", 0),
              0u);
    const auto entries = results::entriesFromConfiguration(f.p.session.config);
    EXPECT_EQ(entries[0].title, "From file: run_comma.csv");
    EXPECT_EQ(entries[0].graphTitle, "Friday pass 2");

    // The next import starts from what was set.
    Fixture again;
    // A second fixture pointed at the first one's program folder and reactivated shows the
    // assignment saved by the import, so settings carry over between imports.
    again.p.session.programFolder = f.p.session.programFolder;
    again.screen->activate();
    EXPECT_TRUE(again.label(1).startsWith("Eng RPM"));
}
