/*
 * Supplies the parts the file screens are built from: text conversion, dialog setup, captions,
 * list filling, the list-and-preview frame, button rows, the help hook and the close-after-save
 * rule. FilePreviewScreen puts the list on the left and the chosen caption over the preview on the
 * right. It turns clicks, key moves and double clicks into calls to the subclass's chooseFile()
 * and openChosen(). Subclasses share its widget pointers and m_chosenFile, which selectFile() and
 * the double click set. Help goes through one process-wide HelpOpener when one is installed.
 */
#include "files/ui/file_screen_parts.h"

#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/library_actions.h"
#include "base/prompter.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "spec/menu_rules.h"

namespace lw::files::ui {

namespace {

// Chooses the row a key press moved a list to (arrows, Home, End, typing a name).
class KeyChoice : public QObject {
public:
    // Parented to the list, so Qt deletes the filter together with the list.
    KeyChoice(QListWidget* list, std::function<void(int)> choose)
        : QObject(list), m_list(list), m_choose(std::move(choose)) {}

protected:
    // When the key press reaches the filter, the list has not yet moved its row. So the row is
    // read now and read again in a zero-delay timer, after the list has handled the key, and
    // choose runs only on a real move to a valid row. Example: Down on row 2 gives before=2 and
    // row=3, so choose(3) runs; Up on row 0 stays at 0 and calls nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int before = m_list->currentRow();
            QTimer::singleShot(0, this, [this, before] {
                const int row = m_list->currentRow();
                if (row >= 0 && row != before) m_choose(row);
            });
        }
        // The base filter returns false, so the list still gets the key and moves its own row.
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget* m_list;
    std::function<void(int)> m_choose;
};

} // namespace

QString qtText(const std::string& s) {
    return platform::qLines(s);
}

QString labelText(const std::string& s) {
    // Each doubled ampersand becomes one; for example "R&&D" shows as "R&D".
    return qtText(s).replace("&&", "&");
}

void setUpFileScreen(QDialog* screen, const char* objectName, const std::string& caption) {
    screen->setObjectName(objectName);
    screen->setWindowTitle(qtText(caption));
    // Application modality blocks input to every other window of the program while the screen is
    // shown.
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
    // Clearing first keeps repeated fills from appending the same names twice.
    list->clear();
    addNames(list, names);
}

// Leaves the count, chosen and preview texts empty for the subclass to fill. The right column gets
// stretch 1 and the list column none, so the preview side takes the extra width when the dialog
// grows.
FilePreviewScreen::FilePreviewScreen(QWidget* parent, int listMinimumWidth, QSize previewMinimum)
    : QDialog(parent) {
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_count = makeCaption(this, "count");
    m_count->setAlignment(Qt::AlignCenter);
    left->addWidget(m_count);
    m_files = new QListWidget(this);
    m_files->setObjectName("files");
    m_files->setMinimumWidth(listMinimumWidth);
    left->addWidget(m_files, 1);
    outer->addLayout(left);

    m_right = new QVBoxLayout;
    m_chosen = makeCaption(this, "chosen");
    m_right->addWidget(m_chosen);
    m_preview = new QLabel(this);
    m_preview->setObjectName("preview");
    m_preview->setWordWrap(true);
    m_preview->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setMinimumSize(previewMinimum);
    m_preview->setStyleSheet("QLabel { background: #fffef6; padding: 8px; }");
    // A fixed-pitch system font gives every character of the preview the same width.
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_right->addWidget(m_preview, 1);
    outer->addLayout(m_right, 1);

    connect(m_files, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { chooseFile(m_files->row(it)); });
    // A racer on the keyboard chooses with the arrow keys or by typing a name, as a click would.
    m_files->installEventFilter(new KeyChoice(m_files, [this](int row) { chooseFile(row); }));
    // A double click sets the name directly, without going through chooseFile, so the file opens
    // without its preview being read first.
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        m_chosenFile = it->text();
        openChosen();
    });
}

bool FilePreviewScreen::selectFile(int row) {
    // A row out of range, such as -1, has no item, so the call returns false and leaves the
    // current row and chosen name untouched.
    const QListWidgetItem* it = m_files->item(row);
    if (!it) return false;
    m_files->setCurrentRow(row);
    m_chosenFile = it->text();
    return true;
}

QString FilePreviewScreen::previewText() const {
    return m_preview->text();
}
QString FilePreviewScreen::chosenText() const {
    return m_chosen->text();
}
QString FilePreviewScreen::countText() const {
    return m_count->text();
}

ButtonRow::ButtonRow(QWidget* owner, Align align)
    : m_owner(owner), m_align(align), m_layout(new QHBoxLayout) {
    // The leading stretch pushes every button added later to the right edge.
    if (m_align == Align::Right) m_layout->addStretch();
}

QPushButton* ButtonRow::add(const char* objectName, const char* text) {
    auto* b = new QPushButton(text, m_owner);
    if (objectName) b->setObjectName(objectName);
    // Only right-aligned rows lose auto-default; buttons in left-aligned rows keep Qt's dialog
    // default.
    if (m_align == Align::Right) b->setAutoDefault(false);
    m_layout->addWidget(b);
    return b;
}

HelpOpener& fileScreensHelp() {
    // A function-local static, so all file screens share one opener; it is built on first use and
    // stays empty until something assigns it.
    static HelpOpener opener;
    return opener;
}

spec::HelpTopic fileLibraryHelp() {
    return spec::namedHelp("helpr");
}

spec::HelpTopic fileSavingHelp() {
    return spec::namedHelp("helps", 1);
}

void connectCancelAndHelp(QDialog* screen, QPushButton* cancel, QPushButton* help, base::Prompter& prompter,
                          const spec::HelpTopic& topic, const std::filesystem::path& programFolder) {
    QObject::connect(cancel, &QPushButton::clicked, screen, &QDialog::reject);
    // The lambda copies the topic and folder but holds the prompter by reference, so the prompter
    // must outlive the screen.
    QObject::connect(help, &QPushButton::clicked, screen, [screen, &prompter, topic, programFolder] {
        // The opener is checked at each click, so one installed after the screen was built is
        // still used.
        if (fileScreensHelp()) {
            fileScreensHelp()(topic, screen);
            return;
        }
        // Without an opener, page 0 of the topic is loaded and its text is shown as a message
        // under the page's caption.
        const spec::HelpPage page = spec::loadHelpPage(programFolder, topic, 0);
        prompter.message(page.text, page.caption);
    });
}

// `saved` runs before accept(), while the screen is still open. Close rejects the screen and
// returns false; StayOpen, or any value not listed, reaches the final false and leaves the screen
// untouched.
bool closeAfterSave(QDialog* screen, app::SaveOutcome outcome, const std::function<void()>& saved) {
    switch (outcome) {
    case app::SaveOutcome::Saved:
        if (saved) saved();
        screen->accept();
        return true;
    case app::SaveOutcome::Close:
        screen->reject();
        return false;
    case app::SaveOutcome::StayOpen:
        break;
    }
    return false;
}

QString chooseAnyFile(QWidget* parent, bool forSaving, const std::filesystem::path& start) {
    const QString folder = QString::fromStdString(start.string());
    // Both dialogs offer only the all-files filter, starting in `start`.
    return forSaving ? platform::chooseFileToSave(parent, "Save a File", folder, "All Files (*.*)")
                     : platform::chooseFileToOpen(parent, "Open a File", folder, "All Files (*.*)");
}

} // namespace lw::files::ui
