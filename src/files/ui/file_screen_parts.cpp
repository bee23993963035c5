#include "files/ui/file_screen_parts.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/prompter.h"
#include "spec/menu_rules.h"

namespace lw::files::ui {

QString qtText(const std::string& s) {
    QString t = QString::fromStdString(s);
    t.replace('\r', '\n');
    return t;
}

QString labelText(const std::string& s) {
    return qtText(s).replace("&&", "&");
}

void setUpFileScreen(QDialog* screen, const char* objectName, const std::string& caption) {
    screen->setObjectName(objectName);
    screen->setWindowTitle(qtText(caption));
    screen->setWindowModality(Qt::ApplicationModal);
}

QLabel* makeCaption(QWidget* parent, const char* objectName) {
    auto* l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setStyleSheet("font-weight: bold; padding: 3px;");
    return l;
}

void fillList(QListWidget* list, const std::vector<std::string>& names) {
    list->clear();
    addNames(list, names);
}

ListAndPreview buildListAndPreview(QDialog* screen, int listMinimumWidth, QSize previewMinimum) {
    ListAndPreview parts;
    auto* outer = new QHBoxLayout(screen);
    auto* left = new QVBoxLayout;
    parts.count = makeCaption(screen, "count");
    parts.count->setAlignment(Qt::AlignCenter);
    left->addWidget(parts.count);
    parts.files = new QListWidget(screen);
    parts.files->setObjectName("files");
    parts.files->setMinimumWidth(listMinimumWidth);
    left->addWidget(parts.files, 1);
    outer->addLayout(left);

    parts.right = new QVBoxLayout;
    parts.chosen = makeCaption(screen, "chosen");
    parts.right->addWidget(parts.chosen);
    parts.preview = new QLabel(screen);
    parts.preview->setObjectName("preview");
    parts.preview->setWordWrap(true);
    parts.preview->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    parts.preview->setFrameShape(QFrame::StyledPanel);
    parts.preview->setMinimumSize(previewMinimum);
    parts.preview->setStyleSheet("QLabel { background: #fffef6; padding: 8px; }");
    parts.preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    parts.right->addWidget(parts.preview, 1);
    outer->addLayout(parts.right, 1);
    return parts;
}

ButtonRow::ButtonRow(QWidget* owner, Align align)
    : m_owner(owner), m_align(align), m_layout(new QHBoxLayout) {
    if (m_align == Align::Right) m_layout->addStretch();
}

QPushButton* ButtonRow::add(const char* objectName, const char* text) {
    auto* b = new QPushButton(text, m_owner);
    if (objectName) b->setObjectName(objectName);
    if (m_align == Align::Right) b->setAutoDefault(false);
    m_layout->addWidget(b);
    return b;
}

void connectCancelAndHelp(QDialog* screen, QPushButton* cancel, QPushButton* help, app::Prompter& prompter) {
    QObject::connect(cancel, &QPushButton::clicked, screen, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, screen,
                     [&prompter] { prompter.message(spec::kNotYetAvailable); });
}

bool closeAfterSave(QDialog* screen, SaveOutcome outcome, const std::function<void()>& saved) {
    switch (outcome) {
    case SaveOutcome::Saved:
        if (saved) saved();
        screen->accept();
        return true;
    case SaveOutcome::Close:
        screen->reject();
        return false;
    case SaveOutcome::StayOpen:
        break;
    }
    return false;
}

QString chooseAnyFile(QWidget* parent, bool forSaving, const std::filesystem::path& start) {
    QFileDialog dialog(parent, forSaving ? "Save a File" : "Open a File",
                       QString::fromStdString(start.string()), "All Files (*.*)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (forSaving)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

} // namespace lw::files::ui
