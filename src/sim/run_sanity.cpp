/*
 * Guards against reporting impossible results. Before the time steps it checks the weather's air
 * density and correction factor; after a finished run it checks that times, speeds and every
 * written table cell are finite numbers, that no speed exceeds the bound from the tallest
 * reachable gear, highest RPM and largest tire, and that the time-slip marks rise in time at a
 * plausible mean acceleration. Each failure yields the text of a stopped-run message, a reason and
 * then advice after two carriage returns, which stopAsUnphysical turns into result -1.
 * silentEndMessage supplies a message for runs that stopped without one.
 */
#include "sim/run_sanity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/text_number.h"
#include "sim/run_loop.h"

namespace lw::sim {

namespace {

using base::fmt;

const std::string kCr2 = "\r\r";
// Used only for the mean acceleration of the marks.
constexpr double kG = 32.174; // ft/s^2
const char* const kResultHead = "The calculation was stopped because its result is not physical: ";

// What each column of the run table holds, for a message.
constexpr const char* kColumnWhat[kTraceColumns] = {"gear",
                                                    "time",
                                                    "speed",
                                                    "acceleration",
                                                    "distance",
                                                    "clutch RPM",
                                                    "engine RPM",
                                                    "torque multiplication",
                                                    "clutch slip",
                                                    "engine HP",
                                                    "throttle",
                                                    "tire slip",
                                                    "traction weight",
                                                    "steering weight"};

// At or beyond the race length a mark is named the finish; otherwise by its rounded distance, e.g.
// "330 ft mark".
std::string markName(double ft, double raceLengthFt) {
    return ft >= raceLengthFt ? "finish" : fmt(ft, "####0") + " ft mark";
}

} // namespace

// A NaN density fails the "> 0" test, so it is reported as a density, not as a correction factor.
std::optional<std::string> unphysicalPreparation(const PreparedRun& prepared) {
    const WeatherResult& w = prepared.weather;
    const bool density = w.airDensity > 0 && std::isfinite(w.airDensity);
    if (density && std::isfinite(w.correctionFactor)) return std::nullopt;
    return std::string("The calculation was stopped because the weather gives ") +
           (density ? "a power correction factor that is not a number"
                    : "an air density of " + base::plain(w.airDensity) + " lb/cu ft, which no air has") +
           "." + kCr2 +
           "Check the barometer, temperature, humidity and elevation in the Calculate Performance Conditions "
           "menu.";
}

// The tallest gear is the smallest ratio from gear 1 on through consecutive gears 2..6, stopping
// at the first below .01. E.g. 7000 RPM through an overall 3.0 on a 1.25 ft radius gives 7000 / 3
// × 2π × 1.25 / 60 ≈ 305 ft/s, times 1.5 ≈ 458 ft/s (312 MPH). A negative head wind is a tail wind
// and raises the bound.
std::optional<double> speedBoundFtPerS(const PreparedRun& prepared) {
    const RunParams& p = prepared.params;
    // Gears the run never shifts into do not count (the preparation marks them with a ratio below .01).
    double tallest = p.gearRatio[1];
    for (size_t g = 2; g <= 6 && p.gearRatio[g] >= 0.01; ++g)
        tallest = std::min(tallest, p.gearRatio[g]);
    const double overall = tallest * p.axleRatio;
    const PowerCurve& c = prepared.curve;
    const double rpm = std::max({c.endRpm, c.point(c.lastIndex()).rpm, p.launchRpm});
    const double radiusFt =
        std::max({prepared.tire.staticRadius, prepared.tire.highestRadius, p.tireRadiusIn / 12});
    // The negated test also rejects a NaN overall ratio.
    if (!(overall > 0) || !std::isfinite(overall) || !std::isfinite(rpm) || !std::isfinite(radiusFt))
        return std::nullopt;
    const double wheelFtPerS = rpm / overall * 2 * std::numbers::pi * radiusFt / 60;
    return kSpeedAllowance * wheelFtPerS + std::max(0.0, -p.headWindFtPerS);
}

// Only finished runs (positive code) are checked; refused and failed runs return nothing.
std::optional<std::string> unphysicalResult(const PreparedRun& prepared, const RunResult& r) {
    if (r.code <= 0) return std::nullopt;
    const RunSummary& s = r.summary;
    const bool extra = prepared.params.extraDecimals;
    double fastest = std::max({s.finishSpeedFtPerS, s.trapSpeedFtPerS, s.mph * 1.467});
    if (!std::isfinite(s.etS) || !std::isfinite(fastest) || !std::isfinite(s.sixtyFtS))
        return kResultHead + std::string("its time or speed is not a number.") + kCr2 +
               "Check the weight, axle and gear ratios, tire sizes, wheelbase, track and drag specs.";

    // Rows 1 through the finish row, capped at the table's last row; unwritten rows are skipped.
    const int last = std::min(r.code, kTraceLastRow);
    for (int row = 1; row <= last; ++row) {
        const TraceRow& tr = r.trace.rows[static_cast<size_t>(row)];
        if (!tr.written) continue;
        for (int c = 0; c < kTraceColumns; ++c)
            if (!std::isfinite(tr.values[static_cast<size_t>(c)]))
                return kResultHead +
                       ("the " + std::string(kColumnWhat[c]) + " of row " + std::to_string(row) +
                        " of the run table is not a number.") +
                       kCr2 + "Check the weight, wheelbase, CG height, track, height and tire specs.";
        fastest = std::max(fastest, tr.values[kColMph] * 1.467);
    }

    if (const auto bound = speedBoundFtPerS(prepared); bound && fastest > *bound)
        return kResultHead +
               ("a speed of " + fmt(fastest / 1.467, "####0.0") + " MPH is above the " +
                fmt(*bound / 1.467, "####0.0") +
                " MPH that the tallest gear, the tire size and the engine's highest RPM allow.") +
               kCr2 + "Check the gear and axle ratios, the tire sizes and the power curve.";

    // Marks as the time slip shows them: each later than the one before, none at zero, none sooner than
    // the most acceleration allows.
    const char* pattern = timePattern(extra);
    // Marks are compared by the time their text shows, so two marks that round to the same text
    // count as out of order.
    double before = 0;
    std::string beforeName;
    for (const MarkResult& m : timeSlipMarks(r)) {
        const std::string shown = fmt(m.timeS, pattern);
        const double t = base::val(shown);
        const std::string name = markName(m.distanceFt, s.raceLengthFt);
        // Rejects a zero time and also a NaN one.
        if (!(t > 0))
            return kResultHead + ("the " + name + " is reached at " + (shown.empty() ? "0" : shown) + " s.") +
                   kCr2 + "Check the weight, the power curve, the timing specs and the track specs.";
        if (t <= before)
            return kResultHead +
                   ("the " + name + " is reached at " + shown + " s, no later than the " + beforeName +
                    " at " + fmt(before, pattern) + " s.") +
                   kCr2 + "Check the weight, the power curve, the timing specs and the track specs.";
        // From d = ½at² from rest: 60 ft at 0.50 s gives 120 / 0.25 = 480 ft/s², about 14.9 g and
        // allowed; at 0.40 s it is about 23.3 g and rejected.
        const double meanG = 2 * m.distanceFt / (t * t) / kG;
        if (meanG > kMostMeanAccelerationG)
            return kResultHead +
                   ("the " + name + " is reached at " + shown + " s, an average of " + fmt(meanG, "####0") +
                    " g from the start.") +
                   kCr2 + "Check the weight, the power curve, the weather and the track specs.";
        before = t;
        beforeName = name;
    }
    return std::nullopt;
}

std::optional<RunMessage> silentEndMessage(const RunResult& r) {
    // A finished or cancelled run, or one with a message already, needs none.
    if (r.code > 0 || r.cancelled || !r.messages.empty()) return std::nullopt;
    if (r.code == kResultEngineFailed)
        return RunMessage{std::string(kRunStoppedTitle),
                          "The calculation was stopped because the engine could not be evaluated at the RPM "
                          "the run reached." +
                              kCr2 + "Check the power curve in the Engine Specs menu."};
    // A car that rolled back after shifting, or during a shift, stalled after moving off; one
    // still in gear 1 never got going.
    if (r.rolledBack && (r.rollBack.gear > 1 || r.rollBack.shifting)) {
        const std::string gear = base::plain(static_cast<double>(r.rollBack.gear));
        return RunMessage{
            std::string(kRunStoppedTitle),
            "The calculation was stopped because the vehicle stalled after it had moved off: it got " +
                fmt(r.rollBack.farthestFt, "####0.0") + " ft, then " +
                (r.rollBack.shifting ? "during its shift out of gear " + gear
                                     : "in gear " + gear + " after its shift") +
                " it lost its speed and rolled back past the start line." + kCr2 +
                "Check the shift RPMs and times, the gear ratios, the weight and the power curve."};
    }
    if (r.rolledBack)
        return RunMessage{
            std::string(kRunStoppedTitle),
            "The calculation was stopped because the vehicle rolled back instead of moving off: "
            "its thrust at the start is below its rolling resistance." +
                kCr2 + "Check the weight, the axle and gear ratios, the tire sizes and the power curve."};
    return std::nullopt;
}

// Both result codes become -1 and the message is appended; the trace and figures stay in the
// result as they were.
void stopAsUnphysical(RunResult& result, const std::string& reason) {
    result.code = kResultRefused;
    result.summary.resultCode = kResultRefused;
    result.messages.push_back(RunMessage{std::string(kRunStoppedTitle), reason});
}

} // namespace lw::sim
