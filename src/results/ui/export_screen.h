// The "Output ASCII File" screen: writes the results table or the current run's graph data to a text
// file, with a preview of the first part of the file.
#pragma once

#include <QDialog>
#include <functional>

#include "app/session.h"
#include "base/prompter.h"
#include "results/text_export.h"

class QCheckBox;
class QListWidget;
class QLabel;
class QPlainTextEdit;

namespace lw::results::ui {

class ExportScreen : public QDialog {
    Q_OBJECT
public:
    // table: the results grid, row 0 its headings.
    ExportScreen(app::Session& session, base::Prompter& prompter, std::vector<std::vector<std::string>> table,
                 QWidget* parent = nullptr);

    // The save dialog; tests replace it. An empty name cancels.
    std::function<QString(QWidget* parent)> chooseFile;

    QCheckBox* box(int option) const { return m_boxes[static_cast<size_t>(option)]; }
    QListWidget* list() const { return m_list; }
    QString countLine() const;
    QString preview() const;
    // OK: asks for the file and writes it; true when a file was written.
    bool writeFile();

protected:
    void done(int r) override;

private:
    ExportOptions options() const;
    std::vector<int> selected() const;
    void fillList();
    void redraw();

    app::Session& m_session;
    base::Prompter& m_prompter;
    ExportData m_data;
    std::array<QCheckBox*, 5> m_boxes{};
    QListWidget* m_list = nullptr;
    QLabel* m_count = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    bool m_filling = false;
};

} // namespace lw::results::ui
