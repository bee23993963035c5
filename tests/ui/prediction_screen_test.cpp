// The prediction screen: a saved dial-in set opened, the coming weather changed, predicted and saved again;
// a field edit blanking the result; the weather method converting every column; the one-run throttle
// stop's factor kept with the file; the toolbar command; and the weather screen refreshing the prediction.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include "app/library_actions.h"
#include "app/prediction.h"
#include "app/ui/main_screen.h"
#include "app/ui/prediction_commands.h"
#include "app/ui/weather_commands.h"
#include "app/vehicle_document.h"
#include "base/text_number.h"
#include "files/preferences.h"
#include "predict/ui/prediction_screen.h"
#include "sim/air.h"
#include "ui_fixtures.h"
#include "weather/ui/weather_screen.h"

using namespace lw;
using predict::Column;
using predict::PredictionKind;
using predict::ui::PredictionScreen;

namespace {

// Short names for the menu numbers of the dial-in and throttle-stop kinds.
constexpr int kDi = spec::kMenuDialIn;
constexpr int kTs = spec::kMenuThrottleStop;

// A run whose ET follows the air temperature it is given (hotter is slower).
sim::RunFunction temperatureRun() {
    return [](const spec::SpecTable&, const spec::PowerCurveTable&, const sim::RunContext& ctx,
              sim::RunObserver*) {
        // Without a weather override the run uses 60 degrees F.
        return test::temperatureRunResult(ctx.weatherOverride ? ctx.weatherOverride->temperatureF : 60);
    };
}

// Fills three columns with the same field order: Run 1 from cell 0, Run 2 from cell 20, and the
// Predicted run from cell 9. So cells 1, 21 and 10 hold temperatures 60, 70 and 80, and cells 2,
// 22 and 11 hold dew points 40, 45 and 50.
void fillEntries(spec::SpecTable& t, int menu) {
    t.set(menu, 18, "1");
    const char* run1[] = {"29.92", "60", "40", "500", "", "0", "40", "1.5", "11.0"};
    const char* run2[] = {"29.92", "70", "45", "500", "", "0", "60", "1.5", "10.5"};
    const char* pred[] = {"29.90", "80", "50", "500", "", "0"};
    for (int i = 0; i < 9; ++i) {
        t.set(menu, i, run1[i]);
        t.set(menu, 20 + i, run2[i]);
    }
    for (int i = 0; i < 6; ++i)
        t.set(menu, 9 + i, pred[i]);
    t.set(menu, 15, "0");
    t.set(menu, 19, "10.0");
    t.set(menu, 29, "2.5");
    t.set(menu, 30, ".02");
}

std::unique_ptr<PredictionScreen> openScreen(test::PreparedSession& p, base::Prompter& prompter,
                                             PredictionKind kind) {
    // runFunction is replaced before the screen is connected and activated, so every prediction
    // uses the temperature run.
    auto s = std::make_unique<PredictionScreen>(p.session, prompter, kind);
    s->runFunction = temperatureRun();
    app::ui::connectPredictionScreen(*s, p.session, prompter);
    // The file list picks the file by name here; the list screen itself has its own tests.
    s->activate();
    return s;
}

void type(PredictionScreen& s, int spec, const QString& text) {
    // setText alone does not emit textEdited, which Qt sends only for user edits, so the signal is
    // emitted by hand to reach the screen's handlers.
    s.edit(spec)->setFocus();
    s.edit(spec)->setText(text);
    emit s.edit(spec)->textEdited(text);
}

void choose(PredictionScreen& s, int spec, int index) {
    // activated is likewise sent only when the user picks an item, so it is emitted after setting
    // the index.
    s.list(spec)->setCurrentIndex(index);
    emit s.list(spec)->activated(index);
}

} // namespace

