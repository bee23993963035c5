// Vehicles for the run tests, described cell by cell the way the spec menus store them.
#pragma once

#include <initializer_list>
#include <utility>

#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::test {

namespace detail {

// Writes each (cell index, text) pair into one menu of the table. Cells not listed are not
// touched, which lets streetCarAutomatic change only a few cells of the manual car.
inline void setAll(spec::SpecTable& t, int menu, std::initializer_list<std::pair<int, const char*>> cells) {
    for (const auto& [s, text] : cells)
        t.set(menu, s, text);
}

} // namespace detail

// A 3500 lb V8 street car with a four-speed manual, program launch, 14-inch rollout, quarter mile.
inline spec::SpecTable streetCarManual() {
    // Starts from a default table, so any cell not set below keeps the table's own default.
    spec::SpecTable t;
    detail::setAll(t, spec::kMenuEngine,
                   {{0, "0"},
                    {1, "350"},
                    {4, "350"},
                    {5, "5200"},
                    {6, "0"},
                    {16, "0"},
                    {17, "0"},
                    {19, "0"},
                    {27, "0"}});
    // Cells 12 to 17 hold the gear ratios, which the shift tests overwrite by these indices. 2.88,
    // 1.91, 1.33 and 1.0 followed by two zeros give four forward gears, hence three shifts and a
    // run that ends in gear 4.
    detail::setAll(
        t, spec::kMenuTransmission,
        {{0, "0"}, {11, "0"}, {12, "2.88"}, {13, "1.91"}, {14, "1.33"}, {15, "1.0"}, {16, "0"}, {17, "0"}});
    detail::setAll(t, spec::kMenuVehicle,
                   {{0, "3500"},
                    {1, "3.55"},
                    {2, "0"},
                    {3, "0"},
                    {4, "0"},
                    {6, "0"},
                    {7, "46"},
                    {8, "20"},
                    {9, "108"},
                    {10, "60"},
                    {11, "0"},
                    {13, "21"},
                    {14, "0.40"},
                    {15, "0.3"},
                    {16, "0.3"},
                    {17, "52"}});
    detail::setAll(t, spec::kMenuTires,
                   {{0, "0"}, {4, "45"}, {5, "26"}, {6, "1"}, {7, "9"}, {8, "100"}, {9, "0"}});
    // Cells 10 to 14 hold one shift RPM per shift, all 5800 here. The shift tests expect each
    // shift row at exactly this RPM and overwrite these cells to try other shift points.
    detail::setAll(t, spec::kMenuDriving,
                   {{0, "0"},
                    {1, "3500"},
                    {2, "3000"},
                    {3, "40"},
                    {4, "70"},
                    {5, "0.3"},
                    {6, "0"},
                    {7, "1"},
                    {8, "0"},
                    {9, "1"},
                    {10, "5800"},
                    {11, "5800"},
                    {12, "5800"},
                    {13, "5800"},
                    {14, "5800"}});
    detail::setAll(t, spec::kMenuConditions,
                   {{0, "1"},
                    {1, "29.92"},
                    {2, "60"},
                    {3, "0"},
                    {4, "0"},
                    {5, "0"},
                    {6, "0"},
                    {7, "0"},
                    {8, "5000"},
                    {9, "0"},
                    {10, "0"},
                    {11, "2"},
                    {15, "0"},
                    {17, "0"},
                    {39, "NONE"}});
    // Returned by value, so each test gets its own copy and can change cells freely.
    return t;
}

// The same car with a three-speed automatic (torque converter) and a program launch.
inline spec::SpecTable streetCarAutomatic() {
    // Built from the manual car, so the engine, vehicle, tires and conditions cells stay identical
    // and only the transmission and driving cells below differ.
    spec::SpecTable t = streetCarManual();
    // Ratios 2.48, 1.48 and 1.0 followed by 0 leave three forward gears. Cells 16 and 17 keep the
    // manual car's zeros.
    detail::setAll(
        t, spec::kMenuTransmission,
        {{0, "3"}, {5, "190"}, {6, "2.0"}, {7, "3"}, {12, "2.48"}, {13, "1.48"}, {14, "1.0"}, {15, "0"}});
    // Driving cells 10 to 14 are not listed, so the automatic keeps the manual car's 5800 shift
    // RPMs.
    detail::setAll(t, spec::kMenuDriving, {{0, "0"}, {1, "2000"}, {2, "0"}, {9, "1"}});
    return t;
}

} // namespace lw::test
