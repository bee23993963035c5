// Text-number conventions shared by every part of the program: specs are text at rest, so the way a
// number becomes text (and back) decides what is stored, shown and compared. Locale-free throughout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::base {

// Lenient value of a text: leading blanks and tabs skipped, the longest numeric prefix (sign, digits,
// point, digits, optional exponent) taken; no number gives 0.
double val(std::string_view text);

// Number to text with a leading blank for values >= 0 and no leading zero (" .25", "-.5", " 3400").
// At most 15 significant digits (7 for single precision); exponent form below 1E-04 and from 1E+15.
// Non-finite input gives " 0".
std::string str(double x);
std::string str(float x);

// The plain form stored in cells and files: str() without the leading blank (".25", "3400").
std::string plain(double x);
std::string plain(float x);

// Pattern formatting: '#' an optional digit, '0' a forced digit, '.' the decimal point; other characters
// are copied. No padding and no leading zero unless a '0' forces one: fmt(0.8, "#####.0") is ".8",
// fmt(0, "#####") is "". Rounds half away from zero on the shortest decimal form of the value; a negative
// value that rounds to zero has no minus sign. Non-finite input formats as 0.
std::string fmt(double x, std::string_view pattern);
std::string fmt(float x, std::string_view pattern);

// Int() of the old numeric conventions: floor, towards minus infinity. Non-finite input gives 0.
double Int(double x);

// The one road from a value to an int, for every cell that counts something or picks a list item: Int(x)
// when x is finite and Int(x) fits an int, nothing otherwise. A damaged cell (1E+38, a 400-digit number)
// then becomes an input error the caller names, never an out-of-range conversion.
std::optional<int> wholeNumber(double x);

// Rounds to a whole number the way "integer part of value + 0.5" does.
inline double roundHalfUp(double x) {
    return Int(x + 0.5);
}

// Substrings that never throw (1-based start for mid, as the old conventions count).
std::string left(std::string_view s, long n);
std::string right(std::string_view s, long n);
std::string mid(std::string_view s, long start1, long n = -1);

std::string trim(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWith(std::string_view s, std::string_view prefix);
bool containsIgnoreCase(std::string_view haystack, std::string_view needle);

// Free-format field reader over the lines of a file: a field ends at a comma or at the end of a line,
// blanks around it are trimmed and surrounding double quotes are stripped. Whole lines can be taken
// too, for text fields that may contain commas.
class FreeFormatReader {
public:
    explicit FreeFormatReader(std::vector<std::string> lines);

    // Next field as text; false at the end of the input.
    bool nextField(std::string& out);
    // Next field as a number (lenient value); false at the end of the input.
    bool nextNumber(double& out);
    // The rest of the current line, or the next whole line when the current one is used up.
    bool nextLine(std::string& out);
    bool atEnd() const;

private:
    std::vector<std::string> m_lines;
    size_t m_line = 0;
    size_t m_pos = 0;
    bool m_lineStarted = false;
};

} // namespace lw::base
