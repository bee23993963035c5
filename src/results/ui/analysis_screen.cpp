/*
 * Shows the Analysis Report. open builds the report from the session first, and either shows the
 * report's message or opens the window. The window lists the report's lines read-only in a
 * fixed-pitch font. On the first show only, a notice read from the program folder is placed over
 * the report. Print renders the report as a page document stamped with one reading of the clock.
 * The notice window deletes itself when it closes, on OK or on losing the focus.
 */
#include "results/ui/analysis_screen.h"

#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/print_session.h"
#include "base/page.h"
#include "platform/focus_closer.h"
#include "platform/print_image.h"
#include "results/printout.h"

namespace lw::results::ui {

NoticeWindow::NoticeWindow(const NoticeText& text, QWidget* parent) : QDialog(parent) {
    setObjectName("noticeWindow");
    setWindowTitle(QString::fromStdString(text.caption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The window deletes itself when closed; the screen refers to it only through a QPointer,
    // which then becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    QString body;
    for (const auto& line : text.lines)
        body += "\n" + QString::fromStdString(line);
    // Every line is prefixed with a newline, so trimming drops the first one along with any blank
    // space at either end.
    auto* label = new QLabel(body.trimmed(), this);
    label->setObjectName("noticeText");
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    l->addWidget(label);
    if (text.okShown) {
        auto* ok = new QPushButton(tr("OK"), this);
        ok->setObjectName("ok");
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        l->addWidget(ok, 0, Qt::AlignHCenter);
    }
    // Twips to pixels at the screen's 15 twips a pixel; the top sits 600 twips down.
    const int heightPx = text.heightTwips / 15;
    // Width is at least 560 px; height is the larger of the notice's own height and what the
    // layout needs. For example, 4500 twips gives 300 px.
    resize(std::max(sizeHint().width(), 560), std::max(heightPx, sizeHint().height()));
    // Keeps the current x and puts the top 40 px down (600 twips at 15 a pixel).
    move(x(), 600 / 15);
    // The closer is parented to the window, so it goes when the window is deleted.
    new platform::FocusLossCloser(this, [this] { close(); });
}

AnalysisScreen::AnalysisScreen(app::Session& session, base::Prompter& prompter, AnalysisReport report,
                               QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_report(std::move(report)) {
    setObjectName("analysisScreen");
    setWindowTitle(kAnalysisTitle);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* l = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("reportText");
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(platform::fixedFontFamily());
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSize(10);
    m_text->setFont(fixed);
    QString t;
    for (const auto& line : m_report.lines)
        t += QString::fromStdString(line) + "\n";
    m_text->setPlainText(t);
    l->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(tr("Print"), this);
    print->setObjectName("print");
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(cancel);
    buttons->addStretch();
    l->addLayout(buttons);
    const QFontMetrics fm(fixed);
    // Width fits 84 fixed-pitch characters plus a 40 px margin; height fits 40 lines plus 60 px,
    // capped at 680 px.
    resize(fm.horizontalAdvance(QString(84, 'X')) + 40, std::min(680, fm.lineSpacing() * 40 + 60));
}

AnalysisScreen* AnalysisScreen::open(app::Session& session, base::Prompter& prompter, QWidget* parent) {
    // The report is built before any window exists, so a report that cannot be made costs only a
    // message and a nullptr return.
    AnalysisReport report =
        buildAnalysisReport(app::analysisInput(session), noteFolderReader(session.programFolder));
    if (!report.possible) {
        prompter.message(report.message);
        return nullptr;
    }
    auto* s = new AnalysisScreen(session, prompter, std::move(report), parent);
    // The screen deletes itself on close, so the returned pointer must not be used after that.
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->show();
    return s;
}

void AnalysisScreen::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // m_new limits the notice to the first show of each screen, so a later re-show (for example
    // after restoring a minimized window) brings no second notice.
    if (!m_new) return;
    m_new = false;
    // The notice goes with every new report, over the report itself.
    const NoticeText text = readNotice(m_session.programFolder, "ANLSWARN", 10);
    // A notice with neither caption nor lines opens no window.
    if (text.caption.empty() && text.lines.empty()) return;
    m_notice = new NoticeWindow(text, this);
    m_notice->show();
}

bool AnalysisScreen::print() {
    // The wait cursor is restored whatever printDocument returns; the clock is read once, so the
    // printed date and time agree.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintClock clock = printClockNow();
    const base::PageDocument doc =
        analysisPrintout(m_report, platform::printPageSize(), base::printBanner(),
                         app::printVehicleName(m_session), printDate(clock), printTime(clock));
    const bool ok = platform::printDocument(doc, this);
    QApplication::restoreOverrideCursor();
    return ok;
}

} // namespace lw::results::ui
