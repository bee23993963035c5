/*
 * Turns a spec table and a power curve table into a PreparedRun. It applies the chain values, then
 * runs the readers for air, timing, engine, throttle stops, drive line, body, launch, shifts,
 * efficiency and track, then the program shift points, the missing-gear close, the converter check
 * and traction. Every spec change goes through WorkingSpecs, which records it for the caller and
 * keeps the text it replaced; its destructor puts those texts back on every return. The converter
 * check may write a looser capacity and restart the readers from the top. A reader that refuses
 * sets out.code and ends the preparation early.
 */
#include "sim/run_prep.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"
#include "sim/input_checks.h"
#include "sim/shifting.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"

namespace lw::sim {

using spec::CellRef;
using spec::SpecTable;

namespace {

// The cells of the two throttle stops and the two report windows, by stop or window.
constexpr CellRef kStopStart[] = {spec::kStop1Start, spec::kStop2Start};
constexpr CellRef kStopDuration[] = {spec::kStop1Duration, spec::kStop2Duration};
constexpr CellRef kStopPercentClosed[] = {spec::kStop1PercentClosed, spec::kStop2PercentClosed};
constexpr CellRef kReportQuantity[] = {spec::kReport1Quantity, spec::kReport2Quantity};
constexpr CellRef kReportStart[] = {spec::kReport1Start, spec::kReport2Start};
constexpr CellRef kReportEnd[] = {spec::kReport1End, spec::kReport2End};
constexpr CellRef kReportStep[] = {spec::kReport1Step, spec::kReport2Step};

// A valid spec cell takes precedence over a curve cell. The curve table has three columns. An edit
// that names neither a valid spec cell nor a valid curve cell is ignored without notice.
void applyEdit(SpecTable& specs, spec::PowerCurveTable& table, const SpecEdit& e) {
    if (e.cell >= 0 && e.cell < spec::kCellCount)
        specs.setAt(e.cell, e.text);
    else if (e.curveRow >= 0 && e.curveRow < spec::kCurveRows && e.curveColumn >= 0 && e.curveColumn < 3)
        table.setCell(e.curveRow, e.curveColumn, e.text);
}

// The specs and curve table as the run changes them, and the edits it hands back to be written. The tables
// are the caller's working copies: every change is put back when the preparation ends.
struct WorkingSpecs {
    SpecTable& specs;
    spec::PowerCurveTable& table;
    std::vector<SpecEdit>& edits;
    std::vector<SpecEdit> undo; // the texts the edits replaced, to put back

    WorkingSpecs(SpecTable& s, spec::PowerCurveTable& t, std::vector<SpecEdit>& e)
        : specs(s), table(t), edits(e) {}
    // A copy would carry its own undo list and put the texts back a second time.
    WorkingSpecs(const WorkingSpecs&) = delete;
    WorkingSpecs& operator=(const WorkingSpecs&) = delete;
    // Undoing in reverse matters when one cell is edited twice, for example by a chain value and
    // then by the converter fix: the text from before both edits is the one left at the end.
    ~WorkingSpecs() {
        for (auto e = undo.rbegin(); e != undo.rend(); ++e)
            applyEdit(specs, table, *e);
    }

