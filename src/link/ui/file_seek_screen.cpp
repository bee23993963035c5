/*
 * A modal search for one file name on a chosen mounted volume. The drive list offers the home
 * folder and each ready volume. search walks the volume through seekFile on the GUI thread,
 * pumping events every 64 folders so Cancel/Halt can raise m_cancel mid-walk. A single hit is
 * chosen and the dialog accepted; several hits wait for a double click. m_searching guards against
 * a second search and makes reject ask to halt instead of closing.
 */
#include "link/ui/file_seek_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "link/engine_program.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"

namespace lw::link::ui {

using platform::q;

FileSeekScreen::FileSeekScreen(base::Prompter& prompter, std::string fileName, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_name(std::move(fileName)) {
    setObjectName("fileSeekScreen");
    setWindowTitle(tr("File Seek"));
    auto* layout = new QVBoxLayout(this);
    m_drives = new QComboBox(this);
    m_drives->setObjectName("drives");
    // A "drive" is a mounted file system; the home folder first, where a racer keeps programs.
    m_drives->addItem(QDir::homePath());
    // findText skips a volume whose root is already listed, such as one equal to the home folder.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && m_drives->findText(v.rootPath()) < 0)
            m_drives->addItem(v.rootPath());
    layout->addWidget(m_drives);
    layout->addWidget(new QLabel(
        tr("Select Drive to Search for ") + q(m_name) + "\n" + tr("Then click on the Search Button"), this));
    m_tipFrame = new QGroupBox(tr("Help Tip"), this);
    auto* tipLayout = new QVBoxLayout(m_tipFrame);
    m_tip = new QLabel(tr("Choose Drive to Search, then Click on Search Button."), m_tipFrame);
    m_tip->setWordWrap(true);
    tipLayout->addWidget(m_tip);
    layout->addWidget(m_tipFrame);
    m_progress = new QProgressBar(this);
    // A 0..0 range makes the bar a busy indicator, since the walk's length is not known.
    m_progress->setRange(0, 0);
    m_progress->setVisible(false);
    layout->addWidget(m_progress);
    m_count = new QLabel(this);
    m_count->setObjectName("count");
    layout->addWidget(m_count);
    m_hits = new QListWidget(this);
    m_hits->setObjectName("hits");
    layout->addWidget(m_hits, 1);
    connect(m_hits, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The chosen path is the list text as shown, which is the hit's full path.
        m_chosen = std::filesystem::path(item->text().toStdString());
        accept();
    });
    auto* buttons = new QHBoxLayout;
    m_search = new QPushButton(tr("Search"), this);
    auto* cancel = new QPushButton(tr("Cancel/Halt"), this);
    buttons->addWidget(m_search);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_search, &QPushButton::clicked, this, [this] { search(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    platform::openAtSize(*this, platform::textBlock(*this, 80, 22));
}

void FileSeekScreen::search() {
    // processEvents during the walk can deliver another click, so a running search is not
    // restarted.
    if (m_searching) return;
    m_searching = true;
    m_cancel = false;
    m_hits->clear();
    m_search->setEnabled(false);
    m_progress->setVisible(true);
    const std::string drive = m_drives->currentText().toStdString();
    size_t seen = 0;
    // The walk reads m_cancel, which the halt question in reject sets while events are pumped.
    const SeekResult r = seekFile(drive, m_name, m_cancel, [&](const std::filesystem::path& folder) {
        // The walk runs here; the screen stays alive between folders so Cancel/Halt can stop it.
        if (++seen % 64 == 0) {
            m_count->setText(tr("Searching ") + q(folder.string()));
            QApplication::processEvents();
        }
    });
    m_progress->setVisible(false);
    m_search->setEnabled(true);
    m_searching = false;
    for (const auto& hit : r.hits)
        m_hits->addItem(q(hit.string()));
    // The count and the list are filled even after a halt, so partial hits can still be
    // double-clicked.
    m_count->setText(QString::number(r.hits.size()).prepend(' ') + tr(" Occurances Found of ") + q(m_name));
    // A halted search shows no not-found message and chooses nothing automatically.
    if (r.cancelled) return;
    if (r.hits.empty()) {
        m_prompter.message(notOnDriveText(drive));
        return;
    }
    if (r.hits.size() == 1) {
        m_chosen = r.hits.front();
        accept();
        return;
    }
    m_tipFrame->setTitle(tr("Options for File(s) Found"));
    m_tip->setText(tr("Double click on the occurance of ") + q(m_name) +
                   tr(" you want to use to choose it."));
}

void FileSeekScreen::reject() {
    // Cancel, Escape or closing during a search only asks; a Yes sets the cancel flag, and the
    // dialog stays open showing what was found so far.
    if (m_searching) {
        const base::Prompt halt{"Halt ?" + std::string(20, ' '), "Halt searching for file ?",
                                base::Buttons::YesNo, base::Icon::Question, 1};
        if (m_prompter.ask(halt) == base::Answer::Yes) m_cancel = true;
        return;
    }
    QDialog::reject();
}

} // namespace lw::link::ui
