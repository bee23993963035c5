/*
 * Builds two modal screens for one file kind: a list of that kind's files beside a preview, and a
 * box that saves the current specs under a typed name. FileListScreen gets its layout from
 * FilePreviewScreen and fills the list from folder() in activate(). chooseFile() previews a row,
 * and openChosen() hands the chosen path to app::openKindFile, emitting fileOpened and closing
 * only when that succeeds. Both screens reach files only through the app and files helpers,
 * passing the shared session and prompter along. The constructor leaves the list and captions
 * empty; activate() is what fills them.
 */
#include "files/ui/file_list_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/library_actions.h"
#include "app/vehicle_document.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "files/library.h"
#include "files/ui/file_screen_parts.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"

namespace lw::files::ui {

// Gives the shared frame a 220-pixel list width and a 400 by 200 preview minimum; this screen's
// buttons go into the right column under the preview.
FileListScreen::FileListScreen(app::Session& session, base::Prompter& prompter, FileKind kind,
                               bool exampleEngines, QWidget* parent)
    : FilePreviewScreen(parent, 220, QSize(400, 200)), m_session(session), m_prompter(prompter), m_kind(kind),
      m_examples(exampleEngines) {
    setUpFileScreen(this, "fileListScreen", kindListCaption(kind, exampleEngines));
    ButtonRow buttons(this, ButtonRow::Align::Left);
    QPushButton* open = buttons.add("open", "Open");
    QPushButton* cancel = buttons.add("cancel", "Cancel");
    QPushButton* help = buttons.add("help", "Help");
    m_delete = buttons.add("delete", "Delete");
    // The example engines folder is read only, so Delete is hidden while listing it.
    m_delete->setVisible(!exampleEngines);
    rightColumn()->addLayout(buttons.layout());

    connect(open, &QPushButton::clicked, this, [this] { openChosen(); });
    // Cancel rejects the screen, and Help opens the file-library topic.
    connectCancelAndHelp(this, cancel, help, m_prompter, fileLibraryHelp(), m_session.programFolder);
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteChosen(); });
    // The closer's action is reject(), the same outcome as Cancel.
    new platform::FocusLossCloser(this, [this] { reject(); });
}

// Every list, preview, open and delete path is built from this folder. Example engines come from
// XENGINE under the program folder, and every other listing comes from the kind's own folder in
// the session.
std::filesystem::path FileListScreen::folder() const {
    return m_examples ? base::resolve(m_session.programFolder, "XENGINE")
                      : app::kindFolder(m_session, m_kind);
}

void FileListScreen::activate() {
    const Listing l = listFiles(folder());
    fillList(m_files, l.names);
    m_count->setText(qtText(files::countText(l.names.size(), kindWord(m_kind))));
    // Clearing the chosen name means Open asks for a click again, even when the same names come
    // back.
    m_chosenFile.clear();
    m_chosen->setText(qtText(chosenKindFileText(m_kind, "")));
    m_preview->setText(qtText(kindListTip(m_kind)));
}

// A row with no item changes nothing. If the preview can't be read, the preview is emptied, but
// m_chosenFile keeps the name that selectFile set and the chosen caption is not updated, so Open
// can still try that file.
void FileListScreen::chooseFile(int row) {
    if (!selectFile(row)) return;
    PreviewTable table;
    if (!previewVehicleFile(m_prompter, m_kind, folder() / m_chosenFile.toStdString(), table)) {
        m_preview->clear();
        return;
    }
    m_chosen->setText(qtText(chosenKindFileText(m_kind, m_chosenFile.toStdString())));
    m_preview->setText(labelText(previewBlock(kindPreview(m_kind, table))));
}

bool FileListScreen::openChosen() {
    // The name is empty until a row is clicked after activate(), so this only shows a message and
    // leaves the screen open.
    if (m_chosenFile.isEmpty()) {
        m_prompter.message("You must choose (click on) a " + kindWord(m_kind) + " before you can open it.");
        return false;
    }
    // saveCurrent goes along so the open can save the current file first; on a failed open the
    // screen stays as it is.
    if (!app::openKindFile(m_session, m_prompter, m_kind, folder() / m_chosenFile.toStdString(), saveCurrent))
        return false;
    emit fileOpened();
    accept();
    return true;
}

void FileListScreen::deleteChosen() {
    // Lists the folder again only after a successful delete, which also clears the chosen name and
    // resets the preview to the tip.
    if (deleteKindFile(m_prompter, m_kind, folder(), m_chosenFile.toStdString())) activate();
}

NameBoxScreen::NameBoxScreen(app::Session& session, base::Prompter& prompter, FileKind kind, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_kind(kind) {
    const std::string k = kindWord(kind);
    setUpFileScreen(this, "nameBox", "Save " + k + " File");
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(qtText("New " + k + " Name:"), this));
    // The field starts with the app's default name for the kind, so it can be edited rather than
    // retyped.
    m_name = new QLineEdit(qtText(app::nameBoxDefault(session, kind)), this);
    m_name->setObjectName("name");
    row->addWidget(m_name, 1);
    outer->addLayout(row);
    auto* explanation =
        new QLabel(qtText("Enter a New " + k + " Name and click on OK.  The current " + k +
                          " name is given should you choose to modify it slightly for the new name.  "
                          "Use the Delete key to erase the name if you want a completely new name."),
                   this);
    explanation->setWordWrap(true);
    outer->addWidget(explanation);
    ButtonRow buttons(this, ButtonRow::Align::Right);
    // Null object names leave these buttons unnamed; the right-aligned row also turns off
    // auto-default on each of them.
    QPushButton* okButton = buttons.add(nullptr, "OK");
    QPushButton* cancel = buttons.add(nullptr, "Cancel");
    QPushButton* help = buttons.add(nullptr, "Help");
    outer->addLayout(buttons.layout());
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connectCancelAndHelp(this, cancel, help, m_prompter, fileSavingHelp(), m_session.programFolder);
    setMinimumWidth(460);
    platform::KeyboardFilter::install(this); // Enter moves to the next control
}

bool NameBoxScreen::ok() {
    // Reads the typed name at click time. closeAfterSave accepts on Saved, rejects on Close, and
    // leaves the box open on StayOpen so the name can be changed and tried again.
    return closeAfterSave(this, app::saveKindAs(m_session, m_prompter, m_kind, m_name->text().toStdString()));
}

} // namespace lw::files::ui
