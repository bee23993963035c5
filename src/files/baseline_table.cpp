/*
 * Reads and writes the baseline table as free-format numbers. parseBaselineTable reads a count and
 * then count + 2 rows of nine numbers. formatBaselineTable writes the count on one line and each
 * row, comma-separated, on its own line. readBaselineTable passes the bytes of the file in the
 * program folder to the parser.
 */
#include "files/baseline_table.h"

#include <cmath>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "files/config_fields.h"

namespace lw::files {

int parseBaselineTable(std::string_view bytes, BaselineTable& table) {
    // The table is reset first, so a failed or short read never leaves rows from an earlier table
    // behind.
    table = BaselineTable{};
    base::FreeFormatReader r(splitFileLines(bytes));
    int errors = 0;
    std::string field;
    // Returns false only when the fields run out. A field that is not a number still returns true,
    // but it counts one error.
    auto number = [&](double& out) {
        if (!r.nextField(field)) return false;
        if (!base::trim(field).empty() && !isNumberText(field)) ++errors;
        out = base::val(field);
        // A number beyond a double would be written back as 0: a read error, kept as 0 at once.
        if (!std::isfinite(out)) {
            ++errors;
            out = 0;
        }
        return true;
    };
    double n = 0;
    if (!number(n)) return errors;
    // The count may run from -2 to kMaxBaselineRows. A count of -2 reads no rows, and a count of 3
    // reads 5 rows, which is 45 numbers.
    if (n < -2 || n > kMaxBaselineRows) return errors + 1;
    table.count = base::wholeNumber(n).value_or(0); // in range: checked above
    const int rows = table.count + 2;
    // A row cut short returns before push_back, so only whole rows are kept.
    for (int i = 0; i < rows; ++i) {
        std::array<double, 9> row{};
        for (auto& v : row)
            if (!number(v)) return errors;
        table.rows.push_back(row);
    }
    return errors;
}

std::string formatBaselineTable(const BaselineTable& table) {
    std::vector<std::string> lines{base::str(static_cast<double>(table.count))};
    for (const auto& row : table.rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += (i ? "," : "") + base::str(row[i]);
        lines.push_back(line);
    }
    return base::joinCrLf(lines);
}

std::filesystem::path baselinePath(const std::filesystem::path& programFolder) {
    return base::resolve(programFolder, "baseplot.kvn");
}

int readBaselineTable(const std::filesystem::path& programFolder, BaselineTable& table) {
    auto bytes = base::readBytes(baselinePath(programFolder));
    if (!bytes) return 0;
    return parseBaselineTable(*bytes, table);
}

} // namespace lw::files
