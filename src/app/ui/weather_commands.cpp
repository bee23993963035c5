/*
 * Supplies the weather screens with their input sources, real or simulated, and opens the weather
 * and COM-check screens. Each source set bundles factories for a serial channel and a sound input,
 * a lister of sound-input names and a mapping from a COM number to a device, the real mapping read
 * through the LW_COM_MAP environment variable. openWeatherStation builds a screen that deletes
 * itself on close, wires its load and calibration callbacks and starts reading on the next
 * event-loop turn. The screenshot helper instead drives the simulated readings itself, with a
 * clock that it advances.
 */
#include "app/ui/weather_commands.h"

#include <QDateTime>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "app/ui/screen_factory.h"
#include "files/preferences.h"
#include "platform/serial_channel.h"
#include "platform/sound_input.h"
#include "weather/simulated.h"
#include "weather/station.h"
#include "weather/ui/com_check_screen.h"

namespace lw::app::ui {

namespace {

// LW_COM_MAP is read on every lookup, so a change to the environment takes effect at the next one;
// an unset variable is passed on as an empty map.
std::string comMapDevice(int port) {
    const char* map = std::getenv("LW_COM_MAP");
    return weather::comDevice(port, map ? map : "");
}

} // namespace

weather::ui::WeatherSources hardwareWeatherSources() {
    weather::ui::WeatherSources s;
    // Each factory hands the screen's stop check to the new channel before returning it as the
    // interface type the screen holds.
    s.serial = [](std::function<bool()> stop) {
        auto c = std::make_unique<platform::SerialChannel>();
        c->setStopCheck(std::move(stop));
        return std::unique_ptr<base::ByteChannel>(std::move(c));
    };
    s.sound = [](std::function<bool()> stop) {
        auto c = std::make_unique<platform::SoundInput>();
        c->setStopCheck(std::move(stop));
        return std::unique_ptr<base::SampleSource>(std::move(c));
    };
    s.soundNames = [] { return platform::soundInputNames(); };
    s.deviceOf = comMapDevice;
    return s;
}

weather::ui::WeatherSources simulatedWeatherSources() {
    weather::ui::WeatherSources s;
    // The simulated factories ignore the stop check, and the zero delay and read pause below let
    // the simulated readings come back without waiting.
    s.serial = [](std::function<bool()>) { return std::make_unique<weather::SimulatedStation>(); };
    s.sound = [](std::function<bool()>) { return std::make_unique<weather::SimulatedAnemometer>(); };
    s.soundNames = [] { return std::vector<std::string>{"Simulated anemometer"}; };
    s.deviceOf = [](int port) { return "simulated COM " + std::to_string(port); };
    s.timing.delay = std::chrono::milliseconds(0);
    s.readPause = std::chrono::milliseconds(0);
    return s;
}

weather::ui::WeatherScreen* openWeatherStation(Session& session, base::Prompter& prompter, QWidget* parent,
                                               std::function<void()> loaded,
                                               weather::ui::WeatherSources sources) {
    auto* screen = new weather::ui::WeatherScreen(session, prompter, 6, std::move(sources), parent);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    // After a load the caller's callback runs first, if one was given, and then the screen closes,
    // which deletes it through WA_DeleteOnClose.
    screen->loaded = [screen, loaded] {
        if (loaded) loaded();
        screen->close();
    };
    // session and prompter are captured by reference, so both must outlive the screen.
    screen->openCalibration = [&session, &prompter, screen] {
        openCalculator(session, prompter, 31, false, screen);
    };
    screen->show();
    // Reading starts on the next pass of the event loop, after the screen is shown; with the
    // screen as the timer's context the call is dropped if the screen is already deleted, and a
    // failed start closes it.
    QTimer::singleShot(0, screen, [screen] {
        if (!screen->startReading()) screen->close();
    });
    return screen;
}

QWidget* openComCheck(base::Prompter& prompter, QWidget* parent) {
    auto* screen = new weather::ui::ComCheckScreen(prompter, std::make_unique<platform::SerialChannel>(),
                                                   comMapDevice, parent);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setModal(true);
    screen->show();
    return screen;
}

} // namespace lw::app::ui

namespace lw::app::ui {

QWidget* weatherScreenForScreenshot(Session& session, base::Prompter& prompter, QWidget* parent) {
    session.prefs.switches[files::kSwitchWeatherStation] = 2;
    session.prefs.switches[files::kSwitchWeatherGraph] = 3; // 32 minutes
    session.config.weatherSettings = {0, 2};                // a track running north-east
    auto sources = simulatedWeatherSources();
    // The clock starts 30 minutes back and each look adds 4 s; at two looks a reading, 200
    // readings span 200 × 8 = 1600 s, so the last one falls about 200 s before now.
    auto clock = std::make_shared<int64_t>(QDateTime::currentSecsSinceEpoch() - 30 * 60);
    sources.now = [clock] { return *clock += 4; }; // two looks at the clock a reading, 8 s apart
    sources.autoRead = false;
    auto* screen = openWeatherStation(session, prompter, parent, {}, sources);
    screen->startReading();
    // Reads until readOnce reports false or 200 readings have been taken, so the graphs fill
    // before the screenshot.
    for (int i = 0; i < 200 && screen->readOnce(); ++i) {
    }
    return screen;
}

} // namespace lw::app::ui
