#include "base/text_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace lw::base {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isExponentMark(char c) {
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

// Power of ten of the first significant digit of a number text "ddd.ddde[+-]ddd" (exponent saturated), so
// a number too large or too small for a double can be told apart whatever the spelling of its exponent.
long long decimalMagnitude(std::string_view num) {
    const size_t e = num.find_first_of("eE");
    const std::string_view mant = num.substr(0, e);
    long long exp = 0;
    if (e != std::string_view::npos) {
        size_t j = e + 1;
        const bool neg = j < num.size() && num[j] == '-';
        if (j < num.size() && (num[j] == '+' || num[j] == '-')) ++j;
        for (; j < num.size(); ++j)
            exp = std::min(exp * 10 + (num[j] - '0'), 1000000000LL);
        if (neg) exp = -exp;
    }
    const size_t point = std::min(mant.find('.'), mant.size());
    const size_t first = mant.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    const long long at =
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    return at + exp;
}

// Decimal digits and exponent of a value: |x| = 0.d1d2d3... x 10^(exp10 + 1), i.e. d1 sits at 10^exp10.
struct Decimal {
    std::string digits; // no leading zeros, at least one digit
    int exp10 = 0;
    bool negative = false;
};

// Parses the output of to_chars in scientific form ("-1.2345e+02") into a Decimal.
Decimal parseScientific(const char* first, const char* last) {
    Decimal d;
    const char* p = first;
    if (p < last && *p == '-') {
        d.negative = true;
        ++p;
    }
    while (p < last && *p != 'e') {
        if (isDigit(*p)) d.digits.push_back(*p);
        ++p;
    }
    int e = 0;
    if (p < last && *p == 'e') {
        ++p;
        std::from_chars(p + (*p == '+' ? 1 : 0), last, e);
    }
    d.exp10 = e;
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

template <typename T> Decimal toDecimal(T x, int significantDigits) {
    char buf[64];
    auto res = significantDigits > 0 ? std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific,
                                                     significantDigits - 1)
                                     : std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    return parseScientific(buf, res.ptr);
}

template <typename T> std::string strImpl(T x, int significantDigits, int exponentFrom) {
    if (!std::isfinite(x) || x == 0) return " 0";
    Decimal d = toDecimal(x, significantDigits);
    std::string out = d.negative ? "-" : " ";
    const int n = static_cast<int>(d.digits.size());
    if (d.exp10 < -4 || d.exp10 >= exponentFrom) {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out.append(d.digits, 1, std::string::npos);
        }
        out += 'E';
        out += d.exp10 < 0 ? '-' : '+';
        std::string e = std::to_string(std::abs(d.exp10));
        if (e.size() < 2) e.insert(0, "0");
        out += e;
        return out;
    }
    if (d.exp10 >= 0) {
        const int intDigits = d.exp10 + 1;
        if (n <= intDigits) {
            out += d.digits;
            out.append(static_cast<size_t>(intDigits - n), '0');
        } else {
            out.append(d.digits, 0, static_cast<size_t>(intDigits));
            out += '.';
            out.append(d.digits, static_cast<size_t>(intDigits), std::string::npos);
        }
    } else {
        out += '.';
        out.append(static_cast<size_t>(-d.exp10 - 1), '0');
        out += d.digits;
    }
    return out;
}

// Rounds |value| x 10^decimals half away from zero and returns it as a decimal digit string.
std::string scaledRounded(const Decimal& d, int decimals) {
    // Position of the last kept digit, counted in d.digits (0-based): digits up to 10^-decimals.
    const int keep = d.exp10 + 1 + decimals; // number of digits of d.digits that are kept
    std::string kept;
    bool roundUp = false;
    const int n = static_cast<int>(d.digits.size());
    if (keep <= 0) {
        roundUp = (keep == 0 && d.digits[0] >= '5');
        kept = "0";
    } else {
        if (keep >= n) {
            kept = d.digits;
            kept.append(static_cast<size_t>(keep - n), '0');
        } else {
            kept = d.digits.substr(0, static_cast<size_t>(keep));
            roundUp = d.digits[static_cast<size_t>(keep)] >= '5';
        }
    }
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) kept.insert(0, "1");
    }
    size_t nz = kept.find_first_not_of('0');
    if (nz == std::string::npos) return "0";
    return kept.substr(nz);
}

