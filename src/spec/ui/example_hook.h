// Get Example, Save Example and the pick-an-example list items open the example library's windows, which
// belong to the file screens' room; the shell that opens a spec screen fills in the opener.
#pragma once

#include <functional>

#include "app/example_actions.h"

class QWidget;

namespace lw::spec::ui {

// Offers the choices (a list question when there are several), then browses the chosen category or saves
// the current specs into it. True when the specs changed (an example loaded, or the specs linked to the
// example just saved), so the menu fills itself again.
using ExampleOpener = std::function<bool(QWidget& menu, const app::ExampleChoices& choices, bool save)>;

} // namespace lw::spec::ui
