// The program's texts (UTF-8 std::string, CR as the line break) as Qt strings and back: one conversion
// for every screen.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lw::platform {

// A text as it stands.
QString q(std::string_view text);
// A text whose CR line breaks become new lines, for labels and text boxes.
QString qLines(std::string_view text);
// A Qt string back as the program's UTF-8 text.
std::string str(const QString& text);

} // namespace lw::platform
