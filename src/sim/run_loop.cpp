#include "sim/run_loop.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"
#include "sim/marks.h"
#include "sim/run_sanity.h"
#include "sim/run_state.h"
#include "sim/shifting.h"

namespace lw::sim {

namespace {

constexpr double kRpmToRad = 0.10472;
constexpr int kMaxRowCounter = kTraceLastRow;

enum class RowLabel { Gear, Rollout };

class Run {
public:
    Run(const PreparedRun& prep, const RunContext& ctx, RunObserver* obs, RunResult& res)
        : m_prep(prep), m_params(prep.params), m_ctx(ctx), m_obs(obs), m_res(res) {}

    void run();

private:
    // ---- set-up and helpers
    void init();
    bool actsAsClutch() const { return m_params.device == LaunchDevice::Clutch || m_drive.lockedCoupling; }
    size_t gearIndex() const { return static_cast<size_t>(std::clamp(m_gear, 1, 6)); }
    double gearRatio() const { return m_params.gearRatio[gearIndex()]; }
    double engineTerm() const { return m_engineTerm[gearIndex()]; }
    double overallRatio() const { return m_params.axleRatio * gearRatio(); }
    double stepFor(bool slipping, bool spinning) const;
    EngineOutput evaluateEngine(double rpm);
    bool engineOk(const EngineOutput& eo) const { return std::isfinite(eo.torque) && std::isfinite(eo.hp); }
    bool stateFinite() const {
        return std::isfinite(m_motion.distanceFt) && std::isfinite(m_motion.speedFtPerS) &&
               std::isfinite(m_engine.rpm) && std::isfinite(m_drive.clutchRpm) &&
               std::isfinite(m_motion.clockS);
    }
    void fail(int code, bool withMessage);
    void stop(std::string_view text); // result -1 with the stopped-run title and this text

    // ---- the step
    bool step();
    bool reportProgress();
    void moveTimedShiftsToRollout();
    void setThrottle();
    bool writeStartRows();
    void integrate(double ovr);
    bool normalDrive();
    bool shiftDrive();
    void kinematics();
    void afterKinematics();
    void fillRow(WorkRow& row) const;

    // ---- rows, marks, events
    void writeRow(const WorkRow& row, RowLabel label, bool forceLastSlot = false);
    bool recordEvent(int column, double target, bool rollout = false, bool force = false);
    void rewindTo(const WorkRow& row);
    bool checkMarks();
    void rolloutAction();
    void specialTimerTest(TimerRowKind kind);
    void finish();

    // ---- shifting
    // Where within the step a shift starts: the share of the way from the previous row, and which of the
    // shift's conditions decided it (so that one is met exactly on the shift row).
    struct ShiftMoment {
        double f = 1;
        double engine = 0, output = 0, time = 0, wait = 0;
        double target = 0, notBefore = 0;
    };
    ShiftDueInputs shiftDueInputs(double engineRpm, double clutchRpm) const;
    ShiftMoment shiftMoment() const;
    double pendingShiftFactor() const;
    bool comesBeforeShift(int column, double target);
    void shiftTest();
    void startShift();
    void changeGear();
    void closeGear();

    // ---- graph samples
    void graphSample(bool forced);
    GraphRow sampleRow() const;
    void endOfRun();

    const PreparedRun& m_prep;
    const RunParams& m_params;
    const RunContext& m_ctx;
    RunObserver* m_obs;
    RunResult& m_res;

    // The car's state; the step moves it.
    RunMotion m_motion;
    RunEngine m_engine;
    RunDriveLine m_drive;
    RunTraction m_traction;
    int m_gear = 1;
    bool m_first = true;

    // Launch and throttle.
    bool m_launchHold = false;
    double m_minLaunchRpm = 0;
    AxleLoads m_loads;
    TireFactorHistory m_tireFactors;
    TireRadiusState m_radius;
    TrackState m_track;
    ConverterState m_conv;
    double m_throttle = 1, m_engagement = 1;
    bool m_rampActive = false, m_rampOver = false;
    double m_stopFactor = 1, m_openFraction = 1;
    double m_throttleShown = 100, m_tireSlipShown = 0;
    double m_launchRpmSeen = -1;

    // Rows.
    WorkRow m_prev{}, m_cur{};
    std::array<bool, kTraceRows> m_rowSpinning{};
    int m_rowCounter = 1;
    double m_lastRowTime = 0;     // the number behind the last row's time
    double m_lastRowTimeText = 0; // the same as the trace shows it
    double m_lastEventTime = 0;   // time of the last event, written or not
    double m_lastEventMph = 0;
    int m_rolloutRow = 0;
    double m_lastShiftRowTime = 0; // time of the last completion row as the trace shows it
    int m_lastShiftRow = 0;
    bool m_inShiftLabel = false;
    int m_shiftLabelFrom = 1;
    double m_pendingShift = -1; // pendingShiftFactor() of this step's marks; -1 until asked

    // Shifting.
    bool m_inShift = false, m_shiftCompleted = false;
    double m_shiftElapsed = 0, m_shiftDuration = 0, m_shiftTorqueFactor = 1;
    // The shift-point row as the converter's release reads it: time since launch, output and engine RPM.
    double m_shiftRowTl = 0, m_shiftRowNc = 0, m_shiftRowN = 0;
    std::array<double, 7> m_shiftTime{};
    std::array<double, 7> m_shiftRpm{};
    std::array<double, 7> m_shiftDuration7{};
    bool m_shiftTimesLowered = false;
    GearStatistics m_gearStats;
    double m_totalClutch = 0, m_totalSpin = 0, m_totalTractionLimited = 0;

    // Marks.
    bool m_rolloutDone = false, m_rolloutRowWritten = false;
    double m_row1Time = 0;
    std::array<bool, 4> m_slotDone{};
    double m_sixty = 0;
    bool m_hundredDone = false;
    std::array<RunWindow, 2> m_windows{};
    SpecialTimerState m_timer;
    double m_trapEntry = 0;
    double m_nextProgressFt = 0;
    int m_last20 = 0;
    bool m_earlyTaken = false;
    double m_earlyRpm = 0;
    double m_minRpm = 100000;
    int m_minRpmGear = 0;
    bool m_finished = false;
    bool m_stopped = false;

    // Per-run constants, computed once in init() with the very operations the step used to repeat, so
    // every result keeps its bits while the step saves its divisions.
    std::array<double, 7> m_engineTerm{}; // Je per gear 1..6
    double m_ieTerm = 0;                  // Ie / 32.2
    bool m_frontTires = false;            // a front tire diameter above 0
    double m_frontCircumferenceFt = 0;    // 3.1416 * front tire diameter (ft)
    double m_massPerHp = 0;               // weight / 32.17 / 550

