// Gear changes of a run: when a shift is due, the engine's torque factor while the driver shifts, the
// per-gear slip statistics, and the shift RPMs the program picks when the racer leaves them to it.
#pragma once

#include "sim/converter.h"
#include "sim/power_curve.h"
#include <array>

namespace lw::sim {

// Shortest time between the last shift row and the next shift.
constexpr double kShiftLockoutS = 0.3;
constexpr double kNeverRpm = 100000;

struct ShiftDueInputs {
    bool converterCar = false; // a converter car that has not turned into a locked coupling
    bool byTime = false;
    double shiftRpm = kNeverRpm;
    double shiftTime = kNeverRpm; // already lowered to the run clock
    double engineRpm = 0;
    double clutchRpm = 0;
    double runClock = 0;         // t
    double lastShiftRowTime = 0; // time of the last shift row as the trace shows it
    double nextRatio = 0;
};
bool shiftDue(const ShiftDueInputs& in);

// Engine torque factor while shifting: ks = 1 - 2 (1 - ks0) (shift RPM + 2 end RPM) / (3 end RPM).
double shiftTorqueFactor(double shiftThrottle, double shiftRpm, double endRpm);

// Per-gear clocks and the run totals they feed.
struct GearStatistics {
    double clutchSlipS = 0;
    double tireSpinS = 0;
    double startFt = 0, startSpeed = 0, startTime = 0;
};
struct GearPercentages {
    double clutchSlipPct = 0;
    double tireSpinPct = 0;
};
// Closes a gear at a row: adds its clocks to the totals and returns its percentages.
GearPercentages closeGearStatistics(GearStatistics& gear, double rowTime, double lastShiftRowTime,
                                    bool converterCar, double& totalClutchSlipS, double& totalTireSpinS);

struct ProgramShiftInputs {
    const PowerCurve* curve = nullptr;
    std::array<double, 7> gearRatio{}; // 1..6
    double axleRatio = 0;
    double weightLb = 0;
    double tireDiameterIn = 0; // Wheels/Tires spec 5; 24 when 0
    double engineInertia = 0;  // as the inertia model gives it (doubled here)
    bool converter = false;
    const ConverterSetup* converterSetup = nullptr; // converter cars: its characteristic and K
};
// Shift RPMs of gears 1..5 (index = gear); kNeverRpm where there is no next gear.
std::array<double, 7> programShiftPoints(const ProgramShiftInputs& in);

} // namespace lw::sim
