/*
 * Keeps one high-resolution QPrinter and an optional PDF file name for the whole run, and turns
 * page documents into painting on that printer, on a separate PDF printer, or on an image.
 * applyDestination runs before the shared printer is handed out, so a stored PDF name overrides
 * the printer's own format; readyPrinter asks for a PDF file when there is nothing else to print
 * on. paintDocument opens one painter for all pages, drawPage draws text, lines and rectangles
 * given in points and scaled to the device, and the caller's SlotPainter fills slots afterwards. A
 * job that will not start is reported with a reason, and the shared printer is then replaced.
 */
#include "platform/print_image.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/chart.h"
#include "platform/dialogs.h"

namespace lw::platform {

namespace {

QString& pdfFile() {
    static QString f;
    return f;
}

std::unique_ptr<QPrinter>& printerHolder() {
    // Created on first use and kept for the run; replacePrinter swaps it out.
    static std::unique_ptr<QPrinter> p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return p;
}

QPrinter& printerObject() {
    return *printerHolder();
}

PrintProblemReporter& reporter() {
    static PrintProblemReporter r;
    return r;
}

// A printer whose job would not start stays "active" and refuses every later change of destination, so
// it is replaced by a fresh one with the same printer and page set-up.
void replacePrinter() {
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QPrinter& old = printerObject();
    // The printer name is carried over only from a native printer that has one; a PDF writer's
    // destination is not copied.
    if (old.outputFormat() == QPrinter::NativeFormat && !old.printerName().isEmpty())
        fresh->setPrinterName(old.printerName());
    fresh->setPageLayout(old.pageLayout());
    // The old printer is destroyed here, so any reference taken earlier from printerObject or
    // sharedPrinter is left dangling.
    printerHolder() = std::move(fresh);
}

// Sends the printer to the chosen destination before a job.
void applyDestination(QPrinter& p) {
    if (!pdfFile().isEmpty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdfFile());
    } else if (p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty()) {
        p.setOutputFormat(QPrinter::NativeFormat);
    }
}

// Nothing to print on but a PDF file that nobody named yet: with no printer installed Qt's printer is a
// PDF writer without a file.
bool needsPdfFile(const QPrinter& p) {
    if (!pdfFile().isEmpty()) return false;
    if (p.outputFormat() == QPrinter::PdfFormat) return p.outputFileName().isEmpty();
    // For a native printer a PDF file is needed only when no printer is installed at all.
    return QPrinterInfo::availablePrinterNames().isEmpty();
}

QString whyNotStarted(const QPrinter& p) {
    // The PDF checks run in order: no name, missing folder, read-only file, unwritable folder for
    // a new file, and finally a generic failure.
    if (p.outputFormat() == QPrinter::PdfFormat) {
        if (p.outputFileName().isEmpty()) return QObject::tr("No PDF file was chosen to print into.");
        const QFileInfo file(p.outputFileName());
        const QFileInfo folder(file.absolutePath());
        if (!folder.isDir()) return QObject::tr("The folder %1 does not exist.").arg(folder.filePath());
        if (file.exists() && !file.isWritable())
            return QObject::tr("The file %1 cannot be written (it is read-only).").arg(file.filePath());
        if (!file.exists() && !folder.isWritable())
            return QObject::tr("The folder %1 cannot be written to.").arg(folder.filePath());
        return QObject::tr("The PDF file %1 could not be written.").arg(file.filePath());
    }
    const QString name = p.printerName().isEmpty() ? QObject::tr("the default printer") : p.printerName();
    return QObject::tr("The printer %1 did not accept the job (is it installed and switched on?).").arg(name);
}

QString firstFamily(const std::function<bool(const QString&)>& match) {
    for (const QString& f : QFontDatabase::families())
        if (match(f.toUpper())) return f;
    return {};
}

QFont fontFor(base::PageFont kind, double sizePt, bool bold) {
    QFont f(kind == base::PageFont::Fixed ? fixedFontFamily() : bodyFontFamily());
    f.setPointSizeF(sizePt);
    f.setBold(bold);
    if (kind == base::PageFont::Fixed) f.setStyleHint(QFont::Monospace);
    return f;
}

// A device of 72 dots per inch: font metrics on it are in points.
QPaintDevice& pointDevice() {
    static QImage img = [] {
        QImage i(4, 4, QImage::Format_ARGB32);
        // 72 dots per inch over 0.0254 metres per inch is about 2834.6, rounded by the +0.5 to
        // 2835 dots per metre.
        i.setDotsPerMeterX(static_cast<int>(72 / 0.0254 + 0.5));
        i.setDotsPerMeterY(static_cast<int>(72 / 0.0254 + 0.5));
        return i;
    }();
    return img;
}

void paintDocumentPage(PagePainter& page, const base::PageDocument& doc, int index, double devicePerPoint,
                       QPointF origin, const SlotPainter& fillSlot) {
    // index is not checked here: paintDocument loops over the pages and pageImage checks the range
    // first.
    const base::Page& p = doc.pages[static_cast<size_t>(index)];
    page.drawPage(p, devicePerPoint, origin);
    if (!fillSlot) return;
    // Slots are filled after drawPage, so a slot's contents paint over the page's own items. At
    // 600 dpi devicePerPoint is 600/72, about 8.33, and a slot from (36, 72) pt starts at origin +
    // (300, 600) device dots.
    for (const auto& it : p.items)
        if (it.kind == base::PageItem::Kind::Slot)
            fillSlot(page, it.slot,
                     QRectF(origin + QPointF(it.x, it.y) * devicePerPoint,
                            origin + QPointF(it.x2, it.y2) * devicePerPoint));
}

// report: tell the racer when the job does not start (writePdf says why to its caller instead).
bool paintDocument(QPrinter& printer, const base::PageDocument& doc, const SlotPainter& fillSlot,
                   QWidget* parent, bool report = true) {
    // An empty document returns false before any painter is opened and without a report.
    if (doc.pages.empty()) return false;
    auto page = ChartView::beginPagePainter(&printer);
    if (!page) {
        if (report) reportPrintNotStarted(printer, parent);
        return false;
    }
    const double dpi = printer.resolution();
    for (int i = 0; i < static_cast<int>(doc.pages.size()); ++i) {
        // Every page but the first starts with newPage, so no blank page leads the job.
        if (i > 0) printer.newPage();
        paintDocumentPage(*page, doc, i, dpi / 72.0, {}, fillSlot);
    }
    page->end();
    return true;
}

} // namespace

