// A read-only text window with an OK button: the start-up notice and the readme document.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace lw::app::ui {

class TextWindow : public QDialog {
    Q_OBJECT
public:
    // Opens `columns` characters by `lines` lines of its fixed-width text.
    TextWindow(const QString& title, const QString& text, QWidget* parent = nullptr, int columns = 100,
               int lines = 28);
    QString text() const;

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace lw::app::ui
