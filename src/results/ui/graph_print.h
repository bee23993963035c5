// The graph printout from the graph screen and the "Printed Graph Comments" dialog that chooses what
// it carries; printGraphPdf draws the current run's graph (the command line's graph printout).
#pragma once

#include <QDialog>
#include <string>

#include "app/session.h"
#include "base/prompter.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QVBoxLayout;

namespace lw::results::ui {

class GraphScreen;

class PrintedCommentsDialog : public QDialog {
    Q_OBJECT
public:
    PrintedCommentsDialog(app::Session& session, base::Prompter& prompter, GraphScreen& graph);

    void chooseRun(int run); // 0-based
    QCheckBox* include(int i) const { return m_include[static_cast<size_t>(i)]; }
    QPlainTextEdit* testCommentBox() const { return m_testComment; }
    QPlainTextEdit* graphCommentBox() const { return m_graphComment; }
    std::function<void(int topic, QWidget* parent)> showHelp;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildDataSets(QVBoxLayout* outer, int runs);
    void buildComments(QVBoxLayout* outer, const GraphPrintSettings& settings);
    void buildIncludeAndButtons(QVBoxLayout* outer, const GraphPrintSettings& settings);
    void refresh();
    app::Session& m_session;
    base::Prompter& m_prompter;
    GraphScreen& m_graph;
    int m_run = 0;
    bool m_filling = false;
    bool m_tipShown = false;
    std::vector<QRadioButton*> m_runs;
    QLabel* m_stdTitle = nullptr;
    QLineEdit* m_altTitle = nullptr;
    QLabel* m_summaryNote = nullptr;
    QPlainTextEdit* m_testComment = nullptr;
    QPlainTextEdit* m_graphComment = nullptr;
    std::array<QCheckBox*, 3> m_include{};
    std::array<QLabel*, 3> m_labels{};
    QRadioButton* m_std = nullptr;
    QRadioButton* m_alt = nullptr;
};

// The graph printout of the session's current run with the default graph, as a PDF file.
bool printGraphPdf(app::Session& session, const std::string& pdf, std::string* why);

} // namespace lw::results::ui
