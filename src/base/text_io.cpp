#include "base/text_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <unistd.h>

namespace lw::base {

std::optional<std::string> readBytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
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

bool writeFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error,
                     Durability durability) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return fail("The folder " + dir.string() + " does not exist.");
    if (std::filesystem::is_directory(path, ec)) return fail(path.string() + " is a folder.");

    static thread_local std::mt19937_64 rng{std::random_device{}()};
    std::filesystem::path tmp =
        dir / ("." + path.filename().string() + ".tmp" + std::to_string(rng() % 1000000000ULL));
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return fail("Cannot write " + tmp.string() + ": " + std::strerror(errno));
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    if (durability == Durability::Synced) ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::string why = std::strerror(errno);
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

} // namespace lw::base
