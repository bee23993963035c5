#include "app/summary_labels.h"
#include "base/text_number.h"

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
    return base::wholeNumber(t.value(m, s)).value_or(-1);
}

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
    const double v = base::val(cell);
    if (v >= 0 && v == Int(v) && v < static_cast<double>(items.size())) return items[static_cast<size_t>(v)];
    return cell;
}

} // namespace

std::string engineSummary(spec::SpecTable& t, const CurvePeaks& p) {
    int m = listValue(t, kMenuEngine, 0);
    std::string line1;
    if (m < 4) {
        if (m == 3) {
            // "Pick an example" is a passing choice: the example's own method takes its place.
            t.set(kMenuEngine, 0, fmt(t.value(kMenuEngine, 14), "####0"));
            m = listValue(t, kMenuEngine, 0);
        }
        line1 = std::string("User Defined Engine: ") + (m >= 0 && m <= 2 ? "(" : "") + methodWord(m);
        t.set(kMenuEngine, 13, "");
        t.set(kMenuEngine, 14, "");
    } else {
        line1 = t.get(kMenuEngine, 13) + " (" + methodWord(listValue(t, kMenuEngine, 14));
    }
    line1 += t.value(kMenuEngine, 6) == 0 ? ", Std Dyno Rating)" : ", SAE Rating)";

    const char* pattern = p.peakHp > 100 ? "#####" : "####.0";
    std::string line2;
    if (line1.find("Tq and HP") != std::string::npos || line1.find("Full Power") != std::string::npos)
        line2 = fmt(p.peakTorque, pattern) + " ft lbs at " + fmt(p.peakTorqueRpm, "#####") + " RPM  and  ";
    line2 += fmt(p.peakHp, pattern) + " HP at " + fmt(p.peakHpRpm, "#####") + " RPM " + ", " +
             t.get(kMenuEngine, 1) + " cubic inches" + std::string(10, ' ');
    return line1 + kCr + line2;
}

std::string transmissionSummary(spec::SpecTable& t, bool& converter) {
    int d = listValue(t, kMenuTransmission, 0);
    std::string line1;
    if (d < 5) {
        if (d == 2 || d == 4) {
            --d;
            t.set(kMenuTransmission, 0, base::plain(static_cast<double>(d)));
        }
        if (d == 0) line1 = "Clutch:  Program estimates specs";
        if (d == 1) line1 = "Clutch:  User Defined Specs";
        if (d == 3) line1 = "Converter:  User Defined Specs";
        converter = d == 3;
        t.set(kMenuTransmission, 25, "");
        t.set(kMenuTransmission, 26, "");
    } else {
        line1 = t.get(kMenuTransmission, 25);
        converter = base::startsWith(line1, "Ex Con");
    }

    std::string gears;
    if (listValue(t, kMenuTransmission, 10) < 2) {
        if (listValue(t, kMenuTransmission, 10) == 1) t.set(kMenuTransmission, 10, "0");
        int n = 0;
        while (n < 6 && t.value(kMenuTransmission, 12 + n) != 0)
            ++n;
        gears = n == 0 ? "Direct Drive" : base::str(static_cast<double>(n)) + " speed, user defined specs";
        t.set(kMenuTransmission, 27, "");
        t.set(kMenuTransmission, 28, "");
    } else {
        gears = t.get(kMenuTransmission, 27);
    }
    return line1 + kCr + "Transmission:  " + gears;
}

