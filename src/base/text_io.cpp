#include "base/text_io.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace lw::base {

std::optional<std::string> readFile(const std::filesystem::path& path, std::string* why,
                                    std::uintmax_t maxBytes) {
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // Non-blocking, so that opening a pipe nobody writes to returns at once; the type check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file (a pipe, a socket or a device)");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return fail("it is " + std::to_string(st.st_size) +
                    " bytes long, larger than any file of its kind (at most " + std::to_string(maxBytes) +
                    " bytes)");
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return fail(std::string("reading it failed: ") + std::strerror(errno));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read is no file of the program's.
        if (bytes.size() > maxBytes)
            return fail("it is larger than any file of its kind (at most " + std::to_string(maxBytes) +
                        " bytes)");
    }
    return bytes;
}

std::optional<std::string> readBytes(const std::filesystem::path& path) {
    return readFile(path, nullptr);
}

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path) {
    auto bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines;
    std::string current;
    const std::string& b = *bytes;
    for (size_t i = 0; i < b.size(); ++i) {
        char c = b[i];
        if (c == '\n') {
            if (!current.empty() && current.back() == '\r') current.pop_back();
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        if (current.back() == '\r') current.pop_back();
        lines.push_back(std::move(current));
    }
    return lines;
}

std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

void treatFileSizeLimitAsWriteError() {
    std::signal(SIGXFSZ, SIG_IGN);
}

bool writeFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error,
                     Durability durability, bool* failedAtOpen) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (failedAtOpen) *failedAtOpen = true; // until the temporary file is open
    if (!std::filesystem::is_directory(dir, ec))
        return fail("The folder " + dir.string() + " does not exist.");
    if (std::filesystem::is_directory(path, ec)) return fail(path.string() + " is a folder.");

    static thread_local std::mt19937_64 rng{std::random_device{}()};
    // The name isTemporaryFileName knows, so that a file left by a killed program is cleared at the next
    // start.
    std::filesystem::path tmp =
        dir / ("." + path.filename().string() + ".tmp" + std::to_string(rng() % 1000000000ULL));
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return fail("Cannot write " + tmp.string() + ": " + std::strerror(errno));
    if (failedAtOpen) *failedAtOpen = false;
    // The first error is the one that says why (a later close only repeats it, or says nothing).
    int firstErrno = 0;
    auto check = [&](bool ok) {
        if (!ok && firstErrno == 0) firstErrno = errno != 0 ? errno : EIO;
    };
    errno = 0;
    check(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    check(std::fflush(f) == 0);
    if (durability == Durability::Synced) check(::fsync(fileno(f)) == 0);
    check(std::fclose(f) == 0);
    if (firstErrno != 0) {
        std::string why = std::strerror(firstErrno);
        std::filesystem::remove(tmp, ec);
        return fail("Writing " + path.string() + " failed: " + why);
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return fail("Cannot replace " + path.string() + ": " + ec.message());
    }
    return true;
}

bool isTemporaryFileName(const std::string& name) {
    if (name.size() < 7 || name[0] != '.') return false;
    const size_t tmp = name.rfind(".tmp");
    if (tmp == std::string::npos || tmp < 2 || tmp + 4 == name.size()) return false;
    for (size_t i = tmp + 4; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

int removeStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds minAge) {
    int removed = 0;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec) return 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (auto end = std::filesystem::recursive_directory_iterator(); it != end; it.increment(ec)) {
        if (ec) break;
        const auto& entry = *it;
        std::error_code fe;
        if (!entry.is_regular_file(fe) || !isTemporaryFileName(entry.path().filename().string())) continue;
        const auto written = entry.last_write_time(fe);
        if (fe || now - written < minAge) continue;
        if (std::filesystem::remove(entry.path(), fe)) ++removed;
    }
    return removed;
}

} // namespace lw::base
