/*
 * Shows live weather-station readings. startReading finds the station over a serial link and, when
 * wind is switched on, opens the sound source for the anemometer. After that, a single-shot timer
 * calls readOnce again and again: each pass reads a wind block and a station reading, smooths
 * them, fills the labels and, once enough readings exist and the graph interval has passed,
 * records a history point and redraws the charts. For the prediction targets 8 and 9, each graph
 * time also refreshes a live prediction through a hook. m_open (2 just opened, 0 reading, 1
 * closing) and m_busy coordinate these passes with finish, which saves the wind settings, stops
 * the devices, writes the log and hides the screen.
 */
#include "weather/ui/weather_screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "base/text_io.h"
#include "base/text_number.h"
#include "files/preferences.h"
#include "platform/chart.h"
#include "platform/qt_text.h"
#include "sim/air.h"
#include "spec/catalogue.h"
#include "spec/spec_table.h"
#include "weather/anemometer.h"
#include "weather/station_calibration.h"

namespace lw::weather::ui {

using platform::q;

namespace {

// Each caption is also the value label's object name and its key in m_labels. showReadings looks
// labels up by these exact strings, so changing a caption here means changing it there too.
const char* const kCaptions[] = {"Air Temp.",        "Relative Humidity", "Dew Point",
                                 "True Barometer",   "* Corr. Barometer", "Corr. Factor",
                                 "Density Altitude", "Dry Density Alt.",  "Rel Air Density",
                                 "Wind Direction",   "Wind MPH"};
// Sixteen compass points in 22.5-degree steps from north, so index t becomes 22.5 * t degrees;
// index 4, East, is 90.
const char* const kTrackRuns[] = {"North", "NNE", "NE", "ENE", "East", "ESE", "SE", "SSE",
                                  "South", "SSW", "SW", "WSW", "West", "WNW", "NW", "NNW"};

} // namespace

// The wind vane (a post with an arrow turned by the wind direction) or the track (two edges, a centre
// line and an arrowhead, turned by the direction the track runs), each beside a fixed north arrow.
class CompassDrawing : public QWidget {
public:
    enum Kind { Vane, Track };
    CompassDrawing(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
        const int side = fontMetrics().height() * 9; // grows with the desktop font like the labels
        setFixedSize(side, side);
    }
    void setAngle(double degrees) {
        m_angle = degrees;
        update();
    }
    double angle() const { return m_angle; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), palette().base());
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(16, 40, 16, 12); // north
        p.drawLine(16, 12, 11, 20);
        p.drawLine(16, 12, 21, 20);
        p.drawText(4, 54, tr("North"));
        p.drawText(QRect(0, height() - 18, width(), 16), Qt::AlignCenter,
                   m_kind == Vane ? tr("Wind Vane") : tr("Track"));
        const QPointF c(width() / 2.0 + 10, height() / 2.0 - 6);
        p.translate(c);
        // rotate turns clockwise on screen. At 90 degrees the vane arrow, which points down at 0,
        // points left, and the track arrowhead, which points up at 0, points right, matching East
        // at index 4.
        p.rotate(m_angle);
        if (m_kind == Vane) {
            p.setPen(QPen(Qt::darkGray, 7, Qt::SolidLine, Qt::RoundCap));
            p.drawPoint(0, 0); // the post seen from above
            p.setPen(QPen(Qt::blue, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(0, -45, 0, 45); // points down at 0 degrees
            p.drawLine(0, 45, -9, 33);
            p.drawLine(0, 45, 9, 33);
        } else {
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(-14, -50, -14, 50);
            p.drawLine(14, -50, 14, 50);
            p.drawLine(-14, -50, 14, -50);
            p.drawLine(-14, 50, 14, 50);
            p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
            p.drawLine(0, -46, 0, 46);
            p.setPen(QPen(Qt::red, 2));
            p.drawLine(0, -40, -6, -30);
            p.drawLine(0, -40, 6, -30);
        }
    }

private:
    Kind m_kind;
    double m_angle = 0.0;
};

WeatherScreen::WeatherScreen(app::Session& session, base::Prompter& prompter, int target, WeatherSources src,
                             QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_target(target), m_src(std::move(src)) {
    setWindowTitle(tr("Current Weather Readings"));
    // Without a supplied clock, the screen uses wall-clock seconds; now() must return seconds,
    // because graph timing adds m_interval to it.
    if (!m_src.now) m_src.now = [] { return QDateTime::currentSecsSinceEpoch(); };
    // Wind is read only when the station switch is exactly 2.
    m_wind = m_session.prefs.sw(files::kSwitchWeatherStation) == 2;
    const int span = m_session.prefs.sw(files::kSwitchWeatherGraph);
    // m_interval is the gap in seconds between graph points, and the graphs span 120 of them. For
    // example, 16 gives a 1920-second (32-minute) window.
    m_interval = graphInterval(span);

    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left);

    auto* readings = new QGroupBox(tr("Readings"), this);
    auto* grid = new QGridLayout(readings);
    int row = 0;
    for (const char* c : kCaptions) {
        grid->addWidget(new QLabel(tr(c), readings), row, 0);
        auto* value = new QLabel(readings);
        value->setObjectName(QString(c));
        value->setMinimumWidth(90);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
        grid->addWidget(value, row++, 1);
        // Bold value labels are stored by caption so showReadings and reading() can find them.
        m_labels[QString(c)] = value;
    }
    m_kindLabel = new QLabel(readings);
    m_kindLabel->setObjectName("windKind");
    grid->addWidget(m_kindLabel, row++, 0, 1, 2, Qt::AlignRight);
    left->addWidget(readings);

    auto* windBox = new QGroupBox(tr("Wind"), this);
    auto* wgrid = new QGridLayout(windBox);
    m_vane = new CompassDrawing(CompassDrawing::Vane, windBox);
    m_trackDrawing = new CompassDrawing(CompassDrawing::Track, windBox);
    wgrid->addWidget(m_vane, 0, 0, 1, 2);
    wgrid->addWidget(m_trackDrawing, 0, 2, 1, 2);
    m_north = new QComboBox(windBox);
    // The 36 entries run 0 to 350 in steps of 10, so an entry's index is its degrees divided by
    // 10; startReading clamps the saved index to 0..35 to match.
    for (int d = 0; d <= 350; d += 10)
        m_north->addItem(QString::number(d));
    m_track = new QComboBox(windBox);
    for (const char* t : kTrackRuns)
        m_track->addItem(t);
    wgrid->addWidget(new QLabel(tr("North Deg"), windBox), 1, 0);
    wgrid->addWidget(m_north, 1, 1);
    wgrid->addWidget(new QLabel(tr("Track Runs"), windBox), 1, 2);
    wgrid->addWidget(m_track, 1, 3);
    connect(m_track, &QComboBox::currentIndexChanged, this,
            [this](int t) { m_trackDrawing->setAngle(22.5 * t); });
    left->addWidget(windBox);
    windBox->setVisible(m_wind);

    m_status = new QLabel(this);
    m_status->setObjectName("status");
    m_status->setWordWrap(true);
    left->addWidget(m_status);
    auto* noteRow = new QHBoxLayout;
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setStyleSheet("color: #a00000");
    noteRow->addWidget(m_note, 1);
    m_calibrate = new QPushButton(tr("Calibrate..."), this);
    m_calibrate->setObjectName("calibrate");
    connect(m_calibrate, &QPushButton::clicked, this, [this] {
        if (openCalibration) openCalibration();
    });
    noteRow->addWidget(m_calibrate);
    left->addLayout(noteRow);
    left->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* closeButton = new QPushButton(tr("Close"), this);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* info = new QPushButton(tr("Info"), this);
    connect(info, &QPushButton::clicked, this, &WeatherScreen::showInfo);
    m_load = new QPushButton(tr("Load"), this);
    m_load->setObjectName("load");
    m_load->setToolTip(tr("Click to load weather conditions into previous screen"));
    connect(m_load, &QPushButton::clicked, this, &WeatherScreen::load);
    const char* const runCaptions[] = {"Load Weather to Run #1", "Load Weather to Run #2",
                                       "Load Weather to Predicted Run"};
    for (int i = 0; i < 3; ++i) {
        m_runButtons[static_cast<size_t>(i)] = new QPushButton(tr(runCaptions[i]), this);
        m_runButtons[static_cast<size_t>(i)]->setToolTip(m_load->toolTip());
        // The column texts are built before finish, because finish stops the readings. Button i
        // loads column i + 1: 1 is Run #1, 2 is Run #2, 3 is Predicted.
        connect(m_runButtons[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
            const auto texts =
                columnTexts(weatherMethod(), m_current[kTemp], m_current[kHumidity], m_current[kStationBaro],
                            m_current[kCorrBaro], m_current[kDewPoint], m_current[kWind], m_kind.kind);
            finish();
            if (loadIntoPrediction) loadIntoPrediction(i + 1, texts);
        });
        // Run buttons belong only to the prediction targets; all three start disabled until
        // drawGraphs enables them, which happens only after three smoothed readings.
        m_runButtons[static_cast<size_t>(i)]->setVisible(m_target != 6);
        m_runButtons[static_cast<size_t>(i)]->setEnabled(false);
    }
    // The prediction targets: Run 2 only for the throttle stop, Run 1 not in its one-run mode.
    if (m_target == 9) m_runButtons[1]->setVisible(false);
    if (m_target == 8 && m_session.prediction.oneRun) m_runButtons[0]->setVisible(false);
    // Load is the conditions menu's only way out and, like the run buttons, is disabled until the
    // first graph.
    m_load->setVisible(m_target == 6);
    m_load->setEnabled(false);
    m_test = new QPushButton(tr("test"), this);
    m_test->setObjectName("test");
    m_test->setVisible(false);
    // The test button only raises a flag; the next readWind pass consumes it and tests the block
    // it has just read.
    connect(m_test, &QPushButton::clicked, this, [this] { m_testRequested = true; });
    buttons->addWidget(closeButton);
    buttons->addWidget(info);
    buttons->addWidget(m_load);
    for (auto* b : m_runButtons)
        buttons->addWidget(b);
    buttons->addWidget(m_test);
    left->addLayout(buttons);

    if (m_target != 6) {
        auto* box = new QGroupBox(this);
        auto* v = new QVBoxLayout(box);
        m_predictionCaption = new QLabel(m_target == 9 ? tr("Dial In") : tr("Throttle Stop"), box);
        QFont cf = m_predictionCaption->font();
        cf.setBold(true);
        m_predictionCaption->setFont(cf);
        m_prediction = new QLabel(box);
        m_prediction->setObjectName("prediction");
        m_prediction->setAlignment(Qt::AlignCenter);
        m_prediction->setMinimumHeight(48);
        QFont pf = m_prediction->font();
        pf.setBold(true);
        pf.setPointSizeF(pf.pointSizeF() * 2.6);
        m_prediction->setFont(pf);
        m_prediction->setStyleSheet("QLabel { background: #10233d; color: #ffd23f; border-radius: 5px; }");
        m_predictionMessage = new QLabel(box);
        m_predictionMessage->setObjectName("predictionMessage");
        m_predictionMessage->setWordWrap(true);
        m_predictionMessage->setStyleSheet("color: #303030;");
        v->addWidget(m_predictionCaption);
        v->addWidget(m_prediction);
        v->addWidget(m_predictionMessage);
        // The prediction box goes just above the button row, which is the last item in the left
        // column.
        left->insertWidget(left->count() - 1, box);
        // m_predictionActive is true only when this box exists; drawGraphs clears it for good once
        // the hook reports that the prediction has stopped.
        m_predictionActive = true;
    }

    auto* graphs = new QVBoxLayout;
    root->addLayout(graphs, 1);
    // The conditions menu gets five charts and the prediction targets get six; the sixth plots the
    // prediction. Chart g uses shown[g] in drawGraphs, so this count and that table must stay in
    // step.
    for (int g = 0; g < (m_target == 6 ? 5 : 6); ++g) {
        auto* chart = new platform::ChartView(this);
        chart->setMinimumSize(fontMetrics().averageCharWidth() * 75, fontMetrics().height() * 7);
        chart->setBackground(0);
        chart->setGrid(platform::ChartView::Grid::None);
        chart->setLegendVisible(false);
        graphs->addWidget(chart);
        m_charts.push_back(chart);
    }
    m_testChart = new platform::ChartView(this);
    m_testChart->setTitle(tr("Microphone Input Troubleshooting"));
    m_testChart->setMinimumSize(fontMetrics().averageCharWidth() * 75, fontMetrics().height() * 12);
    m_testChart->setVisible(false);
    graphs->addWidget(m_testChart);

    // The saved history is loaded so the graphs carry on from earlier sessions; finish writes it
    // back.
    m_history = readWeatherLog(m_session.programFolder);
    // The elevation is fixed when the screen opens and is used for every station search and read.
    m_h = elevation();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // The single-shot timer is restarted only after a pass returns true, so timer passes never
        // overlap and the pause is measured from the end of each pass.
        if (readOnce()) m_timer->start(static_cast<int>(m_src.readPause.count()));
    });
}

