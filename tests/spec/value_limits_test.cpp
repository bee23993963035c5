// Values a file brings, held to their help-file limits before a run.
#include "spec/value_limits.h"

#include <gtest/gtest.h>

#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "spec/catalogue.h"
#include "support/test_support.h"

namespace lw::spec {
namespace {

SpecTable example(const char* name) {
    files::VehicleFileContent c;
    const auto bytes = base::readBytes(test::deliveredData() / "LWPFiles" / "EXAMPLES" / name);
    EXPECT_TRUE(bytes) << name;
    EXPECT_EQ(files::parseVehicleFile(bytes.value_or(""), files::FileKind::Vehicle, false, c),
              files::ParseStatus::CurrentFormat);
    return c.cells;
}

TEST(ValueLimits, EveryDeliveredExampleIsWithinItsLimits) {
    for (const char* name :
         {"AWDTURBO", "BRACKET", "DRAGSTER", "FWD4CYL", "MUSCLE70", "PICKUP", "SPORTBIK", "V8AUTO"}) {
        const auto bad = firstValueOutsideLimits(test::deliveredData(), example(name));
        EXPECT_FALSE(bad) << name << ": " << (bad ? valueOutsideLimitsText(*bad) : "");
    }
}

TEST(ValueLimits, AValueNoEntryBoxWouldTakeIsNamedWithItsMenuAndLimits) {
    // A spec the menu disables takes no entry and is not held to limits: the motorcycle's tread width is 0.
    EXPECT_EQ(example("SPORTBIK").get(kMenuVehicle, 10), "0");

    struct Case {
        int menu;
        int spec;
        const char* text;
        const char* expected; // empty: passes
    } cases[] = {
        {kMenuVehicle, 0, "-3200",
         "Vehicle menu, Vehicle Weight, lbs (spec 0) = -3200.  Value must be between  100 and  15000 ."},
        {kMenuVehicle, 0, "3,200",
         "Vehicle menu, Vehicle Weight, lbs (spec 0) = 3,200.  Value must be between  100 and  15000 ."},
        {kMenuVehicle, 0, "1e38", "= 1e38.  Value must be between"},
        {kMenuVehicle, 0, "nan", "= nan.  Value must be between"},
        {kMenuVehicle, 0, "", ""},     // an empty box is not checked
        {kMenuVehicle, 0, "3400", ""}, // an ordinary car
        {kMenuVehicle, 2, "77", "Axle Locking (spec 2) = 77.  This is not one of the list's choices"},
        {kMenuVehicle, 10, "0", "Rear Tread Width"}, // a car's tread width; a motorcycle has none (below)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        SpecTable t = example("BRACKET");
        t.set(c.menu, c.spec, c.text);
        const auto bad = firstValueOutsideLimits(test::deliveredData(), t);
        if (*c.expected == 0) {
            EXPECT_FALSE(bad) << valueOutsideLimitsText(*bad);
            continue;
        }
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->menu, c.menu);
        EXPECT_EQ(bad->spec, c.spec);
        const std::string text = valueOutsideLimitsText(*bad);
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_NE(text.find("The run was not made"), std::string::npos) << text;
    }
}

TEST(ValueLimits, TheEngineHoldsOnlyThePeaksItsMethodUses) {
    // A peak cell of 0 is outside every peak's limits: it is refused exactly where the method opens it.
    struct Method {
        const char* cell0;
        const char* cell14; // the named example engine's own method
        bool torque;        // specs 2 and 3 open
        bool hp;            // specs 4 and 5 open
    } methods[] = {
        {"0", "", false, true},  {"1", "", true, true},  {"2", "", false, false},
        {"4", "0", false, true}, {"4", "1", true, true}, {"4", "2", false, false},
    };
    for (const auto& m : methods)
        for (int s = 2; s <= 5; ++s) {
            SCOPED_TRACE("method " + std::string(m.cell0) + "/" + m.cell14 + ", spec " + std::to_string(s));
            SpecTable t = example("BRACKET");
            t.set(kMenuEngine, 0, m.cell0);
            t.set(kMenuEngine, 13, *m.cell14 ? "Some Engine" : "");
            t.set(kMenuEngine, 14, m.cell14);
            t.set(kMenuEngine, s, "0");
            const auto bad = firstValueOutsideLimits(test::deliveredData(), t);
            const bool open = s <= 3 ? m.torque : m.hp;
            if (!open) {
                EXPECT_FALSE(bad) << valueOutsideLimitsText(*bad);
                continue;
            }
            ASSERT_TRUE(bad);
            EXPECT_EQ(bad->menu, kMenuEngine);
            EXPECT_EQ(bad->spec, s);
        }
}

TEST(ValueLimits, DetailsAndConditionsHoldOnlyTheFieldsTheirChoicesOpen) {
    struct Case {
        std::vector<std::pair<CellRef, const char*>> cells;
        int badMenu; // 0: passes
        int badSpec;
    } cases[] = {
        // Engine Details: a second throttle stop's cells count only with two stops.
        {{{{1, 19}, "1"}, {{1, 24}, "-5"}}, 0, 0},
        {{{{1, 19}, "2"}, {{1, 20}, "600"}, {{1, 24}, "-5"}}, kMenuEngine, 24},
        // Conditions: the barometer of the altimeter methods, the elevation of the observed ones.
        {{{{6, 0}, "4"}, {{6, 1}, "0"}}, 0, 0},
        {{{{6, 0}, "0"}, {{6, 1}, "0"}}, kMenuConditions, 1},
        {{{{6, 0}, "2"}, {{6, 4}, "99999"}}, 0, 0},
        {{{{6, 0}, "0"}, {{6, 4}, "99999"}}, kMenuConditions, 4},
        // A dew point below zero is no humidity out of range.
        {{{{6, 0}, "1"}, {{6, 3}, "-10"}}, 0, 0},
        {{{{6, 0}, "0"}, {{6, 3}, "-10"}}, kMenuConditions, 3},
        // Wind speed only with a wind direction; a typed rollout only with rollout method 4.
        {{{{6, 6}, "0"}, {{6, 5}, "500"}}, 0, 0},
        {{{{6, 6}, "1"}, {{6, 5}, "500"}}, kMenuConditions, 5},
        {{{{6, 11}, "5"}, {{6, 13}, "-3"}}, 0, 0},
        {{{{6, 11}, "4"}, {{6, 13}, "-3"}}, kMenuConditions, 13},
        {{{{6, 17}, "0"}, {{6, 21}, "0"}}, 0, 0},
        {{{{6, 17}, "1"}, {{6, 21}, "0"}}, kMenuConditions, 21},
    };
    for (const auto& c : cases) {
        SpecTable t = example("BRACKET");
        std::string trace;
        for (const auto& [cell, text] : c.cells) {
            t.set(cell, text);
            trace += std::to_string(cell.menu) + ":" + std::to_string(cell.spec) + "=" + text + " ";
        }
        SCOPED_TRACE(trace);
        const auto bad = firstValueOutsideLimits(test::deliveredData(), t);
        if (c.badMenu == 0) {
            EXPECT_FALSE(bad) << valueOutsideLimitsText(*bad);
            continue;
        }
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->menu, c.badMenu);
        EXPECT_EQ(bad->spec, c.badSpec);
    }
}

