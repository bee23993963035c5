/*
 * Implements the screenshot command. It parses its arguments, starts a QApplication on the
 * offscreen platform with one fixed desktop, and builds a main screen whose prompter answers every
 * question with its default. It can read a vehicle or engine file, then opens the named screen and
 * saves a grab of it as a PNG. Names come from a fixed table, where a spec button number routes
 * the name through the main screen's buttons, plus calculator-N names checked by
 * calc::isCalculator. Some screens are seeded with sample data when the session lacks what they
 * show. A function-local static carries the logger file name from the arguments to the import
 * screen.
 */
#include "app/ui/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

#include "app/program_folder.h"
#include "app/session.h"
#include "app/ui/chain_route.h"
#include "app/ui/example_screenshots.h"
#include "app/ui/library_screenshots.h"
#include "app/ui/link_commands.h"
#include "app/ui/main_screen.h"
#include "app/ui/match_commands.h"
#include "app/ui/prediction_commands.h"
#include "app/ui/screen_factory.h"
#include "app/ui/weather_commands.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "calc/definition.h"
#include "calc/ui/calculator_screen.h"
#include "files/vehicle_file.h"
#include "link/ui/engine_switch.h"
#include "link/ui/import_screen.h"
#include "results/ui/printout_options_screen.h"
#include "spec/catalogue.h"
#include "spec/ui/engine_details_screen.h"
#include "spec/ui/engine_screen.h"
#include "spec/ui/spec_menu_screen.h"

namespace lw::app::ui {

using app::ui::libraryScreenshotTarget;

namespace {

// One row of the name table: the name given to --screen and, for spec screens, the main screen
// button that opens it.
struct ScreenDef {
    const char* name;
    int specButton; // -1: not a spec button
};

const std::vector<ScreenDef>& screens() {
    // Built once on the first call; --list prints the names in this order, ahead of the four
    // pictured calculators.
    static const std::vector<ScreenDef> kScreens{
        {"main", -1},
        {"transmission", 1},
        {"body", 2},
        {"tires", 3},
        {"driving", 4},
        {"conditions", 5},
        {"preferences", -1},
        {"help", -1},
        {"engine", 0},
        {"engine-details", -1},
        {"library", -1},
        {"save", -1},
        {"progress", -1},
        {"results", -1},
        {"import-log", -1},
        {"engine-switch", -1},
        {"history", -1},
        {"graph", -1},
        {"graph-logger", -1},
        {"weather", -1},
        {"com-check", -1},
        {"examples", -1},
        {"examples-compare", -1},
        {"clutch", -1},
        {"dialin", -1},
        {"throttle-stop", -1},
        {"match-entry", -1},
        {"match-entry-converter", -1},
        {"match-results", -1},
        {"printout-options", -1},
        {"chain", -1},
        {"results-chain", -1},
    };
    return kScreens;
}

// Answers every question with its default and remembers nothing: a screenshot never waits.
class SilentPrompter : public base::Prompter {
public:
    // Asks nothing of the user, so a question raised while a screen is set up never leaves a modal
    // dialog waiting.
    base::Answer ask(const base::Prompt& p) override { return base::defaultAnswer(p); }
    // Input prompts return their default text unchanged.
    std::string input(const base::InputPrompt& p) override { return p.defaultText; }
};

QString& loggerFileForScreenshot() {
    // Shared by the --logger option, a file argument given with import-log, and the sample pass,
    // which all write the string that the import screen reads.
    static QString file; // --logger, or a sample pass written once
    return file;
}

// The import screen on a logger file; without one, on a short sample pass with its columns assigned.
QWidget* importScreenForScreenshot(MainScreen& main) {
    // Empty means neither --logger nor a file argument named a logger, so the sample is used.
    const bool sample = loggerFileForScreenshot().isEmpty();
    if (sample) {
        // Static, so the file lives until the program ends and is written at most once; later
        // calls reuse it.
        static QTemporaryFile file(QDir::tempPath() + "/launchwise-logger-XXXXXX.csv");
        // Writes only when the file was not yet open and opening succeeds; a failed open writes
        // nothing.
        if (!file.isOpen() && file.open()) {
            QByteArray bytes = "Time,Engine RPM,Speed MPH,Distance ft,Lambda,Oil psi\r\n";
            for (int i = 0; i < 120; ++i) {
                // 120 rows 0.05 s apart from -0.5 s to 5.45 s, with run time clamped at 0 so rows
                // up to t = 0 show zero speed and distance. At t = 1.0 the row is RPM 3800 + 2600
                // = 6400, speed 24.0 and distance 17.0; RPM stops rising at 7440 once run reaches
                // 1.4.
                const double t = -0.5 + i * 0.05, run = std::max(0.0, t);
                bytes += QByteArray::number(t, 'f', 2) + "," +
                         QByteArray::number(3800 + std::min(run, 1.4) * 2600, 'f', 0) + "," +
                         QByteArray::number(run * 24, 'f', 1) + "," +
                         QByteArray::number(run * run * 17, 'f', 1) + ",.87,62\r\n";
            }
            file.write(bytes);
            file.flush();
        }
        // Set on every sample call so the import screen and any later call see the same file.
        loggerFileForScreenshot() = file.fileName();
    }
    auto* screen = openImportScreen(main, loggerFileForScreenshot());
    // Without saved settings, the first four columns are shown assigned as a racer would.
    if (screen && screen->settings().assignments.empty())
        for (auto [column, name] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}}) {
            screen->fileColumns()->setCurrentRow(column);
            screen->graphNames()->setCurrentRow(name);
        }
    return screen;
}

