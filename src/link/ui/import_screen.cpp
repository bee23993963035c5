/*
 * Runs the Import Specs screen. Its parts are a form of items, two lists whose paired selection
 * writes a graph data name into the assignments table, and a help line that follows focus. build
 * makes the widgets but leaves them empty. activate then reads the saved settings and the logger
 * file's bytes into them, and rebuildColumns derives the column names from those bytes again
 * whenever the separator changes. Line edits are checked as focus leaves them. settings() reads
 * the screen back into an ImportSettings, which is saved on Help and on any close without an
 * import, and is handed to importLoggerRun on OK.
 */
#include "link/ui/import_screen.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/caption.h"
#include "app/import_session.h"
#include "base/text_io.h"
#include "platform/column_list.h"
#include "platform/key_filter.h"
#include "platform/print_image.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"

namespace lw::link::ui {

using platform::q;
using platform::str;

namespace {

// Label for the time entry, used in place of channelText; settings() turns table labels back into
// numbers by comparing against graphName, so the list and the table always show this exact text.
constexpr const char* kTimeName = "Time                  Time (seconds)";
// rebuildColumns never sizes the table below this: a file with 3 columns still gets 10 rows, and
// the rows past the third get blank names.
constexpr int kBlankRows = 10; // the table shows at least this many rows

// Graph data entry k (1..22) as the list shows it.
QString graphName(int entry) {
    // Every entry except the time entry is shifted down one for channelText: entry 5 shows
    // channelText(4).
    if (entry == kTimeAssignment) return kTimeName;
    return q(app::channelText(entry - 1));
}

// Items with no fixed text here return nullptr, and showHelpOf then builds a generic sentence from
// the item's caption.
const char* helpOf(int item) {
    switch (item) {
    case kSeparator:
        return "Pick what seperates the data columns in this file.  The break down of the columns is shown "
               "in "
               "the 'File Data Columns' list.";
    case kTimeSource:
        return "Pick 'Column in data file' if one of the data columns in the file is Time.  Otherwise, you "
               "will "
               "enter the Time Increment and Start Time specs.";
    case kTimeIncrement:
        return "Enter the time between each data point in this file.  For 10 samples/second you would enter "
               "'.1'.";
    case kStartTime:
        return "Enter the time for the 1st data point.  If the file starts 3.5 seconds BEFORE launch, you "
               "would "
               "enter in '-3.5'.";
    case kConverter:
        return "Select Yes if the run is with a Torque Converter, No for a Clutch.";
    case kGraphName:
        return "Enter the name you want to appear in the History Log and on Graphs for this file.";
    case kTrackLength:
        return "Select the length of the Run.";
    default:
        return nullptr;
    }
}

// A non-empty list makes build create a combo box for the item; any other item becomes a line
// edit. The combo's index, not its text, is what gets saved, so reordering a list changes what
// saved indices mean.
QStringList listItems(int item) {
    switch (item) {
    case kSeparator:
        return {"Comma Seperated ','", "Double Space (or tab) Seperated '  '"};
    case kTimeSource:
        return {"Column in data file", "Specify below"};
    case kConverter:
        return {"No", "Yes"};
    case kTrackLength:
        return {"1/4 Mile", "1/8 Mile", "300 ft", "Other"};
    default:
        return {};
    }
}

} // namespace

// The widgets are empty after construction; activate must run to load the file's columns and the
// saved settings.
ImportScreen::ImportScreen(app::Session& session, base::Prompter& prompter, std::filesystem::path loggerFile,
                           QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_file(std::move(loggerFile)) {
    setObjectName("importScreen");
    setWindowTitle(tr("Import Specs"));
    build();
    platform::KeyboardFilter::install(this);
    platform::openAtSize(*this, platform::textBlock(*this, 190, 36));
}

void ImportScreen::build() {
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    // importFile closes the screen only when the import succeeds; otherwise the screen stays open.
    connect(bar->addAction(tr("OK (import file)   ")), &QAction::triggered, this, [this] { importFile(); });
    // close() reaches closeEvent, which saves the current settings because nothing was imported.
    connect(bar->addAction(tr("Cancel (don't import file)   ")), &QAction::triggered, this,
            [this] { close(); });
    // Each print action does nothing until the shell fills printScreen; the second action passes
    // true for setupFirst.
    platform::addPrintMenu(
        *bar, *this, {},
        [this] {
            if (printScreen) printScreen(false);
        },
        [this] {
            if (printScreen) printScreen(true);
        });
    connect(bar->addAction(tr("Help")), &QAction::triggered, this, [this] {
        store(); // leaving for the help window keeps what was set
        if (openHelp) openHelp();
    });

    auto* fileLine = new QLabel(tr("File: ") + q(m_file.string()), this);
    fileLine->setObjectName("fileLine");
    fileLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outer->addWidget(fileLine);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* left = new QVBoxLayout;
    body->addLayout(left, 0);
    // Builds one group box holding items from..to inclusive and stores each widget at its item
    // number. activate, settings and eventFilter index m_items for every item
    // 0..kImportItemCount-1, so the two frames' ranges must together give each of those a widget.
    auto addFrame = [&](const QString& title, int from, int to) {
        auto* box = new QGroupBox(title, this);
        auto* form = new QFormLayout(box);
        for (int i = from; i <= to; ++i) {
            QWidget* w = nullptr;
            if (const QStringList items = listItems(i); !items.isEmpty()) {
                auto* combo = new QComboBox(box);
                combo->addItems(items);
                w = combo;
            } else {
                auto* edit = new QLineEdit(box);
                edit->setMaximumWidth(i == kGraphName ? 260 : 110);
                w = edit;
            }
            w->setObjectName(QString("item%1").arg(i));
            // The screen filters its own items so eventFilter sees focus entering (help text) and
            // leaving (value check).
            w->installEventFilter(this);
            m_items[static_cast<size_t>(i)] = w;
            auto* caption = new QLabel(q(importItemCaption(i)), box);
            caption->setBuddy(w);
            caption->installEventFilter(this); // a click on the caption focuses the item
            // Captions carry their item number so a mouse press on one can be routed to its widget
            // in eventFilter.
            caption->setProperty("item", i);
            form->addRow(caption, w);
        }
        left->addWidget(box);
    };
    addFrame(tr("Data File Specs"), kSeparator, kGraphName);
    addFrame(tr("Comments (info only)"), kTrackLength, kDryDensityAltitude);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    auto* lists = new QHBoxLayout;
    right->addLayout(lists, 2);
    auto addList = [&](const QString& caption, const char* name) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(caption, this));
        auto* list = new QListWidget(this);
        list->setObjectName(name);
        QFont mono("Monospace");
        mono.setStyleHint(QFont::TypeWriter);
        list->setFont(mono);
        col->addWidget(list, 1);
        lists->addLayout(col, 1);
        return list;
    };
    m_fileColumns = addList(tr("File Data Column"), "fileColumns");
    m_graphNames = addList(tr("Graph Data Name "), "graphNames");
    m_graphNames->setMinimumWidth(m_graphNames->fontMetrics().horizontalAdvance(QString(44, 'M')));
    // Row r of this list holds entry kTimeAssignment + r, in the same order graphName uses.
    for (int k = kTimeAssignment; k <= kLastAssignment; ++k)
        m_graphNames->addItem(graphName(k));
    platform::showInColumns(*m_graphNames);
    // Both lists call the same slot, so an assignment happens as soon as each list has a
    // selection, whichever was picked first.
    connect(m_fileColumns, &QListWidget::itemSelectionChanged, this, [this] { assignIfBothChosen(); });
    connect(m_graphNames, &QListWidget::itemSelectionChanged, this, [this] { assignIfBothChosen(); });

