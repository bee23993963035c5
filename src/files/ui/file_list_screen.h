// The open screen of the engine, dial-in and throttle-stop files (a file list with a preview) and the
// name box that saves the current specs of those kinds and of the racing clutch under a typed name.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>

#include "app/session.h"
#include "base/prompter.h"
#include "files/ui/file_screen_parts.h"
#include "files/vehicle_file.h"

class QLineEdit;
class QPushButton;

namespace lw::files::ui {

class FileListScreen : public FilePreviewScreen {
    Q_OBJECT
public:
    // exampleEngines lists XENGINE (read only: no Delete).
    FileListScreen(app::Session& session, base::Prompter& prompter, FileKind kind,
                   bool exampleEngines = false, QWidget* parent = nullptr);

    void activate();
    void chooseFile(int row) override;
    bool openChosen();
    void deleteChosen();

    // Saves the current file of the kind through the name box before another is read; true when saved.
    std::function<bool()> saveCurrent;

signals:
    void fileOpened();

private:
    std::filesystem::path folder() const;
    app::Session& m_session;
    base::Prompter& m_prompter;
    FileKind m_kind;
    bool m_examples;
    QPushButton* m_delete = nullptr;
};

class NameBoxScreen : public QDialog {
    Q_OBJECT
public:
    NameBoxScreen(app::Session& session, base::Prompter& prompter, FileKind kind, QWidget* parent = nullptr);

    // OK; true when saved and the box closed.
    bool ok();
    QLineEdit* nameBox() const { return m_name; }

private:
    app::Session& m_session;
    base::Prompter& m_prompter;
    FileKind m_kind;
    QLineEdit* m_name = nullptr;
};

} // namespace lw::files::ui
