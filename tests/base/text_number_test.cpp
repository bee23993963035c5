/*
 * Checks the conversions between text and numbers. val reads the leading number of any text
 * leniently, str and plain print a double with or without a sign space, fmt fills '#', '0' and '.'
 * patterns, Int floors, and wholeNumber converts only to an int that fits. Table-driven cases fix
 * exact texts. Two randomised tests compare fmt and val with references built on std::to_chars and
 * std::from_chars. Non-finite values, over- and underflowing texts, a decimal-comma locale and the
 * free-format field reader are covered as well.
 */
#include <charconv>
#include <clocale>
#include <cmath>
#include <iomanip>
#include <random>
#include <vector>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

#include "base/text_number.h"

using namespace lw;
using namespace lw::base;

// val stops at the first character that cannot continue a number and gives 0 when no number
// starts, so "12,5" reads 12 and "2e" reads 2. Leading blanks and tabs are skipped, and a D
// exponent works like E (" 1D2" is 100).
TEST(TextNumber, LenientValue) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},           {"abc", 0},    {"  3400", 3400}, {"\t12.5xyz", 12.5},
        {".25", 0.25},     {"-.5", -0.5}, {"+7", 7},        {"1E3", 1000},
        {"1.5e-2", 0.015}, {"2e", 2},     {"3.", 3},        {"-", 0},
        {".", 0},          {"12,5", 12},  {" 1D2", 100},    {"9000.001", 9000.001},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(base::val(c.text), c.expected) << c.text;
}

// str puts a space where a minus would go and plain leaves it out. Both drop the zero before the
// point and keep 15 significant digits, so 0.1 + 0.2 prints .3. Below 0.0001, and from 1e15 up,
// they switch to E form with a two-digit exponent.
TEST(TextNumber, NumberToTextAndPlainForm) {
    struct Case {
        double x;
        const char* str;
        const char* plain;
    } cases[] = {
        {0, " 0", "0"},
        {0.25, " .25", ".25"},
        {-0.5, "-.5", "-.5"},
        {3400, " 3400", "3400"},
        {4.56, " 4.56", "4.56"},
        {0.1 + 0.2, " .3", ".3"},
        {1.0 / 3.0, " .333333333333333", ".333333333333333"},
        {0.0001, " .0001", ".0001"},
        {0.00001, " 1E-05", "1E-05"},
        {1.5e-7, " 1.5E-07", "1.5E-07"},
        {123456789012345.0, " 123456789012345", "123456789012345"},
        {1e15, " 1E+15", "1E+15"},
        {-1234.5, "-1234.5", "-1234.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::str(c.x), c.str) << c.x;
        EXPECT_EQ(base::plain(c.x), c.plain) << c.x;
    }
    // Single precision prints 7 significant digits, so a stored limit reads as typed.
    EXPECT_EQ(base::str(0.05f), " .05");
    EXPECT_EQ(base::str(500.001f), " 500.001");
    EXPECT_EQ(base::str(112.37f), " 112.37");
}

// Infinity and NaN are treated as zero: str gives " 0", fmt fills the pattern with zero (so
// "#####.00" gives ".00"), and Int gives 0.
TEST(TextNumber, NonFiniteNeverLeaksIntoText) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(base::str(inf), " 0");
    EXPECT_EQ(base::str(nan), " 0");
    EXPECT_EQ(base::fmt(nan, "####0"), "0");
    EXPECT_EQ(base::fmt(-inf, "#####.00"), ".00");
    EXPECT_EQ(base::Int(nan), 0);
}

