// The checks made before every run: inputs that make a run impossible stop it, doubtful ones ask whether
// to go on. A warning answered "continue" is not asked again while its values stay the same; in the
// unattended mode nothing is asked and the findings are collected into the run's message log.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/prompter.h"
#include "spec/spec_table.h"

namespace lw::sim {

// What the checks remember between runs (for the program run only).
struct CheckMemory {
    bool torqueKnown = false;
    double torque = 0, torqueRpm = 0, torquePeakHp = 0;

    bool barometerKnown = false;
    double weatherMode = 0, barometer = 0;

    bool efficiencyKnown = false;
    double efficiencyValue = 0;
    bool efficiencyAutomatic = false;

    bool converterKnown = false;
    double converterCapacity = 0, converterRpmAtPeakHp = 0, converterEndRpm = 0;

    bool clutchKnown = false;
    double clutchCapacityAtPeak = 0, clutchPeakHp = 0, clutchRpmAtPeakHp = 0;

    // Set by the small-clutch warning for a Beginner: the run then estimates the clutch.
    bool clutchOverride = false;
};

struct CheckInputs {
    double correctionFactor = 1;
    double peakHp = 0;
    double rpmAtPeakHp = 0;
    double endRpm = 0;
    double peakTorque = 0;
    double rpmAtPeakTorque = 0;
    int curvePoints = 0; // points of the built curve; fewer than 2 means no curve was built
    bool matchSearch = false;
    bool beginner = false;
    bool batch = false; // unattended: nothing asked, findings collected

    // Stall RPM of the converter (Transmission spec 5) at full throttle, notes not quiet.
    std::function<double()> converterStallRpm;
    // Clutch capacity with correction factor 1: static capacity (ft-lb) and centrifugal coefficient.
    std::function<void(double& staticCapacity, double& centrifugalCoefficient)> clutchCapacity;
};

struct CheckOutcome {
    bool stop = false;
    std::string messageLog;           // the run's message log (batch: warnings, or the refusal text)
    bool matchClutchSwitched = false; // match search: the clutch was switched to the estimate (flag -1)
};

// Exact titles and closing sentences of the two kinds of finding.
constexpr const char* kStopTitle = "Problem with Inputs";
constexpr const char* kWarningTitle = "Possible Problem with Inputs";
constexpr const char* kStopTail = "Calculations can not continue.";
constexpr const char* kWarningTail = "Do you want to continue with the calculations?";
constexpr const char* kBatchStopHead = "Launchwise calculations can not be done due to:";

// The cells a run reads as a count or a list choice must hold a whole number an int can hold: the finding
// (naming the spec, its menu and the value) for the first that does not, which stops the run. The checks
// make it first; the run's preparation makes it again for callers that skip the checks.
std::optional<std::string> unusableWholeNumberCell(const spec::SpecTable& specs);

// Runs the checks in order. specs may change only in the match search's clutch switch; prompter may be
// null in batch mode.
CheckOutcome runInputChecks(const CheckInputs& in, spec::SpecTable& specs, CheckMemory& memory,
                            base::Prompter* prompter);

} // namespace lw::sim
