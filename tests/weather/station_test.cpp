/*
 * Tests station decoding and the serial search against scripted replies. convertCounts turns
 * counts into a StationReading using calibration offsets and elevation, decodeFrame checks frames
 * built by frame, and implausibleReading names values out of range. FakeChannel stands in for the
 * serial port. StationLink search and read, and loopbackTest, are judged by the devices they open,
 * the bytes they write and the status lines and messages they produce.
 */
#include "weather/station.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lw::weather {
namespace {

// Builds a 16-byte frame of eight 16-bit words, high byte first, setting words 0, 1, 3 and 7 and
// leaving the rest 0; 2048 becomes the bytes 8 and 0.
std::string frame(int w0, int w1, int w3, int w7) {
    std::string b(16, '\0');
    const auto put = [&b](size_t pair, int w) {
        b[2 * pair] = static_cast<char>(w / 256);
        b[2 * pair + 1] = static_cast<char>(w % 256);
    };
    put(0, w0), put(1, w1), put(3, w3), put(7, w7);
    return b;
}

// The first count drives humidity and the second temperature, and a fifth count of 0 gives no
// vane. A barometer offset of 10 adds 10, but 15 switches to a doubled scale, so 29.9185 becomes
// about 59.837. At elevation 0 the corrected barometer equals the station one.
TEST(StationDecode, CountsToReadingTable) {
    struct Case {
        const char* name;
        StationCounts counts;
        Calibration cal;
        double elevation;
        double s, t, h, b;
        std::optional<double> vane;
    };
    const Case cases[] = {
        {"zero calibration, sea level",
         {2048, 400, 0, 3786, 1000},
         {},
         0,
         29.9185,
         69.945,
         59.947,
         29.9185,
         110.0},
        {"barometer offset 0.05",
         {2048, 400, 0, 3786, 1000},
         {0.05, 0, 0, 0},
         0,
         29.9685,
         69.945,
         59.947,
         29.9685,
         110.0},
        {"offset 15 selects the doubled scale",
         {2048, 400, 0, 3786, 1000},
         {15, 0, 0, 0},
         0,
         59.8369,
         69.945,
         59.947,
         59.8369,
         110.0},
        {"offset 10 is still an offset",
         {2048, 400, 0, 3786, 1000},
         {10, 0, 0, 0},
         0,
         39.9185,
         69.945,
         59.947,
         39.9185,
         110.0},
        {"temperature and humidity offsets",
         {2048, 400, 0, 3786, 1000},
         {0, 1.5, -2, 0},
         0,
         29.9185,
         71.445,
         57.947,
         29.9185,
         110.0},
        {"no vane signal keeps no direction",
         {2048, 400, 0, 3786, 0},
         {},
         0,
         29.9185,
         69.945,
         59.947,
         29.9185,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StationReading r = convertCounts(c.counts, c.cal, true, c.elevation);
        EXPECT_NEAR(r.stationBaro, c.s, 0.0005);
        EXPECT_NEAR(r.temperature, c.t, 0.0005);
        EXPECT_NEAR(r.humidity, c.h, 0.0005);
        EXPECT_NEAR(r.correctedBaro, c.b, 0.0005);
        EXPECT_EQ(r.vane, c.vane);
        // Only the dew point's bounds are checked: above 50 and below the temperature for these
        // inputs.
        EXPECT_GT(r.dewPoint, 50.0);
        EXPECT_LT(r.dewPoint, r.temperature);
    }
}

TEST(StationDecode, VaneLimitsAndCorrectedBarometer) {
    EXPECT_EQ(vaneDegrees(100000), 10.0); // below 20 becomes 10
    EXPECT_EQ(vaneDegrees(238), 360.0);   // above 350 becomes 360
    // The corrected barometer, taken back to the elevation, gives the station barometer within 0.01.
    for (double h : {0.0, 1000.0, 5280.0, -200.0}) {
        const double b = correctedBarometer(28.85, h);
        // With k = 0.031104 h this undoes correctedBarometer. At 1000 feet k is 31.104, and 28.85
        // times 1.0219 plus 0.4386 gives about 29.92, as the check after the loop expects.
        const double k = 0.0354 * h - 0.004296 * h;
        EXPECT_NEAR((b - 0.0141 * k) / (1 + 0.000704 * k), 28.85, 0.01) << h;
    }
    EXPECT_NEAR(correctedBarometer(28.85, 1000), 29.92, 0.02);
    EXPECT_EQ(correctedBarometer(29.5, 0), 29.5);
}

TEST(StationDecode, FramesAreChecked) {
    EXPECT_EQ(decodeFrame(frame(2048, 400, 3786, 1000), true).status, Frame::Status::Good);
    // Any frame shorter than 16 bytes is Short whatever it holds; on the next lines a temperature
    // word of 4096 makes it Garbled instead.
    EXPECT_EQ(decodeFrame(frame(2048, 400, 3786, 1000).substr(0, 15), true).status, Frame::Status::Short);
    EXPECT_EQ(decodeFrame("", false).status, Frame::Status::Short);
    EXPECT_EQ(decodeFrame(frame(2048, 4096, 3786, 1000), false).status, Frame::Status::Garbled);
    // The vane count matters only to the wind station.
    EXPECT_EQ(decodeFrame(frame(2048, 400, 3786, 0xFFFF), false).status, Frame::Status::Good);
    EXPECT_EQ(decodeFrame(frame(2048, 400, 3786, 0xFFFF), true).status, Frame::Status::Garbled);
}

// The ranges are 15 to 35 inHg, -40 to 140 F and 0 to 100 % humidity. An offset can push a low
// humidity below 0, as 700 counts with -5 gives -3.2 %.
TEST(StationDecode, ReadingsOutsideWhatAStationMeasuresAreNamed) {
    struct Case {
        const char* name;
        StationCounts counts;
        Calibration cal;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"a true reading", {2048, 400, 0, 3786, 0}, {}, std::nullopt},
        {"an all-zero reply", {0, 0, 0, 0, 0}, {}, "barometer -1.45 inHg, not 15 to 35 inHg"},
        {"a wrong barometer offset",
         {2048, 400, 0, 3786, 0},
         {10, 0, 0, 0},
         "barometer 39.92 inHg, not 15 to 35 inHg"},
        {"a hot sensor", {2048, 2800, 0, 3786, 0}, {}, "temperature 333.6 F, not -40 to 140 F"},
        {"the humidity at full scale", {4095, 400, 0, 3786, 0}, {}, "humidity 116.2 %, not 0 to 100 %"},
        {"a humidity offset below zero",
         {700, 400, 0, 3786, 0},
         {0, 0, -5, 0},
         "humidity -3.2 %, not 0 to 100 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(implausibleReading(convertCounts(c.counts, c.cal, false, 0)), c.problem);
    }
}

TEST(StationDecode, ComDeviceMap) {
    // The map text lists port=path pairs separated by commas. A port not listed falls back to the
    // platform name: COMn on Windows, and elsewhere /dev/ttyS followed by n minus 1.
    EXPECT_EQ(comDevice(3, "3=/tmp/a/com3, 5=/tmp/a/com5"), "/tmp/a/com3");
    EXPECT_EQ(comDevice(5, "3=/tmp/a/com3, 5=/tmp/a/com5"), "/tmp/a/com5");
#ifdef _WIN32
    EXPECT_EQ(comDevice(1, "3=/tmp/a/com3"), "COM1");
    EXPECT_EQ(comDevice(8, ""), "COM8");
#else
    EXPECT_EQ(comDevice(1, "3=/tmp/a/com3"), "/dev/ttyS0");
    EXPECT_EQ(comDevice(8, ""), "/dev/ttyS7");
#endif
}

// Devices by name: each answers a request with its scripted replies in turn (the last one repeats), or
// doesn't open at all.
class FakeChannel : public base::ByteChannel {
public:
    // Scripts keyed by device name; a name with no entry fails to open.
    std::map<std::string, std::vector<std::string>> replies;
    // Every name passed to open, in order, whether it opened or not.
    std::vector<std::string> opened;
    bool open(const std::string& d) override {
        opened.push_back(d);
        if (!replies.count(d)) return false;
        m_dev = d;
        return true;
    }
    void close() override { m_dev.clear(), m_waiting.clear(); }
    bool isOpen() const override { return !m_dev.empty(); }
    // An empty script accepts the write but queues nothing, which the link sees as silence. The
    // reply comes from whichever device is open at the time.
    bool write(const std::string& bytes) override {
        written += bytes;
        auto& r = replies[m_dev];
        if (r.empty()) return true;
        m_waiting += r.front();
        if (r.size() > 1) r.erase(r.begin());
        return true;
    }
    // Returns at once with whatever is queued, so a timeout never makes a test wait.
    size_t waitForBytes(size_t, std::chrono::milliseconds) override { return m_waiting.size(); }
    std::string readAll() override { return std::exchange(m_waiting, {}); }
    std::string lastError() const override { return "No such file"; }
    // No delay, so retries run instantly.
    void pause(std::chrono::milliseconds) override {}
    // All bytes written across every open; never cleared.
    std::string written;

private:
    std::string m_dev, m_waiting;
};

// Names ports the way the scripts do, so port 3 is "com3".
std::string dev(int port) {
    return "com" + std::to_string(port);
}

TEST(StationSearch, FindsTheStationOnAnotherPortAndSaysSo) {
    FakeChannel ch;
    // com3 opens but stays silent, com4 has no script and fails to open, and com5 answers a good
    // frame.
    ch.replies = {{"com3", {""}}, {"com5", {frame(2048, 400, 3786, 1000)}}};
    StationLink link(ch, dev, kComPorts, StationType::WithWind, {});
    std::vector<std::string> status;
    link.onStatus([&status](const std::string& s) { status.push_back(s); });
    const StationResult r = link.search(3, 0);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(ch.opened, (std::vector<std::string>{"com3", "com4", "com5"}));
    EXPECT_EQ(status, (std::vector<std::string>{"Try # 1", "Try # 2"}));
    EXPECT_EQ(r.port, 5);
    // Set because the station is on 5 while the search started at 3.
    EXPECT_TRUE(r.portChanged);
    EXPECT_EQ(r.message.substr(0, 55), "Weather Station found on Com Port 5, not Com Port 3 as ");
    EXPECT_NEAR(r.reading.stationBaro, 29.918, 0.0005);
    // The last five bytes written, to com5, are !0RA7.
    EXPECT_EQ(ch.written.substr(ch.written.size() - 5), "!0RA7");
}

TEST(StationSearch, FailuresTable) {
    struct Case {
        const char* name;
        std::map<std::string, std::vector<std::string>> replies;
        int startPort;
        bool found;
        std::string message;
    };
    const std::string good = frame(2048, 400, 3786, 1000);
    // A reply of 12 of 16 bytes counts as no answer, and a garbled frame is retried on the same
    // port. A start port of 12 begins at 1. A station found on 8 after starting at 7 gives an
    // empty message.
    const Case cases[] = {
        {"no port opens", {}, 1, false, std::string(kNotFoundText)},
        {"a silent station", {{"com1", {""}}, {"com2", {""}}}, 1, false, std::string(kNotFoundText)},
        {"a short reply is a timeout",
         {{"com2", {good.substr(0, 12)}}},
         2,
         false,
         std::string(kNotFoundText)},
        {"a garbled reply, then a good one", {{"com2", {frame(9999, 400, 3786, 1000), good}}}, 2, true, ""},
        {"the preference's port out of range starts at 1", {{"com1", {good}}}, 12, true, ""},
        {"found on COM 8 is not reported as a change", {{"com8", {good}}}, 7, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeChannel ch;
        ch.replies = c.replies;
        StationLink link(ch, dev, kComPorts, StationType::WithWind, {});
        const StationResult r = link.search(c.startPort, 0);
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.message, c.message);
        // None of these searches opens more than ten devices.
        EXPECT_LE(ch.opened.size(), 10u);
    }
}

TEST(StationSearch, AGarbledReadingIsNamedRetriedAndNeverReturned) {
    const std::string zero(16, '\0');
    const std::string good = frame(2048, 400, 3786, 1000);
    {
        FakeChannel ch;
        // The all-zero frame is rejected with implausibleReading's text for its -1.45 inHg
        // barometer, and the good frame that follows is the one returned.
        ch.replies = {{"com1", {zero, good}}};
        StationLink link(ch, dev, 1, StationType::NoWind, {});
        std::vector<std::string> status;
        link.onStatus([&status](const std::string& s) { status.push_back(s); });
        const StationResult r = link.search(1, 0);
        ASSERT_TRUE(r.found);
        EXPECT_NEAR(r.reading.stationBaro, 29.918, 0.0005);
        EXPECT_EQ(status, (std::vector<std::string>{
                              "Com Port 1 gave a garbled reading (barometer -1.45 inHg, not 15 to 35 inHg).",
                              "Try # 1"}));
    }
    {
        // Nothing but garbled readings: the search ends without a reading and says what it got.
        FakeChannel ch;
        ch.replies = {{"com1", {zero}}};
        StationLink link(ch, dev, 1, StationType::NoWind, {});
        const StationResult r = link.search(1, 0);
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.message, "Weather device not found on Coms 1 - 8.  Com Port 1 gave a garbled reading "
                             "(barometer -1.45 inHg, not 15 to 35 inHg).");
    }
    {
        // A station that has answered and then sends only rubbish is not said to have stopped answering.
        FakeChannel ch;
        // search consumes the good frame; every later request gets the full-scale humidity frame,
        // since the last scripted reply repeats.
        ch.replies = {{"com1", {good, frame(4095, 400, 3786, 0)}}};
        StationLink link(ch, dev, 1, StationType::NoWind, {});
        ASSERT_TRUE(link.search(1, 0).found);
        const StationResult r = link.read(0);
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.message, "Weather Station on Com Port 1 stopped giving readings: the last was a garbled "
                             "reading (humidity 116.2 %, not 0 to 100 %).");
    }
}

