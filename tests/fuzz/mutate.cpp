/*
 * Produces damaged copies of seed files for the fuzz harness from a small seeded random generator,
 * so one generator state always yields the same damaged text and the same list of what was done to
 * it. mutate applies one to four random mutations in a row through mutateOnce. Each mutation is
 * described in the caller's applied list. Many mutations find their targets through two scanners
 * over the current text: linesOf splits it at LF bytes and numbersOf finds number-like tokens. Any
 * mutation that finds nothing to act on falls back to truncating the text.
 */
#include "fuzz/mutate.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lw::fuzz {

// Each call first advances m_state by a fixed constant and then scrambles that new state with
// xor-shifts and multiplications, so the output depends only on how many calls came before.
uint64_t Rng::next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// n must be above zero: a zero n would be a division by zero in the remainder.
size_t Rng::below(size_t n) {
    return static_cast<size_t>(next() % n);
}

// Seeds a throwaway generator from a and b combined, discards its first output and returns its
// second, so the same pair always gives the same seed.
uint64_t mixSeed(uint64_t a, uint64_t b) {
    Rng r(a ^ (b * 0x9E3779B97F4A7C15ULL));
    r.next();
    return r.next();
}

// Each byte goes in unsigned, so the result does not depend on whether char is signed; an empty
// string returns the starting constant unchanged.
uint64_t hashText(const std::string& s) {
    uint64_t h = 1469598103934665603ULL; // FNV-1a
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

namespace {

// Values that have broken readers and models before: out of int range, out of double range, not finite,
// signed zero, locale forms, half-numbers and empties.
const std::array<std::string_view, 48> kNumbers = {"1e38",
                                                   "-1e38",
                                                   "1E+38",
                                                   "1e308",
                                                   "-1e308",
                                                   "1.7976931348623157e308",
                                                   "1e309",
                                                   "-1e309",
                                                   "1E-400",
                                                   "4.9e-324",
                                                   "2.2250738585072014e-308",
                                                   "1e-308",
                                                   "NaN",
                                                   "nan",
                                                   "inf",
                                                   "-inf",
                                                   "Infinity",
                                                   "-0",
                                                   "0",
                                                   "-1",
                                                   "1",
                                                   "2",
                                                   "-2147483648",
                                                   "2147483648",
                                                   "-2.1e9",
                                                   "4294967296",
                                                   "9223372036854775808",
                                                   "65535",
                                                   "1e9",
                                                   "-3200",
                                                   "3,200",
                                                   "3.200,5",
                                                   "14,5",
                                                   ".",
                                                   "-",
                                                   ".e5",
                                                   "1e",
                                                   "0x10",
                                                   "999999999999999999999",
                                                   "1d300",
                                                   "1D-300",
                                                   " ",
                                                   "",
                                                   "1e-5",
                                                   "-.5",
                                                   "100000",
                                                   "0.0000001",
                                                   "+5"};

// Each entry is inserted whole, as one piece, by the non-UTF-8 mutation.
const std::array<std::string_view, 12> kBadBytes = {
    "\xC3\x28",         "\xFF\xFE", "\xE9",         "\xC0\xAF", "\x80", "\xED\xA0\x80",
    "\xF4\x90\x80\x80", "\xFE",     "\xEF\xBB\xBF", "\x1A",     "\x7F", "\xF0\x9F\x98"};

// Spans are half-open, so end - begin is the line's length with its break.
struct Line {
    size_t begin; // offset of the first byte
    size_t end;   // offset after the line's end (its line break included)
};

// Only LF ends a line: in CRLF text the CR stays inside the line, and text with CR breaks alone is
// one line. Empty text gives no lines, which is why the mutations check lines.empty() before
// picking one.
std::vector<Line> linesOf(const std::string& s) {
    std::vector<Line> out;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') {
            out.push_back({start, i + 1});
            start = i + 1;
        }
    }
    if (start < s.size()) out.push_back({start, s.size()});
    return out;
}

struct Token {
    size_t begin;
    size_t length;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Tokens come back in ascending order and never overlap. For example, "x-12.5e+3y" gives one token
// at offset 1 of length 8. "1e" gives only "1", because an exponent is taken only when a digit
// follows. "3,200" gives "3" and "200". A lone "." or "-" has no digits and is skipped one byte at
// a time.
std::vector<Token> numbersOf(const std::string& s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        const size_t start = i;
        if ((s[i] == '-' || s[i] == '+') && i + 1 < s.size() && (isDigit(s[i + 1]) || s[i + 1] == '.')) ++i;
        size_t digits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
        if (i < s.size() && s[i] == '.') {
            ++i;
            while (i < s.size() && isDigit(s[i])) {
                ++i;
                ++digits;
            }
        }
        if (digits > 0) {
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
                size_t j = i + 1;
                if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
                if (j < s.size() && isDigit(s[j])) {
                    while (j < s.size() && isDigit(s[j]))
                        ++j;
                    i = j;
                }
            }
            out.push_back({start, i - start});
        } else {
            i = start + 1;
        }
    }
    return out;
}

