/*
 * Smooths and interprets the weather station's readings, keeps the weather history newest first
 * and stores it as text, and works out the graph range and the column texts. A history point is
 * one local-time line and eight value lines in WethrLog.txt. readWeatherLog and writeWeatherLog
 * share that layout, and pushHistory keeps the list at kHistoryPoints.
 */
#include "weather/readings.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "base/os.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "sim/air.h"

namespace lw::weather {

std::array<double, kQuantities> Smoother::add(const std::array<double, kQuantities>& raw) {
    m_store[0] = m_store[1];
    m_store[1] = m_store[2];
    m_store[2] = raw;
    if (m_count < 100) ++m_count;
    std::array<double, kQuantities> out{};
    for (int q = 0; q < kQuantities; ++q)
        out[static_cast<size_t>(q)] = 0.33333 * (m_store[0][q] + m_store[1][q] + m_store[2][q]);
    // A vane that swung more than 60 degrees in total over the three readings is not averaged; the
    // direction shows 340 instead.
    if (std::fabs(m_store[2][kVane] - m_store[1][kVane]) + std::fabs(m_store[1][kVane] - m_store[0][kVane]) >
        60)
        out[kVane] = 340.0;
    return out;
}

double windDirection(double vane, int northIndex) {
    // Vane 90 with north index 3 gives m = 60 and a direction of 300; m = 0 gives 360, so results
    // lie above 0 and up to 360.
    double m = std::fmod(vane - 10.0 * northIndex, 360.0);
    if (m < 0) m += 360.0;
    return 360.0 - m;
}

WindKind windKind(double direction, int trackIndex) {
    static const struct {
        double below;
        int kind;
    } kTable[] = {{23, 0}, {67, 1}, {113, 2}, {157, 3}, {203, 4}, {247, 3}, {293, 2}, {337, 1}, {361, 0}};
    static const char* const kText[] = {"Head Wind", "Corner Head Wind", "Side Wind", "Corner Tail Wind",
                                        "Tail Wind"};
    // The difference from the track's heading is not wrapped, but the table is symmetric about
    // 180: direction 300 on track 4 gives 210, a corner tail wind.
    const double a = std::fabs(direction - 22.5 * trackIndex);
    for (const auto& row : kTable)
        if (a < row.below) return {row.kind, kText[row.kind]};
    return {0, kText[0]};
}

int windDirectionIndex(int kind, double windMph) {
    // Winds of 3 MPH or less show index 0 whatever their kind.
    if (windMph <= 3.0) return 0;
    static const int kIndex[] = {1, 4, 3, 5, 2};
    return kind >= 0 && kind <= 4 ? kIndex[kind] : 0;
}

int graphInterval(int g) {
    // Span 0 gives 2 and 6 gives 128; anything out of range falls back to 3, that is 16.
    if (g < 0 || g > 6) g = 3;
    return 1 << (g + 1);
}

std::string graphTitle(int value, int spanIndex) {
    static const char* const kNames[] = {"Air Temp", "Obs Baro", "Rel Hum",       "Dew Point", "Corr Baro",
                                         "Wind MPH", "Wind Dir", "Throttle Stop", "Dial In"};
    // Span 3 shows 32 minutes.
    const int minutes = 2 * graphInterval(spanIndex);
    return std::string(kNames[std::clamp(value, 0, 8)]) + " (" +
           base::fmt(static_cast<double>(minutes), "####0") + " minutes shown)";
}

namespace {

std::string timeText(int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    base::localTime(tt, tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "#%Y-%m-%d %H:%M:%S#", &tm);
    return buf;
}

std::optional<int64_t> parseTime(std::string s) {
    s = base::trim(s);
    if (s.size() >= 2 && s.front() == '#' && s.back() == '#') s = s.substr(1, s.size() - 2);
    std::tm tm{};
    std::istringstream in(s);
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return std::nullopt;
    // -1 lets mktime decide whether daylight saving time applied.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(t);
}

} // namespace

std::vector<HistoryPoint> readWeatherLog(const std::filesystem::path& folder) {
    std::vector<HistoryPoint> h;
    std::ifstream in(folder / "WethrLog.txt", std::ios::binary);
    if (!in) return h;
    std::string line;
    auto next = [&in, &line] {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    // Reading stops at the point limit, at the first line that is not a time, or at a record cut
    // short, which is dropped.
    while (h.size() < kHistoryPoints && next()) {
        const auto t = parseTime(line);
        if (!t) break;
        HistoryPoint p;
        p.time = *t;
        bool whole = true;
        for (size_t v = 0; v < 8 && whole; ++v) {
            whole = next();
            if (whole) {
                const double x = base::val(line);
                // A non-finite or huge value reads as 0, so the float conversion cannot overflow.
                p.values[v] = std::isfinite(x) && std::fabs(x) < 1e30 ? static_cast<float>(x) : 0.0f;
            }
        }
        if (!whole) break;
        h.push_back(p);
    }
    return h;
}

bool writeWeatherLog(const std::filesystem::path& folder, const std::vector<HistoryPoint>& history) {
    std::string out;
    for (const auto& p : history) {
        out += timeText(p.time) + "\r\n";
        for (size_t v = 0; v < 8; ++v)
            out += base::plain(p.values[v]) + "\r\n";
    }
    return base::writeFileAtomic(folder / "WethrLog.txt", out);
}

void pushHistory(std::vector<HistoryPoint>& history, const HistoryPoint& point) {
    // Index 0 is always the newest point.
    history.insert(history.begin(), point);
    if (history.size() > kHistoryPoints) history.resize(kHistoryPoints);
}

Range graphRange(const std::vector<HistoryPoint>& history, int value, double g) {
    Range r;
    bool any = false;
    for (size_t i = 0; i < history.size(); ++i) {
        const double x = history[i].values[static_cast<size_t>(value)];
        // Zeros past the newest point count as gaps, not readings.
        if (i > 0 && x == 0.0) continue;
        if (!any || x < r.lower) r.lower = x;
        if (!any || x > r.upper) r.upper = x;
        any = true;
    }
    const double half = g / 2.0;
    // Bounds widen by half a step and snap to its multiples: with g = 2, readings 60.3 to 64.8
    // give 59 to 66.
    const auto snap = [half](double x) { return half * base::Int(0.5 + x / half); };
    r.lower = snap(r.lower - half);
    r.upper = snap(r.upper + half);
    if (r.lower < 0) r.lower = 0;
    // The wind graph reaches a little lower, clear of its frame; never below calm, as no wind is negative.
    if (value == kWindHistoryValue) r.lower = std::max(0.0, r.lower - 0.3);
    if (r.lower >= r.upper + g) r.upper = r.lower + g;
    if (r.upper <= r.lower) r.upper = r.lower + g; // a range of no height can't be drawn
    return r;
}

std::vector<ColumnText> columnTexts(int method, double temp, double humidity, double stationBaro,
                                    double corrBaro, double dewPoint, double windMph, int kind) {
    std::vector<ColumnText> out;
    // Methods 0 and 1 show the corrected barometer, 2 and 3 the station barometer, and higher
    // methods the pressure altitude in column 3.
    if (method <= 1)
        out.push_back({0, base::fmt(corrBaro, ".00")});
    else if (method <= 3)
        out.push_back({0, base::fmt(stationBaro, ".00")});
    else
        out.push_back({3, base::fmt(sim::pressureAltitude(stationBaro), "0")});
    out.push_back({1, base::fmt(temp, ".0")});
    // Odd methods show the dew point instead of the humidity.
    out.push_back({2, method % 2 == 1 ? base::fmt(dewPoint, ".0") : base::fmt(humidity, ".0")});
    out.push_back({4, base::fmt(windMph, ".0")});
    out.push_back({5, std::to_string(windDirectionIndex(kind, windMph))});
    return out;
}

} // namespace lw::weather
