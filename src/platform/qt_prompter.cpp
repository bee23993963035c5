/*
 * Shows the program's prompts as modal Qt dialogs. ask maps the prompt's button set and icon onto
 * a QMessageBox, then maps the pressed standard button back to an Answer. input runs a text
 * QInputDialog. Both dialogs are parented to the widget given to the QtPrompter, or to the active
 * window when that widget was never set or has been destroyed. Prompt text goes through promptText
 * so that the program's CR line breaks show as new lines.
 */
#include "platform/qt_prompter.h"
#include "base/prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace lw::platform {

// The CR LF pair is replaced before lone CRs, so "a\r\nb" becomes "a\nb" and not two new lines.
QString promptText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

QWidget* QtPrompter::parentWidget() const {
    // m_parent is a QPointer, so a destroyed parent reads as null here and the active window is
    // used instead; that window may itself be null, which leaves the dialog without a parent.
    if (m_parent) return m_parent;
    return QApplication::activeWindow();
}

namespace {

struct ButtonDef {
    QMessageBox::StandardButton button;
    base::Answer answer;
};

// Each list keeps the order given in the base::Buttons name, and ask's defaultButton counts into
// this order from 1. The final return covers a value outside the enum.
std::vector<ButtonDef> buttonsOf(base::Buttons b) {
    using SB = QMessageBox::StandardButton;
    using A = base::Answer;
    switch (b) {
    case base::Buttons::Ok:
        return {{SB::Ok, A::Ok}};
    case base::Buttons::OkCancel:
        return {{SB::Ok, A::Ok}, {SB::Cancel, A::Cancel}};
    case base::Buttons::YesNo:
        return {{SB::Yes, A::Yes}, {SB::No, A::No}};
    case base::Buttons::YesNoCancel:
        return {{SB::Yes, A::Yes}, {SB::No, A::No}, {SB::Cancel, A::Cancel}};
    case base::Buttons::RetryCancel:
        return {{SB::Retry, A::Retry}, {SB::Cancel, A::Cancel}};
    case base::Buttons::AbortRetryIgnore:
        return {{SB::Abort, A::Abort}, {SB::Retry, A::Retry}, {SB::Ignore, A::Ignore}};
    }
    return {{SB::Ok, A::Ok}};
}

// A value outside the enum shows no icon.
QMessageBox::Icon iconOf(base::Icon i) {
    switch (i) {
    case base::Icon::None:
        return QMessageBox::NoIcon;
    case base::Icon::Information:
        return QMessageBox::Information;
    case base::Icon::Question:
        return QMessageBox::Question;
    case base::Icon::Warning:
        return QMessageBox::Warning;
    case base::Icon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

base::Answer QtPrompter::ask(const base::Prompt& prompt) {
    QMessageBox box(parentWidget());
    box.setWindowTitle(QString::fromStdString(prompt.title));
    box.setText(promptText(prompt.text));
    box.setIcon(iconOf(prompt.icon));
    const auto defs = buttonsOf(prompt.buttons);
    QMessageBox::StandardButtons set;
    for (const auto& d : defs)
        set |= d.button;
    box.setStandardButtons(set);
    // defaultButton 2 on YesNoCancel gives index 1, which is No. Zero or less picks the first
    // button, and so does a number past the list, such as 4 for OkCancel.
    const size_t def = prompt.defaultButton >= 1 ? static_cast<size_t>(prompt.defaultButton - 1) : 0;
    box.setDefaultButton(defs[def < defs.size() ? def : 0].button);
    // Closing the box with its window button counts as Cancel where there is one, else as the default.
    if (set & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (defs.size() == 1)
        box.setEscapeButton(defs[0].button);
    // exec returns the value of the StandardButton that was pressed, which is compared with each
    // listed button.
    const int r = box.exec();
    for (const auto& d : defs)
        if (r == d.button) return d.answer;
    // This is reached only when exec's result matches no listed button. A box that has Cancel then
    // answers Cancel; any other box answers with base's default answer for the prompt.
    if (set & QMessageBox::Cancel) return base::Answer::Cancel;
    return base::defaultAnswer(prompt);
}

std::string QtPrompter::input(const base::InputPrompt& prompt) {
    QInputDialog dlg(parentWidget());
    dlg.setWindowTitle(QString::fromStdString(prompt.title));
    dlg.setLabelText(promptText(prompt.text));
    dlg.setTextValue(QString::fromStdString(prompt.defaultText));
    dlg.setInputMode(QInputDialog::TextInput);
    // Cancelling or closing the dialog returns an empty string, the same as accepting an empty
    // field.
    if (dlg.exec() != QDialog::Accepted) return {};
    return dlg.textValue().toStdString();
}

} // namespace lw::platform
