/*
 * Implements the spec table's lookups: menu names by number, the list-spec flags and
 * bounds-checked cell access. The list flags are built once, on first use, into an array indexed
 * by global cell number from per-menu spec numbers. Reads outside 0 to 481 give a shared empty
 * text, and writes there are dropped, so callers can pass any computed index without a check of
 * their own.
 */
#include "spec/spec_table.h"

#include <algorithm>
#include <initializer_list>

namespace lw::spec {

namespace {

// One flag per cell, true where the cell holds a list item index rather than free text; cellIndex
// maps (menu, spec) to base(menu) + spec, so transmission spec 30 lands at 45 + 30 = 75.
struct ListFlags {
    std::array<bool, kCellCount> flags{};
    ListFlags() {
        auto mark = [this](int menu, std::initializer_list<int> specs) {
            for (int s : specs) flags[static_cast<size_t>(cellIndex(menu, s))] = true;
        };
        mark(kMenuEngine, {0, 6, 15, 17, 19, 27});
        mark(kMenuTransmission, {0, 1, 10, 11, 19, 20, 21, 22, 23, 30, 31, 32, 33, 61});
        mark(kMenuVehicle, {2, 3, 4, 5, 6, 11, 12});
        mark(kMenuTires, {0, 3, 6});
        mark(kMenuDriving, {0, 6, 7, 8, 9});
        mark(kMenuConditions, {0, 6, 7, 9, 11, 14, 15, 17, 18, 22});
        mark(kMenuMatch, {0, 5, 6});
        mark(kMenuThrottleStop, {5, 14, 15, 18, 25});
        mark(kMenuDialIn, {5, 14, 15, 18, 25});
        mark(kMenuChain, {0, 1, 7, 8, 14, 15, 21, 22, 28, 29, 35, 36, 42, 43, 49, 50, 56, 57, 63, 64, 70});
    }
};

// Function-local static: the flags are built on the first call, and every later call returns the
// same table.
const ListFlags& listFlags() {
    static const ListFlags flags;
    return flags;
}

// Lets at() return a reference even for an index outside the table.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

} // namespace

// Menu 10 (the chain ranges) and any unlisted number fall to the default and give an empty name.
std::string_view menuName(int menuOrScreen) {
    switch (menuOrScreen) {
    case 1: return "Engine";
    case 2: return "Transmission";
    case 3: return "Vehicle";
    case 4: return "Wheels/Tires";
    case 5: return "Driving";
    case 6: return "Calculate Performance Conditions";
    case 7: return "Match Veh Perf";
    case 8: return "Throttle Stop";
    case 9: return "Dial In";
    case 11: return "Engine Details";
    default: return "";
    }
}

bool isListSpec(int globalIndex) {
    if (globalIndex < 0 || globalIndex >= kCellCount) return false;
    return listFlags().flags[static_cast<size_t>(globalIndex)];
}

// An out-of-range index gives the empty text instead of failing, so value() on it reads as 0.
const std::string& SpecTable::at(int globalIndex) const {
    if (globalIndex < 0 || globalIndex >= kCellCount) return emptyText();
    return m_cells[static_cast<size_t>(globalIndex)];
}

void SpecTable::setAt(int globalIndex, std::string text) {
    if (globalIndex < 0 || globalIndex >= kCellCount) return;
    m_cells[static_cast<size_t>(globalIndex)] = std::move(text);
}

void SpecTable::clear() {
    for (auto& c : m_cells) c.clear();
}

} // namespace lw::spec
