/*
 * Builds the five two-line summary texts of the main screen from the spec table, one function per
 * menu. buildSummaryLabels calls them in a fixed order: the transmission summary must run before
 * the driving summary, because it sets the converter flag the driving summary reads. The engine,
 * transmission, body and tires functions also write into the table: they replace passing list
 * choices with settled ones, and they empty the example name and flag cells while a user-defined
 * choice is in force. labelDisplayText turns a stored text into the shown one.
 */
#include "app/summary_labels.h"
#include "base/text_number.h"
#include "spec/catalogue.h"

namespace lw::app {

using base::fmt;
using base::Int;
using spec::kMenuDriving;
using spec::kMenuEngine;
using spec::kMenuTires;
using spec::kMenuTransmission;
using spec::kMenuVehicle;

namespace {

constexpr char kCr = '\r';

// The item a list cell picks; -1 (no item) for a value no list has.
int listValue(const spec::SpecTable& t, int m, int s) {
    // A cell whose value wholeNumber rejects gives -1. Every branch test below is a "less than"
    // one, so -1 lands in the user-defined branches, where it matches no named case and leaves
    // that text empty.
    return base::wholeNumber(t.value(m, s)).value_or(-1);
}
int listValue(const spec::SpecTable& t, spec::CellRef c) {
    return listValue(t, c.menu, c.spec);
}

// Only indices 0 to 2 have words; anything else, including -1, gives an empty string.
const char* methodWord(int m) {
    switch (m) {
    case 0:
        return "Peak HP Only";
    case 1:
        return "Peak Tq and HP";
    case 2:
        return "Full Power Curve";
    default:
        return "";
    }
}

// "Item of the list chosen by the cell, or the cell's raw text when it is not a valid index".
std::string itemOrRaw(const std::vector<std::string>& items, const std::string& cell) {
    // The cell is an index only when it is a whole number inside the list. With two items, "1"
    // gives the second item, while "3" or "1.5" come back as the cell text itself.
    const double v = base::val(cell);
    if (v >= 0 && v == Int(v) && v < static_cast<double>(items.size())) return items[static_cast<size_t>(v)];
    return cell;
}

} // namespace

std::string engineSummary(spec::SpecTable& t, const CurvePeaks& p) {
    int m = listValue(t, spec::kEngineMethod);
    std::string line1;
    if (m < 4) {
        if (m == 3) {
            // "Pick an example" is a passing choice: the example's own method takes its place.
            t.set(spec::kEngineMethod, fmt(t.value(spec::kEngineExampleMethod), "####0"));
            m = listValue(t, spec::kEngineMethod);
        }
        // For example, with m = 1 this gives "User Defined Engine: (Peak Tq and HP"; the rating
        // text added below closes the bracket.
        line1 = std::string("User Defined Engine: ") + (m >= 0 && m <= 2 ? "(" : "") + methodWord(m);
        // A user-defined engine leaves no example name or method behind to be read later.
        t.set(spec::kEngineExampleName, "");
        t.set(spec::kEngineExampleMethod, "");
    } else {
        // Method values of 4 and above mean an example engine, shown by its stored name.
        line1 = t.get(spec::kEngineExampleName) + " (" + methodWord(listValue(t, spec::kEngineExampleMethod));
    }
    // A rating standard of 0 means a standard dyno rating; every other value reads as SAE.
    line1 += t.value(spec::kEngineRatingStandard) == 0 ? ", Std Dyno Rating)" : ", SAE Rating)";

    // Peaks above 100 HP show no decimals and smaller ones show one. The torque figure uses the
    // same pattern as HP.
    const char* pattern = p.peakHp > 100 ? "#####" : "####.0";
    std::string line2;
    // The test reads line1 as built, so an example engine whose name contains either phrase also
    // gets the torque part.
    if (line1.find("Tq and HP") != std::string::npos || line1.find("Full Power") != std::string::npos)
        line2 = fmt(p.peakTorque, pattern) + " ft lbs at " + fmt(p.peakTorqueRpm, "#####") + " RPM  and  ";
    line2 += fmt(p.peakHp, pattern) + " HP at " + fmt(p.peakHpRpm, "#####") + " RPM " + ", " +
             t.get(spec::kEngineDisplacement) + " cubic inches" + std::string(10, ' ');
    return line1 + kCr + line2;
}

std::string transmissionSummary(spec::SpecTable& t, bool& converter) {
    int d = listValue(t, spec::kLaunchDevice);
    std::string line1;
    // Devices 2 and 4 collapse onto 1 and 3 and are written back. For example, 4 becomes 3, which
    // gives "Converter:  User Defined Specs" with converter true. Devices of 5 and above are
    // examples, and an example counts as a converter when its name begins "Ex Con".
    if (d < 5) {
        if (d == 2 || d == 4) {
            --d;
            t.set(spec::kLaunchDevice, base::plain(static_cast<double>(d)));
        }
        if (d == 0) line1 = "Clutch:  Program estimates specs";
        if (d == 1) line1 = "Clutch:  User Defined Specs";
        if (d == 3) line1 = "Converter:  User Defined Specs";
        converter = d == 3;
        t.set(spec::kLaunchExampleName, "");
        t.set(spec::kLaunchExampleFlag, "");
    } else {
        line1 = t.get(spec::kLaunchExampleName);
        converter = base::startsWith(line1, "Ex Con");
    }

    std::string gears;
    if (listValue(t, spec::kTransmissionChoice) < 2) {
        if (listValue(t, spec::kTransmissionChoice) == 1) t.set(spec::kTransmissionChoice, "0");
        int n = 0;
        // Counts consecutive nonzero ratios from gear 1, at most six. Ratios 2.6, 1.9, 1.5, 0 give
        // n = 3, so "3 speed, user defined specs"; a zero first ratio gives "Direct Drive".
        while (n < 6 && t.value(spec::gearRatio(n + 1)) != 0)
            ++n;
        gears = n == 0 ? "Direct Drive" : base::str(static_cast<double>(n)) + " speed, user defined specs";
        t.set(spec::kTransExampleName, "");
        t.set(spec::kTransExampleFlag, "");
    } else {
        gears = t.get(spec::kTransExampleName);
    }
    return line1 + kCr + "Transmission:  " + gears;
}

std::string bodySummary(spec::SpecTable& t) {
    const std::string line1 = "Weight: " + t.get(spec::kVehicleWeight) + std::string(10, ' ') +
                              "Axle Ratio: " + t.get(spec::kAxleRatio);
    std::string style;
    if (listValue(t, spec::kBodyChoice) < 2) {
        if (listValue(t, spec::kBodyChoice) == 1) t.set(spec::kBodyChoice, "0");
        static const char* kDrive[] = {"Rear", "Front", "4", "Motorcycle"};
        const int w = listValue(t, spec::kDrivingWheels);
        // "Rear", "Front" and "4" are shorter than seven characters and get " Wheel Drive" added;
        // "Motorcycle" stays as it is. A value outside 0 to 3 gives " Wheel Drive" alone.
        std::string word = (w >= 0 && w <= 3) ? kDrive[w] : "";
        if (word.size() < 7) word += " Wheel Drive";
        style = "User defined " + word;
        t.set(spec::kBodyExampleName, "");
        t.set(spec::kBodyExampleFlag, "");
    } else {
        style = t.get(spec::kBodyExampleName);
    }
    return line1 + kCr + "Body Style:  " + style;
}

std::string tiresSummary(spec::SpecTable& t, const std::vector<std::string>& construction) {
    std::string nonDriving;
    if (listValue(t, spec::kNonDrivingTireChoice) < 3) {
        // Non-driving choice 2 settles on 1. After that, 0 means the program estimates, 1 means
        // user defined, and 3 or more means an example.
        if (listValue(t, spec::kNonDrivingTireChoice) == 2) t.set(spec::kNonDrivingTireChoice, "1");
        const int v = listValue(t, spec::kNonDrivingTireChoice);
        nonDriving = v == 0 ? "Program will estimate" : v == 1 ? "User defined" : "";
        t.set(spec::kNonDrivingTireExampleName, "");
        t.set(spec::kNonDrivingTireExampleFlag, "");
    } else {
        nonDriving = t.get(spec::kNonDrivingTireExampleName);
    }
    std::string driving;
    if (listValue(t, spec::kDrivingTireChoice) < 2) {
        if (listValue(t, spec::kDrivingTireChoice) == 1) t.set(spec::kDrivingTireChoice, "0");
        // For example, width 10 and diameter 28 give 10" x 28" followed by the construction item.
        driving = t.get(spec::kDrivingTireWidth) + "\" x " + t.get(spec::kDrivingTireDiameter) + "\" " +
                  itemOrRaw(construction, t.get(spec::kTireConstruction));
        t.set(spec::kDrivingTireExampleName, "");
        t.set(spec::kDrivingTireExampleFlag, "");
    } else {
        driving = t.get(spec::kDrivingTireExampleName);
    }
    // Only driving-wheels value 1 puts the driving tires on the front line. Every other value,
    // including four-wheel drive and motorcycle, lists the non-driving tires as front.
    if (listValue(t, spec::kDrivingWheels) == 1)
        return "Rear Wheel/Tire(s):  " + nonDriving + kCr + "Front Wheel/Tire(s):  " + driving;
    return "Front Wheel/Tire(s):  " + nonDriving + kCr + "Rear Wheel/Tire(s):  " + driving;
}

std::string drivingSummary(const spec::SpecTable& t, bool converter,
                           const std::vector<std::string>& shiftTechnique, bool beginner) {
    static const std::string kLimit = "Program will limit tire spin";
    // Beginner level always takes launch method 0, whatever the cell holds.
    const int launch = beginner ? 0 : listValue(t, spec::kLaunchMethod);
    std::string launchText;
    if (launch == 0) launchText = kLimit + " starting at ";
    if (launch == 1) launchText = "User defined starting at ";
    if (launch == 2) launchText = kLimit + " && not let RPM fall below ";

    // Choice 0 gives 0.6, which is raised to 0.8. Choice 1 gives .4 and choice 2 gives .2; a time
    // that formats to zero reads as "Power Shift" below.
    double s = 0.6 - 0.2 * t.value(spec::kShiftTimeChoice);
    if (s > 0.5) s = 0.8;
    const std::string shiftTime = fmt(s, ".0");

    std::string shiftWord;
    if (!converter) {
        launchText += " " + t.get(spec::kLaunchRpm) + " RPM";
        shiftWord = base::val(shiftTime) == 0
                        ? "Power Shift"
                        : base::mid(itemOrRaw(shiftTechnique, t.get(spec::kShiftTechnique)), 4);
    } else {
        // A converter launch shows no launch RPM. It names the method and adds the automatic
        // transmission note instead.
        if (launch == 0) launchText = kLimit;
        if (launch == 1) launchText = "User defined ";
        launchText += ", automatic trans.";
        shiftWord = " full throttle";
    }
    shiftWord += " at ";
    // The RPMs are the user's only when the shift points are not the program's own choice.
    if (listValue(t, spec::kShiftPointsChoice) == 0 || beginner) {
        shiftWord += " Computer Picked RPMs";
    } else {
        // Shift k exists when gear k + 1 does (as the Driving menu enables its shift entries); testing
        // gear k would list one RPM too many, the last of them a shift the car never makes.
        for (int k = 1; k <= 5; ++k) {
            // The test uses continue, not break, so a zero ratio in the middle of the gearbox
            // drops only that one shift.
            if (t.value(spec::gearRatio(k + 1)) == 0) continue;
            shiftWord += (k == 1 ? " " : ", ") + fmt(t.value(spec::shiftRpm(k)), "#####");
        }
        shiftWord += " RPM";
    }
    return "Launch:  " + launchText + kCr + "Shifts:  " + shiftTime + " sec" + shiftWord;
}

SummaryLabels buildSummaryLabels(spec::SpecTable& specs, const SummaryInputs& in) {
    SummaryLabels out;
    out.text[0] = engineSummary(specs, in.peaks);
    out.text[1] = transmissionSummary(specs, out.converter);
    out.text[2] = bodySummary(specs);
    out.text[3] = tiresSummary(specs, in.tireConstruction);
    out.text[4] = drivingSummary(specs, out.converter, in.shiftTechnique, in.beginnerLevel);
    return out;
}

std::string labelDisplayText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // The character after a doubled ampersand's first half is skipped: "A && B" shows as "A &
        // B", and "&&&" shows as "&&".
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    }
    return out;
}

} // namespace lw::app
