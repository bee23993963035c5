#include "files/ui/file_list_screen.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/library.h"
#include "files/logical_path.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"
#include "spec/menu_rules.h"

namespace lw::files::ui {

namespace {

QString q(const std::string& s) {
    QString t = QString::fromStdString(s);
    t.replace('\r', '\n');
    return t;
}

void sunken(QLabel* l) {
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setStyleSheet("font-weight: bold; padding: 3px;");
}

} // namespace

FileListScreen::FileListScreen(app::Session& session, app::Prompter& prompter, FileKind kind,
                               bool exampleEngines, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_kind(kind), m_examples(exampleEngines) {
    setObjectName("fileListScreen");
    setWindowTitle(q(kindListCaption(kind, exampleEngines)));
    setWindowModality(Qt::ApplicationModal);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_count = new QLabel(this);
    sunken(m_count);
    m_count->setAlignment(Qt::AlignCenter);
    left->addWidget(m_count);
    m_files = new QListWidget(this);
    m_files->setMinimumWidth(220);
    left->addWidget(m_files, 1);
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    m_chosen = new QLabel(this);
    sunken(m_chosen);
    right->addWidget(m_chosen);
    m_preview = new QLabel(this);
    m_preview->setWordWrap(true);
    m_preview->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setMinimumSize(400, 200);
    m_preview->setStyleSheet("QLabel { background: #fffef6; padding: 8px; }");
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    right->addWidget(m_preview, 1);
    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* open = add("open", "Open");
    QPushButton* cancel = add("cancel", "Cancel");
    QPushButton* help = add("help", "Help");
    m_delete = add("delete", "Delete");
    m_delete->setVisible(!exampleEngines);
    right->addLayout(buttons);
    outer->addLayout(right, 1);

    connect(m_files, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { chooseFile(m_files->row(it)); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        m_chosenFile = it->text();
        openChosen();
    });
    connect(open, &QPushButton::clicked, this, [this] { openChosen(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_prompter.message(spec::kNotYetAvailable); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteChosen(); });
    new platform::FocusLossCloser(this, [this] { reject(); });
}

std::filesystem::path FileListScreen::folder() const {
    return m_examples ? resolve(m_session.programFolder, "XENGINE") : kindFolder(m_session, m_kind);
}

void FileListScreen::activate() {
    const Listing l = listFiles(folder());
    m_files->clear();
    for (const auto& n : l.names)
        m_files->addItem(QString::fromStdString(n));
    m_count->setText(q(files::countText(l.names.size(), kindWord(m_kind))));
    m_chosenFile.clear();
    m_chosen->setText(q(chosenKindFileText(m_kind, "")));
    m_preview->setText(q(kindListTip(m_kind)));
}

void FileListScreen::chooseFile(int row) {
    const QListWidgetItem* it = m_files->item(row);
    if (!it) return;
    m_files->setCurrentRow(row);
    m_chosenFile = it->text();
    PreviewTable table;
    if (!previewVehicleFile(m_prompter, m_kind, folder() / m_chosenFile.toStdString(), table)) {
        m_preview->clear();
        return;
    }
    m_chosen->setText(q(chosenKindFileText(m_kind, m_chosenFile.toStdString())));
    m_preview->setText(q(previewBlock(kindPreview(m_kind, table))).replace("&&", "&"));
}

bool FileListScreen::openChosen() {
    if (m_chosenFile.isEmpty()) {
        m_prompter.message("You must choose (click on) a " + kindWord(m_kind) + " before you can open it.");
        return false;
    }
    if (!openKindFile(m_session, m_prompter, m_kind, folder() / m_chosenFile.toStdString(), saveCurrent))
        return false;
    emit fileOpened();
    accept();
    return true;
}

void FileListScreen::deleteChosen() {
    if (deleteKindFile(m_prompter, m_kind, folder(), m_chosenFile.toStdString())) activate();
}

QString FileListScreen::previewText() const {
    return m_preview->text();
}
QString FileListScreen::chosenText() const {
    return m_chosen->text();
}
QString FileListScreen::countText() const {
    return m_count->text();
}

NameBoxScreen::NameBoxScreen(app::Session& session, app::Prompter& prompter, FileKind kind, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_kind(kind) {
    setObjectName("nameBox");
    const std::string k = kindWord(kind);
    setWindowTitle(q("Save " + k + " File"));
    setWindowModality(Qt::ApplicationModal);
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(q("New " + k + " Name:"), this));
    m_name = new QLineEdit(q(nameBoxDefault(session, kind)), this);
    m_name->setObjectName("name");
    row->addWidget(m_name, 1);
    outer->addLayout(row);
    auto* explanation =
        new QLabel(q("Enter a New " + k + " Name and click on OK.  The current " + k +
                     " name is given should you choose to modify it slightly for the new name.  "
                     "Use the Delete key to erase the name if you want a completely new name."),
                   this);
    explanation->setWordWrap(true);
    outer->addWidget(explanation);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* okButton = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help", this);
    for (auto* b : {okButton, cancel, help}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_prompter.message(spec::kNotYetAvailable); });
    setMinimumWidth(460);
    platform::KeyboardFilter::install(this); // Enter moves to the next control
}

bool NameBoxScreen::ok() {
    switch (saveKindAs(m_session, m_prompter, m_kind, m_name->text().toStdString())) {
    case SaveOutcome::Saved:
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

} // namespace lw::files::ui
