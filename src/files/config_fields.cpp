/*
 * Handles fields stored one per line. isNumberText decides whether a line is a number in the
 * files' form. LineFieldReader walks its lines in order, converting numbers through number() and
 * counting bad fields in m_errors. LineFieldWriter collects lines for the caller to join.
 */
#include "files/config_fields.h"

#include <cmath>
#include <limits>

#include "base/text_io.h"
#include "base/text_number.h"

namespace lw::files {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

// Accepts an optional sign, then digits with an optional point and at least one digit in all, then
// an optional exponent marked E or D with at least one digit. "1.", ".5" and "-2.5D+3" pass; "."
// and "1E" fail.
bool isNumberText(std::string_view text) {
    std::string t = base::trim(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

bool LineFieldReader::text(std::string& out) {
    if (atEnd()) return false;
    out = m_lines[m_pos++];
    return true;
}

// Every call consumes one line, even when it fails, so a bad field never shifts the fields after
// it.
bool LineFieldReader::number(double& out) {
    if (atEnd()) return false;
    const std::string& line = m_lines[m_pos++];
    if (base::trim(line).empty()) {
        out = 0;
    } else if (isNumberText(line)) {
        std::string t = base::trim(line);
        // D exponents are rewritten as E before conversion, so "1D3" converts as "1E3".
        for (char& c : t)
            if (c == 'D' || c == 'd') c = 'E';
        const double v = base::val(t);
        // A number beyond a double (1E+400) would be written back as 0: a read error, not a value.
        if (!std::isfinite(v)) {
            ++m_errors;
            return false;
        }
        out = v;
    } else {
        ++m_errors;
        return false;
    }
    return true;
}

bool LineFieldReader::integer(int& out) {
    double v = 0;
    if (!number(v)) return false;
    // A value that wholeNumber rejects counts as an error and leaves out unchanged.
    const auto n = base::wholeNumber(v + 0.5); // rounded half up
    if (!n) {
        ++m_errors;
        return false;
    }
    out = *n;
    return true;
}

bool LineFieldReader::real(double& out) {
    return number(out);
}

bool LineFieldReader::real(float& out) {
    double v = 0;
    if (!number(v)) return false;
    // A finite double beyond float's largest value, such as 1E39, would not fit in a float, so it
    // counts as an error instead.
    if (std::fabs(v) > std::numeric_limits<float>::max()) {
        ++m_errors;
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

void LineFieldWriter::text(std::string_view s) {
    std::string line(s);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    m_lines.push_back(std::move(line));
}

std::vector<std::string> splitFileLines(std::string_view bytes) {
    return base::splitLines(bytes);
}

} // namespace lw::files
