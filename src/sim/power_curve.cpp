/*
 * Builds the engine's torque curve from peak figures (methods 0 and 1) or from the typed
 * power-curve table (method 2), then evaluates torque and HP at any RPM for the run. Each builder
 * fills m_points up to m_lastPoint. finish then appends the end point, applies the correction
 * factor and records how far the points rise in RPM, which torqueAt's halving search relies on.
 * evaluate adds the launch hold, the RPM limit, the ram factor and nitrous. NitrousSchedule turns
 * the nitrous specs into HP against the run clock; throttle-stop and ram-air factors complete the
 * file.
 */
#include "sim/power_curve.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::sim {

using base::Int;

namespace {

double r100(double x) {
    // Adds half before Int to reach a multiple of 100: 3460 becomes 3500.
    return 100 * Int(x / 100 + 0.5);
}

constexpr char kOmittedPrefix[] = "ENG PT ";
constexpr char kOmittedSuffix[] = " OMITTED.  RPM LESS THAN 1/2 IDLE RPM.";

} // namespace

class PowerCurveBuilder {
public:
    static PowerCurveBuild peaks(int method, const PeakFigures& in, double cf);
    static PowerCurveBuild table(const spec::PowerCurveTable& t, double cf);
    static void finish(PowerCurve& c, double cf);
};

// ---------------------------------------------------------------------------------------------------------
// Build

PowerCurveBuild PowerCurveBuilder::peaks(int method, const PeakFigures& in, double cf) {
    PowerCurveBuild out;
    const double c = in.displacementCi;
    double h = in.peakHp;
    const double r = in.rpmAtPeakHp;
    // Any zero figure returns the build without ok set.
    if (c == 0 || h == 0 || r == 0) return out;

    double tq = in.peakTorque;
    double rt = in.rpmAtPeakTorque;
    if (method == 0) {
        // Method 0 estimates peak torque. k is torque per cubic inch, 1.1 times the torque at peak
        // HP over the displacement; below 0.9, 0.8 and 0.7 half of the shortfall is given back,
        // and the floor is 0.5. Example: 400 HP at 6000 RPM from 350 ci gives k 1.1, torque 385, f
        // about 0.79 and a peak-torque RPM of about 4320.
        double k = 1.1 * (h * 5252 / r) / c;
        if (k < 0.9) k = 0.9 - 0.5 * (0.9 - k);
        if (k < 0.8) k = 0.8 - 0.5 * (0.8 - k);
        if (k < 0.7) k = 0.7 - 0.5 * (0.7 - k);
        if (k < 0.5) k = 0.5;
        const double f = std::min(0.7 + 0.08 * h / c, 0.95);
        tq = Int(k * c + 0.5);
        // A displacement below about 1 cubic inch rounds the torque to 0: no curve can follow.
        if (tq == 0) return out;
        rt = Int(f * h * 5252 / tq + 0.5);
    }
    // Keeps peak torque at least 300 RPM below peak HP, so the points between them stay in order.
    if (r < rt + 300) rt = r - 300;

    // low is about a fifth of the peak-HP RPM on a 100 step; 6000 gives 1200, so point 0 sits at
    // 500 RPM.
    const double low = Int(0.2 * r / 100 + 0.5) * 100;
    // g is the over-rev margin past peak HP. It grows as HP per cubic inch falls and is squeezed
    // above 0.15 and 0.2. With 400/350 it is about 0.105, so top is 7000.
    double g = 0.8 * 0.15 / (h / c);
    if (g > 0.15) g = 0.15 + 0.7 * (g - 0.15);
    if (g > 0.2) g = 0.2 + 0.7 * (g - 0.2);
    const double top = Int(((1 + g) * r + 400) / 200 + 0.5) * 200;
    h = Int(h + 0.5);

    PowerCurve& pc = out.curve;
    auto& p = pc.m_points;
    auto hpOf = [&p](int i) {
        return p[static_cast<size_t>(i)].rpm * p[static_cast<size_t>(i)].torque / 5252;
    };
    auto torqueFor = [](double hp, double rpm) { return 5252 * hp / rpm; };
    // Points 0 and 9 carry zero torque. Point 3 is peak torque, 5 peak HP, and 7 lies past peak HP
    // at 90% of its HP. The order matters: 2, 4, 6 and 8 use the midpoints and HP of points set
    // before them.
    p[0] = {low / 2 - 100, 0};
    p[1] = {r100(low + (rt - low) * 0.333), 0.8 * tq};
    p[3] = {r100(rt), tq};
    p[2] = {r100((p[1].rpm + p[3].rpm) / 2), 0.93 * tq};
    p[5] = {r100(r), h * 5252 / r};
    p[4].rpm = r100((p[3].rpm + p[5].rpm) / 2);
    // Point 4 holds the HP three quarters of the way from point 3 to point 5.
    p[4].torque = torqueFor(hpOf(3) + 0.75 * (hpOf(5) - hpOf(3)), p[4].rpm);
    p[7].rpm = r100(p[5].rpm * (1 + std::max(g, 0.05)));
    p[7].torque = 0.9 * p[5].torque * p[5].rpm / p[7].rpm;
    p[6].rpm = r100((p[5].rpm + p[7].rpm) / 2);
    // Point 6 holds the HP three quarters of the way from point 7 back to point 5, and point 8
    // holds 75% of point 7's HP.
    p[6].torque = torqueFor(hpOf(7) + 0.75 * (hpOf(5) - hpOf(7)), p[6].rpm);
    p[9] = {r100(top), 0};
    p[8].rpm = r100((p[7].rpm + p[9].rpm) / 2);
    p[8].torque = torqueFor(0.75 * hpOf(7), p[8].rpm);

    // Rounding can put a low point at or above its successor. Walking down from 3, the predecessor
    // is lowered by 100, once per pair.
    for (int i = 3; i >= 1; --i)
        if (p[static_cast<size_t>(i)].rpm <= p[static_cast<size_t>(i - 1)].rpm)
            p[static_cast<size_t>(i - 1)].rpm -= 100;

    pc.m_lastPoint = 9;
    pc.method = method;
    pc.peakHp = h;
    pc.rpmAtPeakHp = r;
    pc.peakTorque = tq;
    pc.rpmAtPeakTorque = rt;
    // finish runs before the check below, so torque scaled by the factor is checked as well.
    finish(pc, cf);

    // Tiny or negative RPM figures put a point at 0 RPM and divide by it; such a curve is unusable.
    for (int i = 0; i <= pc.m_lastPoint; ++i)
        if (!std::isfinite(p[static_cast<size_t>(i)].rpm) || !std::isfinite(p[static_cast<size_t>(i)].torque))
            return PowerCurveBuild{};
    out.ok = true;
    return out;
}

