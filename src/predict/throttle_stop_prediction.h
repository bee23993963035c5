// The throttle-stop arithmetic: how much the throttle stop moved the ET between two previous runs once
// the weather's share is taken out (the adjustment factor), and the setting that makes the coming run's
// ET the index plus the safety margin. Pure functions; the checks' texts are here too.
#pragma once

#include <optional>
#include <string>

namespace lw::predict {

struct ThrottleStopRuns {
    bool oneRun = false;
    double ts1 = 0, ts2 = 0;          // throttle-stop settings of Run 1 and Run 2
    double et1 = 0, et2 = 0;          // their ETs
    double sixty1 = 0, sixty2 = 0;    // their 60 ft times
    double simEt1 = 0, simSixty1 = 0; // simulated (two-run mode only)
    double simEt2 = 0, simSixty2 = 0;
    double simEtP = 0, simSixtyP = 0; // simulated in the coming weather
    double startTime = 0;             // T/S Start Time
    std::optional<double> typedSixtyFt;
    double index = 0;
    double safetyMargin = 0;
    double typedFactor = 0; // one-run mode
};

// Whether the 60 ft times can be the base of the ratios; the reason when not.
std::optional<std::string> sixtyFtUnusable(const ThrottleStopRuns& r);

struct ThrottleStopRatios {
    double r1 = 0, r2 = 0;
    double predictedSixtyFt = 0; // 0 when the 60 ft times are not used
    double simSixtyP = 0;        // 0 when the 60 ft times are not used
    std::string note;            // "60 ft time not used because ..." or empty
};
ThrottleStopRatios throttleStopRatios(const ThrottleStopRuns& r);

// q = |1 - r1 / r2|: below .04 the message, below .02 no result.
double weatherOnlyEffect(double r1, double r2);
std::string smallEffectMessage(double q);
inline constexpr double kNoResultEffect = 0.02;
inline constexpr double kWarnEffect = 0.04;

// F = (TS2 - TS1) / (r2 - r1); nothing when r2 = r1.
std::optional<double> adjustmentFactor(double ts1, double ts2, double r1, double r2);

// B = TS2 - r2 F, rP = (index + margin - P60) / (cET_P - c60_P), TSp = B + rP F; nothing when the
// coming run has no time to scale.
std::optional<double> predictedThrottleStop(const ThrottleStopRuns& runs, const ThrottleStopRatios& ratios,
                                            double factor);

// The note when the prediction lies far outside the two settings; empty when it does not.
std::string rangeNote(double ts1, double ts2, double predicted, const std::string& predictedText,
                      const std::string& ts1Text, const std::string& ts2Text);

// Checks of the entered runs: a stop message, or a question the racer may answer Yes to.
struct ThrottleStopCheck {
    std::string text;
    bool question = false;
};
std::optional<ThrottleStopCheck> twoRunCheck(double ts1, double ts2, double et1, double et2, int step);
inline constexpr int kTwoRunChecks = 5;
inline constexpr std::string_view kInputsCouldBeBetterTitle = "Throttle Stop Inputs Could Be Better";
inline constexpr std::string_view kNoFactorMessage =
    "You must enter an Adjustment Factor from a previous set of Throttle Stop runs.";
inline constexpr std::string_view kNoRun2EtMessage = "You must enter an ET for Previous Run #2.";

} // namespace lw::predict
