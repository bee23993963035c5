/*
 * Converts between the program's UTF-8 std::string texts and QString. qLines turns every CR into a
 * new line, so a CR LF pair becomes two new lines.
 */
#include "platform/qt_text.h"

namespace lw::platform {

QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString qLines(std::string_view text) {
    QString t = q(text);
    t.replace('\r', '\n');
    return t;
}

std::string str(const QString& text) {
    return text.toStdString();
}

} // namespace lw::platform
