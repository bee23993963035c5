// Printing a screen's image: the program's one printer, chosen in the printer set-up dialog and kept for
// the program run.
#pragma once

class QWidget;

namespace lw::platform {

// Shows the printer set-up dialog; false when it was cancelled.
bool choosePrinter(QWidget* parent);
// Prints the window's image, scaled to fit the page. false when nothing was printed.
bool printWindowImage(QWidget& window);

} // namespace lw::platform
