// The "Test History" screen: the log as a table with its improvement columns; clicks rename an entry,
// retrieve its specs, set its graph title and its Graph? and Save? marks. Opened under the results screen
// or under the graph screen, each with its own menus, hint line and place.
#pragma once

#include <QWidget>
#include <functional>

#include "app/session.h"
#include "base/prompter.h"

class QTableWidget;
class QLabel;
class QMenuBar;
class QAction;

namespace lw::results::ui {

class HistoryScreen : public QWidget {
    Q_OBJECT
public:
    enum class Mode { FromResults, FromGraph };
    HistoryScreen(app::Session& session, base::Prompter& prompter, Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // Fills the table from the log.
    void refill();
    // A click on a table cell: row 0 is slot 0.
    void clickCell(int slot, int column);
    // Places the screen under the given window: across its width, 0.35 of its height tall.
    void placeUnder(const QRect& window);

    QTableWidget* grid() const { return m_grid; }
    QAction* findAction(const QString& name) const;

    // Help topics go through the shell, which owns the help viewer.
    std::function<void(int topic, QWidget* parent)> showHelp;

signals:
    void specsRetrieved();
    void marksChanged();
    // From the graph screen: graph the marked tests (true) or the current test only (false).
    void graphChoice(bool multiple);
    void closedByUser();

private:
    void buildMenus(QMenuBar* bar);
    void setImprovementShown(bool shown);
    void applyColumnWidths();

    app::Session& m_session;
    base::Prompter& m_prompter;
    Mode m_mode;
    QTableWidget* m_grid = nullptr;
    QLabel* m_hint = nullptr;
    QMenuBar* m_bar = nullptr;
};

} // namespace lw::results::ui
