// The weather screens: live readings from a simulated station, the load into the conditions, a station
// that isn't there, the wind test's file, and the shell's buttons that open them.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/ui/conditions_screen.h"
#include "app/ui/weather_commands.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "files/preferences.h"
#include "ui_fixtures.h"
#include "weather/simulated.h"
#include "weather/ui/com_check_screen.h"
#include "weather/ui/weather_screen.h"

using namespace lw;
using weather::ui::WeatherScreen;

namespace {

weather::ui::WeatherSources simulated(int64_t* clock) {
    // With autoRead off, each reading happens only when the test calls readOnce. now adds 8 to the
    // caller's clock on every call and returns it, so the clock variable must outlive the screen
    // holding these sources.
    auto s = app::ui::simulatedWeatherSources();
    s.autoRead = false;
    s.now = [clock] { return *clock += 8; };
    return s;
}

// A serial port where nothing answers: no device opens.
class NoPorts : public base::ByteChannel {
public:
    // Every open fails, so a search over the ports finds no device.
    bool open(const std::string&) override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    bool write(const std::string&) override { return false; }
    size_t waitForBytes(size_t, std::chrono::milliseconds) override { return 0; }
    std::string readAll() override { return {}; }
    std::string lastError() const override { return "No such file or directory"; }
    void pause(std::chrono::milliseconds) override {}
};

} // namespace

TEST(WeatherScreen, LiveReadingsLoadIntoTheConditions) {
    // Cell {6, 0} picks the method. Methods 0 and 3 load different readings into cells 1 and 3, as
    // checked after load().
    for (int method : {0, 3}) {
        SCOPED_TRACE(method);
        test::PreparedSession p;
        p.session.prefs.switches[files::kSwitchWeatherStation] = 2;
        p.session.specs.set(6, 0, std::to_string(method));
        test::ScriptedPrompter prompter;
        int64_t clock = 1800000000;
        WeatherScreen s(p.session, prompter, 6, simulated(&clock));
        ASSERT_TRUE(s.startReading());
        EXPECT_FALSE(s.loadButton()->isEnabled()); // nothing to load before the graphs have three readings
        // Four readings go past the three the graphs need before the load button turns on.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(s.readOnce());
        EXPECT_TRUE(s.loadButton()->isEnabled());
        EXPECT_EQ(s.reading("True Barometer")->text().right(4), " in.");
        EXPECT_NEAR(s.current()[weather::kStationBaro], 29.12, 0.05);
        EXPECT_NEAR(s.current()[weather::kWind], 6.5, 1.5);
        EXPECT_FALSE(s.reading("Wind MPH")->text().isEmpty());
        EXPECT_FALSE(s.history().empty());
        // The calibration file is missing: the note says so and readings go on with zero offsets.
        EXPECT_TRUE(prompter.asked().empty());
        // load() stops the reading and writes the current values into menu 6 with the ".00" and
        // ".0" patterns. It sets specsChanged and writes the history to the weather log.
        s.load();
        EXPECT_FALSE(s.isReading());
        const auto& t = p.session.specs;
        // Method 0 loads the corrected barometer and the humidity, and method 3 loads the station
        // barometer and the dew point. Temperature and wind go in for both.
        if (method == 0) {
            EXPECT_EQ(t.get(6, 1), base::fmt(s.current()[weather::kCorrBaro], ".00"));
            EXPECT_EQ(t.get(6, 3), base::fmt(s.current()[weather::kHumidity], ".0"));
        } else {
            EXPECT_EQ(t.get(6, 1), base::fmt(s.current()[weather::kStationBaro], ".00"));
            EXPECT_EQ(t.get(6, 3), base::fmt(s.current()[weather::kDewPoint], ".0")); // a dew-point method
        }
        EXPECT_EQ(t.get(6, 2), base::fmt(s.current()[weather::kTemp], ".0"));
        EXPECT_EQ(t.get(6, 5), base::fmt(s.current()[weather::kWind], ".0"));
        EXPECT_NE(t.get(6, 6), "0"); // a wind over 3 MPH loads its direction
        EXPECT_TRUE(p.session.specsChanged);
        // The history is kept for the next time.
        EXPECT_EQ(weather::readWeatherLog(p.session.programFolder).size(), s.history().size());
    }
}

