/*
 * Turns a station's 16-byte reply into a reading, and finds and polls the station over the COM
 * ports. decodeFrame pulls out five big-endian counts and rejects short or out-of-range replies.
 * convertCounts turns the counts into barometer, temperature, humidity, dew point and vane with
 * the calibration offsets, and implausibleReading throws out values no station could give.
 * StationLink::cycle runs that chain once per try and keeps m_answered and m_port between calls.
 * loopbackTest checks a port by echoing the alphabet through a paper clip.
 */
#include "weather/station.h"

#include <cmath>
#include <cstdlib>

#include "base/prompter.h"
#include "base/serial_port.h"
#include "base/text_number.h"
#include "sim/air.h"

namespace lw::weather {

namespace {

// Reads pair n as a big-endian 16-bit value from bytes 2n and 2n+1; a pair past the end of a short
// reply gives 0 instead of reading beyond it.
int count(std::string_view b, size_t pair) {
    const size_t i = 2 * pair;
    if (i + 1 >= b.size()) return 0;
    return 256 * static_cast<unsigned char>(b[i]) + static_cast<unsigned char>(b[i + 1]);
}

constexpr int kMaxCount = 4095; // a 12-bit converter

} // namespace

Frame decodeFrame(std::string_view bytes, bool withWind) {
    Frame f;
    f.counts = {count(bytes, 0), count(bytes, 1), count(bytes, 2), count(bytes, 3), count(bytes, 7)};
    if (bytes.size() < kReplyBytes) {
        f.status = Frame::Status::Short;
        f.problem = "a short reply (" + std::to_string(bytes.size()) + " of " + std::to_string(kReplyBytes) +
                    " bytes)";
        return f;
    }
    // A 12-bit converter gives at most 4095, so anything higher is noise; the vane count is
    // checked only when the station monitors wind, since otherwise it is never converted.
    const auto bad = [](int c) { return c > kMaxCount; };
    if (bad(f.counts.humidity) || bad(f.counts.temperature) || bad(f.counts.pressure) ||
        (withWind && bad(f.counts.vane))) {
        f.status = Frame::Status::Garbled;
        f.problem = "a garbled reply (a count above 4095)";
        return f;
    }
    f.status = Frame::Status::Good;
    return f;
}

// Count to volts to psi to inHg: count 3690 gives 4.504 V, 14.18 psi and 29.12 inHg.
double stationBarometer(int pressureCount, double c0) {
    const double v = 5.0 * pressureCount / 4096.0;
    const double psi = 15.0 * (v - 0.25) / 4.5;
    const double p = 2.036 * psi + 0.25;
    // A large offset marks a station built with the doubled pressure scale.
    return std::fabs(c0) > 10.0 ? 2.0 * p + c0 - 15.0 : p + c0;
}

// Count 473 gives 577.4 mV and about 84.0 F; this is Tr, which convertCounts lowers by 6 F and
// then shifts by c1.
double rawTemperature(int temperatureCount) {
    const double mv = 5000.0 * temperatureCount / 4096.0;
    return 32.0 + 1.8 * (mv / 20.0);
}

// The compensation uses the raw temperature, before its offsets. Values above 20 % are stretched
// by 1.15 and then, above 80 %, halved, and c2 is added last; nothing is clamped, and
// implausibleReading rejects results outside 0..100.
double humidity(int humidityCount, double rawTemperatureF, double c2) {
    const double r = (5.0 * humidityCount / 4096.0) / 5.0;
    const double h0 = (r - 0.16) / 0.0062;
    const double h1 = h0 / (1.093 - 0.0012 * rawTemperatureF);
    const double h2 = h1 > 20.0 ? 20.0 + 1.15 * (h1 - 20.0) : h1;
    const double h3 = h2 > 80.0 ? 80.0 + 0.5 * (h2 - 80.0) : h2;
    return h3 + c2;
}

std::optional<double> vaneDegrees(int vaneCount) {
    if (vaneCount <= 0) return std::nullopt; // no vane signal: the direction stays as it was
    // A curve in 10000/count, rounded to a multiple of 10; the pinned ends leave only 10, 20..350
    // or 360, never 0.
    const double f = 10000.0 / vaneCount;
    double d = -0.00268 * f * f * f + 0.0671 * f * f + 10.4 * f - 1.31;
    d = 10.0 * base::Int(0.5 + 0.1 * d);
    if (d > 350.0) d = 360.0;
    if (d < 20.0) d = 10.0;
    return d;
}

// Corrects a guess until it fits: each pass computes the station barometer the guess b would give
// at this elevation and moves b by the miss, stopping within 0.01 inHg. At elevation 0, k is 0 and
// the guess equals s, so the first pass stops.
double correctedBarometer(double s, double h) {
    double b = s + 0.001 * h;
    const double k = 0.0354 * h - 0.004296 * h;
    // The iteration settles in a few passes for any elevation on Earth; the bound keeps an absurd
    // elevation from looping for ever.
    for (int pass = 0; pass < 200; ++pass) {
        const double st = (b - 0.0141 * k) / (1.0 + 0.000704 * k);
        if (!std::isfinite(st) || std::fabs(s - st) < 0.01) break;
        b += s - st;
    }
    return b;
}

// Temperature and humidity both start from the raw Tr, so the humidity compensation never sees the
// c1 offset. A dew point the air model can't give is stored as 0, and the vane stays empty without
// wind.
StationReading convertCounts(const StationCounts& c, const Calibration& cal, bool withWind, double h) {
    StationReading r;
    r.stationBaro = stationBarometer(c.pressure, cal[0]);
    const double tr = rawTemperature(c.temperature);
    r.temperature = tr - 6.0 + cal[1];
    r.humidity = humidity(c.humidity, tr, cal[2]);
    r.dewPoint = sim::dewPointFromHumidity(r.temperature, r.humidity).value_or(0.0);
    r.correctedBaro = correctedBarometer(r.stationBaro, h);
    if (withWind) r.vane = vaneDegrees(c.vane);
    return r;
}

std::optional<std::string> implausibleReading(const StationReading& r) {
    // NaN fails every comparison, so each test asks for the value inside its range.
    const auto outside = [](double v, double lo, double hi, const char* name, const char* unit,
                            const char* format) -> std::optional<std::string> {
        if (v >= lo && v <= hi) return std::nullopt;
        return std::string(name) + " " + base::fmt(v, format) + unit + ", not " + base::trim(base::str(lo)) +
               " to " + base::trim(base::str(hi)) + unit;
    };
    // The tests run in this order and only the first failure is reported; dew point, corrected
    // barometer and vane are not checked.
    if (auto w =
            outside(r.stationBaro, kLowestStationBaro, kHighestStationBaro, "barometer", " inHg", "0.00"))
        return w;
    if (auto w = outside(r.temperature, kLowestTemperature, kHighestTemperature, "temperature", " F", "0.0"))
        return w;
    if (auto w = outside(r.humidity, 0.0, 100.0, "humidity", " %", "0.0")) return w;
    return std::nullopt;
}

// Items are comma-separated "n=device", and the first whose trimmed key equals the port's decimal
// text wins; items without '=' are skipped. With "3=/dev/pts/4,5=/tmp/com5", port 5 gives
// /tmp/com5 and port 4 falls back to the platform name.
std::string comDevice(int port, std::string_view comMap) {
    size_t at = 0;
    while (at < comMap.size()) {
        size_t end = comMap.find(',', at);
        if (end == std::string_view::npos) end = comMap.size();
        const std::string_view item = comMap.substr(at, end - at);
        const size_t eq = item.find('=');
        if (eq != std::string_view::npos && base::trim(item.substr(0, eq)) == std::to_string(port))
            return base::trim(item.substr(eq + 1));
        at = end + 1;
    }
    return base::serialDeviceOfComPort(port);
}

// A port count below 1 becomes 1, which keeps the modulo in the port rotation from dividing by
// zero.
StationLink::StationLink(base::ByteChannel& channel, std::function<std::string(int)> deviceOf, int portCount,
                         StationType type, Calibration cal, StationTiming timing)
    : m_channel(channel), m_deviceOf(std::move(deviceOf)), m_portCount(portCount < 1 ? 1 : portCount),
      m_type(type), m_cal(cal), m_timing(timing) {}

// Only the starting port is reset. m_answered stays set from any earlier success, which keeps
// every failed try on this one port.
StationResult StationLink::search(int port, double elevationFt) {
    m_port = port >= 1 && port <= m_portCount ? port : 1;
    return cycle(true, elevationFt);
}

StationResult StationLink::read(double elevationFt) {
    return cycle(false, elevationFt);
}

StationResult StationLink::cycle(bool searching, double h) {
    StationResult res;
    const int firstPort = m_port;
    const bool withWind = m_type == StationType::WithWind;
    int tries = 0;
    // The last reply that came but could not be a reading, with its port: the final message names it, so
    // a station sending rubbish is not taken for one that is missing.
    std::string garbled;
    bool lastWasGarbled = false;
    // A failed try moves on to the next port while the station is still being looked for; once it has
    // answered, its port is known and a silent station gets the same number of tries there.
    auto failTry = [&](StationResult& r) {
        ++tries;
        if (tries >= m_timing.tries) {
            const std::string port = "Com Port" + base::str(static_cast<double>(m_port));
            if (m_answered)
                r.message = lastWasGarbled ? "Weather Station on " + port +
                                                 " stopped giving readings: the last was " + garbled + "."
                                           : "Weather Station stopped answering on " + port + ".";
            else
                r.message = std::string(kNotFoundText) + (garbled.empty() ? "" : ".  " + garbled + ".");
            return true;
        }
        status("Try #" + base::str(static_cast<double>(tries)));
        if (!m_answered) m_port = m_port % m_portCount + 1;
        return false;
    };
    for (;;) {
        if (m_channel.cancelled()) {
            res.cancelled = true;
            m_channel.close();
            return res;
        }
        // Each try pauses, then closes and reopens the channel on the current port's device, which
        // may have changed after a failed try.
        m_channel.pause(m_timing.delay);
        m_channel.close();
        if (!m_channel.open(m_deviceOf(m_port))) {
            lastWasGarbled = false;
            if (failTry(res)) return res;
            continue;
        }
        m_channel.write(std::string(kStationRequest));
        const size_t waiting = m_channel.waitForBytes(kReplyBytes, m_timing.replyTimeout);
        if (m_channel.cancelled()) continue;
        if (waiting < kReplyBytes) {
            lastWasGarbled = false;
            if (failTry(res)) {
                m_channel.close();
                return res;
            }
            continue;
        }
        const std::string reply = m_channel.readAll();
        const Frame frame = decodeFrame(reply, withWind);
        StationReading reading;
        std::string problem = frame.problem;
        if (frame.status == Frame::Status::Good) {
            reading = convertCounts(frame.counts, m_cal, withWind, h);
            if (const auto wrong = implausibleReading(reading))
                problem = "a garbled reading (" + *wrong + ")";
        }
        // Both a Garbled frame and an implausible reading count as rubbish; a Short frame does
        // not.
        lastWasGarbled = !problem.empty() && frame.status != Frame::Status::Short;
        if (!problem.empty()) {
            const std::string port = "Com Port" + base::str(static_cast<double>(m_port));
            status(port + " gave " + problem + ".");
            // Before the station has answered, the note names the port, because the not-found
            // message that quotes it names no single port.
            if (lastWasGarbled) garbled = m_answered ? problem : port + " gave " + problem;
            if (failTry(res)) {
                m_channel.close();
                return res;
            }
            continue;
        }
        (void)m_channel.readAll(); // whatever trails the reply belongs to no reading
        res.reading = reading;
        res.found = true;
        res.port = m_port;
        m_answered = true;
        // The notice is given only during a search across the full 8 ports, when the station
        // turned up on a port other than the starting one and other than port 8.
        if (searching && m_port != firstPort && m_port != kComPorts && m_portCount == kComPorts) {
            res.portChanged = true;
            res.message = "Weather Station found on Com Port" + base::str(static_cast<double>(m_port)) +
                          ", not Com Port" + base::str(static_cast<double>(firstPort)) +
                          " as shown in the Sentrix specs.  Your Sentrix Specs will be updated to show this "
                          "Com Port for the Weather Station.";
        }
        return res;
    }
}

// A modem answers AT with OK, so such a port is refused before the echo test; otherwise the
// written alphabet should come back unchanged through the looped pins.
std::string loopbackTest(base::ByteChannel& ch, const std::string& device, int port, LoopbackTiming timing) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    const std::string cr(1, base::kCr);
    ch.close();
    std::string received;
    if (ch.open(device)) {
        ch.write("AT" + cr);
        ch.waitForBytes(2, timing.replyTimeout);
        ch.pause(timing.settle);
        if (base::containsIgnoreCase(ch.readAll(), "OK")) {
            ch.close();
            return "This port appears to be a Modem port and can not be used with this hardware.";
        }
        ch.write(alphabet);
        ch.waitForBytes(alphabet.size(), timing.replyTimeout);
        received = ch.readAll();
    }
    // When the open failed, the channel is not open and the report leads with the channel's error;
    // received is then empty, so the result reads as not responding.
    const std::string opened = ch.isOpen() ? ""
                                           : "Com Port" + base::str(static_cast<double>(port)) +
                                                 " did not open: " + ch.lastError() + cr + cr;
    ch.close();
    std::string result;
    if (received.empty())
        result = "Com port NOT responding.  Check paper clip, cable, etc. and repeat.";
    else if (received != alphabet)
        result = "Com port NOT talking correctly or dropping characters.";
    else
        result =
            "Com port is talking correctly." + cr +
            "To double check, remove the paper clip and repeat test to check to see that the Com Port no "
            "longer 'talks correctly'.";
    const std::string indent = "      ";
    return opened + "Sent to Com" + base::str(static_cast<double>(port)) + cr + indent + "\"" + alphabet +
           "\"" + cr + cr + "Received from Com" + base::str(static_cast<double>(port)) + cr + indent + "\"" +
           received + "\"" + cr + cr + result;
}

} // namespace lw::weather