WeatherScreen::~WeatherScreen() {
    if (m_sound) m_sound->stop();
    if (m_serial) m_serial->close();
}

double WeatherScreen::elevation() const {
    const spec::SpecTable& t = m_session.specs;
    // The conditions menu takes its elevation straight from its own spec.
    if (m_target == spec::kMenuConditions) return t.value(spec::kElevationOrAltimeter);
    // The prediction's elevation: the Predicted column's, else Run 1's (always for the dial-in), else Run
    // 2's.
    const auto typed = [&](spec::CellRef c) { return !base::trim(t.get(c)).empty(); };
    const spec::CellRef predicted = spec::predictionElevation(m_target, spec::kPredictedColumn);
    const spec::CellRef run1 = spec::predictionElevation(m_target, spec::kRun1Column);
    if (typed(predicted)) return t.value(predicted);
    if (typed(run1) || m_target == spec::kMenuDialIn) return t.value(run1);
    return t.value(spec::predictionElevation(m_target, spec::kRun2Column));
}

int WeatherScreen::weatherMethod() const {
    // The weather method is spec 0 of the conditions menu, or spec 18 of the prediction menu that
    // m_target names.
    const int method = m_target == 6 ? 0 : 18;
    return static_cast<int>(
        base::Int(m_session.specs.value(m_target == 6 ? spec::kMenuConditions : m_target, method)));
}

