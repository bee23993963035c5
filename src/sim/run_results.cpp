#include "sim/run_results.h"

#include "spec/text_number.h"

namespace lw::sim {

using spec::fmt;

const char* timePattern(bool extraDecimals) {
    return extraDecimals ? "#####.000" : "#####.00";
}
const char* mphPattern(bool extraDecimals) {
    return extraDecimals ? "#####.00" : "#####.0";
}
const char* shortTimePattern(bool extraDecimals) {
    return extraDecimals ? "####.000" : "####.00";
}

std::string gearText(int gear) {
    return spec::str(static_cast<double>(gear));
}

std::string shiftLabel(int oldGear, int newGear) {
    const std::string to = spec::str(static_cast<double>(newGear));
    return spec::str(static_cast<double>(oldGear)) + "-" + to.substr(to.size() - 1);
}

void formatTraceCells(TraceRow& row, const TraceFormat& format, bool tiresSpinning) {
    const auto& v = row.values;
    auto& t = row.text;
    t[kColTime] = fmt(v[kColTime], timePattern(format.extraDecimals));
    t[kColMph] = fmt(v[kColMph], mphPattern(format.extraDecimals));
    t[kColAccelG] = fmt(v[kColAccelG], "#####.00");
    if (tiresSpinning) t[kColAccelG] += "S";
    t[kColFeet] = format.feetInMiles ? fmt(v[kColFeet] / 5280.0, "#####.00") : fmt(v[kColFeet], "####0");
    t[kColClutchRpm] = fmt(v[kColClutchRpm], "####0");
    t[kColEngineRpm] = fmt(v[kColEngineRpm], "####0");
    t[kColTorqueMult] = fmt(v[kColTorqueMult], "#####.00");
    t[kColClutchSlip] = fmt(v[kColClutchSlip], "####0");
    t[kColEngineHp] = fmt(v[kColEngineHp], "####0");
    t[kColThrottle] = fmt(v[kColThrottle], "####0");
    t[kColTireSlip] = fmt(v[kColTireSlip], "####0");
    t[kColTractionWt] = fmt(v[kColTractionWt], "#####.0");
    t[kColSteeringWt] = fmt(v[kColSteeringWt], "#####.0");
    row.written = true;
}

std::string summaryLine(const std::string& etText, double mph, const std::string& sixtyFtText,
                        double raceLengthFt, double densityAltitudeFt, double dryDensityAltitudeFt) {
    // The history keeps MPH, race length and altitudes in single precision; the line is built from those.
    const float mphF = static_cast<float>(mph);
    const float lengthF = static_cast<float>(raceLengthFt);
    const float densF = static_cast<float>(densityAltitudeFt);
    const float dryF = static_cast<float>(dryDensityAltitudeFt);
    return "ET: " + etText + "    MPH: " + fmt(mphF, "####.00") + "    60 ft: " + sixtyFtText +
           "    Ft:" + spec::str(lengthF) + "    Dens Alt: " + spec::str(spec::Int(densF)) +
           "    Dry Dens Alt:" + spec::str(spec::Int(dryF));
}

} // namespace lw::sim