std::string bodySummary(spec::SpecTable& t) {
    const std::string line1 =
        "Weight: " + t.get(kMenuVehicle, 0) + std::string(10, ' ') + "Axle Ratio: " + t.get(kMenuVehicle, 1);
    std::string style;
    if (listValue(t, kMenuVehicle, 5) < 2) {
        if (listValue(t, kMenuVehicle, 5) == 1) t.set(kMenuVehicle, 5, "0");
        static const char* kDrive[] = {"Rear", "Front", "4", "Motorcycle"};
        const int w = listValue(t, kMenuVehicle, 6);
        std::string word = (w >= 0 && w <= 3) ? kDrive[w] : "";
        if (word.size() < 7) word += " Wheel Drive";
        style = "User defined " + word;
        t.set(kMenuVehicle, 19, "");
        t.set(kMenuVehicle, 20, "");
    } else {
        style = t.get(kMenuVehicle, 19);
    }
    return line1 + kCr + "Body Style:  " + style;
}

std::string tiresSummary(spec::SpecTable& t, const std::vector<std::string>& construction) {
    std::string nonDriving;
    if (listValue(t, kMenuTires, 0) < 3) {
        if (listValue(t, kMenuTires, 0) == 2) t.set(kMenuTires, 0, "1");
        const int v = listValue(t, kMenuTires, 0);
        nonDriving = v == 0 ? "Program will estimate" : v == 1 ? "User defined" : "";
        t.set(kMenuTires, 10, "");
        t.set(kMenuTires, 11, "");
    } else {
        nonDriving = t.get(kMenuTires, 10);
    }
    std::string driving;
    if (listValue(t, kMenuTires, 3) < 2) {
        if (listValue(t, kMenuTires, 3) == 1) t.set(kMenuTires, 3, "0");
        driving = t.get(kMenuTires, 7) + "\" x " + t.get(kMenuTires, 5) + "\" " +
                  itemOrRaw(construction, t.get(kMenuTires, 6));
        t.set(kMenuTires, 12, "");
        t.set(kMenuTires, 13, "");
    } else {
        driving = t.get(kMenuTires, 12);
    }
    if (listValue(t, kMenuVehicle, 6) == 1)
        return "Rear Wheel/Tire(s):  " + nonDriving + kCr + "Front Wheel/Tire(s):  " + driving;
    return "Front Wheel/Tire(s):  " + nonDriving + kCr + "Rear Wheel/Tire(s):  " + driving;
}

std::string drivingSummary(const spec::SpecTable& t, bool converter,
                           const std::vector<std::string>& shiftTechnique, bool beginner) {
    static const std::string kLimit = "Program will limit tire spin";
    const int launch = beginner ? 0 : listValue(t, kMenuDriving, 0);
    std::string launchText;
    if (launch == 0) launchText = kLimit + " starting at ";
    if (launch == 1) launchText = "User defined starting at ";
    if (launch == 2) launchText = kLimit + " && not let RPM fall below ";

    double s = 0.6 - 0.2 * t.value(kMenuDriving, 7);
    if (s > 0.5) s = 0.8;
    const std::string shiftTime = fmt(s, ".0");

    std::string shiftWord;
    if (!converter) {
        launchText += " " + t.get(kMenuDriving, 1) + " RPM";
        shiftWord = base::val(shiftTime) == 0
                        ? "Power Shift"
                        : base::mid(itemOrRaw(shiftTechnique, t.get(kMenuDriving, 8)), 4);
    } else {
        if (launch == 0) launchText = kLimit;
        if (launch == 1) launchText = "User defined ";
        launchText += ", automatic trans.";
        shiftWord = " full throttle";
    }
    shiftWord += " at ";
    // The RPMs are the user's only when the shift points are not the program's own choice.
    if (listValue(t, kMenuDriving, 9) == 0 || beginner) {
        shiftWord += " Computer Picked RPMs";
    } else {
        // Shift k exists when gear k + 1 does (as the Driving menu enables its shift entries); testing
        // gear k would list one RPM too many, the last of them a shift the car never makes.
        for (int k = 1; k <= 5; ++k) {
            if (t.value(kMenuTransmission, 12 + k) == 0) continue;
            shiftWord += (k == 1 ? " " : ", ") + fmt(t.value(kMenuDriving, 9 + k), "#####");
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
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    }
    return out;
}

} // namespace lw::app
