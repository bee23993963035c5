/*
 * Finds the folders of the program's delivered data from where the running executable lies.
 * executablePath asks the operating system for its own path. dataFoldersFor turns that path into a
 * folder list, either from a list file beside the executable or from one installed folder.
 * deliveredDataFolders chains the two.
 */
#include "app/data_location.h"

#include <string>
#include <system_error>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif defined(__APPLE__)
#include <cstdint>
#include <mach-o/dyld.h>
#endif

#include "base/build_info.h"
#include "base/text_io.h"

namespace lw::app {

namespace {

// Paths in the list file are UTF-8 whatever the system's narrow encoding.
std::filesystem::path fromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace

std::filesystem::path executablePath() {
#if defined(_WIN32)
    std::wstring buffer(MAX_PATH, L'\0');
    // A result equal to the buffer size means the path was cut short, so the buffer doubles, up to
    // six tries. A zero result, or still no fit after six tries, gives an empty path.
    for (int tries = 0; tries < 6; ++tries) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
    return {};
#elif defined(__APPLE__)
    std::uint32_t size = 0;
    // The first call, with a size of 0, only reports the size needed. The second call fills the
    // buffer, and the resize then drops everything from the first null onwards.
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) return {};
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    std::error_code ec;
    std::filesystem::path path = std::filesystem::canonical(buffer, ec);
    // If resolving links fails, the unresolved path is returned rather than nothing.
    return ec ? std::filesystem::path(buffer) : path;
#else
    // Linux; the link is absolute and already free of symbolic links.
    std::error_code ec;
    // An unreadable link gives an empty path, which dataFoldersFor turns into no folders.
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
#endif
}

std::vector<std::filesystem::path> dataFoldersFor(const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> folders;
    if (executable.empty()) return folders;
    const std::filesystem::path beside = executable.parent_path();
    std::error_code ec;

    const std::filesystem::path locator = beside / base::kDataLocatorName;
    // When the list file exists, it alone decides the folders. The installed folder is not tried,
    // even if the file cannot be read or names nothing.
    if (std::filesystem::is_regular_file(locator, ec)) {
        if (auto lines = base::readLines(locator)) {
            for (const std::string& line : *lines) {
                if (line.empty() || line[0] == '#') continue;
                const std::filesystem::path folder = fromUtf8(line);
                // Relative lines count from the executable's folder; "../data" beside bin/x, for
                // example, becomes the data folder next to bin.
                folders.push_back((folder.is_absolute() ? folder : beside / folder).lexically_normal());
            }
        }
        return folders;
    }

    // The screens program is installed in a folder of its own (libexec), so its data lies elsewhere.
    const char* fromFolder = executable.filename() == fromUtf8(base::kScreensProgramName)
                                 ? base::kDataFromScreensProgram
                                 : base::kDataFromExecutable;
    const std::filesystem::path installed = (beside / fromUtf8(fromFolder)).lexically_normal();
    // The installed folder is added only if it exists as a directory.
    if (std::filesystem::is_directory(installed, ec)) folders.push_back(installed);
    return folders;
}

std::vector<std::filesystem::path> deliveredDataFolders() {
    return dataFoldersFor(executablePath());
}

} // namespace lw::app
