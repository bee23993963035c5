#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "sim/air.h"
#include "spec/spec_table.h"
#include "support/test_support.h"

using namespace lw::sim;

namespace {

WeatherConditions cond(int mode, double baro, double temp, double moisture, double elev) {
    WeatherConditions c;
    c.mode = mode;
    c.barometerInHg = baro;
    c.temperatureF = temp;
    c.moisture = moisture;
    c.elevationFt = elev;
    return c;
}

} // namespace

// Expected figures come from the formulas evaluated independently (double precision).
TEST(Weather, EvaluationCases) {
    struct Case {
        const char* name;
        WeatherConditions c;
        RatingStandard standard;
        double cf, density, station, vapour, dew, pa, dpa, da, dda;
    } cases[] = {
        {"dyno standard itself", cond(1, 29.92, 60, 0, 0), RatingStandard::StandardDyno, 1.0, 0.0762757677,
         29.92, 0.0365, 0, 0, 33.3928412, 100.5170176, 126.4369320},
        {"corrected barometer at 1000 ft, 40 % humidity", cond(0, 29.92, 60, 40, 1000),
         RatingStandard::StandardDyno, 0.9508855728, 0.0733746059, 28.8497053700, 0.2142589294, 36.6,
         999.8935756, 1205.3429108, 1418.1264842, 1575.0932282},
        {"observed barometer ignores the elevation", cond(2, 29.92, 60, 40, 1000),
         RatingStandard::StandardDyno, 0.9930046848, 0.0761043923, 29.92, 0.2142589294, 36.6, 0, 196.7201968,
         177.2745422, 329.9059932},
        {"altimeter mode ignores the barometer, not the elevation", cond(4, 28.5, 60, 40, 1000),
         RatingStandard::StandardDyno, 0.9508855728, 0.0733746059, 28.8497053700, 0.2142589294, 36.6,
         999.8935756, 1205.3429108, 1418.1264842, 1575.0932282},
        {"SAE standard itself", cond(1, 29.6, 77, 49, 0), RatingStandard::Sae, 1.0, 0.0727806184, 29.6,
         0.3472834924, 49, 294.4315631, 618.2933344, 1692.7947579, 1940.9552708},
        {"SAE rating on a 29.92 day", cond(1, 29.92, 77, 49, 0), RatingStandard::Sae, 1.0128644463,
         0.0735709409, 29.92, 0.3472834924, 49, 0, 319.7108336, 1327.7124671, 1573.8235866},
        {"humidity 0 keeps the SAE dew point", cond(0, 29.92, 77, 0, 0), RatingStandard::Sae, 1.0128644463,
         0.0735709409, 29.92, 0.3472834924, 49, 0, 319.7108336, 1327.7124671, 1573.8235866},
        {"hot, high and humid", cond(1, 29.2, 85, 60, 1500), RatingStandard::StandardDyno, 0.8662574312,
         0.0667699721, 27.6344733519, 0.520340528, 60, 2189.6317971, 2717.8114209, 4573.4775125,
         4965.4891089},
        {"absurd barometer floors the factor", cond(1, 2, 60, 0, 0), RatingStandard::StandardDyno, 0.1,
         0.0050658105, 2, 0.0365, 0, 57877.2802653, 58049.1326164, 68553.1186847, 68760.3160248},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const WeatherResult r = evaluateWeather(k.c, k.standard);
        EXPECT_NEAR(r.correctionFactor, k.cf, 1e-9);
        EXPECT_NEAR(r.airDensity, k.density, 1e-9);
        EXPECT_NEAR(r.stationPressureInHg, k.station, 1e-9);
        EXPECT_NEAR(r.vapourPressureInHg, k.vapour, 1e-9);
        EXPECT_NEAR(r.dewPointF, k.dew, 1e-9);
        EXPECT_NEAR(r.pressureAltitudeFt, k.pa, 1e-6);
        EXPECT_NEAR(r.dryPressureAltitudeFt, k.dpa, 1e-6);
        EXPECT_NEAR(r.densityAltitudeFt, k.da, 1e-6);
        EXPECT_NEAR(r.dryDensityAltitudeFt, k.dda, 1e-6);
        EXPECT_FALSE(r.temperatureClamped);
    }
}

TEST(Weather, WorkedFiguresAsARacerReadsThem) {
    const auto dyno = evaluateWeather(cond(1, 29.92, 60, 0, 0), RatingStandard::StandardDyno);
    EXPECT_NEAR(dyno.airDensity, 0.07628, 0.000005);
    EXPECT_EQ(std::lround(dyno.densityAltitudeFt), 101);
    EXPECT_EQ(std::lround(dyno.dryDensityAltitudeFt), 126);
    EXPECT_NEAR(stationPressure(29.92, 1000), 28.85, 0.005);
}