    // The current text is captured before the edit is applied. An edit naming no valid cell is
    // still recorded in both lists, keeps its own text, and changes nothing.
    void apply(const SpecEdit& e) {
        SpecEdit before = e;
        if (e.cell >= 0 && e.cell < spec::kCellCount)
            before.text = specs.at(e.cell);
        else if (e.curveRow >= 0 && e.curveRow < spec::kCurveRows && e.curveColumn >= 0 && e.curveColumn < 3)
            before.text = table.cell(e.curveRow, e.curveColumn);
        undo.push_back(std::move(before));
        applyEdit(specs, table, e);
        edits.push_back(e);
    }
};

// What the drive line's reader hands on to the shift points and the converter check.
struct DriveLine {
    bool converter = false;
    ConverterSetup converterSetup;
    EngineInertiaInputs inertiaInputs;
};

LaunchDevice launchDeviceOf(const SpecTable& s) {
    return spec::converterForRun(s) ? LaunchDevice::Converter : LaunchDevice::Clutch;
}

ConverterSetup converterSetupFrom(const SpecTable& s) {
    const double k = s.value(spec::kConverterCapacity);
    return converterSetup(k, couplingValue(k, s.value(spec::kConverterCouplingValue)),
                          s.value(spec::kConverterTorqueMult));
}

EngineInertiaInputs engineInertiaInputs(const SpecTable& s, bool converter, const ClutchCapacity& clutch) {
    EngineInertiaInputs ei;
    ei.displacementCuIn = s.value(spec::kEngineDisplacement);
    ei.inertiaChoice = s.value(spec::kEngineInertiaChoice);
    ei.inertiaValue = s.value(spec::kEngineInertiaValue);
    ei.converter = converter;
    ei.converterCapacity = s.value(spec::kConverterCapacity);
    ei.discDiameterIn = clutch.discDiameterIn;
    ei.plateForceLb = clutch.plateForceLb;
    ei.discCount = clutch.discCount;
    ei.staticCapacity = clutch.staticCapacity;
    return ei;
}

// Choices 0 to 3 give fixed shift durations of 0.8, 0.4, 0.2 and 0 s. Choice 4 reads the duration
// typed for this shift. Any other value, fractional ones included, falls back to 0.8.
double shiftDurationFor(double technique, const SpecTable& s, int shift) {
    if (technique == 0) return 0.8;
    if (technique == 1) return 0.4;
    if (technique == 2) return 0.2;
    if (technique == 3) return 0;
    if (technique == 4) return s.value(spec::shiftDuration(shift));
    return 0.8;
}

// ---- Conditions ----

// The air; false (with the message) when it cannot be run in.
bool readAir(const SpecTable& s, const RunContext& ctx, PreparedRun& out) {
    // A weather override from the context is used in place of the conditions menu.
    const WeatherConditions wc = ctx.weatherOverride ? *ctx.weatherOverride : weatherFromConditionsMenu(s);
    out.weather = evaluateWeather(wc, ratingStandardFromEngineMenu(s), ctx.relDensityPreference);
    // On refusal, out.weather still holds the evaluated result.
    if (out.weather.usable) return true;
    out.code = kResultRefused;
    out.messages.push_back(RunMessage{std::string(kUnusableAirTitle), std::string(kUnusableAirText)});
    return false;
}

// The timing offset first: every time typed in the specs is read on the run's clock, less the offset.
void readTiming(const SpecTable& s, RunParams& p) {
    p.timingOffsetS = timingOffset(s.value(spec::kResponseTimeChoice), s.value(spec::kResponseTime));
    p.specialTimerText = s.get(spec::kSpecialTimer);
    p.specialTimer = parseSpecialTimer(p.specialTimerText);
}

// Report type 1 turns on window 1 only, and 2 turns on both. Any other value leaves both off,
// although their values are still read.
void readReportWindows(const SpecTable& s, RunParams& p) {
    const double windowsOn = s.value(spec::kReportType);
    for (int i = 0; i < 2; ++i) {
        RunWindow& w = p.windows[static_cast<size_t>(i)];
        w.on = i == 0 ? (windowsOn == 1 || windowsOn == 2) : windowsOn == 2;
        const double kind = s.value(kReportQuantity[i]);
        // Quantity 1 means time and 2 means distance; every other value means speed. Speed windows
        // alone are scaled by 1.467.
        w.kind = kind == 1 ? WindowKind::Time : (kind == 2 ? WindowKind::Distance : WindowKind::Speed);
        const double scale = w.kind == WindowKind::Speed ? 1.467 : 1.0;
        w.start = s.value(kReportStart[i]) * scale;
        w.step = s.value(kReportStep[i]) * scale;
        // The end is pushed out by one step less 0.005. For example, end 1 with step 0.1 gives
        // 1.095, times the scale.
        w.end = (s.value(kReportEnd[i]) + s.value(kReportStep[i]) - 0.005) * scale;
    }
}

// The marks, rollout, wind and track.
void readTrack(const SpecTable& s, const RunContext& ctx, PreparedRun& out) {
    RunParams& p = out.params;
    // The mark plan needs the weight from readBody and the peak HP from readEngine, so both must
    // run before this.
    p.marks = markPlanFor(s.value(spec::kTrackLength), p.weightLb, out.curve.peakHp);
    readReportWindows(s, p);
    p.rolloutFt = rolloutFor(s.value(spec::kRolloutMethod), s.value(spec::kRolloutInches));
    if (ctx.windOverride)
        p.headWindFtPerS = headWindFor(ctx.windOverride->first, ctx.windOverride->second);
    else
        p.headWindFtPerS = headWindFor(s.value(spec::kWindMph), s.value(spec::kWindDirection));
    p.tractionDropFt = s.value(spec::kTractionDropDistance);
    // The race length comes from the marks set just above.
    out.track = trackEffects(s.value(spec::kTractionDropDistance), s.value(spec::kTrackBump),
                             s.value(spec::kTrackBumpValue), p.marks.raceLengthFt);
    p.bumpFt = out.track.bumpFt;
    p.bumpStrength = out.track.bumpStrength;
}

// ---- Engine ----

// Reads the throttle stops on the run's clock; returns the last one's duration (it decides whether the
// converter check folds the time-zero nitrous into the curve).
double readThrottleStops(const SpecTable& s, PreparedRun& out) {
    // The offset comes from readTiming, which must run first.
    const double offset = out.params.timingOffsetS;
    // A stop count that is not a whole number counts as 0, and the count is clamped to 0..2. A
    // typed 3, for example, reads two stops.
    const int count = std::clamp(base::wholeNumber(s.value(spec::kThrottleStopCount)).value_or(0), 0, 2);
    double lastDuration = 0;
    const double cfm = s.value(spec::kCarbFlowCfm);
    for (int i = 0; i < count; ++i) {
        const double start = s.value(kStopStart[i]) - offset;
        const double duration = s.value(kStopDuration[i]);
        const double closed = s.value(kStopPercentClosed[i]);
        ThrottleStop& st = out.stops[static_cast<size_t>(i)];
        st.startS = start;
        st.endS = start + duration;
        st.powerFraction =
            throttleStopFractionDuring(duration, throttleStopPowerFraction(closed, cfm, out.curve.peakHp));
        // For example, 30% closed gives 0.7. Values outside 0..100 clamp the open fraction to 0 or
        // 1.
        st.openFraction = std::clamp(1 - closed / 100, 0.0, 1.0);
        lastDuration = duration;
    }
    out.stopCount = count;
    // This is the duration of the highest-numbered stop read, or 0 when there are none.
    return lastDuration;
}

// Ram air, nitrous and the power curve (its duplicate RPMs are written back); false when the curve cannot
// be built.
bool readEngine(WorkingSpecs& w, const RunContext& ctx, PreparedRun& out) {
    const SpecTable& s = w.specs;
    out.hoodScoopPct = s.value(spec::kHoodScoopValue);
    // For example, a 50% hood scoop gives 2.75e-7.
    out.params.ramAirConstant = out.hoodScoopPct / 100 * 5.5e-7;
    out.nitrous = NitrousSchedule::fromSpecs(s, out.params.timingOffsetS);
    PowerCurveBuild build = buildPowerCurve(s, w.table, out.weather.correctionFactor);
    // The table edits are applied before the ok check. A curve that fails still hands its fixes
    // back through out.edits, and they are still undone on return.
    for (const CurveTableEdit& te : build.tableEdits) {
        SpecEdit e;
        e.curveRow = te.row;
        e.curveColumn = te.column;
        e.text = te.text;
        w.apply(e);
    }
    // The refusal adds no message here.
    if (!build.ok) {
        out.code = kResultRefused;
        return false;
    }
    out.curve = build.curve;
    out.baseStepS = baseTimeStep(out.curve.peakTorque, ctx.extraDecimals);
    return true;
}

// ---- Drive line ----

// The launch device (the clutch may refuse the run), the engine's inertia, the gears.
bool readDriveLine(const SpecTable& s, const RunContext& ctx, PreparedRun& out, DriveLine& dl) {
    RunParams& p = out.params;
    p.device = launchDeviceOf(s);
    dl.converter = p.device == LaunchDevice::Converter;
    if (dl.converter) {
        dl.converterSetup = converterSetupFrom(s);
    } else {
        // The clutch is sized from the curve's peak torque, its RPM at peak HP and the weather's
        // correction factor. So the engine and the air must be read first.
        const ClutchEstimateBasis basis{out.curve.peakTorque, out.curve.rpmAtPeakHp,
                                        out.weather.correctionFactor};
        out.clutch = clutchCapacity(clutchSpecsFrom(s), basis, ctx.clutchOverride, ctx.matchSearch());
        // A clutch stop refuses the run and sets clutchLimitStop so the caller can tell this
        // refusal from the others.
        if (out.clutch.stopSignal) {
            out.clutchLimitStop = true;
            out.code = kResultRefused;
            return false;
        }
    }
    // out.clutch is passed in both cases, but only the clutch branch fills it.
    dl.inertiaInputs = engineInertiaInputs(s, dl.converter, out.clutch);
    out.engineInertia = engineInertia(dl.inertiaInputs);

    // Gears are indexed 1..6, and slot 0 is unused. Lock-up is read only for gears 2..6, where a
    // cell value of 1 means on.
    for (int g = 1; g <= 6; ++g)
        p.gearRatio[static_cast<size_t>(g)] = s.value(spec::gearRatio(g));
    p.gearCount = gearCountOf(p.gearRatio);
    for (int g = 2; g <= 6; ++g)
        p.lockUp[static_cast<size_t>(g)] = s.value(spec::lockUpGear(g)) == 1;
    return true;
}

// The drive line's efficiency, which depends on the layout read with the body.
void readEfficiency(const SpecTable& s, RunParams& p) {
    // This reads p.layout from readBody and p.gearCount from readDriveLine, so both must run
    // first.
    p.efficiency = efficiencyFor(s.value(spec::kTransmissionLoss), p.device, p.gearCount, p.layout,
                                 s.value(spec::kFrontRollStiffness), s.value(spec::kLayoutChoice));
}

// ---- Body ----

// The vehicle, its layout and its wheels; the layout overrides what does not apply to it.
void readBody(const SpecTable& s, RunParams& p) {
    p.weightLb = s.value(spec::kVehicleWeight);
    p.weightText = s.get(spec::kVehicleWeight);
    p.axleRatio = s.value(spec::kAxleRatio);
    const double lockIndex = s.value(spec::kAxleLocking);
    // Index 0 gives 0%, 1 gives 50% and 2 gives 75%. Any other index gives 100%.
    p.axleLockingPct = lockIndex == 0 ? 0 : (lockIndex == 1 ? 50 : (lockIndex == 2 ? 75 : 100));
    p.staticDrivingWeightPct = s.value(spec::kStaticWeightDriving);
    p.cgHeightIn = s.value(spec::kCgHeight);
    p.wheelbaseIn = s.value(spec::kWheelbase);
    p.trackIn = s.value(spec::kDrivingTrack);
    // Choice 0 gives 75% and choice 1 gives 50%.
    p.torqueReactionPct = 75 - 25 * s.value(spec::kTorqueReactionChoice);
    p.frontalAreaSqFt = s.value(spec::kFrontalArea);
    p.dragCoefficient = s.value(spec::kDragCoefficient);
    p.frontLift = s.value(spec::kFrontLift);
    p.rearLift = s.value(spec::kRearLift);
    p.heightIn = s.value(spec::kVehicleHeight);
    p.layout = layoutFromIndex(s.value(spec::kDrivingWheels));
    // The radius is half the typed diameter, never below 3 in.
    p.tireRadiusIn = std::max(s.value(spec::kDrivingTireDiameter) / 2, 3.0);
    p.tireWeightLb = s.value(spec::kDrivingWheelWeight);
    const NonDrivingTire front =
        nonDrivingTire(s.value(spec::kNonDrivingTireChoice) == 0, s.value(spec::kNonDrivingTireDiameter),
                       s.value(spec::kNonDrivingWheelWeight), p.weightLb);
    p.frontTireRadiusIn = front.radiusIn;
    p.frontTireWeightLb = front.weightLb;
    // These overrides run after every cell is read, so they win. Front forces full locking and
    // scales the CG height by 0.7. FourWheel forces full locking and 100% driving weight.
    // Motorcycle halves both wheel weights and forces full locking.
    switch (p.layout) {
    case Layout::Front:
        p.axleLockingPct = 100;
        p.cgHeightIn *= 0.7;
        break;
    case Layout::FourWheel:
        p.axleLockingPct = 100;
        p.staticDrivingWeightPct = 100;
        break;
    case Layout::Motorcycle:
        p.tireWeightLb /= 2;
        p.frontTireWeightLb /= 2;
        p.axleLockingPct = 100;
        break;
    default:
        break;
    }
}

// ---- Driving technique ----

void readLaunch(const SpecTable& s, const RunContext& ctx, const PowerCurve& curve, bool converter,
                RunParams& p) {
    const double o = p.timingOffsetS;
    p.launchMode = base::wholeNumber(s.value(spec::kLaunchMethod)).value_or(-1);
    // The launch RPM stays 300 below the curve's end: an end of 7000 caps it at 6700. The minimum
    // launch RPM never exceeds the launch RPM.
    p.launchRpm = std::min(s.value(spec::kLaunchRpm), curve.endRpm - 300);
    p.minLaunchRpm = std::min(s.value(spec::kMinLaunchRpm), p.launchRpm);
    p.launchClutch = s.value(spec::kLaunchClutchPercent) / 100;
    p.launchThrottle = s.value(spec::kLaunchThrottlePercent) / 100;
    // A typed ramp time of 0 is replaced by 0.5 s, with no offset, and full clutch and throttle.
    p.rampTimeS = s.value(spec::kLaunchRampTime) - o;
    if (s.value(spec::kLaunchRampTime) == 0) {
        p.rampTimeS = 0.5;
        p.launchClutch = 1;
        p.launchThrottle = 1;
    }
    p.rampsActive = s.value(spec::kLaunchRampChoice) <= 0;
    const double launchSpec = s.value(spec::kLaunchMethod);
    // Launch methods 0 and 2, and beginner mode, all make a program launch, and that turns the
    // ramps off.
    p.programLaunch = launchSpec == 0 || launchSpec == 2 || ctx.beginner;
    if (p.programLaunch) p.rampsActive = false;
    if (!converter || launchSpec > 0) {
        if (launchSpec == 2) {
            // For example, a peak-HP RPM of 6000 and an end of 7000 cap the launch at 6500. The
            // minimum launch RPM is then pinned to it.
            p.launchRpm = std::min(p.launchRpm, (curve.rpmAtPeakHp + curve.endRpm) / 2);
            p.minLaunchRpm = p.launchRpm;
        }
    } else if (launchSpec == 0) {
        p.launchRpm = 100000; // the converter check limits it to the stall
    }
}

void readShifts(const SpecTable& s, const RunContext& ctx, bool converter, PreparedRun& out) {
    RunParams& p = out.params;
    const double o = p.timingOffsetS;
    // Technique 0 keeps full throttle through shifts, and technique 1 halves it.
    p.shiftThrottle = 1 - 0.5 * s.value(spec::kShiftTechnique);
    const double technique = s.value(spec::kShiftTimeChoice);
    // Slots 1..5 are the gear being left. A converter run uses a fixed 0.05000001 s shift and
    // keeps the driver's time, at least 0.3 s, as the converter's RPM-drop time: choice 2 gives
    // 0.2, so 0.3 is used.
    for (int g = 1; g <= 5; ++g) {
        const double driverDuration = shiftDurationFor(technique, s, g);
        if (converter) {
            p.shiftDurationS[static_cast<size_t>(g)] = 0.05000001;
            out.converterShiftTimeS[static_cast<size_t>(g)] = std::max(driverDuration, 0.3);
        } else {
            p.shiftDurationS[static_cast<size_t>(g)] = driverDuration;
        }
    }
    const double shiftMode = s.value(spec::kShiftPointsChoice);
    p.programShiftPoints = shiftMode == 0 || ctx.beginner;
    p.shiftByTime = !p.programShiftPoints && shiftMode == 2;
    // The shift times are filled with the same kNeverRpm marker as the RPMs.
    p.shiftRpm.fill(kNeverRpm);
    p.shiftTimeS.fill(kNeverRpm);
    for (int g = 1; g <= 5; ++g) {
        const double rpm = s.value(spec::shiftRpm(g));
        // A typed RPM of 0 means the shift never happens. Shift times are moved onto the run's
        // clock.
        p.shiftRpm[static_cast<size_t>(g)] = rpm == 0 ? kNeverRpm : rpm;
        p.shiftTimeS[static_cast<size_t>(g)] = s.value(spec::shiftTime(g)) - o;
    }
    // Only an exact "Y" counts.
    p.leaveRowAfterShift = s.get(spec::kRowAfterShift) == "Y";
}

// The program's own shift points. They are picked for the launch device the shift pick assumes, which
// may differ from the run's, and with a clutch sized at a correction factor of 1.
void pickProgramShiftPoints(const SpecTable& s, const RunContext& ctx, const DriveLine& dl,
                            PreparedRun& out) {
    RunParams& p = out.params;
    ProgramShiftInputs ps;
    ps.curve = &out.curve;
    ps.gearRatio = p.gearRatio;
    ps.axleRatio = p.axleRatio;
    ps.weightLb = p.weightLb;
    ps.tireDiameterIn = s.value(spec::kDrivingTireDiameter);
    // The launch device for the pick may differ from the run's. Only the copied inertia inputs
    // take it, so the run's own clutch and inertia stay as readDriveLine left them.
    ps.converter = spec::converterForShiftPick(s);
    ConverterSetup psConv;
    EngineInertiaInputs psi = dl.inertiaInputs;
    psi.converter = ps.converter;
    if (ps.converter) {
        psConv = converterSetupFrom(s);
        // psConv is a local, so this pointer is valid only for the programShiftPoints call below.
        ps.converterSetup = &psConv;
    } else {
        const ClutchEstimateBasis basis{out.curve.peakTorque, out.curve.rpmAtPeakHp, 1};
        // This clutch is sized at a correction factor of 1 and with the match search off, and it
        // is used only for this pick.
        const ClutchCapacity cl = clutchCapacity(clutchSpecsFrom(s), basis, ctx.clutchOverride, false);
        psi.discDiameterIn = cl.discDiameterIn;
        psi.plateForceLb = cl.plateForceLb;
        psi.discCount = cl.discCount;
        psi.staticCapacity = cl.staticCapacity;
    }
    ps.engineInertia = engineInertia(psi);
    const auto picked = programShiftPoints(ps);
    // The picked points overwrite the RPMs that readShifts took from the specs.
    for (int g = 1; g <= 5; ++g)
        p.shiftRpm[static_cast<size_t>(g)] = picked[static_cast<size_t>(g)];
}

// Gears beyond the last are never reached.
void closeMissingGears(RunParams& p) {
    // A ratio below 0.01 ends the gearbox. With gear 5 at 0, the shift out of 4 never happens, nor
    // does the shift out of 5 when gear 6 is also 0. This runs after the program picks, so it
    // overrides them.
    for (int g = 2; g <= 6; ++g) {
        if (p.gearRatio[static_cast<size_t>(g)] < 0.01) {
            p.shiftRpm[static_cast<size_t>(g - 1)] = kNeverRpm;
            p.shiftTimeS[static_cast<size_t>(g)] = kNeverRpm;
        }
    }
}

// ---- Converter check ----

enum class ConverterVerdict { Go, Restart, Stop };

// Checks the converter against the engine. The match search may loosen it: the new size is written back and
// the preparation starts again from the specs.
// The stall RPM of the converter on the (nitrous-folded) curve; the span is the curve's own.
StallResult stallOf(PreparationMemo* memo, double capacityK, const CurveSpan& span, const PowerCurve& curve,
                    double fraction, bool matchSearch) {
    auto bare = [&curve](double rpm) { return curve.torqueAt(rpm); };
    // The span is not part of the memo key: its only caller builds it from the curve's first and
    // last points, and the whole curve is compared.
    if (!memo) return stallRpm(capacityK, span, bare, fraction, matchSearch);
    if (memo->valid && memo->capacityK == capacityK && memo->fraction == fraction &&
        memo->matchSearch == matchSearch && memo->curve == curve)
        return memo->stall;
    memo->stall = stallRpm(capacityK, span, bare, fraction, matchSearch);
    memo->curve = curve;
    memo->capacityK = capacityK;
    memo->fraction = fraction;
    memo->matchSearch = matchSearch;
    memo->valid = true;
    return memo->stall;
}

ConverterVerdict checkTheConverter(WorkingSpecs& w, const RunContext& ctx, int restart,
                                   double lastStopDuration, const DriveLine& dl, PreparedRun& out) {
    RunParams& p = out.params;
    // Time-zero nitrous is folded only when the last stop lasted 0 or there were no stops. It
    // changes out.curve in place. Each restart rebuilds out.curve in readEngine, so the fold is
    // never applied twice.
    if (lastStopDuration == 0) out.curve.foldTimeZeroNitrous(out.nitrous);
    const CurveSpan span{out.curve.point(0).rpm, out.curve.point(out.curve.lastIndex()).rpm};
    // A program launch checks the stall at full throttle; otherwise the typed launch throttle is
    // used.
    const double fraction = p.programLaunch ? 1.0 : p.launchThrottle;
    const StallResult stall =
        stallOf(ctx.memo, dl.converterSetup.capacityK, span, out.curve, fraction, ctx.matchSearch());
    ConverterCheckInput ci;
    ci.stall = stall.rpm;
    for (int g = 1; g <= 5; ++g)
        ci.shiftRpms[static_cast<size_t>(g - 1)] = p.shiftRpm[static_cast<size_t>(g)];
    ci.matchSearch = ctx.matchSearch();
    // On a restart, the capacity cell already holds the loosened text written by the previous
    // pass.
    ci.capacityK = w.specs.value(spec::kConverterCapacity);
    ci.launchRpm = p.launchRpm;
    ci.engineInertia = out.engineInertia;
    const ConverterCheckResult check = checkConverter(ci);
    if (check.outcome == ConverterCheckOutcome::Loosen) {
        const bool same = check.newCapacityText == w.specs.get(spec::kConverterCapacity);
        // restart counts passes from 0. A new capacity is written only while restart + 1 is below
        // the limit. A loosen on the last allowed pass, or one that proposes the text already
        // there, refuses without a message.
        if (!same && restart + 1 < kMaxConverterRestarts) {
            SpecEdit e;
            e.cell = spec::kConverterCapacity.index();
            e.text = check.newCapacityText;
            w.apply(e);
            return ConverterVerdict::Restart;
        }
        out.code = kResultRefused;
        return ConverterVerdict::Stop;
    }
    if (check.outcome == ConverterCheckOutcome::TooTight ||
        check.outcome == ConverterCheckOutcome::TooLoose) {
        out.messages.push_back(RunMessage{check.message.title, check.message.text});
        // The check's own result code is used when it gives one; otherwise the run is refused.
        out.code = check.resultCode != 0 ? check.resultCode : kResultRefused;
        return ConverterVerdict::Stop;
    }
    double stallUsed = stall.rpm;
    if (check.outcome == ConverterCheckOutcome::Pass) {
        p.launchRpm = check.launchRpm;
    } else {
        // A converter too large for the engine (quiet mode): the engine starts just below the
        // curve's low RPM instead of at an unlimited launch RPM.
        stallUsed = std::max(stall.rpm, 0.0);
        p.launchRpm = std::min(p.launchRpm, kConverterLowRpm - 1);
    }
    out.converter.setup = dl.converterSetup;
    out.converter.stallRpm = stallUsed;
    out.converter.curveLastRpm = span.lastRpm;
    out.converter.engineInertia = out.engineInertia;
    out.converter.launchInertiaFactor = check.launchInertiaFactor;
    return ConverterVerdict::Go;
}

// ---- Tires, aerodynamics, weight transfer, inertias ----

void readTraction(const SpecTable& s, PreparedRun& out) {
    // The aero constants take the rolling coefficient from the tire constants, so those come
    // first.
    const RunParams& p = out.params;
    TireInputs ti;
    ti.constructionIndex = base::wholeNumber(s.value(spec::kTireConstruction)).value_or(-1);
    ti.widthIn = s.value(spec::kDrivingTireWidth);
    ti.tractionFactorPct = s.value(spec::kTractionFactor);
    ti.growthPct = s.value(spec::kTireConstructionValue);
    ti.radiusIn = p.tireRadiusIn;
    out.tire = tireConstants(ti, p.weightLb, out.curve.peakHp, p.layout);
    out.aero = aeroConstants(
        AeroInputs{out.weather.airDensity, p.dragCoefficient, p.frontalAreaSqFt, p.frontLift, p.rearLift},
        out.tire.rollingCoeff, p.weightLb);
    WeightTransferInputs wt;
    wt.layout = p.layout;
    wt.weightLb = p.weightLb;
    // This reads the cell directly, not p.staticDrivingWeightPct, so readBody's FourWheel 100%
    // override does not reach the weight transfer.
    wt.rearStaticPct = s.value(spec::kStaticWeightDriving);
    wt.wheelbaseIn = p.wheelbaseIn;
    wt.cgHeightIn = p.cgHeightIn;
    wt.trackIn = p.trackIn;
    wt.axleLockingPct = p.axleLockingPct;
    wt.torqueReactionPct = p.torqueReactionPct;
    wt.heightIn = p.heightIn;
    InertiaInputs ii;
    ii.layout = p.layout;
    ii.weightLb = p.weightLb;
    ii.axleRatio = p.axleRatio;
    // This is the locking after readBody's layout overrides.
    ii.axleLockingPct = p.axleLockingPct;
    ii.engineInertia = out.engineInertia;
    ii.drivingRadiusIn = p.tireRadiusIn;
    ii.drivingWheelLb = p.tireWeightLb;
    ii.frontRadiusIn = p.frontTireRadiusIn;
    ii.frontWheelLb = p.frontTireWeightLb;
    out.traction.inertia = inertiaConstants(ii);
    out.traction.transfer = weightTransferConstants(wt);
    out.traction.maxSlip = out.tire.maxSlip;
    out.traction.minTireFactor = out.tire.minTireFactor;
    out.traction.axleRatio = p.axleRatio;
}

} // namespace

double baseTimeStep(double peakTorque, bool extraDecimals) {
    // For example, a peak torque of 500 gives 0.04, capped to 0.02. A peak of 2000 gives 0.01, or
    // 0.002 with the extra decimals. A peak of 0 or less gives 0.02.
    double h = peakTorque > 0 ? std::min(20 / peakTorque, 0.02) : 0.02;
    if (extraDecimals) h /= 5;
    return h;
}

PreparedRun prepareRun(const SpecTable& input, const spec::PowerCurveTable& inputTable,
                       const RunContext& ctx) {
    // The copies are the working tables, so the undo in prepareRunIn restores tables that are then
    // discarded.
    SpecTable specs = input;
    spec::PowerCurveTable table = inputTable;
    return prepareRunIn(specs, table, ctx);
}

PreparedRun prepareRunIn(SpecTable& specs, spec::PowerCurveTable& table, const RunContext& ctx) {
    PreparedRun out;
    // w is destroyed on every return below. The caller's tables come back unchanged, while
    // out.edits keeps every edit applied.
    WorkingSpecs w{specs, table, out.edits};
    const SpecTable& s = w.specs;
    RunParams& p = out.params;
    p.extraDecimals = ctx.extraDecimals;

    // Chain values go in first: everything below reads them.
    for (const SpecEdit& e : ctx.chainValues)
        w.apply(e);
    // This check runs after the chain values, so they are checked too.
    if (const auto finding = unusableWholeNumberCell(s)) {
        out.code = kResultRefused;
        out.messages.push_back(RunMessage{kStopTitle, *finding + "\r\r" + kStopTail});
        return out;
    }

    // The readers run in this order: the timing offset moves every typed time, the curve sizes the clutch,
    // the launch and the marks, and the converter check needs the launch and the shift points.
    for (int restart = 0;; ++restart) {
        if (!readAir(s, ctx, out)) return out;
        readTiming(s, p);
        if (!readEngine(w, ctx, out)) return out;
        const double lastStopDuration = readThrottleStops(s, out);
        DriveLine dl;
        if (!readDriveLine(s, ctx, out, dl)) return out;
        readBody(s, p);
        readLaunch(s, ctx, out.curve, dl.converter, p);
        readShifts(s, ctx, dl.converter, out);
        readEfficiency(s, p);
        readTrack(s, ctx, out);
        // The program picks replace the typed shift RPMs before the missing gears are closed and
        // before the converter check reads them.
        if (p.programShiftPoints) pickProgramShiftPoints(s, ctx, dl, out);
        closeMissingGears(p);
        if (dl.converter) {
            const ConverterVerdict check = checkTheConverter(w, ctx, restart, lastStopDuration, dl, out);
            if (check == ConverterVerdict::Restart) continue;
            if (check == ConverterVerdict::Stop) return out;
        }
        // A program launch forces full clutch and throttle and a 0.1 s ramp only after the
        // converter check, which already assumed full throttle for the stall.
        if (p.programLaunch) {
            p.launchClutch = 1;
            p.launchThrottle = 1;
            p.rampTimeS = 0.1;
        }
        readTraction(s, out);
        return out;
    }
}

} // namespace lw::sim
