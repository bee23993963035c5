/*
 * Reads the title and the four station calibration factors from \WethrCal.KVN, leaving every
 * factor at 0 and read false when the file gives no lines.
 */
#include "weather/station_calibration.h"

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"

namespace lw::weather {

StationCalibration readStationCalibration(const std::filesystem::path& programFolder) {
    StationCalibration c;
    const auto lines = base::readLines(base::resolve(programFolder, "\\WethrCal.KVN"));
    if (!lines || lines->empty()) return c;
    c.title = (*lines)[0];
    double last = 0;
    for (size_t i = 0; i < c.factors.size(); ++i) {
        if (i + 1 < lines->size()) last = base::val((*lines)[i + 1]);
        c.factors[i] = last;
    }
    c.read = true;
    return c;
}

} // namespace lw::weather