QString WeatherScreen::predictionMessage() const {
    return m_predictionMessage ? m_predictionMessage->text() : QString();
}

QLabel* WeatherScreen::reading(const QString& caption) const {
    const auto it = m_labels.find(caption);
    return it == m_labels.end() ? nullptr : it->second;
}

QString WeatherScreen::statusText() const {
    return m_status->text();
}

bool WeatherScreen::startReading() {
    // The body runs only on the first call, while m_open is still 2; later calls return true while
    // reading and false once closing.
    if (m_open != 2) return m_open == 0;
    m_open = 0;
    for (auto& [c, l] : m_labels)
        l->clear();
    // The first graph is due at once, but drawGraphs still waits until the smoother holds three
    // readings.
    m_nextGraph = m_src.now();
    // Passed to the serial source so a blocking wait ends as soon as the screen starts closing.
    const auto stopped = [this] { return m_open == 1; };
    if (m_wind) {
        // The saved combo indexes are clamped to the 36 north entries and 16 track entries.
        m_north->setCurrentIndex(std::clamp(m_session.config.weatherSettings[0], 0, 35));
        m_track->setCurrentIndex(std::clamp(m_session.config.weatherSettings[1], 0, 15));
        const auto names = m_src.soundNames ? m_src.soundNames() : std::vector<std::string>{};
        if (names.empty()) {
            m_prompter.message("You have no audio input devices, wind measurements are not possible.",
                               "No Wind Measurements", base::Icon::Critical);
            // With no audio inputs the screen still reads the station, just without wind.
            m_wind = false;
        } else {
            m_sound = m_src.sound([this] { return m_open == 1; });
            if (!m_sound || !m_sound->start()) {
                m_prompter.message("Wave input device didn't open!", "Ack!", base::Icon::Warning);
                // Marking the screen as closing makes later startReading and readOnce calls return
                // false.
                m_open = 1;
                return false;
            }
        }
    }
    m_status->setText(tr("Looking for Weather Station."));
    const StationCalibration cal = readStationCalibration(m_session.programFolder);
    // Index 3 of these factors scales the wind speed in readWind.
    m_cal = cal.factors;
    // With no calibration read, the red note and the Calibrate button appear; otherwise both are
    // hidden.
    m_note->setText(cal.read ? QString()
                             : tr("Climabox Weather Station not yet calibrated (see Preferences)."));
    m_note->setVisible(!cal.read);
    m_calibrate->setVisible(!cal.read);

    m_serial = m_src.serial(stopped);
    m_link = std::make_unique<StationLink>(*m_serial, m_src.deviceOf, kComPorts,
                                           m_wind ? StationType::WithWind : StationType::NoWind, m_cal,
                                           m_src.timing);
    // This runs while the link retries. Greying the labels marks them as stale, and processEvents
    // keeps the window painting and lets Close be clicked during a blocking search.
    m_link->onStatus([this](const std::string& s) {
        // A retry while reading: what is shown is the last good reading, and it ages.
        if (m_smoother.readings() > 0) markOld(true);
        m_status->setText(q(s) + (m_smoother.readings() > 0 ? tr(" (readings shown are old)") : QString()));
        QApplication::processEvents();
    });
    // The preference stores the port 0-based, while the link uses ports 1 to kComPorts; r.port - 1
    // converts back when saving.
    const int port = m_session.prefs.sw(files::kSwitchCommPort) + 1;
    // The search may find the station on a different port than the saved one; portChanged reports
    // that.
    const StationResult r = m_link->search(port, m_h);
    if (!r.found) {
        if (!r.cancelled) m_prompter.message(r.message, "Weather Station", base::Icon::Warning);
        // A search the user cancelled closes the screen without a warning.
        finish();
        return false;
    }
    if (r.portChanged) {
        m_prompter.message(r.message);
        m_session.prefs.switches[files::kSwitchCommPort] = r.port - 1;
        std::string error;
        if (!files::writePreferences(m_session.programFolder, m_session.prefs, &error))
            m_prompter.message("The preferences could not be saved: " + error, "Weather Station",
                               base::Icon::Warning);
    }
    m_status->setText("* Corr. Baro. for" + q(base::str(m_h)) + tr(" feet elevation."));
    // With autoRead, the first pass runs on the next event-loop turn; without it, the caller
    // drives readOnce.
    if (m_src.autoRead) m_timer->start(0);
    return true;
}