TEST(Weather, RelativeAirDensityFollowsThePreference) {
    struct Case {
        int preference;
        double hot, dyno;
    } cases[] = {{kRelDensityStationPressure, 0.8812445508, 1.0},
                 {7, 0.8812445508, 1.0},
                 {kRelDensityDryPressure, 0.8646512454, 0.9987800802},
                 {kRelDensityCorrectionForm, 0.8649859607, 0.9985653743}};
    for (const auto& c : cases) {
        EXPECT_NEAR(evaluateWeather(cond(1, 29.2, 85, 60, 1500), RatingStandard::StandardDyno, c.preference)
                        .relativeAirDensity,
                    c.hot, 1e-9)
            << c.preference;
        // The rating standard does not enter the relative density.
        EXPECT_NEAR(
            evaluateWeather(cond(1, 29.92, 60, 0, 0), RatingStandard::Sae, c.preference).relativeAirDensity,
            c.dyno, 1e-9)
            << c.preference;
    }
}

TEST(Weather, TemperatureAtOrBelowAbsoluteZeroStaysFinite) {
    for (double t : {-460.0, -500.0, -1e9, std::nan("")}) {
        SCOPED_TRACE(t);
        for (int pref : {0, 1, 2}) {
            const auto r = evaluateWeather(cond(0, 29.92, t, 50, 1000), RatingStandard::StandardDyno, pref);
            EXPECT_TRUE(r.temperatureClamped);
            for (double v : {r.correctionFactor, r.airDensity, r.stationPressureInHg, r.vapourPressureInHg,
                             r.pressureAltitudeFt, r.dryPressureAltitudeFt, r.densityAltitudeFt,
                             r.dryDensityAltitudeFt, r.relativeAirDensity})
                EXPECT_TRUE(std::isfinite(v));
            EXPECT_GE(r.correctionFactor, 0.1);
        }
    }
    EXPECT_FALSE(
        evaluateWeather(cond(1, 29.92, -458, 0, 0), RatingStandard::StandardDyno).temperatureClamped);
}

TEST(Weather, AbsurdPressuresStayFinite) {
    // Negative station pressure (a barometer far too low for the elevation) and a dew point whose vapour
    // pressure equals the total pressure.
    for (const auto& c : {cond(1, -20.027, 60, 0, 0), cond(1, 0.2, 60, 0, 30000), cond(1, 0.0365, 60, 0, 0),
                          cond(1, 0, 60, 0, 0)}) {
        const auto r = evaluateWeather(c, RatingStandard::StandardDyno);
        for (double v : {r.correctionFactor, r.airDensity, r.pressureAltitudeFt, r.dryPressureAltitudeFt,
                         r.densityAltitudeFt, r.dryDensityAltitudeFt})
            EXPECT_TRUE(std::isfinite(v)) << c.barometerInHg;
        EXPECT_EQ(r.correctionFactor, 0.1);
    }
    // No pressure: the density falls back to the rating standard's.
    EXPECT_NEAR(evaluateWeather(cond(1, 0, 60, 0, 0), RatingStandard::StandardDyno).airDensity, 0.0762757677,
                1e-9);
}

TEST(Weather, DewPointFromHumidity) {
    struct Case {
        double t, rh, dew;
    } cases[] = {{60, 100, 59.4}, {77, 100, 77.3}, {77, 50, 56.6}, {60, 40, 36.6}};
    for (const auto& c : cases) {
        const auto d = dewPointFromHumidity(c.t, c.rh);
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(*d, c.dew, 1e-9) << c.t << " " << c.rh;
    }
    EXPECT_FALSE(dewPointFromHumidity(60, 0).has_value());
    EXPECT_FALSE(dewPointFromHumidity(60, -5).has_value());
    EXPECT_FALSE(dewPointFromHumidity(5000, 50).has_value()); // saturation pressure underflows to 0
}

TEST(Weather, HumidityFromDewPoint) {
    struct Case {
        double t, dew, rh;
    } cases[] = {{60, 70, 100}, {77, 77.3, 98.8757354776}, {77, 56.6, 50.7740263263}, {60, 50, 67.3740589301},
                 {0, 0, 0},     {77, 49, 37.4124404510}};
    for (const auto& c : cases)
        EXPECT_NEAR(humidityFromDewPoint(c.t, c.dew), c.rh, 1e-8) << c.t << " " << c.dew;
    EXPECT_EQ(humidityFromDewPoint(-2000, 10), 100);
    // Beyond the dew points the search spans, the humidity is the dew point's vapour over saturation.
    EXPECT_NEAR(humidityFromDewPoint(60, -150), 0, 0.001);
    EXPECT_NEAR(humidityFromDewPoint(30, -56.7), 1, 0.05);
}

