#include "predict/match_search.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"
#include "sim/tires.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"

namespace lw::predict {

namespace {

using base::fmt;
using base::val;

constexpr int kDragSlick = 4;
constexpr int kMaxPasses = 100;
const std::string kCr2(2, base::kCr);

// A list cell: "" or a negative value mean nothing chosen.
int listChoice(const std::string& text) {
    if (base::trim(text).empty()) return -1;
    const auto n = base::wholeNumber(val(text));
    return n && *n >= 0 ? *n : -1;
}

// Relative error of a simulated figure against the real one; 0 when the run gave nothing to divide by.
double relative(double simulated, double real) {
    return simulated != 0 ? (simulated - real) / simulated : 0;
}

double clampAbs(double x, double limit) {
    return std::clamp(x, -limit, limit);
}

double r100(double rpm) {
    return 100 * base::Int(rpm / 100 + 0.5);
}

double powerAt(const sim::PowerCurve& c, double rpm) {
    return c.torqueAt(rpm) * rpm / 5252;
}

int construction(const spec::SpecTable& s) {
    return base::wholeNumber(s.value(spec::kTireConstruction)).value_or(0);
}

double tireMu(const spec::SpecTable& s, int type, double hp) {
    const sim::Layout layout = sim::layoutFromIndex(s.value(spec::kDrivingWheels));
    double tread = std::max(2 * s.value(spec::kDrivingTireWidth), 1.0);
    if (layout == sim::Layout::FourWheel) tread *= 2;
    return sim::tractionCoefficient(type + 1, tread, s.value(spec::kVehicleWeight), hp, layout).mu;
}

} // namespace

MatchEntries matchEntriesFrom(const spec::SpecTable& s) {
    MatchEntries e;
    e.raceIndex = listChoice(s.get(spec::kMatchRaceLength)) == 1 ? 1 : 0;
    e.stallRpm = s.value(spec::kMatchStallRpm);
    e.sixtyFtS = s.value(spec::kMatchSixtyFt);
    e.finishMph = s.value(spec::kMatchFinishMph);
    e.finishRpm = s.value(spec::kMatchFinishRpm);
    const int gear = listChoice(s.get(spec::kMatchFinishGear));
    e.finishGear = gear >= 0 && gear <= 5 ? gear + 1 : 0;
    const int kind = listChoice(s.get(spec::kMatchOtherRpmKind));
    e.otherRpmKind = kind >= 1 && kind <= 2 ? kind : 0;
    e.otherRpm = s.value(spec::kMatchOtherRpm);
    return e;
}

void storeMatchEntries(spec::SpecTable& s, const MatchEntries& e) {
    auto number = [](double x) { return x == 0 ? std::string() : base::plain(x); };
    s.set(spec::kMatchRaceLength, e.raceIndex == 1 ? "1" : "0");
    s.set(spec::kMatchStallRpm, number(e.stallRpm));
    s.set(spec::kMatchSixtyFt, number(e.sixtyFtS));
    s.set(spec::kMatchFinishMph, number(e.finishMph));
    s.set(spec::kMatchFinishRpm, e.finishRpm == 0 ? "0" : base::plain(e.finishRpm));
    s.set(spec::kMatchFinishGear,
          e.finishGear >= 1 ? base::plain(static_cast<double>(e.finishGear - 1)) : "-1");
    s.set(spec::kMatchOtherRpmKind, base::plain(static_cast<double>(e.otherRpmKind)));
    s.set(spec::kMatchOtherRpm, number(e.otherRpm));
}

EngineMode engineModeOf(const spec::SpecTable& s) {
    const double method = s.value(spec::kEngineMethod), sub = s.value(spec::kEngineExampleMethod);
    if (method == 0 || (method == 4 && sub == 0)) return EngineMode::PeakHpOnly;
    if (method == 1 || (method == 4 && sub == 1)) return EngineMode::PeakTorqueAndHp;
    return EngineMode::FullCurve;
}

double matchLaunchRpm(const sim::RunResult& run, const spec::SpecTable& specs) {
    if (specs.value(spec::kLaunchMethod) == 0) return run.trace.value(1, sim::kColEngineRpm);
    return run.summary.launchRpm;
}

sim::PowerCurveBuild matchCurve(const spec::SpecTable& specs, const spec::PowerCurveTable& table) {
    return sim::buildPowerCurve(specs, table, 1.0);
}

std::string zeroRatioText(int gear) {
    return std::to_string(gear) +
           " Trans gear's ratio is 0.  The 'Match Vehicle Performance' process can not be done until you:" +
           kCr2 + "  -  Change the Transmission Gear Ratios" + kCr2 + "  -  Change the 'Finish Trans Gear #'";
}

std::string zeroShiftRpmText() {
    return "One or more shift RPMs is set to 0 in the Driving Specs menu.  Either:" + kCr2 +
           "  -  Set these Shift RPMs in Driving Specs" + kCr2 +
           "  -  Specify Computer Shift RPMs in Driving Specs";
}

std::string stallTooHighText(double stallRpm, double lowestShiftRpm) {
    return "Your Actual 'Stall RPM at Launch' (" + base::str(stallRpm) +
           ") is too high for the Shift RPMs specified in the Driving Specs menu (lowest RPM being " +
           base::str(lowestShiftRpm) + ").  Either:" + kCr2 + "  -  Reduce Stall RPM at Launch" + kCr2 +
           "  -  Increase Shift RPMs in Driving Specs" + kCr2 +
           "  -  Specify Computer Shift RPMs in Driving Specs";
}

std::string hardTimeText() {
    return "Program having a hard time coming up with a combination to match this Actual Vehicle "
           "Performance." +
           kCr2 +
           "Check your Vehicle Performance Specs and be sure all other specs are reasonable.  Do this by "
           "Calculating Performance and see that there are no problems." +
           kCr2 +
           "The Match Vehicle Performance feature can not work if the vehicle you start with is totally "
           "different than the vehicle which produced the performance you are trying to match.  For example, "
           "it can not adjust a stock Cadilac's specs to make it run a 6 second ET.";
}

double MatchSearch::tolerance() const {
    return m_tolerance;
}

MatchState MatchSearch::start(spec::SpecTable& s, spec::PowerCurveTable& table, base::Prompter& prompter) {
    // 1.
    m_giveUp = false;
    m_marks.clear();
    m_pass = 1;
    m_level = 1;
    m_stage = 0;
    m_tolerance = 3;
    m_peakMoved = false;
    m_tractionEstimate.reset();
    m_report = MatchReport{};

    // 2. What the results screen compares against, and the flags fixed for the whole search.
    m_converter = spec::converterForRun(s);
    m_mode = engineModeOf(s);
    m_in = matchEntriesFrom(s);
    m_otherKnown = m_converter && m_in.otherRpmKind >= 1;
    MatchReport& r = m_report;
    r.entered = m_in;
    r.converter = m_converter;
    r.engineMode = m_mode;
    r.otherRpmKnown = m_otherKnown;
    // The driving tires are the front ones on a front-wheel-drive layout.
    r.frontDrive = s.value(spec::kDrivingWheels) == 1;
    r.oldTraction = s.get(spec::kTractionFactor);
    r.oldCapacity = s.get(spec::kConverterCapacity);
    r.oldSlip = s.get(spec::kConverterCouplingValue);
    r.oldLaunchDevice = s.get(spec::kLaunchDevice);
    r.oldGrowth = s.get(spec::kTireConstructionValue);
    r.oldDiameter = s.get(spec::kDrivingTireDiameter);
    r.oldConstruction = construction(s);
    const sim::PowerCurveBuild start = matchCurve(s, table);
    r.oldPeakHp = start.curve.peakHp;
    r.oldRpmAtPeakHp = start.curve.rpmAtPeakHp;
    r.oldPeakTorque = start.curve.peakTorque;
    m_displacement = s.value(spec::kEngineDisplacement);

    // 3, 4. A zero ratio up to the finish gear: nothing can be matched.
    m_gear = std::clamp(m_in.finishGear, 1, 6);
    for (int x = 1; x <= m_gear; ++x) {
        if (s.value(spec::gearRatio(x)) == 0) {
            prompter.message(zeroRatioText(x));
            return MatchState::ZeroRatio;
        }
    }
    m_gearRatio = s.value(spec::gearRatio(m_gear));
    const double axle = s.value(spec::kAxleRatio);
    const double radiusIn = s.value(spec::kDrivingTireDiameter) / 2;

    // 5. Wheel and engine RPM at the real finish speed without slip.
    const double wheelRpm = radiusIn > 0 ? m_in.finishMph * 5280 * 12 / (376.992 * radiusIn) : 0;
    double engineRpm = wheelRpm * axle * m_gearRatio;
    if (m_converter) engineRpm *= 1.07;

    // 6. The RPM the engine must reach: the highest shift RPM below the finish gear.
    double required = 0, lowestShift = 100000;
    if (m_gear > 1 && s.value(spec::kShiftPointsChoice) == 1) {
        for (int x = 1; x < m_gear; ++x) {
            const double rpm = s.value(spec::shiftRpm(x));
            required = x == 1 ? rpm : std::max(required, rpm);
            lowestShift = x == 1 ? rpm : std::min(lowestShift, rpm);
        }
    }

    // 7, 8.
    const double peakRpm = start.curve.rpmAtPeakHp;
    const double end = start.curve.endRpm;
    m_peakTarget2 = peakRpm;
    if (m_in.finishRpm > required) required = m_in.finishRpm;

    // 9. Where the power peak must sit for the engine to pull to that RPM.
    double peak = 0;
    if (required != 0 && (required < 0.95 * peakRpm || required > end - 300)) {
        peak = required > end - 300 ? peakRpm + (required - (end - 300)) + 300 : 0.95 * required;
    } else if (required == 0) {
        peak = 0.95 * engineRpm;
        required = engineRpm;
    }
    m_peakTarget = 100 * base::Int(0.5 + peak / 100);
    m_requiredRpm = required;

    // 10. Power the weight needs to reach the real speed.
    double mq = m_in.finishMph * (m_in.raceIndex == 1 ? 1.25 : 1.0);
    if (mq < 0) mq = 0;
    m_hpFromSpeed = s.value(spec::kVehicleWeight) * std::pow(mq / 225, 3.125);
    m_hp = m_hpFromSpeed;

    // 11. The run stays in the finish gear.
    for (int x = m_gear; x <= 5; ++x)
        s.set(spec::shiftRpm(x), "0");

    // 12. A converter that stalls above a shift RPM cannot be matched.
    if (m_converter && m_gear > 1 && lowestShift < 1.05 * m_in.stallRpm) {
        prompter.message(lowestShift == 0 ? zeroShiftRpmText()
                                          : stallTooHighText(m_in.stallRpm, lowestShift));
        return MatchState::Stopped;
    }

    // 13. Starting traction factor, stepping the tire construction up while the grip needed is far beyond it.
    if (mq > 0 && m_in.sixtyFtS > 0) {
        const double te = 152 / mq + 0.234;
        const double needed = 0.75 * (120 / (te * te)) / 32.2 * std::sqrt(te / m_in.sixtyFtS);
        int type = construction(s);
        for (;;) {
            const double mu = tireMu(s, type, m_hpFromSpeed);
            const double q = mu > 0 ? needed / mu : 1e9;
            if (q > 1.25 && type < kDragSlick) {
                ++type;
                s.set(spec::kTireConstruction, base::plain(static_cast<double>(type)));
                continue;
            }
            if (q <= 1.25) m_tractionEstimate = fmt(100 * std::clamp(q, 0.4, 1.0), "###.00");
            break;
        }
    }

    // 14.
    s.set(spec::kTrackLength, m_in.raceIndex == 1 ? "1" : "0");
    return MatchState::Run;
}

void MatchSearch::writeBounded(spec::SpecTable& s, spec::CellRef cell, double value, const char* pattern,
                               double lo, double hi, const std::string& name) {
    std::string text = fmt(value, pattern);
    const double written = val(text);
    if (written > hi) {
        text = fmt(hi, pattern);
        m_marks.insert({name, Limit::Max});
    } else if (written < lo) {
        text = fmt(lo, pattern);
        m_marks.insert({name, Limit::Min});
    }
    s.set(cell, text);
}

void MatchSearch::keepPeaksConsistent(spec::SpecTable& s) {
    // The peaks moved to new RPMs with the peak torque as it was, and each figure rounds on its own: the
    // torque peak must stay below the power peak and, on the curve the run builds from them, must not make
    // more power than the peak HP, or the run's own checks object to the matched engine.
    const double rpmHp = s.value(spec::kEngineRpmPeakHp);
    if (rpmHp > 0 && s.value(spec::kEngineRpmPeakTorque) > rpmHp)
        s.set(spec::kEngineRpmPeakTorque, fmt(rpmHp, "#####"));
    sim::PeakFigures f;
    f.displacementCi = s.value(spec::kEngineDisplacement);
    f.peakTorque = s.value(spec::kEnginePeakTorque);
    f.rpmAtPeakTorque = s.value(spec::kEngineRpmPeakTorque);
    f.peakHp = s.value(spec::kEnginePeakHp);
    f.rpmAtPeakHp = s.value(spec::kEngineRpmPeakHp);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const sim::PowerCurveBuild b = sim::buildFromPeaks(1, f, 1.0);
        if (!b.ok) return;
        const double made = b.curve.peakTorque * b.curve.rpmAtPeakTorque / 5252;
        if (made <= b.curve.peakHp || made <= 0) return;
        f.peakTorque = std::floor(f.peakTorque * b.curve.peakHp / made * 10) / 10 - 0.1 * attempt;
        s.set(spec::kEnginePeakTorque, fmt(f.peakTorque, "#####.0"));
        f.peakTorque = s.value(spec::kEnginePeakTorque);
    }
}

