// The main screen's summary labels: texts, and the normalisations they write back into the table.
#include "app/summary_labels.h"
#include "spec/launch_device.h"

#include <gtest/gtest.h>

using namespace lw;
using spec::SpecTable;

namespace {

std::string line(const std::string& label, int n) {
    const auto cr = label.find('\r');
    return n == 1 ? label.substr(0, cr) : label.substr(cr + 1);
}

// The baseline table every test starts from; tests override only the cells they are about. The
// other expected texts follow from these values, e.g. 350 in 1:1 becomes "350 cubic inches", 3200
// and 3.73 appear as weight and axle ratio, and 4500 and 6800 appear as the launch and shift RPMs.
SpecTable clutchCar() {
    SpecTable t;
    t.set(1, 0, "0");
    t.set(1, 1, "350");
    t.set(1, 6, "0");
    t.set(2, 0, "1");
    t.set(2, 10, "0");
    // Four gear cells 2:12..2:15 hold 2.5; the transmission test rewrites all six cells 2:12..2:17
    // in each case, so its gear counts do not depend on these.
    for (int g = 0; g < 4; ++g)
        t.set(2, 12 + g, "2.5");
    t.set(3, 0, "3200");
    t.set(3, 1, "3.73");
    t.set(3, 5, "0");
    t.set(3, 6, "0");
    t.set(4, 0, "0");
    t.set(4, 3, "0");
    t.set(4, 5, "28");
    t.set(4, 6, "4");
    t.set(4, 7, "10.5");
    t.set(5, 0, "0");
    t.set(5, 1, "4500");
    t.set(5, 7, "1");
    t.set(5, 8, "0");
    t.set(5, 9, "1");
    // Five shift RPMs of 6800 in 5:10..5:14; the expected driving labels list three of them.
    for (int k = 0; k < 5; ++k)
        t.set(5, 10 + k, "6800");
    return t;
}

// Cell 4:6 = "4" in the baseline picks "Slicks"; the tires test shows that 9, past the end of this
// list, prints as the bare number.
const std::vector<std::string> kConstruction{"Bias Ply", "Radial", "DOT Drag Radial", "Other", "Slicks"};
// Item 0 shows in the shift line without its "1 - " prefix, as "Clutch and lift".
const std::vector<std::string> kShift{"1 - Clutch and lift", "2 - No-lift shifter"};

} // namespace

TEST(EngineSummary, UserDefinedPeakHpOnly) {
    SpecTable t = clutchCar();
    t.set(1, 13, "stale name");
    const auto s = app::engineSummary(t, {425.4, 6000, 400, 4400});
    EXPECT_EQ(line(s, 1), "User Defined Engine: (Peak HP Only, Std Dyno Rating)");
    EXPECT_EQ(line(s, 2), "425 HP at 6000 RPM , 350 cubic inches          ");
    EXPECT_EQ(t.get(1, 13), "");
}

// 1:0 = "3" with 1:14 = "1" is written back as "1" and reads as peak torque and HP. These small
// values print one decimal: 80.04 gives "80.0" and 95.25 rounds up to "95.3". 1:6 = "1" gives "SAE
// Rating".
TEST(EngineSummary, PickedExampleTakesItsOwnMethodAndSmallEnginesShowTenths) {
    SpecTable t = clutchCar();
    t.set(1, 0, "3");
    t.set(1, 14, "1");
    t.set(1, 6, "1");
    const auto s = app::engineSummary(t, {95.25, 5500, 80.04, 3500});
    EXPECT_EQ(t.get(1, 0), "1");
    EXPECT_EQ(line(s, 1), "User Defined Engine: (Peak Tq and HP, SAE Rating)");
    EXPECT_EQ(line(s, 2), "80.0 ft lbs at 3500 RPM  and  95.3 HP at 5500 RPM , 350 cubic inches          ");
}

TEST(EngineSummary, NamedExampleKeepsItsName) {
    SpecTable t = clutchCar();
    t.set(1, 0, "4");
    t.set(1, 13, "Ex Eng 350 Street");
    t.set(1, 14, "2");
    const auto s = app::engineSummary(t, {400, 6000, 420, 4000});
    EXPECT_EQ(line(s, 1), "Ex Eng 350 Street (Full Power Curve, Std Dyno Rating)");
    EXPECT_EQ(t.get(1, 13), "Ex Eng 350 Street");
}

