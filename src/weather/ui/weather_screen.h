// Current Weather Readings: the station's live readings with the air corrections they give, the wind
// from the anemometer against the track, graphs of the readings over the chosen span, and the button
// that loads the weather into the conditions.
#pragma once

#include <QDialog>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/session.h"
#include "base/byte_channel.h"
#include "base/prompter.h"
#include "base/sample_source.h"
#include "weather/readings.h"
#include "weather/station.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace lw::platform {
class ChartView;
}

namespace lw::weather::ui {

class CompassDrawing;

// Where the readings come from; the shell passes the serial port and sound card, tests and screenshots
// simulated ones.
struct WeatherSources {
    // Each takes the check that says the screen is closing, so a wait ends at once.
    std::function<std::unique_ptr<base::ByteChannel>(std::function<bool()> stop)> serial;
    std::function<std::unique_ptr<base::SampleSource>(std::function<bool()> stop)> sound;
    std::function<std::vector<std::string>()> soundNames;
    std::function<std::string(int)> deviceOf; // COM port n -> device
    StationTiming timing;
    std::chrono::milliseconds readPause{500};
    std::chrono::milliseconds soundTimeout{2000};
    std::function<int64_t()> now; // seconds since the epoch
    bool autoRead = true;         // false: the caller drives readOnce (screenshots, tests)
};

class WeatherScreen : public QDialog {
    Q_OBJECT
public:
    // target: 6 the conditions menu; 8 and 9 the throttle-stop and dial-in predictions, which load through
    // loadIntoPrediction and keep their prediction up to date through refreshPrediction.
    WeatherScreen(app::Session& session, base::Prompter& prompter, int target, WeatherSources sources,
                  QWidget* parent = nullptr);
    ~WeatherScreen() override;

    // Finds the station and starts the readings; false when it wasn't found (the screen then closes).
    bool startReading();
    // One pass of the readings (wind block, station, labels, graphs when due); false when reading ended.
    bool readOnce();
    void load();
    void showInfo();

    // Hooks the shell fills: after a load into the conditions menu; the calibration calculator; a load
    // into a prediction column (1 Run #1, 2 Run #2, 3 Predicted) for targets 8 and 9.
    std::function<void()> loaded;
    std::function<void()> openCalibration;
    std::function<void(int column, const std::vector<ColumnText>& texts)> loadIntoPrediction;
    // Targets 8 and 9, at every graph time: puts the readings into the Predicted column's fields, runs the
    // prediction and says what its result label shows and its last message; nothing once the prediction
    // stopped (an input problem or a No answer), which ends the refreshing.
    struct LivePrediction {
        std::string shown;
        std::string message;
    };
    std::function<std::optional<LivePrediction>(const std::vector<ColumnText>& texts)> refreshPrediction;

    QLabel* reading(const QString& caption) const;
    QString statusText() const;
    QPushButton* loadButton() const { return m_load; }
    const std::vector<HistoryPoint>& history() const { return m_history; }
    const std::array<double, kQuantities>& current() const { return m_current; }
    bool isReading() const { return m_open == 0; }
    QLabel* predictionLabel() const { return m_prediction; }
    QString predictionMessage() const;
    bool predictionActive() const { return m_predictionActive; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void finish();
    void markOld(bool old); // greys the readings while the station is not answering
    bool readWind();
    void runWindTest(const std::vector<uint8_t>& block);
    void showReadings();
    void drawGraphs();
    double elevation() const;
    int weatherMethod() const;

    app::Session& m_session;
    base::Prompter& m_prompter;
    int m_target;
    WeatherSources m_src;
    std::unique_ptr<base::ByteChannel> m_serial;
    std::unique_ptr<base::SampleSource> m_sound;
    std::unique_ptr<StationLink> m_link;
    bool m_wind = false;
    int m_open = 2; // 2 just opened, 0 reading, 1 closing
    bool m_busy = false;
    bool m_testRequested = false;
    bool m_old = false;
    double m_h = 0.0;
    Calibration m_cal{};
    Smoother m_smoother;
    std::array<double, kQuantities> m_current{};
    double m_lastVane = 0.0;
    double m_figure = 0.0;
    double m_direction = 0.0;
    WindKind m_kind;
    int m_interval = 16;
    int64_t m_nextGraph = 0;
    std::vector<HistoryPoint> m_history;

    std::map<QString, QLabel*> m_labels;
    QLabel* m_kindLabel = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_calibrate = nullptr;
    QPushButton* m_load = nullptr;
    std::array<QPushButton*, 3> m_runButtons{};
    QPushButton* m_test = nullptr;
    QComboBox* m_north = nullptr;
    QComboBox* m_track = nullptr;
    CompassDrawing* m_vane = nullptr;
    CompassDrawing* m_trackDrawing = nullptr;
    std::vector<platform::ChartView*> m_charts;
    platform::ChartView* m_testChart = nullptr;
    QTimer* m_timer = nullptr;
    QLabel* m_predictionCaption = nullptr;
    QLabel* m_prediction = nullptr;
    QLabel* m_predictionMessage = nullptr;
    bool m_predictionActive = false;
};

} // namespace lw::weather::ui
