// "File Seek": looks through a drive's folders for one file name, with a progress line and a way to halt.
#pragma once

#include <QDialog>
#include <atomic>
#include <filesystem>
#include <optional>

#include "base/prompter.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace lw::link::ui {

class FileSeekScreen : public QDialog {
    Q_OBJECT
public:
    FileSeekScreen(base::Prompter& prompter, std::string fileName, QWidget* parent = nullptr);

    // Searches the chosen drive; with exactly one hit the screen closes with it chosen.
    void search();
    // The chosen file, once the screen closed with one.
    const std::optional<std::filesystem::path>& chosen() const { return m_chosen; }

    QComboBox* drives() const { return m_drives; }
    QListWidget* hits() const { return m_hits; }

protected:
    void reject() override;

private:
    base::Prompter& m_prompter;
    std::string m_name;
    QComboBox* m_drives = nullptr;
    QLabel* m_count = nullptr;
    QGroupBox* m_tipFrame = nullptr;
    QLabel* m_tip = nullptr;
    QListWidget* m_hits = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_search = nullptr;
    std::atomic<bool> m_cancel{false};
    bool m_searching = false;
    std::optional<std::filesystem::path> m_chosen;
};

} // namespace lw::link::ui