TEST(PredictionScreen, SavedDialInReopensWithTheNewWeatherAndItsPrediction) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    fillEntries(p.session.specs, kDi);
    app::kindFileName(p.session, PredictionKind::DialIn) = "TRACK";
    app::kindComment(p.session, PredictionKind::DialIn) = "lane 2";
    // The set is saved under the name "TRACK", and then the screen's entries are cleared so that
    // opening the file visibly restores them.
    ASSERT_TRUE(app::savePredictionFile(p.session, prompter, PredictionKind::DialIn));
    const auto file = app::kindFolder(p.session, files::FileKind::DialIn) / "TRACK";

    // Another set is on the screen when the saved one is opened.
    spec::SpecTable& t = p.session.specs;
    predict::clearEntries(t, kDi, predict::ClearPart::All);
    auto s = openScreen(p, prompter, PredictionKind::DialIn);
    s->openFileList = [&](PredictionScreen&) {
        return app::openKindFile(p.session, prompter, files::FileKind::DialIn, file, [] { return true; });
    };
    // Answers the question about saving the set on the screen before another is opened.
    prompter.push(base::Answer::No); // don't save the set on the screen first
    s->openFile();
    // The reopened set shows the Predicted temperature 80 and list 18 at index 1, from the "1" in
    // cell 18.
    EXPECT_EQ(s->edit(10)->text(), "80");
    EXPECT_EQ(s->list(18)->currentIndex(), 1);
    EXPECT_EQ(s->windowTitle(), "Dial In Prediction         [ File: TRACK ]");

    // The coming run's weather changes; the prediction follows and the set is saved again.
    type(*s, 10, "90");
    const auto out = s->predict();
    ASSERT_TRUE(out.hasResult) << (prompter.texts().empty() ? "" : prompter.texts().back());
    // Run 1 simulated 10.00 (1.4), Predicted 10.30 (1.4): P60 = 1.5, PET = 1.5 + 9.5 * 8.9 / 8.6.
    EXPECT_EQ(s->resultText(), QString::fromStdString(base::fmt(1.5 + 9.5 * 8.9 / 8.6 - 0.02, "####.00")));
    ASSERT_TRUE(s->save());
    s->close();
    const spec::SpecTable saved = p.session.specs;

    // A separate Session reads the saved file, so the comparison checks the file's contents and
    // not shared state.
    app::Session other;
    other.programFolder = p.session.programFolder;
    ASSERT_TRUE(
        app::readVehicleFile(other, prompter, files::FileKind::DialIn, app::ReadMode::ChosenFile, file));
    // All 32 cells of the dial-in menu must match what was saved, with the edited 90 among them.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(other.specs.get(kDi, i), saved.get(kDi, i)) << "spec " << i;
    EXPECT_EQ(other.specs.get(kDi, 10), "90");
    // Only the first six characters of the comment are compared.
    EXPECT_EQ(other.current.dialInComment.substr(0, 6), "lane 2");
}

TEST(PredictionScreen, AnEditOrAListChoiceBlanksTheShownPrediction) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    fillEntries(p.session.specs, kDi);
    auto s = openScreen(p, prompter, PredictionKind::DialIn);
    // Cleared first, so the edit alone must mark the specs as changed.
    p.session.specsChanged = false;
    ASSERT_TRUE(s->predict().hasResult);
    type(*s, 7, "1.6");
    EXPECT_TRUE(s->resultText().isEmpty());
    EXPECT_TRUE(p.session.specsChanged);
    ASSERT_TRUE(s->predict().hasResult);
    // A list choice also blanks the result. Index 2 of list 14 enables field 13.
    choose(*s, 14, 2);
    EXPECT_TRUE(s->resultText().isEmpty());
    EXPECT_TRUE(s->edit(13)->isEnabled()) << "a wind direction asks for the wind speed";
}

