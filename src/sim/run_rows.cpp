// The run table's rows, the marks and events that write them, and the special timer.
#include "sim/run_stepper.h"

namespace lw::sim::run_detail {

// Copies the live state into a work row in the table's units: speed divided by 1.467 gives MPH
// (146.7 ft/s is 100 MPH) and acceleration divided by 32.2 gives g. Clutch slip is how far, in
// percent, the clutch output falls short of the engine, e.g. 6000 engine RPM and 4500 clutch RPM
// give 25; a zero engine RPM gives 0 rather than a division by zero.
void Run::fillRow(WorkRow& row) const {
    row[kColGear] = m_drive.gear;
    row[kColTime] = m_motion.clockS;
    row[kColMph] = m_motion.speedFtPerS / 1.467;
    row[kColAccelG] = m_motion.accelFtPerS2 / 32.2;
    row[kColFeet] = m_motion.distanceFt;
    row[kColClutchRpm] = m_drive.clutchRpm;
    row[kColEngineRpm] = m_engine.rpm;
    row[kColTorqueMult] = m_drive.torqueRatio;
    row[kColClutchSlip] = m_engine.rpm != 0 ? (1 - m_drive.clutchRpm / m_engine.rpm) * 100 : 0;
    row[kColEngineHp] = m_engine.hp;
    row[kColThrottle] = m_throttleState.shownPct;
    row[kColTireSlip] = m_throttleState.tireSlipShownPct;
    row[kColTractionWt] = m_loads.tractionPct;
    row[kColSteeringWt] = m_loads.steeringPct;
}

void Run::writeRow(const WorkRow& row, RowLabel label, bool forceLastSlot) {
    // Past the table's end every later row lands in the last slot, so the finish is always stored there.
    int idx = m_rows.counter;
    // Without forceLastSlot the counter is used as it stands; writeRow itself already keeps the
    // counter at or below kMaxRowCounter.
    if (forceLastSlot) idx = std::min(idx, kMaxRowCounter);
    TraceRow& tr = m_res.trace.rows[static_cast<size_t>(idx)];
    tr.values = row;
    // Rebases every earlier written row onto the clock that starts at rollout. Each time is first
    // rounded to the shown pattern, shifted by the rollout moment and rounded again, so the number
    // stays in step with a text of that pattern; e.g. 0.50 s with rollout at 0.30 s becomes 0.20
    // s. The distance loses the rollout length.
    if (label == RowLabel::Rollout) {
        const char* pattern = timePattern(m_params.extraDecimals);
        for (int i = 1; i < idx; ++i) {
            TraceRow& earlier = m_res.trace.rows[static_cast<size_t>(i)];
            if (!earlier.written) continue;
            const double rebased =
                base::val(base::fmt(earlier.values[kColTime], pattern)) - m_motion.rolloutAtS;
            earlier.values[kColTime] = base::val(base::fmt(rebased, pattern));
            earlier.values[kColFeet] -= m_params.rolloutFt;
            // Row 1 is the launch row; its rebased time is kept for the marks.
            if (i == 1) m_marks.launchRowTimeS = earlier.values[kColTime];
            // The lock-out between shifts and the gear statistics count on the clock the trace now shows.
            if (i == m_rows.lastShiftRow) m_rows.lastShiftRowTimeS = earlier.values[kColTime];
        }
        // The rollout row itself becomes the zero of both clock and distance, with gear 0 and the
        // RO label.
        tr.values[kColTime] = 0;
        tr.values[kColFeet] = 0;
        tr.values[kColGear] = 0;
        tr.text[kColGear] = kRolloutLabel;
        m_marks.rolloutRowWritten = true;
        m_rows.rolloutRow = idx;
    } else if (m_rows.inShiftLabel) {
        tr.text[kColGear] = shiftLabel(m_rows.shiftLabelFrom, m_rows.shiftLabelFrom + 1);
        tr.values[kColGear] = m_rows.shiftLabelFrom;
    } else {
        tr.text[kColGear] = gearText(static_cast<int>(row[kColGear]));
    }
    m_rows.inShiftLabel = false;
    // lastTimeS keeps the unrounded time, which recordEvent compares against; lastTimeShownS keeps
    // the time read back from the text, which closeGear uses.
    tr.text[kColTime] = base::fmt(tr.values[kColTime], timePattern(m_params.extraDecimals));
    tr.written = true;
    m_rows.spinning[static_cast<size_t>(idx)] = m_traction.spinning;
    m_rows.lastTimeS = tr.values[kColTime];
    m_rows.lastTimeShownS = base::val(tr.text[kColTime]);
    m_res.trace.lastRow = idx;
    // Once the counter reaches kMaxRowCounter it stays there, so each later row overwrites that
    // one slot.
    m_rows.counter = std::min(idx + 1, kMaxRowCounter);
}

// Puts the motion state back to a recorded row, converting MPH and g back to ft/s and ft/s². The
// time since launch adds the rollout moment back because the clock counts from rollout once it is
// done. Gear, throttle and torque ratio are left as they are.
void Run::rewindTo(const WorkRow& row) {
    m_motion.clockS = row[kColTime];
    m_motion.sinceLaunchS = m_motion.clockS + m_motion.rolloutAtS;
    m_motion.speedFtPerS = row[kColMph] * 1.467;
    m_motion.accelFtPerS2 = row[kColAccelG] * 32.2;
    m_motion.distanceFt = row[kColFeet];
    m_drive.clutchRpm = row[kColClutchRpm];
    m_engine.rpm = row[kColEngineRpm];
    m_engine.hp = row[kColEngineHp];
    m_throttleState.tireSlipShownPct = row[kColTireSlip];
}

// Interpolates the step's current row to where the given column meets the target (e.g. feet 60
// between rows at 58 and 62 ft lands halfway), writes that row and rewinds the run to it, so the
// step continues from the event. Returns false, with the row restored, when the event lies before
// the last written row, unless forced.
bool Run::recordEvent(int column, double target, bool rollout, bool force) {
    const WorkRow before = m_rows.current;
    interpolateRow(m_rows.previous, m_rows.current, column, target);
    m_rows.lastEventTimeS = m_rows.current[kColTime];
    m_rows.lastEventMph = m_rows.current[kColMph];
    // Compared with the number behind the last row, not its rounded text: an event at the very moment of
    // the last row (a timer starting on a mark) must not be lost because the text rounded up.
    if (!force && m_rows.current[kColTime] < m_rows.lastTimeS) {
        m_rows.current = before; // the state is not rewound either
        return false;
    }
    // The rollout moment must be set before writeRow, which rebases the earlier rows by it.
    if (rollout) m_motion.rolloutAtS = m_rows.current[kColTime];
    writeRow(m_rows.current, rollout ? RowLabel::Rollout : RowLabel::Gear, force);
    rewindTo(m_rows.current);
    graphSample(true);
    m_rows.pendingShift = 2; // rewound to before any shift point of this step
    return true;
}

// Restarts clock and distance just above zero at the rollout row and moves the special timer's
// start and the graph sample times onto the new clock.
void Run::rolloutAction() {
    m_motion.clockS = 1e-5;
    m_motion.distanceFt = 1e-5;
    m_motion.sinceLaunchS = m_motion.clockS + m_motion.rolloutAtS;
    m_rows.current[kColTime] = m_motion.clockS;
    m_rows.current[kColFeet] = m_motion.distanceFt;
    m_marks.rolloutDone = true;
    if (m_timer.started) m_timer.startTime -= m_motion.rolloutAtS; // one clock for both ends of the timer
    // Chain runs leave the graph times as they are.
    if (m_graph.on && m_ctx.caller != CallerKind::Chain) {
        for (int i = 1; i < m_graph.count; ++i)
            m_res.samples.rows[static_cast<size_t>(i)][0] -= m_motion.rolloutAtS;
    }
}

// Checks, once per step, each event the step crossed: 60 ft, then rollout, then the 1/8, 1000 and
// 330 ft slots, 100 MPH, the windows and the special timer, and finally the finish. Each is
// recorded only when comesBeforeShift admits it. Returns true when the run has stopped or
// finished.
bool Run::checkMarks() {
    const auto& slots = m_params.marks.slotsFt;
    // -1 makes the first comesBeforeShift call of this step work out the shift point afresh.
    m_rows.pendingShift = -1;
    auto due = [&](int column, double target) { return comesBeforeShift(column, target); };
    auto markRow = [&](int slot) {
        recordEvent(kColFeet, slots[static_cast<size_t>(slot)]);
        m_marks.slotDone[static_cast<size_t>(slot)] = true;
        MarkResult& mr = m_res.summary.marks[static_cast<size_t>(slot)];
        mr.distanceFt = slots[static_cast<size_t>(slot)];
        mr.timeS = m_rows.lastEventTimeS;
        mr.mph = m_rows.lastEventMph;
        mr.reached = true;
        if (m_obs) m_obs->markReached(slots[static_cast<size_t>(slot)]);
    };
    // A zero sixtyFtS doubles as "not reached yet", which is why a 60 ft time of exactly 0 is
    // stored as 0.001 below.
    if (m_marks.sixtyFtS == 0 && m_motion.distanceFt >= slots[0] && due(kColFeet, slots[0])) {
        markRow(0);
        m_marks.sixtyFtS = m_rows.lastEventTimeS != 0 ? m_rows.lastEventTimeS : 0.001;
    }
    if (!m_marks.rolloutDone && m_motion.distanceFt >= m_params.rolloutFt &&
        due(kColFeet, m_params.rolloutFt)) {
        recordEvent(kColFeet, m_params.rolloutFt, true);
        rolloutAction();
    }
    if (!m_marks.slotDone[1] && m_motion.distanceFt >= slots[1] && due(kColFeet, slots[1])) markRow(1);
    if (!m_marks.slotDone[3] && m_motion.distanceFt >= slots[3] && due(kColFeet, slots[3])) markRow(3);
    if (!m_marks.slotDone[2] && m_motion.distanceFt >= slots[2] && due(kColFeet, slots[2])) markRow(2);
    // 146.7 ft/s is 100 MPH; the row is recorded once.
    if (!m_marks.hundredDone && m_motion.speedFtPerS >= 146.7 && due(kColMph, 100)) {
        recordEvent(kColMph, 100);
        m_marks.hundredDone = true;
    }
    for (RunWindow& w : m_windows) {
        // Most runs have no windows: no call per step.
        if (w.on && windowDue(w, m_motion.speedFtPerS, m_motion.clockS, m_motion.distanceFt) &&
            due(windowColumn(w.kind), windowTarget(w))) {
            recordEvent(windowColumn(w.kind), windowTarget(w));
            advanceWindow(w);
        }
    }
    if (m_timer.def.defined) specialTimerTest(TimerRowKind::Ordinary);
    // A timer event can stop the run; the finish is then not written.
    if (m_stopped) return true;
    if (m_motion.distanceFt >= m_params.marks.raceLengthFt && due(kColFeet, m_params.marks.raceLengthFt)) {
        finish();
        return true;
    }
    return false;
}

// Tests the start event until the timer starts, then the end event. An end marked additional adds
// the start row's value of its column: an end of 500 on an RPM column started at 4000 ends at
// 4500. Events with no column use the current row's time and write no row; column events on
// ordinary rows wait if they fall past the step's shift point.
void Run::specialTimerTest(TimerRowKind kind) {
    SpecialTimerState& st = m_timer;
    if (!st.def.defined || st.ended) return;
    const bool rising = m_rows.current[kColEngineRpm] >= m_rows.previous[kColEngineRpm];
    const TimerEvent& e = st.started ? st.def.end : st.def.start;
    const double threshold = st.started ? st.endThreshold : e.value;
    if (!timerEventHappens(e, kind, m_rows.current, m_drive.gear, rising, threshold)) return;
    const int col = timerColumn(e.kind);
    if (kind == TimerRowKind::Ordinary && col >= 0 && !comesBeforeShift(col, threshold)) return;
    double rowTime = m_rows.current[kColTime];
    if (col >= 0) {
        recordEvent(col, threshold);
        rowTime = m_rows.lastEventTimeS;
    }
    // The last written row: the event row when one was recorded, otherwise the latest row before
    // it.
    const int row = m_res.trace.lastRow;
    if (!st.started) {
        st.started = true;
        st.startRow = row;
        st.startTime = rowTime;
        st.endThreshold = st.def.end.value;
        const int endCol = timerColumn(st.def.end.kind);
        if (st.def.additional && endCol >= 0) st.endThreshold += m_rows.current[static_cast<size_t>(endCol)];
    } else {
        st.ended = true;
        st.endRow = row;
        // Times on both sides of the rollout are compared on one clock.
        st.result = rowTime - st.startTime;
    }
}

// Writes the finish row into the last slot, closes the gear statistics unless a shift is under
// way, and sets the result code to the finish row's index, which is positive. The trap speed comes
// from the trap entry and finish speeds when a trap entry distance is set, else the finish speed.
// Clutch RPM over gear ratio gives driveshaft RPM, and over the axle ratio too gives axle RPM:
// 6000 RPM, 1.00 gear and 4.10 axle give about 1463.
void Run::finish() {
    interpolateRow(m_rows.previous, m_rows.current, kColFeet, m_params.marks.raceLengthFt);
    m_rows.current[kColFeet] =
        m_params.marks.raceLengthFt; // within 0.1 ft after a shift-point row; exact otherwise
    writeRow(m_rows.current, RowLabel::Gear, true);
    rewindTo(m_rows.current);
    graphSample(true);
    if (!m_shift.active) closeGear();
    m_res.code = m_res.trace.lastRow;
    m_finished = true;
    m_res.summary.finishSpeedFtPerS = m_motion.speedFtPerS;
    m_res.summary.trapEntrySpeedFtPerS = m_marks.trapEntryFtPerS;
    m_res.summary.trapSpeedFtPerS = m_params.marks.trapEntryFt > 0
                                        ? trapSpeed(m_marks.trapEntryFtPerS, m_motion.speedFtPerS)
                                        : m_motion.speedFtPerS;
    const double g = gearRatio();
    double finishRpm = g != 0 ? m_drive.clutchRpm / g : 0;
    if (!m_ctx.matchRpmFromDriveshaft && m_params.axleRatio != 0) finishRpm /= m_params.axleRatio;
    m_res.summary.finishRpmForMatch = finishRpm;
}

} // namespace lw::sim::run_detail
