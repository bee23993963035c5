/*
 * Reads and writes the baseline table as free-format text: a count field, then count + 2 rows of
 * nine numbers each. parseBaselineTable keeps going past non-numeric fields, counting them as
 * errors while still storing their value. formatBaselineTable writes the count and the rows back
 * as comma-separated CR-LF lines. readBaselineTable parses the file baseplot.kvn, resolved against
 * the program folder.
 */
#include "app/baseline_table.h"

#include "app/config_fields.h"
#include "files/logical_path.h"
#include "files/text_io.h"
#include "spec/text_number.h"

namespace lw::app {

// The table is reset first, so a short input leaves only the rows read so far. A count outside
// -2..kMaxBaselineRows returns one extra error with no rows. A count of 3 reads 5 rows, 45 fields
// in all. Running out of fields in the middle of a row drops that row and returns the errors
// counted so far.
int parseBaselineTable(std::string_view bytes, BaselineTable& table) {
    table = BaselineTable{};
    spec::FreeFormatReader r(splitFileLines(bytes));
    int errors = 0;
    std::string field;
    auto number = [&](double& out) {
        if (!r.nextField(field)) return false;
        // A blank field is not counted as an error.
        if (!spec::trim(field).empty() && !isNumberText(field)) ++errors;
        out = spec::val(field);
        return true;
    };
    double n = 0;
    if (!number(n)) return errors;
    if (n < -2 || n > kMaxBaselineRows) return errors + 1;
    table.count = static_cast<int>(spec::Int(n));
    const int rows = table.count + 2;
    for (int i = 0; i < rows; ++i) {
        std::array<double, 9> row{};
        for (auto& v : row)
            if (!number(v)) return errors;
        table.rows.push_back(row);
    }
    return errors;
}

std::string formatBaselineTable(const BaselineTable& table) {
    std::vector<std::string> lines{spec::str(static_cast<double>(table.count))};
    for (const auto& row : table.rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += (i ? "," : "") + spec::str(row[i]);
        lines.push_back(line);
    }
    return files::joinCrLf(lines);
}

std::filesystem::path baselinePath(const std::filesystem::path& programFolder) {
    return files::resolve(programFolder, "baseplot.kvn");
}

int readBaselineTable(const std::filesystem::path& programFolder, BaselineTable& table) {
    auto bytes = files::readBytes(baselinePath(programFolder));
    // A missing file reports zero errors and leaves the table untouched.
    if (!bytes) return 0;
    return parseBaselineTable(*bytes, table);
}

} // namespace lw::app
