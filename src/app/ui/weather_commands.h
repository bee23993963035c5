// The shell's side of the weather station: the serial port and sound card the weather screens use, and
// the commands that open them.
#pragma once

#include <QWidget>

#include "app/session.h"
#include "base/prompter.h"
#include "weather/ui/weather_screen.h"

namespace lw::app::ui {

// The serial port (COM n through LW_COM_MAP, else /dev/ttyS(n-1)) and the first sound input.
weather::ui::WeatherSources hardwareWeatherSources();
// A station and anemometer simulated in software, for screenshots and tests.
weather::ui::WeatherSources simulatedWeatherSources();

// Current Weather Readings for the conditions menu: opened as an ordinary window; a load refreshes the
// conditions screen through `loaded`. Returns the screen (it deletes itself when closed).
weather::ui::WeatherScreen*
openWeatherStation(Session& session, base::Prompter& prompter, QWidget* parent, std::function<void()> loaded,
                   weather::ui::WeatherSources sources = hardwareWeatherSources());

// Checking Com Port, from the preferences' Test button.
QWidget* openComCheck(base::Prompter& prompter, QWidget* parent);

} // namespace lw::app::ui

namespace lw::app::ui {

// The screenshot's weather screen: the wind station simulated, read over a span of readings so the
// graphs fill.
QWidget* weatherScreenForScreenshot(Session& session, base::Prompter& prompter, QWidget* parent);

} // namespace lw::app::ui