    auto* instruction =
        new QLabel(tr("Click on one selection from each list above to assign a Name to a Data "
                      "Column.  Assignments are shown in the List above."),
                   this);
    instruction->setWordWrap(true);
    right->addWidget(instruction);
    right->addWidget(new QLabel(tr("Data Column Assignments"), this));
    // Column 0 holds the file's column names and column 1 the chosen graph name; rebuildColumns
    // sets the final row count.
    m_table = new QTableWidget(kBlankRows, 2, this);
    m_table->setObjectName("assignments");
    m_table->setHorizontalHeaderLabels({tr("Data Logger Data Name"), tr("Launchwise Pro Label")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->resizeSection(0, 200);
    // Cells change only through list assignments and rebuildColumns, never by typing.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFont(m_graphNames->font());
    platform::showInColumns(*m_table, 1); // the labels line up as in the list
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    right->addWidget(m_table, 2);

    auto* helpBox = new QGroupBox(tr("Help"), this);
    auto* helpLayout = new QVBoxLayout(helpBox);
    m_help = new QLabel(helpBox);
    m_help->setObjectName("helpText");
    m_help->setWordWrap(true);
    m_help->setMinimumHeight(48);
    helpLayout->addWidget(m_help);
    outer->addWidget(helpBox);

    // The static_cast holds because listItems(kSeparator) is non-empty, so build made a combo box
    // for this item.
    auto* separator = static_cast<QComboBox*>(m_items[kSeparator]);
    connect(separator, &QComboBox::currentIndexChanged, this, [this] { rebuildColumns(); });
    auto* timeSource = static_cast<QComboBox*>(m_items[kTimeSource]);
    connect(timeSource, &QComboBox::currentIndexChanged, this, [this] { applyEnabling(); });
}

// The file is read only if its size could be found and is at most kMaxLoggerFileBytes. Otherwise
// m_bytes keeps its earlier value (empty at first), and no columns are listed.
void ImportScreen::activate() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_file, ec);
    if (!ec && size <= kMaxLoggerFileBytes) m_bytes = base::readBytes(m_file).value_or("");
    // With no readable saved settings, a default ImportSettings fills the items.
    const ImportSettings s = readImportSettings(m_session.programFolder).value_or(ImportSettings{});
    for (int i = 0; i < kImportItemCount; ++i) {
        const QString v = q(s.items[static_cast<size_t>(i)]);
        if (auto* combo = qobject_cast<QComboBox*>(m_items[static_cast<size_t>(i)])) {
            // Blocking signals keeps each index change from running rebuildColumns or
            // applyEnabling once per item; both run once below. Text that is not a number reads as
            // 0, and a negative value is raised to 0.
            QSignalBlocker block(combo);
            combo->setCurrentIndex(std::max(0, v.toInt()));
        } else {
            static_cast<QLineEdit*>(m_items[static_cast<size_t>(i)])->setText(v);
        }
    }
    // Runs after the separator item is restored, so the columns are split with the saved
    // separator.
    rebuildColumns();
    // Saved numbers fill the label column row by row; rows past the saved list, or numbers outside
    // the graph entries, get an empty label. For example, saved {t, 0, 5} labels rows 0 and 2
    // only.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const int a =
            row < static_cast<int>(s.assignments.size()) ? s.assignments[static_cast<size_t>(row)] : 0;
        m_table->setItem(
            row, 1,
            new QTableWidgetItem(a >= kTimeAssignment && a <= kLastAssignment ? graphName(a) : QString()));
    }
    applyEnabling();
    showHelpOf(kSeparator);
    m_items[kSeparator]->setFocus();
}

