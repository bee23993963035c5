/*
 * Puts one filter object on a screen, its line edits and its combo boxes, and turns key presses
 * there into focus moves. install reuses a filter already parented to the screen and cover
 * registers it on each widget; eventFilter then turns Enter, Return, Up and Down into synthetic
 * Tab or Backtab presses that moveFocus sends, and leaves keys held with Ctrl or Alt, and keys
 * pressed on an open drop-down, to the widget.
 */
#include "platform/key_filter.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace lw::platform {

KeyboardFilter* KeyboardFilter::install(QWidget* screen) {
    // Only direct children are searched, so calling install again on the same screen finds the
    // filter it made before instead of stacking a second one.
    auto* f = screen->findChild<KeyboardFilter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!f) f = new KeyboardFilter(screen);
    f->cover(screen);
    return f;
}

void KeyboardFilter::cover(QWidget* w) {
    // Removing before installing keeps a single registration per widget when cover runs again on a
    // screen it already covered.
    w->removeEventFilter(this);
    w->installEventFilter(this);
    for (auto* e : w->findChildren<QLineEdit*>()) {
        // The line edit inside an editable list is covered through its list.
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue;
        e->removeEventFilter(this);
        e->installEventFilter(this);
    }
    for (auto* c : w->findChildren<QComboBox*>()) {
        c->removeEventFilter(this);
        c->installEventFilter(this);
    }
}

void KeyboardFilter::moveFocus(QWidget* from, bool forward) {
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    // The synthetic Tab is delivered at once and passes through this filter again, where it falls
    // to the default case and goes on to the widget.
    QApplication::sendEvent(from, &tab);
}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const bool isEdit = qobject_cast<QLineEdit*>(w) != nullptr;
    const bool isList = qobject_cast<QComboBox*>(w) != nullptr;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (isList) {
            // An open drop-down takes Enter as the choice.
            auto* c = static_cast<QComboBox*>(w);
            if (c->view() && c->view()->isVisible()) return false;
        }
        if (isEdit || isList || w->isWindow()) {
            // On the window itself the Tab starts from its focused widget, or from the window when
            // nothing has focus.
            QWidget* target = w->isWindow() ? (w->focusWidget() ? w->focusWidget() : w) : w;
            moveFocus(target, true);
            // Returning true swallows the original Enter, so the widget never sees it.
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (isList) {
            auto* c = static_cast<QComboBox*>(w);
            if (c->view() && c->view()->isVisible()) return false;
        }
        if (isEdit || isList) {
            // Down moves forward (Tab), Up moves backward (Shift+Tab).
            moveFocus(w, key->key() == Qt::Key_Down);
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace lw::platform