TEST(WeatherScreen, NoStationClosesWithTheMessage) {
    test::PreparedSession p;
    p.session.prefs.switches[files::kSwitchWeatherStation] = 1;
    test::ScriptedPrompter prompter;
    int64_t clock = 0;
    auto src = simulated(&clock);
    // With every port refusing to open, the message names Coms 1 - 8. The status counter stops one
    // past the last port tried, at 9.
    src.serial = [](std::function<bool()>) { return std::make_unique<NoPorts>(); };
    WeatherScreen s(p.session, prompter, 6, src);
    EXPECT_FALSE(s.startReading());
    EXPECT_FALSE(s.isReading());
    ASSERT_FALSE(prompter.asked().empty());
    EXPECT_EQ(prompter.asked().back().text, "Weather device not found on Coms 1 - 8");
    EXPECT_EQ(s.statusText(), "Try # 9");
}

TEST(WeatherScreen, WindTestWritesTheSamples) {
    test::PreparedSession p;
    p.session.prefs.switches[files::kSwitchWeatherStation] = 2;
    test::ScriptedPrompter prompter;
    int64_t clock = 0;
    WeatherScreen s(p.session, prompter, 6, simulated(&clock));
    ASSERT_TRUE(s.startReading());
    for (int i = 0; i < 3; ++i)
        s.readOnce();
    // After three readings the button named "test" starts the wind test. One more reading writes
    // WindOut.txt with 512 sample lines, the first "0 255", and three questions are asked along
    // the way.
    s.findChild<QPushButton*>("test")->click();
    s.readOnce();
    const auto lines = base::readLines(p.session.programFolder / "WindOut.txt");
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->size(), 512u);
    EXPECT_EQ(lines->front(), "0 255");
    ASSERT_EQ(prompter.asked().size(), 3u);
    EXPECT_EQ(prompter.asked()[1].text,
              "You have the following devices on your computer:\r\rSimulated anemometer");
}

TEST(WeatherScreen, ShellButtonsOpenTheWeatherScreens) {
    // No port answers in the test machine: the search ends with its message, quickly.
    qputenv("LW_COM_MAP", "1=/nonexistent/1,2=/nonexistent/2,3=/nonexistent/3,4=/nonexistent/4,"
                          "5=/nonexistent/5,6=/nonexistent/6,7=/nonexistent/7,8=/nonexistent/8");
    test::PreparedSession p;
    p.session.prefs.switches[files::kSwitchWeatherStation] = 1;
    test::ScriptedPrompter prompter;
    app::ui::ConditionsScreen c(p.session, prompter);
    c.activate();
    c.weatherStationButton()->click();
    auto* w = c.findChild<WeatherScreen*>();
    ASSERT_NE(w, nullptr);
    // The search runs while events are processed, so the loop pumps events up to 100 times and
    // stops at the first question.
    for (int i = 0; i < 100 && prompter.asked().empty(); ++i)
        QApplication::processEvents();
    ASSERT_FALSE(prompter.asked().empty());
    EXPECT_EQ(prompter.asked().front().text, "Weather device not found on Coms 1 - 8");

    QWidget* check = app::ui::openComCheck(prompter, &c);
    ASSERT_NE(qobject_cast<weather::ui::ComCheckScreen*>(check), nullptr);
    prompter.clear();
    // Port 3 maps to a path that does not exist, so its test reports the port as not responding.
    qobject_cast<weather::ui::ComCheckScreen*>(check)->testPort(3);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_NE(prompter.asked()[0].text.find("Com port NOT responding."), std::string::npos);
    check->close();
    // The map is removed so later tests in the same process do not inherit it.
    qunsetenv("LW_COM_MAP");
}

namespace {

// The simulated station, unplugged after a number of replies: the device is gone from then on.
class Unplugged : public weather::SimulatedStation {
public:
    explicit Unplugged(int replies) : m_left(replies) {}
    bool open(const std::string& d) override { return m_left > 0 && SimulatedStation::open(d); }
    // m_left counts replies left. With 2, the first two writes pass (2 to 1, then 1 to 0), and
    // every later write and every open fails as the count goes below zero.
    bool write(const std::string& b) override { return m_left-- > 0 && SimulatedStation::write(b); }

private:
    int m_left;
};

} // namespace