std::string fmtDecimal(const Decimal& d, bool isZero, std::string_view pattern) {
    // Split the pattern into a literal prefix, the placeholder body and a literal suffix.
    auto isPlaceholder = [](char c) { return c == '#' || c == '0' || c == '.'; };
    size_t first = 0;
    while (first < pattern.size() && !isPlaceholder(pattern[first]))
        ++first;
    size_t last = pattern.size();
    while (last > first && !isPlaceholder(pattern[last - 1]))
        --last;
    std::string_view prefix = pattern.substr(0, first);
    std::string_view body = pattern.substr(first, last - first);
    std::string_view suffix = pattern.substr(last);

    const size_t dot = body.find('.');
    const bool hasDot = dot != std::string_view::npos;
    std::string_view intPat = hasDot ? body.substr(0, dot) : body;
    std::string_view fracPat = hasDot ? body.substr(dot + 1) : std::string_view{};
    std::string fracPlaces;
    for (char c : fracPat)
        if (c == '#' || c == '0') fracPlaces.push_back(c);
    const int decimals = static_cast<int>(fracPlaces.size());
    int minIntDigits = 0;
    {
        size_t z = intPat.find('0');
        if (z != std::string_view::npos)
            for (size_t i = z; i < intPat.size(); ++i)
                if (intPat[i] == '#' || intPat[i] == '0') ++minIntDigits;
    }

    std::string scaled = isZero ? std::string("0") : scaledRounded(d, decimals);
    // Split into integer and fraction digits.
    std::string intDigits, fracDigits;
    if (static_cast<int>(scaled.size()) <= decimals) {
        intDigits = "0";
        fracDigits = std::string(static_cast<size_t>(decimals) - scaled.size(), '0') + scaled;
    } else {
        intDigits = scaled.substr(0, scaled.size() - static_cast<size_t>(decimals));
        fracDigits = scaled.substr(scaled.size() - static_cast<size_t>(decimals));
    }
    const bool allZero = scaled == "0";

    // Optional fraction places drop their trailing zeros.
    int lastForced = -1;
    for (int i = 0; i < decimals; ++i)
        if (fracPlaces[static_cast<size_t>(i)] == '0') lastForced = i;
    while (static_cast<int>(fracDigits.size()) > lastForced + 1 && !fracDigits.empty() &&
           fracDigits.back() == '0')
        fracDigits.pop_back();

    if (intDigits == "0") intDigits.clear();
    if (static_cast<int>(intDigits.size()) < minIntDigits)
        intDigits.insert(0, static_cast<size_t>(minIntDigits) - intDigits.size(), '0');

    std::string out(prefix);
    if (d.negative && !allZero) out += '-';
    out += intDigits;
    if (hasDot) {
        out += '.';
        out += fracDigits;
    }
    out += suffix;
    return out;
}

} // namespace

double val(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    size_t start = i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    size_t numStart = i;
    size_t mantDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++mantDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++mantDigits;
        }
    }
    if (mantDigits == 0) return 0.0;
    if (mantDigits <= 15 && (i == text.size() || !isExponentMark(text[i]))) {
        // Up to 15 digits and no exponent: the digits as a whole number are exact, and so is 10^decimals,
        // so one correctly rounded division gives the very double the full conversion below gives.
        static constexpr double kPow10[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        long long whole = 0;
        int decimals = 0;
        bool afterPoint = false;
        for (size_t j = numStart; j < i; ++j) {
            if (text[j] == '.') {
                afterPoint = true;
                continue;
            }
            whole = whole * 10 + (text[j] - '0');
            if (afterPoint) ++decimals;
        }
        const double v = static_cast<double>(whole) / kPow10[decimals];
        return negative ? -v : v;
    }
    size_t numEnd = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0) numEnd = j;
    }
    (void)start;
    std::string num(text.substr(numStart, numEnd - numStart));
    for (char& c : num)
        if (c == 'd' || c == 'D') c = 'e';
    if (!num.empty() && num[0] == '.') num.insert(0, "0");
    double v = 0.0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero; keep the sign.
        v = decimalMagnitude(num) < 0 ? 0.0 : HUGE_VAL;
    } else if (res.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -v : v;
}

