// The serial weather station: the request, the reply's counts and their conversion to a reading, the
// search over the COM ports, and the paper-clip loop-back test of a port. Talks through a ByteChannel, so
// the same code serves the screens, the command line and the tests.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_channel.h"

namespace lw::weather {

// Preference: 0 none, 1 without wind monitoring, 2 with wind monitoring.
enum class StationType { None = 0, NoWind = 1, WithWind = 2 };

inline constexpr std::string_view kStationRequest = "!0RA7";
inline constexpr size_t kReplyBytes = 16;
inline constexpr int kComPorts = 8;
inline constexpr std::string_view kNotFoundText = "Weather device not found on Coms 1 - 8";

// The 12-bit converter counts of one reply (big-endian pairs 1, 2, 4 and 8 of the reply).
struct StationCounts {
    int humidity = 0;    // w0
    int temperature = 0; // w1
    int unused = 0;      // w2
    int pressure = 0;    // w3
    int vane = 0;        // w7, wind types only
};

// A reply checked: too short, or a count the 12-bit converter can't give (line noise, a wrong device), is
// no reading.
struct Frame {
    enum class Status { Good, Short, Garbled } status = Status::Short;
    StationCounts counts;
    std::string problem; // why it isn't good
};
Frame decodeFrame(std::string_view bytes, bool withWind);

struct StationReading {
    double stationBaro = 0.0;   // S, inHg
    double temperature = 0.0;   // T, deg F
    double humidity = 0.0;      // H, %
    double dewPoint = 0.0;      // deg F
    double correctedBaro = 0.0; // B, inHg
    std::optional<double> vane; // degrees; none without wind, or when the vane count is 0
};

// Calibration factors c0..c3 (barometer, temperature, humidity offsets; wind-speed factor).
using Calibration = std::array<double, 4>;

double stationBarometer(int pressureCount, double c0);
double rawTemperature(int temperatureCount); // Tr, before the sensor's offset
double humidity(int humidityCount, double rawTemperatureF, double c2);
std::optional<double> vaneDegrees(int vaneCount);
// The sea-level barometer that gives the station barometer at this elevation.
double correctedBarometer(double stationBaroInHg, double elevationFt);
StationReading convertCounts(const StationCounts& counts, const Calibration& cal, bool withWind,
                             double elevationFt);

// What a station can really measure at a track: a reading outside it is a garbled one (an all-zero reply,
// line noise that passed the count check, a calibration offset typed wrongly) and is never loaded.
inline constexpr double kLowestStationBaro = 15.0; // inHg, above 16,000 ft
inline constexpr double kHighestStationBaro = 35.0;
inline constexpr double kLowestTemperature = -40.0; // deg F, the conditions menu's limits
inline constexpr double kHighestTemperature = 140.0;
// The first quantity of a reading outside its range, named with its value and range
// ("humidity -24.5 %, not 0 to 100 %"); nullopt for a reading that can be true.
std::optional<std::string> implausibleReading(const StationReading& reading);

// The device of COM port n: from a map "3=/dev/pts/4,5=/tmp/com5" (the LW_COM_MAP setting), else
// /dev/ttyS(n-1) on POSIX and COMn on Windows.
std::string comDevice(int port, std::string_view comMap);

struct StationTiming {
    std::chrono::milliseconds delay{50};          // before every try, so the station settles
    std::chrono::milliseconds replyTimeout{1000}; // for the 16 reply bytes
    int tries = 10;
};

struct StationResult {
    bool found = false;
    bool cancelled = false;
    StationReading reading;
    int port = 1;
    std::string message;      // not found: why; found elsewhere: the port-change notice
    bool portChanged = false; // search found the station on another port than the preference's
};

class StationLink {
public:
    // devices: the device of each port (1-based index into it); a single device serves a named port.
    StationLink(base::ByteChannel& channel, std::function<std::string(int)> deviceOf, int portCount,
                StationType type, Calibration cal, StationTiming timing = {});
    // status receives "Try #" lines and notes about bad replies.
    void onStatus(std::function<void(const std::string&)> status) { m_status = std::move(status); }
    // Finds the station, starting at the port (1-based; outside the range: port 1).
    StationResult search(int port, double elevationFt);
    // One reading on the port found.
    StationResult read(double elevationFt);
    bool answered() const { return m_answered; }
    int port() const { return m_port; }

private:
    StationResult cycle(bool searching, double elevationFt);
    void status(const std::string& text) const {
        if (m_status) m_status(text);
    }

    base::ByteChannel& m_channel;
    std::function<std::string(int)> m_deviceOf;
    int m_portCount;
    StationType m_type;
    Calibration m_cal;
    StationTiming m_timing;
    std::function<void(const std::string&)> m_status;
    bool m_answered = false;
    int m_port = 1;
};

// The loop-back test of one port with a paper clip across pins 2 and 3: the message that reports it.
struct LoopbackTiming {
    std::chrono::milliseconds replyTimeout{3000};
    std::chrono::milliseconds settle{100};
};
std::string loopbackTest(base::ByteChannel& channel, const std::string& device, int port,
                         LoopbackTiming timing = {});

} // namespace lw::weather
