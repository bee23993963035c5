/*
 * Builds a dialog that shows read-only text in the system's fixed-width font above an OK button,
 * opened at a size worked out from a number of characters and lines; text() returns what the
 * editor holds.
 */
#include "app/ui/text_window.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/window_size.h"

namespace lw::app::ui {

TextWindow::TextWindow(const QString& title, const QString& text, QWidget* parent, int columns, int lines)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setPlainText(text);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_text, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(box);
    // The window is the text block plus the button row's height, widened by four left margins and
    // heightened by four layout spacings, so the requested columns and lines still fit inside the
    // layout's padding.
    const QSize textArea = platform::textBlock(*m_text, columns, lines);
    platform::openAtSize(*this, textArea + QSize(0, box->sizeHint().height()) +
                                    QSize(layout->contentsMargins().left() * 4, layout->spacing() * 4));
}

QString TextWindow::text() const {
    return m_text->toPlainText();
}

} // namespace lw::app::ui
