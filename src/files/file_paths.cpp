/*
 * Splits stored paths at either separator, rewrites paths in backslash form, builds display names
 * relative to the library folder and maps stored vehicle paths onto the current data root. The
 * unnamed helpers find the last '\' or '/', so paths written on either system split the same way.
 * displayName and mapStoredVehiclePath both anchor on libraryFolder. mapStoredVehiclePath falls
 * back to the untitled vehicle when nothing else applies.
 */
#include "files/file_paths.h"

#include "base/logical_path.h"
#include "base/text_number.h"

namespace lw::files {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Scans backwards and gives the index of the last separator, or npos when there is none; "a\b/c"
// gives 3.
size_t lastSeparator(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i)
        if (isSeparator(path[i - 1])) return i - 1;
    return std::string_view::npos;
}

bool isWindowsDrivePath(std::string_view s) {
    return s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

} // namespace

std::string folderPart(std::string_view path) {
    size_t p = lastSeparator(path);
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p));
}

std::string fileNamePart(std::string_view path) {
    size_t p = lastSeparator(path);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string baseNamePart(std::string_view path) {
    std::string name = fileNamePart(path);
    size_t dot = name.find('.');
    // "STOCK35.VEH" gives "STOCK35"; "ABCDEFGHIJ", having no dot, gives its first 8 characters.
    return dot == std::string::npos ? base::left(name, 8) : name.substr(0, dot);
}

std::string parentFolderPart(std::string_view path) {
    size_t last = lastSeparator(path);
    if (last == std::string_view::npos) return {};
    // Takes the last component of everything before the last separator, so "X\EXAMPLES\STOCK35"
    // gives "EXAMPLES".
    return fileNamePart(path.substr(0, last));
}

std::string toStoredForm(const std::filesystem::path& path) {
    std::string s = path.string();
    // Runs only where the native separator is '/'; elsewhere the string is returned unchanged.
    if (std::filesystem::path::preferred_separator == '/')
        for (char& c : s)
            if (c == '/') c = '\\';
    return s;
}

std::filesystem::path libraryFolder(const std::filesystem::path& dataRoot) {
    return base::resolve(dataRoot, "LWPFiles");
}

std::string displayName(const std::filesystem::path& dataRoot, const std::filesystem::path& vehiclePath) {
#ifdef _WIN32
    // Windows names are one whatever their letter case, and the display name is upper case anyway.
    const std::filesystem::path lib(base::toUpper(libraryFolder(dataRoot).lexically_normal().string()));
    const std::filesystem::path p(base::toUpper(vehiclePath.lexically_normal().string()));
#else
    const std::filesystem::path lib = libraryFolder(dataRoot).lexically_normal();
    const std::filesystem::path p = vehiclePath.lexically_normal();
#endif
    std::filesystem::path rel = p.lexically_relative(lib);
    // An empty result means no relative path exists, "." means the library folder itself, and a
    // leading ".." means the path lies outside it.
    bool inside = !rel.empty() && rel != "." && *rel.begin() != "..";
    if (!inside) return base::toUpper(p.filename().string());
    std::string out;
    for (const auto& part : rel) {
        if (!out.empty()) out += '\\';
        out += part.string();
    }
    return base::toUpper(out);
}

std::string parentFolderName(const std::filesystem::path& vehiclePath) {
    return parentFolderPart(toStoredForm(vehiclePath.lexically_normal()));
}

std::filesystem::path untitledVehiclePath(const std::filesystem::path& dataRoot) {
    return base::resolve(dataRoot, "LWPFiles\\My-Cars\\Untitled");
}

std::filesystem::path mapStoredVehiclePath(std::string_view stored, const std::filesystem::path& dataRoot) {
    std::string text = base::trim(stored);
    if (text.empty()) return untitledVehiclePath(dataRoot);
    const bool nativeAbsolute = text[0] == '/';
    std::error_code ec;
    // An existing path that starts with '/' is kept before any search for LWPFiles.
    if (nativeAbsolute && std::filesystem::exists(text, ec))
        return std::filesystem::path(text).lexically_normal();

    // Re-root at the first LWPFiles component; what follows is joined component by component, so a
    // stored ".." cannot climb out of the library.
    std::vector<std::string> parts;
    {
        std::string cur;
        // Consecutive separators give empty parts, and a trailing separator gives an empty last
        // part.
        for (char c : text) {
            if (isSeparator(c)) {
                parts.push_back(cur);
                cur.clear();
            } else {
                cur.push_back(c);
            }
        }
        parts.push_back(cur);
    }
    // The bound skips an LWPFiles that is the last part, since nothing would follow it.
    // "C:\Old\LWPFiles\EXAMPLES\STOCK35" resolves "EXAMPLES\STOCK35\" under the library.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (!base::equalsIgnoreCase(parts[i], "LWPFiles")) continue;
        std::string rest;
        for (size_t j = i + 1; j < parts.size(); ++j)
            rest += parts[j] + "\\";
        // When the rest has no logical components, the search ends at this first match instead of
        // trying a later LWPFiles.
        if (base::logicalComponents(rest).empty()) break;
        return base::resolve(libraryFolder(dataRoot), rest);
    }
    if (nativeAbsolute && !isWindowsDrivePath(text)) return std::filesystem::path(text).lexically_normal();
    return untitledVehiclePath(dataRoot);
}

bool isSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Characters below 32 and DEL are rejected along with the separators and ':'.
        if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) return false;
    }
    return true;
}

} // namespace lw::files