TEST(StationSearch, AStationThatStopsAnsweringGivesUpOnItsOwnPort) {
    FakeChannel ch;
    ch.replies = {{"com4", {frame(2048, 400, 3786, 1000)}}};
    StationLink link(ch, dev, kComPorts, StationType::NoWind, {});
    ASSERT_TRUE(link.search(4, 0).found);
    // A NoWind station reports no vane even though the frame carries a vane count of 1000.
    EXPECT_FALSE(link.search(4, 0).reading.vane.has_value());
    ch.replies.clear(); // unplugged: the device is gone
    ch.opened.clear();
    const StationResult r = link.read(0);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.message, "Weather Station stopped answering on Com Port 4.");
    // read retries only the station's own port, opening com4 ten times, and never moves on to
    // other ports.
    EXPECT_EQ(ch.opened, std::vector<std::string>(10, "com4"));
}

TEST(Loopback, ResultTexts) {
    struct Case {
        const char* name;
        std::vector<std::string> replies; // to "AT\r", then to the alphabet
        bool opens;
        std::string ending;
    };
    const std::string abc = "abcdefghijklmnopqrstuvwxyz";
    // An echo of both requests passes, and one letter short means dropped characters. A reply with
    // text after the echoed AT is taken as a modem and refused. No reply and no port give the same
    // advice.
    const Case cases[] = {
        {"paper clip", {"AT\r", abc}, true, "Com port is talking correctly.\rTo double check"},
        {"dropped characters", {"AT\r", "abcdefghijklmnopqrstuvwxy"}, true, "dropping characters."},
        {"nothing back", {""}, true, "Check paper clip, cable, etc. and repeat."},
        {"a modem", {"AT\r\r\nok\r\n"}, true, "can not be used with this hardware."},
        {"no such port", {}, false, "Check paper clip, cable, etc. and repeat."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeChannel ch;
        if (c.opens) ch.replies["com2"] = c.replies;
        const std::string msg = loopbackTest(ch, "com2", 2, {});
        EXPECT_NE(msg.find(c.ending), std::string::npos) << msg;
        // The channel is closed after every outcome, including a port that never opened.
        EXPECT_FALSE(ch.isOpen());
    }
    FakeChannel ch;
    ch.replies["com2"] = {"AT\r", abc};
    // The message opens with the port number and then the alphabet in quotes, using \r as the line
    // break.
    EXPECT_EQ(loopbackTest(ch, "com2", 2, {}).substr(0, 49),
              "Sent to Com 2\r      \"abcdefghijklmnopqrstuvwxyz\"\r");
}

} // namespace
} // namespace lw::weather