// Update describes what it works out: the help box shows the predicted figure's help, for both kinds,
// and not a blank box.
TEST(PredictionScreen, UpdateKeepsTheHelpBoxDescribingThePrediction) {
    for (PredictionKind kind : {PredictionKind::DialIn, PredictionKind::ThrottleStop}) {
        SCOPED_TRACE(kind == PredictionKind::DialIn ? "Dial In" : "Throttle Stop");
        test::PreparedSession p;
        test::ScriptedPrompter prompter;
        fillEntries(p.session.specs, kind == PredictionKind::DialIn ? kDi : kTs);
        auto s = openScreen(p, prompter, kind);
        // Shown, activated and focused on field 10, so the help box has text before Update.
        s->show();
        s->activateWindow();
        QApplication::processEvents();
        s->edit(10)->setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(s->helpText().isEmpty());
        auto* update = s->findChild<QPushButton*>("updateButton");
        ASSERT_NE(update, nullptr);
        // A real mouse click, so focus moves to the button as it would for a user. The help box
        // must then still describe the prediction.
        QTest::mouseClick(update, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(s->resultText().isEmpty());
        EXPECT_FALSE(s->helpText().trimmed().isEmpty()) << "the help box went blank";
        EXPECT_TRUE(s->helpText().contains(kind == PredictionKind::DialIn ? "ial" : "Throttle Stop"))
            << s->helpText().toStdString();
        s->close();
    }
}

TEST(PredictionScreen, WeatherMethodConvertsEveryColumnOrNone) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    fillEntries(p.session.specs, kTs);
    auto s = openScreen(p, prompter, PredictionKind::ThrottleStop);
    // Dew point to relative humidity: each column's moisture is converted with its own temperature.
    choose(*s, 18, 0);
    EXPECT_EQ(s->nameLabel(2)->text(), "Rel Hum, %");
    for (auto [moisture, temp, dew] : {std::tuple{2, 60, 40}, {22, 70, 45}, {11, 80, 50}})
        EXPECT_EQ(s->edit(moisture)->text().toStdString(),
                  base::fmt(sim::humidityFromDewPoint(temp, dew), "###.0"))
            << moisture;
    // To a corrected barometer from an observed one the elevation is asked per run; a Cancel keeps all.
    choose(*s, 18, 2);
    // The Predicted barometer at index 2, kept to compare after the abandoned conversion.
    const std::string before = s->edit(9)->text().toStdString();
    // The first run's elevation is answered and the second is cancelled with "". The method stays
    // at index 2 and no column is converted.
    prompter.pushInput("500");
    prompter.pushInput("");
    choose(*s, 18, 0);
    EXPECT_EQ(s->list(18)->currentIndex(), 2);
    EXPECT_EQ(s->edit(9)->text().toStdString(), before);
}

TEST(PredictionScreen, OneRunThrottleStopKeepsItsFactorInTheFile) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    fillEntries(p.session.specs, kTs);
    app::kindFileName(p.session, PredictionKind::ThrottleStop) = "ONE";
    auto s = openScreen(p, prompter, PredictionKind::ThrottleStop);
    // One-run mode hides field 8 whenever the screen is shown.
    s->setOneRun(true);
    EXPECT_FALSE(s->edit(8)->isVisible() && s->isVisible());
    type(*s, 31, "2.5");
    EXPECT_EQ(s->factorCaption(), "Current T.Stop Factor = 2.5");
    ASSERT_TRUE(s->predict().hasResult);
    ASSERT_TRUE(s->save());
    s->close();

    test::PreparedSession q;
    q.session.programFolder = p.session.programFolder;
    ASSERT_TRUE(app::readVehicleFile(q.session, prompter, files::FileKind::ThrottleStop,
                                     app::ReadMode::ChosenFile,
                                     app::kindFolder(p.session, files::FileKind::ThrottleStop) / "ONE"));
    // The factor is saved in cell 17 as "@2.5". Reading it back opens the screen in one-run mode
    // with 2.5 in field 31.
    EXPECT_EQ(q.session.specs.get(kTs, 17), "@2.5");
    auto reopened = openScreen(q, prompter, PredictionKind::ThrottleStop);
    EXPECT_TRUE(reopened->oneRun());
    EXPECT_EQ(reopened->edit(31)->text(), "2.5");
}

TEST(PredictionScreen, ToolbarOpensTheScreenAfterTheAccuracyQuestion) {
    test::PreparedSession p;
    // The answers are used in order: No to the dial-in accuracy question, then Yes to the
    // throttle-stop one.
    test::ScriptedPrompter prompter({base::Answer::No, base::Answer::Yes});
    app::ui::MainScreen main(p.session, prompter, {false, false});
    app::ui::installPredictionCommands(main);
    main.findAction("dialInButton")->trigger();
    // No is followed by one advice message, so two prompts and no screen.
    EXPECT_EQ(prompter.asked().size(), 2u) << "No gives the advice and no screen";
    EXPECT_EQ(qobject_cast<PredictionScreen*>(main.openScreen()), nullptr);
    main.findAction("throttleStopButton")->trigger();
    auto* s = qobject_cast<PredictionScreen*>(main.openScreen());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind(), PredictionKind::ThrottleStop);
    // The third prompt is the throttle-stop question, with its title padded by spaces.
    EXPECT_EQ(prompter.asked()[2].title, "      Throttle Stop Accuracy       ");
    s->close();
}

