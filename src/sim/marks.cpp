/*
 * Pure helpers the run loop calls to place a recorded row exactly on a mark. A factor from
 * interpolationFactor or crossingFactor goes to interpolateRowAt, which slides the working row
 * back toward the previous one. A window is tested with windowDue, interpolated on windowColumn to
 * windowTarget, then moved on with advanceWindow. Trap speed is rebuilt from the step's end
 * values, and special-timer events are tested row by row; nothing here keeps state.
 */
#include "sim/marks.h"

namespace lw::sim {

double interpolationFactor(double prev, double cur, double target) {
    // Equal values leave the current row as it is and avoid dividing by zero. Example: prev 10,
    // cur 20, target 15 gives 0.5.
    if (cur == prev) return 1;
    const double f = (target - prev) / (cur - prev);
    // A target behind prev, or a NaN from infinite inputs, clamps to 0, which is the previous row.
    if (!(f > 0)) return 0; // also NaN
    return f > 1 ? 1 : f;
}

void interpolateRow(const WorkRow& prev, WorkRow& cur, int column, double target) {
    interpolateRowAt(
        prev, cur,
        interpolationFactor(prev[static_cast<size_t>(column)], cur[static_cast<size_t>(column)], target));
}

void interpolateRowAt(const WorkRow& prev, WorkRow& cur, double f) {
    // Column 0, the gear, is skipped, so the row keeps its current gear.
    for (size_t k = 1; k < cur.size(); ++k)
        cur[k] = prev[k] + (cur[k] - prev[k]) * f;
}

double crossingFactor(double prev, double cur, double target) {
    // A value already at the target gives 0 here, where interpolationFactor would give 1 for equal
    // values. Example: prev 90, cur 110, target 100 gives 0.5.
    if (prev >= target) return 0;
    if (!(cur > prev)) return 1;
    const double f = (target - prev) / (cur - prev);
    return f < 1 ? f : 1;
}

double trapEntrySpeed(double x, double v, double a, double step, double entryFt) {
    // xp is the distance at the start of the step. The speed is cut by the share of the step's
    // speed gain that lies beyond the entry. Example: x 100, xp 90, dv 2, entry 95 gives v - 1.
    const double xp = x - (step * v + 0.5 * a * step * step);
    const double dv = a * step;
    if (x == xp) return v;
    return v - dv * (x - entryFt) / (x - xp);
}

double trapSpeed(double entrySpeed, double finishSpeed) {
    // An entry speed of 0 means none was taken.
    return entrySpeed != 0 ? (finishSpeed + entrySpeed) / 2 : finishSpeed;
}

bool windowDue(const RunWindow& w, double v, double t, double x) {
    if (!w.on) return false;
    const double q = w.kind == WindowKind::Speed ? v : (w.kind == WindowKind::Time ? t : x);
    // Half-open range: a value equal to end is no longer due.
    return w.start <= q && q < w.end;
}

int windowColumn(WindowKind kind) {
    return kind == WindowKind::Speed ? kColMph : (kind == WindowKind::Time ? kColTime : kColFeet);
}

double windowTarget(const RunWindow& w) {
    // v is in ft/s but the column holds MPH, so a speed start is divided by 1.467 ft/s per MPH.
    // Example: 88 becomes about 60.
    return w.kind == WindowKind::Speed ? w.start / 1.467 : w.start;
}

void advanceWindow(RunWindow& w) {
    // A step that does not move the start forward would record the same row on every step for ever.
    if (!(w.step > 0)) {
        w.on = false;
        return;
    }
    w.start += w.step;
}

int timerColumn(TimerEventKind kind) {
    switch (kind) {
    case TimerEventKind::Time:
        return kColTime;
    case TimerEventKind::Speed:
        return kColMph;
    case TimerEventKind::Distance:
        return kColFeet;
    case TimerEventKind::EngineRpm:
        return kColEngineRpm;
    default:
        return -1;
    }
}

bool timerEventHappens(const TimerEvent& e, TimerRowKind rowKind, const WorkRow& row, int gear,
                       bool rpmRising, double threshold) {
    // Shift kinds are decided by row kind and gear alone and never reach the column lookup.
    // EngineRpm also needs the matching gear and a rising RPM before its value is compared.
    switch (e.kind) {
    case TimerEventKind::ShiftStart:
        return rowKind == TimerRowKind::ShiftPoint && gear == e.number;
    case TimerEventKind::ShiftCompletion:
        return rowKind == TimerRowKind::ShiftCompleted && gear == e.number;
    case TimerEventKind::EngineRpm:
        if (gear != e.number || !rpmRising) return false;
        break;
    default:
        break;
    }
    // The comparison is strict: a value equal to the threshold does not trigger.
    return row[static_cast<size_t>(timerColumn(e.kind))] > threshold;
}

} // namespace lw::sim
