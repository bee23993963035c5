/*
 * Gives each spec menu its rules as functions of a SpecTable: which specs are enabled or shown,
 * values to force, defaults to fill and prompts to show, all applied by screens. List cells are
 * read through listValue, so a non-whole cell value picks nothing (-1). The Transmission rules
 * switch specs 5..7 and 18 between converter and clutch meanings, and fitLaunchDeviceSpecs moves
 * values into the limits of the current meaning. Other sections handle body aerodynamics, tire
 * weights and captions, Driving, Engine and Conditions enabling, beginner-level refusals, and
 * shift and stall texts.
 */
#include "spec/menu_rules.h"

#include <algorithm>
#include <cmath>

#include "base/prompter.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"
#include "spec/launch_device.h"
#include "spec/power_curve_editor.h"

namespace lw::spec {

const char* const kNotYetAvailable = "Option not yet available.";

namespace {

constexpr char kCr = '\r';

// The item a list cell picks; -1 (no item) for a value no list has.
int listValue(const SpecTable& t, int m, int s) {
    // A whole value gives its number; any fraction gives -1, which no list item matches.
    return base::wholeNumber(t.value(m, s)).value_or(-1);
}
int listValue(const SpecTable& t, spec::CellRef c) {
    return listValue(t, c.menu, c.spec);
}

// A later call for the same spec replaces the earlier rule; drivingRules relies on this to disable
// specs 1..6 and then re-enable some.
void set(MenuRules& r, int spec, bool enabled, bool visible = true) {
    r.specs[spec] = ControlRule{enabled, visible};
}

// The limits themselves are inside; a NaN compares false both ways, so it is never outside.
bool outside(float v, float lo, float hi) {
    return v > hi || v < lo;
}

} // namespace

base::Prompt beginnerHelpPrompt(const std::string& text) {
    return base::Prompt{"Beginner Level Help", text, base::Buttons::Ok, base::Icon::None, 1};
}

// ---- Transmission ----

MenuRules transmissionRules(const SpecTable& t) {
    MenuRules r;
    const int device = listValue(t, spec::kLaunchDevice);
    const bool converter = converterForMenus(t);
    // A converter disables specs 1..4 and hides spec 8.
    if (converter) {
        for (int s = 1; s <= 4; ++s)
            set(r, s, false);
        set(r, 8, false, false);
        bool locked = false;
        // Once a gear's lock-up list reads 1, every later gear is disabled and forced to 1: gear
        // 20 at 1 leaves 19 and 20 open and locks 21..23.
        for (int s = 19; s <= 23; ++s) {
            if (locked) {
                set(r, s, false);
                r.forcedListValues[s] = 1;
            } else {
                set(r, s, true);
                locked = listValue(t, kMenuTransmission, s) == 1;
            }
        }
    } else {
        // A clutch with launch device 0 disables specs 1..8; lock-up gears never apply to a
        // clutch.
        if (device == 0)
            for (int s = 1; s <= 8; ++s)
                set(r, s, false);
        for (int s = 19; s <= 23; ++s)
            set(r, s, false);
        // The lock-up RPM is the program's result, not an entry.
        set(r, 18, false);
        r.centrifugalButtonVisible = true;
        // The centrifugal details button is shown for every clutch but enabled only for clutch
        // type 2 or above with a device other than 0.
        r.centrifugalButtonEnabled = listValue(t, spec::kClutchType) >= 2 && device != 0;
    }
    return r;
}

// Only specs 5, 6, 7 and 18 have a clutch meaning; fitLaunchDeviceSpecs dereferences the result
// for 5..7 only.
std::optional<SpecMeta> clutchMeaning(int spec) {
    SpecMeta m;
    switch (spec) {
    case 5:
        m.name = "Clutch I. Diameter, in";
        m.helpTag =
            "Enter the Inside Diameter of the clutch disk.  This must be less than the Outside Diameter "
            "listed above.  (p @trans-clutch-inside-diameter)";
        m.maximumText = "20";
        m.maximum = 20.0f;
        m.minimum = 2.0f;
        return m;
    case 6:
        m.name = "Friction Coefficient";
        m.helpTag =
            "Enter the friction coefficient for the clutch disk material.  Click on the 'See Centrifugal "
            "Clutch Details' to be able to pick from a list of descriptions.  (p @trans-friction)";
        m.maximumText = "1";
        m.maximum = 1.0f;
        m.minimum = 0.05f;
        return m;
    case 7:
        m.name = "Centrifugal Force, lbs";
        m.helpTag =
            "Enter the additional clutch force created by the centrifugal weights at some particular RPM.  "
            "This is the additional force above that created statically by the springs.  Click on the "
            "'See Centrifugal Clutch Details' to calculate.  (p @trans-centrifugal-force)";
        m.maximumText = "10000";
        m.maximum = 10000.0f;
        m.minimum = 0.0f;
        return m;
    case 18:
        // The help file names the converter's stall; a clutch's figure is its lock-up RPM, as the panel
        // above it says.
        m.name = "Lock Up RPM";
        m.helpTag = "The RPM at which the clutch stops slipping and locks up at full throttle, worked out by "
                    "the program from the clutch specs, the engine's power curve and the weather at the "
                    "track; not entered.";
        m.maximumText = "30000.001";
        m.maximum = 30000.001f;
        m.minimum = 0.0f;
        m.integer = true;
        return m;
    default:
        return std::nullopt;
    }
}

bool fitLaunchDeviceSpecs(SpecTable& t, const ScreenMetadata& helpMeta) {
    bool changed = false;
    // Writes only differing text, so the result reports real changes.
    auto put = [&](int s, std::string text) {
        if (t.get(kMenuTransmission, s) != text) {
            t.set(kMenuTransmission, s, std::move(text));
            changed = true;
        }
    };
    if (converterForMenus(t)) {
        // Indexed by s - 5; the converter limits come from the help metadata, not from
        // clutchMeaning.
        static const char* kDefaults[] = {"160", "2", "5"};
        for (int s = 5; s <= 7; ++s) {
            const SpecMeta& m = helpMeta.at(s);
            if (outside(static_cast<float>(t.value(kMenuTransmission, s)), m.minimum, m.maximum))
                put(s, kDefaults[s - 5]);
        }
        return changed;
    }
    const auto inside = *clutchMeaning(5);
    if (outside(static_cast<float>(t.value(spec::kClutchInsideDiameter)), inside.minimum, inside.maximum)) {
        // Example: an outside diameter of 11 gives 9; one of 3 gives 1, clamped to 2.
        const double d = std::clamp(t.value(spec::kClutchDiameter) - 2.0, 2.0, 20.0);
        put(5, base::fmt(d, "###.0"));
    }
    const auto friction = *clutchMeaning(6);
    if (outside(static_cast<float>(t.value(spec::kClutchFriction)), friction.minimum, friction.maximum))
        put(6, ".35");
    const auto force = *clutchMeaning(7);
    if (outside(static_cast<float>(t.value(spec::kClutchCentrifugalForce)), force.minimum, force.maximum))
        put(7, "100");
    return changed;
}

std::string stallPanelCaption(bool converter, bool nitrous) {
    // The kCr characters break the caption into three lines.
    return std::string(converter ? "Converter Stall" : "Clutch Lock Up") + " RPM based on" + kCr +
           "Current " + (converter ? "Converter Capacity" : "Clutch Specs") + "," + kCr +
           "Full Throttle Engine Power Curve" +
           (nitrous ? ", Weather Specs at the track, and Nitrous" : " and Weather Specs at the track");
}

bool storesSpec(int menu, int spec) {
    return !(menu == kMenuTransmission && spec == 9);
}

void afterTransmissionStore(SpecTable& t) {
    const std::string& name = t.get(spec::kLaunchExampleName);
    // The setup stays in use only for launch device 5 with a name containing both texts; otherwise
    // the cell becomes "0".
    const bool fromDetails = listValue(t, spec::kLaunchDevice) == 5 &&
                             name.find("Ex Clut") != std::string::npos &&
                             name.find("Use Centrifugal Details") != std::string::npos;
    if (!fromDetails) t.set(spec::kCentrifugalSetupInUse, "0");
}

std::optional<std::string> capacityForStall(double stallRpm, double torqueAtStall) {
    // A stall outside the power curve has no torque to divide by; the entry is refused instead.
    if (!(torqueAtStall > 0) || !std::isfinite(stallRpm)) return std::nullopt;
    // Example: stall 4000 at torque 400 gives 4000 / 20 = 200; results are kept within 70..600.
    const double capacity = std::clamp(stallRpm / std::sqrt(torqueAtStall), 70.0, 600.0);
    return base::fmt(capacity, "####.0");
}

base::Prompt stallRoundingPrompt(const std::string& newStall) {
    return base::Prompt{
        "",
        "Due to rounding in the calculations, the Stall RPM you entered had to be changed to: " + newStall +
            " RPM." + kCr +
            "This small difference will have an insignificant effect on the final performance.",
        base::Buttons::Ok, base::Icon::None, 1};
}

// ---- Body/Axle ----

MenuRules bodyRules(const SpecTable& t) {
    MenuRules r;
    const int drive = listValue(t, spec::kDrivingWheels);
    // Drive 0 enables all eight specs; 1 or 3 disable 2, 3, 4, 11 and 10 but enable 7..9; 2
    // disables all; any other value leaves the defaults.
    if (drive == 0) {
        for (int s : {2, 3, 4, 11, 7, 8, 9, 10})
            set(r, s, true);
    } else if (drive == 1 || drive == 3) {
        for (int s : {2, 3, 4, 11, 10})
            set(r, s, false);
        for (int s : {7, 8, 9})
            set(r, s, true);
    } else if (drive == 2) {
        for (int s : {2, 3, 4, 11, 7, 8, 9, 10})
            set(r, s, false);
    }
    const bool userAero = listValue(t, spec::kAeroType) == 0;
    for (int s = 13; s <= 17; ++s)
        set(r, s, userAero);
    return r;
}

bool updateAero(SpecTable& t, const std::optional<AeroValues>& d) {
    if (listValue(t, spec::kAeroType) == 0 || !d) return false;
    // The whole table is copied so that the return value reports whether any formatted value
    // differs from before.
    const SpecTable before = t;
    t.set(spec::kFrontalArea, base::fmt(d->frontalArea, "##.0"));
    t.set(spec::kDragCoefficient, base::fmt(d->drag, "##.00"));
    t.set(spec::kFrontLift, base::fmt(d->frontLift, "###.00"));
    t.set(spec::kRearLift, base::fmt(d->rearLift, "####.00"));
    t.set(spec::kVehicleHeight, base::fmt(d->height, "####0"));
    return !(t == before);
}

// ---- Wheels/Tires ----

bool frontWheelDrive(const SpecTable& t) {
    // Only drive choice 1 counts as front-wheel drive.
    return listValue(t, spec::kDrivingWheels) == 1;
}

MenuRules tiresRules(const SpecTable& t) {
    MenuRules r;
    const bool estimated = listValue(t, spec::kNonDrivingTireChoice) == 0;
    set(r, 1, !estimated);
    set(r, 2, !estimated);
    set(r, 9, listValue(t, spec::kTireConstruction) == 4);
    return r;
}

std::pair<std::string, std::string> tireFrameCaptions(const SpecTable& t) {
    // With front-wheel drive the non-driving group is the rear, so the captions swap.
    if (frontWheelDrive(t)) return {"Rear Wheel/Tire Specs", "Front Wheel/Tire Specs"};
    return {"Front Wheel/Tire Specs", "Rear Wheel/Tire Specs"};
}

std::string tireNoteText(const SpecTable& t) {
    const std::string d = frontWheelDrive(t) ? "Front" : "Rear";
    return "Note:  Traction Factor can be changed without the program changing the " + d +
           " Tire Type.  Other " + d +
           " Tire specs are considered unique to the tire type, and can not be changed without the program "
           "changing the name of the " +
           d + " Tire Type back to 'Use Specs Below'.";
}

std::optional<WeightChange> weightChangeQuestion(const SpecTable& t, double oldNonDriving, double oldDriving,
                                                 bool reminderOn) {
    if (!reminderOn) return std::nullopt;
    // Example: with n = 2, a non-driving change of +2 and a driving change of +1 give (2 + 1) * 2
    // = 6, enough to ask.
    const double n = listValue(t, spec::kLayoutChoice) == 3 ? 1 : 2;
    const double d = ((t.value(spec::kNonDrivingWheelWeight) - oldNonDriving) +
                      (t.value(spec::kDrivingWheelWeight) - oldDriving)) *
                     n;
    // Written negated so that a NaN change asks nothing.
    if (!(std::fabs(d) >= 5)) return std::nullopt;
    WeightChange w;
    w.change = d;
    w.question.title = "Change Vehicle Weight Also?";
    w.question.buttons = base::Buttons::YesNo;
    w.question.icon = base::Icon::Question;
    w.question.defaultButton = 1;
    // No blank is written before the numbers because base::str supplies one.
    w.question.text = "The combined weights of the" + base::str(n) + " front and" + base::str(n) +
                      " rear Wheels/Tires has " + (d < 0 ? "dropped" : "increased") +
                      base::str(std::fabs(d)) + " lbs." + kCr + kCr +
                      "Do you want the current Vehicle Weight of " +
                      base::str(t.value(spec::kVehicleWeight)) + " changed by this amount also?";
    return w;
}

base::Prompt applyWeightChange(SpecTable& t, double change) {
    // The message shows the same formatted text that was written into the cell.
    const std::string weight = base::fmt(t.value(spec::kVehicleWeight) + change, "#####0");
    t.set(spec::kVehicleWeight, weight);
    return base::Prompt{"",
                        std::string("Vehicle Weight ") + (change < 0 ? "dropped" : "increased") + " to " +
                            weight + " lbs.",
                        base::Buttons::Ok, base::Icon::None, 1};
}

// ---- Driving ----

MenuRules drivingRules(const SpecTable& t, bool converter) {
    MenuRules r;
    const int shiftTime = listValue(t, spec::kShiftTimeChoice);
    set(r, 8, !converter && shiftTime != 3);

    const int launch = listValue(t, spec::kLaunchMethod);
    // All of 1..6 start disabled; launch 1 opens them all except 2 and 3 on a converter, launch 0
    // or 2 opens only spec 1 except launch 0 on a converter, and other values keep all closed.
    for (int s = 1; s <= 6; ++s)
        set(r, s, false);
    if (launch == 1) {
        for (int s = 1; s <= 6; ++s)
            set(r, s, !(converter && (s == 2 || s == 3)));
    } else if (launch == 0 || launch == 2) {
        set(r, 1, !(converter && launch == 0));
    }

    const int points = listValue(t, spec::kShiftPointsChoice);
    for (int k = 1; k <= 5; ++k) {
        // Shift k exists when shift points are chosen and gear k+1 has a ratio; its entries are
        // 10+k for points 1, 15+k for points 2 and 20+k for shift time 4.
        const bool shiftExists = points != 0 && t.value(spec::gearRatio(k + 1)) != 0;
        set(r, 9 + k, shiftExists && points == 1);
        set(r, 14 + k, shiftExists && points == 2);
        set(r, 19 + k, shiftExists && shiftTime == 4);
    }
    return r;
}

int effectiveEngineMethod(const SpecTable& t) {
    const int method = listValue(t, spec::kEngineMethod);
    // A named example engine uses the method stored with the example.
    return method == kMethodNamedExample ? listValue(t, spec::kEngineExampleMethod) : method;
}

MenuRules engineRules(const SpecTable& t) {
    MenuRules r;
    const EngineEnabling e = engineEnabling(effectiveEngineMethod(t));
    set(r, 2, e.peakTorque);
    set(r, 3, e.peakTorque);
    set(r, 4, e.peakHp);
    set(r, 5, e.peakHp);
    const DetailsEnabling d = detailsEnabling(t);
    // The details array is indexed by spec number, so it must reach at least index 37.
    for (int s = 16; s <= 37; ++s)
        set(r, s, d.spec[static_cast<size_t>(s)]);
    return r;
}

MenuRules conditionsRules(const SpecTable& t) {
    MenuRules r;
    const int weather = listValue(t, spec::kWeatherMethod);
    const int rollout = listValue(t, spec::kRolloutMethod);
    set(r, 1, weather < 4);
    set(r, 4, weather != 2 && weather != 3);
    set(r, 5, listValue(t, spec::kWindDirection) > 0);
    set(r, 10, listValue(t, spec::kTrackBump) > 0);
    set(r, 12, rollout >= 5);
    set(r, 13, rollout == 4); // from 5 on the program writes its estimate there
    set(r, 14, rollout >= 5);
    set(r, 16, listValue(t, spec::kResponseTimeChoice) == 5);
    // Report rows: 1 row 1, 2 rows 1 and 2, 3 only the start, end and step of row 1.
    const int report = listValue(t, spec::kReportType);
    set(r, 18, report == 1 || report == 2);
    for (int s = 19; s <= 21; ++s)
        set(r, s, report >= 1);
    for (int s = 22; s <= 25; ++s)
        set(r, s, report == 2);
    return r;
}

std::optional<Refusal> beginnerRefusal(int spec, int newValue, int previousValue, bool beginnerLevel) {
    // Only choosing 1 for spec 0 or spec 9 at beginner level is refused.
    if (!beginnerLevel || newValue != 1) return std::nullopt;
    if (spec != 0 && spec != 9) return std::nullopt;
    Refusal r;
    r.message = beginnerHelpPrompt("This choice is not available when the program is set to Beginner Level.");
    // Spec 0 goes back to 2 when it was 2 and to 0 otherwise; spec 9 always goes back to 0.
    r.restoredValue = spec == 0 ? (previousValue == 2 ? 2 : 0) : 0;
    return r;
}

void beginnerActivation(SpecTable& t, bool beginnerLevel) {
    if (!beginnerLevel) return;
    // Only launch choice 1 is changed; the shift-time choice is reset to 0 whatever it was.
    if (listValue(t, spec::kLaunchMethod) == 1) t.set(spec::kLaunchMethod, "0");
    t.set(spec::kShiftTimeChoice, "0");
}

base::Prompt shiftRpmQuestion(const std::vector<std::pair<std::string, double>>& rows) {
    std::string text = std::string("The program would use these RPMs for shifting:") + kCr +
                       "           Current                Calculated" + kCr;
    for (const auto& [current, calculated] : rows) {
        std::string cur = current;
        // Current values are right-aligned to 16 characters; longer ones are left as they are.
        if (cur.size() < 16) cur = std::string(16 - cur.size(), ' ') + cur;
        text += cur + "                " + base::fmt(calculated, "#####") + kCr;
    }
    text += "Do you want to use these calculated shift RPMs?";
    return base::Prompt{"Computer Calculated Shift RPMs", text, base::Buttons::YesNo, base::Icon::None, 2};
}

base::Prompt stallOutsideCurvePrompt(const std::string& typed) {
    return base::Prompt{
        "",
        "The engine's power curve has no torque at " + typed +
            " RPM, so no converter capacity gives that Stall RPM.  Enter a Stall RPM within the "
            "power curve.",
        base::Buttons::Ok, base::Icon::None, 1};
}

std::string roundedShiftRpm(double rpm) {
    // Example: 6449 gives 64.99 and then 6400; 6450 gives 65.0 and then 6500.
    return base::fmt(base::Int(rpm / 100 + 0.5) * 100, "####0");
}

std::string alreadyAnExampleText(const std::string& exampleName) {
    return std::string(
               "You can not save these specs as an Example because they are already an example called:") +
           base::kCr + base::kCr + "    " + exampleName + base::kCr + base::kCr +
           "If you want to save these specs to a new name, change 1 spec to anything and answer 'Yes' when "
           "asked 'Do you want to change the spec anyway?'.  The Example name goes away as the 'Type' at the "
           "top of this section.  Then change the spec back to its original value.  Now you can save these "
           "specs as an Example.";
}

} // namespace lw::spec
