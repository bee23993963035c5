/*
 * Checks the wind and readings helpers against hand-built inputs. Synthetic sample blocks run
 * through findPulses, revolutions, windMph and windLabel, and a Smoother is fed raw quantity
 * arrays. Further tests cover the vane-to-direction and wind-kind tables, graph spans and ranges
 * over history points, and the weather log written, read back and damaged on disk. The last checks
 * the column texts that each display method shows.
 */
#include "weather/anemometer.h"
#include "weather/readings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/text_io.h"
#include "support/test_support.h"

namespace lw::weather {
namespace {

// A block in the shape each method looks for: the desktop one sees drops to 0 from 255, the laptop one a
// fall and a later rise, the look-for-zero one pulses of signal between stretches of 0.
std::vector<uint8_t> laptopBlock(int fallAt, int riseAt) {
    // Samples fallAt+1 through riseAt become 0 and the rest stay 255. laptopBlock(100, 225) drops
    // at 101 and comes back at 226. A fallAt of -1 makes the block start at 0, so its first edge
    // is a rise.
    std::vector<uint8_t> b(512, 255);
    for (int i = fallAt + 1; i <= riseAt; ++i)
        b[static_cast<size_t>(i)] = 0;
    return b;
}
std::vector<uint8_t> zeroBlock(std::vector<std::pair<int, int>> pulses) {
    // Each pulse fills [from, to) with 200 over a block of 0, so {10, 50} ends its pulse at sample
    // 50 and {260, 300} at 300, 250 samples later.
    std::vector<uint8_t> b(512, 0);
    for (auto [from, to] : pulses)
        for (int i = from; i < to; ++i)
            b[static_cast<size_t>(i)] = 200;
    return b;
}

// The figure shrinks as the pulses spread: 250 samples apart give 120, 100 give 300, and the
// laptop's 125-sample fall-to-rise gives 240. The wind is the figure times 0.0472, so 120 gives
// 5.664. A c3 of 1.5 multiplies that wind, while a c3 of 0 or 5 leaves it unscaled.
TEST(Anemometer, GeneratedBlocksGiveThePredictedWind) {
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        PulseMethod method;
        double c3;
        double figure;
        double mph;
        const char* label; // unsmoothed
    };
    const Case cases[] = {
        {"pulses 250 samples apart", pulseBlock({100, 350}), PulseMethod::Desktop, 0, 120, 5.664, "5.7"},
        {"the calibration factor scales", pulseBlock({100, 350}), PulseMethod::Desktop, 1.5, 120, 8.496,
         "8.5"},
        {"a factor of 5 is ignored", pulseBlock({100, 350}), PulseMethod::Desktop, 5, 120, 5.664, "5.7"},
        {"pulses 100 samples apart", pulseBlock({20, 120, 220}), PulseMethod::Desktop, 0, 300, 14.16, "14.2"},
        {"one pulse only", pulseBlock({300}), PulseMethod::Desktop, 0, 1, 0, "1.0"},
        {"no pulse", pulseBlock({}), PulseMethod::Desktop, 0, 0, 0, "0.0"},
        {"silence", std::vector<uint8_t>(512, 128), PulseMethod::Desktop, 0, 0, 0, "0.0"},
        {"a short block reads as far as it goes", pulseBlock({100, 350}, 200), PulseMethod::Desktop, 0, 1, 0,
         "1.0"},
        {"laptop: fall then rise", laptopBlock(100, 225), PulseMethod::Laptop, 0, 240, 11.328, "11.3"},
        {"laptop: rise before fall", laptopBlock(-1, 225), PulseMethod::Laptop, 0, 1, 0, "1.0"},
        {"look for zero: two pulse ends", zeroBlock({{10, 50}, {260, 300}}), PulseMethod::LookForZero, 0, 120,
         5.664, "5.7"},
        {"look for zero: one pulse end", zeroBlock({{10, 50}}), PulseMethod::LookForZero, 0, 1, 0, "1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double fig = revolutions(findPulses(c.block, c.method));
        EXPECT_NEAR(fig, c.figure, 1e-9);
        const double w = windMph(fig, c.c3);
        EXPECT_NEAR(w, c.mph, 1e-9);
        // A figure of 1, from one pulse or one usable edge, gives a wind of 0 but the label 1.0,
        // so the label is not always the wind rounded.
        EXPECT_EQ(windLabel(fig, w), c.label);
    }
}

// The temperature out is the last three raw inputs summed and scaled by 0.33333; 60, 63 and 66 sum
// to 189.
TEST(WeatherReadings, SmoothingAndGusts) {
    Smoother s;
    auto raw = [](double t, double v) {
        std::array<double, kQuantities> r{};
        r[kTemp] = t, r[kVane] = v;
        return r;
    };
    s.add(raw(60, 350));
    s.add(raw(63, 0));
    const auto out = s.add(raw(66, 350));
    EXPECT_NEAR(out[kTemp], 0.33333 * 189, 1e-9);
    EXPECT_EQ(out[kVane], 340.0); // 350, 0, 350 swings by 700
    const auto calm = s.add(raw(66, 340));
    EXPECT_EQ(calm[kVane], 340.0); // 0, 350, 340 still swings
    s.add(raw(66, 345));
    // The last three vane readings are now 340, 345 and 350, a small swing, so the vane is
    // averaged like the temperature: 1035 times 0.33333.
    EXPECT_NEAR(s.add(raw(66, 350))[kVane], 0.33333 * 1035, 1e-9);
}

// windDirection turns the vane reading around, 90 to 270 and 315 to 45, and reports 0 as 360. The
// track then changes which kind the same direction is, so 180 is a tail wind at track 0 and a head
// wind at track 8.
TEST(WeatherReadings, DirectionAndKindTable) {
    struct Case {
        double vane;
        int north, track;
        double direction;
        int kind;
        const char* text;
    };
    const Case cases[] = {
        {90, 0, 0, 270, 2, "Side Wind"},         {0, 0, 0, 360, 0, "Head Wind"},
        {180, 0, 0, 180, 4, "Tail Wind"},        {180, 0, 8, 180, 0, "Head Wind"},
        {100, 1, 0, 270, 2, "Side Wind"},        {315, 0, 0, 45, 1, "Corner Head Wind"},
        {225, 0, 0, 135, 3, "Corner Tail Wind"}, {30, 0, 4, 330, 3, "Corner Tail Wind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vane);
        const double d = windDirection(c.vane, c.north);
        EXPECT_EQ(d, c.direction);
        const WindKind k = windKind(d, c.track);
        EXPECT_EQ(k.kind, c.kind);
        EXPECT_EQ(k.text, c.text);
    }
    EXPECT_EQ(windDirectionIndex(2, 3.0), 0); // 3 MPH or less loads no direction
    EXPECT_EQ(windDirectionIndex(2, 3.1), 3);
    EXPECT_EQ(windDirectionIndex(4, 10), 2);
}

TEST(WeatherReadings, GraphSpanAndRanges) {
    EXPECT_EQ(graphInterval(3), 16);
    EXPECT_EQ(graphInterval(9), 16);
    EXPECT_EQ(graphInterval(0), 2);
    EXPECT_EQ(graphTitle(0, 3), "Air Temp (32 minutes shown)");
    EXPECT_EQ(graphTitle(8, 6), "Dial In (256 minutes shown)");
    std::vector<HistoryPoint> h;
    HistoryPoint p;
    p.values[1] = 29.31f;
    pushHistory(h, p);
    p.values[1] = 0.0f; // no data in an older point
    h.push_back(p);
    p.values[1] = 28.2f;
    h.push_back(p);
    // The zero in the older point is skipped, so 29.31 and 28.2 alone set the range, which with a
    // step of 1.0 widens to 27.5 and 30.0.
    const Range r = graphRange(h, 1, 1.0);
    EXPECT_DOUBLE_EQ(r.lower, 27.5);
    EXPECT_DOUBLE_EQ(r.upper, 30.0);
    HistoryPoint zero;
    const Range z = graphRange({zero}, 5, 10.0); // a new zero counts, and the range never goes negative
    EXPECT_DOUBLE_EQ(z.lower, 0.0);
    EXPECT_DOUBLE_EQ(z.upper, 5.0);
    // The wind graph reaches 0.3 lower than its grid, clear of its frame, but a calm stays its floor.
    std::vector<HistoryPoint> wind(3);
    for (size_t i = 0; i < wind.size(); ++i)
        wind[i].values[kWindHistoryValue] = static_cast<float>(2 + 3 * i);
    // At 2 to 8 MPH the floor is 0, and the 0.3 drop is not taken below it.
    EXPECT_DOUBLE_EQ(graphRange(wind, kWindHistoryValue, 10.0).lower, 0.0);
    for (auto& w : wind)
        w.values[0] = w.values[kWindHistoryValue] += 15.0f; // the same figures as a temperature
    // With a step of 10 the grid floor for these figures is 10, and the wind index alone reaches
    // 0.3 below it.
    EXPECT_DOUBLE_EQ(graphRange(wind, kWindHistoryValue, 10.0).lower, 9.7); // 17 to 23 MPH
    EXPECT_DOUBLE_EQ(graphRange(wind, 0, 10.0).lower, 10.0) << "only the wind reaches lower";
    // pushHistory trims the list to kHistoryPoints however far past the limit the pushes go.
    for (int i = 0; i < 130; ++i)
        pushHistory(h, p);
    EXPECT_EQ(h.size(), kHistoryPoints);
}

// Records are 16 seconds apart, newest first. After the round trip the times and all nine float
// values compare exactly equal.
TEST(WeatherReadings, WeatherLogRoundTripAndDamage) {
    test::TempDir dir;
    EXPECT_TRUE(readWeatherLog(dir.path()).empty());
    std::vector<HistoryPoint> h(3);
    for (size_t i = 0; i < h.size(); ++i) {
        h[i].time = 1800000000 - 16 * static_cast<int64_t>(i);
        h[i].values = {70.5f, 29.12f, 45, 48.2f, 29.92f, 5.5f, 2, 8.123f, 0};
    }
    ASSERT_TRUE(writeWeatherLog(dir.path(), h));
    const auto back = readWeatherLog(dir.path());
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].time, h[2].time);
    EXPECT_EQ(back[1].values, h[1].values);
    // A record cut short ends the reading; the whole ones before it stay.
    std::string text = base::readBytes(dir.path() / "WethrLog.txt").value_or("");
    text.resize(text.size() - 12);
    ASSERT_TRUE(base::writeFileAtomic(dir.path() / "WethrLog.txt", text));
    EXPECT_EQ(readWeatherLog(dir.path()).size(), 2u);
    // A first line that is not a date gives no records at all, not a partial list.
    ASSERT_TRUE(base::writeFileAtomic(dir.path() / "WethrLog.txt", "not a date\r\n1\r\n"));
    EXPECT_TRUE(readWeatherLog(dir.path()).empty());
}

TEST(WeatherReadings, ColumnTextsByMethod) {
    using V = std::vector<std::pair<int, std::string>>;
    auto pairs = [](const std::vector<ColumnText>& t) {
        V v;
        for (const auto& c : t)
            v.emplace_back(c.offset, c.text);
        return v;
    };
    // The first argument after the method is column 1 and the second is column 2, rounded to 45.3.
    // Method 0 shows the fourth argument at offset 0, while method 3 shows the third there with
    // two decimals (29.10) and the fifth at offset 2. Offset 5 gives 2 at 5.5 MPH and 0 at 2.0,
    // matching windDirectionIndex with 4.
    EXPECT_EQ(pairs(columnTexts(0, 70.44, 45.26, 29.1, 29.92, 48.2, 5.5, 4)),
              (V{{0, "29.92"}, {1, "70.4"}, {2, "45.3"}, {4, "5.5"}, {5, "2"}}));
    EXPECT_EQ(pairs(columnTexts(3, 70.44, 45.26, 29.1, 29.92, 48.2, 2.0, 4)),
              (V{{0, "29.10"}, {1, "70.4"}, {2, "48.2"}, {4, "2.0"}, {5, "0"}}));
    // Method 5 leads with offset 3 instead of 0.
    const V alt = pairs(columnTexts(5, 70.44, 45.26, 29.92, 29.92, 48.2, 2.0, 4));
    EXPECT_EQ(alt[0].first, 3);
    EXPECT_NEAR(std::stod(alt[0].second), 0, 20); // standard pressure: near zero pressure altitude
}

} // namespace
} // namespace lw::weather
