// What the weather screen makes of the station's readings: the three-reading smoothing, the wind's
// direction and kind against the track, the graph history and its file \WethrLog.txt, and the texts the
// screen loads into a conditions column.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lw::weather {

// T, H, S, B, D, V, W: the seven smoothed quantities.
enum Quantity { kTemp, kHumidity, kStationBaro, kCorrBaro, kDewPoint, kVane, kWind, kQuantities };

class Smoother {
public:
    // Takes a raw reading and returns the smoothed one (each the mean of the last three, the first ones
    // counting zeros as the store starts empty). A vane swinging more than 60 degrees over the last three
    // readings is gusting, and the direction used is 340.
    std::array<double, kQuantities> add(const std::array<double, kQuantities>& raw);
    int readings() const { return m_count; }

private:
    std::array<std::array<double, kQuantities>, 3> m_store{};
    int m_count = 0;
};

// Wind direction against north: 360 - ((vane - 10 x northIndex) mod 360), 1..360.
double windDirection(double vaneDeg, int northIndex);

struct WindKind {
    int kind = 0; // 0 head, 1 corner head, 2 side, 3 corner tail, 4 tail
    std::string text;
};
WindKind windKind(double directionDeg, int trackIndex);

// The conditions menus' wind-direction list index for a wind kind (0 none when 3 MPH or less).
int windDirectionIndex(int kind, double windMph);

// Graph interval in seconds for the graph-span preference (outside 0..6 counts as 3).
int graphInterval(int spanIndex);
std::string graphTitle(int value, int spanIndex);

// One point of the graph history: its time (seconds since the epoch) and the nine values (air temp,
// observed baro, humidity, dew point, corrected baro, wind MPH, wind kind, throttle stop, dial in).
struct HistoryPoint {
    int64_t time = 0;
    std::array<float, 9> values{};
};
inline constexpr size_t kHistoryPoints = 121;

// Reads \WethrLog.txt: a date-time line and eight numbers per record, at most 121 records, newest first.
// A missing or unreadable file gives an empty history; a broken record ends the reading.
std::vector<HistoryPoint> readWeatherLog(const std::filesystem::path& programFolder);
// Writes it safely in the same layout. False when it could not be written (the old file stays).
bool writeWeatherLog(const std::filesystem::path& programFolder, const std::vector<HistoryPoint>& history);
// Puts a new point first and drops the oldest beyond 121.
void pushHistory(std::vector<HistoryPoint>& history, const HistoryPoint& point);

// The history value of the wind speed.
inline constexpr int kWindHistoryValue = 5;

// The grid-rounded range of one value over the history (zeros of older points ignored); the wind's lower
// bound 0.3 lower where that stays at or above 0.
struct Range {
    double lower = 0.0;
    double upper = 0.0;
};
Range graphRange(const std::vector<HistoryPoint>& history, int value, double grid);

// The texts the load buttons write into a weather column, at offsets 0..5 from its barometer: (offset,
// text) pairs. weatherMethod is the column's method 0..5.
struct ColumnText {
    int offset;
    std::string text;
};
std::vector<ColumnText> columnTexts(int weatherMethod, double temp, double humidity, double stationBaro,
                                    double corrBaro, double dewPoint, double windMph, int windKindValue);

} // namespace lw::weather
