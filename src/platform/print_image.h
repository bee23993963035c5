// The program's one printer and print path: the printer chosen in the set-up dialog (or a PDF file chosen
// there, with "Save as PDF", or on the command line) kept for the program run; printouts built as page
// data drawn by the one page painter; and a screen's image printed under a short header.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <string>

#include "base/page.h"

class QWidget;
class QPrinter;
class QImage;
class QPainter;
class QMenu;
class QMenuBar;

namespace lw::platform {

class PagePainter;

// Shows the printer set-up dialog (with "Save as PDF"); false when it was cancelled.
bool choosePrinter(QWidget* parent);
// Prints the window's image, scaled to fit the page, under the banner, the date and time and the title
// when one is given. false when nothing was printed.
bool printWindowImage(QWidget& window, const QString& title = {});

// Printouts go to this PDF file instead of the printer until set back to empty.
void setPdfOutput(const QString& file);
QString pdfOutput();
// The printer of the program run, set up for the chosen destination (screens that paint by hand).
QPrinter& sharedPrinter();
// The shared printer, ready to print on: with no printer installed, or a PDF printer with no file, and no
// PDF file chosen, asks (over parent) for a PDF file to print into. nullptr when there is nothing to print
// on (the racer cancelled).
QPrinter* readyPrinter(QWidget* parent);

// Where "nothing was printed, and why" goes: the program's message box. Without one it is logged.
using PrintProblemReporter = std::function<void(QWidget* parent, const QString& text)>;
void setPrintProblemReporter(PrintProblemReporter report);
// A printer's job would not start: tells the racer why; the shared printer is made usable again.
void reportPrintNotStarted(QPrinter& printer, QWidget* parent);
// Starts painting on a printer, reporting a failure (reportPrintNotStarted). False when it did not start.
bool beginPrinting(QPainter& painter, QPrinter& printer, QWidget* parent);

// The printable area of the chosen printer in points, and text widths in the fonts printouts use.
base::PageSize printPageSize();
base::TextMeasure printTextMeasure();
QString bodyFontFamily();
QString fixedFontFamily();

// Fills a slot of a page (a graph, a screen image) in device coordinates.
using SlotPainter = std::function<void(PagePainter& page, int slot, const QRectF& rect)>;

// The Print menu of a screen's menu bar: an item that prints and one that opens the printer set-up (with
// no setup given: choosePrinter over the screen). guard, when given, runs each of them (a screen's own
// dialogs must not count as it losing the activation). Returns the menu.
struct PrintMenuTexts {
    QString title = QStringLiteral("Print   ");
    QString print = QStringLiteral("Print");
    QString setup = QStringLiteral("Windows Print Setup");
};
using Guard = std::function<void(const std::function<void()>&)>;
QMenu* addPrintMenu(QMenuBar& bar, QWidget& screen, const PrintMenuTexts& texts, std::function<void()> print,
                    std::function<void()> setup = {}, Guard guard = {});

// Prints a document on the chosen printer or PDF; with no printer installed the user is offered a PDF
// file (when parent is given). false when nothing was printed.
bool printDocument(const base::PageDocument& doc, QWidget* parent, const SlotPainter& fillSlot = {});
// Writes a document to a PDF file of the document's page size; false with a reason.
bool writePdf(const base::PageDocument& doc, const QString& file, const SlotPainter& fillSlot = {},
              QString* why = nullptr);
// One page as an image at the given resolution (checks and previews).
QImage pageImage(const base::PageDocument& doc, int page, double dpi, const SlotPainter& fillSlot = {});

} // namespace lw::platform