std::string str(double x) {
    if (x == std::floor(x) && std::fabs(x) < 1e15) {
        // A whole number below 10^15 has at most 15 digits: it prints as itself (gear numbers, RPMs).
        if (x == 0) return " 0";
        char buf[24];
        buf[0] = x < 0 ? '-' : ' ';
        const auto r = std::to_chars(buf + 1, buf + sizeof buf, std::llabs(static_cast<long long>(x)));
        return std::string(buf, r.ptr);
    }
    return strImpl(x, 15, 15);
}
std::string str(float x) {
    return strImpl(x, 7, 7);
}

std::string plain(double x) {
    return trimLeft(str(x));
}
std::string plain(float x) {
    return trimLeft(str(x));
}

// Pattern formatting runs for every cell of every run table, so the common case works in fixed buffers
// without allocating; values too long for them take the general path above.
namespace {

struct PatternShape {
    std::string_view prefix, suffix;
    bool hasDot = false;
    int decimals = 0;     // digit places after the point
    int lastForced = -1;  // last '0' place after the point
    int minIntDigits = 0; // forced integer digits
};

PatternShape shapeOf(std::string_view pattern) {
    auto isPlaceholder = [](char c) { return c == '#' || c == '0' || c == '.'; };
    PatternShape sh;
    size_t first = 0;
    while (first < pattern.size() && !isPlaceholder(pattern[first]))
        ++first;
    size_t last = pattern.size();
    while (last > first && !isPlaceholder(pattern[last - 1]))
        --last;
    sh.prefix = pattern.substr(0, first);
    sh.suffix = pattern.substr(last);
    const std::string_view body = pattern.substr(first, last - first);
    const size_t dot = body.find('.');
    sh.hasDot = dot != std::string_view::npos;
    const std::string_view intPat = sh.hasDot ? body.substr(0, dot) : body;
    if (sh.hasDot) {
        for (char c : body.substr(dot + 1)) {
            if (c == '0') sh.lastForced = sh.decimals;
            if (c == '#' || c == '0') ++sh.decimals;
        }
    }
    const size_t z = intPat.find('0');
    if (z != std::string_view::npos)
        for (size_t i = z; i < intPat.size(); ++i)
            if (intPat[i] == '#' || intPat[i] == '0') ++sh.minIntDigits;
    return sh;
}

// Patterns with a few decimals (every trace cell but the whole ones) skip the shortest-digits road when
// it cannot matter: the shortest decimal form of x lies within half an ulp of x, so below 2^31 it and the
// computed |x| x 10^decimals are less than 1e-6 apart, and both round the same way unless that product
// sits within 1e-6 of a half. Writes the rounded digits and returns true, or returns false for the long way.
template <typename T> bool fixedDecimals(T x, const PatternShape& sh, char* kept, int& k) {
    if constexpr (!std::is_same_v<T, double>) {
        return false;
    } else {
        static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        if (!sh.hasDot || sh.decimals > 9 || sh.minIntDigits > 20 || sh.prefix.size() + sh.suffix.size() > 32)
            return false;
        const double y = std::fabs(x) * kPow10[sh.decimals];
        if (!(y < 2147483648.0)) return false;
        const double whole = std::floor(y);
        const double frac = y - whole; // exact below 2^52
        if (std::fabs(frac - 0.5) <= 1e-6) return false;
        const auto r = static_cast<long long>(whole) + (frac > 0.5 ? 1 : 0);
        k = static_cast<int>(std::to_chars(kept, kept + 24, r).ptr - kept);
        return true;
    }
}

template <typename T> std::string fmtFast(T x, std::string_view pattern) {
    if (!std::isfinite(x)) x = 0;
    const PatternShape sh = shapeOf(pattern);
    const double ax = std::fabs(static_cast<double>(x));
    // Single precision prints fewer digits than a large whole float holds, so only small floats qualify.
    constexpr double kWholeLimit = std::is_same_v<T, float> ? 4194304.0 : 1e15;
    if (!sh.hasDot && ax < kWholeLimit && sh.minIntDigits <= 20 &&
        sh.prefix.size() + sh.suffix.size() <= 32) {
        // Whole numbers: below 2^52 a value whose shortest form ends in .5 is exactly k + .5, so rounding
        // the exact value half away from zero gives the same digits as rounding its decimal form.
        double r = std::floor(ax);
        if (ax - r >= 0.5) r += 1;
        char out[96];
        int o = 0;
        for (char c : sh.prefix)
            out[o++] = c;
        if (x < 0 && r != 0) out[o++] = '-';
        char digits[24];
        int n = 0;
        if (r != 0)
            n = static_cast<int>(
                std::to_chars(digits, digits + sizeof digits, static_cast<long long>(r)).ptr - digits);
        for (int i = n; i < sh.minIntDigits; ++i)
            out[o++] = '0';
        for (int i = 0; i < n; ++i)
            out[o++] = digits[i];
        for (char c : sh.suffix)
            out[o++] = c;
        return std::string(out, static_cast<size_t>(o));
    }
    constexpr int kMax = 48;
    const bool negative = x < 0;
    // Rounded |x| x 10^decimals as digits, half away from zero: kept[lead..k), with one spare place in
    // front for a carry.
    char kept[kMax];
    int k = 0;
    if (!fixedDecimals(x, sh, kept, k)) {
        // Shortest decimal digits of |x| and the power of ten of the first one.
        char digits[kMax];
        int n = 0, exp10 = 0;
        if (x == 0) {
            digits[n++] = '0';
        } else {
            char buf[64];
            const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
            const char* p = buf;
            if (*p == '-') ++p;
            while (p < res.ptr && *p != 'e') {
                if (isDigit(*p)) digits[n++] = *p;
                ++p;
            }
            if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp10);
        }
        const int keep = x == 0 ? 0 : exp10 + 1 + sh.decimals; // digits kept before rounding
        if (keep > kMax - 2 || sh.decimals > 20 || sh.minIntDigits > 20 ||
            sh.prefix.size() + sh.suffix.size() > 32) {
            if (x == 0) return fmtDecimal(Decimal{"0", 0, false}, true, pattern);
            return fmtDecimal(toDecimal(x, 0), false, pattern);
        }
        bool roundUp = false;
        if (x == 0 || keep <= 0) {
            roundUp = x != 0 && keep == 0 && digits[0] >= '5';
            kept[k++] = '0';
        } else {
            for (; k < keep; ++k)
                kept[k] = k < n ? digits[k] : '0';
            roundUp = keep < n && digits[keep] >= '5';
        }
        if (roundUp) {
            int i = k - 1;
            while (i >= 0 && kept[i] == '9')
                kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                for (int j = k; j > 0; --j)
                    kept[j] = kept[j - 1];
                kept[0] = '1';
                ++k;
            }
        }
    }
    int lead = 0;
    while (lead < k - 1 && kept[lead] == '0')
        ++lead;
    const bool allZero = k - lead == 1 && kept[lead] == '0';
    const int len = k - lead;
    // Integer and fraction digits.
    const int fracLen = sh.decimals;
    const int intLen = len > fracLen ? len - fracLen : 0;
    char out[kMax * 2 + 64];
    int o = 0;
    for (char c : sh.prefix)
        out[o++] = c;
    if (negative && !allZero) out[o++] = '-';
    const bool intIsZero = intLen == 0 || (intLen == 1 && kept[lead] == '0');
    const int shownInt = intIsZero ? 0 : intLen;
    for (int i = shownInt; i < sh.minIntDigits; ++i)
        out[o++] = '0';
    for (int i = 0; i < shownInt; ++i)
        out[o++] = kept[lead + i];
    if (sh.hasDot) {
        out[o++] = '.';
        // Fraction digits, left-padded with zeros when the number is below 10^-decimals... of its length.
        char frac[kMax];
        int f = 0;
        for (int i = 0; i < fracLen - len; ++i)
            frac[f++] = '0';
        for (int i = std::max(0, len - fracLen); i < len; ++i)
            frac[f++] = kept[lead + i];
        while (f > sh.lastForced + 1 && f > 0 && frac[f - 1] == '0')
            --f;
        for (int i = 0; i < f; ++i)
            out[o++] = frac[i];
    }
    for (char c : sh.suffix)
        out[o++] = c;
    return std::string(out, static_cast<size_t>(o));
}

} // namespace

