/*
 * Connects prediction screens to the rest of the program through the std::function hooks each
 * screen exposes. These cover the name box and file list of the screen's file kind, calculators,
 * numbered help, a plain progress window and the modal weather screen. runPredictionWeather sends
 * the weather screen's loads into a run column and its live readings into fresh predictions in the
 * Predicted column. openPredictionScreen and installPredictionCommands make self-deleting screens
 * over the main screen. predictionScreenForScreenshot fills the session's specs with a worked
 * example before predicting.
 */
#include "app/ui/prediction_commands.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "app/prediction.h"
#include "app/ui/main_screen.h"
#include "app/ui/screen_factory.h"
#include "app/ui/weather_commands.h"
#include "calc/ui/calculator_screen.h"
#include "files/ui/file_list_screen.h"
#include "platform/window_size.h"
#include "predict/ui/prediction_screen.h"
#include "results/ui/progress_screen.h"
#include "spec/catalogue.h"
#include "spec/help_pages.h"
#include "spec/ui/help_viewer.h"

namespace lw::app::ui {

namespace {

using predict::Column;
using predict::PredictionKind;

// Weather column 1 maps to Run1 and 2 to Run2; any other number, such as 3, maps to Predicted.
Column columnOfLoad(int column) {
    return column == 1 ? Column::Run1 : column == 2 ? Column::Run2 : Column::Predicted;
}

} // namespace

void runPredictionWeather(predict::ui::PredictionScreen& screen, Session& session, base::Prompter& prompter,
                          weather::ui::WeatherSources sources,
                          const std::function<void(weather::ui::WeatherScreen&)>& started) {
    const int target = predict::menuOf(screen.kind());
    weather::ui::WeatherScreen w(session, prompter, target, std::move(sources), &screen);
    w.setModal(true);
    // Stays 0 unless the weather screen loads a column; after several loads it holds the last
    // column, which decides below whether the result stays shown.
    int loadedInto = 0;
    w.loadIntoPrediction = [&screen, &loadedInto](int column, const std::vector<weather::ColumnText>& texts) {
        loadedInto = column;
        screen.loadWeather(columnOfLoad(column), texts, false);
    };
    w.refreshPrediction = [&screen](const std::vector<weather::ColumnText>& texts)
        -> std::optional<weather::ui::WeatherScreen::LivePrediction> {
        // The live weather goes into the Predicted column's fields; the refresh writes no history.
        screen.loadWeather(Column::Predicted, texts, true);
        QApplication::processEvents();
        // A stopped prediction gives the weather screen no live result, rather than a stale text.
        const predict::PredictionOutcome out = screen.predict(true);
        if (out.stopped) return std::nullopt;
        return weather::ui::WeatherScreen::LivePrediction{screen.resultText().toStdString(), out.lastMessage};
    };
    w.openCalibration = [&session, &prompter, &w] { openCalculator(session, prompter, 31, false, &w); };
    // Deferred until exec's event loop runs, so started or startReading acts on a shown screen; a
    // failed startReading closes the screen, which ends exec.
    QTimer::singleShot(0, &w, [&w, &started] {
        if (started) {
            started(w);
        } else if (!w.startReading()) {
            w.close();
        }
    });
    // Blocks until the screen closes; the hooks above capture loadedInto, w and started by
    // reference, and they are destroyed together with w when this function returns.
    w.exec();
    // Close, or a load into a previous run, leaves no prediction shown.
    if (loadedInto != 3) screen.clearResult();
}

void connectPredictionScreen(predict::ui::PredictionScreen& screen, Session& session,
                             base::Prompter& prompter, std::function<weather::ui::WeatherSources()> sources) {
    // Fixed per screen, so its name box and file list always show files of the screen's prediction
    // kind.
    const files::FileKind kind = fileKindOf(screen.kind());
    screen.openNameBox = [&session, &prompter, kind](predict::ui::PredictionScreen& over) {
        files::ui::NameBoxScreen box(session, prompter, kind, &over);
        return box.exec() == QDialog::Accepted;
    };
    screen.openFileList = [&session, &prompter, kind](predict::ui::PredictionScreen& over) {
        files::ui::FileListScreen list(session, prompter, kind, false, &over);
        // Saving from the list opens a name box over the list itself rather than over the
        // prediction screen.
        list.saveCurrent = [&session, &prompter, kind, &list] {
            files::ui::NameBoxScreen box(session, prompter, kind, &list);
            return box.exec() == QDialog::Accepted;
        };
        bool opened = false;
        // opened is set only if the list emits fileOpened during exec; the return tells the screen
        // whether a file was loaded.
        QObject::connect(&list, &files::ui::FileListScreen::fileOpened, &over, [&opened] { opened = true; });
        list.activate();
        list.exec();
        return opened;
    };
    screen.openCalculator = [&session, &prompter](predict::ui::PredictionScreen& over, int number,
                                                  std::function<void()> stored) {
        auto* c = openCalculator(session, prompter, number, false, &over);
        // Connected with the prediction screen as context, so Qt drops the connection if that
        // screen is destroyed before the calculator stores a value.
        QObject::connect(c, &calc::ui::CalculatorScreen::valueStored, &over, [stored] { stored(); });
    };
    screen.showHelp = [&session](predict::ui::PredictionScreen& over, int topic) {
        spec::ui::HelpViewer::open(session.programFolder, spec::numberedHelp(topic), &over);
    };
    // Shared between showProgress and closeProgress. The QPointer turns null once the
    // self-deleting window is gone, so closeProgress skips a window already closed and deleted.
    auto progress = std::make_shared<QPointer<results::ui::ProgressScreen>>();
    screen.showProgress = [progress](predict::ui::PredictionScreen& over) -> sim::RunObserver* {
        auto* p = new results::ui::ProgressScreen(&over);
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->setForm(results::ProgressForm::Plain);
        p->show();
        QApplication::processEvents();
        *progress = p;
        return p;
    };
    screen.closeProgress = [progress] {
        if (*progress) (*progress)->close();
    };
    screen.openWeather = [&session, &prompter, sources](predict::ui::PredictionScreen& over) {
        // sources is called at each opening, not once at connection; when it is empty, the
        // hardware sources are used.
        runPredictionWeather(over, session, prompter, sources ? sources() : hardwareWeatherSources());
    };
}

predict::ui::PredictionScreen* openPredictionScreen(MainScreen& main, PredictionKind kind) {
    auto* w = new predict::ui::PredictionScreen(main.session(), main.prompter(), kind, &main);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::Window, true);
    connectPredictionScreen(*w, main.session(), main.prompter());
    w->activate();
    platform::present(*w);
    return w;
}

