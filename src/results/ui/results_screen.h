// The results screen of a single run: the headline panel comparing the run with the last one, the notes
// summary with its detailed notes, and the run table whose cells explain themselves when clicked.
#pragma once

#include <functional>

#include <QMainWindow>
#include <array>
#include <vector>

#include "app/session.h"
#include "base/prompter.h"
#include "results/notes.h"
#include "results/results_view.h"

class QLabel;
class QTableWidget;
class QPushButton;
class QAction;

namespace lw::results::ui {

class ResultsScreen : public QMainWindow {
    Q_OBJECT
public:
    // Motorvex: back to the engine program; the shell installs it.
    std::function<void()> returnToEngineProgram;
    ResultsScreen(app::Session& session, base::Prompter& prompter, QWidget* parent = nullptr);

    // Fills the screen from the session's last run (the run's beginner message is shown once).
    void fill();

    // Buttons and cell clicks, callable from tests.
    void showNotes();
    void showDefinition(int gridRow, int column);
    void showComments();

    QString summaryCaption() const;
    bool summaryHighlighted() const { return m_highlighted; }
    QString headlineCell(int i) const;
    QString timerTooltip() const;
    QTableWidget* grid() const { return m_grid; }
    const Notes& notes() const { return m_notes; }
    QAction* findMenu(const QString& name) const;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void notYetAvailable();

    app::Session& m_session;
    base::Prompter& m_prompter;
    Notes m_notes;
    bool m_highlighted = false;
    std::vector<std::array<std::string, sim::kTraceColumns>> m_rows;
    std::string m_lastDefinition;
    QLabel* m_summary = nullptr;
    std::array<QLabel*, 9> m_headline{};
    QTableWidget* m_grid = nullptr;
    QPushButton* m_graphButton = nullptr;
    QLabel* m_hint = nullptr;
};

} // namespace lw::results::ui
