/*
 * Builds, in software, the byte replies a serial weather station would send and the sample blocks
 * an anemometer would give. countsFor runs the station's conversions backwards to get converter
 * counts for a weather, and replyFor packs them into a reply. SimulatedStation queues one such
 * reply, with a small sine drift, for each request written to it. SimulatedAnemometer turns a wind
 * speed that wobbles from block to block into the gap between two pulses.
 */
#include "weather/simulated.h"

#include <cmath>
#include <utility>

#include "weather/anemometer.h"

namespace lw::weather {

namespace {
// Rounds and clamps to the 12-bit range 0..4095, so a weather outside the sensors' span still
// gives counts that decodeFrame accepts.
int clampCount(double x) {
    return static_cast<int>(std::lround(std::fmin(4095.0, std::fmax(0.0, x))));
}
} // namespace

StationCounts countsFor(double s, double t, double h, double vane) {
    StationCounts c;
    const double psi = (s - 0.25) / 2.036;
    // The inverse of stationBarometer with c0 at 0: 29.12 inHg gives 14.18 psi, 4.504 V and count
    // 3690.
    c.pressure = clampCount((psi * 4.5 / 15.0 + 0.25) * 4096.0 / 5.0);
    // convertCounts takes 6 F off the raw temperature, so it is added back here before converting
    // to millivolts.
    const double tr = t + 6.0;
    c.temperature = clampCount((tr - 32.0) / 1.8 * 20.0 * 4096.0 / 5000.0);
    double h2 = h > 80.0 ? 80.0 + (h - 80.0) / 0.5 : h;
    double h1 = h2 > 20.0 ? 20.0 + (h2 - 20.0) / 1.15 : h2;
    const double h0 = h1 * (1.093 - 0.0012 * tr);
    c.humidity = clampCount((h0 * 0.0062 + 0.16) * 4096.0);
    // The vane's curve has no closed inverse: take the count whose direction comes nearest.
    double best = 1e9;
    for (int w = 1; w <= 4095; ++w) {
        const double d = vaneDegrees(w).value_or(0.0);
        if (std::fabs(d - vane) < best) best = std::fabs(d - vane), c.vane = w;
    }
    return c;
}

std::string replyFor(const StationCounts& c) {
    std::string b(kReplyBytes, '\0');
    const auto put = [&b](size_t pair, int w) {
        b[2 * pair] = static_cast<char>((w >> 8) & 0xFF);
        b[2 * pair + 1] = static_cast<char>(w & 0xFF);
    };
    put(0, c.humidity), put(1, c.temperature), put(2, c.unused), put(3, c.pressure), put(7, c.vane);
    return b;
}

bool SimulatedStation::write(const std::string& bytes) {
    if (!m_open) return false;
    if (bytes.find(kStationRequest) == std::string::npos) return true;
    // A gentle drift, so graphs have something to show.
    const double k = m_reading++;
    m_waiting += replyFor(countsFor(
        m_weather.stationBaro + 0.02 * std::sin(k / 9.0), m_weather.temperature + 1.5 * std::sin(k / 13.0),
        m_weather.humidity - 3.0 * std::sin(k / 11.0), m_weather.vane + 10.0 * std::sin(k / 5.0)));
    return true;
}

std::string SimulatedStation::readAll() {
    return std::exchange(m_waiting, {});
}

bool SimulatedAnemometer::read(std::vector<uint8_t>& block, size_t count, std::chrono::milliseconds) {
    const double mph = m_mph * (1.0 + 0.15 * std::sin(m_block++ / 4.0));
    // W = 0.0472 x 60 / (gap / 500): the gap in samples for this speed.
    const int gap = mph > 0.1 ? static_cast<int>(std::lround(0.0472 * 60.0 * kSampleRate / mph)) : 0;
    block = gap > 0 && gap < 500 ? pulseBlock({5, 5 + gap}, count) : pulseBlock({}, count);
    return true;
}

} // namespace lw::weather