// The table gets max(kBlankRows, min(columns, kMaxAssignedColumns)) rows. Only column 0 is
// rewritten, so labels stay on rows that survive. When setRowCount shrinks the table, the labels
// of the removed rows are lost.
void ImportScreen::rebuildColumns() {
    const int separator = static_cast<QComboBox*>(m_items[kSeparator])->currentIndex();
    const LoggerHeader header = readLoggerHeader(m_bytes, separator);
    m_fileColumns->clear();
    const int rows = std::max<int>(
        kBlankRows, std::min<int>(static_cast<int>(header.columns.size()), kMaxAssignedColumns));
    m_table->setRowCount(rows);
    // Every column goes into the list, but only the first kMaxAssignedColumns go into the table;
    // picking a later one assigns nothing once its row is past rowCount.
    for (size_t j = 0; j < header.columns.size(); ++j) {
        m_fileColumns->addItem(q(header.columns[j]));
        if (static_cast<int>(j) < kMaxAssignedColumns)
            m_table->setItem(static_cast<int>(j), 0, new QTableWidgetItem(q(header.columns[j])));
    }
    // Rows past the last column get empty names; settings() stops at the first such row.
    for (int row = static_cast<int>(header.columns.size()); row < rows; ++row)
        m_table->setItem(row, 0, new QTableWidgetItem());
}

// The file list's current row is used as the table row, since row j of the list and row j of the
// table show the same column.
void ImportScreen::assignIfBothChosen() {
    const int column = m_fileColumns->currentRow();
    const auto chosenColumn = m_fileColumns->selectedItems();
    const auto chosenName = m_graphNames->selectedItems();
    if (chosenColumn.isEmpty() || chosenName.isEmpty()) return;
    if (column >= 0 && column < m_table->rowCount())
        m_table->setItem(column, 1, new QTableWidgetItem(chosenName.front()->text()));
    // Clearing the selections would otherwise emit itemSelectionChanged and call this method
    // again.
    QSignalBlocker a(m_fileColumns), b(m_graphNames);
    m_fileColumns->clearSelection();
    m_graphNames->clearSelection();
}

void ImportScreen::applyEnabling() {
    // Index 1 of the time source list is "Specify below"; only then are the increment and start
    // time editable.
    const bool below = static_cast<QComboBox*>(m_items[kTimeSource])->currentIndex() == 1;
    m_items[kTimeIncrement]->setEnabled(below);
    m_items[kStartTime]->setEnabled(below);
}