// "calculator-N" names calculator N.
std::optional<int> calculatorOfScreenName(const std::string& name) {
    const std::string prefix = "calculator-";
    // Accepts only one or two digits after the prefix: calculator-5 and calculator-31 pass, while
    // calculator-, calculator-123 and calculator-5a do not. The digit check also keeps stoi from
    // throwing.
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 2 ||
        name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
        return std::nullopt;
    const int n = std::stoi(name.substr(prefix.size()));
    if (!calc::isCalculator(n)) return std::nullopt;
    return n;
}

// The centrifugal clutch screen over the Transmission menu; a vehicle without a centrifugal clutch is
// shown with a sample one, two set-ups compared against its engine.
QWidget* clutchScreenForScreenshot(MainScreen& main) {
    spec::SpecTable& t = main.session().specs;
    // The sample is written when the clutch type value is below 2, or the launch device value is 0
    // or 3 and above; otherwise the vehicle's own settings are pictured.
    if (t.value(spec::kClutchType) < 2 || t.value(spec::kLaunchDevice) == 0 ||
        t.value(spec::kLaunchDevice) >= 3) {
        const std::vector<std::pair<int, const char*>> cells{
            {0, "1"},   {1, "2"},     {2, "10.5"}, {3, "450"}, {4, "2"},   {5, "7"},      {6, ".3"},
            {7, "800"}, {8, "6000"},  {30, "1"},   {31, "1"},  {32, "3"},  {34, "450"},   {35, "6"},
            {36, "20"}, {37, "1.30"}, {43, "400"}, {44, "3"},  {45, "40"}, {46, "1.125"}, {61, "1"},
        };
        // Each pair is a Transmission menu cell and its text, replacing what the vehicle had.
        for (const auto& [s, v] : cells)
            t.set(spec::kMenuTransmission, s, v);
        // Set-up 1 in use, as the clutch screen leaves a vehicle whose clutch comes from it.
        t.set(spec::kLaunchDevice, "5");
        t.set(spec::kLaunchExampleName, "Ex Clutch:  Use Centrifugal Details");
        t.set(spec::kLaunchExampleFlag, "1");
        t.set(spec::setupDescription(1), "Six billet levers, 20 g each");
        t.set(spec::setupDescription(2), "Three long levers, 40 g each");
        // The clutch report settings are set together with the sample, with an RPM range of 2000
        // to 8000.
        main.session().config.clutchReportKind = 1;
        main.session().config.clutchReportWithEngine = 1;
        main.session().config.clutchReportStartRpm = 2000;
        main.session().config.clutchReportEndRpm = 8000;
    }
    // Opens the Transmission menu through spec button 1; any open screen that is not a
    // SpecMenuScreen gives null.
    main.openSpecButton(1);
    auto* menu = qobject_cast<spec::ui::SpecMenuScreen*>(main.openScreen());
    if (!menu) return nullptr;
    return menu->openCentrifugalDetails();
}

void settle() {
    // Five passes of the event loop let posted events, layouts and deferred paints run; nothing
    // waits for a fixed time.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

QByteArray offscreenDesktopPlatform(QTemporaryFile& description) {
    const QByteArray json = R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, )"
                            R"("height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    // Describes one 1920 by 1080 screen at 96 dpi and pixel ratio 1, so pictures do not depend on
    // the host's display. If the file cannot be opened, written in full or flushed, the plain
    // offscreen platform is used.
    if (!description.open() || description.write(json) != json.size() || !description.flush())
        return "offscreen";
    return "offscreen:configfile=" + description.fileName().toLocal8Bit();
}

