#include "files/ui/save_screen.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/file_paths.h"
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

const std::string kItem(kItemWord);
const std::string kGroup(kGroupWord);

} // namespace

SaveScreen::SaveScreen(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName("saveScreen");
    setWindowTitle(q(saveCaption()));
    setWindowModality(Qt::ApplicationModal);

    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("name");
    m_name->setMinimumWidth(320);
    form->addRow(q("New " + kItem + " Name"), m_name);
    m_folders = new QComboBox(this);
    m_folders->setObjectName("folders");
    form->addRow(q(kGroup + " Name"), m_folders);
    m_newFolder = new QLineEdit(this);
    m_newFolder->setObjectName("newFolder");
    m_newFolder->setEnabled(false);
    form->addRow(q("New " + kGroup + " Name"), m_newFolder);
    outer->addLayout(form);

    auto* explanation = new QLabel(q(saveExplanation()), this);
    explanation->setWordWrap(true);
    explanation->setFrameShape(QFrame::StyledPanel);
    explanation->setStyleSheet("QLabel { background: #fffef6; padding: 8px; }");
    outer->addWidget(explanation);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto add = [&](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* okButton = add("ok", "OK");
    QPushButton* cancel = add("cancel", "Cancel");
    QPushButton* help = add("help", "Help");
    QPushButton* advanced = add("advanced", "Advanced");
    outer->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_prompter.message(spec::kNotYetAvailable); });
    connect(advanced, &QPushButton::clicked, this, [this] { saveAdvanced(); });
    connect(m_folders, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_newFolder->setEnabled(i == 0);
        if (i == 0) m_newFolder->setFocus();
    });
    connect(m_newFolder, &QLineEdit::editingFinished, this, [this] { newFolderEntered(); });
    new platform::FocusLossCloser(this, [this] { reject(); });
    resize(560, 300);
}

void SaveScreen::fillFolders(const QString& select) {
    const QSignalBlocker block(m_folders);
    m_folders->clear();
    m_folders->addItem(q(addNewFolderItem()));
    const Listing l = listFolders(vehicleLibrary(m_session));
    for (const auto& f : l.names)
        m_folders->addItem(QString::fromStdString(f));
    const int i = indexOfIgnoringCase(l.names, select.toStdString());
    m_folders->setCurrentIndex(i >= 0 ? i + 1 : -1);
    m_newFolder->setEnabled(false);
}

std::vector<std::string> SaveScreen::folderChoices() const {
    std::vector<std::string> out;
    for (int i = 1; i < m_folders->count(); ++i)
        out.push_back(m_folders->itemText(i).toStdString());
    return out;
}

void SaveScreen::activate() {
    // The display name is FOLDER\NAME; the folder has its own list.
    m_name->setText(QString::fromStdString(fileNamePart(m_session.current.displayName)));
    fillFolders(QString::fromStdString(saveDefaultFolder(m_session.current.parentFolder)));
    m_name->setFocus();
    m_name->selectAll();
}

void SaveScreen::newFolderEntered() {
    const std::string typed = m_newFolder->text().toStdString();
    if (typed.empty() || !m_newFolder->isEnabled()) return;
    if (const auto made = addNewFolder(vehicleLibrary(m_session), typed, m_prompter)) {
        fillFolders(QString::fromStdString(*made));
        m_newFolder->clear();
        m_newFolder->setEnabled(false);
    }
}

bool SaveScreen::ok() {
    newFolderEntered();
    const int i = m_folders->currentIndex();
    const std::string folder = i >= 1 ? m_folders->itemText(i).toStdString() : std::string();
    switch (saveVehicleAs(m_session, m_prompter, m_name->text().toStdString(), folder, folderChoices())) {
    case SaveOutcome::Saved:
        emit vehicleSaved();
        accept();
        return true;
    case SaveOutcome::Close:
        reject();
        return false;
    case SaveOutcome::StayOpen:
        break;
    }
    return false;
}

void SaveScreen::saveAdvanced() {
    QFileDialog dialog(this, "Save a File", QString::fromStdString(vehicleLibrary(m_session).string()),
                       "All Files (*.*)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    if (saveVehicleFile(m_session, m_prompter, FileKind::Vehicle, SaveMode::ChosenName,
                        dialog.selectedFiles().first().toStdString())
            .ok) {
        emit vehicleSaved();
        accept();
    }
}

} // namespace lw::files::ui
