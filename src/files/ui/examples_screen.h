// The example library's windows: the Examples list of a category (pick, delete, print) and the compare
// window that sets the current specs beside a chosen example (browse) or beside the name they are to be
// saved under (save).
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "app/example_actions.h"
#include "app/session.h"
#include "base/prompter.h"
#include "files/example_library.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace lw::files::ui {

class ExamplesScreen : public QDialog {
    Q_OBJECT
public:
    ExamplesScreen(app::Session& session, base::Prompter& prompter, const ExampleRequest& request,
                   QWidget* parent = nullptr);

    // Reads the category file and lists its examples.
    void reload();
    // Pick (or a double click): the chosen example goes on to the compare window.
    void pick();
    // Delete (or the Delete key) on the chosen example.
    void deleteChosen();
    void print();
    // The list printed onto any printer or PDF.
    void printPages(QPrinter& printer);

    QListWidget* list() const { return m_list; }
    QLabel* heading() const { return m_heading; }
    QPushButton* pickButton() const { return m_pick; }
    QPushButton* deleteButton() const { return m_delete; }
    const ExampleFile& file() const { return m_file; }
    int chosenIndex() const { return m_chosen; }
    std::string chosenLine() const { return m_chosenLine; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    app::Session& m_session;
    base::Prompter& m_prompter;
    ExampleRequest m_request;
    ExampleFile m_file;
    std::vector<std::string> m_lines;
    QLabel* m_heading = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_pick = nullptr;
    QPushButton* m_delete = nullptr;
    int m_chosen = -1;
    std::string m_chosenLine;
};

class CompareScreen : public QDialog {
    Q_OBJECT
public:
    enum Outcome { Cancelled = 0, Loaded = 1, Back = 2, Saved = 3 };

    // Browse mode with the example at index of file; save mode without one.
    CompareScreen(app::Session& session, base::Prompter& prompter, const ExampleRequest& request,
                  const ExampleFile& file, std::optional<size_t> index, const std::string& line,
                  QWidget* parent = nullptr);

    void load();
    void back();
    // Save mode: adds the current specs under the typed name; false when refused or not written.
    bool save();

    QPlainTextEdit* text() const { return m_text; }
    QLineEdit* nameBox() const { return m_name; }
    bool browsing() const { return m_index.has_value(); }

private:
    app::Session& m_session;
    base::Prompter& m_prompter;
    ExampleRequest m_request;
    ExampleFile m_file;
    std::optional<size_t> m_index;
    std::string m_line;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_name = nullptr;
};

// A list question: the choices of Get Example or Save Example on a menu with several groups.
class ChoiceScreen : public QDialog {
    Q_OBJECT
public:
    ChoiceScreen(const QString& title, const QStringList& items, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    // The chosen row and OK.
    void choose(int row);

private:
    QListWidget* m_list = nullptr;
};

// Get Example (browse) or Save Example (save) from a menu: the choice question, then the windows. True when
// the current specs changed.
bool runExamples(app::Session& session, base::Prompter& prompter, const app::ExampleChoices& choices,
                 bool save, QWidget* parent);

} // namespace lw::files::ui