TEST(ValueLimits, AListChoiceMustBeAnItemOfItsList) {
    struct Case {
        CellRef cell;
        const char* text;
        bool refused;
    } cases[] = {
        {{6, 0}, "-1.7e11", true},                        // weather method
        {{6, 7}, "-1e308", true},                         // race length
        {{6, 7}, "1e10", true},    {{6, 7}, "6", true},   // one past the last of six race lengths
        {{6, 7}, "5", false},      {{6, 7}, "-1", false}, // nothing chosen
        {{6, 7}, "", false},       {{3, 6}, "1e400", true},
        {{2, 10}, "2", false}, // the named-example value, one past the list file's items
        {{2, 10}, "3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.menu) + ":" + std::to_string(c.cell.spec) + "=" + c.text);
        SpecTable t = example("BRACKET");
        t.set(c.cell, c.text);
        const auto bad = firstValueOutsideLimits(test::deliveredData(), t);
        if (!c.refused) {
            EXPECT_FALSE(bad) << valueOutsideLimitsText(*bad);
            continue;
        }
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->menu, c.cell.menu);
        EXPECT_EQ(bad->spec, c.cell.spec);
        EXPECT_GT(bad->listItems, 0);
        EXPECT_NE(valueOutsideLimitsText(*bad).find("not one of the list's choices"), std::string::npos);
    }
}

} // namespace
} // namespace lw::spec