void MatchSearch::writeEstimate(double hp, double rpm, bool writeRpms, spec::SpecTable& s,
                                spec::PowerCurveTable& table) {
    sim::PeakFigures f;
    f.displacementCi = m_displacement;
    f.peakHp = hp;
    f.rpmAtPeakHp = r100(rpm);
    const sim::PowerCurveBuild est = sim::buildFromPeaks(0, f, 1.0);
    if (writeRpms) {
        s.set(spec::kEngineRpmPeakHp, fmt(r100(rpm), "#####"));
        if (est.ok) s.set(spec::kEngineRpmPeakTorque, fmt(est.curve.rpmAtPeakTorque, "#####"));
        if (m_mode == EngineMode::PeakTorqueAndHp) keepPeaksConsistent(s);
    }
    if (m_mode != EngineMode::FullCurve || !est.ok) return;
    // The generated points 1 to 8 become the table's first eight rows. The torque is written with them: a
    // row whose torque reads 0 is left out of the curve, and the engine would have none.
    for (int i = 1; i <= 8; ++i) {
        const sim::CurvePoint& p = est.curve.point(i);
        table.setCell(i - 1, 0, base::plain(p.rpm));
        table.setCell(i - 1, 1, fmt(p.torque, "#####.0"));
        table.setCell(i - 1, 2, fmt(p.torque * p.rpm / 5252, "#####.0"));
    }
    for (int row = 8; row < spec::kCurveRows; ++row)
        for (int col = 0; col < 3; ++col)
            table.setCell(row, col, "");
}

