/*
 * Decides when a run shifts, the torque factor while shifting, each gear's slip percentages and
 * the shift RPMs the program picks. shiftDue checks a time lockout and the next gear's ratio
 * before testing time or RPM. closeGearStatistics turns a gear's slip clocks into percentages of
 * the time since the last shift row and adds them to totals the caller keeps. programShiftPoints
 * first finds a base RPM just past peak power. Then, for each gear pair, it raises the RPM before
 * the shift and lowers the RPM after it until their ratio passes the gear step, keeping the two
 * powers close.
 */
#include "sim/shifting.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"

namespace lw::sim {

bool shiftDue(const ShiftDueInputs& in) {
    // Within 0.3 s of the last shift row no shift is due, whatever the RPM.
    if (in.runClock - in.lastShiftRowTime < kShiftLockoutS) return false;
    // A next ratio below 0.001, such as the default 0, blocks the shift.
    if (in.nextRatio < 0.001) return false;
    if (in.byTime) return in.runClock > in.shiftTime;
    // A converter car that is still slipping goes by engine RPM alone; clutch cars need both the
    // clutch and the engine at the shift RPM.
    if (in.converterCar) return in.engineRpm >= in.shiftRpm;
    return in.clutchRpm >= in.shiftRpm && in.engineRpm >= in.shiftRpm;
}

double shiftTorqueFactor(double shiftThrottle, double shiftRpm, double endRpm) {
    // A zero, negative or NaN end RPM would divide by zero, so the shift throttle is returned
    // unchanged.
    if (!(endRpm > 0)) return shiftThrottle;
    // Example: throttle 0.5, shift 6000, end 7000 gives 1 - 1 * 20000 / 21000 = 0.048.
    return 1 - 2 * (1 - shiftThrottle) * (shiftRpm + 2 * endRpm) / (3 * endRpm);
}

GearPercentages closeGearStatistics(GearStatistics& gear, double rowTime, double lastShiftRowTime,
                                    bool converterCar, double& totalClutchSlipS, double& totalTireSpinS) {
    // The time in gear is floored at 1 ms so that a gear closed at its own shift row does not
    // divide by zero.
    const double bH = std::max(rowTime - lastShiftRowTime, 0.001);
    GearPercentages p;
    // A converter car's clutch slip always shows 100 %; both percentages are capped at 100.
    p.clutchSlipPct = converterCar ? 100 : std::min(gear.clutchSlipS / bH * 100, 100.0);
    p.tireSpinPct = std::min(gear.tireSpinS / bH * 100, 100.0);
    totalClutchSlipS += gear.clutchSlipS;
    totalTireSpinS += gear.tireSpinS;
    return p;
}

namespace {

// Enough for any curve: the searches move by at least 10 RPM per pass over a curve that ends below 100000.
constexpr int kSearchPassLimit = 20000;

} // namespace

std::array<double, 7> programShiftPoints(const ProgramShiftInputs& in) {
    std::array<double, 7> shift{};
    // Every entry starts at kNeverRpm, so index 0, index 6 and any gear with no next gear keep it.
    shift.fill(kNeverRpm);
    if (in.curve == nullptr) return shift;
    const PowerCurve& c = *in.curve;
    auto torque = [&](double rpm) { return c.torqueAt(rpm); };

    const double diameter = in.tireDiameterIn == 0 ? 24 : in.tireDiameterIn;
    // nm is tire revolutions per mile, about 840 for the 24 in default. k is engine RPM per MPH in
    // direct drive, and mw is the weight referred to the engine through k squared.
    const double nm = 5280 / ((diameter / 2 / 12) * 2 * 3.1416);
    const double k = nm / 60 * in.axleRatio;
    const double mw = 196 * in.weightLb / (k * k);

    // Base RPM: a quarter of the way from peak power to where power has fallen to 80 %. The scan stops at
    // the curve's end, where the torque is 0, even when the peak figure is not above 0.
    const double rPeak = c.rpmAtPeakHp;
    double r = rPeak;
    const double limit80 = 0.8 * c.peakHp * 5252;
    for (int pass = 0; pass < kSearchPassLimit && r <= c.endRpm && torque(r) * r >= limit80; ++pass)
        r += 50;
    // Example: peak power at 6000 and power below 80 % at 7000 gives base 6000 + 1000 * 0.23 =
    // 6230.
    const double base = rPeak + (r - rPeak) * 0.23;

    // The engine inertia is doubled. A converter car keeps 0.67 of it, plus a share that shrinks
    // as the speed ks nears peak RPM; it keeps only the 0.67 when ks is above peak.
    double ie = 2 * in.engineInertia;
    if (in.converter) {
        const double capK = in.converterSetup ? in.converterSetup->capacityK : 0;
        const double ks = capK * std::sqrt(std::max(c.peakTorque, 0.0));
        ie = ks > rPeak || rPeak <= 0 ? 0.67 * ie : 0.67 * ie + 0.33 * (rPeak - ks) / rPeak * ie;
    }
    // Every shift point is capped 50 RPM below the RPM of the curve's next-to-last point.
    const double lastReal = c.point(std::max(c.lastIndex() - 1, 0)).rpm;

    for (int g = 1; g <= 5; ++g) {
        const double rg = in.gearRatio[static_cast<size_t>(g)];
        const double rn = in.gearRatio[static_cast<size_t>(g + 1)];
        // The loop stops at the first next ratio below 0.01 or NaN, and the later gears keep
        // kNeverRpm.
        if (!(rn >= 0.01)) break;
        const double s = rg / rn;
        // fb and fa shrink the power by the engine inertia, which is heavier in a lower gear; with
        // no mass both are 0.
        const double fb = mw > 0 ? 1 / (1 + rg * rg * ie / mw) : 0;
        const double fa = mw > 0 ? 1 / (1 + rn * rn * ie / mw) : 0;
        double q = s;
        // The coarse step is 100 RPM for converter cars and 200 otherwise; ra starts one step
        // below rb.
        double d = in.converter ? 100 : 200;
        double rb = base;
        double ra = base - d;
        ConverterRatios before{1, 1}, after{1, 1};
        auto powerBefore = [&] { return fb * before.torqueRatio * before.speedRatio * rb * torque(rb); };
        auto powerAfter = [&] { return fa * after.torqueRatio * after.speedRatio * ra * torque(ra); };
        double pb = c.peakHp * 5252 * fb;
        double pa = c.peakHp * 5252 * fa;
        bool found = false;
        for (int pass = 0; pass < kSearchPassLimit; ++pass) {
            // The first time rb/ra passes the gear step q, the search backs off 200 RPM on each
            // side and continues in 10 RPM steps; the second time, it ends.
            if (ra != 0 && rb / ra > q) {
                if (d == 10) {
                    found = true;
                    break;
                }
                d = 10;
                rb -= 200;
                ra += 200;
                pb = powerBefore();
                pa = powerAfter();
            }
            // The side with more power moves: rb rises while the before-shift power leads,
            // otherwise ra falls, so the powers meet as the ratio closes on q.
            if (pb > pa) {
                rb += d;
                pb = powerBefore();
            } else {
                ra -= d;
                pa = powerAfter();
            }
            // Converter cars redo the converter ratios each pass, so q becomes the RPM step once
            // both sides' speed ratios are counted.
            if (in.converter && in.converterSetup) {
                before = converterCharacteristic(*in.converterSetup, 0.9 * rb, torque(rb));
                after = converterCharacteristic(*in.converterSetup, 0.9 * rb / s, torque(ra));
                q = before.speedRatio != 0 ? s * after.speedRatio / before.speedRatio : s;
            }
        }
        (void)found; // a search that never settles keeps the RPM it reached
        rb = std::min(rb, lastReal - 50);
        // Rounded to the nearest 10 RPM: rb 6236 gives 623.6 + 0.5 = 624.1, so 6240.
        shift[static_cast<size_t>(g)] = base::Int(rb * 0.1 + 0.5) * 10;
    }
    return shift;
}

} // namespace lw::sim