void PagePainter::drawPage(const base::Page& page, double devicePerPoint, QPointF origin) {
    QPainter& p = painter();
    // save and restore keep this page's font, pen and brush from reaching the slot painting that
    // follows.
    p.save();
    p.setBackgroundMode(Qt::TransparentMode);
    for (const auto& it : page.items) {
        const QPointF a = origin + QPointF(it.x, it.y) * devicePerPoint;
        const QPointF b = origin + QPointF(it.x2, it.y2) * devicePerPoint;
        switch (it.kind) {
        case base::PageItem::Kind::Text: {
            const QFont f = fontFor(it.font, it.sizePt, it.bold);
            p.setFont(f);
            p.setPen(Qt::black);
            const double h = base::lineHeight(it.sizePt) * devicePerPoint;
            // The box is 1e6 wide and TextDontClip is set, so text is neither wrapped nor clipped;
            // the line height only anchors the top alignment.
            p.drawText(QRectF(a, QSizeF(1e6, h)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                       QString::fromStdString(it.text));
            break;
        }
        case base::PageItem::Kind::Line:
            p.setPen(QPen(Qt::black, it.penPt * devicePerPoint));
            p.drawLine(a, b);
            break;
        case base::PageItem::Kind::Rect:
            p.setPen(QPen(Qt::black, it.penPt * devicePerPoint));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(a, b));
            break;
        case base::PageItem::Kind::Slot:
            break;
        }
    }
    p.restore();
}

QString bodyFontFamily() {
    static const QString family = [] {
        // The prefixes are tried in order and the first installed family starting with one wins;
        // then an exact DejaVu Sans, then the system's general font. The result is worked out once
        // per run.
        for (const char* prefix : {"MSSANS", "ARIAL", "UNIVE", "ROMAN"}) {
            const QString f = firstFamily([prefix](const QString& u) { return u.startsWith(prefix); });
            if (!f.isEmpty()) return f;
        }
        const QString dejavu = firstFamily([](const QString& u) { return u == "DEJAVU SANS"; });
        return dejavu.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : dejavu;
    }();
    return family;
}

QString fixedFontFamily() {
    static const QString family = [] {
        QString f = firstFamily([](const QString& u) { return u.startsWith("COURIER"); });
        if (f.isEmpty()) f = firstFamily([](const QString& u) { return u.contains("FIXEDSYS"); });
        if (f.isEmpty()) f = firstFamily([](const QString& u) { return u == "TERMINAL"; });
        if (f.isEmpty()) f = firstFamily([](const QString& u) { return u == "DEJAVU SANS MONO"; });
        if (f.isEmpty()) f = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        return f;
    }();
    return family;
}