bool WeatherScreen::readWind() {
    std::vector<uint8_t> block;
    for (;;) {
        // The loop ends on a full block or on closing. On a timeout, Yes waits again, No goes on
        // with whatever the block holds, and Cancel closes the screen.
        if (m_sound->read(block, kBlockSamples, m_src.soundTimeout) || m_open == 1) break;
        const base::Answer a = m_prompter.ask(
            {"Continue", "Timed Out.  Continue?", base::Buttons::YesNoCancel, base::Icon::Question, 1});
        if (a == base::Answer::Yes) continue;
        if (a == base::Answer::No) break;
        // Cancel: stop reading and leave the screen; the program itself goes on.
        finish();
        return false;
    }
    if (m_open == 1) return false;
    m_figure = revolutions(findPulses(
        block, static_cast<PulseMethod>(std::clamp(m_session.prefs.sw(files::kSwitchSoundCard), 0, 2))));
    m_current[kWind] = windMph(m_figure, m_cal[3]); // raw until smoothed
    if (m_testRequested) {
        m_testRequested = false;
        runWindTest(block);
    }
    return true;
}

void WeatherScreen::runWindTest(const std::vector<uint8_t>& block) {
    m_prompter.message(
        "The wind anemometer must be spinning immediately before you click on this Test button "
        "to record Wind MPH readings.  If it was not spinning, then do this test again.");
    std::string devices = "You have the following devices on your computer:\r";
    for (const auto& n : m_src.soundNames ? m_src.soundNames() : std::vector<std::string>{})
        devices += "\r" + n;
    m_prompter.message(devices);
    if (!base::writeFileAtomic(m_session.programFolder / "WindOut.txt", windOutText(block)))
        m_prompter.message("WindOut.txt could not be written.", "Wind Test", base::Icon::Warning);
    std::vector<std::pair<double, double>> pts;
    for (size_t i = 0; i < block.size(); ++i)
        pts.emplace_back(static_cast<double>(i), static_cast<double>(block[i]));
    m_testChart->setSetCount(1);
    m_testChart->setPoints(1, pts);
    m_testChart->setAxisRange(platform::ChartView::Axis::X, 0, 512);
    m_testChart->setAxisRange(platform::ChartView::Axis::Y, -262, -2);
    for (auto& p : pts)
        p.second = -p.second; // 2 at the top, 262 at the bottom
    m_testChart->setPoints(1, pts);
    m_testChart->setVisible(true);
    m_testChart->redraw();
    m_prompter.message(
        "The program has written Wind MPH Sensor data to a file called 'WindOut.txt'.  Email this "
        "file to Korvane for debugging ONLY if requested to do so by Korvane.\r\rThe graph below "
        "shows this data.");
    m_testChart->setVisible(false);
}