// Each case checks both lines and the device cell after normalisation ("2" becomes "1", "4"
// becomes "3"), and that 2:10 is written back as "0" and the name in 2:25 as "".
TEST(TransmissionSummary, GearCountAndNormalisations) {
    struct Case {
        const char* device;
        int gears;
        const char* line1;
        const char* line2;
        const char* deviceAfter;
        bool converter;
    };
    const Case cases[] = {
        {"0", 0, "Clutch:  Program estimates specs", "Transmission:  Direct Drive", "0", false},
        {"2", 6, "Clutch:  User Defined Specs", "Transmission:   6 speed, user defined specs", "1", false},
        {"4", 3, "Converter:  User Defined Specs", "Transmission:   3 speed, user defined specs", "3", true},
    };
    for (const auto& c : cases) {
        SpecTable t = clutchCar();
        t.set(2, 0, c.device);
        t.set(2, 10, "1");
        t.set(2, 25, "old");
        for (int g = 0; g < 6; ++g)
            t.set(2, 12 + g, g < c.gears ? "2" : "0");
        // Seeded with the opposite of the expected value, so the check below proves
        // transmissionSummary writes the flag instead of leaving it alone.
        bool conv = !c.converter;
        const auto s = app::transmissionSummary(t, conv);
        EXPECT_EQ(line(s, 1), c.line1) << c.device;
        EXPECT_EQ(line(s, 2), c.line2) << c.device;
        EXPECT_EQ(t.get(2, 0), c.deviceAfter);
        EXPECT_EQ(t.get(2, 10), "0");
        EXPECT_EQ(t.get(2, 25), "");
        EXPECT_EQ(conv, c.converter);
    }
}

// With 2:0 = "5" and 2:10 = "2", the names in 2:25 and 2:27 take the place of the generic
// captions, and both the out-parameter and converterForMenus report a converter.
TEST(TransmissionSummary, NamedExamplesShowTheirNames) {
    SpecTable t = clutchCar();
    t.set(2, 0, "5");
    t.set(2, 25, "Ex Conv 10in 3500 stall");
    t.set(2, 10, "2");
    t.set(2, 27, "Ex Trans TH400");
    bool conv = false;
    const auto s = app::transmissionSummary(t, conv);
    EXPECT_EQ(s, "Ex Conv 10in 3500 stall\rTransmission:  Ex Trans TH400");
    EXPECT_TRUE(conv);
    EXPECT_TRUE(spec::converterForMenus(t));
}

TEST(BodySummary, DriveWordsAndExampleNames) {
    const std::pair<const char*, const char*> drives[] = {
        {"0", "Rear Wheel Drive"}, {"1", "Front Wheel Drive"}, {"2", "4 Wheel Drive"}, {"3", "Motorcycle"}};
    for (auto [drive, word] : drives) {
        SpecTable t = clutchCar();
        t.set(3, 5, "1");
        t.set(3, 6, drive);
        EXPECT_EQ(app::bodySummary(t),
                  std::string("Weight: 3200          Axle Ratio: 3.73\rBody Style:  User defined ") + word);
        EXPECT_EQ(t.get(3, 5), "0");
    }
    SpecTable t = clutchCar();
    t.set(3, 5, "2");
    t.set(3, 19, "Ex Body Camaro");
    EXPECT_EQ(line(app::bodySummary(t), 2), "Body Style:  Ex Body Camaro");
}

// 4:0 = "2" and 4:3 = "1" are normalised to "1" and "0". With 3:6 = "0" the rear line carries the
// size, width 4:7 by diameter 4:5, then the construction item from 4:6; with 3:6 = "1" the front
// line does and is listed second.
TEST(TiresSummary, AxlesFollowTheDrivingWheelsAndConstructionComesFromTheList) {
    SpecTable t = clutchCar();
    t.set(4, 0, "2");
    t.set(4, 3, "1");
    EXPECT_EQ(app::tiresSummary(t, kConstruction),
              "Front Wheel/Tire(s):  User defined\rRear Wheel/Tire(s):  10.5\" x 28\" Slicks");
    EXPECT_EQ(t.get(4, 0), "1");
    EXPECT_EQ(t.get(4, 3), "0");
    t.set(3, 6, "1");
    t.set(4, 6, "9");
    EXPECT_EQ(app::tiresSummary(t, kConstruction),
              "Rear Wheel/Tire(s):  User defined\rFront Wheel/Tire(s):  10.5\" x 28\" 9");
}

