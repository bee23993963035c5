/*
 * Builds the text export of a results table or of the graph data: the items offered, the lines to
 * write, the file text and a short preview. exportLines is the core: it turns the selected item
 * indexes into columns, then writes either one line per column with its values running across or,
 * when rows is set, a headings line followed by one line per data row. Fields are padded to 14
 * characters or, comma-separated, each carries a leading comma that stripOne trims from the line's
 * edges. Options round-trip through five integers in the order headings, comma, graph data, rows,
 * all.
 */
#include "results/text_export.h"

#include <algorithm>

#include "base/text_number.h"
#include "results/graph_channels.h"

namespace lw::results {

namespace {

// Headings are cut to 13 characters before padding to this width, so at least one blank always
// follows a heading.
constexpr size_t kField = 14;

std::string padRight(std::string s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::string valueField(const std::string& value, const ExportOptions& o) {
    // In comma mode each value brings its own leading comma, so a joined line starts with one that
    // stripOne removes.
    if (o.commaSeparated) return "," + base::trim(value);
    // A value as wide as the field still needs a blank after it, or it runs into the next one.
    return value.size() >= kField ? value + " " : padRight(value, kField);
}

// Table cells, with the first column as numbers when no headings say what it is.
std::string tableValue(const ExportData& d, size_t row, int column, const ExportOptions& o) {
    const auto& r = d.table[row];
    std::string v =
        column >= 0 && static_cast<size_t>(column) < r.size() ? r[static_cast<size_t>(column)] : "";
    // Without headings the first column is written as a number, and a cell that reads as 0 is
    // written as 1.
    if (column == 0 && !o.headings) {
        const double x = base::val(v);
        v = x == 0 ? "1" : base::trim(base::str(x));
    }
    return v;
}

// Graph column c of row r; a table cut short gives 0.
double graphValue(const ExportData& d, size_t r, int c) {
    return r < d.graphRows.size() ? d.graphRows[r][static_cast<size_t>(c)] : 0.0;
}

// The leading comma is stripped only in row mode; the trailing one always, which removes the comma
// that row-mode headings end with.
std::string stripOne(std::string line, bool leading) {
    if (leading && !line.empty() && line.front() == ',') line.erase(0, 1);
    if (!line.empty() && line.back() == ',') line.pop_back();
    return line;
}

} // namespace

ExportOptions exportOptionsFrom(const std::array<int, 5>& s) {
    return {s[0] != 0, s[1] != 0, s[2] != 0, s[3] != 0, s[4] != 0};
}

std::array<int, 5> storedExportOptions(const ExportOptions& o) {
    return {o.headings ? 1 : 0, o.commaSeparated ? 1 : 0, o.graphData ? 1 : 0, o.rows ? 1 : 0, o.all ? 1 : 0};
}

std::vector<std::string> exportItems(const ExportOptions& o, const ExportData& data) {
    std::vector<std::string> items;
    if (o.graphData) {
        // Item i of the graph list is graph column i + 1, column 0 being the time that exportLines
        // always writes first.
        for (int c = 1; c <= kGraphChannels; ++c)
            items.push_back(channelListText(c));
    } else if (!data.table.empty()) {
        items = data.table[0];
    }
    return items;
}

std::string exportCountLine(int selected, bool graphData) {
    return base::str(static_cast<double>(selected)) + " Data Types Selected" +
           (graphData ? " (plus Time)" : "");
}

std::string exportGraphValue(double v) {
    std::string s = base::trim(base::fmt(v, "##########.####"));
    // A zero that formats to a bare point or to nothing is written as "0.".
    if (s == "." || s.empty()) s = "0.";
    return s;
}

std::string exportHeadingField(const std::string& text, const ExportOptions& o) {
    // When the text has no comma, find returns npos and substr keeps the whole text.
    std::string h = text.substr(0, text.find(','));
    if (o.commaSeparated) return base::trim(h) + (o.rows ? "," : "");
    h = padRight(base::left(h, 13), kField);
    // Inner blanks become "_" so a reader splitting at blanks keeps "Eng RPM" as one heading.
    for (size_t i = 1; i + 1 < h.size(); ++i)
        if (h[i] == ' ' && h[i + 1] != ' ') h[i] = '_';
    return h;
}

std::vector<std::string> exportLines(const ExportOptions& o, const std::vector<int>& selected,
                                     const ExportData& data) {
    const std::vector<std::string> items = exportItems(o, data);
    // Columns written: graph data always starts with time (column 0).
    struct Column {
        std::string heading;
        int column;
    };
    std::vector<Column> columns;
    if (o.graphData) columns.push_back({"Time", 0});
    // Indexes outside the item list are skipped; a repeated index writes its column twice.
    for (int i : selected)
        if (i >= 0 && static_cast<size_t>(i) < items.size())
            columns.push_back({items[static_cast<size_t>(i)], o.graphData ? i + 1 : i});
    // Time alone is no export: nothing chosen writes nothing.
    if (columns.size() == (o.graphData ? 1u : 0u)) return {};

    // Data rows: the table's rows below its headings, the graph table's rows 1..N.
    const size_t firstRow = 1;
    // Data starts at row 1 in both modes, so row 0 of the graph rows is never written either.
    const size_t endRow = o.graphData ? data.graphRows.size() : data.table.size();
    auto value = [&](size_t row, int column) {
        return o.graphData ? exportGraphValue(graphValue(data, row, column))
                           : tableValue(data, row, column, o);
    };

    std::vector<std::string> lines;
    if (!o.rows) {
        for (const Column& c : columns) {
            std::string line = o.headings ? exportHeadingField(c.heading, o) : std::string();
            for (size_t r = firstRow; r < endRow; ++r)
                line += valueField(value(r, c.column), o);
            // Trimming first removes the fixed-width padding at the line's end, so the trailing
            // comma check sees the last character that matters.
            lines.push_back(stripOne(base::trim(line), false));
        }
        return lines;
    }
    if (o.headings) {
        std::string line;
        for (const Column& c : columns)
            line += exportHeadingField(c.heading, o);
        // Row mode strips the leading comma too, which only comma mode produces.
        lines.push_back(stripOne(line, true));
    }
    for (size_t r = firstRow; r < endRow; ++r) {
        std::string line;
        for (const Column& c : columns)
            line += valueField(value(r, c.column), o);
        lines.push_back(stripOne(line, true));
    }
    return lines;
}

std::string exportFileText(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::string exportPreview(const ExportOptions& o, const std::vector<std::string>& lines) {
    std::string out;
    int types = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Preview lines are joined by a carriage return alone, each cut to 34 characters.
        if (!out.empty()) out += '\r';
        out += base::left(lines[i], 34);
        if (!o.rows) {
            const bool timeLine = o.graphData && i == 0;
            // The line is added before the count is checked, so column mode shows up to nine
            // data-type lines plus the time line; row mode has no limit.
            if (!timeLine && ++types > 8) break;
        }
    }
    return out;
}

bool exportNeedsRpmQuestion(const ExportOptions& o, const std::vector<int>& selected) {
    return !o.graphData && std::find(selected.begin(), selected.end(), 0) == selected.end();
}

} // namespace lw::results
