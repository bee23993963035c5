/*
 * Shows the library's folders under the file preview and, on the left, the vehicle files of the
 * chosen folder. activate() fills the folder list and picks a folder. chooseFolder() lists that
 * folder's files and resets the preview to the tip, and chooseFile() reads a preview of the
 * clicked file. Open and Delete build their target from the current folder row plus m_chosenFile,
 * while Advanced lets the user pick any file. Beginner sessions hide Advanced and Delete.
 */
#include "files/ui/library_screen.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/library_actions.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "files/library.h"
#include "files/ui/file_screen_parts.h"
#include "files/vehicle_file.h"
#include "platform/focus_closer.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"

namespace lw::files::ui {

using platform::str;

LibraryScreen::LibraryScreen(app::Session& session, base::Prompter& prompter, QWidget* parent)
    : FilePreviewScreen(parent, 230, QSize(430, 210)), m_session(session), m_prompter(prompter) {
    setUpFileScreen(this, "libraryScreen", libraryCaption());

    auto* folders = new QGroupBox(qtText(pluralOf(kGroupWord)), this);
    auto* fl = new QHBoxLayout(folders);
    m_folders = new QListWidget(folders);
    m_folders->setObjectName("folders");
    m_folders->setMaximumHeight(130);
    fl->addWidget(m_folders, 1);
    auto* tip = new QLabel(qtText(folderTip()), folders);
    tip->setWordWrap(true);
    tip->setMaximumWidth(190);
    fl->addWidget(tip);
    rightColumn()->addWidget(folders);

    ButtonRow buttons(this, ButtonRow::Align::Left);
    QPushButton* open = buttons.add("open", "Open");
    m_advanced = buttons.add("advanced", "Advanced");
    QPushButton* cancel = buttons.add("cancel", "Cancel");
    QPushButton* help = buttons.add("help", "Help");
    m_delete = buttons.add("delete", "Delete");
    // Open is the default button, so Enter presses it.
    open->setDefault(true);
    rightColumn()->addLayout(buttons.layout());

    // Row changes in the folder list drive the file list; refills that must not list any files
    // block this signal.
    connect(m_folders, &QListWidget::currentRowChanged, this, [this](int row) { chooseFolder(row); });
    connect(open, &QPushButton::clicked, this, [this] { openChosen(); });
    connect(m_advanced, &QPushButton::clicked, this, [this] { openAdvanced(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteChosen(); });
    connectCancelAndHelp(this, cancel, help, m_prompter, fileLibraryHelp(), m_session.programFolder);
    new platform::FocusLossCloser(this, [this] { reject(); });
    platform::openAtSize(*this, platform::textBlock(*this, 130, 34));
}

void LibraryScreen::activate() {
    // Checked on each activate rather than in the constructor, so the buttons follow the session's
    // level at that time.
    m_advanced->setVisible(!m_session.beginnerLevel);
    m_delete->setVisible(!m_session.beginnerLevel);
    Listing folders = listFolders(app::vehicleLibrary(m_session));
    // If the library can't be listed and the user takes the default location, the folders are
    // listed once more, and that second listing is used whatever it gives.
    if (!folders.ok && app::offerDefaultFileLocation(m_session, m_prompter))
        folders = listFolders(app::vehicleLibrary(m_session));
    {
        // Blocking stops the clear and refill from calling chooseFolder for each passing row
        // change.
        const QSignalBlocker block(m_folders);
        fillList(m_folders, folders.names);
    }
    // Matches the current vehicle's folder regardless of case; for example, with folders "Drag"
    // and "Street" and the parent "street", row is 1.
    int row = indexOfIgnoringCase(folders.names, m_session.current.parentFolder);
    if (row < 0 && !folders.names.empty()) row = 0;
    m_folders->setCurrentRow(row);
    // When setCurrentRow keeps the same row, no signal fires, so chooseFolder is called directly;
    // when the row does change, chooseFolder runs twice.
    if (row >= 0) chooseFolder(row); // also when the row did not change
}

void LibraryScreen::showTip() {
    // Clearing the chosen name means Open needs a new click after each folder change.
    m_chosenFile.clear();
    m_chosen->setText(qtText(chosenFileText("")));
    m_preview->setText(qtText(libraryTip()));
}

void LibraryScreen::chooseFolder(int row) {
    const QListWidgetItem* it = m_folders->item(row);
    m_files->clear();
    showTip();
    // A null item (row -1 or past the end) leaves an empty file list and a count of zero.
    if (!it) {
        m_count->setText(qtText(files::countText(0, kItemWord)));
        return;
    }
    const Listing l = listLibraryFolder(app::vehicleLibrary(m_session), str(it->text()), m_prompter);
    if (!l.ok) {
        // The folder list is emptied once its own signal has finished.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Blocking keeps the clear from calling chooseFolder again with row -1.
                const QSignalBlocker block(m_folders);
                m_folders->clear();
            },
            Qt::QueuedConnection);
        m_count->setText(qtText(files::countText(0, kItemWord)));
        return;
    }
    fillList(m_files, l.names);
    m_count->setText(qtText(files::countText(l.names.size(), kItemWord)));
}

