// The end of a run: the table's cells, the graph's distances and the summary.
#include "sim/run_stepper.h"

namespace lw::sim::run_detail {

// Finishes a run's outputs after the last step, whether it finished, stopped or ran out of steps.
// It tidies and formats each written trace row, puts the graph's early distances on the rollout
// zero, and copies weather, curve, marks and totals into the summary.
void Run::endOfRun() {
    RunSummary& s = m_res.summary;
    RunTrace& trace = m_res.trace;
    const TraceFormat format{m_params.extraDecimals, m_params.marks.feetInMiles};
    const int last = trace.lastRow;
    for (int i = 1; i <= last; ++i) {
        TraceRow& row = trace.rows[static_cast<size_t>(i)];
        // Rows the run never wrote hold no values and keep empty text.
        if (!row.written) continue;
        // A clutch output above the engine while accelerating shows as the engine RPM.
        if (row.values[kColAccelG] > 0 && row.values[kColClutchRpm] > row.values[kColEngineRpm])
            row.values[kColClutchRpm] = row.values[kColEngineRpm];
        // A caller that reads only the ET gets no formatting, except for the finish row's time,
        // from which the summary's ET is parsed below.
        if (!m_ctx.wholeTable) {
            if (i == last)
                row.text[kColTime] = base::fmt(row.values[kColTime], timePattern(format.extraDecimals));
            continue;
        }
        formatTraceCells(row, format, m_rows.spinning[static_cast<size_t>(i)]);
        // Rows before the rollout show their distance from the rollout point; in miles that is "0.00".
        if (format.feetInMiles && i < m_rows.rolloutRow)
            row.text[kColFeet] = base::fmt(row.values[kColFeet] / 5280, "0.00");
    }
    if (m_graph.on) {
        GraphSamples& gs = m_res.samples;
        // Clamped to 1..kGraphMaxRow: a count of 0 or 1 still reports row 1, and a full table
        // reports its last row.
        gs.lastRow = std::clamp(m_graph.count - 1, 1, kGraphMaxRow);
        // Distances taken before the rollout restart: bring them onto the same zero.
        if (m_params.rolloutFt > 0) {
            // From row 2 on, looks within the first 5 ft for the first distance that drops below
            // the one before; that drop is the rollout restart. Every sample before it from row 1
            // is shifted down by the rollout. Example: rollout 1 ft, rows 1..3 at 0.4, 0.9, 0.05
            // ft; rows 1 and 2 become -0.6 and -0.1.
            for (int i = 2; i < m_graph.count && i <= kGraphMaxRow; ++i) {
                const double d = gs.rows[static_cast<size_t>(i)][3];
                if (d > 5) break;
                if (d < gs.rows[static_cast<size_t>(i - 1)][3]) {
                    for (int j = 1; j < i; ++j)
                        gs.rows[static_cast<size_t>(j)][3] -= m_params.rolloutFt;
                    break;
                }
            }
        }
        // init() sized the samples to the whole table; this trims them to rows 0..lastRow.
        gs.rows.resize(static_cast<size_t>(gs.lastRow + 1));
    }

    s.resultCode = m_res.code;
    s.extraDecimals = m_params.extraDecimals;
    s.raceLengthFt = m_params.marks.raceLengthFt;
    s.graphSampleRate = m_params.marks.sampleRate;
    s.pressureAltitudeFt = m_prep.weather.pressureAltitudeFt;
    s.dryPressureAltitudeFt = m_prep.weather.dryPressureAltitudeFt;
    s.densityAltitudeFt = m_prep.weather.densityAltitudeFt;
    s.dryDensityAltitudeFt = m_prep.weather.dryDensityAltitudeFt;
    s.relativeAirDensity = m_prep.weather.relativeAirDensity;
    s.correctionFactor = m_prep.weather.correctionFactor;
    s.converter = m_params.device == LaunchDevice::Converter;
    s.weightLb = m_params.weightLb;
    s.weightText = m_params.weightText;
    s.peakHp = m_prep.curve.peakHp;
    s.rpmAtPeakHp = m_prep.curve.rpmAtPeakHp;
    s.peakTorque = m_prep.curve.peakTorque;
    s.rpmAtPeakTorque = m_prep.curve.rpmAtPeakTorque;
    s.endRpm = m_prep.curve.endRpm;
    s.earlyRpm = m_marks.earlyRpm;
    s.minimumRpm = m_marks.minRpm;
    s.minimumRpmGear = m_marks.minRpmGear;
    s.totalClutchSlipS = m_totalClutch;
    s.totalTireSpinS = m_totalSpin;
    s.totalTractionLimitedS = m_totalTractionLimited;
    for (int g = 1; g <= 5; ++g)
        s.shiftDurationS[static_cast<size_t>(g)] = m_params.shiftDurationS[static_cast<size_t>(g)];
    // A negative launchRpmSeen means the run recorded no launch RPM, so the entered launch RPM is
    // reported.
    s.launchRpm = m_throttleState.launchRpmSeen >= 0 ? m_throttleState.launchRpmSeen : m_params.launchRpm;
    s.sixtyFtS = m_marks.sixtyFtS;
    s.clutchLimitStop = m_prep.clutchLimitStop;
    s.specialTimerDefinition = m_params.specialTimerText;
    s.hasSpecialTimer = m_timer.def.defined && m_timer.ended;
    s.specialTimerS = m_timer.result;
    // Only a run that reached the finish gets an ET, MPH and summary line; a stopped run leaves
    // them at their defaults.
    if (m_finished) {
        const TraceRow& fin = trace.rows[static_cast<size_t>(last)];
        s.et = fin.text[kColTime];
        // Parsing the formatted cell gives the ET the same rounding as the shown time.
        s.etS = base::val(s.et);
        // 1.467 ft/s per MPH: a trap speed of 220 ft/s gives about 150 MPH.
        s.mph = s.trapSpeedFtPerS / 1.467;
        s.summaryLine =
            summaryLine(s.et, s.mph, base::fmt(s.sixtyFtS, shortTimePattern(m_params.extraDecimals)),
                        s.raceLengthFt, s.densityAltitudeFt, s.dryDensityAltitudeFt);
    }
}

} // namespace lw::sim::run_detail
