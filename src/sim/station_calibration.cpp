/*
 * Reads the weather calibration file: the first line is the title and the following lines fill the
 * factors in order. Factors past the file's end repeat the last value read, or 0 if there was
 * none. A missing or empty file leaves read false.
 */
#include "sim/station_calibration.h"

#include "files/logical_path.h"
#include "files/text_io.h"
#include "spec/text_number.h"

namespace lw::sim {

StationCalibration readStationCalibration(const std::filesystem::path& programFolder) {
    StationCalibration c;
    const auto lines = files::readLines(files::resolve(programFolder, "\\WethrCal.KVN"));
    if (!lines || lines->empty()) return c;
    c.title = (*lines)[0];
    double last = 0;
    for (size_t i = 0; i < c.factors.size(); ++i) {
        if (i + 1 < lines->size()) last = spec::val((*lines)[i + 1]);
        c.factors[i] = last;
    }
    c.read = true;
    return c;
}

} // namespace lw::sim