void MatchSearch::hpStep(double e, spec::SpecTable& s, spec::PowerCurveTable& table) {
    const double k = m_tolerance > 1 ? m_tolerance : 1;
    const double factor = 1 - k * e;
    switch (m_mode) {
    case EngineMode::PeakTorqueAndHp:
        if (m_peakMoved) {
            writeEstimate(m_hp, m_peakTarget2, true, s, table);
        } else {
            s.set(spec::kEnginePeakTorque, fmt(s.value(spec::kEnginePeakTorque) * factor, "#####.0"));
            s.set(spec::kEnginePeakHp, fmt(s.value(spec::kEnginePeakHp) * factor, "#####.0"));
        }
        keepPeaksConsistent(s); // each figure rounds to its tenth on its own
        break;
    case EngineMode::FullCurve:
        if (!m_peakMoved) m_hp *= factor;
        writeEstimate(m_hp, m_peakTarget2, false, s, table);
        break;
    case EngineMode::PeakHpOnly:
        if (m_peakMoved)
            s.set(spec::kEngineRpmPeakHp, fmt(r100(m_peakTarget2), "#####"));
        else
            s.set(spec::kEnginePeakHp, fmt(s.value(spec::kEnginePeakHp) * factor, "#####.0"));
        break;
    }
    if (m_converter)
        s.set(spec::kConverterCapacity, fmt(s.value(spec::kConverterCapacity) * (1 + 0.5 * e), "####.0"));
}

