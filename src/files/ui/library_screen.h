// The vehicle library: folders of the library, the vehicles of the chosen folder, a preview of the
// vehicle clicked, and Open, Advanced (any file), Delete, Help and Cancel.
#pragma once

#include <QDialog>
#include <functional>

#include "app/session.h"
#include "base/prompter.h"
#include "files/ui/file_screen_parts.h"

class QListWidget;
class QPushButton;

namespace lw::files::ui {

class LibraryScreen : public FilePreviewScreen {
    Q_OBJECT
public:
    LibraryScreen(app::Session& session, base::Prompter& prompter, QWidget* parent = nullptr);

    // Fills the folder list and selects the current vehicle's folder (the first when it is not there).
    void activate();

    void chooseFolder(int row);
    void chooseFile(int row) override;
    // Open of the chosen vehicle; true when it was read and the screen closed.
    bool openChosen() override;
    void deleteChosen();
    void openAdvanced();

    QListWidget* folderList() const { return m_folders; }
    QString chosenFolder() const;
    QString chosenFile() const { return m_chosenFile; }

    // Called when the user wants to save the changed vehicle instead of opening another (the save screen).
    std::function<void()> saveInstead;

signals:
    void vehicleOpened();

private:
    void showTip();
    app::Session& m_session;
    base::Prompter& m_prompter;
    QListWidget* m_folders = nullptr;
    QPushButton* m_advanced = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace lw::files::ui