TEST(TextNumber, Patterns) {
    struct Case {
        double x;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {0.8, "#####.0", ".8"},
        {0, ".0", ".0"},
        {0, "#####", ""},
        {0, "####0", "0"},
        {12.6, "####0", "13"},
        {12.5, "####0", "13"},
        {-12.5, "####0", "-13"},
        {0.5, "#####.00", ".50"},
        {0, "#####.00", ".00"},
        {-0.21, "#####.00", "-.21"},
        {2.675, ".00", "2.68"},
        {1.005, "####.00", "1.01"},
        {-0.001, "####.00", ".00"},
        {5, "###00", "05"},
        {123456, "####0", "123456"},
        {7.0 / 3.0, "##.000", "2.333"},
        {3, "####.#", "3."},
        {3.25, "####.#", "3.3"},
        {9.96, "####.0", "10.0"},
        {0.0004, ".0000", ".0004"},
        {11.2345, "#####.0000", "11.2345"},
        {99.995, "####.00", "100.00"},
        {571.4, "#####", "571"},
        {0.6, "#####", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::fmt(c.x, c.pattern), c.expected) << c.x << " " << c.pattern;
}

// Int floors toward minus infinity, so -0.5 gives -1; roundHalfUp sends halves toward plus
// infinity, so 12.5 gives 13 but -12.5 gives -12.
TEST(TextNumber, IntIsFloor) {
    EXPECT_EQ(base::Int(2.7), 2);
    EXPECT_EQ(base::Int(-0.5), -1);
    EXPECT_EQ(base::Int(-2.0), -2);
    EXPECT_EQ(base::roundHalfUp(12.5), 13);
    EXPECT_EQ(base::roundHalfUp(-12.5), -12);
}

// Mantissa and exponent are combined before overflow or underflow is judged. A 1 after 400 zeros
// times e400 is 0.1, and "0.001e311" is 1e308 although 1e311 alone overflows. 400 nines overflow
// to infinity, and an exponent too long for any integer still gives infinity.
TEST(TextNumber, NumbersBeyondADoubleGoToInfinityOrZeroByTheirSize) {
    // Whether an exponent is written "e-", "E-" or "D-", or not at all, the size of the number decides.
    const double inf = std::numeric_limits<double>::infinity();
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const std::string huge(400, '9');
    struct Case {
        std::string text;
        double expected;
    } cases[] = {
        {"1e999", inf},
        {"-1E999", -inf},
        {"1E-400", 0},
        {"-1D-400", 0},
        {"1e-400", 0},
        {tiny, 0},
        {"-" + tiny, 0},
        {huge, inf},
        {"-" + huge, -inf},
        {"1" + huge + "e-800", 0},
        {tiny + "e400", 0.1},
        {"0.001e311", 1e308},
        {"1e99999999999999999999", inf},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::val(c.text), c.expected) << c.text.substr(0, 40);
}

TEST(TextNumber, WholeNumberIsIntThatFitsOrNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        std::optional<int> expected;
    } cases[] = {
        {2.7, 2},
        {-0.5, -1},
        {-0.0, 0},
        {2147483647.9, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {2147483648.0, std::nullopt},
        {-2147483648.5, std::nullopt},
        {1e38, std::nullopt},
        {-2.1e9, -2100000000},
        {-2.2e9, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {nan, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::wholeNumber(c.x), c.expected) << c.x;
}

// Counts are clamped to the string, so a negative or over-long count gives an empty or whole
// string rather than an exception. mid counts from 1 (mid("abcdef", 2, 3) is "bcd"), and trim
// drops blanks and the CR at the ends.
TEST(TextNumber, SafeSubstrings) {
    EXPECT_EQ(base::left("abc", 5), "abc");
    EXPECT_EQ(base::left("abc", -1), "");
    EXPECT_EQ(base::right("abc", 2), "bc");
    EXPECT_EQ(base::mid("1 - Full throttle", 4), " Full throttle");
    EXPECT_EQ(base::mid("ab", 9), "");
    EXPECT_EQ(base::mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(base::trim("  x y \r"), "x y");
}

// A locale with a decimal comma must not reach the conversions: output keeps '.', and val still
// reads "4.56". The test is skipped when neither locale is installed.
TEST(TextNumber, LocaleWithDecimalCommaChangesNothing) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The name is copied because the string setlocale returns may be overwritten by the next
    // setlocale call.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(base::plain(4.56), "4.56");
    EXPECT_EQ(base::fmt(7.0 / 3.0, "##.000"), "2.333");
    EXPECT_DOUBLE_EQ(base::val("4.56"), 4.56);
    std::setlocale(LC_ALL, saved.c_str());
}

// nextNumber and nextField take the next comma-separated field and move to the next line when a
// line runs out. A quoted field keeps its comma, an empty line yields one empty field, and
// nextLine takes the rest of a line whole, commas included. After the last field atEnd holds and
// further reads fail.
TEST(TextNumber, FreeFormatReader) {
    base::FreeFormatReader r({"500.001,0", "  \"quoted, text\" , 7", "", "whole, line here", "12"});
    double a, b;
    std::string s;
    ASSERT_TRUE(r.nextNumber(a));
    ASSERT_TRUE(r.nextNumber(b));
    EXPECT_DOUBLE_EQ(a, 500.001);
    EXPECT_DOUBLE_EQ(b, 0);
    ASSERT_TRUE(r.nextField(s));
    EXPECT_EQ(s, "quoted, text");
    ASSERT_TRUE(r.nextNumber(a));
    EXPECT_EQ(a, 7);
    ASSERT_TRUE(r.nextField(s));
    EXPECT_EQ(s, "");
    ASSERT_TRUE(r.nextLine(s));
    EXPECT_EQ(s, "whole, line here");
    ASSERT_TRUE(r.nextNumber(a));
    EXPECT_EQ(a, 12);
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.nextField(s));
}

// The shortest decimal form is rounded half away from zero. 0.49999999999999994 stays 0, 7.5 under
// "###00" is "08", -0.4 loses its minus, and 1e16 + 2 prints every digit. A float keeps only its 7
// significant digits: 2.19458233e14f prints 219458230000000.
TEST(TextNumber, WholeNumberPatternsRoundTheDecimalForm) {
    struct Case {
        double x;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {0.49999999999999994, "####0", "0"},
        {2.5, "####0", "3"},
        {-2.5, "####0", "-3"},
        {-0.4, "####0", "0"},
        {7.5, "###00", "08"},
        {999999.5, "#####", "1000000"},
        {1e16 + 2, "####0", "10000000000000002"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::fmt(c.x, c.pattern), c.expected) << c.x << " " << c.pattern;
    // A large single-precision value prints only the digits single precision holds.
    EXPECT_EQ(base::fmt(2.19458233e+14f, "####0"), "219458230000000");
    EXPECT_EQ(base::fmt(1234567.5f, "####0"), "1234568");
}

namespace {

// The rounding rule spelled out on text: the shortest decimal form of |x|, rounded half away from zero to
// `decimals` places, as "intdigits.fracdigits" (no sign, no padding rules).
std::string roundShortestText(double x, int decimals) {
    char buf[64];
    // to_chars in fixed form with no precision gives the shortest text that reads back as |x|,
    // without an exponent.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed);
    std::string s(buf, r.ptr);
    // A point is added if missing and decimals + 1 zeros appended, so the kept places and the
    // deciding digit always exist. 2.5 with 1 decimal becomes "2.500": kept digits "25", deciding
    // digit '0'.
    if (s.find('.') == std::string::npos) s += '.';
    s.append(static_cast<size_t>(decimals) + 1, '0');
    const size_t point = s.find('.');
    std::string digits = s.substr(0, point) + s.substr(point + 1, static_cast<size_t>(decimals));
    // One digit past the kept places decides. For 1.005 with 2 places, s is "1.005000", digits
    // "100" and s[4] is '5', so digits become "101" and the result is "1.01".
    if (s[point + 1 + static_cast<size_t>(decimals)] >= '5') {
        int i = static_cast<int>(digits.size()) - 1;
        // Carry: trailing 9s turn to 0 and the first other digit rises; if all are 9 a 1 goes in
        // front, so 99.995 turns "9999" into "10000", which returns "100.00".
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
            digits[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            digits.insert(0, "1");
        else
            ++digits[static_cast<size_t>(i)];
    }
    std::string intPart = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    // The whole part loses its leading zeros and is empty under 1 (".50"), as fmt's '#' patterns
    // print it. find_first_not_of gives npos for all zeros, and min with the size keeps erase in
    // range.
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
    return intPart + "." + digits.substr(digits.size() - static_cast<size_t>(decimals));
}

} // namespace

// Trace cells take a short road for decimals; it must land on the very text the rounding rule gives, above
// all for values whose shortest form ends in a 5 just past the kept places (1.005 is stored below 1.005).
TEST(TextNumber, DecimalPatternsMatchTheShortestFormRoundedOnRandomAndHalfwayValues) {
    // Fixed seeds give the same values on every run: magnitudes from 10^-3 to 10^9, every third
    // negative.
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> mag(-3, 9);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i)
        values.push_back(std::pow(10.0, mag(rng)) * (i % 3 == 0 ? -1 : 1));
    for (int whole = 0; whole < 3000; whole += 7)
        for (int d = 1; d <= 4; ++d)
            for (int five = 0; five < 10; ++five) {
                // w.xxx5 with the 5 just past d places: a shortest form that is exactly halfway.
                const double scale = std::pow(10.0, d);
                // For d = 2 and five = 3 this adds 35 / 1000 = 0.035, which puts a 5 just past the
                // kept places. The next two lines add the doubles just below and above it, testing
                // both sides of the halfway value.
                values.push_back(whole + (five * 10 + 5) / (10 * scale) + 0.0);
                values.push_back(std::nextafter(values.back(), 0.0));
                // values[size - 2] is the halfway value again, since the line before appended its
                // lower neighbour.
                values.push_back(std::nextafter(values[values.size() - 2], 1e9));
            }
    const char* patterns[] = {"#####.0", "#####.00", "####.000", "##.0000"};
    for (const double x : values)
        for (int d = 1; d <= 4; ++d) {
            const std::string got = base::fmt(x, patterns[d - 1]);
            std::string want = roundShortestText(x, d);
            // The reference has no sign. A minus is added unless every digit is zero, matching fmt
            // dropping the sign of values that round to zero.
            if (x < 0 && want.find_first_not_of("0.") != std::string::npos) want.insert(0, "-");
            // 17 significant digits tell the failing double apart from its neighbours.
            ASSERT_EQ(got, want) << std::setprecision(17) << x << " " << patterns[d - 1];
        }
}

// Spec texts are read back constantly; a short road for plain decimals must give the correctly rounded
// double, the same the general conversion gives.
TEST(TextNumber, ValueOfPlainDecimalsIsTheNearestDouble) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Texts of 1 to 15 digits with 0 to all of them after the point. When every digit is a
        // decimal the point comes first, as in ".25", and the reference parse gets a leading "0".
        const int digits = 1 + static_cast<int>(rng() % 15);
        const int decimals = static_cast<int>(rng() % static_cast<unsigned>(digits + 1));
        std::string text;
        for (int d = 0; d < digits; ++d) {
            if (d == digits - decimals) text += '.';
            text += static_cast<char>('0' + rng() % 10);
        }
        double want = 0;
        const std::string parse = text[0] == '.' ? "0" + text : text;
        std::from_chars(parse.data(), parse.data() + parse.size(), want);
        // Exact equality with the from_chars result, for both signs; no tolerance.
        ASSERT_EQ(base::val(text), want) << text;
        ASSERT_EQ(base::val("-" + text), -want) << text;
    }
    EXPECT_TRUE(std::signbit(base::val("-0")));
}