void ImportScreen::showHelpOf(int item) {
    if (const char* h = helpOf(item)) {
        m_help->setText(q(h));
        return;
    }
    m_help->setText(
        tr("Enter the ") + q(importItemCaption(item)) +
        tr(" for this run.  This for information only and will appear in the History Log and in the "
           "Test Summary."));
}

// Combo boxes are never checked. An item that has already warned is skipped until it is entered
// again. The checked text is written back even when there is no warning.
void ImportScreen::leaveItem(int item) {
    auto* edit = qobject_cast<QLineEdit*>(m_items[static_cast<size_t>(item)]);
    if (!edit || m_warned[static_cast<size_t>(item)]) return;
    const ItemCheck c = checkImportItem(item, str(edit->text()));
    edit->setText(q(c.text));
    if (!c.message) return;
    m_warned[static_cast<size_t>(item)] = true; // not repeated until the item is entered again
    m_prompter.message(*c.message, "Warning", base::Icon::Warning);
    // The focus set here comes with a programmatic reason, so eventFilter leaves the warned flag
    // set.
    edit->setFocus();
}

// Only captions carry the "item" property, so a mouse press on any other watched object only
// passes through.
bool ImportScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant item = watched->property("item");
        if (item.isValid()) m_items[static_cast<size_t>(item.toInt())]->setFocus();
    }
    for (int i = 0; i < kImportItemCount; ++i) {
        if (watched != m_items[static_cast<size_t>(i)]) continue;
        if (event->type() == QEvent::FocusIn) {
            showHelpOf(i);
            // Entering the item again arms its check once more; the focus its warning sends back does not.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
                m_warned[static_cast<size_t>(i)] = false;
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing focus to another window or to a popup does not count as leaving the item, so
            // the warning's own message box does not trigger another check.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) leaveItem(i);
        }
        break;
    }
    // No event is consumed; the base filter always gets it.
    return QDialog::eventFilter(watched, event);
}

// Combo boxes are saved as their index in decimal, the form activate reads back with toInt.
ImportSettings ImportScreen::settings() const {
    ImportSettings s;
    for (int i = 0; i < kImportItemCount; ++i) {
        QWidget* w = m_items[static_cast<size_t>(i)];
        if (auto* combo = qobject_cast<QComboBox*>(w))
            s.items[static_cast<size_t>(i)] = std::to_string(combo->currentIndex());
        else
            s.items[static_cast<size_t>(i)] = str(static_cast<QLineEdit*>(w)->text());
    }
    // Each row with a file column whose label is one of the graph data names.
    int assigned = 0;
    std::vector<int> numbers;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const auto* name = m_table->item(row, 0);
        // The first row without a file column name ends the list; blank rows after it are ignored.
        if (!name || name->text().trimmed().isEmpty()) break;
        const auto* label = m_table->item(row, 1);
        int number = 0;
        // A label that matches no graph name, or a missing label, gives 0.
        for (int k = kTimeAssignment; label && k <= kLastAssignment; ++k)
            if (label->text() == graphName(k)) number = k;
        numbers.push_back(number);
        if (number) assigned = row + 1;
    }
    // Trailing rows with no assignment are dropped: labels {time, none, entry 5, none} give {t, 0,
    // 5}.
    numbers.resize(static_cast<size_t>(assigned));
    s.assignments = numbers;
    return s;
}

// On failure the message adds the reason on its own line, joined by base::kCr.
void ImportScreen::store() {
    std::string why;
    if (!writeImportSettings(m_session.programFolder, settings(), &why))
        m_prompter.message("The import settings could not be saved." + std::string(1, base::kCr) + why);
}

// The focused item has had no FocusOut yet, so it is checked here before settings() reads it.
bool ImportScreen::importFile() {
    // The value being typed is checked as leaving the item would.
    for (int i = 0; i < kImportItemCount; ++i)
        if (m_items[static_cast<size_t>(i)]->hasFocus()) leaveItem(i);
    const app::LoggerImportOutcome out = app::importLoggerRun(m_session, m_prompter, m_file, settings());
    // The outcome's message is shown whether or not the import succeeded.
    m_prompter.message(out.message);
    if (!out.ok) return false;
    // Set before close() so closeEvent does not save the settings again after a successful import.
    m_imported = true;
    emit imported();
    close();
    return true;
}

void ImportScreen::closeEvent(QCloseEvent* event) {
    if (!m_imported) store();
    QDialog::closeEvent(event);
}

} // namespace lw::link::ui