PowerCurveBuild PowerCurveBuilder::table(const spec::PowerCurveTable& t, double cf) {
    using Col = spec::PowerCurveTable::Column;
    PowerCurveBuild out;
    PowerCurve& pc = out.curve;
    auto& p = pc.m_points;
    pc.method = 2;
    pc.peakHp = 0;
    pc.rpmAtPeakHp = 0;
    pc.peakTorque = 0;
    // 4000 stands as the peak-torque RPM until a row with torque above 0 replaces it.
    pc.rpmAtPeakTorque = 4000;

    int lowest = -1;
    for (int i = 0; i < spec::kCurveRows; ++i) {
        const double rpm = base::val(t.cell(i, Col::kRpm));
        if (rpm > 0 && (lowest < 0 || rpm < base::val(t.cell(lowest, Col::kRpm)))) lowest = i;
    }
    // An empty table leaves point 0 at 0 RPM; the build then holds only point 0 and the end point.
    if (lowest >= 0) {
        // Point 0 is half the lowest RPM minus 100, capped at 500, with half that row's torque.
        // Example: a lowest RPM of 1500 gives 500.
        p[0].rpm = std::min(base::val(t.cell(lowest, Col::kRpm)) / 2 - 100, 500.0);
        p[0].torque = base::val(t.cell(lowest, Col::kTorque)) / 2;
    }

    int inserted = 0;
    for (int row = 0; row < spec::kCurveRows; ++row) {
        const double rpm = base::val(t.cell(row, Col::kRpm));
        const double tq = base::val(t.cell(row, Col::kTorque));
        const double hp = base::val(t.cell(row, Col::kHp));
        if (rpm <= p[0].rpm) {
            // Each omitted row overwrites the note, so it names the last such row.
            out.omittedNote = std::string(kOmittedPrefix) + static_cast<char>('A' + row) + kOmittedSuffix;
            continue;
        }
        // Only rows with all three figures become points. Each goes in at the first existing point
        // with a higher RPM, which keeps the points sorted.
        if (rpm != 0 && tq != 0 && hp != 0) {
            int at = inserted + 1; // append unless a higher point comes first
            for (int i = 1; i <= inserted; ++i) {
                const double existing = p[static_cast<size_t>(i)].rpm;
                if (existing == rpm) {
                    // The next build sees this row one RPM higher; this build keeps it after the equal point.
                    out.tableEdits.push_back({row, Col::kRpm, base::plain(Int(rpm + 1.5))});
                } else if (existing > rpm) {
                    at = i;
                    break;
                }
            }
            // Shifts the later points up one place to make room.
            for (int i = inserted; i >= at; --i)
                p[static_cast<size_t>(i + 1)] = p[static_cast<size_t>(i)];
            p[static_cast<size_t>(at)] = {rpm, tq};
            ++inserted;
        }
        // Peaks are taken from any row with an RPM once a point exists, even a row lacking HP or
        // torque.
        if (inserted > 0 && rpm > 0) {
            if (tq > pc.peakTorque) {
                pc.peakTorque = tq;
                pc.rpmAtPeakTorque = rpm;
            }
            if (hp > pc.peakHp) {
                pc.peakHp = hp;
                pc.rpmAtPeakHp = rpm;
            }
        }
    }
    // The slot after the inserted points is the end point that finish fills.
    pc.m_lastPoint = inserted + 1;
    finish(pc, cf);
    out.ok = true;
    return out;
}