std::string fmt(double x, std::string_view pattern) {
    return fmtFast(x, pattern);
}

std::string fmt(float x, std::string_view pattern) {
    return fmtFast(x, pattern);
}

double Int(double x) {
    if (!std::isfinite(x)) return 0.0;
    return std::floor(x);
}

std::optional<int> wholeNumber(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const double f = std::floor(x);
    if (f < static_cast<double>(std::numeric_limits<int>::min()) ||
        f > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(f);
}

std::string left(std::string_view s, long n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string right(std::string_view s, long n) {
    if (n <= 0) return {};
    if (static_cast<size_t>(n) >= s.size()) return std::string(s);
    return std::string(s.substr(s.size() - static_cast<size_t>(n)));
}

std::string mid(std::string_view s, long start1, long n) {
    if (start1 < 1) start1 = 1;
    size_t from = static_cast<size_t>(start1 - 1);
    if (from >= s.size()) return {};
    if (n < 0) return std::string(s.substr(from));
    return std::string(s.substr(from, static_cast<size_t>(n)));
}

std::string trimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string trimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && (isBlank(s[n - 1]) || s[n - 1] == '\r' || s[n - 1] == '\n'))
        --n;
    return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) {
    return trimRight(trimLeft(s));
}

std::string toUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && toUpper(a) == toUpper(b);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool containsIgnoreCase(std::string_view haystack, std::string_view needle) {
    return toUpper(haystack).find(toUpper(needle)) != std::string::npos;
}

