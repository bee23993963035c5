// A read-only text window with an OK button: the start-up notice and the readme document.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace lw::app::ui {

class TextWindow : public QDialog {
    Q_OBJECT
public:
    TextWindow(const QString& title, const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace lw::app::ui
