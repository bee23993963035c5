// The baseline graph table baseplot.kvn: a count n and n + 2 rows of nine numbers, read at start-up.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lw::files {

struct BaselineTable {
    int count = 0; // n as stored; rows holds n + 2 rows when the file was complete
    std::vector<std::array<double, 9>> rows;
    bool operator==(const BaselineTable&) const = default;
};

// A count beyond this is taken as a damaged file rather than a reason to reserve memory.
inline constexpr int kMaxBaselineRows = 100000;

// Parses free-format numbers (commas or line ends between them). Rows the file does not finish are left
// out. Returns the number of read errors.
[[nodiscard]] int parseBaselineTable(std::string_view bytes, BaselineTable& table);
std::string formatBaselineTable(const BaselineTable& table);

std::filesystem::path baselinePath(const std::filesystem::path& programFolder);
// A missing file leaves the table empty (no error).
[[nodiscard]] int readBaselineTable(const std::filesystem::path& programFolder, BaselineTable& table);

} // namespace lw::files
