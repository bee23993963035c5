// The weather station's four calibration factors, kept in the program folder's \WethrCal.KVN (a title
// line, then one factor a line) and applied to the station's readings.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace lw::weather {

struct StationCalibration {
    std::string title; // free text; the calibration calculator writes the saving date there
    std::array<double, 4> factors{};
    bool read = false; // false: the file was missing or unreadable and every factor is 0
};

// Reads \WethrCal.KVN under the program folder. A missing factor line repeats the factor before it (0
// right after the title).
StationCalibration readStationCalibration(const std::filesystem::path& programFolder);

} // namespace lw::weather