void MatchSearch::placePeak(const spec::SpecTable& s, const spec::PowerCurveTable& table) {
    const double deviceRpm = m_converter ? m_runEngineRpm : m_runDeviceRpm;
    m_peakMoved = false;
    const sim::PowerCurveBuild built = matchCurve(s, table);
    if (!built.ok) return;
    const sim::PowerCurve& c = built.curve;
    const double pc = c.rpmAtPeakHp, end = c.endRpm, required = m_requiredRpm;
    std::optional<double> target;
    if (powerAt(c, required) < 0.9 * powerAt(c, pc)) {
        target = required > pc ? pc + 0.3 * (required - pc) : 0.95 * required;
    } else if (required == 0 && deviceRpm > end - 300) {
        target = m_peakTarget2 + (deviceRpm - (end - 300)) + 300;
    } else if (required != 0) {
        const double expected = m_runMph != 0 ? (m_in.finishMph / m_runMph) * m_runEngineRpm : 0;
        // Only a curve that ends short of the expected finish RPM needs its peak higher.
        if (expected > 0.95 * end && 1.05 * expected > end) target = m_peakTarget2 + 1.05 * expected - end;
    }
    // A move that leaves the peak where it is (the curve's RPMs go in hundreds) is no move: counting
    // it would hold the power step back pass after pass.
    if (target && r100(*target) != r100(pc)) {
        m_peakTarget2 = *target;
        m_peakMoved = true;
    }
}