TEST(Weather, ReadsTheConditionsMenuAndRatingStandard) {
    lw::spec::SpecTable t;
    t.set(lw::spec::kMenuConditions, 0, "2");
    t.set(lw::spec::kMenuConditions, 1, "29.5");
    t.set(lw::spec::kMenuConditions, 2, "72");
    t.set(lw::spec::kMenuConditions, 3, "45");
    t.set(lw::spec::kMenuConditions, 4, "abc");
    const auto c = weatherFromConditionsMenu(t);
    EXPECT_EQ(c.mode, 2);
    EXPECT_EQ(c.barometerInHg, 29.5);
    EXPECT_EQ(c.temperatureF, 72);
    EXPECT_EQ(c.moisture, 45);
    EXPECT_EQ(c.elevationFt, 0);
    EXPECT_EQ(ratingStandardFromEngineMenu(t), RatingStandard::StandardDyno);
    t.set(lw::spec::kMenuEngine, 6, "1");
    EXPECT_EQ(ratingStandardFromEngineMenu(t), RatingStandard::Sae);
    t.set(lw::spec::kMenuConditions, 0, "1E30");
    EXPECT_EQ(weatherFromConditionsMenu(t).mode, 6);
}

namespace {

// Dew point (deg F) by the Magnus relation over water, as weather services compute it.
double magnusDewPoint(double temperatureF, double humidityPct) {
    const double c = (temperatureF - 32) / 1.8;
    const double g = std::log(humidityPct / 100) + 17.62 * c / (243.12 + c);
    return 1.8 * (243.12 * g / (17.62 - g)) + 32;
}

} // namespace

TEST(Weather, AnyDayFromMinusFortyToOneFortyGivesAirTheCarCanRunIn) {
    // The fit of the dew point covers 0.05 to 2 inHg of vapour; at 30 deg F and 1 % (0.0017 inHg) it gave
    // some -16 million deg F and a negative air density.
    for (int t = -40; t <= 140; ++t) {
        for (int rh = 0; rh <= 100; ++rh) {
            for (RatingStandard standard : {RatingStandard::StandardDyno, RatingStandard::Sae}) {
                const WeatherResult r = evaluateWeather(cond(0, 29.92, t, rh, 0), standard);
                SCOPED_TRACE(std::to_string(t) + " deg F, " + std::to_string(rh) + " %");
                ASSERT_TRUE(std::isfinite(r.dewPointF));
                ASSERT_LE(r.dewPointF, t);
                ASSERT_TRUE(r.usable);
                ASSERT_GT(r.airDensity, 0.055);
                ASSERT_LT(r.airDensity, 0.1);
                ASSERT_GT(r.correctionFactor, 0.6);
                ASSERT_LT(r.correctionFactor, 1.3);
            }
            // Outside the fit the conversion agrees with the Magnus relation about as well as the fit does
            // inside it.
            const double p = saturationVapourPressure(t) * rh / 100;
            if (rh > 0 && (p < 0.05 || p > 2)) {
                const auto d = dewPointFromHumidity(t, rh);
                ASSERT_TRUE(d.has_value()) << t << " " << rh;
                EXPECT_NEAR(*d, std::min(magnusDewPoint(t, rh), static_cast<double>(t)), 8)
                    << t << " deg F, " << rh << " %";
                EXPECT_LE(*d, t);
                // And back again on a cold, dry day, as the conditions screen does when the weather mode
                // changes (unless the dew point is held at the temperature: below freezing the fit's
                // saturation and vapour pressures part ways, so a saturated day comes back below 100 %).
                if (p < 0.05 && *d < t - 0.1) {
                    EXPECT_NEAR(humidityFromDewPoint(t, *d), rh, 0.01 * rh + 0.05)
                        << t << " deg F, " << rh << " %";
                }
            }
        }
    }
}

TEST(Weather, VapourPressureRisesWithTheDewPointBelowTheFit) {
    // The polynomial turns back up below about -17 deg F (at -40 it would hold twice what saturates air
    // at 0); below 0 deg F it is continued so that drier air always holds less water.
    double last = 0;
    for (double d = -380; d <= 140; d += 0.5) {
        const double e = vapourPressureAtDewPoint(d);
        ASSERT_GT(e, last) << d;
        last = e;
    }
    EXPECT_EQ(vapourPressureAtDewPoint(0), 0.0365);
    EXPECT_NEAR(vapourPressureAtDewPoint(60), 0.520340528, 1e-12);
    EXPECT_EQ(vapourPressureAtDewPoint(-406), 0);
    // At -40 deg F about what saturated air holds there (Magnus over water: 0.0056 inHg).
    EXPECT_NEAR(vapourPressureAtDewPoint(-40), 0.0056, 0.0015);
}

TEST(Weather, AirThatCannotBeIsNotUsable) {
    struct Case {
        const char* name;
        WeatherConditions c;
        bool usable;
    } cases[] = {
        {"an ordinary day", cond(0, 29.92, 70, 40, 0), true},
        {"a barometer of 2 is thin air, not none", cond(1, 2, 60, 0, 0), true},
        {"no barometer", cond(1, 0, 60, 0, 0), false},
        {"a barometer far too low for the elevation", cond(0, 1, 60, 40, 30000), false},
        {"vapour pressure equal to the total", cond(1, 0.0365, 60, 0, 0), false},
        {"at or below absolute zero", cond(1, 29.92, -500, 0, 0), false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(evaluateWeather(k.c, RatingStandard::StandardDyno).usable, k.usable) << k.name;
}
