// Line-per-field reading and writing shared by the configuration and preference files: numbers in the
// plain form with a leading blank, texts as whole lines, so a comma inside a text never shifts a field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text_number.h"

namespace lw::files {

// True when text (blanks around it ignored) is a number as the files write them; empty is not.
bool isNumberText(std::string_view text);

// Reads fields one line each. Once the lines run out every further read does nothing and reports false,
// so missing fields keep their values. A number field that holds no number (or one beyond the field's
// type) keeps its value too and counts as an error; an empty number field reads as 0.
class LineFieldReader {
public:
    explicit LineFieldReader(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    bool text(std::string& out);
    bool integer(int& out);
    bool real(double& out);
    bool real(float& out);
    bool atEnd() const { return m_pos >= m_lines.size(); }
    int errors() const { return m_errors; }

private:
    bool number(double& out);
    std::vector<std::string> m_lines;
    size_t m_pos = 0;
    int m_errors = 0;
};

class LineFieldWriter {
public:
    // A line break inside a text would split it into two fields on reading.
    void text(std::string_view s);
    void integer(int v) { m_lines.push_back(base::str(static_cast<double>(v))); }
    void real(double v) { m_lines.push_back(base::str(v)); }
    void real(float v) { m_lines.push_back(base::str(v)); }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

// Splits bytes into lines (CR LF or LF), the same way the text files are read everywhere.
std::vector<std::string> splitFileLines(std::string_view bytes);

} // namespace lw::files
