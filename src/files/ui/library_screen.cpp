#include "files/ui/library_screen.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/library.h"
#include "files/vehicle_file.h"
#include "platform/focus_closer.h"
#include "spec/menu_rules.h"

namespace lw::files::ui {

namespace {

QString q(const std::string& s) {
    QString t = QString::fromStdString(s);
    t.replace('\r', '\n');
    return t;
}

// A plain label shows "&&" as it stands; the program's texts mean one "&".
QString labelText(const std::string& s) {
    return q(s).replace("&&", "&");
}

std::string str(const QString& s) {
    return s.toStdString();
}

} // namespace

LibraryScreen::LibraryScreen(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName("libraryScreen");
    setWindowTitle(q(libraryCaption()));
    setWindowModality(Qt::ApplicationModal);

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName("count");
    m_count->setFrameShape(QFrame::Panel);
    m_count->setFrameShadow(QFrame::Sunken);
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setStyleSheet("font-weight: bold; padding: 3px;");
    left->addWidget(m_count);
    m_files = new QListWidget(this);
    m_files->setObjectName("files");
    m_files->setMinimumWidth(230);
    left->addWidget(m_files, 1);
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    m_chosen = new QLabel(this);
    m_chosen->setObjectName("chosen");
    m_chosen->setFrameShape(QFrame::Panel);
    m_chosen->setFrameShadow(QFrame::Sunken);
    m_chosen->setStyleSheet("font-weight: bold; padding: 3px;");
    right->addWidget(m_chosen);
    m_preview = new QLabel(this);
    m_preview->setObjectName("preview");
    m_preview->setWordWrap(true);
    m_preview->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setMinimumSize(430, 210);
    m_preview->setStyleSheet("QLabel { background: #fffef6; padding: 8px; }");
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    right->addWidget(m_preview, 1);

    auto* folders = new QGroupBox(q(pluralOf(kGroupWord)), this);
    auto* fl = new QHBoxLayout(folders);
    m_folders = new QListWidget(folders);
    m_folders->setObjectName("folders");
    m_folders->setMaximumHeight(130);
    fl->addWidget(m_folders, 1);
    auto* tip = new QLabel(q(folderTip()), folders);
    tip->setWordWrap(true);
    tip->setMaximumWidth(190);
    fl->addWidget(tip);
    right->addWidget(folders);

    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* open = add("open", "Open");
    m_advanced = add("advanced", "Advanced");
    QPushButton* cancel = add("cancel", "Cancel");
    QPushButton* help = add("help", "Help");
    m_delete = add("delete", "Delete");
    open->setDefault(true);
    right->addLayout(buttons);
    outer->addLayout(right, 1);

    connect(m_folders, &QListWidget::currentRowChanged, this, [this](int row) { chooseFolder(row); });
    connect(m_files, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { chooseFile(m_files->row(it)); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        m_chosenFile = it->text();
        openChosen();
    });
    connect(open, &QPushButton::clicked, this, [this] { openChosen(); });
    connect(m_advanced, &QPushButton::clicked, this, [this] { openAdvanced(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteChosen(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_prompter.message(spec::kNotYetAvailable); });
    new platform::FocusLossCloser(this, [this] { reject(); });
    resize(800, 480);
}

void LibraryScreen::activate() {
    m_advanced->setVisible(!m_session.beginnerLevel);
    m_delete->setVisible(!m_session.beginnerLevel);
    Listing folders = listFolders(vehicleLibrary(m_session));
    if (!folders.ok && offerDefaultFileLocation(m_session, m_prompter))
        folders = listFolders(vehicleLibrary(m_session));
    {
        const QSignalBlocker block(m_folders);
        m_folders->clear();
        for (const auto& f : folders.names)
            m_folders->addItem(QString::fromStdString(f));
    }
    int row = indexOfIgnoringCase(folders.names, m_session.current.parentFolder);
    if (row < 0 && !folders.names.empty()) row = 0;
    m_folders->setCurrentRow(row);
    if (row >= 0) chooseFolder(row); // also when the row did not change
}

void LibraryScreen::showTip() {
    m_chosenFile.clear();
    m_chosen->setText(q(chosenFileText("")));
    m_preview->setText(q(libraryTip()));
}

void LibraryScreen::chooseFolder(int row) {
    const QListWidgetItem* it = m_folders->item(row);
    m_files->clear();
    showTip();
    if (!it) {
        m_count->setText(q(files::countText(0, kItemWord)));
        return;
    }
    const Listing l = listLibraryFolder(vehicleLibrary(m_session), str(it->text()), m_prompter);
    if (!l.ok) {
        // The folder list is emptied once its own signal has finished.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QSignalBlocker block(m_folders);
                m_folders->clear();
            },
            Qt::QueuedConnection);
        m_count->setText(q(files::countText(0, kItemWord)));
        return;
    }
    for (const auto& n : l.names)
        m_files->addItem(QString::fromStdString(n));
    m_count->setText(q(files::countText(l.names.size(), kItemWord)));
}

void LibraryScreen::chooseFile(int row) {
    const QListWidgetItem* it = m_files->item(row);
    if (!it) return;
    m_files->setCurrentRow(row);
    m_chosenFile = it->text();
    PreviewTable table;
    const auto path =
        vehicleLibrary(m_session) / str(chosenFolder()) / str(m_chosenFile); // names come from the listings
    if (!previewVehicleFile(m_prompter, FileKind::Vehicle, path, table)) {
        m_chosen->setText(q(chosenFileText("")));
        m_preview->clear();
        return;
    }
    m_chosen->setText(q(chosenFileText(str(m_chosenFile))));
    m_preview->setText(labelText(previewBlock(vehiclePreview(table, table.olderFormat ? " (unknown)" : ""))));
}

bool LibraryScreen::openChosen() {
    const std::string folder = str(chosenFolder());
    const std::string name = str(m_chosenFile);
    if (!name.empty() && !folder.empty() && m_session.specsChanged) {
        const app::Answer a = m_prompter.ask(openOverChangesQuestion(m_session.current.displayName));
        if (a == app::Answer::Cancel) return false;
        if (a == app::Answer::Yes) {
            accept();
            if (saveInstead) saveInstead();
            return false;
        }
    }
    if (!openLibraryVehicle(m_session, m_prompter, folder, name)) return false;
    emit vehicleOpened();
    accept();
    return true;
}

void LibraryScreen::openAdvanced() {
    QFileDialog dialog(this, "Open a File", QString::fromStdString(vehicleLibrary(m_session).string()),
                       "All Files (*.*)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    if (readVehicleFile(m_session, m_prompter, FileKind::Vehicle, ReadMode::ChosenFile,
                        str(dialog.selectedFiles().first()))) {
        emit vehicleOpened();
        accept();
    }
}

void LibraryScreen::deleteChosen() {
    const int row = m_files->currentRow();
    if (!deleteLibraryVehicle(m_session, m_prompter, str(chosenFolder()), str(m_chosenFile))) return;
    chooseFolder(m_folders->currentRow());
    const int next = selectionAfterDelete(row, static_cast<size_t>(m_files->count()));
    if (next >= 0) m_files->setCurrentRow(next);
}

QString LibraryScreen::previewText() const {
    return m_preview->text();
}
QString LibraryScreen::chosenText() const {
    return m_chosen->text();
}
QString LibraryScreen::countText() const {
    return m_count->text();
}
QString LibraryScreen::chosenFolder() const {
    const QListWidgetItem* it = m_folders->currentItem();
    return it ? it->text() : QString();
}

} // namespace lw::files::ui
