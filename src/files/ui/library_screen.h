// The vehicle library: folders of the library, the vehicles of the chosen folder, a preview of the
// vehicle clicked, and Open, Advanced (any file), Delete, Help and Cancel.
#pragma once

#include <QDialog>
#include <functional>

#include "app/prompter.h"
#include "app/session.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace lw::files::ui {

class LibraryScreen : public QDialog {
    Q_OBJECT
public:
    LibraryScreen(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);

    // Fills the folder list and selects the current vehicle's folder (the first when it is not there).
    void activate();

    void chooseFolder(int row);
    void chooseFile(int row);
    // Open of the chosen vehicle; true when it was read and the screen closed.
    bool openChosen();
    void deleteChosen();
    void openAdvanced();

    QListWidget* folderList() const { return m_folders; }
    QListWidget* fileList() const { return m_files; }
    QString previewText() const;
    QString chosenText() const;
    QString countText() const;
    QString chosenFolder() const;
    QString chosenFile() const { return m_chosenFile; }

    // Called when the user wants to save the changed vehicle instead of opening another (the save screen).
    std::function<void()> saveInstead;

signals:
    void vehicleOpened();

private:
    void showTip();
    app::Session& m_session;
    app::Prompter& m_prompter;
    QListWidget* m_folders = nullptr;
    QListWidget* m_files = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_chosen = nullptr;
    QLabel* m_preview = nullptr;
    QPushButton* m_advanced = nullptr;
    QPushButton* m_delete = nullptr;
    QString m_chosenFile;
};

} // namespace lw::files::ui
