#include "platform/focus_closer.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace lw::platform {

FocusLossCloser::FocusLossCloser(QWidget* screen, std::function<void()> onLost)
    : QObject(screen), m_screen(screen), m_onLost(std::move(onLost)) {
    screen->installEventFilter(this);
}

bool FocusLossCloser::belongsTo(const QWidget* w, const QWidget* screen) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p == screen) return true;
    return false;
}

bool FocusLossCloser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_screen && event->type() == QEvent::WindowDeactivate && !m_pending) {
        // The window that takes the activation is known only after this event has been handled.
        m_pending = true;
        QTimer::singleShot(0, this, [this] { check(); });
    }
    return QObject::eventFilter(watched, event);
}

void FocusLossCloser::check() {
    m_pending = false;
    if (!m_screen || !m_screen->isVisible()) return;
    // A message box or another modal prompt the screen raised is part of its own work.
    if (QApplication::activeModalWidget()) return;
    const QWidget* active = QApplication::activeWindow();
    if (active && belongsTo(active, m_screen)) return;
    if (m_onLost) m_onLost();
}

} // namespace lw::platform