void PowerCurveBuilder::finish(PowerCurve& c, double cf) {
    auto& p = c.m_points;
    const auto n = static_cast<size_t>(c.m_lastPoint);
    c.middleRpm = (c.rpmAtPeakTorque + p[0].rpm / 2) / 2;
    // The end point sits 300 RPM past the last point with 2% of peak torque. The factor is applied
    // after, so it scales this point too.
    p[n] = {p[n - 1].rpm + 300, 0.02 * c.peakTorque};
    c.lowRpm = 500;
    c.endRpm = p[n].rpm;
    for (size_t i = 0; i <= n; ++i)
        p[i].torque *= cf;
    int k = 0;
    // m_rising ends at the last point reached while RPM keeps rising, but no higher than
    // m_lastPoint - 1. torqueAt only halves over points 0 to m_rising.
    while (k < c.m_lastPoint - 1 && p[static_cast<size_t>(k + 1)].rpm > p[static_cast<size_t>(k)].rpm)
        ++k;
    c.m_rising = k;
}

int curveMethod(double spec0, double spec14) {
    // A spec 0 below 2 selects method 0 or 1. A non-whole or negative value becomes 0, and spec 0
    // of 4 defers to spec 14 in the same way.
    if (spec0 < 2) return std::max(base::wholeNumber(spec0).value_or(0), 0);
    if (spec0 == 4 && spec14 < 2) return std::max(base::wholeNumber(spec14).value_or(0), 0);
    return 2;
}

PowerCurveBuild buildFromPeaks(int method, const PeakFigures& peaks, double correctionFactor) {
    // Any non-zero method builds as method 1.
    return PowerCurveBuilder::peaks(method == 0 ? 0 : 1, peaks, correctionFactor);
}

PowerCurveBuild buildFromTable(const spec::PowerCurveTable& table, double correctionFactor) {
    return PowerCurveBuilder::table(table, correctionFactor);
}

