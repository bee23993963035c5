// The one table of every input spec: 482 text cells in ten menus, cell (m, s) at base(m) + s. Values are
// text at rest; numeric users read them with the lenient value of the text-number conventions.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/text_number.h"

namespace lw::spec {

constexpr int kCellCount = 482;
constexpr int kMenuCount = 10;

// Menu numbers as the rest of the program cites them.
constexpr int kMenuEngine = 1;
constexpr int kMenuTransmission = 2;
constexpr int kMenuVehicle = 3;
constexpr int kMenuTires = 4;
constexpr int kMenuDriving = 5;
constexpr int kMenuConditions = 6;
constexpr int kMenuMatch = 7;
constexpr int kMenuThrottleStop = 8;
constexpr int kMenuDialIn = 9;
constexpr int kMenuChain = 10;
// Screen number of Engine Details in help and instant help; never a menu number.
constexpr int kScreenEngineDetails = 11;

// Base of menu m (1..10); base(11) is the cell count, so count(m) = base(m + 1) - base(m).
constexpr int base(int menu) {
    constexpr std::array<int, 11> kBases{0, 45, 145, 173, 197, 237, 277, 297, 340, 380, 482};
    return (menu >= 1 && menu <= 11) ? kBases[static_cast<size_t>(menu - 1)] : -1;
}
constexpr int count(int menu) {
    return (menu >= 1 && menu <= kMenuCount) ? base(menu + 1) - base(menu) : 0;
}
constexpr int cellIndex(int menu, int specNo) {
    return base(menu) + specNo;
}
constexpr bool validCell(int menu, int specNo) {
    return menu >= 1 && menu <= kMenuCount && specNo >= 0 && specNo < count(menu);
}

// Menu name used in help titles and messages ("" for the chain ranges); 11 gives "Engine Details".
std::string_view menuName(int menuOrScreen);

// A cell as m:s.
struct CellRef {
    int menu = 0;
    int spec = 0;
    constexpr int index() const { return cellIndex(menu, spec); }
};

// True for list specs (value = item index as text), false for text specs.
bool isListSpec(int globalIndex);
inline bool isListSpec(int menu, int specNo) {
    return validCell(menu, specNo) && isListSpec(cellIndex(menu, specNo));
}

class SpecTable {
public:
    const std::string& at(int globalIndex) const;
    void setAt(int globalIndex, std::string text);

    const std::string& get(int menu, int specNo) const { return at(cellIndex(menu, specNo)); }
    const std::string& get(CellRef c) const { return at(c.index()); }
    void set(int menu, int specNo, std::string text) { setAt(cellIndex(menu, specNo), std::move(text)); }
    void set(CellRef c, std::string text) { setAt(c.index(), std::move(text)); }

    // Lenient numeric value of a cell (a text that is not a number reads as 0).
    double value(int menu, int specNo) const { return base::val(get(menu, specNo)); }
    double value(CellRef c) const { return base::val(get(c)); }

    void clear();
    const std::array<std::string, kCellCount>& cells() const { return m_cells; }

    bool operator==(const SpecTable&) const = default;

private:
    std::array<std::string, kCellCount> m_cells;
};

} // namespace lw::spec