MatchSearch::Act MatchSearch::tractionStep(spec::SpecTable& s, double tol, bool& tighten) {
    int type = construction(s);
    if (std::abs(m_e60) > 0.01 * tol && !(marked("trac", Limit::Max) && type >= kDragSlick)) {
        if (marked("trac", Limit::Max)) {
            ++type;
            s.set(spec::kTireConstruction, base::plain(static_cast<double>(type)));
            if (type == kDragSlick) s.set(spec::kTractionFactor, fmt(80.0, "###.00"));
            unmark("trac");
            return Act::Run;
        }
        if (marked("trac", Limit::Min)) {
            if (type > 0) {
                --type;
                s.set(spec::kTireConstruction, base::plain(static_cast<double>(type)));
                if (type == 3) s.set(spec::kTractionFactor, fmt(95.0, "###.00"));
                unmark("trac");
                return Act::Run;
            }
            tighten = true;
        } else {
            const double tf = s.value(spec::kTractionFactor);
            double step = clampAbs(m_e60, 0.05) * 0.5 * tf;
            if (std::abs(step) < 0.5 * tol) step = std::copysign(0.5 * tol, step);
            writeBounded(s, spec::kTractionFactor, tf + step, "###.00", 40, 110, "trac");
            return Act::Run;
        }
    }
    return Act::None;
}

MatchSearch::Act MatchSearch::converterAndTireStep(spec::SpecTable& s, double tol, bool& tighten) {
    // 5. Converter capacity by the launch RPM.
    if (!tighten && m_converter && !hasMark("conv") && std::abs(m_eLaunch) > 0.01 * tol) {
        const double e = clampAbs(m_eLaunch, 0.1);
        writeBounded(s, spec::kConverterCapacity, s.value(spec::kConverterCapacity) * (1 - 0.5 * e), "###.0",
                     80, 600, "conv");
        return Act::Run;
    }

    // 6. Tire growth or diameter by the finish RPM.
    if (!tighten && m_in.finishRpm > 0 && std::abs(m_eRpm) > 0.02 && std::abs(m_eRpm) > 0.02 * tol) {
        const double e = std::copysign(std::clamp(std::abs(m_eRpm), 0.01, 0.1), m_eRpm);
        if (construction(s) == kDragSlick && !hasMark("grow")) {
            writeBounded(s, spec::kTireConstructionValue, s.value(spec::kTireConstructionValue) + 20 * e,
                         "###.00", 0, 30, "grow");
            return Act::Run;
        }
        if (!hasMark("diam")) {
            writeBounded(s, spec::kDrivingTireDiameter, s.value(spec::kDrivingTireDiameter) * (1 + e),
                         "###.00", 6, 60, "diam");
            return Act::Run;
        }
        tighten = true;
    }

    // 7. Converter slip by the driveshaft or axle RPM.
    if (!tighten && m_otherKnown && std::abs(m_eOther) > 0.02 * tol) {
        const double e = clampAbs(m_eOther, 0.2);
        writeBounded(s, spec::kConverterCouplingValue, s.value(spec::kConverterCouplingValue) + 20 * e,
                     "###.00", 0, 10, "Slip Factor");
        return Act::Run;
    }
    return Act::None;
}

