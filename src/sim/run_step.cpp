// One step of a run: the drive, the integration and the motion.
#include "sim/run_stepper.h"

namespace lw::sim::run_detail {

bool Run::normalDrive() {
    const double gr = gearRatio();
    if (m_params.device == LaunchDevice::Converter && !m_drive.lockedCoupling) {
        ConverterStepInput in;
        in.timeSinceLaunch = m_motion.sinceLaunchS;
        in.engineRpm = m_engine.rpm;
        in.outputRpm = m_drive.clutchRpm;
        in.gear = m_drive.gear;
        in.lockedGear =
            m_params.lockUp[static_cast<size_t>(std::clamp(m_drive.gear, 1, 6))] && m_drive.gear > 1;
        in.throttle = m_throttleState.fraction;
        in.stopFactor = m_throttleState.stopFactor;
        in.launchRow = m_first;
        in.shiftJustCompleted = m_shift.completedLastStep;
        in.shiftRowTime = m_shift.rowSinceLaunchS;
        in.shiftRowOutputRpm = m_shift.rowClutchRpm;
        in.shiftRowEngineRpm = m_shift.rowEngineRpm;
        in.shiftTime = m_prep.converterShiftTimeS[static_cast<size_t>(std::clamp(m_drive.gear - 1, 1, 6))];
        EngineOutput last{};
        auto torque = [&](double rpm) {
            last = evaluateEngine(rpm);
            return last.torque;
        };
        const ConverterStepResult r = converterStep(m_prep.converter, m_conv, in, torque);
        if (r.engineFailed) {
            fail(kResultEngineFailed, false);
            return false;
        }
        m_engine.torqueFtLb = r.engineTorque;
        m_drive.clutchTorqueFtLb = r.converterTorque;
        m_drive.transmittedFtLb = r.converterTorque;
        m_drive.capacityFtLb = r.converterTorque;
        m_engine.rpm = r.engineRpm;
        m_drive.torqueRatio = r.ratios.torqueRatio;
        m_drive.speedRatio = r.ratios.speedRatio;
        m_drive.launchRise = r.launchRiseRate;
        m_drive.slipping = r.slipping;
        const EngineOutput eo = last.rpm > 0 ? last : evaluateEngine(m_engine.rpm);
        m_engine.hp = eo.hp;
    } else {
        const EngineOutput eo = evaluateEngine(m_engine.rpm);
        if (!engineOk(eo)) {
            fail(kResultEngineFailed, false);
            return false;
        }
        if (eo.launchHeld) m_throttleState.launchHold = true;
        m_engine.rpm = eo.rpm;
        m_engine.hp = eo.hp;
        m_engine.torqueFtLb = eo.torque * m_throttleState.fraction * m_throttleState.stopFactor;
        ClutchStepInput ci;
        ci.engineTorque = m_engine.torqueFtLb;
        ci.engineRpm = m_engine.rpm;
        ci.outputRpm = m_drive.clutchRpm;
        ci.engagement = m_throttleState.clutchEngagement;
        ci.lockedCoupling = m_drive.lockedCoupling;
        ci.launchHold = m_throttleState.launchHold;
        const ClutchStepResult cr = clutchStep(m_prep.clutch, ci);
        m_drive.capacityFtLb = cr.capacity;
        m_drive.transmittedFtLb = cr.transmitted;
        m_drive.clutchTorqueFtLb =
            cr.transmitted; // the capacity while slipping (the engine torque while the launch is held)
        m_drive.clutchRpm = cr.outputRpm;
        m_drive.slipping = cr.slipping;
        m_drive.torqueRatio = 1;
        m_drive.speedRatio = 1;
        m_drive.launchRise = 0;
    }

    // Torques to the axle, resistance, traction.
    const double tds = m_drive.transmittedFtLb * gr * m_drive.torqueRatio;
    const double ta = tds * m_params.axleRatio * m_params.efficiency * m_tireFactors.mean();
    m_traction.resistance =
        resistance(m_prep.aero, m_motion.speedFtPerS, m_params.headWindFtPerS, m_track.bumpForce);
    m_engine.ramAirFactor = ramAirFactor(m_prep.hoodScoopPct, m_motion.speedFtPerS, m_params.headWindFtPerS);
    ThrustInput ti;
    ti.axleTorque = ta;
    ti.driveshaftTorque = tds;
    ti.transmittedTorque = m_drive.transmittedFtLb;
    ti.radius = m_traction.radiusFt;
    ti.resistance = m_traction.resistance;
    ti.speedFtS = m_motion.speedFtPerS;
    ti.outputRpm = m_drive.clutchRpm;
    ti.gearRatio = gr;
    ti.engineTerm = engineTerm();
    ti.mu = m_traction.mu;
    ti.muSliding = m_traction.muSliding;
    ti.clutchSlipping = m_drive.slipping;
    ti.programLaunch = m_params.programLaunch;
    const ThrustResult tr = tractionLimitedThrust(m_prep.traction, ti);
    m_traction.thrustLb = tr.thrust;
    // The launch and completion rows are written before the integration: they show this acceleration.
    m_motion.accelFtPerS2 = tr.accel;
    m_traction.availableLb = tr.available;
    m_traction.tireFactor = tr.tireFactor;
    m_traction.spinning = tr.spinning;
    m_traction.limited = tr.tractionLimited;
    m_loads = tr.loads;
    m_traction.limitLb = tr.loads.tractionLimit;
    if (m_params.programLaunch)
        m_drive.clutchTorqueFtLb = tr.clutchTorque; // the launch cut to what the tires take
    if (m_first)
        m_tireFactors.fill(m_traction.tireFactor);
    else
        m_tireFactors.push(m_traction.tireFactor);
    m_throttleState.shownPct =
        throttleShownPct(m_params.programLaunch, m_traction.limitLb, m_traction.availableLb,
                         m_throttleState.fraction, m_throttleState.openFraction);
    m_throttleState.tireSlipShownPct = tireSlipShownPct(m_traction.spinning, m_traction.tireFactor);
    return true;
}

// Progress for the observer, which may cancel the run (a match search's trials cannot be cancelled).
bool Run::reportProgress() {
    if (m_motion.distanceFt >= m_nextProgressFt) {
        m_nextProgressFt += m_params.marks.progressStepFt;
        if (m_obs) {
            m_obs->progress(std::clamp(m_motion.distanceFt / m_params.marks.raceLengthFt, 0.0, 1.0));
            if (m_obs->cancelled() && !m_ctx.matchSearch()) {
                m_res.cancelled = true;
                fail(kResultRefused, false);
                return false;
            }
        }
    }
    return true;
}

// Shift times typed by the racer count from the rollout: they move once its row is written.
void Run::moveTimedShiftsToRollout() {
    if (m_params.shiftByTime && m_marks.rolloutRowWritten && !m_shift.timesMovedToRollout) {
        for (double& st : m_shift.timeS)
            st += m_marks.launchRowTimeS;
        m_shift.timesMovedToRollout = true;
    }
}

// The launch ramps, then the throttle stops: a stop overrides the ramped throttle for as long as it covers
// the moment, and the first stop that covers it wins.
void Run::setThrottle() {
    m_motion.sinceLaunchS = m_motion.clockS + m_motion.rolloutAtS;
    if (m_throttleState.rampActive && m_params.rampTimeS < 1000 && m_params.rampTimeS > 0) {
        m_throttleState.fraction = m_params.launchThrottle +
                                   (1 - m_params.launchThrottle) / m_params.rampTimeS * m_motion.sinceLaunchS;
        m_throttleState.clutchEngagement =
            m_params.launchClutch + (1 - m_params.launchClutch) / m_params.rampTimeS * m_motion.sinceLaunchS;
    }
    m_throttleState.stopFactor = 1;
    m_throttleState.openFraction = 1;
    m_throttleState.stopFactor = 1;
    m_throttleState.openFraction = 1;
    for (int i = 0; i < m_prep.stopCount; ++i) {
        const ThrottleStop& st = m_prep.stops[static_cast<size_t>(i)];
        if (st.startS < m_motion.sinceLaunchS && m_motion.sinceLaunchS < st.endS) {
            m_throttleState.stopFactor = st.powerFraction;
            m_throttleState.openFraction = st.openFraction;
            break;
        }
    }
}

// The launch row and the completion row of a shift are written before the integration: they show the
// torques and the acceleration this step starts from.
bool Run::writeStartRows() {
    if (m_first) {
        fillRow(m_rows.current);
        writeRow(m_rows.current, RowLabel::Gear);
        m_rows.previous = m_rows.current;
        graphSample(true);
    }
    // The completion row of the shift finished in the previous step.
    if (m_shift.completedLastStep) {
        m_shift.completedLastStep = false;
        fillRow(m_rows.current);
        writeRow(m_rows.current, RowLabel::Gear);
        m_rows.lastShiftRowTimeS = m_rows.lastTimeShownS;
        m_rows.lastShiftRow = m_res.trace.lastRow;
        graphSample(true);
        specialTimerTest(TimerRowKind::ShiftCompleted);
        if (m_stopped) return false;
    }
    return true;
}

// Advances the engine and the clutch output by this step's rates, by clutch slip and tire spin.
void Run::integrate(double ovr) {
    const InertiaConstants& in = m_prep.traction.inertia;
    const double r = m_traction.radiusFt, r2 = r * r, r0 = m_prep.tire.staticRadius;
    const double je = engineTerm();
    const bool clutchCar = actsAsClutch();
    const double ieTerm = m_constants.ieTerm;
    m_motion.stepS = stepFor(m_drive.slipping, m_traction.spinning);
    const double h = m_motion.stepS;
    if (m_drive.slipping && m_traction.spinning) {
        const double engineRate =
            ieTerm != 0 ? (m_engine.torqueFtLb - m_drive.clutchTorqueFtLb) / kRpmToRad / ieTerm : 0;
        m_motion.accelFtPerS2 =
            in.spinningVehicle != 0 ? m_traction.thrustLb * r0 / in.spinningVehicle * r : 0;
        const double outRate =
            in.spinningWheelSide != 0
                ? ((m_drive.clutchTorqueFtLb * ovr * m_drive.torqueRatio - m_traction.limitLb * r) /
                   kRpmToRad / in.spinningWheelSide) *
                      ovr
                : 0;
        if (clutchCar) m_engine.rpm += engineRate * h;
        m_drive.clutchRpm += outRate * h;
        if (m_engine.rpm < m_drive.clutchRpm) {
            m_engine.rpm = m_drive.clutchRpm;
            m_drive.slipping = false;
        }
    } else if (m_drive.slipping) {
        double engineRate = 0;
        if (!m_throttleState.launchHold && ieTerm != 0)
            engineRate = (m_drive.launchRise > 0 ? m_drive.launchRise
                                                 : m_engine.torqueFtLb - m_drive.clutchTorqueFtLb) /
                         kRpmToRad / ieTerm;
        m_motion.accelFtPerS2 = m_traction.thrustLb * r2 / (in.mass * r2 + in.wheelTerm);
        const double outRate = r != 0 ? m_motion.accelFtPerS2 / r / kRpmToRad * ovr : 0;
        if (clutchCar || m_drive.launchRise > 0) m_engine.rpm += engineRate * h;
        m_drive.clutchRpm = std::max(0.0, m_drive.clutchRpm + outRate * h);
        if (m_engine.rpm < m_drive.clutchRpm) {
            m_engine.rpm = m_drive.clutchRpm;
            m_drive.slipping = false;
        }
    } else if (m_traction.spinning) {
        m_motion.accelFtPerS2 = m_traction.thrustLb * r2 / (in.mass * r2 + in.wheelTerm);
        const double jsw = in.spinningWheelSide + je;
        const double outRate =
            jsw != 0 ? ((m_engine.torqueFtLb * ovr - m_traction.limitLb * r) / kRpmToRad / jsw) * ovr : 0;
        m_drive.clutchRpm += outRate * h;
        m_engine.rpm = m_drive.speedRatio != 0 ? m_drive.clutchRpm / m_drive.speedRatio : m_drive.clutchRpm;
    } else {
        m_motion.accelFtPerS2 = m_traction.thrustLb * r2 / (in.mass * r2 + in.wheelTerm + je);
        const double outRate = r != 0 ? m_motion.accelFtPerS2 / r / kRpmToRad * ovr : 0;
        m_drive.clutchRpm += outRate * h;
        m_engine.rpm = m_drive.speedRatio != 0 ? m_drive.clutchRpm / m_drive.speedRatio : m_drive.clutchRpm;
    }
}

bool Run::step() {
    if (!reportProgress()) return false;
    moveTimedShiftsToRollout();
    setThrottle();
    m_engine.rpmAtStepStart = m_engine.rpm;
    if (m_shift.active) return shiftDrive();

    if (!normalDrive()) return false;
    if (!writeStartRows()) return false;

    const double ovr = overallRatio();
    // The radius the step integrates with: kinematics() may update the tire's radius.
    const double radiusFt = m_traction.radiusFt;
    integrate(ovr);
    const double h = m_motion.stepS;
    m_first = false;

    // Marks come after the motion: an event found inside this step rewinds to its own moment.
    kinematics();
    if (m_stopped) return false;
    if (checkMarks()) return !m_stopped && !m_finished;

    // The clutch output follows the wheels; statistics; the ramp ends.
    if (!m_traction.spinning && ovr != 0 && radiusFt != 0) {
        m_drive.clutchRpm = m_motion.speedFtPerS / (kRpmToRad / ovr * m_traction.radiusFt);
        if (!m_drive.slipping) m_engine.rpm = m_drive.clutchRpm;
    }
    afterKinematics();
    if (m_drive.slipping) m_gearStats.clutchSlipS += h;
    if (m_traction.spinning && !m_params.programLaunch) m_gearStats.tireSpinS += h;

    // The shift test comes last: a shift starts from the state this step ends in.
    shiftTest();
    if (m_stopped || m_finished) return false;
    m_rows.previous = m_rows.current;
    return true;
}

bool Run::shiftDrive() {
    // No drive while the driver shifts: the car coasts against its resistance and the engine revs freely.
    m_traction.resistance =
        resistance(m_prep.aero, m_motion.speedFtPerS, m_params.headWindFtPerS, m_track.bumpForce);
    m_engine.ramAirFactor = ramAirFactor(m_prep.hoodScoopPct, m_motion.speedFtPerS, m_params.headWindFtPerS);
    const double thrust = -m_traction.resistance.total;
    const EngineOutput eo = evaluateEngine(m_engine.rpm);
    if (!engineOk(eo)) {
        fail(kResultEngineFailed, false);
        return false;
    }
    m_engine.hp = eo.hp;
    m_engine.torqueFtLb =
        eo.torque * m_throttleState.fraction * m_throttleState.stopFactor * m_shift.torqueFactor;
    m_drive.transmittedFtLb = 0;
    const bool clutchCar = actsAsClutch();
    if (clutchCar) {
        const InertiaConstants& in = m_prep.traction.inertia;
        const double r2 = m_traction.radiusFt * m_traction.radiusFt;
        m_motion.accelFtPerS2 = thrust * r2 / (in.mass * r2 + in.wheelTerm);
        const double ieTerm = m_constants.ieTerm;
        if (ieTerm != 0) m_engine.rpm += m_engine.torqueFtLb / kRpmToRad / ieTerm * m_motion.baseStepS;
    }
    m_motion.stepS = timeStepFor(m_motion.baseStepS, m_drive.slipping, m_traction.spinning, true);
    m_shift.elapsedS += m_motion.stepS;
    kinematics();
    if (m_stopped) return false;
    if (checkMarks()) return !m_stopped && !m_finished;
    const double ovr = overallRatio();
    if (ovr != 0 && m_traction.radiusFt != 0)
        m_drive.clutchRpm = m_motion.speedFtPerS / (kRpmToRad / ovr * m_traction.radiusFt);
    afterKinematics();
    m_rows.previous = m_rows.current;
    if (!(m_shift.elapsedS + 0.0001 < m_shift.durationS)) changeGear();
    return true;
}

void Run::kinematics() {
    const double h = m_motion.stepS;
    // Clock and motion; the position uses the updated speed.
    m_motion.clockS += h;
    m_motion.sinceLaunchS += h;
    advanceMotion(m_motion.speedFtPerS, m_motion.distanceFt, m_motion.accelFtPerS2, h);
    if (m_throttleState.launchRpmSeen < 0 && m_motion.speedFtPerS > 0)
        m_throttleState.launchRpmSeen = m_engine.rpmAtStepStart;
    if (!stateFinite()) {
        fail(kResultRefused, true);
        return;
    }
    if (m_motion.clockS > kRunClockCapS) {
        stop(kRunTooLongText);
        return;
    }
    m_motion.farthestFt = std::max(m_motion.farthestFt, m_motion.distanceFt);
    if (m_motion.distanceFt < kRollBackLimitFt) {
        m_res.rolledBack = true;
        m_res.rollBack = {m_drive.gear, m_shift.active, m_motion.farthestFt};
        fail(kResultRefused, false);
        return;
    }
    // Track effects, at the new position: they set this step's grip for the next.
    applyTrackEffects(m_prep.track, m_track, m_motion.distanceFt, m_motion.speedFtPerS, m_params.weightLb,
                      m_traction.mu, m_traction.muSliding);
    // Time held by the tires' grip.
    if (m_traction.limited && !m_shift.active) {
        m_totalTractionLimited += h;
        if (m_params.programLaunch) m_gearStats.tireSpinS += h;
    }
    // Graph sample and early RPM, on the new clock.
    // floor(x) > k holds exactly when x >= k + 1 for a whole k: the floor is taken only when it changes.
    if (m_graph.on) {
        const double x = m_motion.clockS * m_params.marks.sampleRate;
        if (x >= m_graph.lastK + 1) {
            m_graph.lastK = std::floor(x);
            graphSample(false);
        }
    }
    if (m_marks.rolloutDone && !m_marks.earlyRpmTaken && m_motion.sinceLaunchS > 0.3) {
        m_marks.earlyRpmTaken = true;
        m_marks.earlyRpm = base::Int(m_engine.rpm);
    }
    // Tire radius every 0.05 s of the run clock, before the row that shows it; the row every step.
    if (20 * m_motion.clockS >= m_last20 + 1) {
        m_last20 = static_cast<int>(std::floor(20 * m_motion.clockS)); // finite and below the clock cap
        updateTireRadius(m_prep.tire, m_radius, m_loads.deltaLoad, m_drive.clutchRpm, m_params.axleRatio,
                         gearRatio(), m_traction.tireFactor);
        if (m_radius.radius > 0) m_traction.radiusFt = m_radius.radius;
    }
    fillRow(m_rows.current);
    // Trap entry (the marks follow in the caller, and may rewind to an event inside this step).
    if (m_params.marks.trapEntryFt > 0 && m_marks.trapEntryFtPerS == 0 &&
        m_motion.distanceFt >= m_params.marks.trapEntryFt)
        m_marks.trapEntryFtPerS = trapEntrySpeed(m_motion.distanceFt, m_motion.speedFtPerS,
                                                 m_motion.accelFtPerS2, h, m_params.marks.trapEntryFt);
}

void Run::afterKinematics() {
    if (m_engine.rpm < m_marks.minRpm && m_motion.sinceLaunchS > 0.05) {
        m_marks.minRpm = m_engine.rpm;
        m_marks.minRpmGear = m_drive.gear;
    }
    if (!m_throttleState.rampOver && m_motion.sinceLaunchS >= m_params.rampTimeS && !m_params.programLaunch) {
        m_throttleState.fraction = 1;
        m_throttleState.clutchEngagement = 1;
        m_throttleState.rampActive = false;
        m_throttleState.rampOver = true;
    }
}

} // namespace lw::sim::run_detail
