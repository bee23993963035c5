// "launchwise weather": the correction factor, air density, pressures and altitudes of a weather reading,
// laid out for a racer at the track.
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/text_number.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "sim/air.h"

namespace lw::cli {

namespace {

using base::fmt;

// A whole-text number: sign, digits, point, digits, optional exponent. The lenient cell reading would take
// "29.9x" as 29.9 and hide a typing error.
std::optional<double> strictNumber(const std::string& text) {
    // Blanks around the text are dropped first, so " 29.92 " passes. digits() moves the shared
    // index i past a run of digits and returns how many it passed.
    const std::string t = base::trim(text);
    size_t i = 0;
    auto digits = [&t, &i] {
        size_t n = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++n;
        return n;
    };
    // One leading sign is allowed, so "-3" and "+3" pass and "--3" fails later.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // The mantissa needs one digit on either side of the point: "5." and ".5" pass, while ".", "+"
    // and the empty text fail.
    if (mantissa == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        // An exponent marker with no digits after it, as in "1e" or "1e+", fails rather than being
        // read as 1.
        if (digits() == 0) return std::nullopt;
    }
    // Anything left over, such as the x in "29.9x", fails the whole text.
    if (i != t.size()) return std::nullopt;
    // base::val only ever sees text that has already passed the shape checks above.
    return base::val(t);
}

// A label already as wide as width, or wider, comes back unchanged and uncut.
std::string pad(std::string s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// Any value outside 0 to 4 falls to the default name, so only a checked mode should reach here.
const char* modeName(int mode) {
    switch (mode) {
    case 0:
        return "corrected barometer, relative humidity";
    case 1:
        return "corrected barometer, dew point";
    case 2:
        return "observed barometer, relative humidity";
    case 3:
        return "observed barometer, dew point";
    case 4:
        return "altimeter, relative humidity";
    default:
        return "altimeter, dew point";
    }
}

} // namespace

int cmdWeather(const std::vector<std::string>& args, const std::string& /*home*/, std::ostream& out,
               std::ostream& err) {
    CommandParser parser("weather");
    struct NumberOption {
        const char* name;
        const char* typeName;
        const char* help;
    };
    // Every option is declared as text, so strictNumber decides what counts as a number and the
    // error can name the option and its text.
    static constexpr std::array<NumberOption, 6> kOptions{{
        {"--baro", "INHG", "barometer, inches of mercury (not read by modes 4 and 5)"},
        {"--temp", "F", "temperature, deg F"},
        {"--humidity", "PCT", "relative humidity, 0 to 100 %"},
        {"--dew", "F", "dew point, deg F"},
        {"--elev", "FT", "elevation, or the altimeter reading of modes 4 and 5, ft"},
        {"--mode", "0-5",
         "how the conditions menu reads the weather (default 0 with --humidity, 1 with --dew)"},
    }};
    // texts[i], given[i] and values[i] all follow kOptions[i]. The structured binding below
    // depends on this order: baro, temp, humidity, dew, elev, mode.
    std::array<std::string, kOptions.size()> texts;
    std::vector<CommandParser::Option> given;
    for (size_t i = 0; i < kOptions.size(); ++i)
        given.push_back(
            parser.option(kOptions[i].name, texts[i], kOptions[i].help).typeName(kOptions[i].typeName));
    bool sae = false;
    parser.flag("--sae", sae, "rate the engine at SAE instead of the standard dyno");
    // parse hands back an exit code after --help or a usage error, and the command ends with it.
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    std::array<std::optional<double>, kOptions.size()> values;
    for (size_t i = 0; i < kOptions.size(); ++i) {
        // An option that was not given stays nullopt, and the checks below read that as absent.
        if (!given[i].given()) continue;
        values[i] = strictNumber(texts[i]);
        if (!values[i])
            return parser.usageError(
                std::string(kOptions[i].name) + " needs a number, not \"" + texts[i] + "\"", err);
    }
    const auto& [baro, temp, humidity, dew, elev, mode] = values;
    const auto usageError = [&parser, &err](const std::string& message) {
        return parser.usageError(message, err);
    };

    if (humidity && dew) return usageError("give either --humidity or --dew, not both");
    if (!humidity && !dew) return usageError("give the moisture as --humidity PCT or --dew F");
    // Even modes read relative humidity and odd modes read the dew point. Without --mode, the
    // moisture option that was given picks mode 0 or 1.
    int m = humidity ? 0 : 1;
    if (mode) {
        // A fraction such as 2.5 should differ from its base::Int form and is refused along with
        // anything outside 0..5.
        if (*mode != base::Int(*mode) || *mode < 0 || *mode > 5) return usageError("--mode must be 0 to 5");
        m = static_cast<int>(*mode);
        // The mode's parity must match the moisture given: mode 2 with only --dew is a usage
        // error.
        if (m % 2 == 0 && !humidity) return usageError("mode " + base::plain(*mode) + " reads --humidity");
        if (m % 2 == 1 && !dew) return usageError("mode " + base::plain(*mode) + " reads --dew");
    }
    // Modes 4 and 5 read the altimeter from --elev and take 29.92 for the barometer, so only modes
    // 0 to 3 need --baro.
    if (!baro && m < 4) return usageError("--baro is needed (modes 4 and 5 use 29.92)");
    if (!temp) return usageError("--temp is needed");
    // -460 deg F lies just below absolute zero (-459.67 deg F).
    if (*temp <= -460) return usageError("--temp must be above -460 deg F");
    if (humidity && (*humidity < 0 || *humidity > 100)) return usageError("--humidity must be 0 to 100");

    sim::WeatherConditions c;
    c.mode = m;
    c.barometerInHg = baro.value_or(29.92);
    c.temperatureF = *temp;
    // moisture holds either a percentage or a dew point in deg F; the parity of c.mode tells
    // evaluateWeather which one.
    c.moisture = humidity ? *humidity : *dew;
    // A missing --elev counts as 0 ft. Modes 2 and 3 print it as not used.
    c.elevationFt = elev.value_or(0);
    const auto standard = sae ? sim::RatingStandard::Sae : sim::RatingStandard::StandardDyno;
    const sim::WeatherResult r = sim::evaluateWeather(c, standard);

    constexpr size_t kLabel = 24;
    out << "Weather read as: " << modeName(m) << "\n";
    out << pad("  Barometer", kLabel)
        << (m >= 4 ? std::string("29.92 inHg (not used by this mode)")
                   : fmt(c.barometerInHg, "#0.00") + " inHg")
        << "\n";
    out << pad("  Temperature", kLabel) << fmt(c.temperatureF, "##0.0") << " deg F\n";
    if (humidity) out << pad("  Relative humidity", kLabel) << fmt(*humidity, "##0.0") << " %\n";
    // 49 matches the SAE dew point printed under Rated at. The standard dyno is dry, counted here
    // as 0.
    const double standardDew = sae ? 49 : 0;
    const char* dewNote = "";
    // With humidity 0 the dew point shown is the standard's. For example, SAE with a computed dew
    // point of 40 is below 49 and gets the first note; under the standard dyno, a dew point of 0
    // or more gets the second.
    if (humidity && *humidity == 0)
        dewNote = r.dewPointF < standardDew
                      ? " (humidity 0: the rating standard's, but no more than the air holds)"
                      : " (humidity 0: the rating standard's own)";
    out << pad("  Dew point", kLabel) << fmt(r.dewPointF, "##0.0") << " deg F" << dewNote << "\n";
    // Modes 2 and 3 read an observed barometer, so elevation is not printed as a value.
    if (m == 2 || m == 3)
        out << pad("  Elevation", kLabel) << "not used (observed barometer)\n";
    else
        out << pad(m >= 4 ? "  Altimeter" : "  Elevation", kLabel) << fmt(c.elevationFt, "####0") << " ft\n";
    out << pad("  Rated at", kLabel)
        << (sae ? "SAE (29.6 inHg, 77 deg F, dew point 49)" : "standard dyno (29.92 inHg, 60 deg F, dry)")
        << "\n";
    out << "\n";
    out << pad("Correction factor", kLabel) << fmt(r.correctionFactor, "#0.000") << "\n";
    out << pad("Air density", kLabel) << fmt(r.airDensity, "#0.00000") << " lb/ft3\n";
    out << pad("Station pressure", kLabel) << fmt(r.stationPressureInHg, "#0.00") << " inHg\n";
    out << pad("Vapour pressure", kLabel) << fmt(r.vapourPressureInHg, "#0.000") << " inHg\n";
    out << pad("Pressure altitude", kLabel) << fmt(r.pressureAltitudeFt, "#####0") << " ft\n";
    out << pad("Dry pressure altitude", kLabel) << fmt(r.dryPressureAltitudeFt, "#####0") << " ft\n";
    out << pad("Density altitude", kLabel) << fmt(r.densityAltitudeFt, "#####0") << " ft\n";
    out << pad("Dry density altitude", kLabel) << fmt(r.dryDensityAltitudeFt, "#####0") << " ft\n";
    out << pad("Relative air density", kLabel) << fmt(r.relativeAirDensity, "#0.000") << "\n";
    return kExitOk;
}

} // namespace lw::cli
