// Pieces the file screens share: the dialog frame, the bold sunken captions, the file list beside its
// preview, lists filled from a folder listing and the rows of push buttons.
#pragma once

#include <filesystem>
#include <functional>

#include "spec/help_pages.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/library_actions.h"
#include "base/prompter.h"
#include "files/library.h"

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace lw::base {
class Prompter;
}

namespace lw::files::ui {

// A program text for a Qt widget: CR is the program's line break.
QString qtText(const std::string& s);

// A program text for a plain label, which shows "&&" as it stands where the program means one "&".
QString labelText(const std::string& s);

// Object name, caption and application modality of a file screen.
void setUpFileScreen(QDialog* screen, const char* objectName, const std::string& caption);

// A bold caption in a sunken panel (the count above a list, the chosen file above its preview).
QLabel* makeCaption(QWidget* parent, const char* objectName);

// Appends the names of a listing to a list or combo box, in the listing's order (already sorted).
template <class Items> void addNames(Items* items, const std::vector<std::string>& names) {
    for (const auto& n : names)
        items->addItem(QString::fromStdString(n));
}

// Replaces the items of a list by the names of a listing.
void fillList(QListWidget* list, const std::vector<std::string>& names);

// A screen that lists files (count caption over the list) beside the chosen file's caption over its
// preview; a click previews a file, a double click opens it. Screens add their own parts to rightColumn().
class FilePreviewScreen : public QDialog {
public:
    virtual void chooseFile(int row) = 0;
    virtual bool openChosen() = 0;

    QListWidget* fileList() const { return m_files; }
    QString previewText() const;
    QString chosenText() const;
    QString countText() const;

protected:
    FilePreviewScreen(QWidget* parent, int listMinimumWidth, QSize previewMinimum);
    QVBoxLayout* rightColumn() const { return m_right; }
    // Makes the file in the row the current and chosen one; false when the row holds none.
    bool selectFile(int row);

    QListWidget* m_files = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_chosen = nullptr;
    QLabel* m_preview = nullptr;
    QString m_chosenFile;

private:
    QVBoxLayout* m_right = nullptr;
};

// A row of push buttons. Right-aligned rows sit under forms where Enter must not press a button.
class ButtonRow {
public:
    enum class Align { Left, Right };
    ButtonRow(QWidget* owner, Align align);
    QPushButton* add(const char* objectName, const char* text);
    QHBoxLayout* layout() const { return m_layout; }

private:
    QWidget* m_owner;
    Align m_align;
    QHBoxLayout* m_layout;
};

// The help window the file screens open; the shell installs it. Without one, Help shows the topic's first
// page as a message.
using HelpOpener = std::function<void(const spec::HelpTopic& topic, QWidget* parent)>;
HelpOpener& fileScreensHelp();
// The file-library topic (the library and file list screens) and the file-saving topic (save, name box).
spec::HelpTopic fileLibraryHelp();
spec::HelpTopic fileSavingHelp();

// Cancel closes the screen; Help opens the topic.
void connectCancelAndHelp(QDialog* screen, QPushButton* cancel, QPushButton* help, base::Prompter& prompter,
                          const spec::HelpTopic& topic, const std::filesystem::path& programFolder);

// Closes the screen as a save ended: accepted when saved (after `saved`), rejected on Close, left open
// otherwise; true when saved.
bool closeAfterSave(QDialog* screen, app::SaveOutcome outcome, const std::function<void()>& saved = {});

// The Advanced choice: any file, through Qt's own dialog opened in `start`; empty when cancelled.
QString chooseAnyFile(QWidget* parent, bool forSaving, const std::filesystem::path& start);

} // namespace lw::files::ui
