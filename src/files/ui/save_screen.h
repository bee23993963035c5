// The vehicle save screen: a new name, the folder to save it in (or a new folder), OK, Advanced (any
// file), Help and Cancel.
#pragma once

#include <QDialog>

#include "app/session.h"
#include "base/prompter.h"

class QComboBox;
class QLineEdit;

namespace lw::files::ui {

class SaveScreen : public QDialog {
    Q_OBJECT
public:
    SaveScreen(app::Session& session, base::Prompter& prompter, QWidget* parent = nullptr);

    // Pre-fills the name and selects the current folder (My-Cars instead of the examples).
    void activate();
    // OK; true when saved and the screen closed.
    bool ok();
    // The new-folder box lost the focus.
    void newFolderEntered();
    void saveAdvanced();

    QLineEdit* nameBox() const { return m_name; }
    QComboBox* folderList() const { return m_folders; }
    QLineEdit* newFolderBox() const { return m_newFolder; }

signals:
    void vehicleSaved();

private:
    void fillFolders(const QString& select);
    std::vector<std::string> folderChoices() const;

    app::Session& m_session;
    base::Prompter& m_prompter;
    QLineEdit* m_name = nullptr;
    QComboBox* m_folders = nullptr;
    QLineEdit* m_newFolder = nullptr;
};

} // namespace lw::files::ui
