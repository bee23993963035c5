/*
 * Computes and applies the opening sizes of windows from font metrics and from the free area of
 * the window's screen. openAtSize resizes only; present applies it and then shows, raises and
 * activates the window.
 */
#include "platform/window_size.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace lw::platform {

// Rounds up, so 40 columns of 7.25-pixel average characters give 290 pixels.
QSize textBlock(const QWidget& widget, double columns, double lines) {
    const QFontMetricsF m(widget.font());
    return QSize(static_cast<int>(std::ceil(columns * m.averageCharWidth())),
                 static_cast<int>(std::ceil(lines * m.lineSpacing())));
}

QSize roomOnScreen(const QWidget& window) {
    const QScreen* screen = window.screen();
    // A window with no screen gets no upper bound.
    if (!screen) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize free = screen->availableGeometry().size();
    // The window manager adds a title bar above the contents.
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // The height stays at least 1 even when the title bar is as tall as the free area.
    return QSize(free.width(), std::max(1, free.height() - titleBar));
}

void openAtSize(QWidget& window, QSize wanted) {
    // Activates the layout first so that the size hints reflect the current contents.
    if (QLayout* l = window.layout()) l->activate();
    if (!wanted.isValid()) wanted = window.sizeHint();
    const QSize needed = window.minimumSizeHint().expandedTo(window.minimumSize());
    // The layout's lower bound is applied first and the screen bound last, so on a small screen
    // the screen wins over the layout's minimum.
    const QSize size = wanted.expandedTo(needed).boundedTo(roomOnScreen(window));
    window.resize(size);
}

void present(QWidget& window, QSize wanted) {
    openAtSize(window, wanted);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace lw::platform
