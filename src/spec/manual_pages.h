// Page references of help tags. A tag names the section of the user's manual that explains its spec as
// "(p @section)"; the build records the page each section starts on in \TEXT\MANPAGES.TXT, and the tag
// shows that page. Without the record (or for a section it lacks) the reference is left out, so a user
// never sees a section name or a page that belongs to another manual.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::spec {

class ManualPages {
public:
    void set(const std::string& section, int page) { m_pages[section] = page; }
    std::optional<int> page(std::string_view section) const;
    const std::map<std::string, int, std::less<>>& all() const { return m_pages; }
    bool empty() const { return m_pages.empty(); }

private:
    std::map<std::string, int, std::less<>> m_pages;
};

// The record's lines: "section,page", one a line; lines that are not of that form are skipped.
ManualPages parseManualPages(const std::vector<std::string>& lines);
std::vector<std::string> manualPagesLines(const ManualPages& pages);

std::filesystem::path manualPagesPath(const std::filesystem::path& programFolder);
// Empty when the program folder has no record.
ManualPages readManualPages(const std::filesystem::path& programFolder);

// The sections a tag refers to, in order.
std::vector<std::string> pageRefSections(std::string_view tag);

// The tag with each "@section" replaced by its page; a reference to an unknown section is removed with
// its parentheses and the blanks before it.
std::string resolvePageRefs(std::string_view tag, const ManualPages& pages);

} // namespace lw::spec
