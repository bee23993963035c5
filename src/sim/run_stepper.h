// The stepper of one run: the class that moves a run's state (sim/run_state.h) step by step, shared by the
// files that hold its phases: the set-up and the loop (run_loop.cpp), the step (run_step.cpp), the shift
// (run_shift.cpp), the rows and marks (run_rows.cpp), the graph samples (run_graph.cpp) and the end of the
// run (run_end.cpp). Private to those files.
#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/text_number.h"
#include "sim/marks.h"
#include "sim/run_loop.h"
#include "sim/run_sanity.h"
#include "sim/run_state.h"
#include "sim/shifting.h"

namespace lw::sim::run_detail {

inline constexpr double kRpmToRad = 0.10472;
inline constexpr int kMaxRowCounter = kTraceLastRow;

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
    size_t gearIndex() const { return static_cast<size_t>(std::clamp(m_drive.gear, 1, 6)); }
    double gearRatio() const { return m_params.gearRatio[gearIndex()]; }
    double engineTerm() const { return m_constants.engineTerm[gearIndex()]; }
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
    bool m_first = true;

    // The launch and the throttle, and the tires' and converter's own states.
    RunThrottle m_throttleState;
    AxleLoads m_loads;
    TireFactorHistory m_tireFactors;
    TireRadiusState m_radius;
    TrackState m_track;
    ConverterState m_conv;

    RunRows m_rows;

    // Shifting.
    RunShift m_shift;
    GearStatistics m_gearStats;
    double m_totalClutch = 0, m_totalSpin = 0, m_totalTractionLimited = 0;

    // Marks.
    RunMarks m_marks;
    std::array<RunWindow, 2> m_windows{};
    SpecialTimerState m_timer;
    double m_nextProgressFt = 0;
    int m_last20 = 0;
    bool m_finished = false;
    bool m_stopped = false;

    RunConstants m_constants;
    RunGraphSamples m_graph;
};

// Called within every step from more than one phase's file: defined here so each can inline them.
inline double Run::stepFor(bool slipping, bool spinning) const {
    return timeStepFor(m_motion.baseStepS, slipping, spinning, false);
}

inline EngineOutput Run::evaluateEngine(double rpm) {
    EvalOptions o;
    o.ramFactor = m_engine.ramAirFactor;
    o.nitrous = &m_prep.nitrous;
    o.timeSinceLaunch = m_motion.sinceLaunchS;
    o.applyLimits = true;
    o.launchHold = m_params.programLaunch && m_params.device == LaunchDevice::Clutch;
    o.minLaunchRpm = m_throttleState.minLaunchRpm;
    return m_prep.curve.evaluate(rpm, o);
}

} // namespace lw::sim::run_detail
