// Torque-converter models: set-up from the capacity figures, the speed/torque-ratio characteristic,
// the stall-RPM scan, the pre-run converter check (refusals as message data) and the per-step model.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "sim/torque_fn.h"

namespace lw::sim {

// Constants of one converter, computed once per run.
struct ConverterSetup {
    double capacityK = 0;  // K, RPM per sqrt(ft-lb)
    double couplingKc = 0; // Kc
    double baseK0 = 0;     // K0
    double slope = 0;      // s
    double topSpeedRatio = 0.98;
    double slipRise = 0;
    double stallTorqueRatio = 1; // c
};

// Kc = (K + 100) * (0.6 + 0.06 * spec7).
double couplingValue(double capacityK, double spec7);

ConverterSetup converterSetup(double capacityK, double couplingKc, double stallTorqueRatio);

struct ConverterRatios {
    double speedRatio = 0.98; // v
    double torqueRatio = 1;   // u
};

// Speed and torque ratio for an output RPM and an input torque.
ConverterRatios converterCharacteristic(const ConverterSetup& conv, double outputRpm, double inputTorque);

// The span of the power curve the stall scan walks: first point's RPM and the end point's RPM.
struct CurveSpan {
    double firstRpm = 0;
    double lastRpm = 0;
};

enum class StallNote { None, CapacityTooLarge, CapacityTooSmall };

struct StallResult {
    // Normal mode: the stall RPM, or 0 with a note. Quiet mode: the stall RPM, -stall for a converter
    // too large for the engine, 1 (engine was below stall somewhere) or 0 when no stall was found.
    double rpm = 0;
    StallNote note = StallNote::None;
};

// Note texts kept with the curve for the input checks.
constexpr std::string_view kNoteCapTooLarge = "CONV CAP TOO LARGE FOR THIS ENGINE.";
constexpr std::string_view kNoteCapTooSmall = "CONV CAP TOO SMALL.  THIS ENGINE WILL STALL.";
std::string_view stallNoteText(StallNote note);

// Stall RPM of capacity K against the curve. `torque` is the plain curve (no nitrous, ram factor 1);
// the throttle fraction scales it. A fraction of 0 finds no stall.
StallResult stallRpm(double capacityK, const CurveSpan& curve, TorqueFn torque, double throttleFraction,
                     bool quiet);

// A message of the converter check, shown through the Prompter with a plain OK box (an empty title
// means none), or appended to the batch run's message log.
struct ConverterMessage {
    std::string title;
    std::string text;
};

// Appends a refusal to a batch run's message log (two line breaks, then the text).
void appendToMessageLog(std::string& log, const ConverterMessage& message);

enum class ConverterCheckOutcome {
    Pass,              // run goes on; launchRpm and launchInertiaFactor are set
    PassQuietTooLarge, // quiet mode, converter too large (stall < 0): goes on without messages
    TooTight,          // refused, result -1, message set
    TooLoose,          // refused, result -1, message set
    Loosen,            // match search: write newCapacityText into 2:5 and prepare the run again
};

struct ConverterCheckInput {
    double stall = 0;                  // from stallRpm() (quiet when the match search runs)
    std::array<double, 5> shiftRpms{}; // shifts 1..5; 99000 and above mean "never"
    bool matchSearch = false;
    double capacityK = 0; // the value of 2:5, for the match search's loosening
    double launchRpm = 0;
    double engineInertia = 0; // Ie
};

struct ConverterCheckResult {
    ConverterCheckOutcome outcome = ConverterCheckOutcome::Pass;
    int resultCode = 0;             // -1 when refused
    ConverterMessage message;       // TooTight and TooLoose
    std::string newCapacityText;    // Loosen: 0.8 K written with "####.0"
    double launchRpm = 0;           // limited to the stall on Pass
    double launchInertiaFactor = 0; // (stall - launch RPM) / stall * Ie on Pass
};

// The low RPM of every curve: a stall below it means the converter is too tight.
constexpr double kConverterLowRpm = 500;
// The match search may loosen the converter and restart; callers stop after this many restarts (or
// when the new text equals the old one) so a fixed point cannot loop forever.
constexpr int kMaxConverterRestarts = 50;

ConverterCheckResult checkConverter(const ConverterCheckInput& in);

// Transmission menu: stall text for 2:18 from a quiet-mode stall (" too low", or rounded to 10 RPM).
std::string calculatedStallText(double quietStall);

// Constants the per-step converter model needs, set once in run preparation.
struct ConverterStepParams {
    ConverterSetup setup;
    double stallRpm = 0;            // from the converter check; <= 0 never divides
    double curveLastRpm = 0;        // the end point's RPM: output beyond it gives no torque
    double engineInertia = 0;       // Ie
    double launchInertiaFactor = 0; // from the converter check
};

// State carried between steps.
struct ConverterState {
    double sampleTime = 0;             // time since launch at the last rate sample
    double sampleRpm = 0;              // mean RPM (Na) at the last rate sample
    std::array<double, 3> prevRates{}; // the three rates before the newest
    double smoothedRate = 0;           // RPM/s
    double delivered = 0;              // engine torque delivered in the previous step
    ConverterRatios ratios{};          // of the previous step
    double releaseTorque = 0;          // Tr after a shift
    double releaseStart = 0;           // time since launch of the shift row the release is timed from
    double releaseDuration = 0;
};

// The state at launch: the engine stands at the launch RPM, so the first rate sample measures the rise
// from there (from 0 it would read as the full 2000 RPM/s on a car that has barely moved).
ConverterState converterStateAtLaunch(double launchRpm);

struct ConverterStepInput {
    double timeSinceLaunch = 0; // tl
    double engineRpm = 0;       // N before the step
    double outputRpm = 0;       // Co
    int gear = 1;
    bool lockedGear = false; // lock-up flag of the current gear
    double throttle = 1;
    double stopFactor = 1;  // throttle-stop power fraction
    bool launchRow = false; // the first step of the run
    // First step after a shift completed (gears above 1). The release is figured from the shift-point row:
    // where the engine and the converter output stood when the shift began, and from when.
    bool shiftJustCompleted = false;
    double shiftRowTime = 0;      // time since launch on the shift row
    double shiftRowOutputRpm = 0; // Cs: Co on the shift row
    double shiftRowEngineRpm = 0; // Rs: the engine RPM on the shift row (the shift RPM, or a timed shift's)
    double shiftTime = 0;         // the Driving-menu shift duration (at least 0.3 s is used)
};

struct ConverterStepResult {
    double engineTorque = 0;    // Te (after throttle and stops)
    double converterTorque = 0; // torque into the converter: Te - Ti + Tr
    double inertiaTorque = 0;   // Ti
    double releaseTorque = 0;   // Tr in effect this step
    double engineRpm = 0;       // N after the step
    ConverterRatios ratios{};
    double launchRiseRate = 0; // > 0 while first gear is below stall; raises N towards stall
    bool slipping = true;
    bool engineFailed = false; // the torque callable returned a non-finite value: result -5
};

ConverterStepResult converterStep(const ConverterStepParams& params, ConverterState& state,
                                  const ConverterStepInput& in, TorqueFn torque);

} // namespace lw::sim
