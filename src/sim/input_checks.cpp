/*
 * Runs the pre-run input checks in a fixed order and stops at the first refusal or declined
 * warning: unusable whole-number cells, a missing power curve, peak torque against peak HP,
 * barometer range, transmission efficiency, then the converter or clutch size, dew point, gear
 * order and shift RPMs. Presenter routes each finding either to a Prompter dialog or, in batch
 * mode, into a collected text that becomes the outcome's message log. CheckMemory records the
 * inputs of a warning the user accepted, so an unchanged setup is not asked about again. The
 * clutch check may rewrite spec cells when the match search runs.
 */
#include "sim/input_checks.h"

#include "base/prompter.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"

namespace lw::sim {

namespace {

using base::fmt;
using base::str;

const std::string kCr2 = "\r\r";

// Shows or collects one finding; remembers whether the checks must end.
class Presenter {
public:
    Presenter(bool batch, base::Prompter* prompter, CheckOutcome& out)
        : m_batch(batch), m_prompter(prompter), m_out(out) {}

    void stop(const std::string& finding) {
        if (m_batch) {
            // Batch stop: the log holds the warnings gathered so far, then the stop heading and
            // the stopping finding, each part led by two line breaks.
            m_out.messageLog = kCr2 + m_collected + kBatchStopHead + kCr2 + finding;
        } else if (m_prompter) {
            m_prompter->ask(
                base::Prompt{kStopTitle, finding + kCr2 + kStopTail, base::Buttons::Ok, base::Icon::None, 1});
        }
        // Set in both modes, and also when there is no prompter, so the caller always ends the
        // checks.
        m_out.stop = true;
    }

    // True when the checks may go on (the user answered Yes, or batch mode).
    bool warn(const std::string& finding) {
        if (m_batch) {
            // Each batch warning puts two line breaks ahead of the text collected so far and two
            // more before the new finding; nothing is asked.
            m_collected = kCr2 + m_collected + kCr2 + finding;
            return true;
        }
        // With no prompter the warning is neither shown nor recorded, and the checks go on.
        if (!m_prompter) return true;
        const auto answer = m_prompter->ask(base::Prompt{kWarningTitle, finding + kCr2 + kWarningTail,
                                                         base::Buttons::YesNo, base::Icon::Question, 1});
        if (answer == base::Answer::Yes) return true;
        // Any answer other than Yes ends the checks.
        m_out.stop = true;
        return false;
    }

