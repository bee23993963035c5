// The state of a run between steps, kept apart from the code that steps it (sim/run_loop.cpp and the
// files beside it). Every figure carries its unit in its name.
#pragma once

#include <array>

#include "sim/aero.h"
#include "sim/marks.h"
#include "sim/run_results.h"

namespace lw::sim {

// The clock and the car's motion along the track.
struct RunMotion {
    double clockS = 0;       // the trace's clock: zero at the launch, restarted at the rollout
    double rolloutAtS = 0;   // time since launch when the rollout restarted the clock
    double sinceLaunchS = 0; // clockS + rolloutAtS
    double distanceFt = 0;
    double speedFtPerS = 0;
    double accelFtPerS2 = 0;
    double farthestFt = 0; // for a car that rolls back
    double baseStepS = 0.02;
    double stepS = 0.02; // this step's length: the base step, shortened while slipping or spinning
};

struct RunEngine {
    double rpm = 0;
    double torqueFtLb = 0; // after throttle, throttle stop and shift cut
    double hp = 0;
    double rpmAtStepStart = 0; // the launch RPM shown is the one the step that first moved the car began with
    double ramAirFactor = 1;
};

// The clutch or converter and the gearbox behind it.
struct RunDriveLine {
    int gear = 1;
    double clutchRpm = 0;        // the clutch's or converter's output
    double clutchTorqueFtLb = 0; // what the engine sees the launch device take
    double transmittedFtLb = 0;  // what goes on to the gearbox
    double capacityFtLb = 0;
    double torqueRatio = 1; // the converter's torque multiplication; 1 for a clutch
    double speedRatio = 1;  // the converter's output over engine RPM; 1 for a clutch
    // Above 0 while first gear is below the stall: it stands in for the engine's torque surplus.
    double launchRise = 0;
    bool slipping = true;
    bool lockedCoupling = false; // a converter locked up: it acts as a clutch
};

// The driving tires on the track.
struct RunTraction {
    double thrustLb = 0;
    double limitLb = 0; // the most the tires can take
    double availableLb = 0;
    double tireFactor = 1;
    Resistance resistance;
    double radiusFt = 1;
    double mu = 0, muSliding = 0;
    bool spinning = false;
    bool limited = false; // thrust held to what the tires take
};

// The marks passed and the figures the summary reports from along the run.
struct RunMarks {
    bool rolloutDone = false, rolloutRowWritten = false;
    double launchRowTimeS = 0; // the launch row's time on the rollout's clock (below 0)
    std::array<bool, 4> slotDone{};
    double sixtyFtS = 0;
    bool hundredDone = false;
    double trapEntryFtPerS = 0; // 0 until the car passes the trap's entry
    bool earlyRpmTaken = false;
    double earlyRpm = 0;
    double minRpm = 100000; // the lowest engine RPM from 0.05 s after the launch on, and its gear
    int minRpmGear = 0;
};

// The shift under way and the shift points still to come, per old gear 1..6.
struct RunShift {
    bool active = false;
    bool completedLastStep = false; // its completion row is written at the next step's start
    double elapsedS = 0;
    double durationS = 0;
    double torqueFactor = 1; // the engine's torque while the driver shifts
    // The shift-point row as the converter's release reads it.
    double rowSinceLaunchS = 0, rowClutchRpm = 0, rowEngineRpm = 0;
    std::array<double, 7> timeS{};
    std::array<double, 7> rpm{};
    std::array<double, 7> durationByGearS{};
    bool timesMovedToRollout = false; // timed shifts count from the rollout, moved once
};

// The launch and the driver's throttle.
struct RunThrottle {
    bool launchHold = false; // the engine held at the launch RPM until the launch
    double minLaunchRpm = 0;
    double fraction = 1;         // the throttle opening the engine gets
    double clutchEngagement = 1; // the driver's clutch pedal, 0 to 1
    bool rampActive = false, rampOver = false;
    double stopFactor = 1;   // a throttle stop's cut
    double openFraction = 1; // the throttle stop's opening
    double shownPct = 100;   // the throttle column of the run table
    double tireSlipShownPct = 0;
    double launchRpmSeen = -1; // the launch RPM the summary shows; -1 until the car moves
};

// The rows being built: the row under way and the one before, and where the trace stands.
struct RunRows {
    WorkRow previous{}, current{};
    std::array<bool, kTraceRows> spinning{}; // per row: the tires were spinning
    int counter = 1;                         // the next row's slot
    double lastTimeS = 0;                    // the number behind the last row's time
    double lastTimeShownS = 0;               // the same as the trace shows it
    double lastEventTimeS = 0;               // time of the last event, written or not
    double lastEventMph = 0;
    int rolloutRow = 0;
    double lastShiftRowTimeS = 0; // time of the last completion row as the trace shows it
    int lastShiftRow = 0;
    bool inShiftLabel = false; // the next row is a shift's row, labelled "1-2" and so on
    int shiftLabelFrom = 1;
    double pendingShift = -1; // pendingShiftFactor() of this step's marks; -1 until asked
};

// Per-run constants, computed once at the start with the very operations the step used to repeat, so every
// result keeps its bits while the step saves its divisions.
struct RunConstants {
    std::array<double, 7> engineTerm{}; // Je per gear 1..6
    double ieTerm = 0;                  // Ie / 32.2
    bool frontTires = false;            // a front tire diameter above 0
    double frontCircumferenceFt = 0;    // 3.1416 * front tire diameter (ft)
    double massPerHp = 0;               // weight / 32.17 / 550
};

// The graph samples taken along the run (none for a chain or a match trial).
struct RunGraphSamples {
    bool on = false;
    int count = 1; // rows taken, the spare first row included
    double lastK = 0;
};

} // namespace lw::sim