TEST(PredictionScreen, WeatherStationKeepsThePredictionUpToDate) {
    test::PreparedSession p;
    p.session.prefs.switches[files::kSwitchWeatherStation] = 2; // with wind: the tallest form
    test::ScriptedPrompter prompter;
    fillEntries(p.session.specs, kDi);
    auto s = openScreen(p, prompter, PredictionKind::DialIn);
    auto sources = app::ui::simulatedWeatherSources();
    // autoRead is off, so readings come only from readOnce. The clock advances 20 on every call,
    // so each reading gets a later time.
    sources.autoRead = false;
    int64_t clock = 1800000000;
    sources.now = [&clock] { return clock += 20; };
    QString live;
    // The callback runs while the weather screen is open, so both screens can be inspected
    // together.
    app::ui::runPredictionWeather(*s, p.session, prompter, sources, [&](weather::ui::WeatherScreen& w) {
        ASSERT_TRUE(w.startReading());
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(w.readOnce());
        live = w.predictionLabel()->text();
        // With the prediction's result and graph added, the screen still fits a 1280 x 720 display.
        EXPECT_LE(w.sizeHint().height(), 720);
        EXPECT_LE(w.sizeHint().width(), 1280);
        // The Predicted column shows the station's temperature, and the shown prediction is the one it gives.
        EXPECT_NE(s->edit(10)->text(), "80");
        EXPECT_EQ(live, s->resultText());
        // Loading into the Predicted run writes the menu, and the prediction shown stays the one
        // the station gave.
        for (auto* b : w.findChildren<QPushButton*>())
            if (b->text() == "Load Weather to Predicted Run") b->click();
    });
    EXPECT_FALSE(live.isEmpty());
    EXPECT_EQ(p.session.specs.get(kDi, 10), s->edit(10)->text().toStdString()) << "the load reaches the menu";
    EXPECT_EQ(s->resultText(), live) << "a load into the Predicted run keeps the prediction";
}

// A stand-in station on a socat pty pair, read through the serial port as at the track: the readings reach
// the screen, the conditions take them, and a prediction's Predicted column takes them too.
TEST(PredictionScreen, StationOnAPtyFeedsTheConditionsAndThePrediction) {
    const QString socat = QStandardPaths::findExecutable("socat");
    if (socat.isEmpty()) GTEST_SKIP() << "socat is not installed (scripts/setup.sh installs it)";
    test::TempDir pty;
    const QString port = QString::fromStdString((pty.path() / "com1").string());
    QProcess pair;
    // socat creates two linked ptys under the names port and port.peer. The station program writes
    // to the peer end.
    pair.start(socat, {"pty,raw,echo=0,link=" + port, "pty,raw,echo=0,link=" + port + ".peer"});
    // Waits up to 100 x 20 ms, about 2 s, for socat to create the peer link.
    for (int i = 0; i < 100 && !QFileInfo::exists(port + ".peer"); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(port + ".peer"));
    QProcess station;
    station.start(LW_FAKE_STATION, {port + ".peer"});
    ASSERT_TRUE(station.waitForStarted());
    // LW_COM_MAP is set to "1=" plus the pty path, alongside the COM 1 switch below.
    qputenv("LW_COM_MAP", ("1=" + port).toLocal8Bit());

    test::PreparedSession p;
    p.session.prefs.switches[files::kSwitchWeatherStation] = 1; // no wind
    p.session.prefs.switches[files::kSwitchCommPort] = 0;       // COM 1
    test::ScriptedPrompter prompter;
    int64_t clock = 1800000000;
    auto sources = app::ui::hardwareWeatherSources();
    sources.autoRead = false;
    sources.now = [&clock] { return clock += 20; };
    // No delay between serial steps, so the test does not wait.
    sources.timing.delay = std::chrono::milliseconds(0);

    p.session.specs.set(6, 0, "1");
    QString corrected;
    {
        weather::ui::WeatherScreen w(p.session, prompter, 6, sources);
        ASSERT_TRUE(w.startReading()) << (prompter.texts().empty() ? "" : prompter.texts().back());
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(w.readOnce());
        EXPECT_EQ(w.reading("True Barometer")->text(), "29.92 in.");
        EXPECT_EQ(w.reading("Air Temp.")->text(), QString("69.9") + QChar(0xB0));
        corrected = w.reading("* Corr. Barometer")->text(); // for the conditions' 500 ft
        w.load();
    }
    // The load writes the air temperature to cell (6,2) and, in cell (6,1), the corrected
    // barometer shown on the screen without its " in.".
    EXPECT_EQ(p.session.specs.get(6, 2), "69.9");
    EXPECT_EQ(QString::fromStdString(p.session.specs.get(6, 1)) + " in.", corrected);

    fillEntries(p.session.specs, kDi);
    auto s = openScreen(p, prompter, PredictionKind::DialIn);
    app::ui::runPredictionWeather(*s, p.session, prompter, sources, [&](weather::ui::WeatherScreen& w) {
        ASSERT_TRUE(w.startReading());
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(w.readOnce());
        EXPECT_EQ(s->edit(10)->text(), "69.9") << "the live weather shows in the Predicted column";
        EXPECT_FALSE(w.predictionLabel()->text().isEmpty());
        for (auto* b : w.findChildren<QPushButton*>())
            if (b->text() == "Load Weather to Run #1") b->click();
    });
    EXPECT_EQ(p.session.specs.get(kDi, 1), "69.9");
    EXPECT_TRUE(s->resultText().isEmpty()) << "a load into the previous run blanks the prediction";
    // The variable is cleared and both processes are stopped and reaped, so no pty outlives the
    // test.
    qunsetenv("LW_COM_MAP");
    station.kill();
    pair.kill();
    station.waitForFinished();
    pair.waitForFinished();
}

