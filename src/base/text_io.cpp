/*
 * Reads and writes the program's text files. Reading goes through readRegularFile, with readBytes
 * and readLines as shortcuts that give no reason and no size limit; splitLines accepts LF or CR
 * LF, and joinCrLf writes CR LF. writeFileAtomic writes into a dot-prefixed, randomly numbered
 * temporary file beside the target and renames it over the target, and isTemporaryFileName
 * recognises that name form so removeStaleTemporaryFiles can delete leftovers of an interrupted
 * write.
 */
#include "base/text_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "base/os.h"

namespace lw::base {

std::optional<std::string> readFile(const std::filesystem::path& path, std::string* why,
                                    std::uintmax_t maxBytes) {
    return readRegularFile(path, maxBytes, why);
}

std::optional<std::string> readBytes(const std::filesystem::path& path) {
    return readFile(path, nullptr);
}

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path) {
    auto bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    return splitLines(*bytes);
}

// Example: "a\r\nb\n\nc" gives "a", "b", "", "c". A final LF adds no empty line, empty input gives
// no lines, and a CR not before an LF or the end stays in the line.
std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : bytes) {
        if (c == '\n') {
            if (!current.empty() && current.back() == '\r') current.pop_back();
            lines.push_back(std::move(current));
            // A moved-from string is in an unspecified state, so it is cleared before reuse.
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

// Every line is followed by CR LF, so a non-empty result ends in CR LF and an empty vector gives
// an empty string.
std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

void treatFileSizeLimitAsWriteError() {
    ignoreFileSizeSignal();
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
    // A folder at the target name is refused before anything is written rather than failing later
    // at the rename.
    if (std::filesystem::is_directory(path, ec)) return fail(path.string() + " is a folder.");

    // thread_local gives each thread its own generator, seeded once, so threads share no generator
    // state.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    // The name isTemporaryFileName knows, so that a file left by a killed program is cleared at the next
    // start.
    std::filesystem::path tmp =
        dir / ("." + path.filename().string() + ".tmp" + std::to_string(rng() % 1000000000ULL));
    std::FILE* f = openForWriting(tmp);
    if (!f) return fail("Cannot write " + tmp.string() + ": " + std::strerror(errno));
    if (failedAtOpen) *failedAtOpen = false;
    // The first error is the one that says why (a later close only repeats it, or says nothing).
    int firstErrno = 0;
    auto check = [&](bool ok) {
        // EIO stands in when the failing call left errno at 0, so a failure never reports success;
        // errno is reset just below for this test.
        if (!ok && firstErrno == 0) firstErrno = errno != 0 ? errno : EIO;
    };
    errno = 0;
    check(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    check(std::fflush(f) == 0);
    if (durability == Durability::Synced) check(syncToDisk(f));
    // fclose runs even after an earlier failure so the stream is released before the temporary
    // file is removed.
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
    // The shortest accepted name is seven characters, like ".a.tmp1": tmp < 2 requires a name
    // between the dot and ".tmp", and tmp + 4 == size rejects a name with no digits.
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
    // increment(ec) reports an iteration error instead of throwing, and the loop then stops with
    // the count so far.
    for (auto end = std::filesystem::recursive_directory_iterator(); it != end; it.increment(ec)) {
        if (ec) break;
        const auto& entry = *it;
        std::error_code fe;
        if (!entry.is_regular_file(fe) || !isTemporaryFileName(entry.path().filename().string())) continue;
        const auto written = entry.last_write_time(fe);
        // A file whose time cannot be read, or younger than minAge, is left in place; now comes
        // from the file clock so both times compare directly.
        if (fe || now - written < minAge) continue;
        if (std::filesystem::remove(entry.path(), fe)) ++removed;
    }
    return removed;
}

} // namespace lw::base
