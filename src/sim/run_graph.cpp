// The graph samples taken during a run.
#include "sim/run_stepper.h"

namespace lw::sim::run_detail {

GraphRow Run::sampleRow() const {
    GraphRow g{};
    const double ks0 = m_params.shiftThrottle;
    g[0] = m_motion.clockS;
    g[1] = std::min(m_engine.rpm, m_prep.curve.endRpm);
    g[2] = m_motion.speedFtPerS * 0.681663;
    g[3] = m_motion.distanceFt;
    g[4] = m_motion.accelFtPerS2 * 0.0311;
    const double thr = m_shift.active ? ks0 : m_throttleState.fraction * m_throttleState.stopFactor;
    g[5] = std::max(0.0, m_engine.hp * (m_shift.active
                                            ? m_throttleState.fraction * m_throttleState.stopFactor * ks0
                                            : m_throttleState.fraction * m_throttleState.stopFactor));
    g[6] = thr * 100;
    if (m_params.device == LaunchDevice::Converter && !m_drive.lockedCoupling)
        g[7] = m_params.programLaunch ? m_throttleState.shownPct : 100;
    else
        g[7] = m_shift.active ? 0
                              : (m_params.programLaunch ? m_throttleState.shownPct
                                                        : m_throttleState.clutchEngagement * 100);
    g[8] = m_drive.clutchRpm;
    g[9] = m_constants.frontTires ? m_motion.speedFtPerS * 60 / m_constants.frontCircumferenceFt : 0;
    g[10] = m_drive.capacityFtLb * m_engine.rpm / 5252;
    const double gr = gearRatio();
    g[11] = gr != 0 ? m_drive.clutchRpm / gr : 0;
    g[12] = m_traction.resistance.total * m_motion.speedFtPerS / 550;
    g[13] = m_radius.displayRadiusIn > 0 ? m_radius.displayRadiusIn : m_traction.radiusFt * 12;
    g[14] = m_loads.tractionPct;
    g[15] = m_loads.steeringPct;
    g[16] = m_drive.torqueRatio;
    g[17] = m_drive.speedRatio;
    g[18] = m_drive.speedRatio * m_drive.torqueRatio * 100;
    double loss;
    if (m_params.device == LaunchDevice::Converter && !m_drive.lockedCoupling)
        loss = m_engine.hp * m_throttleState.fraction * m_throttleState.stopFactor -
               m_drive.transmittedFtLb * m_drive.torqueRatio * m_drive.clutchRpm / 5252;
    else
        loss = m_drive.transmittedFtLb * (m_engine.rpm - m_drive.clutchRpm) / 5252;
    g[19] = loss + g[12];
    g[20] = g[19] + m_constants.massPerHp * m_motion.accelFtPerS2 * m_motion.speedFtPerS;
    g[21] = m_throttleState.tireSlipShownPct;
    // Most steps take a sample: unrolled and branch-free, these short per-column loops stay cheap.
#pragma GCC unroll 23
    for (double& x : g)
        x = std::isfinite(x) ? x : 0.0;
    return g;
}

void Run::graphSample(bool forced) {
    if (!m_graph.on) return;
    GraphRow row = sampleRow();
    const int s = m_params.marks.sampleRate;
    if (!forced && m_graph.count > 1) {
        const GraphRow& prev = m_res.samples.rows[static_cast<size_t>(m_graph.count - 1)];
        const double target =
            m_graph.lastK / s; // floor(m_motion.clockS * s), taken by kinematics() just before
        double f = 1;
        if (row[0] != prev[0]) f = std::clamp((target - prev[0]) / (row[0] - prev[0]), 0.0, 1.0);
#pragma GCC unroll 23
        for (size_t k = 0; k < row.size(); ++k)
            row[k] = prev[k] + (row[k] - prev[k]) * f;
    }
    // An event row rewinds the run to before a sample already taken: that sample belongs to a path the run
    // did not take, so the event's sample replaces it and the graph's time keeps rising.
    while (forced && m_graph.count > 2 &&
           m_res.samples.rows[static_cast<size_t>(m_graph.count - 1)][0] > row[0])
        --m_graph.count;
    if (m_graph.count > kGraphMaxRow) return; // a full table drops the sample
    m_res.samples.rows[static_cast<size_t>(m_graph.count)] = row;
    ++m_graph.count;
}

} // namespace lw::sim::run_detail
