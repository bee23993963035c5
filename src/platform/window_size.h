// Opening sizes of the program's windows. A window asks for its size in characters and lines of its own
// font, so it opens larger on a desktop set to a larger font; it never opens larger than the free area of
// the screen it opens on (less a title bar), nor smaller than its layout needs.
#pragma once

#include <QSize>

class QWidget;

namespace lw::platform {

// A block of text: `columns` average characters wide and `lines` text lines high, in the widget's font.
QSize textBlock(const QWidget& widget, double columns, double lines);

// The largest size a window's contents may open at on its screen: the free area less a title bar.
QSize roomOnScreen(const QWidget& window);

// Gives a top-level window its opening size: `wanted` (an invalid size: what its layout prefers), at least
// what its layout needs, at most roomOnScreen.
void openAtSize(QWidget& window, QSize wanted = QSize());

// Opens a window the racer asked for: at its opening size (openAtSize), shown, raised and active.
void present(QWidget& window, QSize wanted = QSize());

} // namespace lw::platform
