// The shell's side of the dial-in and throttle-stop predictions: the toolbar commands open the prediction
// screen with its file list, name box, calculators, help and the weather station (which keeps the
// prediction running on live readings).
#pragma once

#include <QWidget>

#include "app/session.h"
#include "base/prompter.h"
#include "predict/prediction_menu.h"
#include "weather/ui/weather_screen.h"

namespace lw::predict::ui {
class PredictionScreen;
}

namespace lw::app::ui {

class MainScreen;

// Gives a prediction screen its hooks: file list and name box of its kind, calculators, help, and the
// weather screen made from `sources` (the serial port and sound card when not given).
void connectPredictionScreen(predict::ui::PredictionScreen& screen, Session& session,
                             base::Prompter& prompter,
                             std::function<weather::ui::WeatherSources()> sources = {});

// Opens the prediction screen of a kind over the main screen (the screen deletes itself when closed).
predict::ui::PredictionScreen* openPredictionScreen(MainScreen& main, predict::PredictionKind kind);

// Points the main screen's Dial In and Throttle Stop commands at the prediction screen.
void installPredictionCommands(MainScreen& main);

// The weather screen opened from a prediction screen, targeted at its menu, modal. `started` runs once the
// screen shows (tests drive the readings from there); returns when the screen has closed.
void runPredictionWeather(predict::ui::PredictionScreen& screen, Session& session, base::Prompter& prompter,
                          weather::ui::WeatherSources sources,
                          const std::function<void(weather::ui::WeatherScreen&)>& started = {});

// The screenshot's prediction screen: a worked example of the kind, predicted.
QWidget* predictionScreenForScreenshot(Session& session, base::Prompter& prompter,
                                       predict::PredictionKind kind, QWidget* parent);

} // namespace lw::app::ui
