// The "Import Specs" screen: how a data logger's file is laid out, which of its columns feeds which graph
// channel, and the run's headline figures; OK enters the run in the test history.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>

#include "app/session.h"
#include "base/prompter.h"
#include "link/logger_import.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QWidget;

namespace lw::link::ui {

class ImportScreen : public QDialog {
    Q_OBJECT
public:
    ImportScreen(app::Session& session, base::Prompter& prompter, std::filesystem::path loggerFile,
                 QWidget* parent = nullptr);

    // Reads the saved settings and the file's column names into the screen.
    void activate();
    // OK: true when the run was imported (the screen then closes).
    bool importFile();
    // The settings as the screen shows them.
    ImportSettings settings() const;

    // Filled by the shell: the help window and the printout of the screen image.
    std::function<void()> openHelp;
    std::function<void(bool setupFirst)> printScreen;

    QWidget* item(int i) const { return m_items[static_cast<size_t>(i)]; }
    QListWidget* fileColumns() const { return m_fileColumns; }
    QListWidget* graphNames() const { return m_graphNames; }
    QTableWidget* assignments() const { return m_table; }
    QLabel* helpText() const { return m_help; }

signals:
    void imported();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void rebuildColumns();
    void assignIfBothChosen();
    void applyEnabling();
    void showHelpOf(int item);
    void leaveItem(int item);
    void store();

    app::Session& m_session;
    base::Prompter& m_prompter;
    std::filesystem::path m_file;
    std::string m_bytes;
    std::array<QWidget*, kImportItemCount> m_items{};
    std::array<bool, kImportItemCount> m_warned{};
    QListWidget* m_fileColumns = nullptr;
    QListWidget* m_graphNames = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_help = nullptr;
    bool m_imported = false;
};

} // namespace lw::link::ui
