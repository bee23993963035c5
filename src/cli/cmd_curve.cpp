// "launchwise curve FILE": a vehicle's power curve as the run sees it, corrected for the weather of the
// vehicle's conditions menu, with its peaks.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/text_io.h"
#include "base/text_number.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "files/vehicle_file.h"
#include "sim/air.h"
#include "sim/power_curve.h"
#include "spec/catalogue.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::cli {

namespace {

using base::fmt;

const char* const kNoPowerCurve =
    "There is no power curve in the Engine Specs menu.  The easiest remedy is to pick 'HP Peak Only' as the "
    "Method of Describing Power Curve in the Engine Specs menu.";

// Pads on the left only and never truncates, so "1234567" at width 6 stays seven characters and
// shifts its column.
std::string right(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// 0 and 1 have their own names, and every other value, negative ones included, prints as the full
// curve.
const char* methodName(int method) {
    switch (method) {
    case 0:
        return "HP Peak Only (torque estimated)";
    case 1:
        return "peak torque and peak HP";
    default:
        return "Specified Full Curve";
    }
}

} // namespace

// The file is parsed directly, without a session or program folder, which is why home is ignored.
int cmdCurve(const std::vector<std::string>& args, const std::string& /*home*/, std::ostream& out,
             std::ostream& err) {
    std::string file;
    CommandParser parser("curve");
    parser.option("FILE", file, "the vehicle file").typeName("");
    parser.setWordsHint("give one vehicle file");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    if (file.empty()) return parser.usageError("give one vehicle file", err);
    const std::filesystem::path path(file);
    const auto bytes = readGivenBytes(file, files::kMaxVehicleFileBytes, err);
    if (!bytes) return kExitRefused;
    // Older formats are converted by the same parser the open screens use.
    files::VehicleFileContent content;
    // Only a Rejected status stops the command; any other status goes on with the parsed content.
    if (files::parseVehicleFile(*bytes, files::FileKind::Vehicle, false, content) ==
        files::ParseStatus::Rejected) {
        err << files::kNotLaunchwiseFileText << "\n";
        return kExitRefused;
    }
    const spec::SpecTable& specs = content.cells;
    const spec::PowerCurveTable& table = content.curve;

    // These steps run in a fixed order. The weather comes from the conditions menu and the rating
    // standard from the engine menu. Evaluating the two gives the correction factor that
    // buildPowerCurve applies, so every printed point is corrected.
    const sim::WeatherConditions conditions = sim::weatherFromConditionsMenu(specs);
    const sim::RatingStandard standard = sim::ratingStandardFromEngineMenu(specs);
    const sim::WeatherResult weather = sim::evaluateWeather(conditions, standard);
    const sim::PowerCurveBuild build = sim::buildPowerCurve(specs, table, weather.correctionFactor);
    if (!build.ok) {
        err << kNoPowerCurve << "\n";
        return kExitRefused;
    }
    const sim::PowerCurve& curve = build.curve;

    out << "Power curve of " << path.filename().string() << "\n";
    out << "Method:      " << methodName(curve.method) << "\n";
    const int mode = conditions.mode;
    // In modes 0, 2 and 4 the moisture field is humidity, and otherwise it is dew point. Modes
    // above 3 print the fixed 29.92 barometer, and modes 2 and 3 print "observed barometer"
    // instead of elevation.
    const bool humidity = mode == 0 || mode == 2 || mode == 4;
    if (mode < 0 || mode > 5)
        out << "Note:        the weather method cell holds " << specs.get(spec::kWeatherMethod)
            << ", not 0 to 5; the fields are read by the method rules as they stand\n";
    out << "Weather:     " << (mode > 3 ? std::string("29.92") : fmt(conditions.barometerInHg, "#0.00"))
        << " inHg, " << fmt(conditions.temperatureF, "##0.0") << " deg F, "
        << (humidity ? fmt(conditions.moisture, "##0.0") + " % humidity"
                     : fmt(conditions.moisture, "##0.0") + " deg F dew point")
        << ", "
        << ((mode == 2 || mode == 3) ? std::string("observed barometer")
                                     : fmt(conditions.elevationFt, "####0") + " ft")
        << "\n";
    out << "Correction:  " << fmt(weather.correctionFactor, "#0.000") << " against the "
        << (standard == sim::RatingStandard::Sae ? "SAE" : "standard dyno") << " rating\n\n";

    out << "   RPM   Torque       HP\n";
    double bestTorque = 0, bestTorqueRpm = 0, bestHp = 0, bestHpRpm = 0;
    for (int i = 0; i <= curve.lastIndex(); ++i) {
        const auto& p = curve.point(i);
        // HP is torque times rpm over 5252, so 400 ft-lb at 5252 rpm gives 400 HP.
        const double hp = p.torque * p.rpm / 5252;
        // The strict > keeps the first of equal peaks. If no point has positive torque, the peak
        // is reported as 0 at 0 rpm.
        if (p.torque > bestTorque) bestTorque = p.torque, bestTorqueRpm = p.rpm;
        if (hp > bestHp) bestHp = hp, bestHpRpm = p.rpm;
        out << right(fmt(p.rpm, "####0"), 6) << right(fmt(p.torque, "####0.0"), 9)
            << right(fmt(hp, "####0.0"), 9) << "\n";
    }
    out << "\n";
    // The rated peaks come from the curve object, while the corrected peaks below come from
    // scanning the printed points.
    out << "Rated peaks:     " << fmt(curve.peakTorque, "####0.0") << " ft-lb at "
        << fmt(curve.rpmAtPeakTorque, "####0") << " RPM, " << fmt(curve.peakHp, "####0.0") << " HP at "
        << fmt(curve.rpmAtPeakHp, "####0") << " RPM\n";
    out << "Corrected peaks: " << fmt(bestTorque, "####0.0") << " ft-lb at " << fmt(bestTorqueRpm, "####0")
        << " RPM, " << fmt(bestHp, "####0.0") << " HP at " << fmt(bestHpRpm, "####0")
        << " RPM (curve points)\n";
    out << "RPM limit:       " << fmt(curve.endRpm, "####0") << " RPM\n";
    // Rows are lettered from A, so row 2 prints as C.
    for (const auto& e : build.tableEdits)
        out << "Note: row " << static_cast<char>('A' + e.row) << " repeats an RPM; the program moves it to "
            << e.text << " RPM when it next calculates.\n";
    return kExitOk;
}

} // namespace lw::cli
