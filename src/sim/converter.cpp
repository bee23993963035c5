#include "sim/converter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/text_number.h"
#include "sim/model_units.h"

namespace lw::sim {

namespace {

constexpr double kPoleSpeedRatio = 0.98;

// Shape of the converter's capacity against speed ratio; its pole at 0.98 is the coupling point.
constexpr double shape(double v) {
    return (1 - 0.975 * v) / (kPoleSpeedRatio - v);
}

// The coupling scan's candidates are fixed (0.9 + 0.002 i), so their shape values are computed once, at
// compile time, with the very same operations as shape(): every step used to pay a division per candidate.
// Candidates are built from their index so the pole candidate (i = 40) is hit exactly; it counts as
// +infinity and has no entry of its own.
constexpr int kPoleIndex = 40;
constexpr int kLastIndex = 45; // 0.99
constexpr std::array<double, kLastIndex + 1> kCouplingShapes = [] {
    std::array<double, kLastIndex + 1> t{};
    for (int i = 0; i <= kLastIndex; ++i)
        t[static_cast<size_t>(i)] = i == kPoleIndex ? 0 : shape(0.9 + 0.002 * i);
    return t;
}();

// Below the pole the shape rises strictly, so for a positive capacity a the products a * shape only rise
// too (rounding keeps the order) and the first candidate that exceeds the demand can be found by halving.
constexpr bool risesBelowPole() {
    for (int i = 1; i < kPoleIndex; ++i)
        if (!(kCouplingShapes[static_cast<size_t>(i)] > kCouplingShapes[static_cast<size_t>(i - 1)]))
            return false;
    return true;
}
static_assert(risesBelowPole());

// Coupling range: first candidate whose capacity exceeds the demand, less one step.
double couplingSpeedRatio(double a, double demandK) {
    auto exceeds = [&](int i) {
        return i == kPoleIndex ? a > 0 : a * kCouplingShapes[static_cast<size_t>(i)] > demandK;
    };
    if (a > 0) {
        // The pole always stops a positive capacity, so the answer lies in 0..40.
        int lo = 0, hi = kPoleIndex; // exceeds(hi) holds; the first index that exceeds is in lo..hi
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (exceeds(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return 0.9 + 0.002 * (lo - 1);
    }
    for (int i = 0; i <= kLastIndex; ++i)
        if (exceeds(i)) return 0.9 + 0.002 * (i - 1);
    return 0.99;
}

double converterRangeSpeedRatio(const ConverterSetup& c, double outputRpm, double sqrtT) {
    const double k = c.capacityK;
    const double ko = outputRpm / sqrtT;
    double v = std::min(k > 0 ? ko / k : 0.8, 0.8);
    for (int pass = 1;; ++pass) {
        const double kv = k + c.slope * (shape(v) - 1);
        double vNext = kv > 0 ? outputRpm / (kv * sqrtT) : 0.92;
        if (vNext > 0 && std::fabs(1 - v / vNext) < 0.02) return (v + vNext) / 2;
        vNext = std::min(vNext, 0.92);
        if (pass == 10) return (vNext + v) / 2;
        v = (vNext + 2 * v) / 3;
    }
}

} // namespace

double couplingValue(double capacityK, double spec7) {
    return (capacityK + 100) * (0.6 + 0.06 * spec7);
}

ConverterSetup converterSetup(double capacityK, double couplingKc, double stallTorqueRatio) {
    ConverterSetup c;
    c.capacityK = capacityK;
    c.couplingKc = couplingKc;
    c.stallTorqueRatio = stallTorqueRatio;
    c.slope = 1.882 * (couplingKc - capacityK);
    if (c.slope < 0) {
        const double x = capacityK != 0 ? (capacityK - couplingKc) / capacityK : 0;
        c.baseK0 = capacityK;
        c.topSpeedRatio = 0.94 + 0.2 * x;
        c.slipRise = 2 * x;
        c.slope = 0;
    } else {
        c.baseK0 = couplingKc;
        c.topSpeedRatio = 0.98;
        c.slipRise = 0;
    }
    return c;
}

ConverterRatios converterCharacteristic(const ConverterSetup& c, double outputRpm, double inputTorque) {
    double v = kPoleSpeedRatio;
    if (inputTorque > 0) {
        const double sqrtT = std::sqrt(inputTorque);
        const double ko = outputRpm / sqrtT;
        if (c.baseK0 < std::max(1.1111 * outputRpm, 500.0) / sqrtT) {
            v = couplingSpeedRatio(c.baseK0 / 1.53125, ko);
        } else {
            v = converterRangeSpeedRatio(c, outputRpm, sqrtT);
        }
    }
    ConverterRatios r;
    if (v > 0.8) {
        v = v * (1 + c.slipRise * (v - 0.8));
        if (v > c.topSpeedRatio) v = c.topSpeedRatio + 0.3 * (v - c.topSpeedRatio);
        r.torqueRatio = 1;
    } else {
        const double s = c.stallTorqueRatio;
        r.torqueRatio = s - (s - 1) * 1.25 * v;
    }
    r.speedRatio = v;
    return r;
}

std::string_view stallNoteText(StallNote note) {
    switch (note) {
    case StallNote::CapacityTooLarge:
        return kNoteCapTooLarge;
    case StallNote::CapacityTooSmall:
        return kNoteCapTooSmall;
    case StallNote::None:
        break;
    }
    return {};
}

StallResult stallRpm(double capacityK, const CurveSpan& curve, TorqueFn torque, double throttleFraction,
                     bool quiet) {
    // Scans walk whole-number multiples of their step from the first RPM; the count is bounded so a
    // wild curve span from a file cannot stall the program.
    constexpr long kMaxSteps = 1000000;
    const double top = curve.lastRpm + 100;
    auto steps = [&](double step) -> long {
        const double n = std::floor((top - curve.firstRpm) / step + 1e-9);
        if (!std::isfinite(n) || n < 0) return -1;
        return static_cast<long>(std::min<double>(n, kMaxSteps));
    };
    auto scaled = [&](double rpm) { return torque(rpm) * throttleFraction; };

    double tmax = 0;
    const long n100 = steps(100);
    for (long i = 0; i <= n100; ++i)
        tmax = std::max(tmax, scaled(curve.firstRpm + 100.0 * i));

    const long n10 = steps(10);
    double r1 = std::numeric_limits<double>::infinity(); // not found: no torque counts
    if (tmax > 0) {
        for (long i = 0; i <= n10; ++i) {
            const double rpm = curve.firstRpm + 10.0 * i;
            if (scaled(rpm) > 0.333 * tmax) {
                r1 = rpm;
                break;
            }
        }
    }

    bool belowStall = false;
    for (long i = 0; i <= n10; ++i) {
        const double rpm = curve.firstRpm + 10.0 * i;
        const double te = rpm < r1 ? 0 : scaled(rpm);
        if (!(te >= 0)) continue; // a negative torque holds nothing either way
        const double held = capacityK * std::sqrt(te);
        if (held > rpm) {
            belowStall = true;
        } else if (belowStall && held < rpm) {
            const double stall = rpm - 10;
            if (stall >= curve.lastRpm) {
                if (quiet) return {-stall, StallNote::None};
                return {0, StallNote::CapacityTooLarge};
            }
            return {stall, StallNote::None};
        }
    }
    if (quiet) return {belowStall ? 1.0 : 0.0, StallNote::None};
    return {0, StallNote::CapacityTooSmall};
}

void appendToMessageLog(std::string& log, const ConverterMessage& message) {
    log += "\r\r";
    log += message.text;
}

ConverterCheckResult checkConverter(const ConverterCheckInput& in) {
    ConverterCheckResult r;
    r.launchRpm = in.launchRpm;
    if (in.stall < 0) {
        // Only the quiet (match) mode gets here: the run goes on, and with no usable stall the launch
        // RPM stays as it is and there is no launch inertia torque.
        r.outcome = ConverterCheckOutcome::PassQuietTooLarge;
        return r;
    }
    if (in.stall < kConverterLowRpm) {
        r.outcome = ConverterCheckOutcome::TooTight;
        r.resultCode = -1;
        r.message.title = "Converter Too Tight for Engine";
        r.message.text =
            "Engine torque is too low for this converter, or this converter is too tight for this "
            "torque curve.\r\rEither increase the engine's torque, 'loosen up' the converter by "
            "increasing Converter Capacity, or go to a clutch system.";
        return r;
    }
    for (double shift : in.shiftRpms) {
        if (shift >= 99000 || shift >= in.stall + 500) continue;
        if (in.matchSearch) {
            r.outcome = ConverterCheckOutcome::Loosen;
            r.newCapacityText = base::fmt(0.8 * in.capacityK, "####.0");
            return r;
        }
        r.outcome = ConverterCheckOutcome::TooLoose;
        r.resultCode = -1;
        r.message.title = "";
        r.message.text =
            "This converter is too loose (Converter Capacity too large) for this engine power curve "
            "or the Shift RPMs specified or chosen by the computer.\r\rYou must change these specs "
            "before calculations can continue:\r\r  -  Reduce engine torque or HP\r  -  Reduce the "
            "Converter Capacity spec\r  -  Increase shift RPMs";
        return r;
    }
    r.outcome = ConverterCheckOutcome::Pass;
    r.launchRpm = std::min(in.launchRpm, in.stall);
    r.launchInertiaFactor = (in.stall - r.launchRpm) / in.stall * in.engineInertia;
    return r;
}

std::string calculatedStallText(double quietStall) {
    if (!(quietStall > 0)) return " too low";
    return base::fmt(base::Int(quietStall / 10 + 0.5) * 10, "####0");
}

ConverterState converterStateAtLaunch(double launchRpm) {
    ConverterState st;
    st.sampleRpm = launchRpm;
    return st;
}

ConverterStepResult converterStep(const ConverterStepParams& p, ConverterState& st,
                                  const ConverterStepInput& in, TorqueFn torque) {
    ConverterStepResult r;
    const ConverterSetup& conv = p.setup;
    const double t = in.timeSinceLaunch;
    double n = in.engineRpm;
    const double co = in.outputRpm;
    const double drive = in.throttle * in.stopFactor;
    // Launching in first, the engine runs below stall on its own and the converter does not set it.
    auto belowStallInFirst = [&] { return in.gear == 1 && n < p.stallRpm; };

    const bool sampleDue = t - st.sampleTime > 0.1;
    const double n0 = n;

    double delivered = st.delivered;
    ConverterRatios ratios = st.ratios;
    if (co > 50) {
        double prevDelivered = delivered;
        ConverterRatios prevRatios = ratios;
        int passes = 0;
        // The converter and the engine must agree on torque and RPM; a few passes settle them.
        while (passes < 6) {
            ++passes;
            prevDelivered = delivered;
            prevRatios = ratios;
            ratios = converterCharacteristic(conv, co, delivered);
            if (!belowStallInFirst()) n = co / ratios.speedRatio;
            const double te = torque(n);
            if (!std::isfinite(te)) {
                r.engineFailed = true;
                return r;
            }
            delivered = te * drive;
            if (delivered <= 0) {
                delivered = 0;
                break;
            }
            if (std::fabs(1 - prevDelivered / delivered) < 0.02) break;
        }
        if (passes > 2) {
            delivered = (delivered + prevDelivered) / 2;
            ratios.speedRatio = (ratios.speedRatio + prevRatios.speedRatio) / 2;
            ratios.torqueRatio = (ratios.torqueRatio + prevRatios.torqueRatio) / 2;
        }
        if (co / ratios.speedRatio > p.curveLastRpm) {
            delivered = 0;
            ratios = {0.98, 1};
        }
    } else {
        st.prevRates = {};
        const double te = torque(n);
        if (!std::isfinite(te)) {
            r.engineFailed = true;
            return r;
        }
        delivered = te * drive;
        ratios.torqueRatio = conv.stallTorqueRatio;
        ratios.speedRatio = p.stallRpm > 0 ? co / p.stallRpm : 0;
    }

    if (in.shiftJustCompleted) {
        st.prevRates = {};
        st.smoothedRate = 0;
    }
    if (sampleDue) {
        const double na = (n0 + n) / 2;
        const double dt = t - st.sampleTime;
        const double rate = std::clamp((na - st.sampleRpm) / dt, 0.0, 2000.0);
        st.sampleTime = t;
        st.sampleRpm = na;
        st.smoothedRate = (rate + st.prevRates[0] + st.prevRates[1] + st.prevRates[2]) / 4;
        st.prevRates = {rate, st.prevRates[0], st.prevRates[1]};
    }
    if (in.launchRow) {
        ratios.torqueRatio = conv.stallTorqueRatio;
        st.smoothedRate = 0;
    }

    const double ie = p.engineInertia;
    const double half = 0.5 * std::fabs(delivered);
    double ti = std::clamp(st.smoothedRate * kRpmToRadS * ie / kG, -half, half);
    if (belowStallInFirst()) {
        ti = std::min(0.05 * delivered * p.launchInertiaFactor, half);
        r.launchRiseRate = ie > 0 ? 10 * ti / ie : 0;
    }

    if (in.shiftJustCompleted && in.gear > 1) {
        const double shiftTime = std::max(in.shiftTime, 0.3);
        const double dropRate =
            ((in.shiftRowOutputRpm - ratios.speedRatio * n) + 2 * (in.shiftRowEngineRpm - n)) / 3 / shiftTime;
        double tr = dropRate * kRpmToRadS * ie / kG - 0.1 * delivered * shiftTime;
        if (tr < 0) tr *= 0.3;
        st.releaseTorque = tr;
        st.releaseStart = in.shiftRowTime;
        st.releaseDuration = shiftTime;
    }
    const double release = t - st.releaseStart < st.releaseDuration ? st.releaseTorque : 0;

    if (in.lockedGear) {
        ratios = {1, 1};
        ti = 0;
        r.slipping = false;
    } else {
        r.slipping = true;
    }

    st.delivered = delivered;
    st.ratios = ratios;

    r.engineTorque = delivered;
    r.inertiaTorque = ti;
    r.releaseTorque = release;
    r.converterTorque = delivered - ti + release;
    r.engineRpm = n;
    r.ratios = ratios;
    return r;
}

} // namespace lw::sim
