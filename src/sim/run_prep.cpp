#include "sim/run_prep.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"
#include "sim/input_checks.h"
#include "sim/shifting.h"
#include "spec/launch_device.h"

namespace lw::sim {

using spec::SpecTable;

namespace {

constexpr int E = spec::kMenuEngine;
constexpr int T = spec::kMenuTransmission;
constexpr int B = spec::kMenuVehicle;
constexpr int W = spec::kMenuTires;
constexpr int D = spec::kMenuDriving;
constexpr int C = spec::kMenuConditions;
constexpr int M = spec::kMenuMatch;

void applyEdit(SpecTable& specs, spec::PowerCurveTable& table, const SpecEdit& e) {
    if (e.cell >= 0 && e.cell < spec::kCellCount)
        specs.setAt(e.cell, e.text);
    else if (e.curveRow >= 0 && e.curveRow < spec::kCurveRows && e.curveColumn >= 0 && e.curveColumn < 3)
        table.setCell(e.curveRow, e.curveColumn, e.text);
}

LaunchDevice launchDeviceOf(const SpecTable& s) {
    return spec::converterForRun(s) ? LaunchDevice::Converter : LaunchDevice::Clutch;
}

double shiftDurationFor(double technique, const SpecTable& s, int shift) {
    if (technique == 0) return 0.8;
    if (technique == 1) return 0.4;
    if (technique == 2) return 0.2;
    if (technique == 3) return 0;
    if (technique == 4) return s.value(D, 19 + shift); // 5:20..5:24 for shifts 1..5
    return 0.8;
}

// Reads the throttle stops (1:19..1:26) on the run's clock.
int readThrottleStops(const SpecTable& s, double offset, double peakHp, std::array<ThrottleStop, 2>& stops,
                      double& lastDuration) {
    const int count = std::clamp(base::wholeNumber(s.value(E, 19)).value_or(0), 0, 2);
    lastDuration = 0;
    const double cfm = s.value(E, 20);
    for (int i = 0; i < count; ++i) {
        const int b = 21 + 3 * i;
        const double start = s.value(E, b) - offset;
        const double duration = s.value(E, b + 1);
        const double closed = s.value(E, b + 2);
        ThrottleStop& st = stops[static_cast<size_t>(i)];
        st.startS = start;
        st.endS = start + duration;
        st.powerFraction =
            throttleStopFractionDuring(duration, throttleStopPowerFraction(closed, cfm, peakHp));
        st.openFraction = std::clamp(1 - closed / 100, 0.0, 1.0);
        lastDuration = duration;
    }
    return count;
}

} // namespace

double baseTimeStep(double peakTorque, bool extraDecimals) {
    double h = peakTorque > 0 ? std::min(20 / peakTorque, 0.02) : 0.02;
    if (extraDecimals) h /= 5;
    return h;
}

PreparedRun prepareRun(const SpecTable& input, const spec::PowerCurveTable& inputTable,
                       const RunContext& ctx) {
    PreparedRun out;
    SpecTable s = input;
    spec::PowerCurveTable table = inputTable;
    RunParams& p = out.params;
    p.extraDecimals = ctx.extraDecimals;

    // 1. Chain values go in first: everything below reads them.
    for (const SpecEdit& e : ctx.chainValues) {
        applyEdit(s, table, e);
        out.edits.push_back(e);
    }
    if (const auto finding = unusableWholeNumberCell(s)) {
        out.code = kResultRefused;
        out.messages.push_back(RunMessage{kStopTitle, *finding + "\r\r" + kStopTail});
        return out;
    }

    for (int restart = 0;; ++restart) {
        // 2. Weather, ram air, timing offset.
        const WeatherConditions wc =
            ctx.weatherOverride ? *ctx.weatherOverride : weatherFromConditionsMenu(s);
        out.weather = evaluateWeather(wc, ratingStandardFromEngineMenu(s), ctx.relDensityPreference);
        if (!out.weather.usable) {
            out.code = kResultRefused;
            out.messages.push_back(RunMessage{std::string(kUnusableAirTitle), std::string(kUnusableAirText)});
            return out;
        }
        const double cf = out.weather.correctionFactor;
        out.hoodScoopPct = s.value(E, 16);
        p.ramAirConstant = out.hoodScoopPct / 100 * 5.5e-7;
        p.timingOffsetS = timingOffset(s.value(C, 15), s.value(C, 16));
        const double o = p.timingOffsetS;

        // 3. Nitrous and the special timer.
        out.nitrous = NitrousSchedule::fromSpecs(s, o);
        p.specialTimerText = s.get(C, 39);
        p.specialTimer = parseSpecialTimer(p.specialTimerText);

        // 4. Power curve.
        PowerCurveBuild build = buildPowerCurve(s, table, cf);
        for (const CurveTableEdit& te : build.tableEdits) {
            SpecEdit e;
            e.curveRow = te.row;
            e.curveColumn = te.column;
            e.text = te.text;
            applyEdit(s, table, e);
            out.edits.push_back(e);
        }
        if (!build.ok) {
            out.code = kResultRefused;
            return out;
        }
        out.curve = build.curve;
        const PowerCurve& curve = out.curve;
        out.baseStepS = baseTimeStep(curve.peakTorque, ctx.extraDecimals);

        // Throttle stops (their last duration decides the nitrous fold below).
        double lastStopDuration = 0;
        out.stopCount = readThrottleStops(s, o, curve.peakHp, out.stops, lastStopDuration);

        // 5. Launch device.
        p.device = launchDeviceOf(s);
        const bool converter = p.device == LaunchDevice::Converter;
        ConverterSetup convSetup;
        if (converter) {
            const double k = s.value(T, 5);
            convSetup = converterSetup(k, couplingValue(k, s.value(T, 7)), s.value(T, 6));
        } else {
            ClutchEstimateBasis basis{curve.peakTorque, curve.rpmAtPeakHp, cf};
            out.clutch = clutchCapacity(clutchSpecsFrom(s), basis, ctx.clutchOverride, ctx.matchSearch());
            if (out.clutch.stopSignal) {
                out.clutchLimitStop = true;
                out.code = kResultRefused;
                return out;
            }
        }

        // 6. Engine inertia.
        EngineInertiaInputs ei;
        ei.displacementCuIn = s.value(E, 1);
        ei.inertiaChoice = s.value(E, 17);
        ei.inertiaValue = s.value(E, 18);
        ei.converter = converter;
        ei.converterCapacity = s.value(T, 5);
        ei.discDiameterIn = out.clutch.discDiameterIn;
        ei.plateForceLb = out.clutch.plateForceLb;
        ei.discCount = out.clutch.discCount;
        ei.staticCapacity = out.clutch.staticCapacity;
        out.engineInertia = engineInertia(ei);

        // 7. Gears.
        for (int g = 1; g <= 6; ++g)
            p.gearRatio[static_cast<size_t>(g)] = s.value(T, 11 + g);
        p.gearCount = gearCountOf(p.gearRatio);
        for (int g = 2; g <= 6; ++g)
            p.lockUp[static_cast<size_t>(g)] = s.value(T, 17 + g) == 1;

        // 8. Vehicle, layout, tires, driving.
        p.weightLb = s.value(B, 0);
        p.weightText = s.get(B, 0);
        p.axleRatio = s.value(B, 1);
        const double lockIndex = s.value(B, 2);
        p.axleLockingPct = lockIndex == 0 ? 0 : (lockIndex == 1 ? 50 : (lockIndex == 2 ? 75 : 100));
        p.staticDrivingWeightPct = s.value(B, 7);
        p.cgHeightIn = s.value(B, 8);
        p.wheelbaseIn = s.value(B, 9);
        p.trackIn = s.value(B, 10);
        p.torqueReactionPct = 75 - 25 * s.value(B, 11);
        p.frontalAreaSqFt = s.value(B, 13);
        p.dragCoefficient = s.value(B, 14);
        p.frontLift = s.value(B, 15);
        p.rearLift = s.value(B, 16);
        p.heightIn = s.value(B, 17);
        p.layout = layoutFromIndex(s.value(B, 6));
        p.tireRadiusIn = std::max(s.value(W, 5) / 2, 3.0);
        p.tireWeightLb = s.value(W, 4);
        const NonDrivingTire front =
            nonDrivingTire(s.value(W, 0) == 0, s.value(W, 2), s.value(W, 1), p.weightLb);
        p.frontTireRadiusIn = front.radiusIn;
        p.frontTireWeightLb = front.weightLb;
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

        p.launchMode = base::wholeNumber(s.value(D, 0)).value_or(-1);
        p.launchRpm = std::min(s.value(D, 1), curve.endRpm - 300);
        p.minLaunchRpm = std::min(s.value(D, 2), p.launchRpm);
        p.launchClutch = s.value(D, 3) / 100;
        p.launchThrottle = s.value(D, 4) / 100;
        p.rampTimeS = s.value(D, 5) - o;
        if (s.value(D, 5) == 0) {
            p.rampTimeS = 0.5;
            p.launchClutch = 1;
            p.launchThrottle = 1;
        }
        p.rampsActive = s.value(D, 6) <= 0;
        const double launchSpec = s.value(D, 0);
        p.programLaunch = launchSpec == 0 || launchSpec == 2 || ctx.beginner;
        if (p.programLaunch) p.rampsActive = false;
        if (!converter || launchSpec > 0) {
            if (launchSpec == 2) {
                p.launchRpm = std::min(p.launchRpm, (curve.rpmAtPeakHp + curve.endRpm) / 2);
                p.minLaunchRpm = p.launchRpm;
            }
        } else if (launchSpec == 0) {
            p.launchRpm = 100000; // the converter check limits it to the stall
        }
        p.shiftThrottle = 1 - 0.5 * s.value(D, 8);
        const double technique = s.value(D, 7);
        for (int g = 1; g <= 5; ++g) {
            const double driverDuration = shiftDurationFor(technique, s, g);
            if (converter) {
                p.shiftDurationS[static_cast<size_t>(g)] = 0.05000001;
                out.converterShiftTimeS[static_cast<size_t>(g)] = std::max(driverDuration, 0.3);
            } else {
                p.shiftDurationS[static_cast<size_t>(g)] = driverDuration;
            }
        }
        const double shiftMode = s.value(D, 9);
        p.programShiftPoints = shiftMode == 0 || ctx.beginner;
        p.shiftByTime = !p.programShiftPoints && shiftMode == 2;
        p.shiftRpm.fill(kNeverRpm);
        p.shiftTimeS.fill(kNeverRpm);
        for (int g = 1; g <= 5; ++g) {
            const double rpm = s.value(D, 9 + g);
            p.shiftRpm[static_cast<size_t>(g)] = rpm == 0 ? kNeverRpm : rpm;
            p.shiftTimeS[static_cast<size_t>(g)] = s.value(D, 14 + g) - o;
        }
        p.leaveRowAfterShift = s.get(M, 16) == "Y";

        // 9. Efficiency.
        p.efficiency =
            efficiencyFor(s.value(T, 11), p.device, p.gearCount, p.layout, s.value(B, 3), s.value(B, 4));

        // 10..14. Marks, windows, rollout, wind, track.
        p.marks = markPlanFor(s.value(C, 7), p.weightLb, curve.peakHp);
        const double windowsOn = s.value(C, 17);
        for (int i = 0; i < 2; ++i) {
            RunWindow& w = p.windows[static_cast<size_t>(i)];
            const int b = 18 + 4 * i;
            w.on = i == 0 ? (windowsOn == 1 || windowsOn == 2) : windowsOn == 2;
            const double kind = s.value(C, b);
            w.kind = kind == 1 ? WindowKind::Time : (kind == 2 ? WindowKind::Distance : WindowKind::Speed);
            const double scale = w.kind == WindowKind::Speed ? 1.467 : 1.0;
            w.start = s.value(C, b + 1) * scale;
            w.step = s.value(C, b + 3) * scale;
            w.end = (s.value(C, b + 2) + s.value(C, b + 3) - 0.005) * scale;
        }
        p.rolloutFt = rolloutFor(s.value(C, 11), s.value(C, 13));
        if (ctx.windOverride)
            p.headWindFtPerS = headWindFor(ctx.windOverride->first, ctx.windOverride->second);
        else
            p.headWindFtPerS = headWindFor(s.value(C, 5), s.value(C, 6));
        p.tractionDropFt = s.value(C, 8);
        out.track = trackEffects(s.value(C, 8), s.value(C, 9), s.value(C, 10), p.marks.raceLengthFt);
        p.bumpFt = out.track.bumpFt;
        p.bumpStrength = out.track.bumpStrength;

        // Program shift points, before the converter check that tests them.
        if (p.programShiftPoints) {
            ProgramShiftInputs ps;
            ps.curve = &out.curve;
            ps.gearRatio = p.gearRatio;
            ps.axleRatio = p.axleRatio;
            ps.weightLb = p.weightLb;
            ps.tireDiameterIn = s.value(W, 5);
            ps.converter = spec::converterForShiftPick(s);
            ConverterSetup psConv;
            EngineInertiaInputs psi = ei;
            psi.converter = ps.converter;
            if (ps.converter) {
                const double k = s.value(T, 5);
                psConv = converterSetup(k, couplingValue(k, s.value(T, 7)), s.value(T, 6));
                ps.converterSetup = &psConv;
            } else {
                const ClutchEstimateBasis basis{curve.peakTorque, curve.rpmAtPeakHp, 1};
                const ClutchCapacity cl =
                    clutchCapacity(clutchSpecsFrom(s), basis, ctx.clutchOverride, false);
                psi.discDiameterIn = cl.discDiameterIn;
                psi.plateForceLb = cl.plateForceLb;
                psi.discCount = cl.discCount;
                psi.staticCapacity = cl.staticCapacity;
            }
            ps.engineInertia = engineInertia(psi);
            const auto picked = programShiftPoints(ps);
            for (int g = 1; g <= 5; ++g)
                p.shiftRpm[static_cast<size_t>(g)] = picked[static_cast<size_t>(g)];
        }

        // 15. Gears beyond the last are never reached.
        for (int g = 2; g <= 6; ++g) {
            if (p.gearRatio[static_cast<size_t>(g)] < 0.01) {
                p.shiftRpm[static_cast<size_t>(g - 1)] = kNeverRpm;
                p.shiftTimeS[static_cast<size_t>(g)] = kNeverRpm;
            }
        }

        // 16. Converter check (may loosen the converter and start again for the match search).
        if (converter) {
            if (lastStopDuration == 0) out.curve.foldTimeZeroNitrous(out.nitrous);
            const CurveSpan span{out.curve.point(0).rpm, out.curve.point(out.curve.lastIndex()).rpm};
            const PowerCurve& folded = out.curve;
            auto bare = [&folded](double rpm) { return folded.torqueAt(rpm); };
            const double fraction = p.programLaunch ? 1.0 : p.launchThrottle;
            const StallResult stall = stallRpm(convSetup.capacityK, span, bare, fraction, ctx.matchSearch());
            ConverterCheckInput ci;
            ci.stall = stall.rpm;
            for (int g = 1; g <= 5; ++g)
                ci.shiftRpms[static_cast<size_t>(g - 1)] = p.shiftRpm[static_cast<size_t>(g)];
            ci.matchSearch = ctx.matchSearch();
            ci.capacityK = s.value(T, 5);
            ci.launchRpm = p.launchRpm;
            ci.engineInertia = out.engineInertia;
            const ConverterCheckResult check = checkConverter(ci);
            if (check.outcome == ConverterCheckOutcome::Loosen) {
                const bool same = check.newCapacityText == s.get(T, 5);
                if (!same && restart + 1 < kMaxConverterRestarts) {
                    SpecEdit e;
                    e.cell = spec::cellIndex(T, 5);
                    e.text = check.newCapacityText;
                    applyEdit(s, table, e);
                    out.edits.push_back(e);
                    continue;
                }
                out.code = kResultRefused;
                return out;
            }
            if (check.outcome == ConverterCheckOutcome::TooTight ||
                check.outcome == ConverterCheckOutcome::TooLoose) {
                out.messages.push_back(RunMessage{check.message.title, check.message.text});
                out.code = check.resultCode != 0 ? check.resultCode : kResultRefused;
                return out;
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
            out.converter.setup = convSetup;
            out.converter.stallRpm = stallUsed;
            out.converter.curveLastRpm = span.lastRpm;
            out.converter.engineInertia = out.engineInertia;
            out.converter.launchInertiaFactor = check.launchInertiaFactor;
        }
        if (p.programLaunch) {
            p.launchClutch = 1;
            p.launchThrottle = 1;
            p.rampTimeS = 0.1;
        }

        // Tires, aerodynamics, weight transfer, inertias.
        TireInputs ti;
        ti.constructionIndex = base::wholeNumber(s.value(W, 6)).value_or(-1);
        ti.widthIn = s.value(W, 7);
        ti.tractionFactorPct = s.value(W, 8);
        ti.growthPct = s.value(W, 9);
        ti.radiusIn = p.tireRadiusIn;
        out.tire = tireConstants(ti, p.weightLb, curve.peakHp, p.layout);
        out.aero = aeroConstants(
            AeroInputs{out.weather.airDensity, p.dragCoefficient, p.frontalAreaSqFt, p.frontLift, p.rearLift},
            out.tire.rollingCoeff, p.weightLb);
        WeightTransferInputs wt;
        wt.layout = p.layout;
        wt.weightLb = p.weightLb;
        wt.rearStaticPct = s.value(B, 7);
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
        return out;
    }
}

} // namespace lw::sim
