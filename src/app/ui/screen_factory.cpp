/*
 * Builds the windows that the main screen and the spec screens open, and wires their std::function
 * hooks. The hooks are lambdas that capture the Session and Prompter by reference, so both must
 * outlive every screen built here. createSpecScreen picks a screen by button number.
 * calculatorOpener, exampleOpener, clutchScreenHooks and connectEngineFileScreens hand the spec
 * screens ways to open calculators, example windows, clutch reports and file dialogs. Modeless
 * screens get a parent and delete themselves on close, while the file list, name box, switch and
 * graph set-up screens run modally on the stack.
 */
#include "app/ui/screen_factory.h"

#include <QApplication>

#include "app/ui/chain_route.h"
#include "app/ui/conditions_screen.h"
#include "app/ui/main_screen.h"
#include "app/ui/preferences_screen.h"
#include "app/ui/text_window.h"
#include "base/prompter.h"
#include "calc/graph_setup.h"
#include "calc/ui/calculator_screen.h"
#include "files/ui/examples_screen.h"
#include "files/ui/file_list_screen.h"
#include "link/ui/engine_switch.h"
#include "platform/qt_prompter.h"
#include "platform/window_size.h"
#include "results/ui/graph_screen.h"
#include "spec/help_pages.h"
#include "spec/ui/engine_screen.h"
#include "spec/ui/help_viewer.h"
#include "spec/ui/spec_menu_screen.h"