void installPredictionCommands(MainScreen& main) {
    // which 0 opens DialIn; any other value opens ThrottleStop.
    main.openPrediction = [&main](int which) -> QWidget* {
        return openPredictionScreen(main, which == 0 ? PredictionKind::DialIn : PredictionKind::ThrottleStop);
    };
}

QWidget* predictionScreenForScreenshot(Session& session, base::Prompter& prompter, PredictionKind kind,
                                       QWidget* parent) {
    // A racer's Saturday at a track 800 ft up: the morning runs, the afternoon's weather coming in.
    spec::SpecTable& t = session.specs;
    const int m = predict::menuOf(kind);
    // Writes field s of the prediction's menu in the session's specs, so the example replaces
    // whatever the racer had there.
    const auto set = [&](int s, const char* v) { t.set(m, s, v); };
    set(18, "1");
    const char* run1[] = {"29.94", "68", "48", "800", "4", "1", "42", "2.452", "14.38"};
    const char* run2[] = {"29.91", "74", "50", "800", "6", "5", "58", "2.447", "13.97"};
    const char* pred[] = {"29.86", "84", "55", "800", "8", "2"};
    // Fields 0 to 8 get the first run. ThrottleStop also puts the second run in fields 20 to 28.
    // DialIn then blanks field 6 and overwrites fields 7 and 8 with the second run's last two
    // values. The predicted conditions then fill fields 9 to 14.
    for (int i = 0; i < 9; ++i) {
        set(i, run1[i]);
        if (kind == PredictionKind::ThrottleStop) set(20 + i, run2[i]);
    }
    if (kind == PredictionKind::DialIn) {
        set(6, "");
        set(7, "2.447");
        set(8, "13.97");
    }
    for (int i = 0; i < 6; ++i)
        set(9 + i, pred[i]);
    set(15, "0");
    set(19, "14.10");
    set(29, "3.5");
    set(30, kind == PredictionKind::DialIn ? ".01" : "0");
    t.set(spec::kTrackLength, "0");
    // Both calls return references into the session, so the comment and file name become the
    // session's own for this kind.
    kindComment(session, kind) = "Saturday bracket, lane 2.  Morning runs with the new converter.";
    kindFileName(session, kind) = kind == PredictionKind::DialIn ? "SATURDAY" : "INDEX11";
    auto* w = new predict::ui::PredictionScreen(session, prompter, kind, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::Window, true);
    connectPredictionScreen(*w, session, prompter);
    w->activate();
    platform::present(*w);
    // Predicts at once so the screenshot shows a result, not an empty Predicted column.
    w->predict(true);
    return w;
}

} // namespace lw::app::ui
