/*
 * Holds the throttle-stop arithmetic behind the prediction run. throttleStopRatios compares each
 * previous run's typed time with its simulation, using the time after sixty feet unless
 * sixtyFtUnusable finds a reason not to. adjustmentFactor draws a line through the two runs'
 * (ratio, setting) points. predictedThrottleStop reads off that line the setting whose ratio makes
 * the coming run land on index plus margin. twoRunCheck and rangeNote supply the checks and notes
 * shown around it.
 */
#include "predict/throttle_stop_prediction.h"

#include <cmath>

#include "base/prompter.h"
#include "base/text_number.h"

namespace lw::predict {

namespace {

// A zero denominator gives a ratio of 0 instead of a division by zero.
double ratio(double a, double b) {
    return b != 0 ? a / b : 0;
}

// Typed ETs differ by exactly .15 or .3 often; in binary such a difference can come out a hair below, and
// "at least .15 seconds different" must let it pass.
constexpr double kTypedSlack = 1e-9;

} // namespace

std::optional<std::string> sixtyFtUnusable(const ThrottleStopRuns& r) {
    // The checks run in order and only the first reason is returned; with one previous run, only
    // Run 2's comparison and start time count.
    if (r.et2 != 0 && r.simEt2 != 0 && ratio(r.sixty2, r.et2) > 1.1 * ratio(r.simSixty2, r.simEt2))
        return "the Run 2 60 ft time is more than 10% slower, for its ET, than the vehicle specs produce.";
    // One previous run: Run 1's fields are hidden and take no part.
    if (!r.oneRun && r.et1 != 0 && r.simEt1 != 0 &&
        ratio(r.sixty1, r.et1) > 1.1 * ratio(r.simSixty1, r.simEt1))
        return "the Run 1 60 ft time is more than 10% slower, for its ET, than the vehicle specs produce.";
    // A sixty-foot difference of 0.03 is still allowed; 0.031 is not.
    if (!r.oneRun && std::fabs(r.sixty1 - r.sixty2) > 0.03)
        return "the 60 ft times of Run 1 and Run 2 differ by more than .03 seconds.";
    // The throttle stop must start at least half a second after each counted sixty-foot time.
    if ((!r.oneRun && r.startTime < r.sixty1 + 0.5) || r.startTime < r.sixty2 + 0.5)
        return "the Throttle Stop starts less than half a second after the 60 ft time.";
    return std::nullopt;
}

ThrottleStopRatios throttleStopRatios(const ThrottleStopRuns& r) {
    ThrottleStopRatios out;
    if (const auto why = sixtyFtUnusable(r)) {
        // Without usable sixty-foot times the ratios use whole ETs, and predictedSixtyFt and
        // simSixtyP stay 0, so the prediction scales the whole simulated ET.
        out.r1 = ratio(r.et1, r.simEt1);
        out.r2 = ratio(r.et2, r.simEt2);
        out.note = "60 ft time not used because " + *why;
        return out;
    }
    out.simSixtyP = r.simSixtyP;
    // Without a typed value, Run 2's sixty-foot time is shifted by the simulated change: 1.30 +
    // (1.28 - 1.27) = 1.31.
    out.predictedSixtyFt = r.typedSixtyFt ? *r.typedSixtyFt : r.sixty2 + (r.simSixtyP - r.simSixty2);
    out.r1 = ratio(r.et1 - r.sixty1, r.simEt1 - r.simSixty1);
    out.r2 = ratio(r.et2 - r.sixty2, r.simEt2 - r.simSixty2);
    return out;
}

double weatherOnlyEffect(double r1, double r2) {
    // The result is 0 when r2 is 0; r1 = 1.02 and r2 = 1.00 give q = 0.02.
    return r2 != 0 ? std::fabs(1 - r1 / r2) : 0;
}

std::string smallEffectMessage(double q) {
    return "The program's predicted difference between Throttle Stops in Run 1 and Run 2 (from the change in "
           "weather conditions alone) produced less than a " +
           base::fmt(1 + 100 * q, "#0") + "% difference on ET." + base::kCr + base::kCr +
           (q < 0.015
                ? "An accurate Throttle Stop Prediction is not possible.  The two Throttle Stop settings "
                  "for Run 1 and Run 2 should be more different, to produced a larger effect on ET."
                : "More accurate predictions are likely if the difference in the Throttle Stop "
                  "settings produced a larger effect on ET.");
}

std::optional<double> adjustmentFactor(double ts1, double ts2, double r1, double r2) {
    if (r2 == r1) return std::nullopt;
    // With ts1 = 40, ts2 = 60, r1 = 1.10 and r2 = 1.05, F = 20 / -0.05 = -400.
    const double f = (ts2 - ts1) / (r2 - r1);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<double> predictedThrottleStop(const ThrottleStopRuns& runs, const ThrottleStopRatios& ratios,
                                            double factor) {
    const double after = runs.simEtP - ratios.simSixtyP;
    if (after == 0) return std::nullopt;
    // The line passes through Run 2's point (r2, ts2) with slope F: 60 - 1.05 × -400 = 480.
    const double intercept = runs.ts2 - ratios.r2 * factor;
    // rP is the ratio the coming run needs; index 6.00, margin 0.02, P60 1.31 and a simulated
    // 5.80/1.28 give 4.71 / 4.52 ≈ 1.042, so TSp ≈ 480 - 416.8 = 63.2.
    const double rP = (runs.index + runs.safetyMargin - ratios.predictedSixtyFt) / after;
    const double ts = intercept + rP * factor;
    if (!std::isfinite(ts)) return std::nullopt;
    return ts;
}

std::string rangeNote(double ts1, double ts2, double p, const std::string& pText, const std::string& ts1Text,
                      const std::string& ts2Text) {
    const char* word = nullptr;
    int run = 0;
    // The run named is the one whose setting is exceeded: below half the smaller setting or above
    // twice the larger. With ts1 = 40, ts2 = 60 and p = 130, p exceeds 120 and Run 2 is named as
    // "higher".
    if (ts1 > ts2) {
        if (p < 0.5 * ts2)
            word = "less", run = 2;
        else if (p > 2 * ts1)
            word = "higher", run = 1;
    } else {
        if (p < 0.5 * ts1)
            word = "less", run = 1;
        else if (p > 2 * ts2)
            word = "higher", run = 2;
    }
    if (!word) return {};
    return "The Predicted Throttle Stop of " + pText + " is much " + word +
           " than the Throttle Stop you entered for Run" + (run == 1 ? " 1" : " 2") + " of " +
           (run == 1 ? ts1Text : ts2Text) + "." + base::kCr + base::kCr +
           "Accuracy would be better if the Predicted Throttle Stop fell close to, or in between, the "
           "Throttle "
           "Stops entered for Run 1 and Run 2.  This could be accomplished if you made bigger changes in the "
           "Throttle Stop settings between Run 1 and Run 2.";
}

// Each step is one independent check, and a step that passes (or is unknown) returns nothing; the
// caller runs steps 0 to kTwoRunChecks - 1 in order.
std::optional<ThrottleStopCheck> twoRunCheck(double ts1, double ts2, double et1, double et2, int step) {
    const std::string continueText =
        std::string(1, base::kCr) + base::kCr + "Continue with throttle stop prediction anyway?";
    switch (step) {
    case 0:
        if (ts1 == 0 && ts2 == 0)
            return ThrottleStopCheck{
                "You must enter Throttle Stop values for both Previous Run #1 and Run #2.", false};
        break;
    case 1:
        // Settings within 20% of each other, judged as a fraction of ts2, only raise a question.
        if (ts1 != 0 && ts2 != 0 && std::fabs(1 - ts1 / ts2) < 0.2)
            return ThrottleStopCheck{
                "The Throttle Stop accuracy would be better if there was a greater "
                "difference between Throttle Stop settings for Previous Run #1 and Run #2." +
                    continueText,
                true};
        break;
    case 2:
        if (et1 == 0 || et2 == 0)
            return ThrottleStopCheck{"You must enter an ET for both Previous Run #1 and Run #2.", false};
        break;
    case 3:
        // The slack lets typed ETs such as 6.30 and 6.15, whose binary difference can fall just
        // under 0.15, pass this check.
        if (std::fabs(et1 - et2) < 0.15 - kTypedSlack)
            return ThrottleStopCheck{
                "The ETs in Previous Run #1 and Previous Run #2 must be at least .15 seconds "
                "different for a Throttle Stop prediction to be calculated.",
                false};
        break;
    case 4:
        if (std::fabs(et1 - et2) < 0.3 - kTypedSlack)
            return ThrottleStopCheck{"The Throttle Stop accuracy would be better if there was a greater "
                                     "difference between ETs for Previous Run #1 and Run #2." +
                                         continueText,
                                     true};
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace lw::predict