// The guard allows a pass only while reading, never inside another pass, and only after a station
// was found.
bool WeatherScreen::readOnce() {
    if (m_open != 0 || m_busy || !m_link) return false;
    m_busy = true;
    // done clears m_busy, then completes a finish that a close deferred during this pass, and
    // reports whether the timer should fire again.
    const auto done = [this](bool going) {
        m_busy = false;
        if (m_open == 1) finish();
        return going && m_open == 0;
    };
    if (m_wind && m_sound && !readWind()) return done(false);
    const StationResult r = m_link->read(m_h);
    if (!r.found) {
        if (!r.cancelled) m_prompter.message(r.message, "Weather Station", base::Icon::Warning);
        // A lost station ends the reading; done then runs finish because m_open is 1.
        m_open = 1;
        return done(false);
    }
    // When a reading has no vane value, the last one is kept, so the direction holds steady.
    if (r.reading.vane) m_lastVane = *r.reading.vane;
    const std::array<double, kQuantities> raw{
        r.reading.temperature, r.reading.humidity, r.reading.stationBaro,          r.reading.correctedBaro,
        r.reading.dewPoint,    m_lastVane,         m_wind ? m_current[kWind] : 0.0};
    // The smoother returns the smoothed values of all quantities, which replace m_current
    // entirely.
    m_current = m_smoother.add(raw);
    // The first good reading after a retry ungreys the labels and restores the elevation status.
    if (m_old) {
        markOld(false);
        m_status->setText("* Corr. Baro. for" + q(base::str(m_h)) + tr(" feet elevation."));
    }
    showReadings();
    const int64_t now = m_src.now();
    // A history point is added at most once per interval and only after three readings, so the
    // first point is already smoothed.
    if (now >= m_nextGraph && m_smoother.readings() >= 3) {
        drawGraphs();
        m_nextGraph = now + m_interval;
    }
    return done(true);
}

