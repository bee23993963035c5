/*
 * Formats a run's results as text. Patterns pick two or three decimals for times, each trace row's
 * values are written into its text cells, and the time slip's marks are built from the run's mark
 * slots or found in the trace. The single-line summary is built last, from single-precision copies
 * of its values.
 */
#include "sim/run_results.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"

namespace lw::sim {

using base::fmt;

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
    return base::str(static_cast<double>(gear));
}

// Only the last character of the new gear's text is kept, so a two-digit new gear shows only its
// last digit.
std::string shiftLabel(int oldGear, int newGear) {
    const std::string to = base::str(static_cast<double>(newGear));
    return base::str(static_cast<double>(oldGear)) + "-" + to.substr(to.size() - 1);
}

void formatTraceCells(TraceRow& row, const TraceFormat& format, bool tiresSpinning) {
    const auto& v = row.values;
    auto& t = row.text;
    t[kColTime] = fmt(v[kColTime], timePattern(format.extraDecimals));
    t[kColMph] = fmt(v[kColMph], mphPattern(format.extraDecimals));
    t[kColAccelG] = fmt(v[kColAccelG], "#####.00");
    if (tiresSpinning) t[kColAccelG] += "S";
    // With feetInMiles set, feet are divided by 5280 and shown with two decimals.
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
    // timeSlipMarks uses only rows with written set.
    row.written = true;
}

std::vector<MarkResult> timeSlipMarks(const RunResult& run) {
    std::vector<MarkResult> marks;
    // A code of 0 or less gives an empty list, with no finish line. A positive code is used as the
    // last trace row and is capped at kTraceLastRow.
    if (run.code <= 0) return marks;
    const RunSummary& s = run.summary;
    const int last = std::min(run.code, kTraceLastRow);
    std::array<MarkResult, 4> slots = s.marks;
    // A race length of 1320 ft, for example, gets 60, 660, 330 and 1000. A length of 5280 gets
    // 660, 2640, 1320 and 5280, and that last slot is dropped below because it equals the race
    // length.
    if (std::all_of(slots.begin(), slots.end(), [](const MarkResult& m) { return m.distanceFt <= 0; })) {
        // The run left its slots empty: the standard slots of this race length.
        const double l = s.raceLengthFt;
        const std::array<double, 4> d = l > 26399   ? std::array<double, 4>{10560, 15840, 11880, 21120}
                                        : l > 10000 ? std::array<double, 4>{1320, 5280, 2640, 10560}
                                        : l >= 5280 ? std::array<double, 4>{660, 2640, 1320, 5280}
                                        : l >= 2640 ? std::array<double, 4>{330, 1320, 660, 2640}
                                                    : std::array<double, 4>{60, 660, 330, 1000};
        for (size_t i = 0; i < 4; ++i)
            slots[i].distanceFt = d[i];
    }
    for (const MarkResult& slot : slots) {
        // Slots at or beyond the race length are skipped, since the finish is appended after the
        // sort.
        if (slot.distanceFt <= 0 || slot.distanceFt >= s.raceLengthFt - 1e-6) continue;
        MarkResult m = slot;
        // An unreached slot takes its time and MPH from the first written trace row whose feet lie
        // within 0.01 of the slot's distance. A slot still unmatched is left out.
        if (!m.reached) {
            for (int r = 1; r <= last; ++r) {
                const TraceRow& row = run.trace.rows[static_cast<size_t>(r)];
                if (row.written && std::fabs(row.values[kColFeet] - slot.distanceFt) < 0.01) {
                    m.timeS = row.values[kColTime];
                    m.mph = row.values[kColMph];
                    m.reached = true;
                    break;
                }
            }
        }
        if (m.reached) marks.push_back(m);
    }
    std::sort(marks.begin(), marks.end(),
              [](const MarkResult& a, const MarkResult& b) { return a.distanceFt < b.distanceFt; });
    // The finish line is always last, after the sort, and is always marked reached.
    marks.push_back(MarkResult{s.raceLengthFt, s.etS, s.mph, true});
    return marks;
}

std::string summaryLine(const std::string& etText, double mph, const std::string& sixtyFtText,
                        double raceLengthFt, double densityAltitudeFt, double dryDensityAltitudeFt) {
    // The history keeps MPH, race length and altitudes in single precision; the line is built from those.
    const float mphF = static_cast<float>(mph);
    const float lengthF = static_cast<float>(raceLengthFt);
    const float densF = static_cast<float>(densityAltitudeFt);
    const float dryF = static_cast<float>(dryDensityAltitudeFt);
    // base::Int is applied to the float altitudes, so the altitudes show as whole numbers.
    return "ET: " + etText + "    MPH: " + fmt(mphF, "####.00") + "    60 ft: " + sixtyFtText +
           "    Ft:" + base::str(lengthF) + "    Dens Alt: " + base::str(base::Int(densF)) +
           "    Dry Dens Alt:" + base::str(base::Int(dryF));
}

} // namespace lw::sim
