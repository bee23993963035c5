// The numbers one run works with, read from the spec cells once before the first time step, and the run
// modes the caller sets (who calls, quiet modes, preferences that change the physics).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sim/air.h"
#include "sim/run_results.h"
#include "sim/special_timer.h"
#include "sim/tires.h"

namespace lw::sim {

enum class LaunchDevice { Clutch = 0, Converter = 1 };
enum class CallerKind { Normal, MatchSearch, Prediction, Chain, Batch };
enum class WindowKind { Speed = 0, Time = 1, Distance = 2 };

// What the caller decides about a run; it used to be process-wide run modes.
struct PreparationMemo;

struct RunContext {
    CallerKind caller = CallerKind::Normal;
    bool extraDecimals = false;          // preference switch 3
    bool beginner = false;               // user level
    bool clutchOverride = false;         // the Beginner's answer to the small-clutch warning
    bool matchRpmFromDriveshaft = false; // match screen's RPM source on its driveshaft item
    // Values of this chain condition, written into the spec snapshot before anything else.
    std::vector<SpecEdit> chainValues;
    // Wind of a prediction column (MPH and direction index) instead of the conditions menu's.
    std::optional<std::pair<double, int>> windOverride;
    // Weather of a prediction column instead of the conditions menu's.
    std::optional<WeatherConditions> weatherOverride;
    int relDensityPreference = 0; // preference switch 18
    // False for a caller that reads only the ET, the marks and the timer (a chain condition, a match trial):
    // the run leaves its table's cells unformatted, all but the finish row's time that is the ET.
    bool wholeTable = true;
    // A chain's, one per thread: what the preparation of the condition before worked out from the same
    // inputs (run_prep.h).
    PreparationMemo* memo = nullptr;

    bool matchSearch() const { return caller == CallerKind::MatchSearch; }
    // The match search and the chain take no graph samples.
    bool takesGraphSamples() const {
        return caller != CallerKind::MatchSearch && caller != CallerKind::Chain;
    }
};

// A report window of the conditions menu: a row at start, start + step, ... while below end.
struct RunWindow {
    bool on = false;
    WindowKind kind = WindowKind::Speed;
    double start = 0; // ft/s for speed, s, ft
    double step = 0;
    double end = 0;
};

// Race length, the four reported mark slots (60 ft, 1/8, 330, 1000 order) and the graph sampling rate.
struct MarkPlan {
    double raceLengthFt = 1320;
    std::array<double, 4> slotsFt{60, 660, 330, 1000};
    int sampleRate = 20; // graph samples per second
    bool feetInMiles = false;
    double progressStepFt = 132;
    double trapEntryFt = 1254; // 0: no trap
};

struct RunParams {
    // Timing and weather-derived values.
    double timingOffsetS = 0;
    double efficiency = 0.9;
    double ramAirConstant = 0;
    double headWindFtPerS = 0;
    SpecialTimerDef specialTimer;
    std::string specialTimerText;

    // Launch device and drivetrain.
    LaunchDevice device = LaunchDevice::Clutch;
    std::array<double, 7> gearRatio{}; // 1..6, index 0 unused
    int gearCount = 0;                 // first zero ratio minus 1; six ratios read 0
    std::array<bool, 7> lockUp{};      // gears 2..6
    double axleRatio = 3;

    // Vehicle.
    double weightLb = 3000;
    std::string weightText;
    Layout layout = Layout::Rear;
    double axleLockingPct = 0;
    double staticDrivingWeightPct = 50;
    double cgHeightIn = 20;
    double wheelbaseIn = 100;
    double trackIn = 60;
    double torqueReactionPct = 75;
    double frontalAreaSqFt = 20;
    double dragCoefficient = 0.4;
    double frontLift = 0.3;
    double rearLift = 0.3;
    double heightIn = 52;

    // Tires.
    double tireRadiusIn = 13; // driving tire, at least 3
    double tireWeightLb = 40; // driving wheel and tire
    double frontTireRadiusIn = 12;
    double frontTireWeightLb = 30;

    // Driving.
    double launchRpm = 0;
    double minLaunchRpm = 0;
    double launchClutch = 1;   // engagement fraction at launch
    double launchThrottle = 1; // throttle fraction at launch
    double rampTimeS = 0.5;
    bool rampsActive = false;
    bool programLaunch = false;
    int launchMode = 0;                     // Driving spec 0
    double shiftThrottle = 1;               // ks0
    std::array<double, 7> shiftDurationS{}; // per shift out of gear 1..5 (index = old gear)
    bool programShiftPoints = false;
    bool shiftByTime = false;
    std::array<double, 7> shiftRpm{};   // per gear 1..6; 100000 never
    std::array<double, 7> shiftTimeS{}; // per gear, on the launch clock minus the timing offset
    bool leaveRowAfterShift = false;    // Match spec 16 is "Y"

    // Track.
    MarkPlan marks;
    std::array<RunWindow, 2> windows{};
    double rolloutFt = 0;
    double tractionDropFt = 0;
    double bumpFt = 1330;
    double bumpStrength = 0;

    bool extraDecimals = false;
};

// A throttle stop on the run's clock.
struct ThrottleStop {
    double startS = 0;
    double endS = 0;
    double powerFraction = 1; // during the stop
    double openFraction = 1;
};

// Pure pieces of the preparation, exposed for the callers that need one of them alone.
double timingOffset(double responseIndex, double typedOffset);
// Base efficiency from the transmission loss cell; above 1 asks for the default.
double efficiencyFor(double lossCell, LaunchDevice device, int gearCount, Layout layout, double spec33,
                     double spec34);
MarkPlan markPlanFor(double raceIndex, double weightLb, double peakHp);
// Where the speed trap starts for a race length (the last 66 ft of a quarter or an eighth mile); 0 when
// that length has no trap and its MPH is the speed at the finish line.
double trapEntryFor(double raceLengthFt);
double rolloutFor(double listIndex, double typedInches);
double headWindFor(double windMph, double directionIndex);
int gearCountOf(const std::array<double, 7>& ratios);

} // namespace lw::sim
