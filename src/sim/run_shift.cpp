// The shift: when it is due, where within the step it starts, and the gear change.
#include "sim/run_stepper.h"

namespace lw::sim::run_detail {

void Run::closeGear() {
    const double rowTime = m_rows.lastTimeShownS;
    closeGearStatistics(m_gearStats, rowTime, m_rows.lastShiftRowTimeS,
                        m_params.device == LaunchDevice::Converter, m_totalClutch, m_totalSpin);
}

ShiftDueInputs Run::shiftDueInputs(double engineRpm, double clutchRpm) const {
    ShiftDueInputs in;
    in.converterCar = !actsAsClutch();
    in.byTime = m_params.shiftByTime;
    in.shiftRpm = m_shift.rpm[static_cast<size_t>(m_drive.gear)];
    in.shiftTime = m_shift.timeS[static_cast<size_t>(m_drive.gear)];
    in.engineRpm = engineRpm;
    in.clutchRpm = clutchRpm;
    in.runClock = m_motion.clockS;
    in.lastShiftRowTime = m_rows.lastShiftRowTimeS;
    in.nextRatio = m_params.gearRatio[static_cast<size_t>(m_drive.gear + 1)];
    return in;
}

Run::ShiftMoment Run::shiftMoment() const {
    const WorkRow& cur = m_rows.current;
    // The shift starts where, within the step, everything the shift test asks for first holds: the shift
    // RPM (engine, and clutch output for a clutch) or the shift time, the lock-out after the last shift,
    // and no earlier than a row the step has already recorded.
    ShiftMoment m;
    const bool byTime = m_params.shiftByTime;
    const size_t g = static_cast<size_t>(m_drive.gear);
    m.target = byTime ? m_shift.timeS[g] : m_shift.rpm[g];
    if (cur[kColTime] < m_rows.previous[kColTime]) return m; // the clock restarted at this step's rollout row
    if (byTime) {
        m.time = crossingFactor(m_rows.previous[kColTime], cur[kColTime], m.target);
    } else {
        m.engine = crossingFactor(m_rows.previous[kColEngineRpm], cur[kColEngineRpm], m.target);
        if (actsAsClutch())
            m.output = crossingFactor(m_rows.previous[kColClutchRpm], cur[kColClutchRpm], m.target);
    }
    m.notBefore = std::max(m_rows.lastShiftRowTimeS + kShiftLockoutS, m_rows.lastTimeS);
    m.wait = crossingFactor(m_rows.previous[kColTime], cur[kColTime], m.notBefore);
    m.f = std::max({m.engine, m.output, m.time, m.wait});
    return m;
}

double Run::pendingShiftFactor() const {
    if (m_shift.active || m_drive.gear >= 6) return 2;
    // The state the shift test will see once the clutch output has been matched to the wheels.
    double nc = m_drive.clutchRpm, n = m_engine.rpm;
    const double ovr = overallRatio();
    if (!m_traction.spinning && ovr != 0 && m_traction.radiusFt != 0) {
        nc = m_motion.speedFtPerS / (kRpmToRad / ovr * m_traction.radiusFt);
        if (!m_drive.slipping) n = nc;
    }
    if (!shiftDue(shiftDueInputs(n, nc))) return 2;
    return shiftMoment().f;
}

bool Run::comesBeforeShift(int column, double target) {
    // Events of one step are taken in the order they happen: a mark past this step's shift point waits, and
    // the run, rewound to the shift row, reaches it again while shifting.
    if (m_rows.pendingShift < 0) m_rows.pendingShift = pendingShiftFactor();
    if (m_rows.pendingShift > 1) return true;
    const size_t c = static_cast<size_t>(column);
    return interpolationFactor(m_rows.previous[c], m_rows.current[c], target) <= m_rows.pendingShift;
}

void Run::shiftTest() {
    if (m_drive.gear >= 6) return;
    if (shiftDue(shiftDueInputs(m_engine.rpm, m_drive.clutchRpm))) startShift();
}

void Run::startShift() {
    m_shift.elapsedS = 0;
    if (m_motion.speedFtPerS > 20) {
        m_throttleState.launchHold = false;
        m_throttleState.minLaunchRpm = 0;
    }
    const bool byTime = m_params.shiftByTime;
    const ShiftMoment m = shiftMoment();
    WorkRow row = m_rows.current;
    if (m.f < 1) interpolateRowAt(m_rows.previous, row, m.f);
    // The value that decided the moment is met exactly: not to the last bit of the interpolation, and not
    // past or short of it when the rows, filled before the clutch output was matched to the wheels, put the
    // crossing at one of their ends.
    if (!byTime && m.f == m.engine) row[kColEngineRpm] = m.target;
    if (m.f > 0) {
        if (m.f == m.output) row[kColClutchRpm] = m.target;
        if (m.f == m.time) row[kColTime] = m.target;
        if (m.f == m.wait) row[kColTime] = m.notBefore;
    }
    row[kColTireSlip] = m_throttleState.tireSlipShownPct;
    rewindTo(row);
    if (!byTime) {
        // The engine's own figures at the shift point, not a blend of the two steps around it.
        const EngineOutput eo = evaluateEngine(m_engine.rpm);
        if (!engineOk(eo)) {
            fail(kResultEngineFailed, false);
            return;
        }
        m_engine.hp = eo.hp;
        row[kColEngineHp] = eo.hp;
        row[kColClutchSlip] =
            m_engine.rpm > 0 ? std::max(0.0, (1 - m_drive.clutchRpm / m_engine.rpm) * 100) : 0;
    }
    m_rows.current = row;
    const bool label = m_rows.inShiftLabel;
    m_rows.inShiftLabel = false;
    writeRow(m_rows.current, RowLabel::Gear);
    m_rows.inShiftLabel = label;
    graphSample(true);
    m_shift.rowSinceLaunchS = m_motion.sinceLaunchS;
    m_shift.rowClutchRpm = m_drive.clutchRpm;
    m_shift.rowEngineRpm = m_engine.rpm;

    specialTimerTest(TimerRowKind::ShiftPoint);
    if (m_stopped) return;
    closeGear();
    if (m_params.leaveRowAfterShift) m_rows.counter = std::min(m_rows.counter + 1, kMaxRowCounter);
    if (m_motion.distanceFt >= m_params.marks.raceLengthFt - 0.1) {
        finish();
        return;
    }
    m_rows.inShiftLabel = true;
    m_rows.shiftLabelFrom = m_drive.gear;
    m_traction.spinning = false;
    m_shift.durationS = m_shift.durationByGearS[static_cast<size_t>(m_drive.gear)];
    if (m_params.device == LaunchDevice::Converter) {
        // A locked gear couples engine and gearbox like a clutch. A gear without lock-up hands the drive back
        // to the converter: kept as a coupling, the free-revving engine would sit at its limit with no torque
        // to pass and the car would coast to the line.
        m_drive.lockedCoupling = m_params.lockUp[static_cast<size_t>(m_drive.gear + 1)];
        if (m_drive.lockedCoupling) {
            m_drive.torqueRatio = 1;
            m_drive.speedRatio = 1;
            m_shift.durationS = 0;
        }
    }
    if (m_shift.durationS <= 0) {
        changeGear();
        return;
    }
    m_throttleState.shownPct = m_params.shiftThrottle * 100;
    // A timed shift has no shift RPM of its own: the engine speed at the shift point stands in for it.
    const double shiftRpm = byTime ? m_engine.rpm : m_shift.rpm[static_cast<size_t>(m_drive.gear)];
    m_shift.torqueFactor = shiftTorqueFactor(m_params.shiftThrottle, shiftRpm, m_prep.curve.endRpm);
    m_shift.active = true;
}

void Run::changeGear() {
    m_gearStats = GearStatistics{};
    m_gearStats.startFt = m_motion.distanceFt;
    m_gearStats.startSpeed = m_motion.speedFtPerS;
    m_gearStats.startTime = m_motion.clockS;
    ++m_drive.gear;
    const double ovr = overallRatio();
    m_drive.clutchRpm = (ovr != 0 && m_traction.radiusFt != 0)
                            ? m_motion.speedFtPerS / (kRpmToRad / ovr * m_traction.radiusFt)
                            : 0;
    if (m_engine.rpm < m_drive.clutchRpm) m_engine.rpm = m_drive.clutchRpm;
    m_shift.completedLastStep = true;
    m_rows.inShiftLabel = false;
    m_shift.active = false;
}

} // namespace lw::sim::run_detail