TEST(PredictionScreen, DoubleClickCopiesRunOneAndAdvanceMovesThePrediction) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    fillEntries(p.session.specs, kTs);
    auto s = openScreen(p, prompter, PredictionKind::ThrottleStop);
    // A double click on Run 2's temperature copies Run 1's 60 into it.
    QTest::mouseDClick(s->edit(21), Qt::LeftButton);
    EXPECT_EQ(s->edit(21)->text(), "60") << "Run 1's air temperature";
    type(*s, 21, "70");
    const auto out = s->predict();
    ASSERT_TRUE(out.hasResult) << (prompter.texts().empty() ? "" : prompter.texts().back());
    const QString shown = s->resultText();
    // No leaves everything; Yes moves Run 2 up and the Predicted run into Run 2 with the prediction.
    prompter.push(base::Answer::No);
    // With No the entries stay, so field 26 still holds Run 2's setting of 60.
    s->advance(true, Column::Run2);
    EXPECT_EQ(s->edit(26)->text(), "60");
    // With Yes, Run 2 moves into Run 1 and the Predicted run into Run 2, taking the shown
    // prediction as its setting.
    prompter.push(base::Answer::Yes);
    s->advance(true, Column::Run2);
    EXPECT_EQ(prompter.asked().back().title, "Advance Entries");
    EXPECT_EQ(s->edit(6)->text(), "60") << "Run 2's setting is Run 1's now";
    EXPECT_EQ(s->edit(21)->text(), "80") << "the Predicted weather is Run 2's";
    EXPECT_EQ(s->edit(26)->text(), shown) << "the prediction is Run 2's setting";
    EXPECT_TRUE(s->edit(28)->text().isEmpty()) << "its ET waits for the time slip";
    EXPECT_TRUE(s->edit(10)->text().isEmpty());
    EXPECT_TRUE(s->resultText().isEmpty());
    EXPECT_EQ(p.session.specs.get(kTs, 26), shown.toStdString());
}

TEST(PredictionScreen, CancelInTheProgressWindowEndsThePredictionQuietly) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    fillEntries(p.session.specs, kDi);
    auto s = openScreen(p, prompter, PredictionKind::DialIn);
    // The observer always reports a cancel, so the run stops at its first check.
    struct Cancelled : sim::RunObserver {
        bool cancelled() const override { return true; }
    } cancel;
    bool closed = false;
    // showProgress hands the run this observer. closeProgress records that the window is closed
    // even when the run is stopped.
    s->showProgress = [&cancel](PredictionScreen&) { return &cancel; };
    s->closeProgress = [&closed] { closed = true; };
    const auto out = s->predict();
    EXPECT_FALSE(out.hasResult);
    // The run counts as failed with no result, but no message is left for the user.
    EXPECT_TRUE(out.runFailed);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(out.lastMessage.empty()) << "a stopped run ends without a message of the prediction";
    EXPECT_TRUE(s->resultText().isEmpty());
}