// 5:7 picks the shift time: "0" gives .8 sec, "1" .4 sec, and "3" .0 sec followed by "Power Shift"
// with no space between. A converter switches the launch line to the automatic wording and the
// shift word to "full throttle".
TEST(DrivingSummary, ShiftTimesAndWords) {
    struct Case {
        const char* shiftTime;
        bool converter;
        const char* expected;
    };
    const Case cases[] = {
        {"0", false,
         "Launch:  Program will limit tire spin starting at  4500 RPM\rShifts:  .8 sec Clutch and lift at  "
         "6800, 6800, 6800 RPM"},
        {"1", false,
         "Launch:  Program will limit tire spin starting at  4500 RPM\rShifts:  .4 sec Clutch and lift at  "
         "6800, 6800, 6800 RPM"},
        {"3", false,
         "Launch:  Program will limit tire spin starting at  4500 RPM\rShifts:  .0 secPower Shift at  6800, "
         "6800, 6800 RPM"},
        {"1", true,
         "Launch:  Program will limit tire spin, automatic trans.\rShifts:  .4 sec full throttle at  6800, "
         "6800, 6800 RPM"},
    };
    for (const auto& c : cases) {
        SpecTable t = clutchCar();
        t.set(5, 7, c.shiftTime);
        EXPECT_EQ(app::drivingSummary(t, c.converter, kShift, false), c.expected) << c.shiftTime;
    }
}

// 5:0 = "2" gives "Computer Picked RPMs"; with 5:9 = "0" the launch line holds RPM, and its "&&"
// is a doubled ampersand that labelDisplayText shows as one "&". With 5:9 = "1" and the last
// argument true, the launch line reads "starting at" again.
TEST(DrivingSummary, ProgramPickedShiftsAndBeginnerLevel) {
    SpecTable t = clutchCar();
    t.set(5, 0, "2");
    t.set(5, 9, "0");
    EXPECT_EQ(app::drivingSummary(t, false, kShift, false),
              "Launch:  Program will limit tire spin && not let RPM fall below  4500 RPM\rShifts:  .4 sec "
              "Clutch and "
              "lift at  Computer Picked RPMs");
    t.set(5, 9, "1");
    EXPECT_EQ(line(app::drivingSummary(t, false, kShift, true), 1),
              "Launch:  Program will limit tire spin starting at  4500 RPM");
    EXPECT_EQ(line(app::drivingSummary(t, false, kShift, true), 2),
              "Shifts:  .4 sec Clutch and lift at  Computer Picked RPMs");
    EXPECT_EQ(app::labelDisplayText("spin && not"), "spin & not");
}

// The first build writes back its normalisations (2:0 "2" becomes "1"); a second build must
// neither change the table again nor produce different texts.
TEST(SummaryLabels, BuildingTwiceGivesTheSameTableAndTexts) {
    SpecTable t = clutchCar();
    t.set(2, 0, "2");
    app::SummaryInputs in{kConstruction, kShift, {300, 5500, 320, 4000}, false};
    const auto first = app::buildSummaryLabels(t, in);
    const SpecTable afterFirst = t;
    const auto second = app::buildSummaryLabels(t, in);
    EXPECT_EQ(first.text, second.text);
    EXPECT_EQ(t, afterFirst);
}

// "-1" is the reference that picks no item. Each damaged value must give the same texts as that
// reference; only the texts are compared, not the tables after write-back.
TEST(SummaryLabels, AChoiceNoListHasReadsAsNoChoice) {
    // A damaged working copy (a list cell of 1E+38 or beyond a double) once met an out-of-range int
    // conversion here; it reads like any other value that picks no item.
    const spec::CellRef listCells[] = {{1, 0}, {1, 14}, {2, 0}, {2, 10}, {3, 5},
                                       {3, 6}, {4, 0},  {4, 3}, {5, 0},  {5, 9}};
    app::SummaryInputs in{kConstruction, kShift, {300, 5500, 320, 4000}, false};
    for (const auto& cell : listCells) {
        for (const char* damaged : {"1e38", "-1e38", "1e999"}) {
            SpecTable a = clutchCar();
            a.set(cell, damaged);
            SpecTable b = clutchCar();
            b.set(cell, "-1");
            EXPECT_EQ(app::buildSummaryLabels(a, in).text, app::buildSummaryLabels(b, in).text)
                << cell.menu << ":" << cell.spec << "=" << damaged;
        }
    }
}