base::TextMeasure printTextMeasure() {
    return [](std::string_view text, double sizePt, base::PageFont font) {
        // Measuring on the 72-dpi device gives advances in points; bold is always false here, so
        // widths are those of the regular weight.
        const QFontMetricsF m(fontFor(font, sizePt, false), &pointDevice());
        return m.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
}

void setPdfOutput(const QString& file) {
    pdfFile() = file;
    // Clearing the PDF name also empties the shared printer's file and sets it back to native, so
    // applyDestination cannot leave it as a PDF writer with no file.
    if (file.isEmpty() && printerObject().outputFormat() == QPrinter::PdfFormat) {
        printerObject().setOutputFileName({});
        printerObject().setOutputFormat(QPrinter::NativeFormat);
    }
    applyDestination(printerObject());
}

QString pdfOutput() {
    return pdfFile();
}

QPrinter& sharedPrinter() {
    applyDestination(printerObject());
    return printerObject();
}

base::PageSize printPageSize() {
    QPrinter& p = sharedPrinter();
    const QRectF r = p.pageLayout().paintRect(QPageLayout::Point);
    base::PageSize s;
    // A paint rect of 50 pt or less on either side keeps the defaults of base::PageSize.
    if (r.width() > 50 && r.height() > 50) {
        s.widthPt = r.width();
        s.heightPt = r.height();
    }
    return s;
}

bool choosePrinter(QWidget* parent) {
    // When answeredDialog yields an answer, no print dialog is shown: an empty answer counts as
    // cancelled, and ".pdf" is added when missing, so "out" becomes "out.pdf".
    if (const auto answer = answeredDialog(
            {DialogRequest::Kind::PrinterSetup, QObject::tr("Print Setup"), pdfFile(), QString()})) {
        if (answer->isEmpty()) return false;
        setPdfOutput(answer->endsWith(".pdf", Qt::CaseInsensitive) ? *answer : *answer + ".pdf");
        return true;
    }
    QPrintDialog dialog(&printerObject(), parent);
    dialog.setWindowTitle(QObject::tr("Print Setup"));
    bool savedAsPdf = false;
    // The dialog's own buttons get a "Save as PDF" beside them: a printout file instead of paper.
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* pdf = box->addButton(QObject::tr("Save as PDF..."), QDialogButtonBox::ActionRole);
        pdf->setObjectName("saveAsPdf");
        // Capturing by reference holds because the dialog runs modally inside this function;
        // savedAsPdf keeps the branch after exec from overwriting the file just chosen.
        QObject::connect(pdf, &QPushButton::clicked, &dialog, [&] {
            const QString file = choosePdfFile(&dialog, pdfFile());
            if (file.isEmpty()) return;
            setPdfOutput(file);
            savedAsPdf = true;
            dialog.done(QDialog::Accepted);
        });
    }
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok && !savedAsPdf) {
        // A printer (or the dialog's own file output) was chosen: that is the destination now.
        pdfFile() = printerObject().outputFormat() == QPrinter::PdfFormat ? printerObject().outputFileName()
                                                                          : QString();
    }
    return ok;
}

QPrinter* readyPrinter(QWidget* parent) {
    if (needsPdfFile(printerObject())) {
        // Nothing to print on: a PDF file is the only paper there is.
        if (!parent) return nullptr;
        const QString file = choosePdfFile(parent);
        if (file.isEmpty()) return nullptr;
        setPdfOutput(file);
    }
    return &sharedPrinter();
}

QMenu* addPrintMenu(QMenuBar& bar, QWidget& screen, const PrintMenuTexts& texts, std::function<void()> print,
                    std::function<void()> setup, Guard guard) {
    // The default set-up holds the screen by reference; each action is connected with the screen
    // as context, so it is disconnected when the screen goes.
    if (!setup) setup = [&screen] { choosePrinter(&screen); };
    // guard, when set, receives the action and runs it itself.
    auto run = [guard](const std::function<void()>& f) {
        if (guard)
            guard(f);
        else
            f();
    };
    QMenu* menu = bar.addMenu(texts.title);
    QObject::connect(menu->addAction(texts.print), &QAction::triggered, &screen,
                     [run, print] { run(print); });
    QObject::connect(menu->addAction(texts.setup), &QAction::triggered, &screen,
                     [run, setup] { run(setup); });
    return menu;
}

void setPrintProblemReporter(PrintProblemReporter report) {
    reporter() = std::move(report);
}

