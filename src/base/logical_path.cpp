/*
 * Turns a backslash or slash path into the names it contains, then walks them down from a root
 * folder. At each step it uses an existing entry's own spelling when one matches ignoring case. A
 * name with no match is added as written, so the path stays usable for creating files.
 */
#include "base/logical_path.h"

#include "base/text_number.h"

namespace lw::base {

std::vector<std::string> logicalComponents(std::string_view logical) {
    std::vector<std::string> parts;
    std::string cur;
    auto flush = [&] {
        // Empty, "." and ".." names are dropped instead of followed. For example,
        // "\LWPFiles\..\EXAMPLES\" gives {"LWPFiles", "EXAMPLES"}.
        if (!cur.empty() && cur != "." && cur != "..") parts.push_back(cur);
        cur.clear();
    };
    for (char c : logical) {
        if (c == '\\' || c == '/')
            flush();
        else
            cur.push_back(c);
    }
    flush();
    return parts;
}

std::filesystem::path findIgnoringCase(const std::filesystem::path& dir, std::string_view name) {
    std::error_code ec;
#ifdef _WIN32
    // Windows finds a name in any letter case, so only the folder's own entries tell how it is spelled.
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return {};
    std::filesystem::path found;
    for (const auto& entry : it) {
        const std::string entryName = entry.path().filename().string();
        if (entryName == name) return entry.path();
        // The loop keeps going after a case-insensitive match, because a later exact match still
        // takes its place.
        if (found.empty() && base::equalsIgnoreCase(entryName, name)) found = entry.path();
    }
    return found;
#else
    // A direct existence check finds an exact spelling without listing the folder. Listing happens
    // only when that check fails.
    if (std::filesystem::exists(dir / std::string(name), ec)) return dir / std::string(name);
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return {};
    for (const auto& entry : it) {
        if (base::equalsIgnoreCase(entry.path().filename().string(), name)) return entry.path();
    }
    return {};
#endif
}

std::filesystem::path resolve(const std::filesystem::path& root, std::string_view logical) {
    std::filesystem::path current = root;
    for (const auto& part : logicalComponents(logical)) {
        std::filesystem::path found = findIgnoringCase(current, part);
        // Once a name is missing, the later folders do not exist either, so every following name
        // is also added as given.
        current = found.empty() ? current / part : found;
    }
    return current;
}

} // namespace lw::base
