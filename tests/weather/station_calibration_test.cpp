/*
 * Tests readStationCalibration on a WethrCal.KVN file in a temporary directory: a title line
 * followed by up to four factors. Missing factor lines repeat the last one read, and text lines
 * read as 0. An empty or absent file leaves read false, with an empty title and zero factors.
 */
#include <array>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "weather/station_calibration.h"

TEST(StationCalibration, ReadsTitleAndFactors) {
    lw::test::TempDir dir;
    struct Case {
        const char* name;
        const char* file; // nullptr: no file
        bool read;
        const char* title;
        std::array<double, 4> factors;
    } cases[] = {
        {"complete",
         "12/01/2026\r\n1.01\r\n-.5\r\n2\r\n.998\r\n",
         true,
         "12/01/2026",
         {1.01, -0.5, 2, 0.998}},
        {"missing lines repeat the last", "title\n1.5\n2.5\n", true, "title", {1.5, 2.5, 2.5, 2.5}},
        {"title only gives 0", "title\n", true, "title", {0, 0, 0, 0}},
        {"text reads as 0", "t\nabc\n3\n", true, "t", {0, 3, 3, 3}},
        {"empty file", "", false, "", {0, 0, 0, 0}},
        {"no file", nullptr, false, "", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file before each case keeps one case's file from reaching the next,
        // including the no-file case.
        std::filesystem::remove(dir.path() / "WethrCal.KVN");
        if (c.file) lw::test::writeText(dir.path() / "WethrCal.KVN", c.file);
        const auto cal = lw::weather::readStationCalibration(dir.path());
        EXPECT_EQ(cal.read, c.read);
        EXPECT_EQ(cal.title, c.title);
        EXPECT_EQ(cal.factors, c.factors);
    }
}

TEST(StationCalibration, FileNameCaseDoesNotMatter) {
    lw::test::TempDir dir;
    lw::test::writeText(dir.path() / "wethrcal.kvn", "x\n1\n2\n3\n4\n");
    EXPECT_EQ(lw::weather::readStationCalibration(dir.path()).factors, (std::array<double, 4>{1, 2, 3, 4}));
}