void reportPrintNotStarted(QPrinter& printer, QWidget* parent) {
    const QString why = whyNotStarted(printer);
    // The reason is taken before the shared printer is replaced, since printer may refer to the
    // object replacePrinter destroys.
    if (&printer == &printerObject()) replacePrinter();
    const QString text = QObject::tr("Nothing was printed.") + "\n" + why;
    if (reporter())
        reporter()(parent, text);
    else
        qWarning("%s", qPrintable(text));
}

bool beginPrinting(QPainter& painter, QPrinter& printer, QWidget* parent) {
    // On failure the report may replace the shared printer, so the caller must not keep using a
    // reference to it.
    if (painter.begin(&printer)) return true;
    reportPrintNotStarted(printer, parent);
    return false;
}

bool printDocument(const base::PageDocument& doc, QWidget* parent, const SlotPainter& fillSlot) {
    QPrinter* ready = readyPrinter(parent);
    if (!ready) return false;
    QPrinter& printer = *ready;
    QPageLayout layout = printer.pageLayout();
    // The orientation is set on the shared printer itself and stays for later jobs.
    layout.setOrientation(doc.size.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageLayout(layout);
    return paintDocument(printer, doc, fillSlot, parent);
}

bool writePdf(const base::PageDocument& doc, const QString& file, const SlotPainter& fillSlot, QString* why) {
    // A printer of its own leaves the shared printer and the stored PDF name untouched; report is
    // off, so the reason goes only to why.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The document's printable area with half-inch margins round it.
    const QSizeF paper(doc.size.widthPt + 72, doc.size.heightPt + 72);
    printer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point));
    if (!paintDocument(printer, doc, fillSlot, nullptr, false)) {
        if (why) *why = QObject::tr("The PDF file %1 could not be written.").arg(file);
        return false;
    }
    return true;
}

QImage pageImage(const base::PageDocument& doc, int page, double dpi, const SlotPainter& fillSlot) {
    // At 96 dpi k is 4/3 and the margin 48 px; a 540 by 720 pt page becomes an image of 816 by
    // 1056 px.
    const double k = dpi / 72.0;
    const double margin = 36 * k;
    QImage img(static_cast<int>((doc.size.widthPt + 72) * k), static_cast<int>((doc.size.heightPt + 72) * k),
               QImage::Format_ARGB32);
    img.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    // A page number out of range yields a blank white image of the page's size.
    if (page < 0 || page >= static_cast<int>(doc.pages.size())) return img;
    if (auto p = ChartView::beginPagePainter(&img)) {
        paintDocumentPage(*p, doc, page, k, QPointF(margin, margin), fillSlot);
        p->end();
    }
    return img;
}

bool printWindowImage(QWidget& window, const QString& title) {
    const QPixmap image = window.grab();
    // The window is grabbed first, and the page size comes from the shared printer after
    // applyDestination.
    const base::PageSize size = printPageSize();
    base::PageDocument doc;
    doc.size = size;
    base::Page page;
    const QDateTime now = QDateTime::currentDateTime();
    auto text = [&](double x, double y, const std::string& s, bool bold) {
        base::PageItem it;
        it.x = x;
        it.y = y;
        it.text = s;
        it.sizePt = 11;
        it.bold = bold;
        page.items.push_back(it);
    };
    double y = 0;
    if (!title.isEmpty()) {
        text(0, y, base::printBanner(), false);
        text(size.widthPt * 0.62, y,
             "Date: " + base::printedDate(now.date().year(), now.date().month(), now.date().day()), false);
        y += base::lineHeight(11);
        text(0, y, title.toStdString(), true);
        text(size.widthPt * 0.62, y, "Time: " + now.toString("h:mm:ss ap").toStdString(), false);
        // The header takes 2.5 line heights at 11 pt before the image starts.
        y += base::lineHeight(11) * 1.5;
    }
    const QSizeF fit =
        QSizeF(image.size()).scaled(QSizeF(size.widthPt, size.heightPt - y), Qt::KeepAspectRatio);
    base::PageItem slot;
    slot.kind = base::PageItem::Kind::Slot;
    slot.x = 0;
    slot.y = y;
    slot.x2 = fit.width();
    slot.y2 = y + fit.height();
    page.items.push_back(slot);
    doc.pages.push_back(page);
    // The image is captured by reference, which holds because printDocument paints before
    // returning; the slot number is ignored since the page has one slot.
    return printDocument(doc, &window, [&image](PagePainter& p, int, const QRectF& r) {
        p.painter().drawPixmap(r, image, QRectF(image.rect()));
    });
}

} // namespace lw::platform