void WeatherScreen::showReadings() {
    auto set = [this](const char* c, const std::string& text) { m_labels[QString(c)]->setText(q(text)); };
    set("Air Temp.", base::fmt(m_current[kTemp], ".0") + "°");
    set("Relative Humidity", base::fmt(m_current[kHumidity], "0") + "%");
    set("Dew Point", base::fmt(m_current[kDewPoint], "0.0") + "°");
    set("True Barometer", base::fmt(m_current[kStationBaro], ".00") + " in.");
    set("* Corr. Barometer", base::fmt(m_current[kCorrBaro], ".00") + " in.");
    // The station's own source: the shown true barometer, temperature and dew point.
    sim::WeatherConditions c;
    // Each input is rounded through the same format as its label, so the corrections match the
    // shown numbers.
    c.mode = static_cast<int>(sim::WeatherMode::ObservedDewPoint);
    c.barometerInHg = base::val(base::fmt(m_current[kStationBaro], ".00"));
    c.temperatureF = base::val(base::fmt(m_current[kTemp], ".0"));
    c.moisture = base::val(base::fmt(m_current[kDewPoint], "0.0"));
    const sim::WeatherResult w = sim::evaluateWeather(c, sim::ratingStandardFromEngineMenu(m_session.specs),
                                                      m_session.prefs.sw(files::kSwitchAirDensity));
    set("Corr. Factor", base::fmt(w.correctionFactor, "##.000"));
    set("Density Altitude", base::fmt(w.densityAltitudeFt, "#####0"));
    set("Dry Density Alt.", base::fmt(w.dryDensityAltitudeFt, "#####0"));
    set("Rel Air Density", base::fmt(100.0 * w.relativeAirDensity, "####.00"));
    // Without wind, the wind labels, drawings and kind stay as they are.
    if (!m_wind) return;
    // The direction combines the smoothed vane with the north offset, whose index is tens of
    // degrees.
    m_direction = windDirection(m_current[kVane], m_north->currentIndex());
    set("Wind Direction", base::fmt(m_direction >= 360.0 ? 0.0 : m_direction, "###0"));
    set("Wind MPH", windLabel(m_figure, m_current[kWind]));
    m_vane->setAngle(m_direction);
    m_trackDrawing->setAngle(22.5 * m_track->currentIndex());
    // The wind kind compares the direction with the track's direction and feeds the graphs and
    // column texts.
    m_kind = windKind(m_direction, m_track->currentIndex());
    m_kindLabel->setText(q(m_kind.text));
}

