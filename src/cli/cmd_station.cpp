// launchwise station --port DEV [--once] [--json]: the weather station's readings, as the weather screen
// takes them, printed one block a reading.
#include <cstdlib>
#include <ostream>

#include "app/program_folder.h"
#include "base/serial_port.h"
#include "base/text_number.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/json_text.h"
#include "files/preferences.h"
#include "weather/station.h"
#include "weather/station_calibration.h"

namespace lw::cli {

namespace {

// JSON readings go out as one line each and text readings as a block; both end with std::endl,
// whose flush lets each reading show as soon as it is read.
void printReading(const weather::StationReading& r, int port, const std::string& device, bool json,
                  std::ostream& out) {
    if (json) {
        Json j;
        j["port"] = port;
        j["device"] = device;
        j["stationBaro"] = r.stationBaro;
        j["correctedBaro"] = r.correctedBaro;
        j["temperature"] = r.temperature;
        j["humidity"] = r.humidity;
        j["dewPoint"] = r.dewPoint;
        // A reading without a wind vane gives null rather than leaving the key out.
        j["vane"] = r.vane ? Json(*r.vane) : Json(nullptr);
        out << jsonText(j, -1) << std::endl;
        return;
    }
    out << "Com Port" << base::str(static_cast<double>(port)) << " (" << device << ")\n"
        << "  Air Temp.          " << base::fmt(r.temperature, ".0") << " F\n"
        << "  Relative Humidity  " << base::fmt(r.humidity, "0") << "%\n"
        << "  Dew Point          " << base::fmt(r.dewPoint, "0.0") << " F\n"
        << "  True Barometer     " << base::fmt(r.stationBaro, ".00") << " in.\n"
        << "  * Corr. Barometer  " << base::fmt(r.correctedBaro, ".00") << " in.\n";
    // The wind vane line is printed only when the reading has one.
    if (r.vane) out << "  Wind Vane          " << base::fmt(*r.vane, "###0") << "\n";
    out << std::endl;
}

} // namespace

// Works out the station type and calibration from the program folder, finds the station on the
// given COM port or device, saves a changed COM port in the preferences, then prints readings
// until --once stops it or a read fails.
int cmdStation(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
               std::ostream& err) {
    std::string port;
    bool once = false, json = false, wind = false;
    double elevation = 0.0;
    int timeoutMs = 1000;
    CommandParser parser("station");
    parser.option("--port", port, "COM port 1-8 (devices from LW_COM_MAP) or a serial device");
    parser.flag("--once", once, "print one reading and stop");
    parser.flag("--json", json, "print each reading as one line of JSON");
    parser.flag("--wind", wind, "a station with wind monitoring (default: the preferences say)");
    parser.option("--elev", elevation, "track elevation in feet, for the corrected barometer");
    parser.option("--timeout", timeoutMs, "milliseconds to wait for each reply (default 1000)")
        .range(50, 60000);
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    if (port.empty()) return parser.usageError("give --port, a COM port number 1-8 or a serial device", err);

    const auto folder = app::chooseProgramFolder(home);
    files::Preferences prefs;
    const bool havePrefs = files::readPreferences(folder, prefs) == 0;
    // --wind forces the wind type; otherwise the preferences' weather station switch must be 2,
    // and preferences that could not be read stay default-constructed.
    const weather::StationType type = wind || prefs.sw(files::kSwitchWeatherStation) == 2
                                          ? weather::StationType::WithWind
                                          : weather::StationType::NoWind;
    const auto cal = weather::readStationCalibration(folder);
    // A missing calibration is only a warning: the search goes on with cal.factors as read.
    if (!cal.read) err << "Climabox Weather Station not yet calibrated (see Preferences).\n";

    // A number names a COM port and the search walks the ports from there; a device is tried alone.
    const bool isNumber = port.find_first_not_of("0123456789") == std::string::npos && port.size() <= 2;
    // "3" gives COM port 3, while "/dev/ttyS0" is a device and starts from port 1; "0" or "99" is
    // a number outside 1 to kComPorts and is refused next.
    const int startPort = isNumber ? std::atoi(port.c_str()) : 1;
    if (isNumber && (startPort < 1 || startPort > weather::kComPorts))
        return parser.usageError("COM ports are numbered 1 to 8", err);
    const char* map = std::getenv("LW_COM_MAP");
    const std::string comMap = map ? map : "";
    // For a number the device comes from comDevice with LW_COM_MAP; for a device name the port
    // number is ignored.
    auto deviceOf = [&](int p) { return isNumber ? weather::comDevice(p, comMap) : port; };

    base::SerialPort serial;
    weather::StationTiming timing;
    timing.replyTimeout = std::chrono::milliseconds(timeoutMs);
    // A COM port number lets the search walk all kComPorts ports; a device gets a span of 1.
    weather::StationLink link(serial, deviceOf, isNumber ? weather::kComPorts : 1, type, cal.factors, timing);
    // Status messages go to err with the serial port's last error added when there is one.
    link.onStatus([&err, &serial](const std::string& s) {
        err << s;
        if (!serial.lastError().empty()) err << " (" << serial.lastError() << ")";
        err << "\n";
    });

    weather::StationResult r = link.search(startPort, elevation);
    if (!r.found) {
        err << r.message << "\n";
        return kExitRefused;
    }
    // A station found on another port has its number saved, zero-based (port 3 becomes 2), but
    // only when the preferences were read, so preferences that failed to load are not written
    // back.
    if (r.portChanged) {
        err << r.message << "\n";
        if (havePrefs) {
            prefs.switches[files::kSwitchCommPort] = r.port - 1;
            if (!files::writePreferences(folder, prefs)) err << "The preferences could not be saved.\n";
        }
    }
    // Without --once the loop runs until a read fails, printing the reading from the search first
    // and then each new one.
    for (;;) {
        printReading(r.reading, r.port, deviceOf(r.port), json, out);
        if (once) return kExitOk;
        r = link.read(elevation);
        if (!r.found) {
            err << r.message << "\n";
            return kExitRefused;
        }
    }
}

} // namespace lw::cli