// A single CRLF anywhere makes the whole text count as CRLF; text with CR breaks alone gets LF.
std::string lineBreakOf(const std::string& s) {
    return s.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

std::string interestingNumber(Rng& rng) {
    if (rng.oneIn(16)) return std::string(65539, '9'); // a cell far longer than any screen shows
    if (rng.oneIn(16)) return "0." + std::string(400, '0') + "1";
    return std::string(kNumbers[rng.below(kNumbers.size())]);
}

// The length runs from 4096 to 74095 bytes. The third form uses printable ASCII only, codes 32 to
// 126.
std::string longText(Rng& rng) {
    const size_t n = 4096 + rng.below(70000);
    switch (rng.below(3)) {
    case 0:
        return std::string(n, '7');
    case 1:
        return std::string(n, 'A');
    default: {
        std::string t(n, ' ');
        for (auto& c : t)
            c = static_cast<char>(32 + rng.below(95));
        return t;
    }
    }
}

// One mutation; its description goes to applied.
void mutateOnce(std::string& s, Rng& rng, std::vector<std::string>& applied) {
    // The lines are taken once, before any change, and each case uses them only before it edits s,
    // so their offsets are still valid when used.
    const auto lines = linesOf(s);
    // The inclusive form can return s.size(), the position just past the end, for insertions; the
    // other form needs s to be non-empty.
    const auto pos = [&](bool inclusive) { return rng.below(s.size() + (inclusive ? 1 : 0)); };
    const auto pickLine = [&]() -> const Line& { return lines[rng.below(lines.size())]; };
    // Cases 8 to 10 share one body, so replacing a number is three times as likely as any other
    // single mutation.
    switch (rng.below(17)) {
    case 0: { // bit flips
        if (s.empty()) break;
        // Between 1 and 8 flips are made; two flips of the same bit cancel out.
        const size_t n = 1 + rng.below(8);
        for (size_t k = 0; k < n; ++k)
            s[pos(false)] ^= static_cast<char>(1u << rng.below(8));
        applied.push_back("flip " + std::to_string(n) + " bits");
        return;
    }
    case 1: { // random bytes inserted
        const size_t at = pos(true);
        std::string b(1 + rng.below(4), '\0');
        for (auto& c : b)
            c = static_cast<char>(rng.below(256));
        s.insert(at, b);
        applied.push_back("insert " + std::to_string(b.size()) + " bytes at " + std::to_string(at));
        return;
    }
    case 2: { // bytes deleted
        if (s.empty()) break;
        const size_t at = pos(false);
        // The count is clipped so the erase never runs past the end.
        const size_t n = std::min<size_t>(1 + rng.below(16), s.size() - at);
        s.erase(at, n);
        applied.push_back("delete " + std::to_string(n) + " bytes at " + std::to_string(at));
        return;
    }
    case 3: { // a byte range duplicated
        if (s.empty()) break;
        const size_t at = pos(false);
        const size_t n = std::min<size_t>(1 + rng.below(64), s.size() - at);
        const std::string piece = s.substr(at, n);
        // The copy goes either right after its source or at a position picked in the text before
        // the insertion.
        s.insert(rng.oneIn(2) ? at + n : pos(true), piece);
        applied.push_back("duplicate " + std::to_string(n) + " bytes from " + std::to_string(at));
        return;
    }
    case 4: { // truncated
        // The cut point can be 0, which empties the text, or s.size(), which leaves it unchanged.
        const size_t at = pos(true);
        s.resize(at);
        applied.push_back("truncate at " + std::to_string(at));
        return;
    }
    case 5: { // a line inserted
        const size_t at = lines.empty() ? 0 : pickLine().begin;
        std::string text = rng.oneIn(3) && !lines.empty()
                               ? std::string(s, pickLine().begin, pickLine().end - pickLine().begin)
                               : interestingNumber(rng) + lineBreakOf(s);
        s.insert(at, text);
        applied.push_back("insert a line at " + std::to_string(at));
        return;
    }
    case 6: { // a line deleted
        if (lines.empty()) break;
        // The span is copied before the erase, so it does not depend on the lines vector once s
        // has changed.
        const Line l = pickLine();
        s.erase(l.begin, l.end - l.begin);
        applied.push_back("delete the line at " + std::to_string(l.begin));
        return;
    }
    case 7: { // a line duplicated
        if (lines.empty()) break;
        const Line l = pickLine();
        // substr builds the copy before insert changes s.
        s.insert(l.end, s.substr(l.begin, l.end - l.begin));
        applied.push_back("duplicate the line at " + std::to_string(l.begin));
        return;
    }
    case 8:
    case 9:
    // The description shows a value longer than 24 characters only by its length.
    case 10: { // a number replaced by a hostile one (the commonest damage that still reads)
        const auto nums = numbersOf(s);
        if (nums.empty()) break;
        const Token t = nums[rng.below(nums.size())];
        const std::string v = interestingNumber(rng);
        s.replace(t.begin, t.length, v);
        applied.push_back("number at " + std::to_string(t.begin) +
                          " := " + (v.size() > 24 ? std::to_string(v.size()) + " chars" : "'" + v + "'"));
        return;
    }
    case 11: { // a number scaled far up or down, or negated
        const auto nums = numbersOf(s);
        if (nums.empty()) break;
        const Token t = nums[rng.below(nums.size())];
        static const char* kSuffix[] = {"e30", "e-30", "e300", "e-300", "e9", "e15"};
        if (rng.oneIn(3)) {
            // The minus is added even before an existing sign, so "-5" becomes "--5"; scaling
            // appends the suffix after the token, so "2.5" becomes "2.5e30" and "1e5" becomes
            // "1e5e30".
            s.insert(t.begin, "-");
            applied.push_back("negate the number at " + std::to_string(t.begin));
        } else {
            const char* suffix = kSuffix[rng.below(6)];
            s.insert(t.begin + t.length, suffix);
            applied.push_back(std::string("scale the number at ") + std::to_string(t.begin) + " by " +
                              suffix);
        }
        return;
    }
    case 12: { // a long line
        const std::string text = longText(rng);
        if (!lines.empty() && rng.oneIn(2)) {
            const Line l = pickLine();
            size_t end = l.end;
            // The trailing CR and LF are kept, so only the line's content is replaced and the line
            // count stays the same.
            while (end > l.begin && (s[end - 1] == '\n' || s[end - 1] == '\r'))
                --end;
            s.replace(l.begin, end - l.begin, text);
        } else {
            s.insert(lines.empty() ? 0 : pickLine().begin, text + lineBreakOf(s));
        }
        applied.push_back("long line of " + std::to_string(text.size()) + " chars");
        return;
    }
    case 13: { // NUL bytes
        const size_t n = 1 + rng.below(3);
        const size_t at = pos(true);
        s.insert(at, std::string(n, '\0'));
        applied.push_back("NUL at " + std::to_string(at));
        return;
    }
    case 14: { // line ends changed: all LF, all CR, a mix, or the last one dropped
        std::string out;
        const size_t how = rng.below(4);
        // Every trailing CR and LF is stripped, however many there are.
        if (how == 3) {
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            applied.push_back("no final line end");
            return;
        }
        for (size_t i = 0; i < s.size(); ++i) {
            // A CR that is not followed by LF is not a break here and is copied as it is.
            const bool crlf = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
            if (s[i] == '\n' || crlf) {
                const bool change = how != 2 || rng.oneIn(3);
                if (!change)
                    out += crlf ? "\r\n" : "\n";
                else
                    out += how == 0 ? "\n" : (how == 1 ? "\r" : (crlf ? "\n" : "\r\n"));
                if (crlf) ++i;
            } else {
                out += s[i];
            }
        }
        s = std::move(out);
        applied.push_back(how == 0 ? "LF line ends" : (how == 1 ? "CR line ends" : "mixed line ends"));
        return;
    }
    case 15: { // bytes that are not UTF-8
        const size_t at = pos(true);
        const std::string_view b = kBadBytes[rng.below(kBadBytes.size())];
        s.insert(at, b);
        applied.push_back("non-UTF-8 at " + std::to_string(at));
        return;
    }
    case 16: { // decimal commas: one number or all of them
        const bool all = rng.oneIn(3);
        const auto nums = numbersOf(s);
        if (nums.empty()) break;
        size_t changed = 0;
        const size_t only = rng.below(nums.size());
        for (size_t k = 0; k < nums.size(); ++k) {
            if (!all && k != only) continue;
            // Only points inside tokens change, and each replacement keeps the length, so the
            // offsets of later tokens stay valid within the loop.
            for (size_t i = nums[k].begin; i < nums[k].begin + nums[k].length; ++i)
                if (s[i] == '.') {
                    s[i] = ',';
                    ++changed;
                }
        }
        // No token held a decimal point, so the fallback truncation runs instead.
        if (changed == 0) break;
        applied.push_back(all ? "decimal commas everywhere" : "a decimal comma");
        return;
    }
    }
    // The chosen mutation did not apply (empty input, no number): cut the file instead.
    const size_t at = pos(true);
    s.resize(at);
    applied.push_back("truncate at " + std::to_string(at));
}

} // namespace

// applied is appended to, not cleared, so the caller receives one description per mutation in the
// order they were made.
std::string mutate(const std::string& seed, Rng& rng, std::vector<std::string>& applied) {
    std::string s = seed;
    // The count is 1 when oneIn(2) holds, and otherwise 1 plus a draw below 4, from 1 to 4.
    const size_t n = 1 + (rng.oneIn(2) ? 0 : rng.below(4));
    for (size_t k = 0; k < n; ++k)
        mutateOnce(s, rng, applied);
    return s;
}

} // namespace lw::fuzz