void WeatherScreen::drawGraphs() {
    // The prediction on the weather of this moment, before the point that records it.
    float predicted = 0.0f;
    if (m_target != 6 && m_predictionActive) {
        const auto texts =
            columnTexts(weatherMethod(), m_current[kTemp], m_current[kHumidity], m_current[kStationBaro],
                        m_current[kCorrBaro], m_current[kDewPoint], m_current[kWind], m_kind.kind);
        // processEvents keeps the window responsive before the prediction hook runs.
        QApplication::processEvents();
        const auto live = refreshPrediction ? refreshPrediction(texts) : std::nullopt;
        // A missing hook or an empty answer stops the prediction for the rest of the screen's life
        // and hides its box and the last chart, which is the prediction chart.
        if (!live) {
            m_predictionActive = false;
            m_prediction->parentWidget()->setVisible(false);
            m_charts.back()->setVisible(false);
        } else {
            m_prediction->setText(q(live->shown));
            m_predictionMessage->setText(q(live->message));
            // The shown prediction text is parsed back into a number so it can be stored in the
            // history.
            predicted = static_cast<float>(base::val(live->shown));
        }
    }
    HistoryPoint p;
    p.time = m_src.now();
    // History slots: 0 temperature, 1 true barometer, 2 humidity, 3 dew point, 4 corrected
    // barometer, 5 wind, 6 wind kind, 7 throttle-stop prediction, 8 dial-in prediction. The value
    // fields in shown[] index these slots.
    p.values = {static_cast<float>(m_current[kTemp]),     static_cast<float>(m_current[kStationBaro]),
                static_cast<float>(m_current[kHumidity]), static_cast<float>(m_current[kDewPoint]),
                static_cast<float>(m_current[kCorrBaro]), static_cast<float>(m_current[kWind]),
                static_cast<float>(m_kind.kind),          m_target == 8 ? predicted : 0.0f,
                m_target == 9 ? predicted : 0.0f};
    pushHistory(m_history, p);
    const int method = weatherMethod();
    // Methods 1, 3 and 5 graph the dew point (slot 3); all other methods graph humidity (slot 2).
    const int moisture = method == 1 || method == 3 || method == 5 ? 3 : 2;
    const struct {
        int value;
        double grid;
    } shown[] = {{0, 10}, {1, 1}, {moisture, 10}, {5, 10}, {6, 0}, {m_target == 9 ? 8 : 7, 0.2}};
    const int span = m_session.prefs.sw(files::kSwitchWeatherGraph);
    // For example, a 16-second interval gives a width of 1920 seconds, so the X ticks read 32 and
    // 16 min ago.
    const double width = 120.0 * m_interval;
    using Axis = platform::ChartView::Axis;
    for (size_t g = 0; g < m_charts.size(); ++g) {
        platform::ChartView* chart = m_charts[g];
        const int v = shown[g].value;
        chart->clearOverlays();
        chart->setSetCount(1);
        chart->setPoints(1, {});
        double lower, upper;
        // y negates the kind, so a kind of -1 is drawn at 1, the Head tick, and a kind of 5 at -5,
        // the Tail tick.
        if (v == 6) { // the wind kind on its fixed scale, head wind on top
            lower = -5, upper = 1;
            chart->setAxisTicks(Axis::Y, {{1, "Head"}, {-5, "Tail"}});
        } else {
            const Range r = graphRange(m_history, v, shown[g].grid);
            lower = r.lower, upper = r.upper;
            chart->setAxisTicks(
                Axis::Y, {{upper, q(base::fmt(upper, "####0.#"))}, {lower, q(base::fmt(lower, "####0.#"))}});
        }
        chart->setTitle(q(graphTitle(v, span)));
        chart->setAxisRange(Axis::X, -width, 0);
        chart->setAxisTicks(Axis::X, {{-width, q(base::fmt(width / 60.0, "####0")) + tr(" min ago")},
                                      {-width / 2, q(base::fmt(width / 120.0, "####0")) + tr(" min ago")},
                                      {0, tr("now")}});
        chart->setAxisRange(Axis::Y, lower, upper);
        const auto y = [v](const HistoryPoint& h) {
            const double x = h.values[static_cast<size_t>(v)];
            return v == 6 ? -x : x;
        };
        // Each point joins the one after it when no reading is missing between them.
        for (size_t i = 1; i < m_history.size(); ++i) {
            const double age = static_cast<double>(p.time - m_history[i].time);
            const double newerAge = static_cast<double>(p.time - m_history[i - 1].time);
            // The loop expects newer points first and stops at the first point whose age falls
            // outside 0 to width.
            if (age < 0 || age > width) break;
            // A gap of up to two intervals is still joined. For example, with an interval of 16,
            // points 30 seconds apart are joined and points 40 seconds apart are not.
            if (age - newerAge <= 2.0 * m_interval)
                chart->addLine(-age, y(m_history[i]), -newerAge, y(m_history[i - 1]), 1,
                               platform::ChartView::Dash::Solid, 7);
        }
        chart->redraw();
    }
    m_load->setEnabled(true);
    for (auto* b : m_runButtons)
        b->setEnabled(true);
    // The microphone test is offered only when wind is being read.
    m_test->setVisible(m_wind);
}