TEST(WeatherScreen, AStationUnpluggedMidReadLeavesTheLastReadingMarkedOld) {
    test::PreparedSession p;
    p.session.prefs.switches[files::kSwitchWeatherStation] = 1;
    test::ScriptedPrompter prompter;
    int64_t clock = 0;
    auto src = simulated(&clock);
    src.serial = [](std::function<bool()>) { return std::make_unique<Unplugged>(2); };
    WeatherScreen s(p.session, prompter, 6, src);
    ASSERT_TRUE(s.startReading());
    // The second reply is used up by the first readOnce, so the next one fails. The screen stops,
    // says so once, keeps the last barometer text and marks it gray and old.
    ASSERT_TRUE(s.readOnce());
    const QString shown = s.reading("True Barometer")->text();
    EXPECT_FALSE(s.readOnce()); // the second reply was the last
    EXPECT_FALSE(s.isReading());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, "Weather Station stopped answering on Com Port 1.");
    EXPECT_EQ(s.reading("True Barometer")->text(), shown);
    EXPECT_EQ(s.reading("True Barometer")->styleSheet(), "color: gray");
    EXPECT_TRUE(s.statusText().endsWith("(readings shown are old)"));
}

namespace {

// The simulated station sending all-zero replies (counts that pass, a reading no weather gives) for the
// requests numbered from..to (1-based).
class ZeroReplies : public weather::SimulatedStation {
public:
    ZeroReplies(int from, int to) : m_from(from), m_to(to) {}
    // Requests numbered from m_from to m_to get kReplyBytes zero bytes in place of the station's
    // reply, and every other request goes through to the station.
    bool write(const std::string& b) override {
        ++m_requests;
        if (m_requests < m_from || m_requests > m_to) return SimulatedStation::write(b);
        m_zero = std::string(weather::kReplyBytes, '\0');
        return true;
    }
    size_t waitForBytes(size_t n, std::chrono::milliseconds t) override {
        // A pending zero reply is reported as fully arrived, and readAll hands it over once and
        // empties it, so the next read goes back to the station.
        return m_zero.empty() ? SimulatedStation::waitForBytes(n, t) : m_zero.size();
    }
    std::string readAll() override {
        return m_zero.empty() ? SimulatedStation::readAll() : std::exchange(m_zero, {});
    }

private:
    int m_from, m_to, m_requests = 0;
    std::string m_zero;
};

} // namespace

TEST(WeatherScreen, AGarbledReadingIsRetriedAndNeverShownOrLoaded) {
    test::PreparedSession p;
    p.session.prefs.switches[files::kSwitchWeatherStation] = 1;
    p.session.specs.set(6, 0, "2"); // observed barometer: the station's own reading is loaded
    test::ScriptedPrompter prompter;
    int64_t clock = 0;
    auto src = simulated(&clock);
    // Requests 2 and 3 are garbled. Each readOnce still succeeds, and the garbled readings neither
    // reach the shown mean nor the loaded cell, with nothing asked.
    src.serial = [](std::function<bool()>) { return std::make_unique<ZeroReplies>(2, 3); };
    WeatherScreen s(p.session, prompter, 6, src);
    ASSERT_TRUE(s.startReading());
    // The screen shows the mean of the last three readings: from the third on, a garbled -1.45 inHg among
    // them would pull it far down.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(s.readOnce());
        if (i >= 2) {
            EXPECT_NEAR(s.current()[weather::kStationBaro], 29.12, 0.05) << i;
        }
    }
    s.load();
    EXPECT_EQ(p.session.specs.get(6, 1), base::fmt(s.current()[weather::kStationBaro], ".00"));
    EXPECT_TRUE(prompter.asked().empty());
}

TEST(WeatherScreen, AStationSendingOnlyGarbledReadingsClosesWithTheReason) {
    test::PreparedSession p;
    p.session.prefs.switches[files::kSwitchWeatherStation] = 1;
    const std::string before = p.session.specs.get(6, 1);
    test::ScriptedPrompter prompter;
    int64_t clock = 0;
    auto src = simulated(&clock);
    // From the second request on, every reply is garbled, so the first readOnce fails. The reason
    // quotes the rejected barometer, and cell {6, 1} keeps the value saved before.
    src.serial = [](std::function<bool()>) { return std::make_unique<ZeroReplies>(2, 1000); };
    WeatherScreen s(p.session, prompter, 6, src);
    ASSERT_TRUE(s.startReading());
    EXPECT_FALSE(s.readOnce());
    EXPECT_FALSE(s.isReading());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text,
              "Weather Station on Com Port 1 stopped giving readings: the last was a "
              "garbled reading (barometer -1.45 inHg, not 15 to 35 inHg).");
    EXPECT_GE(s.current()[weather::kStationBaro], 0); // nothing of the -1.45 inHg reached the screen
    EXPECT_EQ(p.session.specs.get(6, 1), before);
}
