// The Engine menu's 14-row power-curve table: RPM, torque (ft-lbs) and HP as text cells, stored with
// vehicle and engine files.
#pragma once

#include <array>
#include <string>

namespace lw::spec {

constexpr int kCurveRows = 14;

struct PowerCurveTable {
    enum Column { kRpm = 0, kTorque = 1, kHp = 2 };
    std::array<std::array<std::string, 3>, kCurveRows> rows;

    const std::string& cell(int row, int column) const {
        return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    void setCell(int row, int column, std::string text) {
        rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(text);
    }
    void clear() {
        for (auto& r : rows)
            for (auto& c : r) c.clear();
    }
    bool operator==(const PowerCurveTable&) const = default;
};

} // namespace lw::spec
