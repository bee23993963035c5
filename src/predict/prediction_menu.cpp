/*
 * Maps the fields of the dial-in and throttle-stop menus onto spec numbers and edits them. Each
 * run column is a block of fields at a fixed base (0, 9 or 20), so a spec number is the base plus
 * the field: Run 2's ET is 20 + 8 = 28. The captions, calculators and column weather follow the
 * weather method in spec 18. The clear, copy and advance moves blank or move whole blocks through
 * get and set on the table.
 */
#include "predict/prediction_menu.h"

#include <array>

#include "base/prompter.h"
#include "base/text_number.h"
#include "spec/catalogue.h"

namespace lw::predict {

int menuOf(PredictionKind kind) {
    return kind == PredictionKind::DialIn ? spec::kMenuDialIn : spec::kMenuThrottleStop;
}

std::string_view kindName(PredictionKind kind) {
    return kind == PredictionKind::DialIn ? "Dial In" : "Throttle Stop";
}

int columnBase(Column column) {
    switch (column) {
    case Column::Run1:
        return 0;
    case Column::Predicted:
        return 9;
    case Column::Run2:
        return 20;
    }
    return 0;
}

// The list specs are each column's wind direction (5, 9 + 5 = 14 and 20 + 5 = 25), the 60 ft
// choice (15) and the weather method (18).
bool isPredictionList(int s) {
    return s == 5 || s == 14 || s == 15 || s == 18 || s == 25;
}

bool throttleStopOnly(int s) {
    return s == specs::kThrottleStop || s == specs::kIndex || (s >= 20 && s <= 28) ||
           s == specs::kStartTime || s == specs::kFactor;
}

// The Predicted block ends at 16, so the result (17) belongs to no column. Spec 30 joins Predicted
// and spec 31 joins Run 1.
std::optional<Column> columnOf(int s) {
    if (s >= 0 && s <= 8) return Column::Run1;
    if ((s >= 9 && s <= 16) || s == specs::kSafetyMargin) return Column::Predicted;
    if (s >= 20 && s <= 28) return Column::Run2;
    if (s == specs::kFactor) return Column::Run1;
    return std::nullopt;
}

bool dewPointMethod(int method) {
    return method == 1 || method == 3 || method == 5;
}

ColumnCaptions columnCaptions(int method) {
    ColumnCaptions c;
    // Methods pair up: 0 and 1 give kind 0, 2 and 3 give kind 1, 4 and 5 give kind 2, and an
    // out-of-range method falls back to kind 0. The odd method of each pair is the dew-point one.
    // For example, method 3 gives "Obs. Baro., \"Hg", "Dew Point, deg F" and "Elevation, feet",
    // with elevation disabled.
    const int kind = method >= 0 && method <= 5 ? method / 2 : 0;
    c.barometer = std::string(kind == 0   ? "Corr. Baro., "
                              : kind == 1 ? "Obs. Baro., "
                                          : "Barometer, ") +
                  "\"Hg";
    c.moisture = dewPointMethod(method) ? "Dew Point, deg F" : "Rel Hum, %";
    c.elevation = kind == 2 ? "Altimeter, feet" : "Elevation, feet";
    c.barometerEnabled = kind != 2;
    c.elevationEnabled = kind != 1;
    return c;
}

std::string predictionHelpText(PredictionKind kind, int s, std::string_view fileText) {
    if (kind == PredictionKind::ThrottleStop && s == specs::kResult)
        return std::string(kThrottleStopResultHelp);
    if (s == specs::kFactor) return std::string(kFactorHelp);
    // Other specs on the throttle-stop form take the file's text unchanged.
    std::string text(fileText);
    if (kind == PredictionKind::DialIn) {
        // The file's references lead to the throttle-stop pages; the dial-in form has its own page.
        const size_t at = text.find("(p @ts-");
        if (at != std::string::npos) {
            // Everything from the first throttle-stop reference on is cut and trailing spaces are
            // trimmed before the dial-in reference is added. Text without such a reference stays
            // whole.
            text.erase(at);
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            text += "  (p @dialin-prediction)";
        }
    }
    return text;
}

int humidityCalculator(PredictionKind kind, Column column, int method) {
    const int base = column == Column::Run1 ? 40 : column == Column::Predicted ? 42 : 44;
    // For example, Dial In, the Predicted column and a relative-humidity method give 42 + 6 + 1 =
    // 49.
    return base + (kind == PredictionKind::DialIn ? 6 : 0) + (dewPointMethod(method) ? 0 : 1);
}

sim::WeatherConditions columnWeather(const spec::SpecTable& t, int menu, Column column) {
    const int b = columnBase(column);
    sim::WeatherConditions w;
    // The four fields are read at the column's base, but the method comes from spec 18, which
    // every column shares.
    w.barometerInHg = t.value(menu, b + specs::kBarometer);
    w.temperatureF = t.value(menu, b + specs::kTemperature);
    w.moisture = t.value(menu, b + specs::kMoisture);
    w.elevationFt = t.value(menu, b + specs::kElevation);
    // A damaged cell reads as a method no list has (-1), never as an out-of-range conversion.
    w.mode = base::wholeNumber(t.value(menu, specs::kWeatherMethod)).value_or(-1);
    return w;
}

std::pair<double, int> columnWind(const spec::SpecTable& t, int menu, Column column) {
    const int b = columnBase(column);
    // The direction is read as a whole number, and -1 when it is not one.
    return {t.value(menu, b + specs::kWindMph),
            base::wholeNumber(t.value(menu, b + specs::kWindDirection)).value_or(-1)};
}

namespace {

void blank(spec::SpecTable& t, int menu, int first, int last) {
    for (int s = first; s <= last; ++s)
        t.set(menu, s, "");
}

} // namespace

void clearEntries(spec::SpecTable& t, int menu, ClearPart part) {
    switch (part) {
    case ClearPart::All:
        blank(t, menu, 0, specs::kCount - 1);
        // Clearing everything also blanks spec 18, so the method is then copied back from the
        // conditions menu's own weather-method spec.
        t.set(menu, specs::kWeatherMethod, t.get(spec::kWeatherMethod));
        break;
    case ClearPart::Run1:
        blank(t, menu, 0, 8);
        break;
    case ClearPart::Run2:
        blank(t, menu, 20, 28);
        break;
    case ClearPart::Predicted:
        blank(t, menu, 9, 16);
        break;
    }
}

void copyEntries(spec::SpecTable& t, int menu, Column from, Column to) {
    const int f = columnBase(from);
    const int d = columnBase(to);
    // Into Predicted, only fields 0 to 5 (weather and wind) are copied, and the source's 60 ft
    // goes into spec 16. The throttle stop and ET are left alone.
    if (to == Column::Predicted) {
        for (int i = 0; i <= specs::kWindDirection; ++i)
            t.set(menu, d + i, t.get(menu, f + i));
        t.set(menu, specs::kPredictedSixtyFt, t.get(menu, f + specs::kSixtyFt));
        return;
    }
    // Any other pair copies all nine fields; for example, Run 2 to Run 1 copies specs 20-28 into
    // 0-8.
    for (int i = 0; i <= specs::kEt; ++i)
        t.set(menu, d + i, t.get(menu, f + i));
}

void advanceEntries(spec::SpecTable& t, int menu, PredictionKind kind, Column from, Column to,
                    const std::string& prediction) {
    const int f = columnBase(from);
    const int d = columnBase(to);
    if (from != Column::Predicted) {
        // Each field is copied before its source is blanked, so the destination gets the old
        // value.
        for (int i = 0; i <= specs::kEt; ++i) {
            t.set(menu, d + i, t.get(menu, f + i));
            t.set(menu, f + i, "");
        }
        return;
    }
    for (int i = 0; i <= specs::kWindDirection; ++i) {
        t.set(menu, d + i, t.get(menu, f + i));
        t.set(menu, f + i, "");
    }
    // The shown prediction, trimmed, becomes the run's throttle stop. The destination's 60 ft and
    // ET are then blanked, whatever they held.
    if (kind == PredictionKind::ThrottleStop) t.set(menu, d + specs::kThrottleStop, base::trim(prediction));
    t.set(menu, d + specs::kSixtyFt, "");
    t.set(menu, d + specs::kEt, "");
}

std::string oneRunMarker(const std::string& factorText) {
    return "@" + base::trim(factorText);
}

// As a round trip, oneRunMarker(" 1.5 ") gives "@1.5" and oneRunFactor("@1.5") gives "1.5". A bare
// "@" gives an empty factor, and a cell that does not start with @ after trimming gives nothing.
std::optional<std::string> oneRunFactor(const std::string& cell) {
    const std::string c = base::trim(cell);
    if (c.empty() || c.front() != '@') return std::nullopt;
    return c.substr(1);
}

std::string clearQuestion(ClearPart part) {
    // Indexed in ClearPart's order, with All first and no suffix.
    static const std::array<const char*, 4> kWhat = {"", " for the Previous Run #1",
                                                     " for the Previous Run #2", " for the Predicted Run"};
    return std::string("Clear our (blank out) all data entries") + kWhat[static_cast<size_t>(part)] + "?" +
           base::kCr + base::kCr +
           "(If you have not saved these entries, answer No now.  Then click on 'File' and 'Save' or 'Save "
           "As' to save these entries.)";
}

std::string columnName(PredictionKind kind, Column column) {
    if (column == Column::Predicted) return "Predicted Run";
    if (kind == PredictionKind::DialIn) return "Previous Run";
    return column == Column::Run1 ? "Previous Run #1" : "Previous Run #2";
}

std::string copyQuestion(PredictionKind kind, Column from, Column to) {
    return "Copy entries from " + columnName(kind, from) + " to " + columnName(kind, to) + "?";
}

std::string advanceWhat(PredictionKind kind, bool all, Column from) {
    // The dial-in text ignores all and from.
    if (kind == PredictionKind::DialIn) return std::string("Predicted Run") + " to Previous Run";
    if (all)
        return std::string("Previous Run #2 to Previous Run #1 and ") + "Predicted Run" + " to Previous Run" +
               " #2";
    if (from == Column::Run2) return "Previous Run #2 to Previous Run #1";
    return std::string("Predicted Run") + " to Previous Run" + " #2";
}

std::string advanceQuestion(const std::string& what) {
    return "Advance (copy) entries from " + what + "?";
}

std::string predictionCaption(PredictionKind kind, const std::string& fileName) {
    return std::string(kindName(kind)) + " Prediction         [ File: " + fileName + " ]";
}

} // namespace lw::predict