MatchSearch::Act MatchSearch::nextTolerance(base::Prompter& prompter) {
    if (m_level == 1 && m_stage == 0) {
        m_stage = 1;
        m_tolerance = 2;
    } else if (m_level == 1 && m_stage == 1) {
        m_stage = 2;
        m_tolerance = 1;
    } else if (m_level == 0.2 && m_stage == 0) {
        m_stage = 1;
        m_tolerance = 0.2;
        m_level = 0.067;
    } else if (m_level == 1) {
        const base::Answer a = prompter.ask(
            base::Prompt{kAccuracyTitle, kAccuracyQuestion, base::Buttons::YesNo, base::Icon::Question, 1});
        if (a != base::Answer::Yes) return Act::Finish;
        m_level = 0.2;
        m_stage = 0;
        m_tolerance = 0.6;
    } else {
        return Act::Finish;
    }
    return Act::None;
}

MatchSearch::Act MatchSearch::ladder(spec::SpecTable& s, spec::PowerCurveTable& table,
                                     base::Prompter& prompter) {
    for (;;) {
        const double tol = m_tolerance;

        // 1. Peak placement: the engine must make power up to the RPM it has to reach.
        placePeak(s, table);

        // 2. A converter held at a bound is free again once the launch RPM is off the other way.
        if (marked("conv", Limit::Min) && m_eLaunch < 0) m_marks.erase({"conv", Limit::Min});
        if (marked("conv", Limit::Max) && m_eLaunch > 0) m_marks.erase({"conv", Limit::Max});

        // 3. Power.
        if (m_peakMoved || std::abs(m_eMph) > 0.01 * tol) {
            hpStep(clampAbs(m_eMph, 0.1), s, table);
            return Act::Run;
        }

        // A step whose spec can go no further sets tighten: the steps after it wait for a finer tolerance.
        bool tighten = false;
        // 4. Traction, then the tire construction once the factor is at a bound.
        if (tractionStep(s, tol, tighten) == Act::Run) return Act::Run;
        // 5 to 7: converter capacity, tire growth or diameter, converter slip.
        if (converterAndTireStep(s, tol, tighten) == Act::Run) return Act::Run;

        // 8. Everything is within this tolerance: tighten it, or ask whether to go finer, or finish.
        if (nextTolerance(prompter) == Act::Finish) return Act::Finish;
    }
}