void WeatherScreen::load() {
    // Only the conditions menu loads here; the prediction targets use the run buttons.
    if (m_target != 6) return;
    const auto texts =
        columnTexts(weatherMethod(), m_current[kTemp], m_current[kHumidity], m_current[kStationBaro],
                    m_current[kCorrBaro], m_current[kDewPoint], m_current[kWind], m_kind.kind);
    finish();
    for (const auto& t : texts)
        m_session.specs.set(spec::CellRef{spec::kBarometer.menu, spec::kBarometer.spec + t.offset}, t.text);
    m_session.specsChanged = true;
    if (loaded) loaded();
}

void WeatherScreen::showInfo() {
    const int def = m_session.prefs.sw(files::kSwitchAirDensity);
    static const char* const kNames[] = {"Standard Definition", "Correct for humidity also",
                                         "Match Engine Airflow/HP"};
    static const char* const kEnds[] = {
        "only.", " and Humidity.",
        "and Humidity.  In addition it treats density affects from temperature differently than those from "
        "pressure or humidity, more in line with how an actual engine will react from these changes.  "
        "Korvane "
        "considers this the most accurate of the 3 methods available."};
    // Any other setting value is described as the standard definition.
    const int i = def == 1 || def == 2 ? def : 0;
    m_prompter.message(
        std::string("The current Relative Air Density definition is set in the Preferences menu "
                    "to:\r\r    ") +
        kNames[i] + "\r\rThis means it is based on Barometric Pressure, Air Temperature " + kEnds[i]);
}

void WeatherScreen::finish() {
    if (m_wind) {
        // The north and track choices are saved for the next opening, where startReading restores
        // them.
        m_session.config.weatherSettings[0] = m_north->currentIndex();
        m_session.config.weatherSettings[1] = m_track->currentIndex();
    }
    m_open = 1;
    m_timer->stop();
    if (m_busy) return; // the pass on the stack ends first and comes back here
    if (m_serial) m_serial->close();
    if (m_sound) m_sound->stop();
    // The log is written only when there is history, and a write failure is not reported.
    if (!m_history.empty()) (void)writeWeatherLog(m_session.programFolder, m_history);
    if (isVisible()) hide();
}

void WeatherScreen::markOld(bool old) {
    m_old = old;
    // An empty style sheet restores the labels' normal colour.
    for (auto& [c, l] : m_labels)
        l->setStyleSheet(old ? "color: gray" : "");
}

void WeatherScreen::closeEvent(QCloseEvent* event) {
    // Closing the window always runs finish, so the devices stop and the log is saved.
    finish();
    QDialog::closeEvent(event);
}

} // namespace lw::weather::ui
