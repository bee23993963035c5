// The toolbar's Match command: the match entry screen, and its OK run through the match loop with the
// progress window in its match form and the results screen at the end.
#pragma once

#include <functional>
#include <string>

#include "app/match_session.h"

class QWidget;

namespace lw::predict::ui {
class MatchEntryScreen;
}
namespace lw::results::ui {
class ProgressScreen;
}

namespace lw::app::ui {

class MainScreen;

struct MatchRouteOptions {
    sim::RunFunction run; // empty: the real run
    // In place of the modal results screen (tests): true keeps the new specs.
    predict::MatchSearch::Chooser choose;
    // Called with the progress window once it shows (tests press Cancel from here).
    std::function<void(results::ui::ProgressScreen&)> onProgressShown;
};

// Opens the match entry screen over the main screen (one at a time).
predict::ui::MatchEntryScreen* openMatchScreen(MainScreen& main, const MatchRouteOptions& options = {});

// The entry screen's OK after its checks: the match, then the screens that follow from its ending.
predict::MatchState runMatchWithScreens(MainScreen& main, predict::ui::MatchEntryScreen& entry,
                                        const MatchRouteOptions& options = {});

// Points the main screen's Match command at openMatchScreen.
void installMatch(MainScreen& main);

} // namespace lw::app::ui

namespace lw::app::ui {

// The match screens the screenshot command shows: "match-entry" (a clutch car), "match-entry-converter" and
// "match-results" (a match of the current vehicle against a slip a little off its own); nullptr otherwise.
QWidget* matchScreenshotTarget(MainScreen& main, const std::string& name);

} // namespace lw::app::ui
