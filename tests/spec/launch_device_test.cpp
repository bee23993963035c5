#include "spec/launch_device.h"

#include <gtest/gtest.h>

#include "spec/catalogue.h"

namespace lw::spec {
namespace {

// Each reading of the launch-device list over every device, example flag and example name that matters.
TEST(LaunchDevice, EachReadingOverDeviceFlagAndName) {
    struct Case {
        const char* device;
        const char* flag;
        const char* name;
        bool run, shiftPick, checks, menus, library;
    } cases[] = {
        {"0", "", "", false, false, false, false, false},
        {"1", "", "", false, false, false, false, false},
        {"2", "", "", true, false, false, false, false}, // a clutch pick not yet finished runs as a converter
        {"3", "", "", true, true, true, true, true},
        {"4", "", "", true, false, true, true, true}, // a converter pick not yet finished
        {"5", "1", "Ex Clutch 10.5 in", false, false, false, false, false},
        {"5", "2", "Ex Conv 3000", true, true, true, true, true},
        {"5", "", "Ex Conv 3000", true, false, false, true, true}, // no flag: the name decides the menus
        {"5", "2", "Ex Clutch:  Use Centrifugal Details", true, true, true, false, true},
        {"", "", "", false, false, false, false, false}, // empty cell reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("device ") + c.device + " flag " + c.flag + " name " + c.name);
        SpecTable t;
        t.set(kLaunchDevice, c.device);
        t.set(kLaunchExampleFlag, c.flag);
        t.set(kLaunchExampleName, c.name);
        EXPECT_EQ(converterForRun(t), c.run);
        EXPECT_EQ(converterForShiftPick(t), c.shiftPick);
        EXPECT_EQ(converterForChecks(t), c.checks);
        EXPECT_EQ(converterForMenus(t), c.menus);
        EXPECT_EQ(automaticForLibrary(t), c.library);
    }
}

} // namespace
} // namespace lw::spec