PowerCurveBuild buildPowerCurve(const spec::SpecTable& specs, const spec::PowerCurveTable& table,
                                double correctionFactor) {
    const int method = curveMethod(specs.value(spec::kEngineMethod), specs.value(spec::kEngineExampleMethod));
    if (method == 2) return buildFromTable(table, correctionFactor);
    PeakFigures f;
    f.displacementCi = specs.value(spec::kEngineDisplacement);
    f.peakTorque = specs.value(spec::kEnginePeakTorque);
    f.rpmAtPeakTorque = specs.value(spec::kEngineRpmPeakTorque);
    f.peakHp = specs.value(spec::kEnginePeakHp);
    f.rpmAtPeakHp = specs.value(spec::kEngineRpmPeakHp);
    return buildFromPeaks(method, f, correctionFactor);
}

void applyTableEdits(spec::PowerCurveTable& table, const std::vector<CurveTableEdit>& edits) {
    for (const auto& e : edits)
        if (e.row >= 0 && e.row < spec::kCurveRows && e.column >= 0 && e.column < 3)
            table.setCell(e.row, e.column, e.text);
}

// ---------------------------------------------------------------------------------------------------------
// Evaluation

double PowerCurve::torqueAt(double rpm) const {
    const CurvePoint* p = m_points.data();
    // RPMs at or below the first point, at or above the last, or NaN give no torque.
    if (!(rpm > p[0].rpm) || rpm >= p[m_lastPoint].rpm) return 0;
    // Every run step and every stall or shift-point scan asks for the torque, so the segment is found by
    // halving over the rising points: the first i whose next point is at or above rpm. Where the points
    // stop rising (or none is found) the scan below goes on from there exactly as it always did.
    int i = 0, hi = m_rising;
    // Example: rising points at 1000, 2000, 3000 and 4000 with rpm 2500 end at i = 1, the segment
    // from 2000 to 3000.
    while (i < hi) {
        const int mid = (i + hi) / 2;
        if (rpm <= p[mid + 1].rpm)
            hi = mid;
        else
            i = mid + 1;
    }
    while (i < m_lastPoint - 1) {
        // The scan walks on past m_rising until the points stop rising or the segment holding rpm
        // is reached.
        if (p[i + 1].rpm <= p[i].rpm || rpm <= p[i + 1].rpm) break;
        ++i;
    }
    const double span = p[i + 1].rpm - p[i].rpm;
    // A point whose next RPM does not rise ends the scan at its own torque.
    if (!(span > 0)) return p[i].torque;
    // Straight-line torque between the two points. Example: 400 at 4000 and 380 at 5000 give 390
    // at 4500.
    return p[i].torque + (p[i + 1].torque - p[i].torque) * (rpm - p[i].rpm) / span;
}

EngineOutput PowerCurve::evaluate(double rpm, const EvalOptions& o) const {
    EngineOutput out;
    if (o.applyLimits) {
        // The launch hold raises the RPM to the minimum and flags it; the RPM is then capped at
        // the curve's end.
        if (o.launchHold && rpm < o.minLaunchRpm) {
            rpm = o.minLaunchRpm;
            out.launchHeld = true;
        }
        if (rpm > endRpm) rpm = endRpm;
    }
    const double first = m_points[0].rpm;
    if (!(rpm > first)) {
        // At or below the first point, the first point's RPM is reported and torque and HP keep
        // EngineOutput's defaults.
        out.rpm = first;
        return out;
    }
    out.rpm = rpm;
    if (rpm >= m_points[static_cast<size_t>(m_lastPoint)].rpm) return out;

    double torque = torqueAt(rpm) * o.ramFactor;
    // Nitrous is not scaled by the ram factor or the weather; a curve reaching 0 RPM has no power to add.
    // Without nitrous HP the division is skipped: 0 * 5252 / rpm is that very zero (sign included).
    if (o.nitrous && rpm > 0) {
        const double hp = o.nitrous->hpAt(o.timeSinceLaunch);
        // Nitrous HP becomes torque at this RPM. Example: 100 HP at 5252 RPM adds 100 ft-lb.
        torque += hp == 0 ? hp : hp * 5252 / rpm;
    }
    out.torque = torque;
    out.hp = torque * rpm / 5252;
    return out;
}

