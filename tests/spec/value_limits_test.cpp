// Values a file brings, held to their help-file limits before a run.
#include "spec/value_limits.h"

#include <gtest/gtest.h>

#include "base/text_io.h"
#include "files/vehicle_file.h"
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
        {kMenuVehicle, 2, "77", ""},   // a list choice: the list and the run's own checks see to it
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

} // namespace
} // namespace lw::spec