FreeFormatReader::FreeFormatReader(std::vector<std::string> lines) : m_lines(std::move(lines)) {
    for (auto& l : m_lines)
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n'))
            l.pop_back();
}

bool FreeFormatReader::atEnd() const {
    return m_line >= m_lines.size();
}

bool FreeFormatReader::nextField(std::string& out) {
    out.clear();
    if (atEnd()) return false;
    const std::string& line = m_lines[m_line];
    size_t i = m_pos;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i < line.size() && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) {
            out = line.substr(i + 1);
            i = line.size();
        } else {
            out = line.substr(i + 1, close - i - 1);
            i = close + 1;
        }
        while (i < line.size() && line[i] != ',')
            ++i;
    } else {
        size_t end = line.find(',', i);
        if (end == std::string::npos) end = line.size();
        out = trimRight(std::string_view(line).substr(i, end - i));
        i = end;
    }
    if (i < line.size() && line[i] == ',') ++i;
    if (i >= line.size()) {
        ++m_line;
        m_pos = 0;
    } else {
        m_pos = i;
    }
    return true;
}

bool FreeFormatReader::nextNumber(double& out) {
    std::string field;
    if (!nextField(field)) {
        out = 0.0;
        return false;
    }
    out = val(field);
    return true;
}

bool FreeFormatReader::nextLine(std::string& out) {
    out.clear();
    if (atEnd()) return false;
    out = m_lines[m_line].substr(std::min(m_pos, m_lines[m_line].size()));
    ++m_line;
    m_pos = 0;
    return true;
}

} // namespace lw::base
