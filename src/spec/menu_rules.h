// What each spec menu adds to the common behaviour: which controls are enabled or shown, the clutch
// meanings of the launch-device specs, the body-style aerodynamics, the tire-weight question, the
// beginner-level refusals and the store rules. Pure functions of the spec table; screens apply them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "spec/power_curve_table.h"
#include "spec/spec_metadata.h"
#include "spec/spec_table.h"

namespace lw::spec {

struct ControlRule {
    bool enabled = true;
    bool visible = true;
};

// Rules by spec number; specs not named keep the default (enabled, shown).
struct MenuRules {
    std::map<int, ControlRule> specs;
    // Values the rules force into list specs (a converter's later gears locked up once one gear is).
    std::map<int, int> forcedListValues;
    bool centrifugalButtonVisible = false;
    bool centrifugalButtonEnabled = false;

    ControlRule at(int spec) const {
        const auto it = specs.find(spec);
        return it == specs.end() ? ControlRule{} : it->second;
    }
};

// ---- Transmission ----

// The launch device of the screen: a converter (3, 4, or a converter example), otherwise a clutch.

MenuRules transmissionRules(const SpecTable& t);

// Name, help tag and limits of specs 5..7 and 18 while the launch device is a clutch.
std::optional<SpecMeta> clutchMeaning(int spec);

// Puts the launch-device specs 5..7 within the limits of their current meaning: converter values outside
// the help file's limits become "160", "2", "5"; a clutch's inside diameter becomes the outside diameter
// less 2 (kept within 2..20), its friction ".35" and its centrifugal force "100". Returns true when a cell
// changed.
bool fitLaunchDeviceSpecs(SpecTable& t, const ScreenMetadata& helpMeta);

// Caption of the stall or lock-up panel (spec 18).
std::string stallPanelCaption(bool converter, bool nitrous);

// Store rules of the Transmission screen: spec 9 is never stored; spec 61 is cleared unless the specs come
// from the centrifugal details of a named clutch example.
bool storesSpec(int menu, int spec);
void afterTransmissionStore(SpecTable& t);

// Stall back-calculation: the converter capacity that gives the wanted stall at the engine torque the
// converter model returns there. Nothing when that torque is not above 0 (the entry is refused).
std::optional<std::string> capacityForStall(double stallRpm, double torqueAtStall);
base::Prompt stallRoundingPrompt(const std::string& newStall);

// ---- Body/Axle ----

MenuRules bodyRules(const SpecTable& t);

struct AeroValues {
    double frontalArea = 0;
    double drag = 0;
    double frontLift = 0;
    double rearLift = 0;
    double height = 0;
};

// UpdateAero: with a user-defined aerodynamic type nothing changes; otherwise the style's defaults fill
// specs 13..17 (when the style is known). Returns true when a cell changed.
bool updateAero(SpecTable& t, const std::optional<AeroValues>& styleDefaults);

// ---- Wheels/Tires ----

MenuRules tiresRules(const SpecTable& t);
bool frontWheelDrive(const SpecTable& t);
// Frame captions of the non-driving (first) and driving (second) groups.
std::pair<std::string, std::string> tireFrameCaptions(const SpecTable& t);
std::string tireNoteText(const SpecTable& t);

// The weight-change question when the tire screen closes: nothing when the reminder is off or the change
// is below 5 lbs.
struct WeightChange {
    double change = 0;
    base::Prompt question;
};
std::optional<WeightChange> weightChangeQuestion(const SpecTable& t, double oldNonDriving, double oldDriving,
                                                 bool reminderOn);
// Yes: the new vehicle weight written into the table and the confirmation message.
base::Prompt applyWeightChange(SpecTable& t, double change);

// ---- Driving ----

MenuRules drivingRules(const SpecTable& t, bool converter);

// ---- Engine ----

// The method the engine is described by: a named example engine (spec 0 = 4) by its own method (spec 14);
// -1 when the cell picks no method.
int effectiveEngineMethod(const SpecTable& t);
// General Engine Specs and Engine Details: the peak figures by the effective method, the details by their
// lists.
MenuRules engineRules(const SpecTable& t);

// ---- Calculate Performance Conditions ----

// The fields the weather method, wind, bump, rollout, response-time and report choices open. The dew point
// shares the humidity field: it is enabled either way.
MenuRules conditionsRules(const SpecTable& t);

// Beginner level: refuses launch choice 1 and shift-point choice 1. Returns the refusal and the value the
// list goes back to, or nothing when the choice stands.
struct Refusal {
    base::Prompt message;
    int restoredValue = 0;
};
std::optional<Refusal> beginnerRefusal(int spec, int newValue, int previousValue, bool beginnerLevel);
// Activation at beginner level: launch choice 1 becomes 0, shift time choice becomes 0.
void beginnerActivation(SpecTable& t, bool beginnerLevel);

// The computer's shift RPMs offered on the shift calculators: current and suggested per existing shift.
base::Prompt shiftRpmQuestion(const std::vector<std::pair<std::string, double>>& currentAndCalculated);

// Shared texts.
extern const char* const kNotYetAvailable;

// Save Example refused because the specs already are the example called exampleName.
std::string alreadyAnExampleText(const std::string& exampleName);
base::Prompt beginnerHelpPrompt(const std::string& text);

// A typed stall RPM outside the power curve.
base::Prompt stallOutsideCurvePrompt(const std::string& typed);
// The RPM written into a shift entry when the suggestion is taken: rounded to the nearest 100.
std::string roundedShiftRpm(double rpm);

} // namespace lw::spec
