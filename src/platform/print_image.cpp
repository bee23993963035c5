#include "platform/print_image.h"

#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace lw::platform {

namespace {

QPrinter& printer() {
    static QPrinter p(QPrinter::HighResolution);
    return p;
}

} // namespace

bool choosePrinter(QWidget* parent) {
    QPrintDialog dialog(&printer(), parent);
    dialog.setWindowTitle(QObject::tr("Print Setup"));
    return dialog.exec() == QDialog::Accepted;
}

bool printWindowImage(QWidget& window) {
    const QPixmap image = window.grab();
    QPainter painter;
    if (!painter.begin(&printer())) return false;
    const QRect page = painter.viewport();
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    return painter.end();
}

} // namespace lw::platform
