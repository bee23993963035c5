/*
 * Builds two plain texts from a finished run. The time slip walks the run's slip marks and adds
 * the special timer, vehicle, conditions and altitudes. The run table lays the trace headings and
 * rows out in right-aligned columns. Both texts go through the local padding helpers and base::fmt
 * patterns. When the run's summary asks for extra decimals, times get three decimals and speeds
 * two, instead of two and one.
 */
#include "results/time_slip.h"

#include <algorithm>

#include "base/text_number.h"
#include "results/results_view.h"
#include "spec/catalogue.h"

namespace lw::results {

namespace {

using base::fmt;

// A string already at or over width w is returned whole, never cut, so an overlong field pushes
// the rest of its line to the right.
std::string padLeft(const std::string& s, size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
std::string padRight(const std::string& s, size_t w) {
    return s.size() >= w ? s : s + std::string(w - s.size(), ' ');
}

} // namespace

// The comparisons are exact, so only these five distances get names; any other, such as 1000, goes
// through the pattern to read "1000 ft".
std::string markName(double ft) {
    if (ft == 660) return "1/8 mile";
    if (ft == 1320) return "1/4 mile";
    if (ft == 2640) return "1/2 mile";
    if (ft == 5280) return "1 mile";
    if (ft == 10560) return "2 miles";
    return fmt(ft, "####0") + " ft";
}

std::string timeSlipText(const std::string& vehicleName, const sim::RunResult& run,
                         const sim::WeatherResult& w, const spec::SpecTable& specs) {
    const sim::RunSummary& sum = run.summary;
    const char* tp = sum.extraDecimals ? "##0.000" : "##0.00";
    const char* mp = sum.extraDecimals ? "##0.00" : "##0.0";
    std::string text = "Launchwise time slip: " + vehicleName + "\n\n";
    for (const auto& m : sim::timeSlipMarks(run)) {
        // At the mark whose distance equals the race length, the speed printed is the summary's
        // mph rather than the mark's own.
        text += "  " + padRight(markName(m.distanceFt), 10) + padLeft(fmt(m.timeS, tp), 8);
        // The short marks (60 and 330 ft) carry no speed.
        if (m.distanceFt >= 600)
            text += "  @ " + padLeft(fmt(m.distanceFt == sum.raceLengthFt ? sum.mph : m.mph, mp), 6) + " MPH";
        text += "\n";
    }
    // The timer line appears only when the summary has a special timer, with that timer's
    // definition in parentheses.
    if (sum.hasSpecialTimer)
        text += "  Timer     " + padLeft(fmt(sum.specialTimerS, tp), 8) + "  (" + sum.specialTimerDefinition +
                ")\n";
    text += "\nVehicle:    " + fmt(sum.weightLb, "####0") + " lb, " + fmt(sum.peakHp, "####0") + " HP at " +
            fmt(sum.rpmAtPeakHp, "####0") + " RPM, " + (sum.converter ? "torque converter" : "clutch") + "\n";
    // Barometer and temperature are copied as the spec table holds them, unformatted, while the
    // correction factor is formatted to three decimals.
    text += "Conditions: " + specs.get(spec::kBarometer) + " inHg, " + specs.get(spec::kAirTemperature) +
            " F, correction factor " + fmt(w.correctionFactor, "0.000") + "\n";
    text += "Altitudes:  density " + fmt(w.densityAltitudeFt, "####0") + " ft, dry density " +
            fmt(w.dryDensityAltitudeFt, "####0") + " ft, pressure " + fmt(w.pressureAltitudeFt, "####0") +
            " ft, dry pressure " + fmt(w.dryPressureAltitudeFt, "####0") + " ft\n";
    return text;
}

// Column 0 is 5 characters wide and every other column 9; since padLeft never truncates, a wider
// cell shifts the rest of its row.
std::string runTableText(const sim::RunResult& run, int raceLengthCode) {
    auto width = [](int column) { return column == 0 ? size_t{5} : size_t{9}; };
    std::string text;
    const auto headings = traceHeadings(raceLengthCode);
    for (int c = 0; c < sim::kTraceColumns; ++c)
        text += padLeft(headings[static_cast<size_t>(c)], width(c));
    text += "\n";
    // Data rows run from 1 to the run's code, capped at kTraceLastRow; a code of 0 or below prints
    // the headings alone.
    const int last = std::min(run.code, sim::kTraceLastRow);
    for (int row = 1; row <= last; ++row) {
        for (int c = 0; c < sim::kTraceColumns; ++c)
            text += padLeft(run.trace.cell(row, c), width(c));
        text += "\n";
    }
    return text;
}

} // namespace lw::results
