/*
 * Builds and runs the vehicle save dialog: a name box, a folder list whose first entry stands for
 * a new folder, and a new-folder box that is enabled only while that entry is chosen. The
 * constructor leaves the name and folder list empty; activate fills them from the session's
 * current vehicle. fillFolders rebuilds the list, and every real folder sits one index past its
 * listing position because of that first entry. OK first commits any typed new folder, then passes
 * the name, the chosen folder and all folder names to the session's save-as call. Advanced saves
 * to any chosen file instead, and each successful save emits vehicleSaved.
 */
#include "files/ui/save_screen.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/library_actions.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "files/file_paths.h"
#include "files/library.h"
#include "files/ui/file_screen_parts.h"
#include "files/vehicle_file.h"
#include "platform/focus_closer.h"
#include "platform/window_size.h"

namespace lw::files::ui {

namespace {

const std::string kItem(kItemWord);
const std::string kGroup(kGroupWord);

} // namespace

SaveScreen::SaveScreen(app::Session& session, base::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setUpFileScreen(this, "saveScreen", saveCaption());

    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("name");
    m_name->setMinimumWidth(320);
    form->addRow(qtText("New " + kItem + " Name"), m_name);
    m_folders = new QComboBox(this);
    m_folders->setObjectName("folders");
    form->addRow(qtText(kGroup + " Name"), m_folders);
    m_newFolder = new QLineEdit(this);
    m_newFolder->setObjectName("newFolder");
    // Stays disabled until the first folder entry is chosen; the currentIndexChanged handler below
    // turns it on and off.
    m_newFolder->setEnabled(false);
    form->addRow(qtText("New " + kGroup + " Name"), m_newFolder);
    outer->addLayout(form);

    auto* explanation = new QLabel(qtText(saveExplanation()), this);
    explanation->setWordWrap(true);
    explanation->setFrameShape(QFrame::StyledPanel);
    explanation->setStyleSheet("QLabel { background: #fffef6; padding: 8px; }");
    outer->addWidget(explanation);

    ButtonRow buttons(this, ButtonRow::Align::Right);
    QPushButton* okButton = buttons.add("ok", "OK");
    QPushButton* cancel = buttons.add("cancel", "Cancel");
    QPushButton* help = buttons.add("help", "Help");
    QPushButton* advanced = buttons.add("advanced", "Advanced");
    outer->addLayout(buttons.layout());

    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connectCancelAndHelp(this, cancel, help, m_prompter, fileSavingHelp(), m_session.programFolder);
    connect(advanced, &QPushButton::clicked, this, [this] { saveAdvanced(); });
    // Index 0 is the add-new-folder entry: choosing it enables the new-folder box and moves the
    // focus there, and choosing any real folder disables the box again.
    connect(m_folders, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_newFolder->setEnabled(i == 0);
        if (i == 0) m_newFolder->setFocus();
    });
    // Qt emits editingFinished on Return and also when the box loses focus, so a typed folder is
    // made without pressing Enter.
    connect(m_newFolder, &QLineEdit::editingFinished, this, [this] { newFolderEntered(); });
    // The closer is parented to the dialog and given reject as its callback.
    new platform::FocusLossCloser(this, [this] { reject(); });
    platform::openAtSize(*this, platform::textBlock(*this, 92, 21));
}

void SaveScreen::fillFolders(const QString& select) {
    // Blocking the combo's signals keeps the index changes from clear, addItem and setCurrentIndex
    // from running the handler above, which would enable and focus the new-folder box mid-rebuild;
    // the box is disabled explicitly at the end instead.
    const QSignalBlocker block(m_folders);
    m_folders->clear();
    m_folders->addItem(qtText(addNewFolderItem()));
    const Listing l = listFolders(app::vehicleLibrary(m_session));
    addNames(m_folders, l.names);
    const int i = indexOfIgnoringCase(l.names, select.toStdString());
    // With names {Cars, Trucks} and select "trucks", the match is 1 and the combo shows index 2;
    // no match leaves nothing selected.
    m_folders->setCurrentIndex(i >= 0 ? i + 1 : -1);
    m_newFolder->setEnabled(false);
}

std::vector<std::string> SaveScreen::folderChoices() const {
    std::vector<std::string> out;
    // Starts at 1 to leave out the add-new-folder entry, so only real folder names reach the save.
    for (int i = 1; i < m_folders->count(); ++i)
        out.push_back(m_folders->itemText(i).toStdString());
    return out;
}

void SaveScreen::activate() {
    // The display name is FOLDER\NAME; the folder has its own list.
    m_name->setText(QString::fromStdString(fileNamePart(m_session.current.displayName)));
    fillFolders(QString::fromStdString(saveDefaultFolder(m_session.current.parentFolder)));
    m_name->setFocus();
    // Selecting the whole pre-filled name lets the first keystroke replace it.
    m_name->selectAll();
}

void SaveScreen::newFolderEntered() {
    const std::string typed = m_newFolder->text().toStdString();
    // Returns for an empty box or one disabled because a real folder is chosen, so the call from
    // ok does nothing unless a new folder is pending.
    if (typed.empty() || !m_newFolder->isEnabled()) return;
    if (const auto made = addNewFolder(app::vehicleLibrary(m_session), typed, m_prompter)) {
        // The list is rebuilt with the new folder selected and the box emptied, so a second
        // editingFinished finds nothing to add.
        fillFolders(QString::fromStdString(*made));
        m_newFolder->clear();
        m_newFolder->setEnabled(false);
    }
}

bool SaveScreen::ok() {
    // Commits a folder still being typed, so it is in the list and selected before the selection
    // is read.
    newFolderEntered();
    const int i = m_folders->currentIndex();
    // Index 0 (the new-folder entry) and -1 (nothing selected) both give an empty folder name.
    const std::string folder = i >= 1 ? m_folders->itemText(i).toStdString() : std::string();
    return closeAfterSave(
        this,
        app::saveVehicleAs(m_session, m_prompter, m_name->text().toStdString(), folder, folderChoices()),
        [this] { emit vehicleSaved(); });
}

void SaveScreen::saveAdvanced() {
    const QString file = chooseAnyFile(this, true, app::vehicleLibrary(m_session));
    // An empty result ends the action with the screen still open.
    if (file.isEmpty()) return;
    // Only a save reporting ok emits vehicleSaved and closes the dialog as accepted; otherwise the
    // screen stays open.
    if (app::saveVehicleFile(m_session, m_prompter, FileKind::Vehicle, app::SaveMode::ChosenName,
                             file.toStdString())
            .ok) {
        emit vehicleSaved();
        accept();
    }
}

} // namespace lw::files::ui
