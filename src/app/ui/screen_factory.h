// Builds the screens the main screen opens, so the main screen needs no knowledge of each screen's class.
#pragma once

#include <QWidget>
#include <optional>

#include "app/session.h"
#include "base/prompter.h"
#include "results/graph_model.h"
#include "spec/ui/calculator_hook.h"
#include "spec/ui/example_hook.h"

namespace lw::spec::ui {
class EngineScreen;
class ClutchScreen;
struct ClutchBigGraph;
} // namespace lw::spec::ui
namespace lw::results::ui {
class GraphScreen;
}
namespace lw::calc::ui {
class CalculatorScreen;
}

namespace lw::app::ui {

class MainScreen;

// Gives the engine screen its file list and Save As name box (the file screens' room).
void connectEngineFileScreens(spec::ui::EngineScreen& engine, Session& session, base::Prompter& prompter);

// Opens calculator `number` over parent (closing any calculator open), with its help window;
// windowMonitored overrides the station setting of the preferences (Preferences' unsaved choice).
calc::ui::CalculatorScreen* openCalculator(Session& session, base::Prompter& prompter, int number,
                                           bool rearAxle, QWidget* parent,
                                           std::optional<bool> windMonitored = std::nullopt);

// The graph set-up (calculator 10) over parent, started from current; waits for Make Graph (the set-up
// chosen) or Cancel (nullopt).
std::optional<results::GraphSetup> chooseGraphSetup(Session& session, base::Prompter& prompter,
                                                    QWidget* parent, const results::GraphSetup& current);

// Opens the calculator screen for the calculator buttons of the spec screens.
spec::ui::CalculatorOpener calculatorOpener(Session& session, base::Prompter& prompter);

// Opens the example library's windows for Get Example, Save Example and the pick-an-example items.
spec::ui::ExampleOpener exampleOpener(Session& session, base::Prompter& prompter);
// Gives the centrifugal clutch screen its report viewer and its big graph.
std::function<void(spec::ui::ClutchScreen&)> clutchScreenHooks(Session& session, base::Prompter& prompter);
// The clutch screen's Graph Big: its table on the graph screen, RPM across.
results::ui::GraphScreen* showClutchBigGraph(Session& session, base::Prompter& prompter, QWidget& over,
                                             const spec::ui::ClutchBigGraph& big);

// Spec button i (0 Engine .. 4 Driving, 5 Calculate Performance); nullptr when the screen is not
// available yet. The screen is shown by the caller.
QWidget* createSpecScreen(int button, MainScreen& main);
QWidget* createPreferencesScreen(MainScreen& main);

} // namespace lw::app::ui