void PowerCurve::foldTimeZeroNitrous(const NitrousSchedule& nitrous) {
    // Only a nitrous HP present from time zero is added into every point's torque.
    if (nitrous.timeZeroHp == 0) return;
    for (int i = 0; i <= m_lastPoint; ++i) {
        auto& pt = m_points[static_cast<size_t>(i)];
        // Points at or below 0 RPM (very low idle figures) would take an infinite torque.
        if (pt.rpm > 0) pt.torque += nitrous.timeZeroHp * 5252 / pt.rpm;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Nitrous, throttle stops, ram air

NitrousSchedule NitrousSchedule::fromSpecs(const spec::SpecTable& specs, double timingOffset) {
    NitrousSchedule n;
    const double system = specs.value(spec::kNitrousSystem);
    // Below 1 there is no system. Otherwise the whole number is capped at 4, and a non-whole value
    // becomes 4. System 1 is the ramp; systems 2 to 4 use that many stages minus one.
    n.system = system >= 1 ? std::min(base::wholeNumber(system).value_or(4), 4) : 0;
    // Subtracting the timing offset puts the entered times on the run clock.
    n.rampStart = specs.value(spec::kNitrousRampStartTime) - timingOffset;
    n.rampStartHp = specs.value(spec::kNitrousRampStartHp);
    n.rampEnd = specs.value(spec::kNitrousRampEndTime) - timingOffset;
    n.rampEndHp = specs.value(spec::kNitrousRampEndHp);
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        n.stageStart[i] = specs.value(spec::nitrousStageStart(k)) - timingOffset;
        // Later stages never start before earlier ones.
        if (i > 0 && n.stageStart[i] < n.stageStart[i - 1]) n.stageStart[i] = n.stageStart[i - 1];
        n.stageHp[i] = specs.value(spec::nitrousStageHp(k));
    }
    // The fold looks at the entered start times, not the run's clock.
    if (n.system == 1 && specs.value(spec::kNitrousRampStartTime) == 0) n.timeZeroHp = n.rampStartHp;
    // A first stage entered at time 0 is folded in from the start.
    if (n.system > 1 && specs.value(spec::nitrousStageStart(1)) == 0) n.timeZeroHp = n.stageHp[0];
    return n;
}

double NitrousSchedule::hpAt(double t) const {
    if (system == 1) {
        // Equal ramp times end here before the division below is reached.
        if (t >= rampEnd) return rampEndHp;
        if (t >= rampStart)
            return rampStartHp + (t - rampStart) * (rampEndHp - rampStartHp) / (rampEnd - rampStart);
        return 0;
    }
    if (system > 1) {
        // Searches from the highest stage in use down and returns the first whose start has
        // passed. System 4 uses stages 3, 2 and 1.
        for (int i = system - 2; i >= 0; --i)
            if (t >= stageStart[static_cast<size_t>(i)]) return stageHp[static_cast<size_t>(i)];
    }
    return 0;
}

double throttleStopPowerFraction(double percentClosed, double flowCfm, double peakHp) {
    // Without a peak HP the throttle stop takes no power.
    if (!(peakHp > 0)) return 1;
    const double open = std::clamp(1 - percentClosed / 100, 0.0, 1.0);
    const double x = open * std::max(flowCfm, 0.0) / (2 * peakHp);
    // x is the open share of the flow per 2 HP. Example: x = 1 gives about 1.0, and a smaller x
    // gives less.
    return -0.429 - 1.74 * x + 3.17 * std::sqrt(x);
}

double throttleStopFractionDuring(double durationS, double powerFraction) {
    // Stops under 0.35 s cost nothing. Otherwise the loss is spread over the time past the first
    // 0.35 s. Example: 0.7 s at 0.5 gives 0.75.
    if (durationS < 0.35) return 1;
    return 1 - ((durationS - 0.35) / durationS) * (1 - powerFraction);
}

double ramAirFactor(double hoodScoopPct, double speedFtPerS, double headWindFtPerS) {
    if (hoodScoopPct == 0) return 1;
    const double k = hoodScoopPct / 100 * 5.5e-7;
    const double v = speedFtPerS + headWindFtPerS;
    // Grows with the square of the air speed. Example: 100% scoop at 200 ft/s gives 1.022.
    return 1 + k * v * v;
}

} // namespace lw::sim