QWidget* openNamedScreen(MainScreen& main, const std::string& name) {
    // Calculator names are checked first because they are not in the table.
    if (const auto n = calculatorOfScreenName(name)) {
        auto* c = openCalculator(main.session(), main.prompter(), *n, false, &main);
        c->pauseMs = 0;
        // The pictured calculators show a worked example.
        const std::map<int, std::vector<std::pair<int, const char*>>> examples{
            {2, {{1, "3200"}, {2, "1750"}, {3, "1"}}},
            {5, {{1, "0"}, {2, "275"}, {4, "60"}, {5, "15"}}},
            {31, {{1, ".02"}, {2, "-1.5"}, {3, "0"}}},
            {10, {{3, "0,1,3,4"}}},
        };
        // Only calculators 2, 5, 31 and 10 get sample inputs, each pair being an input number and
        // its text; other calculators open blank.
        if (const auto it = examples.find(*n); it != examples.end())
            for (const auto& [input, value] : it->second)
                c->enter(input, value);
        return c;
    }
    const auto def =
        std::find_if(screens().begin(), screens().end(), [&](const ScreenDef& s) { return name == s.name; });
    // A name missing from the table gives null, and the caller reports the screen as unavailable.
    if (def == screens().end()) return nullptr;
    // The main screen is itself the picture and needs no opening.
    if (name == "main") return &main;
    // Spec button names open through the main screen, and the window is taken from its open
    // screen.
    if (def->specButton >= 0) {
        main.openSpecButton(def->specButton);
        return main.openScreen();
    }
    if (name == "engine-details") {
        // Engine details are reached from the engine screen, spec button 0; if that screen did not
        // open, the result is null.
        main.openSpecButton(0);
        if (auto* engine = qobject_cast<spec::ui::EngineScreen*>(main.openScreen()))
            return engine->openDetails();
        return nullptr;
    }
    if (name == "preferences") {
        main.openPreferences();
        return main.openScreen();
    }
    if (name == "help") {
        main.openHelp();
        return main.openScreen();
    }
    if (name == "import-log") return importScreenForScreenshot(main);
    if (name == "clutch") return clutchScreenForScreenshot(main);
    if (name == "weather") return weatherScreenForScreenshot(main.session(), main.prompter(), &main);
    if (name == "com-check") return openComCheck(main.prompter(), &main);
    if (name == "dialin" || name == "throttle-stop")
        return predictionScreenForScreenshot(main.session(), main.prompter(),
                                             name == "dialin" ? predict::PredictionKind::DialIn
                                                              : predict::PredictionKind::ThrottleStop,
                                             &main);
    if (name == "printout-options")
        return results::ui::PrintoutOptionsScreen::open(main.session(), main.prompter(), true, &main);
    if (name == "engine-switch") {
        auto* sw = new link::ui::SwitchScreen(main.session(), main.prompter(), &main);
        sw->setAttribute(Qt::WA_DeleteOnClose);
        sw->show();
        return sw;
    }
    // The remaining names are tried on each helper in turn; the library helper comes last and may
    // give null.
    if (QWidget* w = exampleScreenshotTarget(main, name)) return w;
    if (QWidget* w = matchScreenshotTarget(main, name)) return w;
    if (QWidget* chain = chainScreenshotTarget(main, name)) return chain;
    return libraryScreenshotTarget(main, name);
}

std::vector<std::string> screenshotNames() {
    std::vector<std::string> names;
    // Table names first, then the four pictured calculators; calculatorOfScreenName also accepts
    // other numbers, so the command checks it separately.
    for (const auto& s : screens())
        names.emplace_back(s.name);
    // Calculators by number: the manual pictures a list-driven one, the weight distribution, the station
    // calibration and the graph set-up; every other calculator-N opens too.
    for (const char* n : {"calculator-2", "calculator-5", "calculator-31", "calculator-10"})
        names.emplace_back(n);
    return names;
}

