/*
 * Turns the "p @section" references in help tags into manual page numbers from a section-to-page
 * record, or removes them. nextRef is the scanner that both pageRefSections and resolvePageRefs
 * loop on, each call resuming after the previous reference's end. The record is parsed from
 * "section,page" lines into ManualPages, and manualPagesLines writes it back in the map's sorted
 * section order.
 */
#include "spec/manual_pages.h"

#include <charconv>

#include "base/logical_path.h"
#include "base/text_io.h"

namespace lw::spec {

namespace {

// Used both to scan tags and to vet record names, so any recorded section can also be matched in a
// tag.
bool sectionChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

struct PageRef {
    size_t begin = 0;   // the "p"
    size_t idBegin = 0; // after the "@"
    size_t end = 0;     // after the section name
    std::string_view section;
};

// The next "p @section" at or after from, standing alone (after a blank, a parenthesis or the start).
std::optional<PageRef> nextRef(std::string_view tag, size_t from) {
    for (size_t at = tag.find("p @", from); at != std::string_view::npos; at = tag.find("p @", at + 1)) {
        // A "p @" inside a word, such as "up @x", is not a reference.
        if (at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '(') continue;
        size_t end = at + 3;
        while (end < tag.size() && sectionChar(tag[end]))
            ++end;
        // A "p @" with no section characters after it is skipped.
        if (end == at + 3) continue;
        return PageRef{at, at + 3, end, tag.substr(at + 3, end - at - 3)};
    }
    return std::nullopt;
}

} // namespace

std::optional<int> ManualPages::page(std::string_view section) const {
    const auto it = m_pages.find(section);
    if (it == m_pages.end()) return std::nullopt;
    return it->second;
}

ManualPages parseManualPages(const std::vector<std::string>& lines) {
    ManualPages pages;
    for (const auto& line : lines) {
        const size_t comma = line.find(',');
        // The first comma splits the line, so a section never holds a comma; a line starting with
        // a comma has no section.
        if (comma == std::string::npos || comma == 0) continue;
        int page = 0;
        const char* first = line.data() + comma + 1;
        const char* last = line.data() + line.size();
        const auto [ptr, ec] = std::from_chars(first, last, page);
        // from_chars must consume the rest of the line, so "12 " or "12a" is skipped, as are 0 and
        // negative pages.
        if (ec != std::errc() || ptr != last || page < 1) continue;
        const std::string section = line.substr(0, comma);
        bool plain = true;
        for (char c : section)
            plain = plain && sectionChar(c);
        // A section listed twice keeps the page of its last line.
        if (plain) pages.set(section, page);
    }
    return pages;
}

std::vector<std::string> manualPagesLines(const ManualPages& pages) {
    std::vector<std::string> lines;
    for (const auto& [section, page] : pages.all())
        lines.push_back(section + "," + std::to_string(page));
    return lines;
}

std::filesystem::path manualPagesPath(const std::filesystem::path& programFolder) {
    return base::resolve(programFolder, "\\TEXT\\MANPAGES.TXT");
}

ManualPages readManualPages(const std::filesystem::path& programFolder) {
    const auto lines = base::readLines(manualPagesPath(programFolder));
    // No record means every reference in a tag is removed.
    return lines ? parseManualPages(*lines) : ManualPages{};
}

std::vector<std::string> pageRefSections(std::string_view tag) {
    std::vector<std::string> sections;
    for (auto ref = nextRef(tag, 0); ref; ref = nextRef(tag, ref->end))
        sections.emplace_back(ref->section);
    return sections;
}

std::string resolvePageRefs(std::string_view tag, const ManualPages& pages) {
    std::string out;
    size_t done = 0;
    for (auto ref = nextRef(tag, 0); ref; ref = nextRef(tag, ref->end)) {
        if (const auto page = pages.page(ref->section)) {
            // Keeps the text through "p " and puts the page where "@section" was: "(p @intro)"
            // with intro on page 12 becomes "(p 12)".
            out.append(tag.substr(done, ref->idBegin - 1 - done));
            out.append(std::to_string(*page));
            done = ref->end;
            continue;
        }
        size_t begin = ref->begin;
        size_t end = ref->end;
        // Parentheses go only when both enclose the reference, and never reach back into text
        // already copied.
        if (begin > done && tag[begin - 1] == '(' && end < tag.size() && tag[end] == ')') {
            --begin;
            ++end;
        }
        // Blanks before a dropped reference go too: "Text.  (p @x)" with x unknown becomes
        // "Text.".
        while (begin > done && tag[begin - 1] == ' ')
            --begin;
        out.append(tag.substr(done, begin - done));
        done = end;
    }
    out.append(tag.substr(done));
    return out;
}

} // namespace lw::spec
