// Where a run records rows: interpolation of the working row to an exact mark, windows, the trap speed and
// the special-timer events. Pure helpers; the run loop owns the state and the order of the checks.
#pragma once

#include <array>

#include "sim/run_params.h"
#include "sim/run_results.h"
#include "sim/special_timer.h"

namespace lw::sim {

// A working row: the 14 trace columns as numbers (column 0 the gear, column 4 feet).
using WorkRow = std::array<double, kTraceColumns>;

// Share of the way from prev to cur at which column k reaches target, limited to 0..1 (1 when equal).
double interpolationFactor(double prev, double cur, double target);
// Moves columns 1..13 of cur to the point where column k reaches target.
void interpolateRow(const WorkRow& prev, WorkRow& cur, int column, double target);
// Moves columns 1..13 of cur to the share f (0..1) of the way from prev.
void interpolateRowAt(const WorkRow& prev, WorkRow& cur, double f);
// Share of the way from prev to cur at which a value first reaches target: 0 when it already had at prev,
// 1 when it gets there only at cur (or not at all).
double crossingFactor(double prev, double cur, double target);

// Speed at the trap entry, taken back from the end of the step that passed it.
double trapEntrySpeed(double x, double v, double a, double step, double entryFt);
// Mean of entry and finish speed over the trap; the finish speed when there is no entry speed.
double trapSpeed(double entrySpeed, double finishSpeed);

// True when a window wants a row at its current start now (v ft/s, t run clock, x ft).
bool windowDue(const RunWindow& w, double v, double t, double x);
// The trace column and value a window interpolates on.
int windowColumn(WindowKind kind);
double windowTarget(const RunWindow& w);
// After the window's row: move on by the step, or switch off when the step would never move it.
void advanceWindow(RunWindow& w);

// Which kind of row a special-timer test looks at.
enum class TimerRowKind { Ordinary, ShiftPoint, ShiftCompleted };

// The trace column a value-carrying event compares (time, MPH, feet, engine RPM); -1 for shift kinds.
int timerColumn(TimerEventKind kind);
// Whether the event happens on this row. rpmRising: the engine RPM did not fall during the step.
bool timerEventHappens(const TimerEvent& e, TimerRowKind rowKind, const WorkRow& row, int gear,
                       bool rpmRising, double threshold);

// The special timer during one run.
struct SpecialTimerState {
    SpecialTimerDef def;
    bool started = false;
    bool ended = false;
    int startRow = 0;
    int endRow = 0;
    double startTime = 0;
    double endThreshold = 0; // end value, with the start row's value added for "Additional"
    double result = 0;
};

} // namespace lw::sim
