// The Analysis Report window: the report text in a fixed-pitch font with Print and Cancel, and the
// notice window shown over it when a new report opens.
#pragma once

#include <QDialog>
#include <QPointer>

#include "app/session.h"
#include "base/prompter.h"
#include "results/analysis_report.h"

class QPlainTextEdit;
class QLabel;

namespace lw::results::ui {

// A small window with a caption and a few lines from \TEXT\; closes on OK or when it loses the focus.
class NoticeWindow : public QDialog {
    Q_OBJECT
public:
    NoticeWindow(const NoticeText& text, QWidget* parent = nullptr);
};

class AnalysisScreen : public QDialog {
    Q_OBJECT
public:
    AnalysisScreen(app::Session& session, base::Prompter& prompter, AnalysisReport report,
                   QWidget* parent = nullptr);

    // Analyze: builds the report of the session's run; nothing (after the message) when it cannot be made.
    static AnalysisScreen* open(app::Session& session, base::Prompter& prompter, QWidget* parent);

    const AnalysisReport& report() const { return m_report; }
    QPlainTextEdit* textBox() const { return m_text; }
    NoticeWindow* notice() const { return m_notice; }
    bool print();

protected:
    void showEvent(QShowEvent* e) override;

private:
    app::Session& m_session;
    base::Prompter& m_prompter;
    AnalysisReport m_report;
    QPlainTextEdit* m_text = nullptr;
    QPointer<NoticeWindow> m_notice;
    bool m_new = true;
};

} // namespace lw::results::ui
