// Air calculators: the weather station's calibration (31) and the dew point (even numbers) or relative
// humidity (odd numbers) of 40 to 51, one pair per screen whose air temperature they start from.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/text_number.h"
#include "calc/calc_entry.h"
#include "sim/air.h"
#include "spec/catalogue.h"

namespace lw::calc {

namespace {

using namespace detail;
using base::fmt;

// Shows the calibration title as the widened first result and fills inputs 1 to 4 from the four
// stored factors, or leaves them blank when no calibration was read.
void calibrationStartUp(CalcForm& f, const CalcEnvironment& env) {
    f.widenFirstResult = true;
    setResult(f, 1, env.calibration.title);
    for (int i = 1; i <= 4; ++i)
        f.in(i).text = env.calibration.read ? base::plain(env.calibration.factors[static_cast<size_t>(i - 1)])
                                            : std::string();
    f.in(4).enabled = env.windMonitored;
}

// Nothing is worked out here; only input 4's enabled state follows wind monitoring again after
// each change.
void calibration(CalcForm& f, const CalcEnvironment& env, base::Prompter&) {
    f.in(4).enabled = env.windMonitored;
}

// The air temperature a pair of moisture calculators starts from, by pair (40-41 first).
constexpr spec::CellRef kMoistureTemperature[6] = {
    spec::kThrottleStopRun1Temperature, spec::kThrottleStopPredictedTemperature,
    spec::kThrottleStopRun2Temperature, spec::kDialInRun1Temperature,
    spec::kDialInPredictedTemperature,  spec::kAirTemperature,
};

void moistureStartUp(CalcForm& f, const CalcEnvironment& env) {
    // The pair index is (number - 40) / 2, so 45 gives 2 and the run 2 temperature; inputs 2 and 4
    // get the same text so either method starts from it.
    f.in(2).text = f.in(4).text = trimmedCell(env.specs, kMoistureTemperature[(f.number - 40) / 2]);
}

void moisture(CalcForm& f, const CalcEnvironment& env, base::Prompter&) {
    const bool dewCalc = f.number % 2 == 0;
    const int method = f.in(1).selected;
    // All four inputs are disabled first, so a method of -1 (nothing chosen) leaves every one of
    // them off.
    enable(f, {2, 3, 4, 5}, false);
    if (method == 0) enable(f, {2, 3}, true);
    if (method == 1) enable(f, {4, 5}, true);
    std::string r;
    if (method == 0) {
        const double t = f.in(2).value(), m = f.in(3).value();
        if (dewCalc) {
            // The dew point is kept between 0 and the air temperature (or 0 when that is
            // negative): t = 70 with d = 75 shows "70.0".
            if (const auto d = sim::dewPointFromHumidity(t, m))
                r = fmt(std::clamp(*d, 0.0, std::max(t, 0.0)), "###.0");
        } else {
            const double rh = sim::humidityFromDewPoint(t, m);
            // A humidity of 0 or a non-finite one leaves the result blank; the 0.049 added before
            // one-decimal rounding lifts 55.01 to 55.059, shown as "55.1".
            if (rh != 0 && std::isfinite(rh)) r = fmt(rh + 0.049, "###.0");
        }
    } else if (method == 1 && !base::trim(f.in(4).text).empty() && !base::trim(f.in(5).text).empty()) {
        // Method 1 only reaches here when both psychrometer texts are non-blank.
        const double dry = f.in(4).value();
        const double rh = psychrometerHumidity(env.psychro, dry, f.in(5).value());
        if (dewCalc) {
            if (const auto d = psychrometerDewPoint(rh, dry)) r = fmt(*d, "###.0");
        } else {
            // The humidity is held to 0 to 100 before the same 0.049 nudge.
            r = fmt(std::clamp(rh, 0.0, 100.0) + 0.049, "###.0");
        }
    }
    // An empty r clears the result.
    setResult(f, 1, r);
}

// Numbers 40 to 51 share one pair of handlers; the parity of the number picks dew point or
// humidity.
constexpr CalcEntry kEntries[] = {
    {31, calibrationStartUp, calibration}, {40, moistureStartUp, moisture}, {41, moistureStartUp, moisture},
    {42, moistureStartUp, moisture},       {43, moistureStartUp, moisture}, {44, moistureStartUp, moisture},
    {45, moistureStartUp, moisture},       {46, moistureStartUp, moisture}, {47, moistureStartUp, moisture},
    {48, moistureStartUp, moisture},       {49, moistureStartUp, moisture}, {50, moistureStartUp, moisture},
    {51, moistureStartUp, moisture},
};

} // namespace

std::span<const CalcEntry> airCalculators() {
    return kEntries;
}

} // namespace lw::calc