    // Graph samples.
    bool m_samples = false;
    int m_sampleCount = 1;
    double m_lastSampleK = 0;
};

double Run::stepFor(bool slipping, bool spinning) const {
    return timeStepFor(m_motion.baseStepS, slipping, spinning, false);
}

EngineOutput Run::evaluateEngine(double rpm) {
    EvalOptions o;
    o.ramFactor = m_engine.ramAirFactor;
    o.nitrous = &m_prep.nitrous;
    o.timeSinceLaunch = m_motion.sinceLaunchS;
    o.applyLimits = true;
    o.launchHold = m_params.programLaunch && m_params.device == LaunchDevice::Clutch;
    o.minLaunchRpm = m_minLaunchRpm;
    return m_prep.curve.evaluate(rpm, o);
}

void Run::fail(int code, bool withMessage) {
    m_res.code = code;
    m_stopped = true;
    if (withMessage)
        m_res.messages.push_back(RunMessage{std::string(kRunStoppedTitle), std::string(kRunStoppedText)});
}

void Run::stop(std::string_view text) {
    fail(kResultRefused, false);
    m_res.messages.push_back(RunMessage{std::string(kRunStoppedTitle), std::string(text)});
}

void Run::init() {
    m_motion.baseStepS = m_prep.baseStepS;
    m_motion.stepS = m_motion.baseStepS;
    m_engine.rpm = m_params.launchRpm;
    m_minLaunchRpm = m_params.minLaunchRpm;
    m_throttle = m_params.launchThrottle;
    m_engagement = m_params.launchClutch;
    m_rampActive = m_params.rampsActive;
    m_traction.mu = m_prep.tire.mu;
    m_traction.muSliding = m_prep.tire.muSliding;
    m_radius = initialTireRadius(m_prep.tire);
    m_traction.radiusFt = m_prep.tire.staticRadius;
    m_shiftTime = m_params.shiftTimeS;
    m_shiftRpm = m_params.shiftRpm;
    m_shiftDuration7 = m_params.shiftDurationS;
    m_windows = m_params.windows;
    m_timer.def = m_params.specialTimer;
    m_rolloutDone = m_params.rolloutFt <= 0;
    m_nextProgressFt = m_params.marks.progressStepFt;
    m_drive.slipping = true;
    m_drive.torqueRatio =
        m_params.device == LaunchDevice::Converter ? m_prep.converter.setup.stallTorqueRatio : 1;
    m_conv = converterStateAtLaunch(m_engine.rpm);
    for (size_t g = 1; g < m_engineTerm.size(); ++g)
        m_engineTerm[g] = m_prep.traction.inertia.engineTerm(m_params.gearRatio[g]);
    m_ieTerm = m_prep.engineInertia / 32.2;
    const double frontDiaFt = 2 * m_params.frontTireRadiusIn / 12;
    m_frontTires = frontDiaFt > 0;
    m_frontCircumferenceFt = 3.1416 * frontDiaFt;
    m_massPerHp = m_params.weightLb / 32.17 / 550;
    m_samples = m_ctx.takesGraphSamples();
    if (m_samples) m_res.samples.rows.assign(kGraphMaxRow + 1, GraphRow{});
    m_res.trace.rows[0].text[kColTime] = "0";
}

// ---------------------------------------------------------------------------------------------------------
// Rows

void Run::fillRow(WorkRow& row) const {
    row[kColGear] = m_gear;
    row[kColTime] = m_motion.clockS;
    row[kColMph] = m_motion.speedFtPerS / 1.467;
    row[kColAccelG] = m_motion.accelFtPerS2 / 32.2;
    row[kColFeet] = m_motion.distanceFt;
    row[kColClutchRpm] = m_drive.clutchRpm;
    row[kColEngineRpm] = m_engine.rpm;
    row[kColTorqueMult] = m_drive.torqueRatio;
    row[kColClutchSlip] = m_engine.rpm != 0 ? (1 - m_drive.clutchRpm / m_engine.rpm) * 100 : 0;
    row[kColEngineHp] = m_engine.hp;
    row[kColThrottle] = m_throttleShown;
    row[kColTireSlip] = m_tireSlipShown;
    row[kColTractionWt] = m_loads.tractionPct;
    row[kColSteeringWt] = m_loads.steeringPct;
}

void Run::writeRow(const WorkRow& row, RowLabel label, bool forceLastSlot) {
    // Past the table's end every later row lands in the last slot, so the finish is always stored there.
    int idx = m_rowCounter;
    if (forceLastSlot) idx = std::min(idx, kMaxRowCounter);
    TraceRow& tr = m_res.trace.rows[static_cast<size_t>(idx)];
    tr.values = row;
    if (label == RowLabel::Rollout) {
        const char* pattern = timePattern(m_params.extraDecimals);
        for (int i = 1; i < idx; ++i) {
            TraceRow& earlier = m_res.trace.rows[static_cast<size_t>(i)];
            if (!earlier.written) continue;
            const double rebased =
                base::val(base::fmt(earlier.values[kColTime], pattern)) - m_motion.rolloutAtS;
            earlier.values[kColTime] = base::val(base::fmt(rebased, pattern));
            earlier.values[kColFeet] -= m_params.rolloutFt;
            if (i == 1) m_row1Time = earlier.values[kColTime];
            // The lock-out between shifts and the gear statistics count on the clock the trace now shows.
            if (i == m_lastShiftRow) m_lastShiftRowTime = earlier.values[kColTime];
        }
        tr.values[kColTime] = 0;
        tr.values[kColFeet] = 0;
        tr.values[kColGear] = 0;
        tr.text[kColGear] = kRolloutLabel;
        m_rolloutRowWritten = true;
        m_rolloutRow = idx;
    } else if (m_inShiftLabel) {
        tr.text[kColGear] = shiftLabel(m_shiftLabelFrom, m_shiftLabelFrom + 1);
        tr.values[kColGear] = m_shiftLabelFrom;
    } else {
        tr.text[kColGear] = gearText(static_cast<int>(row[kColGear]));
    }
    m_inShiftLabel = false;
    tr.text[kColTime] = base::fmt(tr.values[kColTime], timePattern(m_params.extraDecimals));
    tr.written = true;
    m_rowSpinning[static_cast<size_t>(idx)] = m_traction.spinning;
    m_lastRowTime = tr.values[kColTime];
    m_lastRowTimeText = base::val(tr.text[kColTime]);
    m_res.trace.lastRow = idx;
    m_rowCounter = std::min(idx + 1, kMaxRowCounter);
}

void Run::rewindTo(const WorkRow& row) {
    m_motion.clockS = row[kColTime];
    m_motion.sinceLaunchS = m_motion.clockS + m_motion.rolloutAtS;
    m_motion.speedFtPerS = row[kColMph] * 1.467;
    m_motion.accelFtPerS2 = row[kColAccelG] * 32.2;
    m_motion.distanceFt = row[kColFeet];
    m_drive.clutchRpm = row[kColClutchRpm];
    m_engine.rpm = row[kColEngineRpm];
    m_engine.hp = row[kColEngineHp];
    m_tireSlipShown = row[kColTireSlip];
}

bool Run::recordEvent(int column, double target, bool rollout, bool force) {
    const WorkRow before = m_cur;
    interpolateRow(m_prev, m_cur, column, target);
    m_lastEventTime = m_cur[kColTime];
    m_lastEventMph = m_cur[kColMph];
    // Compared with the number behind the last row, not its rounded text: an event at the very moment of
    // the last row (a timer starting on a mark) must not be lost because the text rounded up.
    if (!force && m_cur[kColTime] < m_lastRowTime) {
        m_cur = before; // the state is not rewound either
        return false;
    }
    if (rollout) m_motion.rolloutAtS = m_cur[kColTime];
    writeRow(m_cur, rollout ? RowLabel::Rollout : RowLabel::Gear, force);
    rewindTo(m_cur);
    graphSample(true);
    m_pendingShift = 2; // rewound to before any shift point of this step
    return true;
}

void Run::rolloutAction() {
    m_motion.clockS = 1e-5;
    m_motion.distanceFt = 1e-5;
    m_motion.sinceLaunchS = m_motion.clockS + m_motion.rolloutAtS;
    m_cur[kColTime] = m_motion.clockS;
    m_cur[kColFeet] = m_motion.distanceFt;
    m_rolloutDone = true;
    if (m_timer.started) m_timer.startTime -= m_motion.rolloutAtS; // one clock for both ends of the timer
    if (m_samples && m_ctx.caller != CallerKind::Chain) {
        for (int i = 1; i < m_sampleCount; ++i)
            m_res.samples.rows[static_cast<size_t>(i)][0] -= m_motion.rolloutAtS;
    }
}

bool Run::checkMarks() {
    const auto& slots = m_params.marks.slotsFt;
    m_pendingShift = -1;
    auto due = [&](int column, double target) { return comesBeforeShift(column, target); };
    auto markRow = [&](int slot) {
        recordEvent(kColFeet, slots[static_cast<size_t>(slot)]);
        m_slotDone[static_cast<size_t>(slot)] = true;
        MarkResult& mr = m_res.summary.marks[static_cast<size_t>(slot)];
        mr.distanceFt = slots[static_cast<size_t>(slot)];
        mr.timeS = m_lastEventTime;
        mr.mph = m_lastEventMph;
        mr.reached = true;
        if (m_obs) m_obs->markReached(slots[static_cast<size_t>(slot)]);
    };
    if (m_sixty == 0 && m_motion.distanceFt >= slots[0] && due(kColFeet, slots[0])) {
        markRow(0);
        m_sixty = m_lastEventTime != 0 ? m_lastEventTime : 0.001;
    }
    if (!m_rolloutDone && m_motion.distanceFt >= m_params.rolloutFt && due(kColFeet, m_params.rolloutFt)) {
        recordEvent(kColFeet, m_params.rolloutFt, true);
        rolloutAction();
    }
    if (!m_slotDone[1] && m_motion.distanceFt >= slots[1] && due(kColFeet, slots[1])) markRow(1);
    if (!m_slotDone[3] && m_motion.distanceFt >= slots[3] && due(kColFeet, slots[3])) markRow(3);
    if (!m_slotDone[2] && m_motion.distanceFt >= slots[2] && due(kColFeet, slots[2])) markRow(2);
    if (!m_hundredDone && m_motion.speedFtPerS >= 146.7 && due(kColMph, 100)) {
        recordEvent(kColMph, 100);
        m_hundredDone = true;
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
    if (m_stopped) return true;
    if (m_motion.distanceFt >= m_params.marks.raceLengthFt && due(kColFeet, m_params.marks.raceLengthFt)) {
        finish();
        return true;
    }
    return false;
}

void Run::specialTimerTest(TimerRowKind kind) {
    SpecialTimerState& st = m_timer;
    if (!st.def.defined || st.ended) return;
    const bool rising = m_cur[kColEngineRpm] >= m_prev[kColEngineRpm];
    const TimerEvent& e = st.started ? st.def.end : st.def.start;
    const double threshold = st.started ? st.endThreshold : e.value;
    if (!timerEventHappens(e, kind, m_cur, m_gear, rising, threshold)) return;
    const int col = timerColumn(e.kind);
    if (kind == TimerRowKind::Ordinary && col >= 0 && !comesBeforeShift(col, threshold)) return;
    double rowTime = m_cur[kColTime];
    if (col >= 0) {
        recordEvent(col, threshold);
        rowTime = m_lastEventTime;
    }
    const int row = m_res.trace.lastRow;
    if (!st.started) {
        st.started = true;
        st.startRow = row;
        st.startTime = rowTime;
        st.endThreshold = st.def.end.value;
        const int endCol = timerColumn(st.def.end.kind);
        if (st.def.additional && endCol >= 0) st.endThreshold += m_cur[static_cast<size_t>(endCol)];
    } else {
        st.ended = true;
        st.endRow = row;
        // Times on both sides of the rollout are compared on one clock.
        st.result = rowTime - st.startTime;
    }
}

void Run::finish() {
    interpolateRow(m_prev, m_cur, kColFeet, m_params.marks.raceLengthFt);
    m_cur[kColFeet] = m_params.marks.raceLengthFt; // within 0.1 ft after a shift-point row; exact otherwise
    writeRow(m_cur, RowLabel::Gear, true);
    rewindTo(m_cur);
    graphSample(true);
    if (!m_inShift) closeGear();
    m_res.code = m_res.trace.lastRow;
    m_finished = true;
    m_res.summary.finishSpeedFtPerS = m_motion.speedFtPerS;
    m_res.summary.trapEntrySpeedFtPerS = m_trapEntry;
    m_res.summary.trapSpeedFtPerS =
        m_params.marks.trapEntryFt > 0 ? trapSpeed(m_trapEntry, m_motion.speedFtPerS) : m_motion.speedFtPerS;
    const double g = gearRatio();
    double finishRpm = g != 0 ? m_drive.clutchRpm / g : 0;
    if (!m_ctx.matchRpmFromDriveshaft && m_params.axleRatio != 0) finishRpm /= m_params.axleRatio;
    m_res.summary.finishRpmForMatch = finishRpm;
}

// ---------------------------------------------------------------------------------------------------------
// Shifting

void Run::closeGear() {
    const double rowTime = m_lastRowTimeText;
    closeGearStatistics(m_gearStats, rowTime, m_lastShiftRowTime, m_params.device == LaunchDevice::Converter,
                        m_totalClutch, m_totalSpin);
}

ShiftDueInputs Run::shiftDueInputs(double engineRpm, double clutchRpm) const {
    ShiftDueInputs in;
    in.converterCar = !actsAsClutch();
    in.byTime = m_params.shiftByTime;
    in.shiftRpm = m_shiftRpm[static_cast<size_t>(m_gear)];
    in.shiftTime = m_shiftTime[static_cast<size_t>(m_gear)];
    in.engineRpm = engineRpm;
    in.clutchRpm = clutchRpm;
    in.runClock = m_motion.clockS;
    in.lastShiftRowTime = m_lastShiftRowTime;
    in.nextRatio = m_params.gearRatio[static_cast<size_t>(m_gear + 1)];
    return in;
}

Run::ShiftMoment Run::shiftMoment() const {
    const WorkRow& cur = m_cur;
    // The shift starts where, within the step, everything the shift test asks for first holds: the shift
    // RPM (engine, and clutch output for a clutch) or the shift time, the lock-out after the last shift,
    // and no earlier than a row the step has already recorded.
    ShiftMoment m;
    const bool byTime = m_params.shiftByTime;
    const size_t g = static_cast<size_t>(m_gear);
    m.target = byTime ? m_shiftTime[g] : m_shiftRpm[g];
    if (cur[kColTime] < m_prev[kColTime]) return m; // the clock restarted at this step's rollout row
    if (byTime) {
        m.time = crossingFactor(m_prev[kColTime], cur[kColTime], m.target);
    } else {
        m.engine = crossingFactor(m_prev[kColEngineRpm], cur[kColEngineRpm], m.target);
        if (actsAsClutch()) m.output = crossingFactor(m_prev[kColClutchRpm], cur[kColClutchRpm], m.target);
    }
    m.notBefore = std::max(m_lastShiftRowTime + kShiftLockoutS, m_lastRowTime);
    m.wait = crossingFactor(m_prev[kColTime], cur[kColTime], m.notBefore);
    m.f = std::max({m.engine, m.output, m.time, m.wait});
    return m;
}

double Run::pendingShiftFactor() const {
    if (m_inShift || m_gear >= 6) return 2;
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
    if (m_pendingShift < 0) m_pendingShift = pendingShiftFactor();
    if (m_pendingShift > 1) return true;
    const size_t c = static_cast<size_t>(column);
    return interpolationFactor(m_prev[c], m_cur[c], target) <= m_pendingShift;
}

void Run::shiftTest() {
    if (m_gear >= 6) return;
    if (shiftDue(shiftDueInputs(m_engine.rpm, m_drive.clutchRpm))) startShift();
}

void Run::startShift() {
    m_shiftElapsed = 0;
    if (m_motion.speedFtPerS > 20) {
        m_launchHold = false;
        m_minLaunchRpm = 0;
    }
    const bool byTime = m_params.shiftByTime;
    const ShiftMoment m = shiftMoment();
    WorkRow row = m_cur;
    if (m.f < 1) interpolateRowAt(m_prev, row, m.f);
    // The value that decided the moment is met exactly: not to the last bit of the interpolation, and not
    // past or short of it when the rows, filled before the clutch output was matched to the wheels, put the
    // crossing at one of their ends.
    if (!byTime && m.f == m.engine) row[kColEngineRpm] = m.target;
    if (m.f > 0) {
        if (m.f == m.output) row[kColClutchRpm] = m.target;
        if (m.f == m.time) row[kColTime] = m.target;
        if (m.f == m.wait) row[kColTime] = m.notBefore;
    }
    row[kColTireSlip] = m_tireSlipShown;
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
    m_cur = row;
    const bool label = m_inShiftLabel;
    m_inShiftLabel = false;
    writeRow(m_cur, RowLabel::Gear);
    m_inShiftLabel = label;
    graphSample(true);
    m_shiftRowTl = m_motion.sinceLaunchS;
    m_shiftRowNc = m_drive.clutchRpm;
    m_shiftRowN = m_engine.rpm;

    specialTimerTest(TimerRowKind::ShiftPoint);
    if (m_stopped) return;
    closeGear();
    if (m_params.leaveRowAfterShift) m_rowCounter = std::min(m_rowCounter + 1, kMaxRowCounter);
    if (m_motion.distanceFt >= m_params.marks.raceLengthFt - 0.1) {
        finish();
        return;
    }
    m_inShiftLabel = true;
    m_shiftLabelFrom = m_gear;
    m_traction.spinning = false;
    m_shiftDuration = m_shiftDuration7[static_cast<size_t>(m_gear)];
    if (m_params.device == LaunchDevice::Converter) {
        // A locked gear couples engine and gearbox like a clutch. A gear without lock-up hands the drive back
        // to the converter: kept as a coupling, the free-revving engine would sit at its limit with no torque
        // to pass and the car would coast to the line.
        m_drive.lockedCoupling = m_params.lockUp[static_cast<size_t>(m_gear + 1)];
        if (m_drive.lockedCoupling) {
            m_drive.torqueRatio = 1;
            m_drive.speedRatio = 1;
            m_shiftDuration = 0;
        }
    }
    if (m_shiftDuration <= 0) {
        changeGear();
        return;
    }
    m_throttleShown = m_params.shiftThrottle * 100;
    // A timed shift has no shift RPM of its own: the engine speed at the shift point stands in for it.
    const double shiftRpm = byTime ? m_engine.rpm : m_shiftRpm[static_cast<size_t>(m_gear)];
    m_shiftTorqueFactor = shiftTorqueFactor(m_params.shiftThrottle, shiftRpm, m_prep.curve.endRpm);
    m_inShift = true;
}

void Run::changeGear() {
    m_gearStats = GearStatistics{};
    m_gearStats.startFt = m_motion.distanceFt;
    m_gearStats.startSpeed = m_motion.speedFtPerS;
    m_gearStats.startTime = m_motion.clockS;
    ++m_gear;
    const double ovr = overallRatio();
    m_drive.clutchRpm = (ovr != 0 && m_traction.radiusFt != 0)
                            ? m_motion.speedFtPerS / (kRpmToRad / ovr * m_traction.radiusFt)
                            : 0;
    if (m_engine.rpm < m_drive.clutchRpm) m_engine.rpm = m_drive.clutchRpm;
    m_shiftCompleted = true;
    m_inShiftLabel = false;
    m_inShift = false;
}

// ---------------------------------------------------------------------------------------------------------
// Graph samples

GraphRow Run::sampleRow() const {
    GraphRow g{};
    const double ks0 = m_params.shiftThrottle;
    g[0] = m_motion.clockS;
    g[1] = std::min(m_engine.rpm, m_prep.curve.endRpm);
    g[2] = m_motion.speedFtPerS * 0.681663;
    g[3] = m_motion.distanceFt;
    g[4] = m_motion.accelFtPerS2 * 0.0311;
    const double thr = m_inShift ? ks0 : m_throttle * m_stopFactor;
    g[5] = std::max(0.0,
                    m_engine.hp * (m_inShift ? m_throttle * m_stopFactor * ks0 : m_throttle * m_stopFactor));
    g[6] = thr * 100;
    if (m_params.device == LaunchDevice::Converter && !m_drive.lockedCoupling)
        g[7] = m_params.programLaunch ? m_throttleShown : 100;
    else
        g[7] = m_inShift ? 0 : (m_params.programLaunch ? m_throttleShown : m_engagement * 100);
    g[8] = m_drive.clutchRpm;
    g[9] = m_frontTires ? m_motion.speedFtPerS * 60 / m_frontCircumferenceFt : 0;
    g[10] = m_drive.capacityFtLb * m_engine.rpm / 5252;
    const double gr = gearRatio();
    g[11] = gr != 0 ? m_drive.clutchRpm / gr : 0;
    g[12] = m_traction.resistance.total * m_motion.speedFtPerS / 550;
    g[13] = m_radius.displayRadiusIn > 0 ? m_radius.displayRadiusIn : m_traction.radiusFt * 12;
    g[14] = m_loads.tractionPct;
    g[15] = m_loads.steeringPct;
    g[16] = m_drive.torqueRatio;
    g[17] = m_drive.speedRatio;
    g[18] = m_drive.speedRatio * m_drive.torqueRatio * 100;
    double loss;
    if (m_params.device == LaunchDevice::Converter && !m_drive.lockedCoupling)
        loss = m_engine.hp * m_throttle * m_stopFactor -
               m_drive.transmittedFtLb * m_drive.torqueRatio * m_drive.clutchRpm / 5252;
    else
        loss = m_drive.transmittedFtLb * (m_engine.rpm - m_drive.clutchRpm) / 5252;
    g[19] = loss + g[12];
    g[20] = g[19] + m_massPerHp * m_motion.accelFtPerS2 * m_motion.speedFtPerS;
    g[21] = m_tireSlipShown;
    // Most steps take a sample: unrolled and branch-free, these short per-column loops stay cheap.
#pragma GCC unroll 23
    for (double& x : g)
        x = std::isfinite(x) ? x : 0.0;
    return g;
}

void Run::graphSample(bool forced) {
    if (!m_samples) return;
    GraphRow row = sampleRow();
    const int s = m_params.marks.sampleRate;
    if (!forced && m_sampleCount > 1) {
        const GraphRow& prev = m_res.samples.rows[static_cast<size_t>(m_sampleCount - 1)];
        const double target =
            m_lastSampleK / s; // floor(m_motion.clockS * s), taken by kinematics() just before
        double f = 1;
        if (row[0] != prev[0]) f = std::clamp((target - prev[0]) / (row[0] - prev[0]), 0.0, 1.0);
#pragma GCC unroll 23
        for (size_t k = 0; k < row.size(); ++k)
            row[k] = prev[k] + (row[k] - prev[k]) * f;
    }
    // An event row rewinds the run to before a sample already taken: that sample belongs to a path the run
    // did not take, so the event's sample replaces it and the graph's time keeps rising.
    while (forced && m_sampleCount > 2 &&
           m_res.samples.rows[static_cast<size_t>(m_sampleCount - 1)][0] > row[0])
        --m_sampleCount;
    if (m_sampleCount > kGraphMaxRow) return; // a full table drops the sample
    m_res.samples.rows[static_cast<size_t>(m_sampleCount)] = row;
    ++m_sampleCount;
}

// ---------------------------------------------------------------------------------------------------------
// One step

bool Run::normalDrive() {
    const double gr = gearRatio();
    if (m_params.device == LaunchDevice::Converter && !m_drive.lockedCoupling) {
        ConverterStepInput in;
        in.timeSinceLaunch = m_motion.sinceLaunchS;
        in.engineRpm = m_engine.rpm;
        in.outputRpm = m_drive.clutchRpm;
        in.gear = m_gear;
        in.lockedGear = m_params.lockUp[static_cast<size_t>(std::clamp(m_gear, 1, 6))] && m_gear > 1;
        in.throttle = m_throttle;
        in.stopFactor = m_stopFactor;
        in.launchRow = m_first;
        in.shiftJustCompleted = m_shiftCompleted;
        in.shiftRowTime = m_shiftRowTl;
        in.shiftRowOutputRpm = m_shiftRowNc;
        in.shiftRowEngineRpm = m_shiftRowN;
        in.shiftTime = m_prep.converterShiftTimeS[static_cast<size_t>(std::clamp(m_gear - 1, 1, 6))];
        EngineOutput last{};
        auto torque = [&](double rpm) {
            last = evaluateEngine(rpm);
            return last.torque;
        };
        const ConverterStepResult r = converterStep(m_prep.converter, m_conv, in, torque);
        if (r.engineFailed) {
            fail(kResultEngineFailed, false);
            return false;
        }
        m_engine.torqueFtLb = r.engineTorque;
        m_drive.clutchTorqueFtLb = r.converterTorque;
        m_drive.transmittedFtLb = r.converterTorque;
        m_drive.capacityFtLb = r.converterTorque;
        m_engine.rpm = r.engineRpm;
        m_drive.torqueRatio = r.ratios.torqueRatio;
        m_drive.speedRatio = r.ratios.speedRatio;
        m_drive.launchRise = r.launchRiseRate;
        m_drive.slipping = r.slipping;
        const EngineOutput eo = last.rpm > 0 ? last : evaluateEngine(m_engine.rpm);
        m_engine.hp = eo.hp;
    } else {
        const EngineOutput eo = evaluateEngine(m_engine.rpm);
        if (!engineOk(eo)) {
            fail(kResultEngineFailed, false);
            return false;
        }
        if (eo.launchHeld) m_launchHold = true;
        m_engine.rpm = eo.rpm;
        m_engine.hp = eo.hp;
        m_engine.torqueFtLb = eo.torque * m_throttle * m_stopFactor;
        ClutchStepInput ci;
        ci.engineTorque = m_engine.torqueFtLb;
        ci.engineRpm = m_engine.rpm;
        ci.outputRpm = m_drive.clutchRpm;
        ci.engagement = m_engagement;
        ci.lockedCoupling = m_drive.lockedCoupling;
        ci.launchHold = m_launchHold;
        const ClutchStepResult cr = clutchStep(m_prep.clutch, ci);
        m_drive.capacityFtLb = cr.capacity;
        m_drive.transmittedFtLb = cr.transmitted;
        m_drive.clutchTorqueFtLb =
            cr.transmitted; // the capacity while slipping (the engine torque while the launch is held)
        m_drive.clutchRpm = cr.outputRpm;
        m_drive.slipping = cr.slipping;
        m_drive.torqueRatio = 1;
        m_drive.speedRatio = 1;
        m_drive.launchRise = 0;
    }

    // Torques to the axle, resistance, traction.
    const double tds = m_drive.transmittedFtLb * gr * m_drive.torqueRatio;
    const double ta = tds * m_params.axleRatio * m_params.efficiency * m_tireFactors.mean();
    m_traction.resistance =
        resistance(m_prep.aero, m_motion.speedFtPerS, m_params.headWindFtPerS, m_track.bumpForce);
    m_engine.ramAirFactor = ramAirFactor(m_prep.hoodScoopPct, m_motion.speedFtPerS, m_params.headWindFtPerS);
    ThrustInput ti;
    ti.axleTorque = ta;
    ti.driveshaftTorque = tds;
    ti.transmittedTorque = m_drive.transmittedFtLb;
    ti.radius = m_traction.radiusFt;
    ti.resistance = m_traction.resistance;
    ti.speedFtS = m_motion.speedFtPerS;
    ti.outputRpm = m_drive.clutchRpm;
    ti.gearRatio = gr;
    ti.engineTerm = engineTerm();
    ti.mu = m_traction.mu;
    ti.muSliding = m_traction.muSliding;
    ti.clutchSlipping = m_drive.slipping;
    ti.programLaunch = m_params.programLaunch;
    const ThrustResult tr = tractionLimitedThrust(m_prep.traction, ti);
    m_traction.thrustLb = tr.thrust;
    // The launch and completion rows are written before the integration: they show this acceleration.
    m_motion.accelFtPerS2 = tr.accel;
    m_traction.availableLb = tr.available;
    m_traction.tireFactor = tr.tireFactor;
    m_traction.spinning = tr.spinning;
    m_traction.limited = tr.tractionLimited;
    m_loads = tr.loads;
    m_traction.limitLb = tr.loads.tractionLimit;
    if (m_params.programLaunch)
        m_drive.clutchTorqueFtLb = tr.clutchTorque; // the launch cut to what the tires take
    if (m_first)
        m_tireFactors.fill(m_traction.tireFactor);
    else
        m_tireFactors.push(m_traction.tireFactor);
    m_throttleShown = throttleShownPct(m_params.programLaunch, m_traction.limitLb, m_traction.availableLb,
                                       m_throttle, m_openFraction);
    m_tireSlipShown = tireSlipShownPct(m_traction.spinning, m_traction.tireFactor);
    return true;
}

// Progress for the observer, which may cancel the run (a match search's trials cannot be cancelled).
bool Run::reportProgress() {
    if (m_motion.distanceFt >= m_nextProgressFt) {
        m_nextProgressFt += m_params.marks.progressStepFt;
        if (m_obs) {
            m_obs->progress(std::clamp(m_motion.distanceFt / m_params.marks.raceLengthFt, 0.0, 1.0));
            if (m_obs->cancelled() && !m_ctx.matchSearch()) {
                m_res.cancelled = true;
                fail(kResultRefused, false);
                return false;
            }
        }
    }
    return true;
}

// Shift times typed by the racer count from the rollout: they move once its row is written.
void Run::moveTimedShiftsToRollout() {
    if (m_params.shiftByTime && m_rolloutRowWritten && !m_shiftTimesLowered) {
        for (double& st : m_shiftTime)
            st += m_row1Time;
        m_shiftTimesLowered = true;
    }
}

// The launch ramps, then the throttle stops: a stop overrides the ramped throttle for as long as it covers
// the moment, and the first stop that covers it wins.
void Run::setThrottle() {
    m_motion.sinceLaunchS = m_motion.clockS + m_motion.rolloutAtS;
    if (m_rampActive && m_params.rampTimeS < 1000 && m_params.rampTimeS > 0) {
        m_throttle = m_params.launchThrottle +
                     (1 - m_params.launchThrottle) / m_params.rampTimeS * m_motion.sinceLaunchS;
        m_engagement =
            m_params.launchClutch + (1 - m_params.launchClutch) / m_params.rampTimeS * m_motion.sinceLaunchS;
    }
    m_stopFactor = 1;
    m_openFraction = 1;
    m_stopFactor = 1;
    m_openFraction = 1;
    for (int i = 0; i < m_prep.stopCount; ++i) {
        const ThrottleStop& st = m_prep.stops[static_cast<size_t>(i)];
        if (st.startS < m_motion.sinceLaunchS && m_motion.sinceLaunchS < st.endS) {
            m_stopFactor = st.powerFraction;
            m_openFraction = st.openFraction;
            break;
        }
    }
}

// The launch row and the completion row of a shift are written before the integration: they show the
// torques and the acceleration this step starts from.
bool Run::writeStartRows() {
    if (m_first) {
        fillRow(m_cur);
        writeRow(m_cur, RowLabel::Gear);
        m_prev = m_cur;
        graphSample(true);
    }
    // The completion row of the shift finished in the previous step.
    if (m_shiftCompleted) {
        m_shiftCompleted = false;
        fillRow(m_cur);
        writeRow(m_cur, RowLabel::Gear);
        m_lastShiftRowTime = m_lastRowTimeText;
        m_lastShiftRow = m_res.trace.lastRow;
        graphSample(true);
        specialTimerTest(TimerRowKind::ShiftCompleted);
        if (m_stopped) return false;
    }
    return true;
}

// Advances the engine and the clutch output by this step's rates, by clutch slip and tire spin.
void Run::integrate(double ovr) {
    const InertiaConstants& in = m_prep.traction.inertia;
    const double r = m_traction.radiusFt, r2 = r * r, r0 = m_prep.tire.staticRadius;
    const double je = engineTerm();
    const bool clutchCar = actsAsClutch();
    const double ieTerm = m_ieTerm;
    m_motion.stepS = stepFor(m_drive.slipping, m_traction.spinning);
    const double h = m_motion.stepS;
    if (m_drive.slipping && m_traction.spinning) {
        const double engineRate =
            ieTerm != 0 ? (m_engine.torqueFtLb - m_drive.clutchTorqueFtLb) / kRpmToRad / ieTerm : 0;
        m_motion.accelFtPerS2 =
            in.spinningVehicle != 0 ? m_traction.thrustLb * r0 / in.spinningVehicle * r : 0;
        const double outRate =
            in.spinningWheelSide != 0
                ? ((m_drive.clutchTorqueFtLb * ovr * m_drive.torqueRatio - m_traction.limitLb * r) /
                   kRpmToRad / in.spinningWheelSide) *
                      ovr
                : 0;
        if (clutchCar) m_engine.rpm += engineRate * h;
        m_drive.clutchRpm += outRate * h;
        if (m_engine.rpm < m_drive.clutchRpm) {
            m_engine.rpm = m_drive.clutchRpm;
            m_drive.slipping = false;
        }
    } else if (m_drive.slipping) {
        double engineRate = 0;
        if (!m_launchHold && ieTerm != 0)
            engineRate = (m_drive.launchRise > 0 ? m_drive.launchRise
                                                 : m_engine.torqueFtLb - m_drive.clutchTorqueFtLb) /
                         kRpmToRad / ieTerm;
        m_motion.accelFtPerS2 = m_traction.thrustLb * r2 / (in.mass * r2 + in.wheelTerm);
        const double outRate = r != 0 ? m_motion.accelFtPerS2 / r / kRpmToRad * ovr : 0;
        if (clutchCar || m_drive.launchRise > 0) m_engine.rpm += engineRate * h;
        m_drive.clutchRpm = std::max(0.0, m_drive.clutchRpm + outRate * h);
        if (m_engine.rpm < m_drive.clutchRpm) {
            m_engine.rpm = m_drive.clutchRpm;
            m_drive.slipping = false;
        }
    } else if (m_traction.spinning) {
        m_motion.accelFtPerS2 = m_traction.thrustLb * r2 / (in.mass * r2 + in.wheelTerm);
        const double jsw = in.spinningWheelSide + je;
        const double outRate =
            jsw != 0 ? ((m_engine.torqueFtLb * ovr - m_traction.limitLb * r) / kRpmToRad / jsw) * ovr : 0;
        m_drive.clutchRpm += outRate * h;
        m_engine.rpm = m_drive.speedRatio != 0 ? m_drive.clutchRpm / m_drive.speedRatio : m_drive.clutchRpm;
    } else {
        m_motion.accelFtPerS2 = m_traction.thrustLb * r2 / (in.mass * r2 + in.wheelTerm + je);
        const double outRate = r != 0 ? m_motion.accelFtPerS2 / r / kRpmToRad * ovr : 0;
        m_drive.clutchRpm += outRate * h;
        m_engine.rpm = m_drive.speedRatio != 0 ? m_drive.clutchRpm / m_drive.speedRatio : m_drive.clutchRpm;
    }
}

bool Run::step() {
    if (!reportProgress()) return false;
    moveTimedShiftsToRollout();
    setThrottle();
    m_engine.rpmAtStepStart = m_engine.rpm;
    if (m_inShift) return shiftDrive();

    if (!normalDrive()) return false;
    if (!writeStartRows()) return false;

    const double ovr = overallRatio();
    // The radius the step integrates with: kinematics() may update the tire's radius.
    const double radiusFt = m_traction.radiusFt;
    integrate(ovr);
    const double h = m_motion.stepS;
    m_first = false;

    // Marks come after the motion: an event found inside this step rewinds to its own moment.
    kinematics();
    if (m_stopped) return false;
    if (checkMarks()) return !m_stopped && !m_finished;

    // The clutch output follows the wheels; statistics; the ramp ends.
    if (!m_traction.spinning && ovr != 0 && radiusFt != 0) {
        m_drive.clutchRpm = m_motion.speedFtPerS / (kRpmToRad / ovr * m_traction.radiusFt);
        if (!m_drive.slipping) m_engine.rpm = m_drive.clutchRpm;
    }
    afterKinematics();
    if (m_drive.slipping) m_gearStats.clutchSlipS += h;
    if (m_traction.spinning && !m_params.programLaunch) m_gearStats.tireSpinS += h;

    // The shift test comes last: a shift starts from the state this step ends in.
    shiftTest();
    if (m_stopped || m_finished) return false;
    m_prev = m_cur;
    return true;
}

bool Run::shiftDrive() {
    // No drive while the driver shifts: the car coasts against its resistance and the engine revs freely.
    m_traction.resistance =
        resistance(m_prep.aero, m_motion.speedFtPerS, m_params.headWindFtPerS, m_track.bumpForce);
    m_engine.ramAirFactor = ramAirFactor(m_prep.hoodScoopPct, m_motion.speedFtPerS, m_params.headWindFtPerS);
    const double thrust = -m_traction.resistance.total;
    const EngineOutput eo = evaluateEngine(m_engine.rpm);
    if (!engineOk(eo)) {
        fail(kResultEngineFailed, false);
        return false;
    }
    m_engine.hp = eo.hp;
    m_engine.torqueFtLb = eo.torque * m_throttle * m_stopFactor * m_shiftTorqueFactor;
    m_drive.transmittedFtLb = 0;
    const bool clutchCar = actsAsClutch();
    if (clutchCar) {
        const InertiaConstants& in = m_prep.traction.inertia;
        const double r2 = m_traction.radiusFt * m_traction.radiusFt;
        m_motion.accelFtPerS2 = thrust * r2 / (in.mass * r2 + in.wheelTerm);
        const double ieTerm = m_ieTerm;
        if (ieTerm != 0) m_engine.rpm += m_engine.torqueFtLb / kRpmToRad / ieTerm * m_motion.baseStepS;
    }
    m_motion.stepS = timeStepFor(m_motion.baseStepS, m_drive.slipping, m_traction.spinning, true);
    m_shiftElapsed += m_motion.stepS;
    kinematics();
    if (m_stopped) return false;
    if (checkMarks()) return !m_stopped && !m_finished;
    const double ovr = overallRatio();
    if (ovr != 0 && m_traction.radiusFt != 0)
        m_drive.clutchRpm = m_motion.speedFtPerS / (kRpmToRad / ovr * m_traction.radiusFt);
    afterKinematics();
    m_prev = m_cur;
    if (!(m_shiftElapsed + 0.0001 < m_shiftDuration)) changeGear();
    return true;
}

void Run::kinematics() {
    const double h = m_motion.stepS;
    // Clock and motion; the position uses the updated speed.
    m_motion.clockS += h;
    m_motion.sinceLaunchS += h;
    advanceMotion(m_motion.speedFtPerS, m_motion.distanceFt, m_motion.accelFtPerS2, h);
    if (m_launchRpmSeen < 0 && m_motion.speedFtPerS > 0) m_launchRpmSeen = m_engine.rpmAtStepStart;
    if (!stateFinite()) {
        fail(kResultRefused, true);
        return;
    }
    if (m_motion.clockS > kRunClockCapS) {
        stop(kRunTooLongText);
        return;
    }
    m_motion.farthestFt = std::max(m_motion.farthestFt, m_motion.distanceFt);
    if (m_motion.distanceFt < kRollBackLimitFt) {
        m_res.rolledBack = true;
        m_res.rollBack = {m_gear, m_inShift, m_motion.farthestFt};
        fail(kResultRefused, false);
        return;
    }
    // Track effects, at the new position: they set this step's grip for the next.
    applyTrackEffects(m_prep.track, m_track, m_motion.distanceFt, m_motion.speedFtPerS, m_params.weightLb,
                      m_traction.mu, m_traction.muSliding);
    // Time held by the tires' grip.
    if (m_traction.limited && !m_inShift) {
        m_totalTractionLimited += h;
        if (m_params.programLaunch) m_gearStats.tireSpinS += h;
    }
    // Graph sample and early RPM, on the new clock.
    // floor(x) > k holds exactly when x >= k + 1 for a whole k: the floor is taken only when it changes.
    if (m_samples) {
        const double x = m_motion.clockS * m_params.marks.sampleRate;
        if (x >= m_lastSampleK + 1) {
            m_lastSampleK = std::floor(x);
            graphSample(false);
        }
    }
    if (m_rolloutDone && !m_earlyTaken && m_motion.sinceLaunchS > 0.3) {
        m_earlyTaken = true;
        m_earlyRpm = base::Int(m_engine.rpm);
    }
    // Tire radius every 0.05 s of the run clock, before the row that shows it; the row every step.
    if (20 * m_motion.clockS >= m_last20 + 1) {
        m_last20 = static_cast<int>(std::floor(20 * m_motion.clockS)); // finite and below the clock cap
        updateTireRadius(m_prep.tire, m_radius, m_loads.deltaLoad, m_drive.clutchRpm, m_params.axleRatio,
                         gearRatio(), m_traction.tireFactor);
        if (m_radius.radius > 0) m_traction.radiusFt = m_radius.radius;
    }
    fillRow(m_cur);
    // Trap entry (the marks follow in the caller, and may rewind to an event inside this step).
    if (m_params.marks.trapEntryFt > 0 && m_trapEntry == 0 &&
        m_motion.distanceFt >= m_params.marks.trapEntryFt)
        m_trapEntry = trapEntrySpeed(m_motion.distanceFt, m_motion.speedFtPerS, m_motion.accelFtPerS2, h,
                                     m_params.marks.trapEntryFt);
}

void Run::afterKinematics() {
    if (m_engine.rpm < m_minRpm && m_motion.sinceLaunchS > 0.05) {
        m_minRpm = m_engine.rpm;
        m_minRpmGear = m_gear;
    }
    if (!m_rampOver && m_motion.sinceLaunchS >= m_params.rampTimeS && !m_params.programLaunch) {
        m_throttle = 1;
        m_engagement = 1;
        m_rampActive = false;
        m_rampOver = true;
    }
}

void Run::endOfRun() {
    RunSummary& s = m_res.summary;
    RunTrace& trace = m_res.trace;
    const TraceFormat format{m_params.extraDecimals, m_params.marks.feetInMiles};
    const int last = trace.lastRow;
    for (int i = 1; i <= last; ++i) {
        TraceRow& row = trace.rows[static_cast<size_t>(i)];
        if (!row.written) continue;
        // A clutch output above the engine while accelerating shows as the engine RPM.
        if (row.values[kColAccelG] > 0 && row.values[kColClutchRpm] > row.values[kColEngineRpm])
            row.values[kColClutchRpm] = row.values[kColEngineRpm];
        formatTraceCells(row, format, m_rowSpinning[static_cast<size_t>(i)]);
        // Rows before the rollout show their distance from the rollout point; in miles that is "0.00".
        if (format.feetInMiles && i < m_rolloutRow)
            row.text[kColFeet] = base::fmt(row.values[kColFeet] / 5280, "0.00");
    }
    if (m_samples) {
        GraphSamples& gs = m_res.samples;
        gs.lastRow = std::clamp(m_sampleCount - 1, 1, kGraphMaxRow);
        // Distances taken before the rollout restart: bring them onto the same zero.
        if (m_params.rolloutFt > 0) {
            for (int i = 2; i < m_sampleCount && i <= kGraphMaxRow; ++i) {
                const double d = gs.rows[static_cast<size_t>(i)][3];
                if (d > 5) break;
                if (d < gs.rows[static_cast<size_t>(i - 1)][3]) {
                    for (int j = 1; j < i; ++j)
                        gs.rows[static_cast<size_t>(j)][3] -= m_params.rolloutFt;
                    break;
                }
            }
        }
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
    s.earlyRpm = m_earlyRpm;
    s.minimumRpm = m_minRpm;
    s.minimumRpmGear = m_minRpmGear;
    s.totalClutchSlipS = m_totalClutch;
    s.totalTireSpinS = m_totalSpin;
    s.totalTractionLimitedS = m_totalTractionLimited;
    for (int g = 1; g <= 5; ++g)
        s.shiftDurationS[static_cast<size_t>(g)] = m_params.shiftDurationS[static_cast<size_t>(g)];
    s.launchRpm = m_launchRpmSeen >= 0 ? m_launchRpmSeen : m_params.launchRpm;
    s.sixtyFtS = m_sixty;
    s.clutchLimitStop = m_prep.clutchLimitStop;
    s.specialTimerDefinition = m_params.specialTimerText;
    s.hasSpecialTimer = m_timer.def.defined && m_timer.ended;
    s.specialTimerS = m_timer.result;
    if (m_finished) {
        const TraceRow& fin = trace.rows[static_cast<size_t>(last)];
        s.et = fin.text[kColTime];
        s.etS = base::val(s.et);
        s.mph = s.trapSpeedFtPerS / 1.467;
        s.summaryLine =
            summaryLine(s.et, s.mph, base::fmt(s.sixtyFtS, shortTimePattern(m_params.extraDecimals)),
                        s.raceLengthFt, s.densityAltitudeFt, s.dryDensityAltitudeFt);
    }
}

void Run::run() {
    init();
    for (long n = 0; n < kRunStepLimit; ++n) {
        if (!step()) break;
    }
    if (!m_finished && !m_stopped) stop(kRunTooManyStepsText);
    endOfRun();
}

} // namespace

RunResult simulateRun(const PreparedRun& prepared, const RunContext& ctx, RunObserver* observer) {
    RunResult res;
    res.edits = prepared.edits;
    res.messages = prepared.messages;
    if (prepared.code != 0) {
        res.code = prepared.code;
        res.summary.resultCode = prepared.code;
        res.summary.clutchLimitStop = prepared.clutchLimitStop;
        return res;
    }
    res.code = 0;
    if (const auto why = unphysicalPreparation(prepared)) {
        stopAsUnphysical(res, *why);
        return res;
    }
    Run run(prepared, ctx, observer, res);
    run.run();
    if (const auto why = unphysicalResult(prepared, res)) stopAsUnphysical(res, *why);
    return res;
}

RunResult runOnce(const spec::SpecTable& specs, const spec::PowerCurveTable& table, const RunContext& ctx,
                  RunObserver* observer) {
    const PreparedRun prepared = prepareRun(specs, table, ctx);
    return simulateRun(prepared, ctx, observer);
}

} // namespace lw::sim