// If the preview can't be read, the chosen caption goes blank, but m_chosenFile keeps the name, so
// Open can still try that file.
void LibraryScreen::chooseFile(int row) {
    if (!selectFile(row)) return;
    PreviewTable table;
    const auto path = app::vehicleLibrary(m_session) / str(chosenFolder()) /
                      str(m_chosenFile); // names come from the listings
    if (!previewVehicleFile(m_prompter, FileKind::Vehicle, path, table)) {
        m_chosen->setText(qtText(chosenFileText("")));
        m_preview->clear();
        return;
    }
    m_chosen->setText(qtText(chosenFileText(str(m_chosenFile))));
    m_preview->setText(labelText(previewBlock(vehiclePreview(
        table, table.olderFormat != OlderFormat::None ? olderFormatTag(table.olderFormat) : ""))));
}

bool LibraryScreen::openChosen() {
    const std::string folder = str(chosenFolder());
    const std::string name = str(m_chosenFile);
    // The question is asked only when a folder and a file are both set. Cancel keeps the screen,
    // and Yes hands over to saveInstead without opening anything. Any other answer goes on to open
    // the file over the changes.
    if (!name.empty() && !folder.empty() && m_session.specsChanged) {
        const base::Answer a = m_prompter.ask(openOverChangesQuestion(m_session.current.displayName));
        if (a == base::Answer::Cancel) return false;
        if (a == base::Answer::Yes) {
            // The library closes first, so the save screen opens with it already gone.
            accept();
            if (saveInstead) saveInstead();
            return false;
        }
    }
    if (!app::openLibraryVehicle(m_session, m_prompter, folder, name)) return false;
    emit vehicleOpened();
    accept();
    return true;
}

void LibraryScreen::openAdvanced() {
    // Starts in the library folder; a cancelled dialog returns an empty name and nothing happens.
    const QString file = chooseAnyFile(this, false, app::vehicleLibrary(m_session));
    if (file.isEmpty()) return;
    // The screen closes only when the chosen file was read.
    if (app::readVehicleFile(m_session, m_prompter, FileKind::Vehicle, app::ReadMode::ChosenFile,
                             str(file))) {
        emit vehicleOpened();
        accept();
    }
}

void LibraryScreen::deleteChosen() {
    // The row is taken before the delete because chooseFolder clears and refills the file list.
    const int row = m_files->currentRow();
    if (!app::deleteLibraryVehicle(m_session, m_prompter, str(chosenFolder()), str(m_chosenFile))) return;
    chooseFolder(m_folders->currentRow());
    // selectionAfterDelete picks a row from the old row and the new count. setCurrentRow only
    // marks that row and doesn't call chooseFile, so the tip stays shown and no file is chosen.
    const int next = selectionAfterDelete(row, static_cast<size_t>(m_files->count()));
    if (next >= 0) m_files->setCurrentRow(next);
}

QString LibraryScreen::chosenFolder() const {
    const QListWidgetItem* it = m_folders->currentItem();
    // Empty when no folder row is current.
    return it ? it->text() : QString();
}

} // namespace lw::files::ui
