// Fixed texts and questions of the main screen: tooltips, instant help, the New message, the save
// question, the prediction accuracy question and the beginner-level notice.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/prompter.h"

namespace lw::app {

inline constexpr std::string_view kHelpAtLoad =
    "Click on Spec Value for explanation of spec to be given here.";
inline constexpr std::string_view kHelpAfterStart =
    "Click on 'Vehicle Specs' buttons to see Vehicle specs.  Click on 'Calculate Performance' or 'Calc ET' "
    "button "
    "to see performance.  Click on 'Help' in menu line for more detailed info on options.";
inline constexpr std::string_view kHelpMouseOver = "Move mouse over item for description to be given here.  "
                                                   "Click on 'Help' in menu line for more detailed info "
                                                   "on options.";
inline constexpr std::string_view kHelpOverSummary = "This section shows a summary of the current settings "
                                                     "in each menu.  Click on the menu's button to view all "
                                                     "the details.";
inline constexpr std::string_view kSummaryTip =
    "This section shows a summary of the current settings in each menu.";
inline constexpr std::string_view kCommentTip = "Click here to edit Vehicle Comments.";

inline constexpr std::string_view kTipOpen =
    "Click here to open the Vehicle Library to pick a new vehicle to work with.";
inline constexpr std::string_view kTipSave = "Click here to save these Vehicle specs to the Vehicle Library.";
inline constexpr std::string_view kTipRun =
    "Click here to calculate performance like ET, MPH, 60 foot time, etc.";
inline constexpr std::string_view kTipMatch = "Click here to open a menu to input your vehicle's performance "
                                              "and have the program automatically adjust specs "
                                              "to match it.";
inline constexpr std::string_view kTipDialIn = "Click here to open a menu to predict a Dial In setting to "
                                               "produce a certain ET accounting for certain changes "
                                               "in weather conditions.";
inline constexpr std::string_view kTipThrottleStop =
    "Click here to open a menu to predict a Throttle Stop setting to produce a certain ET or Index "
    "accounting for "
    "certain changes in weather conditions.";
inline constexpr std::string_view kTipExit = "Click here to quit the program.  You can also quit by clicking "
                                             "on File, then Exit in the menu bar at the top "
                                             "left of this screen.";
inline constexpr std::string_view kTipReturn = "Click here to return to the Motorvex program.  You can load "
                                               "the Motorvex Power Curve by opening up the Engine "
                                               "menu and clicking on Load from Motorvex' button.";

inline constexpr int kSpecButtonCount = 6;
// Captions of the spec buttons as written (a button shows "&&" as "&").
std::string_view specButtonCaption(int button);
std::string specButtonTip(int button);

inline constexpr std::string_view kNewVehicleTitle = "Building a New vehicle";
std::string newVehicleMessage();
inline constexpr std::string_view kImportOtherMessage =
    "To import an older or standard Launchwise file, simply open it as any other Launchwise Pro vehicle file "
    "in "
    "the next screen.  The preview will show you what type of file you have clicked on.";

// The run-button side question of the save button.
base::Prompt saveChangesQuestion(const std::string& displayName, bool specsChanged);

// The accuracy question of the Dial In and Throttle Stop features, and the advice after No.
base::Prompt accuracyQuestion(const std::string& feature, const std::string& displayName);
std::string accuracyAdvice(const std::string& feature);

base::Prompt beginnerLevelNotice();
base::Prompt engineProgramStartNotice();

// Floppy command captions for the drive of preference switch 12.
std::string floppyDrive(int switch12);
std::string openFromFloppyCaption(int switch12);
std::string saveToFloppyCaption(int switch12);

// The readme viewer's notice before the document is shown.
std::string documentViewerNotice(const std::string& title);
std::string aboutText();

// Start-up notice: at most the first 19 lines of the warning text.
std::string startupNoticeText(const std::vector<std::string>& lines);

} // namespace lw::app