namespace lw::app::ui {

QWidget* createSpecScreen(int button, MainScreen& main) {
    // Engine button: the General Engine Specs screen (engine branch).
    if (button == 0) {
        // The engine screen is given its file dialogs, calculator and example hooks before it is
        // returned to the caller.
        spec::ui::EngineScreen* engine = spec::ui::openEngineScreen(main.session(), main.prompter(), &main);
        connectEngineFileScreens(*engine, main.session(), main.prompter());
        engine->openCalculator = calculatorOpener(main.session(), main.prompter());
        engine->openExamples = exampleOpener(main.session(), main.prompter());
        return engine;
    }
    if (button >= 1 && button <= 4) {
        // Buttons 1 to 4 open spec menus 2 to 5; button 3, for example, asks for menu 4.
        spec::ui::SpecMenuScreen* menu =
            spec::ui::openSpecMenu(main.session(), main.prompter(), button + 1, &main);
        // openSpecMenu may give null, which is handed back to the caller with no hooks set.
        if (menu) {
            menu->openCalculator = calculatorOpener(main.session(), main.prompter());
            menu->openExamples = exampleOpener(main.session(), main.prompter());
            menu->prepareClutchScreen = clutchScreenHooks(main.session(), main.prompter());
        }
        return menu;
    }
    if (button == 5) {
        auto* w = new ConditionsScreen(main.session(), main.prompter(), &main);
        // Owned by the main screen yet shown as its own top-level window, and freed when closed.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowFlag(Qt::Window, true);
        // main's runCalculation is looked up each time the hook fires, so a later
        // installCalculation still takes effect.
        w->runCalculation = [m = &main] { m->runCalculation(); };
        w->openChainScreen = [m = &main](predict::ChainMode mode) { openChainScreen(*m, mode); };
        w->activate();
        platform::openAtSize(*w);
        return w;
    }
    // Any button outside 0 to 5 gives null.
    return nullptr;
}

namespace {

void giveHelpWindow(calc::ui::CalculatorScreen& screen, const std::filesystem::path& folder) {
    // The folder is copied into the lambda, so the hook does not depend on the caller's path
    // object staying alive.
    screen.openHelpWindow = [folder](QWidget& over, int topic, const QString& suffix) {
        spec::ui::HelpViewer* v = spec::ui::HelpViewer::open(folder, spec::numberedHelp(topic), &over);
        // A non-empty suffix is appended to whatever title the viewer already has.
        if (!suffix.isEmpty()) v->setWindowTitle(v->windowTitle() + suffix);
    };
}

} // namespace

calc::ui::CalculatorScreen* openCalculator(Session& session, base::Prompter& prompter, int number,
                                           bool rearAxle, QWidget* parent,
                                           std::optional<bool> windMonitored) {
    auto* screen = calc::ui::openCalculatorScreen(session, prompter, number, rearAxle, parent, windMonitored);
    // Every calculator opened this way gets the help hook on the program folder.
    giveHelpWindow(*screen, session.programFolder);
    return screen;
}

std::optional<results::GraphSetup> chooseGraphSetup(Session& session, base::Prompter& prompter,
                                                    QWidget* parent, const results::GraphSetup& current) {
    // One calculator at a time, as from the spec screens.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* open = qobject_cast<calc::ui::CalculatorScreen*>(w)) open->cancel();
    // Built on the stack with number kGraphSetupCalc; exec blocks until the screen is closed, and
    // madeGraph is read before the screen is destroyed.
    calc::ui::CalculatorScreen screen(session, prompter, calc::kGraphSetupCalc, false, parent);
    screen.setWindowFlag(Qt::Window, true);
    giveHelpWindow(screen, session.programFolder);
    screen.setGraphSetup(current);
    platform::openAtSize(screen);
    // Any result other than Accepted, Cancel included, gives nullopt.
    if (screen.exec() != QDialog::Accepted) return std::nullopt;
    return screen.madeGraph();
}

spec::ui::CalculatorOpener calculatorOpener(Session& session, base::Prompter& prompter) {
    return [&session, &prompter](QWidget& opener, int number, bool rearAxle, std::function<void()> stored) {
        auto* screen = openCalculator(session, prompter, number, rearAxle, &opener);
        // The connection's context is the opener widget, so it ends when the opener is destroyed;
        // the stored callback is copied in.
        QObject::connect(screen, &calc::ui::CalculatorScreen::valueStored, &opener, [stored] {
            // An empty stored callback is tolerated.
            if (stored) stored();
        });
    };
}

spec::ui::ExampleOpener exampleOpener(Session& session, base::Prompter& prompter) {
    return [&session, &prompter](QWidget& menu, const ExampleChoices& choices, bool save) {
        // The menu widget becomes the parent of the example windows; save is passed through
        // unchanged.
        return files::ui::runExamples(session, prompter, choices, save, &menu);
    };
}

results::ui::GraphScreen* showClutchBigGraph(Session& session, base::Prompter& prompter, QWidget& over,
                                             const spec::ui::ClutchBigGraph& big) {
    const size_t columns = big.seriesNames.size();
    results::GraphSetup setup;
    setup.type = 0;
    setup.xAxis = 0;
    setup.multipleTests = false;
    for (size_t c = 1; c <= columns && c <= 4; ++c)
        setup.channels[c] = true;
    results::GraphRun run;
    run.legend = big.title + "   ";
    run.summary = big.titleText;
    run.rows.emplace_back(); // the spare first row
    for (size_t r = 0; r < big.table.rpms.size(); ++r) {
        sim::GraphRow row{};
        row[0] = big.table.rpms[r];
        // The table row's RPM goes into column 0 and the series values into columns 1 onward; the
        // copy stops at whichever is smallest of the series count, that row's values and the row
        // width.
        for (size_t c = 0; c < columns && c < big.table.values[r].size() && c + 1 < row.size(); ++c)
            row[c + 1] = big.table.values[r][c];
        run.rows.push_back(row);
    }
    auto* graph = new results::ui::GraphScreen(session, prompter, setup, &over);
    graph->setAttribute(Qt::WA_DeleteOnClose);
    graph->setWindowFlag(Qt::Window, true);
    // Captures the session by reference for the help folder, so the session must outlive this
    // graph.
    graph->showHelp = [&session](int topic, QWidget* parent) {
        spec::ui::HelpViewer::open(session.programFolder, spec::numberedHelp(topic), parent);
    };
    graph->setXAxisName("   RPM");
    graph->show();
    // showRuns is called after show, and the titles are applied after the runs.
    graph->showRuns({run});
    // The title appears twice ahead of the series names; series A and B give title, title, A, B.
    std::vector<std::string> names{big.title, big.title};
    names.insert(names.end(), big.seriesNames.begin(), big.seriesNames.end());
    graph->setNewTitles(names, true);
    return graph;
}

std::function<void(spec::ui::ClutchScreen&)> clutchScreenHooks(Session& session, base::Prompter& prompter) {
    return [&session, &prompter](spec::ui::ClutchScreen& clutch) {
        // Runs the report as a modal text window over the clutch screen, blocking until it is
        // closed.
        clutch.openDocument = [](QWidget& over, const std::string& title, const std::string& text) {
            TextWindow w(QString::fromStdString(title), platform::promptText(text), &over, 100, 30);
            w.exec();
        };
        clutch.openBigGraph = [&session, &prompter](QWidget& over, const spec::ui::ClutchBigGraph& big) {
            showClutchBigGraph(session, prompter, over, big);
        };
    };
}

void connectEngineFileScreens(spec::ui::EngineScreen& engine, Session& session, base::Prompter& prompter) {
    // Each hook builds its window on the stack over the engine screen and blocks in exec until it
    // closes.
    engine.openFileList = [&session, &prompter](spec::ui::EngineScreen& screen, bool examples) {
        files::ui::FileListScreen list(session, prompter, files::FileKind::Engine, examples, &screen);
        bool opened = false;
        // The flag is set only if fileOpened is emitted during exec; list is destroyed at the end
        // of the lambda, which drops the connection before the local flag goes away.
        QObject::connect(&list, &files::ui::FileListScreen::fileOpened, &screen,
                         [&opened] { opened = true; });
        list.activate();
        list.exec();
        return opened;
    };
    engine.openNameBox = [&session, &prompter](spec::ui::EngineScreen& screen) {
        files::ui::NameBoxScreen box(session, prompter, files::FileKind::Engine, &screen);
        box.exec();
    };
    engine.openSwitchScreen = [&session, &prompter](spec::ui::EngineScreen& screen) {
        link::ui::SwitchScreen sw(session, prompter, &screen);
        sw.exec();
    };
}

QWidget* createPreferencesScreen(MainScreen& main) {
    auto* w = new PreferencesScreen(main.session(), main.prompter(), &main);
    // Owned by the main screen yet shown as its own top-level window, and freed when closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::Window, true);
    platform::openAtSize(*w);
    return w;
}

} // namespace lw::app::ui