    const std::string& collected() const { return m_collected; }

private:
    bool m_batch;
    base::Prompter* m_prompter;
    CheckOutcome& m_out;
    std::string m_collected;
};

bool describedByPeakTorqueAndHp(const spec::SpecTable& specs) {
    const double method = specs.value(spec::kEngineMethod);
    // Only method 1, or method 4 with example method 1, gives peak torque and HP as separate
    // figures that can disagree.
    return method == 1 || (method == 4 && specs.value(spec::kEngineExampleMethod) == 1);
}

// Checks 2 to 6 and 9 end with false when the user said No.
bool torqueCheck(const CheckInputs& in, const spec::SpecTable& specs, CheckMemory& mem, Presenter& p) {
    // The warning is skipped only when torque, its RPM and peak HP all match the values remembered
    // from the last accepted warning.
    const bool same = mem.torqueKnown && mem.torque == in.peakTorque && mem.torqueRpm == in.rpmAtPeakTorque &&
                      mem.torquePeakHp == in.peakHp;
    auto remember = [&] {
        mem.torqueKnown = true;
        mem.torque = in.peakTorque;
        mem.torqueRpm = in.rpmAtPeakTorque;
        mem.torquePeakHp = in.peakHp;
    };
    if (!describedByPeakTorqueAndHp(specs)) {
        // For other methods the figures are remembered unchecked, so a later switch to method 1
        // with the same numbers raises no warning.
        remember();
        return true;
    }
    // HP = torque x RPM / 5252; e.g. 400 ft-lb at 5252 RPM gives 400 HP, which warns if the stated
    // peak HP is 380.
    const double hp = in.peakTorque * in.rpmAtPeakTorque / 5252.0;
    if (hp > in.peakHp && !same) {
        const std::string finding = "The Peak Torque of" + str(in.peakTorque) + " ft lbs at" +
                                    str(in.rpmAtPeakTorque) + " RPM produce " + fmt(hp, "#####.0") +
                                    " HP, which is more than the Peak HP of" + str(in.peakHp) +
                                    " specified in the Engine Specs menu.";
        if (!p.warn(finding)) return false;
        remember();
    }
    return true;
}

bool barometerCheck(const spec::SpecTable& specs, CheckMemory& mem, Presenter& p) {
    const double mode = specs.value(spec::kWeatherMethod);
    const double baro = specs.value(spec::kBarometer);
    // Weather modes 2 and up skip the check; a barometer of 29 to 31 inHg, ends included, passes.
    if (mode >= 2 || (baro >= 29 && baro <= 31)) return true;
    if (mem.barometerKnown && mem.weatherMode == mode && mem.barometer == baro) return true;
    const std::string finding =
        "The Corr. Barometric Pressure you have set in the Calculation Conditions if outside the normal "
        "range "
        "of 29 to 31 ''Hg.  This IS possible, but would be VERY unlikely." +
        kCr2 +
        "Note that Correct Barometer (as reported by most weather reports) does NOT change with elevation "
        "changes.";
    if (!p.warn(finding)) return false;
    mem.barometerKnown = true;
    mem.weatherMode = mode;
    mem.barometer = baro;
    return true;
}

bool converterCheck(const CheckInputs& in, const spec::SpecTable& specs, CheckMemory& mem, Presenter& p) {
    const double capacity = specs.value(spec::kConverterCapacity);
    // Without a stall callable the stall counts as 0 and never warns.
    const double stall = in.converterStallRpm ? in.converterStallRpm() : 0;
    // Warns only above the midpoint of the peak-HP RPM and the end RPM; e.g. 6000 and 7000 warn
    // above 6500. A NaN stall fails the comparison and passes.
    if (!(stall > (in.rpmAtPeakHp + in.endRpm) / 2)) return true;
    if (mem.converterKnown && mem.converterCapacity == capacity &&
        mem.converterRpmAtPeakHp == in.rpmAtPeakHp && mem.converterEndRpm == in.endRpm)
        return true;
    if (!p.warn(
            "The Converter Capacity looks Very high (very 'loose' torque converter) for this power curve."))
        return false;
    mem.converterKnown = true;
    mem.converterCapacity = capacity;
    mem.converterRpmAtPeakHp = in.rpmAtPeakHp;
    mem.converterEndRpm = in.endRpm;
    return true;
}

bool clutchCheck(const CheckInputs& in, spec::SpecTable& specs, CheckMemory& mem, Presenter& p,
                 CheckOutcome& out) {
    if (specs.value(spec::kLaunchDevice) == 0) return true; // estimated clutch
    double staticCapacity = 0, coefficient = 0;
    if (in.clutchCapacity) in.clutchCapacity(staticCapacity, coefficient);
    const double rpm = in.rpmAtPeakHp;
    const double cp = staticCapacity + coefficient * rpm * rpm;
    // The clutch passes when its capacity at the peak-HP RPM exceeds the corrected peak-HP torque;
    // e.g. 500 HP at 6000 RPM with factor 1 needs more than 437.7 ft-lb. An RPM of 0 or below
    // never passes here.
    if (rpm > 0 && cp > in.correctionFactor * in.peakHp * 5252.0 / rpm) return true;
    if (in.matchSearch) {
        // Device 5 also has its example name and flag cells emptied before the device is switched
        // to the estimated clutch.
        if (specs.value(spec::kLaunchDevice) == 5) {
            specs.set(spec::kLaunchExampleName, "");
            specs.set(spec::kLaunchExampleFlag, "");
        }
        specs.set(spec::kLaunchDevice, "0");
        out.matchClutchSwitched = true;
        return true;
    }
    if (mem.clutchKnown && mem.clutchCapacityAtPeak == cp && mem.clutchPeakHp == in.peakHp &&
        mem.clutchRpmAtPeakHp == rpm)
        return true;
    std::string finding = " Clutch looks 'small' for this engine.";
    if (in.beginner)
        finding += kCr2 +
                   "  Since the program is in 'Beginner Level' mode, the program will estimate the clutch "
                   "specs for you no matter how you have them set now if you continue.";
    if (!p.warn(finding)) return false;
    mem.clutchKnown = true;
    mem.clutchCapacityAtPeak = cp;
    mem.clutchPeakHp = in.peakHp;
    mem.clutchRpmAtPeakHp = rpm;
    // In Beginner mode accepting this warning turns on the clutch override, so the estimate
    // replaces the entered clutch.
    if (in.beginner) mem.clutchOverride = true;
    return true;
}

// Number of gears, or -1 after a gear-order stop.
int gearOrderCheck(const spec::SpecTable& specs, Presenter& p) {
    // Six nonzero ratios give six gears; the first zero ratio ends the count, e.g. 2.5, 1.8, 1.3,
    // 1.0, 0 gives four.
    int gears = 6;
    for (int i = 1; i <= 6; ++i) {
        const double ratio = specs.value(spec::gearRatio(i));
        if (ratio == 0) {
            gears = i - 1;
            break;
        }
        // Ratios must not rise from one gear to the next; equal ratios pass. The ratio after a
        // zero is never compared.
        if (i < 6 && specs.value(spec::gearRatio(i + 1)) > ratio) {
            p.stop("Error.  Ratio for Trans Gear #" + str(static_cast<double>(i)) +
                   " is less than Ratio for Trans Gear #" + str(static_cast<double>(i + 1)));
            return -1;
        }
    }
    return gears;
}

bool shiftRpmCheck(const CheckInputs& in, const spec::SpecTable& specs, int gears, Presenter& p) {
    // Checked only when shift points are entered by hand (choice 1) and there are at least two
    // gears.
    if (specs.value(spec::kShiftPointsChoice) != 1 || gears < 2) return true;
    for (int i = 1; i <= gears - 1; ++i) {
        // Each shift above the end RPM raises its own warning, so several may be asked in one run.
        if (specs.value(spec::shiftRpm(i)) > in.endRpm) {
            const std::string finding =
                "The" + str(static_cast<double>(i)) + " -" + str(static_cast<double>(i + 1)) +
                " Shift RPM is higher than this engine's likely valve toss (power loss) RPM of" +
                str(in.endRpm) + ".";
            if (!p.warn(finding)) return false;
        }
    }
    return true;
}

struct WholeNumberCell {
    spec::CellRef cell;
    const char* name;  // as its menu shows it
    const char* place; // the menu or screen that edits it
};
// Cells read as counts or choices elsewhere; a fractional or unreadable value in any of them stops
// the checks before anything else.
constexpr WholeNumberCell kWholeNumberCells[] = {
    {spec::kThrottleStopCount, "Number of Throttle Stops", "Engine Details"},
    {spec::kNitrousSystem, "Nitrous System", "Engine Details"},
    {spec::kLaunchDevice, "Launch Device", "Transmission Specs"},
    {spec::kClutchType, "Clutch Type", "Transmission Specs"},
    {spec::kTireConstruction, "Tire Construction", "Wheels/Tires Specs"},
    {spec::kLaunchMethod, "Launch Method", "Driving Specs"},
};

} // namespace

std::optional<std::string> unusableWholeNumberCell(const spec::SpecTable& specs) {
    for (const auto& w : kWholeNumberCells) {
        if (base::wholeNumber(specs.value(w.cell.menu, w.cell.spec))) continue;
        std::string text = base::trim(specs.get(w.cell.menu, w.cell.spec));
        // Long texts are cut for the message: e.g. 30 characters show the first 20, then "... (30
        // characters)".
        if (text.size() > 24)
            text = text.substr(0, 20) + "... (" + std::to_string(text.size()) + " characters)";
        return std::string("The ") + w.name + " in the " + w.place + " menu is " + text +
               ", which is not a whole number the program can use as a count or a choice.";
    }
    return std::nullopt;
}

CheckOutcome runInputChecks(const CheckInputs& in, spec::SpecTable& specs, CheckMemory& memory,
                            base::Prompter* prompter) {
    CheckOutcome out;
    Presenter p(in.batch, prompter, out);

    if (const auto finding = unusableWholeNumberCell(specs)) {
        p.stop(*finding);
        return out;
    }
    // A curve build that produced nothing counts as no curve, so a stale curve is never run.
    if (in.peakHp == 0 || in.rpmAtPeakHp == 0 || in.curvePoints < 2) {
        p.stop(
            "There is no power curve in the Engine Specs menu.  The easiest remedy is to pick 'HP Peak Only' "
            "as the Method of Describing Power Curve in the Engine Specs menu.");
        return out;
    }
    if (!torqueCheck(in, specs, memory, p)) return out;
    if (!barometerCheck(specs, memory, p)) return out;

    // The cell holds a loss figure; the message shows the efficiency as 101 minus it, so 3 shows
    // as 98%.
    const double e = specs.value(spec::kTransmissionLoss);
    if (spec::converterForChecks(specs)) {
        // Automatic: values 1 to 5 (96% to 100%) warn, with VERY below 4, unless the same value
        // was already accepted for an automatic.
        const bool quiet =
            e == 0 || e >= 6 ||
            (memory.efficiencyKnown && e == memory.efficiencyValue && memory.efficiencyAutomatic);
        if (!quiet) {
            const std::string finding = "You have specified a Transmission Efficiency of " +
                                        fmt(101 - e, "##0") + "%.  This is" + (e < 4 ? " VERY" : "") +
                                        " high for an automatic transmission (88% - 95% is more typical).";
            if (!p.warn(finding)) return out;
        }
        // Memory is updated even when no warning was shown, recording which kind of transmission
        // the value belongs to.
        memory.efficiencyKnown = true;
        memory.efficiencyValue = e;
        memory.efficiencyAutomatic = true;
        if (!converterCheck(in, specs, memory, p)) return out;
    } else {
        const bool quiet =
            e == 0 || e <= 7 ||
            (memory.efficiencyKnown && e == memory.efficiencyValue && !memory.efficiencyAutomatic);
        if (!quiet) {
            const std::string finding =
                "You have specified a Transmission Efficiency of " + fmt(101 - e, "##0") +
                "%.  This is VERY low for a manual transmission (96% - 99% is more typical).";
            if (!p.warn(finding)) return out;
        }
        memory.efficiencyKnown = true;
        memory.efficiencyValue = e;
        memory.efficiencyAutomatic = false;
        if (!clutchCheck(in, specs, memory, p, out)) return out;
    }

    const double mode = specs.value(spec::kWeatherMethod);
    // In weather modes 1, 3 and 5 the humidity cell is compared as a dew point; a dew point equal
    // to or above the air temperature, or an unreadable value, stops the checks.
    if ((mode == 1 || mode == 3 || mode == 5) &&
        !(specs.value(spec::kHumidityOrDewPoint) < specs.value(spec::kAirTemperature))) {
        p.stop(" Engine Int Air Temp must be higher than Dew Point.");
        return out;
    }
    const int gears = gearOrderCheck(specs, p);
    if (gears < 0) return out;
    if (!shiftRpmCheck(in, specs, gears, p)) return out;

    // The match search leaves the message log empty when all checks pass, so its collected
    // warnings are dropped.
    if (!in.matchSearch) out.messageLog = p.collected();
    return out;
}

} // namespace lw::sim
