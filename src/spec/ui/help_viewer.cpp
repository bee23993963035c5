/*
 * Shows one page of a help topic at a time in a dialog. The constructor builds a word-wrapped,
 * plain-text, selectable label with Last, Next and Cancel buttons, then shows page 0. showPage
 * keeps the page number within 0..lastPage, loads that page from the program folder, sets the
 * caption and text, enables the buttons, and resizes the window to fit the text. open creates a
 * viewer that deletes itself when closed and places it centred near the bottom of the screen.
 * Losing the focus to another window closes the viewer, the same as Cancel.
 */
#include "spec/ui/help_viewer.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/focus_closer.h"
#include "platform/qt_prompter.h"
#include "platform/window_size.h"

namespace lw::spec::ui {

HelpViewer::HelpViewer(const std::filesystem::path& programFolder, const HelpTopic& topic, QWidget* parent)
    : QDialog(parent), m_folder(programFolder), m_topic(topic) {
    setObjectName("helpViewer");
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName("helpText");
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_text->setMargin(8);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    m_previous = new QPushButton(tr("Last (previous) Screen"), this);
    m_next = new QPushButton(tr("Next Screen"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    // The closer is not kept in a member; its only job is to close the viewer when another window
    // takes the focus.
    new platform::FocusLossCloser(this, [this] { close(); });
    showPage(0);
}

void HelpViewer::showPage(int page) {
    // Clamping lets the Next and previous lambdas pass m_page plus or minus one without checks of
    // their own. With lastPage 3, showPage(4) stays on page 3 and showPage(-1) stays on page 0.
    m_page = std::max(0, std::min(page, m_topic.lastPage));
    const HelpPage p = loadHelpPage(m_folder, m_topic, m_page);
    setWindowTitle(QString::fromStdString(p.caption));
    m_text->setText(platform::promptText(p.text));
    m_next->setEnabled(m_page < m_topic.lastPage);
    m_previous->setEnabled(m_page > 0);
    // The window grows to fit its text.
    const int width = platform::textBlock(*m_text, 102, 0).width();
    // The width is fixed first so that heightForWidth returns the wrapped height for exactly that
    // width. The minimum of 120 keeps a short page from shrinking the window below that height.
    m_text->setFixedWidth(width);
    const int textHeight = m_text->heightForWidth(width);
    m_text->setMinimumHeight(std::max(120, textHeight));
    adjustSize();
}

QString HelpViewer::pageText() const {
    return m_text->text();
}

HelpViewer* HelpViewer::open(const std::filesystem::path& programFolder, const HelpTopic& topic,
                             QWidget* parent) {
    auto* v = new HelpViewer(programFolder, topic, parent);
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->show();
    // Above the bottom of the screen, centred across.
    if (const QScreen* s = v->screen()) {
        const QRect area = s->availableGeometry();
        // x centres the window across the work area. y puts the window's bottom 60 pixels above
        // the area's bottom, but never above the area's top. For example, with area top 0, bottom
        // 1039 and a window 400 high, y is 579.
        v->move(area.center().x() - v->width() / 2, std::max(area.top(), area.bottom() - v->height() - 60));
    }
    v->raise();
    v->activateWindow();
    return v;
}

} // namespace lw::spec::ui
