// The open screen of the engine, dial-in and throttle-stop files (a file list with a preview) and the
// name box that saves the current specs of those kinds and of the racing clutch under a typed name.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>

#include "app/prompter.h"
#include "app/session.h"
#include "files/vehicle_file.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lw::files::ui {

class FileListScreen : public QDialog {
    Q_OBJECT
public:
    // exampleEngines lists XENGINE (read only: no Delete).
    FileListScreen(app::Session& session, app::Prompter& prompter, FileKind kind, bool exampleEngines = false,
                   QWidget* parent = nullptr);

    void activate();
    void chooseFile(int row);
    bool openChosen();
    void deleteChosen();

    QListWidget* fileList() const { return m_files; }
    QString previewText() const;
    QString chosenText() const;
    QString countText() const;

    // Saves the current file of the kind through the name box before another is read; true when saved.
    std::function<bool()> saveCurrent;

signals:
    void fileOpened();

private:
    std::filesystem::path folder() const;
    app::Session& m_session;
    app::Prompter& m_prompter;
    FileKind m_kind;
    bool m_examples;
    QListWidget* m_files = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_chosen = nullptr;
    QLabel* m_preview = nullptr;
    QPushButton* m_delete = nullptr;
    QString m_chosenFile;
};

class NameBoxScreen : public QDialog {
    Q_OBJECT
public:
    NameBoxScreen(app::Session& session, app::Prompter& prompter, FileKind kind, QWidget* parent = nullptr);

    // OK; true when saved and the box closed.
    bool ok();
    QLineEdit* nameBox() const { return m_name; }

private:
    app::Session& m_session;
    app::Prompter& m_prompter;
    FileKind m_kind;
    QLineEdit* m_name = nullptr;
};

} // namespace lw::files::ui
