// A station and an anemometer that exist only in software: the station answers requests with the counts
// of a chosen weather that drifts a little from reading to reading, the anemometer gives blocks with
// pulses for a chosen wind. They feed the screenshots, the screen tests and a demonstration without the
// hardware.
#pragma once

#include <string>

#include "base/byte_channel.h"
#include "base/sample_source.h"
#include "weather/station.h"

namespace lw::weather {

struct SimulatedWeather {
    double stationBaro = 29.12;
    double temperature = 78.0;
    double humidity = 42.0;
    double vane = 200.0;
    double windMph = 6.5;
};

// The converter counts a station reports for a weather (the inverse of convertCounts, zero calibration).
StationCounts countsFor(double stationBaro, double temperature, double humidity, double vane);
std::string replyFor(const StationCounts& counts);

class SimulatedStation : public base::ByteChannel {
public:
    explicit SimulatedStation(SimulatedWeather w = {}) : m_weather(w) {}
    bool open(const std::string&) override { return m_open = true; }
    void close() override { m_open = false, m_waiting.clear(); }
    bool isOpen() const override { return m_open; }
    bool write(const std::string& bytes) override;
    size_t waitForBytes(size_t, std::chrono::milliseconds) override { return m_waiting.size(); }
    std::string readAll() override;
    std::string lastError() const override { return {}; }
    void pause(std::chrono::milliseconds) override {}

private:
    SimulatedWeather m_weather;
    bool m_open = false;
    int m_reading = 0;
    std::string m_waiting;
};

class SimulatedAnemometer : public base::SampleSource {
public:
    explicit SimulatedAnemometer(double windMph = 6.5) : m_mph(windMph) {}
    bool start() override { return true; }
    void stop() override {}
    bool read(std::vector<uint8_t>& block, size_t count, std::chrono::milliseconds timeout) override;
    std::string lastError() const override { return {}; }

private:
    double m_mph;
    int m_block = 0;
};

} // namespace lw::weather
