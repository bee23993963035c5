/*
 * Builds the main screen's fixed captions, tooltips, notices and question prompts. Each function
 * returns a fresh string or base::Prompt, and lines are joined with base::kCr. Indexed lookups
 * return empty text for numbers outside their tables. There is no state; callers pass in the
 * display name, feature word or preference switch that a text needs.
 */
#include "app/main_screen_texts.h"
#include "base/prompter.h"

#include <vector>

namespace lw::app {

std::string_view specButtonCaption(int button) {
    static constexpr std::array<std::string_view, kSpecButtonCount> kCaptions{
        "Engine", "Transmission", "Body && Axle", "Wheels && Tires", "Driving", "Calculate Performance"};
    // Buttons 0 to 5 map to the captions in order, and any other number gives an empty caption.
    return button >= 0 && button < kSpecButtonCount ? kCaptions[static_cast<size_t>(button)] : "";
}

std::string specButtonTip(int button) {
    // The table covers only buttons 0 to 4. Its names are the tip wording, which can differ from
    // the captions: "Wheel/Tire" against "Wheels && Tires".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTips{{
        {"Engine", "Cubic Inches, Peak HP, RPM where Peak HP occurs, etc."},
        {"Transmission", "Clutch or Converter Specs, Gear Ratios, etc."},
        {"Body & Axle", "Weight, Axle Ratio, Aerodynamics, etc."},
        {"Wheel/Tire", "Diameter, Tread Width, etc."},
        {"Driving", "Launch Specs, Shift Specs, Shift RPMs, etc."},
    }};
    // Button 5 has its own text and is checked before the range test, which would otherwise reject
    // it.
    if (button == 5) return "Click here to see weather and track conditions, and what data to record.";
    if (button < 0 || button > 4) return {};
    const auto& t = kTips[static_cast<size_t>(button)];
    // For button 1 this gives "Click here to see Transmission Specs like Clutch or Converter
    // Specs, Gear Ratios, etc.".
    return "Click here to see " + std::string(t.first) + " Specs like " + std::string(t.second);
}

std::string newVehicleMessage() {
    return std::string("In this version of Launchwise, you always start with an existing vehicle, never a "
                       "blank vehicle.  "
                       "That is because there are so many inputs, that if you were to enter (or guess at) "
                       "each spec, some "
                       "may be very wrong and produce very inaccurate results.") +
           base::kCr + base::kCr +
           "Instead, pick a vehicle from the Vehicle Library which is somewhat close to your vehicle.  "
           "Change the "
           "specs you are sure of for your vehicle.  See Example 4.1 in the manual, or click on the Help "
           "button in "
           "the component menus (Engine, Transmission, etc) for estimating vehicle specs you are not sure "
           "of." +
           base::kCr + base::kCr +
           "When you are done making changes, click on 'File', then 'Save As'.  The program will then ask "
           "you to "
           "enter a New name for this vehicle where you can enter most any name of your choosing.";
}

base::Prompt saveChangesQuestion(const std::string& displayName, bool specsChanged) {
    base::Prompt p;
    p.title = "Save Changes to Same File Name?";
    // The third line switches wording on specsChanged, so the same question serves a save with or
    // without changes.
    p.text =
        std::string("Do you want to update the current vehicle: ") + base::kCr + "      " + displayName +
        base::kCr +
        (specsChanged ? "With the changes you've made?" : "(No changes have been made to this vehicle.)") +
        base::kCr + "Click on Yes to save any changes to the Same Name." + base::kCr +
        "Click on No to save the current vehicle specs to a New Name." + base::kCr +
        "Click on Cancel to stop saving.";
    p.buttons = base::Buttons::YesNoCancel;
    p.icon = base::Icon::Question;
    // The default is button 1 when there are changes and button 3 when there are none.
    p.defaultButton = specsChanged ? 1 : 3;
    return p;
}

base::Prompt accuracyQuestion(const std::string& feature, const std::string& displayName) {
    base::Prompt p;
    // The padding spaces around the title are part of the text as shown.
    p.title = "      " + feature + " Accuracy       ";
    p.text = "The " + feature + " feature's accuracy depends on how close the current " + displayName +
             " vehicle's specs match the vehicle you are figuring a " + feature + " for." + base::kCr +
             base::kCr + "Do the current " + displayName + " specs match this vehicle?";
    p.buttons = base::Buttons::YesNo;
    p.icon = base::Icon::Question;
    p.defaultButton = 1;
    return p;
}

std::string accuracyAdvice(const std::string& feature) {
    return "Adjust these specs (perhaps using the 'Match Veh Perf' option) or Open up a Vehicle File which "
           "matches "
           "this car you are figuring a " +
           feature + " for.";
}

base::Prompt beginnerLevelNotice() {
    return base::Prompt{
        "Beginner Level Help",
        std::string("The program is set to 'Beginner Level', which is very helpful if you are new to this "
                    "program.  Some features will be visible but disabled to make the program less "
                    "confusing, and more information messages will be given to familiarize you with the "
                    "program.") +
            base::kCr +
            "You can select Experienced Level (turn off Beginner Level) at any time by clicking on "
            "Preferences shown at the top of the Main Menu.  However, until you are comfortable with the "
            "program, we recommend you DO NOT do this.",
        base::Buttons::Ok, base::Icon::None, 1};
}

base::Prompt engineProgramStartNotice() {
    const std::vector<std::string> lines{"You are now in the Launchwise Pro.",
                                         "To load the power curve:",
                                         "  -  Click on the Engine Specs button.",
                                         "  -  Select 'Full Power Curve' as the Method",
                                         "     of Describing Power Curve (if necessary).",
                                         "  -  Click on the 'Load from Motorvex'",
                                         "     button under the power graph."};
    std::string text;
    // Lines are joined with a carriage return between them and none after the last.
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? std::string(1, base::kCr) : std::string()) + lines[i];
    // The notice has an empty title.
    return base::Prompt{"", text, base::Buttons::Ok, base::Icon::None, 1};
}

std::string floppyDrive(int switch12) {
    // Only switch value 1 selects B:\; every other value, including 0, selects A:\.
    return switch12 == 1 ? "B:\\" : "A:\\";
}
std::string openFromFloppyCaption(int s) {
    return "Open from Floppy Drive   (" + floppyDrive(s) + " Drive)";
}
std::string saveToFloppyCaption(int s) {
    return "Save to Floppy Drive   (" + floppyDrive(s) + " Drive)";
}

std::string documentViewerNotice(const std::string& title) {
    return "When you are finished viewing the " + title +
           " document, click on the [X] box in the upper right corner to return to the Launchwise 'Pro'.";
}

std::string aboutText() {
    // Three lines joined by carriage returns: the product name, the version line and the maker.
    return std::string("Launchwise Pro") + base::kCr + "Version 2.0" + base::kCr + "Korvane";
}

std::string startupNoticeText(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < 19; ++i)
        text += (i ? std::string(1, base::kCr) : std::string()) + lines[i];
    return text;
}

} // namespace lw::app
