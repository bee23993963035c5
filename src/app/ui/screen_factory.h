// Builds the screens the main screen opens, so the main screen needs no knowledge of each screen's class.
#pragma once

#include <QWidget>

#include "app/prompter.h"
#include "app/session.h"

namespace lw::app::ui {

class MainScreen;

// Spec button i (0 Engine .. 4 Driving, 5 Calculate Performance); nullptr when the screen is not
// available yet. The screen is shown by the caller.
QWidget* createSpecScreen(int button, MainScreen& main);
QWidget* createPreferencesScreen(MainScreen& main);

} // namespace lw::app::ui
