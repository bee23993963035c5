/*
 * Drives one simulated run from a prepared snapshot to its results. simulateRun() passes a refused
 * preparation straight through, stops an unphysical one before any step, and otherwise builds a
 * Run over the result. Run::run() calls init() to copy the prepared values into the run's state,
 * steps until step() returns false or kRunStepLimit is reached, then calls endOfRun(). After the
 * run, the result is checked again for unphysical values. runOnce() and runOnceIn() put the
 * preparation and the run into one call.
 */
#include "sim/run_loop.h"

#include "sim/run_stepper.h"

namespace lw::sim {

namespace run_detail {

// Records the result code and marks the run stopped; only withMessage adds the generic message
// about a motion that is no longer a number.
void Run::fail(int code, bool withMessage) {
    m_res.code = code;
    m_stopped = true;
    if (withMessage)
        m_res.messages.push_back(RunMessage{std::string(kRunStoppedTitle), std::string(kRunStoppedText)});
}

// A refusal with the caller's own text: the refused code without the generic message, then this
// text under the same title.
void Run::stop(std::string_view text) {
    fail(kResultRefused, false);
    m_res.messages.push_back(RunMessage{std::string(kRunStoppedTitle), std::string(text)});
}

void Run::init() {
    m_motion.baseStepS = m_prep.baseStepS;
    m_motion.stepS = m_motion.baseStepS;
    m_engine.rpm = m_params.launchRpm;
    m_throttleState.minLaunchRpm = m_params.minLaunchRpm;
    m_throttleState.fraction = m_params.launchThrottle;
    m_throttleState.clutchEngagement = m_params.launchClutch;
    m_throttleState.rampActive = m_params.rampsActive;
    m_traction.mu = m_prep.tire.mu;
    m_traction.muSliding = m_prep.tire.muSliding;
    m_radius = initialTireRadius(m_prep.tire);
    m_traction.radiusFt = m_prep.tire.staticRadius;
    m_shift.timeS = m_params.shiftTimeS;
    m_shift.rpm = m_params.shiftRpm;
    m_shift.durationByGearS = m_params.shiftDurationS;
    m_windows = m_params.windows;
    m_timer.def = m_params.specialTimer;
    // With no rollout distance the rollout counts as done from the first step.
    m_marks.rolloutDone = m_params.rolloutFt <= 0;
    m_nextProgressFt = m_params.marks.progressStepFt;
    m_drive.slipping = true;
    // A converter starts at its stall torque ratio; a clutch passes torque one to one.
    m_drive.torqueRatio =
        m_params.device == LaunchDevice::Converter ? m_prep.converter.setup.stallTorqueRatio : 1;
    m_conv = converterStateAtLaunch(m_engine.rpm);
    // Index 0 is unused; the engine inertia term is worked out once for each gear ratio instead of
    // on every step.
    for (size_t g = 1; g < m_constants.engineTerm.size(); ++g)
        m_constants.engineTerm[g] = m_prep.traction.inertia.engineTerm(m_params.gearRatio[g]);
    m_constants.ieTerm = m_prep.engineInertia / 32.2;
    const double frontDiaFt = 2 * m_params.frontTireRadiusIn / 12;
    m_constants.frontTires = frontDiaFt > 0;
    // A front tire radius of 0 leaves frontTires false, and the graph then shows a front wheel RPM
    // of 0.
    m_constants.frontCircumferenceFt = 3.1416 * frontDiaFt;
    // Weight over g and over 550 ft-lb/s per HP: multiplied by acceleration and speed, it gives
    // the HP that goes into accelerating the car.
    m_constants.massPerHp = m_params.weightLb / 32.17 / 550;
    m_graph.on = m_ctx.takesGraphSamples();
    if (m_graph.on) m_res.samples.rows.assign(kGraphMaxRow + 1, GraphRow{});
    // The launch row's time text is set to "0".
    m_res.trace.rows[0].text[kColTime].assign(1, '0'); // not = "0": GCC 12 warns falsely on it here
}

void Run::run() {
    init();
    for (long n = 0; n < kRunStepLimit; ++n) {
        if (!step()) break;
    }
    // Leaving the loop neither finished nor stopped means the step limit ran out, so the run ends
    // with that message.
    if (!m_finished && !m_stopped) stop(kRunTooManyStepsText);
    endOfRun();
}

} // namespace run_detail

using run_detail::Run;

RunResult simulateRun(const PreparedRun& prepared, const RunContext& ctx, RunObserver* observer) {
    RunResult res;
    res.edits = prepared.edits;
    res.messages = prepared.messages;
    // A refused preparation keeps its edits and messages and skips the run completely.
    if (prepared.code != 0) {
        res.code = prepared.code;
        res.summary.resultCode = prepared.code;
        res.summary.clutchLimitStop = prepared.clutchLimitStop;
        return res;
    }
    res.code = 0;
    if (const auto why = unphysicalPreparation(prepared)) {
        stopAsUnphysical(res, *why);
        return res;
    }
    Run run(prepared, ctx, observer, res);
    run.run();
    // A run that completed can still be stopped afterwards when its results are unphysical.
    if (const auto why = unphysicalResult(prepared, res)) stopAsUnphysical(res, *why);
    return res;
}

RunResult runOnce(const spec::SpecTable& specs, const spec::PowerCurveTable& table, const RunContext& ctx,
                  RunObserver* observer) {
    const PreparedRun prepared = prepareRun(specs, table, ctx);
    return simulateRun(prepared, ctx, observer);
}

RunResult runOnceIn(spec::SpecTable& specs, spec::PowerCurveTable& table, const RunContext& ctx,
                    RunObserver* observer) {
    const PreparedRun prepared = prepareRunIn(specs, table, ctx);
    return simulateRun(prepared, ctx, observer);
}

} // namespace lw::sim
