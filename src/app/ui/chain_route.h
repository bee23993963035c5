// The road of a chain or an auto-optimise through the screens: the chain screen collects the rows, the
// progress window shows the count of conditions done (Cancel ends the series and leaves everything as it
// was), and a completed series opens the results screen on its grid.
#pragma once

#include <functional>
#include <string>

#include "predict/chain_definition.h"
#include "sim/run_loop.h"

class QWidget;

namespace lw::results::ui {
class ProgressScreen;
}
namespace lw::predict::ui {
class ChainScreen;
}

namespace lw::app::ui {

class MainScreen;

struct SeriesRouteOptions {
    int threads = 0;      // 0: every core
    sim::RunFunction run; // empty: the real run
    // Called with the progress window after each update (tests press Cancel from here).
    std::function<void(results::ui::ProgressScreen&, long done, long total)> onProgress;
};

// The main screen's chain screen in the given mode, made on first use and activated.
predict::ui::ChainScreen* openChainScreen(MainScreen& main, predict::ChainMode mode);
// Runs the series the chain menu describes; true when it completed and its results show.
bool runSeriesWithScreens(MainScreen& main, predict::ChainMode mode, const SeriesRouteOptions& options = {});
// Test hook: the options the chain screen's own run command uses.
SeriesRouteOptions& seriesRouteOptions();

// "chain" and "results-chain" for the screenshot command; nullptr for other names.
QWidget* chainScreenshotTarget(MainScreen& main, const std::string& name);

} // namespace lw::app::ui
