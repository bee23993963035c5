// The program's message boxes and input boxes: the Prompter on QMessageBox and QInputDialog.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "base/prompter.h"

namespace lw::platform {

// CR (the program's line break) becomes a new line; a CR LF pair becomes one new line.
QString promptText(const std::string& text);

class QtPrompter : public base::Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    base::Answer ask(const base::Prompt& prompt) override;
    std::string input(const base::InputPrompt& prompt) override;

private:
    QWidget* parentWidget() const;
    QPointer<QWidget> m_parent;
};

} // namespace lw::platform
