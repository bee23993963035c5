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
    // Info tips by number: 0 not shown yet, 1 shown in this program run, 2 never again (not stored).
    std::array<int, 40> infoTips{};
    bool currentTestGraphNoticeShown = false; // the history's note that slot 0 is always graphed
    bool editTitlesNoticeShown = false;       // the graph title editor's note on picking with the keys
    bool zoomInstructionsShown = false;
    bool superClassWarningShown = false;
    bool matchBeginnerHelpShown = false; // the match screen's note on left-over entries
    std::string loggerFolder;            // where the last data-logger file came from
    std::string calculatorPage = " "; // the manual pages the calculator help names; kept when one sets none
};

} // namespace lw::app