int screenshotCommand(int argc, char** argv, const std::vector<std::string>& args, const std::string& home,
                      std::ostream& out, std::ostream& err) {
    // Returns 0 on success, 2 for bad arguments or a missing program folder, and 1 when a vehicle,
    // screen, calculator input or output file fails.
    std::string name, outFile, vehicle, pdfFile;
    std::vector<std::pair<int, std::string>> inputs;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --list prints and returns at once, before any later argument is checked.
        if (a == "--list") {
            for (const auto& n : screenshotNames())
                out << n << "\n";
            return 0;
        }
        // Each option that takes a value needs a following argument; a trailing option with no
        // value falls through to the error branch.
        if (a == "--screen" && i + 1 < args.size()) {
            name = args[++i];
        } else if (a == "--out" && i + 1 < args.size()) {
            outFile = args[++i];
        } else if (a == "--logger" && i + 1 < args.size()) {
            loggerFileForScreenshot() =
                QString::fromStdString(args[++i]); // import-log: the logger file shown
        } else if (a == "--pdf" && i + 1 < args.size()) {
            pdfFile = args[++i]; // engine screen: also print its page into this PDF
        } else if (a == "--in" && i + 1 < args.size() && args[i + 1].find('=') != std::string::npos &&
                   args[i + 1].find('=') > 0 && args[i + 1].find('=') <= 2 &&
                   args[i + 1].find_first_not_of("0123456789") == args[i + 1].find('=')) {
            // calculator screens: fill input N as a user would (a list takes an item index)
            const std::string& s = args[++i];
            // --in must look like N=VALUE with one or two digits before '='; 3=0,1,3,4 gives input
            // 3 with text 0,1,3,4, while 123=5, =5 or x=5 is rejected as an unexpected argument.
            inputs.emplace_back(std::stoi(s.substr(0, s.find('='))), s.substr(s.find('=') + 1));
        } else if (!a.empty() && a[0] != '-' && vehicle.empty()) {
            // Only the first bare argument is taken; a second one is an error.
            vehicle = a;
        } else {
            err << "launchwise screenshot: unexpected argument '" << a << "'\n";
            return 2;
        }
    }
    const auto names = screenshotNames();
    if (name.empty() || outFile.empty()) {
        err << "usage: launchwise screenshot --screen NAME --out FILE.png [--pdf FILE.pdf] [--in N=VALUE "
               "...] "
               "[--logger FILE] [--home DIR] [VEHICLE]  (--list)\n";
        return 2;
    }
    // Checked before QApplication is built, so a bad name fails without starting the GUI.
    if (std::find(names.begin(), names.end(), name) == names.end() && !calculatorOfScreenName(name)) {
        err << "launchwise screenshot: unknown screen '" << name << "' (--list shows the names)\n";
        return 2;
    }

    QTemporaryFile desktop;
    // desktop stays alive until the command returns, so the description file still exists when
    // QApplication reads it.
    qputenv("QT_QPA_PLATFORM", offscreenDesktopPlatform(desktop));
    QApplication app(argc, argv);
    Session session;
    session.programFolder = prepareProgramFolder(home);
    // An empty folder from prepareProgramFolder stops the command before any screen is built.
    if (session.programFolder.empty()) {
        err << "launchwise screenshot: no program folder (use --home DIR)\n";
        return 2;
    }
    SilentPrompter prompter;
    MainScreen main(session, prompter, MainScreen::Options{false, true});
    main.show();
    main.activate();
    if (name == "import-log" && !vehicle.empty()) {
        // For import-log a bare argument names the logger file, overriding --logger, and no
        // vehicle is read.
        loggerFileForScreenshot() = QString::fromStdString(vehicle); // the file given is the logger's
        vehicle.clear();
    }
    if (!vehicle.empty()) {
        // An engine file shows on the engine screens with the current vehicle around it.
        files::FileKind kind = files::FileKind::Vehicle;
        if (const auto bytes = base::readBytes(vehicle)) {
            // The kind comes from the file's first line; only an engine magic changes it, and an
            // unreadable file is still read as a vehicle.
            const auto k = files::kindFromMagic(bytes->substr(0, bytes->find_first_of("\r\n")));
            if (k == files::FileKind::Engine) kind = *k;
        }
        if (!app::readVehicleFile(session, prompter, kind, app::ReadMode::ChosenFile, vehicle)) {
            err << "launchwise screenshot: cannot read vehicle '" << vehicle << "'\n";
            return 1;
        }
        // Activated again so the main screen reflects the file just read.
        main.activate();
    }
    settle();

    QWidget* target = openNamedScreen(main, name);
    if (!target) {
        err << "launchwise screenshot: the " << name << " screen is not available yet\n";
        return 1;
    }
    // --in values are entered only on calculator screens, after the built-in sample inputs so they
    // can override them; a refused entry fails with 1, and the window is resized to fit.
    if (auto* c = qobject_cast<calc::ui::CalculatorScreen*>(target)) {
        for (const auto& [n, value] : inputs)
            if (!c->enter(n, QString::fromStdString(value))) {
                err << "launchwise screenshot: calculator input " << n << " refused '" << value << "'\n";
                return 1;
            }
        target->adjustSize();
    }
    settle();
    if (!pdfFile.empty()) {
        // --pdf prints only when the target is the engine screen and is otherwise ignored.
        if (auto* engine = qobject_cast<spec::ui::EngineScreen*>(target)) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdfFile));
            engine->printPage(printer, QString::fromStdString(session.engineScreens.graphComment));
        }
    }
    // The picture is of what a racer sees: a window the program built but never showed has none.
    if (!target->isVisible()) {
        err << "launchwise screenshot: the " << name << " screen was built but never shown\n";
        return 1;
    }
    // grab renders the widget itself rather than the desktop, so overlapping windows do not appear
    // in the picture.
    const QPixmap shot = target->grab();
    if (!shot.save(QString::fromStdString(outFile), "PNG")) {
        err << "launchwise screenshot: cannot write " << outFile << "\n";
        return 1;
    }
    // On success the output path is written to out.
    out << outFile << "\n";
    return 0;
}

} // namespace lw::app::ui
