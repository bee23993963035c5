// State the screens keep for the whole program run: once-per-run notices and the tire weights the main
// screen remembers when it opens the Wheels/Tires menu.
#pragma once

#include <array>
#include <string>

namespace lw::app {

struct ScreenState {
    bool instantHelpTipShown = false; // the beginner's tip on instant help, shared by all menus
    double oldNonDrivingWheelWeight = 0;
    double oldDrivingWheelWeight = 0;
    std::array<bool, 40> infoTipShown{}; // info tips already shown in this program run
    bool superClassWarningShown = false;
    std::string calculatorPage = " "; // the manual pages the calculator help names; kept when one sets none
};

} // namespace lw::app