MatchState MatchSearch::next(const sim::RunResult& run, bool stopped, bool clutchSwitched, spec::SpecTable& s,
                             spec::PowerCurveTable& table, base::Prompter& prompter, const Chooser& choose) {
    // 1. A stopped, refused or failed run ends the match and the old specs come back.
    if (stopped || m_giveUp || run.code < 6) return MatchState::Restore;
    if (clutchSwitched) m_report.clutchSwitched = true;

    // 2, 3. What the run did.
    const int last = std::min(run.code, sim::kTraceLastRow);
    const double trap = run.summary.trapSpeedFtPerS;
    m_runMph = trap > 0 ? trap / 1.467 : run.trace.value(last, sim::kColMph);
    ++m_pass;
    const double et = run.trace.value(last, sim::kColTime);
    const double launch = matchLaunchRpm(run, s);
    const int gear = static_cast<int>(run.trace.value(last, sim::kColGear));
    m_runEngineRpm = run.trace.value(last, sim::kColEngineRpm);
    m_runDeviceRpm = run.trace.value(last, sim::kColClutchRpm);
    const double other = run.summary.finishRpmForMatch;
    const double sixty = run.summary.sixtyFtS;

    // 4. Relative errors, positive when the simulated figure is higher.
    m_e60 = relative(sixty, m_in.sixtyFtS);
    m_eMph = relative(m_runMph, m_in.finishMph);
    m_eLaunch = m_converter ? relative(launch, m_in.stallRpm) : 0;
    m_eOther = m_otherKnown ? relative(other, m_in.otherRpm) : 0;
    m_eRpm = 0;
    if (m_in.finishRpm > 0) {
        // RPM per MPH, scaled to the entered gear when the run finished in another.
        const double runRatio = gear >= 1 && gear <= 6 ? s.value(spec::gearRatio(gear)) : 0;
        const double rho = runRatio > 0 ? m_gearRatio / runRatio : 1;
        const double n = m_converter ? m_runEngineRpm : m_runDeviceRpm;
        const double denom = rho * n * m_in.finishMph;
        m_eRpm = denom != 0 ? 1 - m_in.finishRpm * m_runMph / denom : 0;
    }
    MatchReport& r = m_report;
    r.launchRpm = launch;
    r.sixtyFtS = sixty;
    r.mph = m_runMph;
    r.finishRpm = m_runEngineRpm;
    r.finishGear = gear;
    r.otherRpm = other;
    r.rpmError = m_eRpm;
    r.extraDecimals = run.summary.extraDecimals;

    // 5.
    m_stage = 0;
    m_tolerance = 3 * m_level;

    // 6. A vehicle far from the one that made the slip.
    if (et > 100) {
        prompter.message(hardTimeText());
        m_giveUp = true;
        return MatchState::Restore;
    }

    // 7. The first run, made with the user's own specs: the broad corrections at once.
    if (m_pass == 2) {
        bool changed = false;
        if (m_in.finishRpm > 0) {
            s.set(spec::kDrivingTireDiameter,
                  fmt(s.value(spec::kDrivingTireDiameter) * (1 + m_eRpm), "###.00"));
            changed = true;
        }
        if (std::abs(m_e60) > 0.2 && m_tractionEstimate) {
            s.set(spec::kTractionFactor, *m_tractionEstimate);
            changed = true;
        }
        if (m_peakTarget != 0) {
            if (m_mode == EngineMode::PeakHpOnly)
                s.set(spec::kEngineRpmPeakHp, fmt(m_peakTarget, "#####"));
            else
                writeEstimate(m_hpFromSpeed, m_peakTarget, true, s, table);
            // Later moves of the peak start from where it now is.
            m_peakTarget2 = m_peakTarget;
            changed = true;
        }
        if (std::abs(m_eMph) > 0.1) {
            const double e = m_hp != 0 ? (m_hp - m_hpFromSpeed) / m_hp : 0;
            m_hp = m_hpFromSpeed;
            m_tolerance = 1;
            m_peakMoved = false;
            hpStep(e, s, table);
            return MatchState::Run;
        }
        if (changed) return MatchState::Run;
    }

    // 8. The pass limit.
    if (m_pass > kMaxPasses) {
        r.note = kMorePassesNote;
        return finish(s, table, choose);
    }
    if (ladder(s, table, prompter) == Act::Run) return MatchState::Run;
    return finish(s, table, choose);
}

MatchState MatchSearch::finish(spec::SpecTable& s, const spec::PowerCurveTable& table,
                               const Chooser& choose) {
    MatchReport& r = m_report;
    const sim::PowerCurveBuild now = matchCurve(s, table);
    r.newPeakHp = now.curve.peakHp;
    r.newRpmAtPeakHp = now.curve.rpmAtPeakHp;
    r.newPeakTorque = now.curve.peakTorque;
    r.newTraction = s.get(spec::kTractionFactor);
    r.newCapacity = s.get(spec::kConverterCapacity);
    r.newSlip = s.get(spec::kConverterCouplingValue);
    r.newGrowth = s.get(spec::kTireConstructionValue);
    r.newDiameter = s.get(spec::kDrivingTireDiameter);
    r.newConstruction = construction(s);
    r.dragSlick = r.newConstruction == kDragSlick;
    r.passes = m_pass;
    if (!choose) return MatchState::Keep;
    return choose(r) ? MatchState::Keep : MatchState::Restore;
}

spec::SpecTable ownRaceSpecs(const spec::SpecTable& matched, const spec::SpecTable& own) {
    spec::SpecTable t = matched;
    t.set(spec::kTrackLength, own.get(spec::kTrackLength));
    for (int k = 1; k <= 5; ++k)
        t.set(spec::shiftRpm(k), own.get(spec::shiftRpm(k)));
    return t;
}

} // namespace lw::predict
