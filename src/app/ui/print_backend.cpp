// The command line's printouts drawn by the screens' page painter, in an offscreen application made the
// first time one is needed.
#include <QApplication>

#include "app/ui/gui_main.h"
#include "cli/print_backend.h"
#include "platform/print_image.h"
#include "results/ui/graph_print.h"

namespace lw::gui {

namespace {

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "launchwise";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: the command returns straight to exit.
    new QApplication(argc, argv);
}

} // namespace

void installPrintBackend() {
    cli::PrintBackend b;
    b.writePdf = [](const base::PageDocument& doc, const std::string& pdf, std::string* why) {
        ensureApplication();
        QString reason;
        const bool ok = platform::writePdf(doc, QString::fromStdString(pdf), {}, &reason);
        if (why) *why = reason.toStdString();
        return ok;
    };
    b.measure = [](std::string_view text, double sizePt, base::PageFont font) {
        ensureApplication();
        static const base::TextMeasure m = platform::printTextMeasure();
        return m(text, sizePt, font);
    };
    b.printGraph = [](app::Session& session, const std::string& pdf, std::string* why) {
        ensureApplication();
        return results::ui::printGraphPdf(session, pdf, why);
    };
    cli::setPrintBackend(std::move(b));
}

} // namespace lw::gui
