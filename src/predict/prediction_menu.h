// The dial-in and throttle-stop menus as the prediction screen edits them: which spec sits in which
// column, the captions that follow the weather method, the clear, copy and advance moves, the one-run
// factor kept in the result cell, and the weather and wind a column hands to a run. Pure functions over
// the spec table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sim/air.h"
#include "spec/spec_table.h"

namespace lw::predict {

enum class PredictionKind { DialIn = 1, ThrottleStop = 2 };

int menuOf(PredictionKind kind);                // 9 Dial In, 8 Throttle Stop
std::string_view kindName(PredictionKind kind); // "Dial In", "Throttle Stop"

// The run-column selector: which column's weather and wind a run takes.
enum class Column { Run1 = 1, Predicted = 2, Run2 = 3 };
// First spec of a column's block (barometer, temperature, moisture, elevation, wind MPH, wind direction,
// throttle stop, 60 ft, ET): 0, 9 or 20.
int columnBase(Column column);

namespace specs {
inline constexpr int kBarometer = 0;
inline constexpr int kTemperature = 1;
inline constexpr int kMoisture = 2;
inline constexpr int kElevation = 3;
inline constexpr int kWindMph = 4;
inline constexpr int kWindDirection = 5;
inline constexpr int kThrottleStop = 6;
inline constexpr int kSixtyFt = 7;
inline constexpr int kEt = 8;
inline constexpr int kSixtyFtChoice = 15;
inline constexpr int kPredictedSixtyFt = 16;
inline constexpr int kResult = 17;
inline constexpr int kWeatherMethod = 18;
inline constexpr int kIndex = 19;
inline constexpr int kStartTime = 29;
inline constexpr int kSafetyMargin = 30;
inline constexpr int kFactor = 31;
inline constexpr int kCount = 32; // specs 0..31 are the screen's
} // namespace specs

// The list specs of both menus.
bool isPredictionList(int spec);
// Specs the throttle-stop form shows and the dial-in form hides (Run 2, its throttle stop, the index, the
// start time and the factor).
bool throttleStopOnly(int spec);
// The column a spec belongs to; nothing for the general specs (18, 19, 29) and the result.
std::optional<Column> columnOf(int spec);

// ---- Captions ----

struct ColumnCaptions {
    std::string barometer; // "Corr. Baro., \"Hg" ...
    std::string moisture;  // "Rel Hum, %" or "Dew Point, deg F"
    std::string elevation; // "Elevation, feet" or "Altimeter, feet"
    bool barometerEnabled = true;
    bool elevationEnabled = true;
};
ColumnCaptions columnCaptions(int weatherMethod);
bool dewPointMethod(int weatherMethod);

// The help text a spec shows on the screen, from the menu-8 help file's text. The dial-in form points the
// manual references of the throttle-stop pages at the dial-in page instead.
std::string predictionHelpText(PredictionKind kind, int spec, std::string_view fileText);
inline constexpr std::string_view kThrottleStopResultHelp =
    "The Throttle Stop setting which will produce your desired ET (the Index you've entered) for the "
    "weather conditions of the Predicted run.  See Example 4.4 in the manual (p @ts-example for details).  "
    "(p @ts-prediction)";
inline constexpr std::string_view kFactorHelp =
    "Enter the Adjustment Factor from a previous set of 2 Throttle Stop runs which had at least a .3 second "
    "difference due to throttle stop setting.";
inline constexpr float kFactorMinimum = 0.1f;
inline constexpr float kFactorMaximum = 100.0f;

// The calculator beside a column's humidity field: 40, 42 or 44 (Run 1, Predicted, Run 2), plus 6 for
// Dial In, plus 1 for a relative-humidity method.
int humidityCalculator(PredictionKind kind, Column column, int weatherMethod);

// ---- Columns as run inputs ----

// The weather a run in this column evaluates: the column's four weather fields read with the method of
// spec 18.
sim::WeatherConditions columnWeather(const spec::SpecTable& table, int menu, Column column);
// The column's wind: MPH and the direction list index.
std::pair<double, int> columnWind(const spec::SpecTable& table, int menu, Column column);

// ---- Clear, copy and advance ----

enum class ClearPart { All, Run1, Run2, Predicted };
// Blanks the part's specs (0-31, 0-8, 20-28, 9-16); clearing everything sets the weather method back to
// the conditions menu's.
void clearEntries(spec::SpecTable& table, int menu, ClearPart part);
// A run to a run copies its nine specs; a run to the Predicted column copies weather, wind and the 60 ft.
void copyEntries(spec::SpecTable& table, int menu, Column from, Column to);
// Run 2 into Run 1 moves the nine specs and blanks Run 2. The Predicted column into a run moves weather
// and wind, puts the shown prediction into that run's throttle stop (throttle stop only), blanks its
// 60 ft and ET and blanks the Predicted weather and wind.
void advanceEntries(spec::SpecTable& table, int menu, PredictionKind kind, Column from, Column to,
                    const std::string& prediction);

// ---- The throttle-stop one-run mode ----

// Stored in the result cell when the fields are stored in one-run mode: "@" and the factor.
std::string oneRunMarker(const std::string& factorText);
// The factor text when the result cell holds the one-run marker.
std::optional<std::string> oneRunFactor(const std::string& resultCell);

// ---- Confirmation texts ----

std::string clearQuestion(ClearPart part);
std::string columnName(PredictionKind kind, Column column); // "Previous Run #1", "Previous Run", ...
std::string copyQuestion(PredictionKind kind, Column from, Column to);
// what: "Previous Run #2 to Previous Run #1", ... (advanceWhat)
std::string advanceWhat(PredictionKind kind, bool all, Column from);
std::string advanceQuestion(const std::string& what);
inline constexpr std::string_view kClearTitle = "Clear Out Data";
inline constexpr std::string_view kCopyTitle = "Copy Entries";
inline constexpr std::string_view kAdvanceTitle = "Advance Entries";
inline constexpr std::string_view kNameBlankMessage =
    "Current Name is blank.  Use 'Save As' to give these specs a name.";

// The screen's caption: kind, " Prediction         [ File: ", file name, " ]".
std::string predictionCaption(PredictionKind kind, const std::string& fileName);

} // namespace lw::predict
