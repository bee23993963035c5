/*
 * Feeds mutated bytes through fourteen readers, one per kind of input the program reads, and
 * judges what comes back. Each reader sends the bytes through the same functions or command-line
 * commands the program uses, and returns an Outcome holding its failures and whether the input was
 * refused. A Workspace holds a temporary program folder with the delivered data installed. Its
 * place writes a case either over one file in that folder, when the seed names a target, or to a
 * separate input file, and its restore copies the seed's own bytes back afterwards. Readers gather
 * their seeds in their constructors, so makeReaders needs a live Workspace, which must outlive the
 * readers because they keep a reference to it. A refusal fails only when nothing was said, and a
 * success fails when a figure is non-finite or physically impossible.
 */
#include "fuzz/readers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <utility>

#include <unistd.h>

#include "app/data_location.h"
#include "app/engine_link.h"
#include "app/import_session.h"
#include "app/prediction.h"
#include "app/program_folder.h"
#include "app/run_driver.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/summary_labels.h"
#include "app/vehicle_document.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "calc/calculator.h"
#include "calc/use_value.h"
#include "cli/cli.h"
#include "files/baseline_table.h"
#include "files/clutch_arms.h"
#include "files/configuration.h"
#include "files/example_library.h"
#include "files/preferences.h"
#include "files/vehicle_file.h"
#include "fuzz/mutate.h"
#include "link/logger_import.h"
#include "link/transfer_file.h"
#include "results/history_log.h"
#include "results/results_view.h"
#include "sim/centrifugal_clutch.h"
#include "sim/power_curve.h"
#include "sim/run_prep.h"
#include "sim/run_results.h"
#include "spec/catalogue.h"
#include "spec/help_pages.h"
#include "spec/list_file.h"
#include "spec/menu_rules.h"
#include "spec/power_curve_editor.h"
#include "spec/range_check.h"
#include "spec/spec_metadata.h"
#include "support/prediction_set.h"
#include "weather/anemometer.h"
#include "weather/station.h"

namespace lw::fuzz {

namespace fs = std::filesystem;

namespace {

// Binary mode, so every byte of the file, line endings included, comes back unchanged as the
// string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parent folders are created first, so a target such as "LWPHelp/..." can be written into a fresh
// workspace. Truncation makes the file hold exactly these bytes, so a shorter case leaves no tail
// of a longer one.
void writeAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Only regular files are listed and names starting with a dot are skipped. The list is sorted
// because directory iteration order is unspecified: sorting keeps each seed, and so each case
// number, the same from run to run.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The checkout's delivered data: the first delivered folder of the build.
fs::path delivered() {
    // An empty path when no delivered folder is listed.
    const auto folders = app::deliveredDataFolders();
    return folders.empty() ? fs::path() : folders.front();
}

fs::path fixtures() {
    return fs::path(LW_FIXTURES_DIR);
}

// Every delivered example vehicle, the delivered working copy, two fixture vehicles and each
// older-layout fixture except the .py files. All of them go to readers whose seeds have no target,
// so cases never overwrite these.
std::vector<fs::path> vehicleSeeds() {
    std::vector<fs::path> v = filesIn(delivered() / "LWPFiles" / "EXAMPLES");
    v.push_back(delivered() / "dpcurveh.kvn");
    v.push_back(fixtures() / "files" / "street_nova.kvn");
    v.push_back(fixtures() / "files" / "working_copy_windows.kvn");
    for (const auto& p : filesIn(fixtures() / "older")) // the older generations' layouts
        if (p.extension() != ".py") v.push_back(p);
    return v;
}

// ---- The judge of a finished run ----------------------------------------------------------------------

constexpr double kG = 32.174;

// A run reported as a success must be one a car could make: every figure finite, the marks in the order
// of their distances and no sooner than 30 g of constant acceleration allows, and no speed above what
// the tallest gear, the largest tire and the highest engine RPM allow with half as much again for slip
// and growth (plus any tail wind). Deliberately more generous than the program's own check.
void judgeFinishedRun(const sim::RunResult& r, const app::Session& s, Outcome& out) {
    // Each finding is recorded under the same prefix and checking carries on, so one case can
    // report several absurdities.
    const auto absurd = [&out](const std::string& what) {
        out.failures.push_back("absurd success: " + what);
    };
    const sim::RunSummary& sum = r.summary;
    // The negated test makes NaN fail as well as zero and negative times.
    if (!std::isfinite(sum.etS) || sum.etS <= 0) absurd("ET '" + sum.et + "'");
    if (!std::isfinite(sum.mph) || sum.mph <= 0) absurd("MPH " + base::str(sum.mph));
    if (sum.mph > 1000) absurd("MPH " + base::str(sum.mph) + " above 1000");
    // Trace rows 1 up to the smaller of the run's result code and kTraceLastRow are examined. Row
    // 0 is never looked at, and rows never written are skipped.
    const int last = std::min(r.code, sim::kTraceLastRow);
    std::vector<std::string> notFinite;
    for (int row = 1; row <= last; ++row) {
        const auto& tr = r.trace.rows[static_cast<size_t>(row)];
        if (!tr.written) continue;
        // Non-finite numbers are only gathered here and reported once below, with a count and the
        // first place, so a trace full of NaN gives one failure instead of thousands. Text cells
        // are reported one by one.
        for (size_t c = 0; c < tr.values.size(); ++c)
            if (!std::isfinite(tr.values[c]))
                notFinite.push_back("row " + std::to_string(row) + " column " + std::to_string(c));
        for (const auto& t : tr.text)
            if (t.find("nan") != std::string::npos || t.find("inf") != std::string::npos)
                absurd("trace row " + std::to_string(row) + " shows '" + t + "'");
    }
    if (!notFinite.empty())
        absurd(std::to_string(notFinite.size()) + " trace values are not finite, the first at " +
               notFinite[0]);
    double previousTime = 0;
    double previousFt = 0;
    for (const auto& m : sim::timeSlipMarks(r)) {
        // The mark at the race length takes the summary's ET rather than its own time, so the ET
        // shown is the figure judged at the finish.
        const double t = m.distanceFt == sum.raceLengthFt ? sum.etS : m.timeS;
        // The soonest time to cover d feet at a constant 30 g is sqrt(2d / (30 × 32.174)). For 60
        // ft that is sqrt(120 / 965.22), about 0.353 s; for 1320 ft, sqrt(2640 / 965.22), about
        // 1.654 s.
        const double soonest = std::sqrt(2 * m.distanceFt / (30 * kG));
        if (!std::isfinite(t) || t < soonest)
            absurd("the " + base::plain(m.distanceFt) + " ft mark at " + base::str(t) + " s");
        // The previous mark starts at 0 ft and 0 s, so the first mark must lie past both. A
        // repeated distance or time counts as out of order, not just a decreasing one.
        if (m.distanceFt <= previousFt || t <= previousTime)
            absurd("the " + base::plain(m.distanceFt) + " ft mark at " + base::str(t) + " s after the " +
                   base::plain(previousFt) + " ft mark at " + base::str(previousTime) + " s");
        previousTime = t;
        previousFt = m.distanceFt;
    }

    // The speed bound from what the run was prepared with.
    sim::RunContext ctx;
    // The run is prepared again from the session's specs and curve table, using the same time-step
    // switch, air-density preference and level the run had. The bound therefore comes from the
    // very parameters that produced the result.
    ctx.extraDecimals = s.prefs.sw(files::kSwitchTimeStep) != 0;
    ctx.relDensityPreference = s.prefs.sw(files::kSwitchAirDensity);
    ctx.beginner = s.beginnerLevel;
    const sim::PreparedRun prep = sim::prepareRun(s.specs, s.curveTable, ctx);
    // A finished run whose preparation now refuses is itself reported. With no parameters there is
    // nothing to bound the speed by, so the check stops here.
    if (prep.code != 0) {
        absurd("the preparation refuses what the run finished");
        return;
    }
    const sim::RunParams& p = prep.params;
    // The tallest gear is the smallest ratio from gear 1 onward, stopping at the first gear whose
    // ratio is below 0.01. With gears 2.48, 1.48, 1.00, 0 that gives 1.00, and with an axle of 3.0
    // an overall ratio of 3.0.
    double tallest = p.gearRatio[1];
    for (int g = 2; g <= 6 && p.gearRatio[static_cast<size_t>(g)] >= 0.01; ++g)
        tallest = std::min(tallest, p.gearRatio[static_cast<size_t>(g)]);
    const double overall = tallest * p.axleRatio;
    // The highest RPM is the largest of the curve's end RPM, the RPM of its last point and the
    // launch RPM. A launch above the curve therefore still raises the bound.
    double rpm = std::max(prep.curve.endRpm, prep.curve.point(prep.curve.lastIndex()).rpm);
    rpm = std::max(rpm, p.launchRpm);
    // The radius in feet is 1.4 times the larger of the prepared static radius and the spec radius
    // converted from inches. A 14 in radius gives 1.4 × 1.1667, about 1.633 ft.
    const double radiusFt = 1.4 * std::max(prep.tire.staticRadius, p.tireRadiusIn / 12);
    // When the overall ratio is zero, negative or non-finite, or the RPM is non-finite, no bound
    // can be formed and the speed check is skipped.
    if (overall > 0 && std::isfinite(overall) && std::isfinite(rpm)) {
        // Wheel speed in ft/s is RPM / ratio × 2π × radius / 60. At 6000 RPM, ratio 3.0 and 1.633
        // ft this is 2000 × 10.26 / 60, about 342 ft/s. The bound is then about 513 ft/s, roughly
        // 350 MPH.
        const double wheelFtPerS = rpm / overall * 2 * std::numbers::pi * radiusFt / 60;
        // A negative head wind is a tail wind and is added in full. A head wind never lowers the
        // bound.
        const double bound = 1.5 * wheelFtPerS + std::max(0.0, -p.headWindFtPerS);
        // 1.467 converts MPH to ft/s (1 MPH is about 1.4667 ft/s). The fastest speed is the
        // largest of the finish speed, the trap speed, the summary MPH and every written trace
        // row's MPH column.
        double fastest = std::max({sum.finishSpeedFtPerS, sum.trapSpeedFtPerS, sum.mph * 1.467});
        for (int row = 1; row <= last; ++row)
            if (r.trace.rows[static_cast<size_t>(row)].written)
                fastest =
                    std::max(fastest, r.trace.rows[static_cast<size_t>(row)].values[sim::kColMph] * 1.467);
        if (fastest > bound)
            absurd("speed " + base::fmt(fastest / 1.467, "0.0") + " MPH above the " +
                   base::fmt(bound / 1.467, "0.0") + " MPH the gearing allows");
    }
}

// ---- Readers ------------------------------------------------------------------------------------------

class CellsReader : public Reader {
public:
    // Every seed has an empty target, so each case is written to the workspace's separate input
    // file and the program folder is never touched. That is why run does not restore anything.
    explicit CellsReader(const Workspace& ws) : m_ws(ws) {
        for (const auto& p : vehicleSeeds())
            m_seeds.push_back({p, ""});
        for (const auto& p : filesIn(delivered() / "XENGINE"))
            m_seeds.push_back({p, ""});
        m_seeds.push_back({fixtures() / "files" / "racing_clutch_rc1", ""});
    }
    std::string name() const override { return "cells"; }
    std::string summary() const override { return "vehicle family files through 'launchwise cells'"; }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        const fs::path file = m_ws.place(seed, bytes);
        std::ostringstream o, e;
        // The command runs as from a shell, with the workspace home as its program folder and both
        // output streams captured.
        const int rc = cli::findCommand("cells")->run({file.string()}, m_ws.home().string(), o, e);
        // Any exit code other than Ok or Refused is a failure in itself. A refusal must also have
        // written something to stderr.
        if (rc != cli::kExitOk && rc != cli::kExitRefused)
            out.failures.push_back("exit code " + std::to_string(rc));
        if (rc == cli::kExitRefused) {
            out.refused = true;
            if (e.str().empty()) out.failures.push_back("silent refusal: exit 1 with nothing on stderr");
        }
        return out;
    }

private:
    const Workspace& m_ws;
};

// The road of 'launchwise calc FILE': start-up, reading the file, then Calculate Performance with a
// prompter that answers every question with its default and keeps what was asked.
class CalcReader : public Reader {
public:
    // The same vehicle seeds as the cells reader, also with no target, so the case file lies
    // outside the program folder.
    explicit CalcReader(const Workspace& ws) : m_ws(ws) {
        for (const auto& p : vehicleSeeds())
            m_seeds.push_back({p, ""});
    }
    std::string name() const override { return "calc"; }
    std::string summary() const override { return "vehicle files through start-up, the checks and the run"; }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        const fs::path file = m_ws.place(seed, bytes);
        app::Session session;
        session.programFolder = m_ws.home();
        base::LoggingPrompter prompter;
        // Start-up runs before the file is read, as it does in the program, so settings and the
        // working copy come from the workspace home.
        app::startUp(session, prompter);
        // Half the cases at the finest time step (five times the steps), a few at the Beginner level
        // (program launch and shift points): chosen by the bytes, so a case always runs the same way.
        const uint64_t h = hashText(bytes);
        // The switches come from the hash of the case bytes. For example h = 14 gives the normal
        // step at the Beginner level, h = 21 the finest step at the Beginner level, and h = 9 the
        // finest step at the normal level.
        session.prefs.switches[files::kSwitchTimeStep] = static_cast<int>(h % 2);
        if (h % 7 == 0) session.beginnerLevel = true;
        // The log size is taken before reading so a refusal can be told apart from a silent one:
        // reading must add at least one question or message.
        const size_t before = prompter.log().size();
        if (!app::readVehicleFile(session, prompter, files::FileKind::Vehicle, app::ReadMode::ChosenFile,
                                  file)) {
            out.refused = true;
            if (prompter.log().size() == before)
                out.failures.push_back("silent refusal: the file was not read");
            return out;
        }
        // A second mark, so a run that refuses must add its own message, not just rely on anything
        // said while reading.
        const size_t first = prompter.log().size();
        app::CalcOptions options;
        // History writing is turned off, since every case shares one program folder.
        options.writeHistory = false;
        const app::CalcOutcome r = app::calculatePerformance(session, prompter, options);
        // A result code of zero or below is a refusal. A positive code is a finished run and goes
        // to the judge.
        if (r.code <= 0) {
            out.refused = true;
            if (prompter.log().size() == first)
                out.failures.push_back("silent refusal: the run ended with result " + std::to_string(r.code) +
                                       " and no message");
            return out;
        }
        // The judge receives the session's last run result together with the session, so it can
        // prepare the run again.
        judgeFinishedRun(session.calc.last, session, out);
        return out;
    }

private:
    const Workspace& m_ws;
};

// Start-up reading of the settings files and the working copy, then what the main screen and the menus
// make of them.
class StartupReader : public Reader {
public:
    // The four seeds have targets at the top of the home folder, and restoring them all here
    // replaces the installed copies with the fixtures. The baseline seed is generated, because
    // none is delivered.
    explicit StartupReader(const Workspace& ws) : m_ws(ws) {
        m_seeds.push_back({fixtures() / "files" / "lwpcnfg.kvn", "lwpcnfg.kvn"});
        m_seeds.push_back({fixtures() / "files" / "pref", "pref"});
        m_seeds.push_back({baselineSeed(), "baseplot.kvn"});
        m_seeds.push_back({delivered() / "dpcurveh.kvn", "dpcurveh.kvn"});
        for (const auto& seed : m_seeds)
            m_ws.restore(seed); // every case starts from the same four files
    }
    std::string name() const override { return "startup"; }
    std::string summary() const override {
        return "configuration, preference, baseline and working-copy files through start-up";
    }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        // Only the seed's own file is replaced by the case. The other three stay as restored, so
        // each case varies exactly one input of start-up.
        m_ws.place(seed, bytes);
        app::Session s;
        s.programFolder = m_ws.home();
        base::LoggingPrompter prompter;
        // Start-up reads every settings file and the working copy into the session, and the round
        // trips check what it kept.
        app::startUp(s, prompter);
        roundTrips(s, out);

        // What the program derives from them right after start.
        const auto slots = results::entriesFromConfiguration(s.config);
        (void)results::newFileNumber(slots, files::historyLength(s.prefs));
        (void)results::headlineFromHistory(slots, s.prefs.sw(files::kSwitchTimeStep) != 0);
        (void)files::dataRootFor(s.prefs, s.programFolder);

        // The main screen's summary labels and the spec menus on the working copy.
        spec::SpecTable t = s.specs;
        // The tire and driving list files are read from the program folder. A missing or
        // unreadable list gives an empty vector, not a failure.
        app::SummaryInputs in;
        in.tireConstruction =
            spec::readListFile(s.programFolder, spec::kMenuTires, 6).value_or(std::vector<std::string>{});
        in.shiftTechnique =
            spec::readListFile(s.programFolder, spec::kMenuDriving, 8).value_or(std::vector<std::string>{});
        // The power curve is built at a factor of 1.0. Peak figures are passed on only when the
        // build succeeds; otherwise the labels are built without them.
        const auto build = sim::buildPowerCurve(t, s.curveTable, 1.0);
        if (build.ok)
            in.peaks = app::CurvePeaks{build.curve.peakHp, build.curve.rpmAtPeakHp, build.curve.peakTorque,
                                       build.curve.rpmAtPeakTorque};
        in.beginnerLevel = s.beginnerLevel;
        // The labels' converter flag feeds drivingRules and every buildList below, as it does on
        // the main screen.
        const app::SummaryLabels labels = app::buildSummaryLabels(t, in);
        (void)spec::transmissionRules(t);
        (void)spec::bodyRules(t);
        (void)spec::tiresRules(t);
        (void)spec::drivingRules(t, labels.converter);
        (void)spec::tireNoteText(t);
        (void)spec::engineDetailsLine(t);
        (void)spec::detailsEnabling(t);
        (void)spec::throttleStopTrace(t);
        (void)spec::nitrousTrace(t);
        // Every list spec of every menu builds its list from the working copy. The results are
        // discarded, so these steps fail a case only by crashing or hanging; the reported failures
        // come from the round trips alone.
        for (int m = 1; m <= spec::kMenuCount; ++m)
            for (int k = 0; k < spec::count(m); ++k)
                if (spec::isListSpec(m, k)) (void)spec::buildList(s.programFolder, t, m, k, labels.converter);
        // The seed's fixture bytes go back, so the next case starts from the same four files.
        m_ws.restore(seed);
        return out;
    }

private:
    // Settings are written back at exit field for field: what was read must read back the same.
    // What was read is written back at exit: writing it, reading that and writing again must give the same
    // text. (Digits past the fifteenth are not kept, by the number-to-text convention, so the values
    // themselves may differ there.)
    static void roundTrips(const app::Session& s, Outcome& out) {
        // The first text is formatted from what start-up kept, not taken from the raw case. A case
        // the readers normalise therefore passes, and only text that changes on its second pass
        // through format and parse is reported.
        files::Configuration c;
        const std::string config = files::formatConfiguration(s.config);
        (void)files::parseConfiguration(config, c); // a failed field shows as a difference below
        if (auto d = firstDifference(config, files::formatConfiguration(c)))
            out.failures.push_back("round trip: the configuration " + *d);
        files::Preferences p;
        const std::string prefs = files::formatPreferences(s.prefs);
        (void)files::parsePreferences(prefs, p);
        if (auto d = firstDifference(prefs, files::formatPreferences(p)))
            out.failures.push_back("round trip: the preferences " + *d);
        files::BaselineTable b;
        const std::string baseline = files::formatBaselineTable(s.baseline);
        (void)files::parseBaselineTable(baseline, b);
        if (auto d = firstDifference(baseline, files::formatBaselineTable(b)))
            out.failures.push_back("round trip: the baseline table " + *d);
    }

    // getline drops a final newline, so "a\nb\n" and "a\nb" both give two lines. A difference only
    // in the trailing newline goes unseen.
    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }

    // The first line written differently the second time. A line holding the fifteen-digit form of the
    // largest doubles (1.79769313486232E+308, just beyond them) cannot read back; that edge of the
    // number-to-text convention is left out.
    static std::optional<std::string> firstDifference(const std::string& a, const std::string& b) {
        // Lines are compared only up to the shorter count, and any line of the first text
        // containing "E+308" is passed over. Messages quote at most 60 characters of each line.
        const auto la = linesOf(a), lb = linesOf(b);
        for (size_t i = 0; i < std::min(la.size(), lb.size()); ++i) {
            if (la[i] == lb[i] || la[i].find("E+308") != std::string::npos) continue;
            return "writes line " + std::to_string(i + 1) + " as '" + la[i].substr(0, 60) + "', then as '" +
                   lb[i].substr(0, 60) + "'";
        }
        // Counts are compared only after the shared lines match, so a dropped last line shows up
        // as a length difference rather than a changed line.
        if (la.size() != lb.size())
            return "is written " + std::to_string(la.size()) + " lines long, then " +
                   std::to_string(lb.size());
        return std::nullopt;
    }

    // No baseline table is delivered: a small one of the program's own format stands in.
    fs::path baselineSeed() const {
        // Count 3 with five rows of nine values, each value r × 1.5 + c × 100.25. Row 2, column 3
        // holds 3 + 300.75 = 303.75.
        files::BaselineTable t;
        t.count = 3;
        for (int r = 0; r < 5; ++r) {
            std::array<double, 9> row{};
            for (int c = 0; c < 9; ++c)
                row[static_cast<size_t>(c)] = r * 1.5 + c * 100.25;
            t.rows.push_back(row);
        }
        // Written under the workspace root, outside home, so that restore copies it into home as
        // baseplot.kvn like the other seeds.
        const fs::path p = m_ws.root() / "seeds" / "baseplot.kvn";
        writeAll(p, files::formatBaselineTable(t));
        return p;
    }

    const Workspace& m_ws;
};

// Help pages, the spec metadata of the menus (names and limits) with a typed value checked against it,
// and the text files of the results screen.
class HelpReader : public Reader {
public:
    // Targets under LWPHelp/ and TEXT/ make each case replace one delivered help or text file in
    // home.
    explicit HelpReader(const Workspace& ws) : m_ws(ws) {
        for (const auto& p : filesIn(delivered() / "LWPHelp"))
            m_seeds.push_back({p, "LWPHelp/" + p.filename().string()});
        for (const auto& p : filesIn(delivered() / "TEXT"))
            m_seeds.push_back({p, "TEXT/" + p.filename().string()});
        // The topics are the main screen, numbered pages 550 and 568, and the spec menu screens 1
        // to 9 and 11. Every page from 0 to a topic's lastPage is listed once, in the constructor.
        std::vector<spec::HelpTopic> topics{spec::mainScreenHelp(), spec::numberedHelp(550),
                                            spec::numberedHelp(568)};
        for (int screen : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11})
            topics.push_back(spec::specMenuHelp(screen));
        for (const auto& t : topics)
            for (int page = 0; page <= t.lastPage; ++page)
                m_pages.push_back({t, page});
    }
    std::string name() const override { return "help"; }
    std::string summary() const override { return "help pages, menu metadata and the text files"; }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        m_ws.place(seed, bytes);
        const fs::path& home = m_ws.home();
        // File names are matched in lower case, so a page or layout file in a different case still
        // counts as the case's file.
        const std::string file = base::toLower(seed.source.filename().string());
        // Only pages stored in the case's file are loaded. All other pages still read their
        // delivered copies.
        for (const auto& [topic, page] : m_pages)
            if (base::toLower(spec::helpPageFile(topic, page)) == file)
                (void)spec::loadHelpPage(home, topic, page);
        for (const auto& layout : spec::helpLayouts()) {
            if (base::toLower(std::string(layout.fileName)) != file) continue;
            // For each layout kept in the case's file, the screen metadata is read once. Then each
            // spec in the layout's range gets its name read and seven typed texts checked against
            // its limits: zero, five, minus five, a huge value, a comma decimal, letters and a
            // tiny value.
            const spec::ScreenMetadata meta = spec::readScreenMetadata(home, layout.screen);
            for (int k = layout.firstSpec; k <= layout.lastSpec; ++k) {
                (void)spec::specName(home, layout.menu, k);
                for (const char* typed : {"0", "5", "-5", "1e38", "3,5", "abc", "1e-40"}) {
                    const auto in = spec::rangeInput(meta, k, typed, "1", false, spec::ExampleLinkState{});
                    (void)spec::checkTextSpec(in);
                }
            }
        }
        // The results-screen help is read for every trace column, from 0 to kTraceColumns - 1.
        if (file == "outhelp.txt")
            for (int c = 0; c < sim::kTraceColumns; ++c)
                (void)results::definitionLine(home, c);
        // The warning text is read through the program's own backslash path, resolved against
        // home.
        if (file == "warning.txt") (void)base::readLines(base::resolve(home, "\\TEXT\\WARNING.TXT"));
        // Puts the delivered copy back, so other pages and later cases see the original file.
        m_ws.restore(seed);
        return out;
    }

private:
    const Workspace& m_ws;
    std::vector<std::pair<spec::HelpTopic, int>> m_pages;
};

// The item lists of the list specs, built for every list spec that reads the file, with cell texts that
// select nothing, an item, or something far out of range.
class ListReader : public Reader {
public:
    // Each delivered COMBO file is a seed whose target is that file in home.
    explicit ListReader(const Workspace& ws) : m_ws(ws) {
        for (const auto& p : filesIn(delivered() / "COMBO"))
            m_seeds.push_back({p, "COMBO/" + p.filename().string()});
    }
    std::string name() const override { return "list"; }
    std::string summary() const override { return "the list files of the list specs"; }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        m_ws.place(seed, bytes);
        // The name gives the menu and the file spec. For "CMB3-12" the text between index 3 and
        // the dash is "3" and the text after the dash is "12", so menu 3 and file spec 12.
        const std::string file = seed.source.filename().string(); // CMBm-s
        const size_t dash = file.find('-');
        const int menu = static_cast<int>(base::val(file.substr(3, dash - 3)));
        const int fileSpec = static_cast<int>(base::val(file.substr(dash + 1)));
        (void)spec::readListFile(m_ws.home(), menu, fileSpec);
        spec::SpecTable t;
        // Each list spec of the menu is tried under both converter settings, but only where its
        // list file spec matches the one named by the file. Each match gets nine cell texts, from
        // empty and in range to fractional, huge of either sign, 300 and letters.
        for (int k = 0; k < spec::count(menu); ++k) {
            if (!spec::isListSpec(menu, k)) continue;
            for (bool converter : {false, true}) {
                if (spec::listFileSpec(menu, k, converter) != fileSpec) continue;
                for (const char* cell : {"", "0", "3", "-1", "2.5", "1e38", "-1e38", "300", "abc"}) {
                    t.set(menu, k, cell);
                    (void)spec::buildList(m_ws.home(), t, menu, k, converter);
                }
            }
        }
        // Restores the delivered list, so later cases and other menus read the original.
        m_ws.restore(seed);
        return out;
    }

private:
    const Workspace& m_ws;
};

// The spec calculators over their definition files, the vehicle-weight table and the psychrometric table:
// every calculator that reads the file is opened, each input given ordinary, absurd and non-numeric values
// and each list every item, and Use Calc Value stores the result. No text shown or stored may be a
// non-finite number, and every search must end.
class CalculatorsReader : public Reader {
public:
    // The seeds are every delivered calculator file plus the vehicle-weight table, each targeting
    // its place in home.
    explicit CalculatorsReader(const Workspace& ws) : m_ws(ws) {
        for (const auto& p : filesIn(delivered() / "CALC"))
            m_seeds.push_back({p, "CALC/" + p.filename().string()});
        m_seeds.push_back({delivered() / "LWPExmp" / "vehweight.txt", "LWPExmp/vehweight.txt"});
    }
    std::string name() const override { return "calculators"; }
    std::string summary() const override {
        return "the calculator files, the weight table and the humidity table";
    }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        m_ws.place(seed, bytes);
        const std::string file = base::toLower(seed.source.filename().string());
        std::vector<int> numbers;
        // Files that are not named after one calculator map to fixed numbers: rhdata.clc to 40 and
        // 41, vehweight.txt to 24.
        if (file == "rhdata.clc") numbers = {40, 41};
        if (file == "vehweight.txt") numbers = {24};
        // The numbers also include every calculator from 1 to 51 whose file name plus ".clc"
        // matches the case's file, ignoring case.
        for (int n = 1; n <= 51; ++n)
            if (calc::isCalculator(n) && base::toLower(calc::calcFileName(n) + ".clc") == file)
                numbers.push_back(n);
        spec::SpecTable specs;
        // Each triple is menu, spec and text. Only these cells are filled, and the rest of the
        // table stays empty for the calculators to read.
        for (const auto& [m, s, v] :
             std::vector<std::tuple<int, int, const char*>>{{1, 0, "0"},
                                                            {1, 1, "350"},
                                                            {1, 4, "300"},
                                                            {1, 5, "6000"},
                                                            {3, 0, "3000"},
                                                            {3, 7, "55"},
                                                            {3, 9, "100"},
                                                            {3, 13, "20"},
                                                            {3, 14, ".35"},
                                                            {4, 2, "26"},
                                                            {4, 5, "28"},
                                                            {4, 8, "100"},
                                                            {6, 0, "1"},
                                                            {6, 1, "29.92"},
                                                            {6, 2, "60"},
                                                            {6, 3, "40"},
                                                            {6, 39, "60 Feet to 330 Feet"}})
            specs.set(m, s, v);
        // The store below gets a scratch folder under the root, so anything it writes stays out of
        // the program folder.
        const fs::path scratch = m_ws.root() / "scratch";
        fs::create_directories(scratch);
        // Each calculator gets a fresh prompter and an environment loaded again from home with the
        // preset specs, so nothing carries over from the previous calculator.
        for (int n : numbers) {
            base::LoggingPrompter prompter;
            const calc::CalcEnvironment env = calc::loadEnvironment(m_ws.home(), specs, {}, true);
            // The traction, growth and timer results and the calibration title are texts from the files.
            const bool numeric = n != 8 && n != 9 && n != 12 && n != 31;
            calc::CalcForm f =
                calc::openCalculator(n, false, calc::readCalcDefinition(m_ws.home(), n), env, prompter);
            // The opening is judged before any input changes, since the defaults read from the
            // file alone can produce a non-finite result.
            if (numeric) judge(f, n, "opening", out);
            for (int k = 1; k <= calc::kMaxInputs; ++k) {
                calc::CalcInput& in = f.in(k);
                if (!in.exists) continue;
                if (in.list) {
                    // Items 0, 1, the last one and 1000 are chosen. A one-item list gives 0 as its
                    // last, and an empty list gives -1.
                    for (int item : {0, 1, static_cast<int>(in.items.size()) - 1, 1000}) {
                        calc::chooseItem(f, k, item, env, prompter);
                        if (numeric)
                            judge(f, n, "item " + std::to_string(item) + " of list " + std::to_string(k),
                                  out);
                    }
                } else {
                    // Each text replaces the box and the form is recomputed. The boxes keep their
                    // last value, "55", while later boxes are tried.
                    for (const char* v : {"0", "-1", "1e38", "abc", "55"}) {
                        in.text = v;
                        calc::recompute(f, env, prompter);
                        if (numeric) judge(f, n, std::string("box ") + std::to_string(k) + " = " + v, out);
                    }
                }
            }
            // Use Calc Value stores into a copy of the specs and an empty curve table. Every cell
            // of the copy is then checked, not just the one the calculator meant to fill.
            spec::SpecTable target = specs;
            spec::PowerCurveTable curve;
            calc::StoreTarget t{target, curve, scratch, "12/13/2026"};
            (void)calc::useCalcValue(f, env, t, prompter);
            for (const auto& cell : target.cells())
                if (numeric && !finiteText(cell))
                    out.failures.push_back("non-finite store: calculator " + std::to_string(n) + " stored " +
                                           cell);
        }
        m_ws.restore(seed);
        return out;
    }

private:
    // A case-insensitive substring test, so "NaN", "-INF" and "inf" all count as non-finite.
    static bool finiteText(const std::string& s) {
        const std::string l = base::toLower(s);
        return l.find("nan") == std::string::npos && l.find("inf") == std::string::npos;
    }
    // Every result text on the form is checked after each step, with the step named in the
    // failure.
    static void judge(const calc::CalcForm& f, int n, const std::string& what, Outcome& out) {
        for (const auto& r : f.results)
            if (!finiteText(r.value))
                out.failures.push_back("non-finite result: calculator " + std::to_string(n) + " after " +
                                       what + " shows " + r.value);
    }
    const Workspace& m_ws;
};

// A data logger's file through the import: its columns, the rows kept, the history entry and graph file.
class LoggerReader : public Reader {
public:
    // Logger fixtures have no target, so the case file lies outside the program folder.
    explicit LoggerReader(const Workspace& ws) : m_ws(ws) {
        for (const auto& p : filesIn(fixtures() / "logger"))
            m_seeds.push_back({p, ""});
    }
    std::string name() const override { return "logger"; }
    std::string summary() const override { return "data-logger files through the import"; }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        const fs::path file = m_ws.place(seed, bytes);
        // The parsing functions get the raw bytes under both separator settings, with the first
        // four columns assigned and a fifth left unassigned.
        for (int separator : {0, 1}) {
            link::ImportSettings settings;
            settings.items[link::kSeparator] = std::to_string(separator);
            settings.assignments = {1, 2, 3, 4, 0};
            (void)link::readLoggerHeader(bytes, separator);
            const link::ImportedSamples r = link::importLoggerRows(bytes, settings);
            // Up to kGraphMaxRow + 1 kept rows and a last row of kGraphMaxRow pass. Anything
            // beyond either is reported as overflow.
            if (r.keptRows > sim::kGraphMaxRow + 1 || r.samples.lastRow > sim::kGraphMaxRow)
                out.failures.push_back("overflow: " + std::to_string(r.keptRows) + " rows kept");
        }
        // The whole road once: the entry and its graph file, in a program folder of its own.
        app::Session s;
        // The import runs in a program folder of its own, so its history entry and graph file
        // never land in the shared home. It is removed with an error code, so a failed removal
        // does not throw.
        s.programFolder = m_ws.root() / "logger-home";
        fs::create_directories(s.programFolder);
        base::LoggingPrompter prompter;
        link::ImportSettings settings;
        settings.assignments = {1, 2, 3};
        const app::LoggerImportOutcome o = app::importLoggerRun(s, prompter, file, settings);
        // Only the whole import decides the refusal. The direct calls above decide nothing here.
        out.refused = !o.ok;
        std::error_code ec;
        fs::remove_all(s.programFolder, ec);
        return out;
    }

private:
    const Workspace& m_ws;
};

// The engine program's transfer file: read, summarised, checked and put into the Engine menu.
class TransferReader : public Reader {
public:
    // Every transfer fixture targets ENGCURVE.KVN in home, which is the name the program's own
    // reading takes its file from.
    explicit TransferReader(const Workspace& ws) : m_ws(ws) {
        for (const auto& p : filesIn(fixtures() / "transfer"))
            m_seeds.push_back({p, "ENGCURVE.KVN"});
    }
    std::string name() const override { return "transfer"; }
    std::string summary() const override { return "the engine program's transfer file"; }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        // The parse, summary and row choice run on the bytes alone, before the case touches the
        // workspace.
        const link::TransferFile f = link::parseTransferFile(bytes);
        const link::TransferSummary sum = link::summarise(f);
        const auto rows = link::chooseRows(f, sum);
        // The rows chosen must fit the power-curve table's kCurveRows.
        if (rows.size() > static_cast<size_t>(spec::kCurveRows))
            out.failures.push_back("overflow: " + std::to_string(rows.size()) + " rows chosen");
        spec::SpecTable specs;
        spec::PowerCurveTable curve;
        link::applyTransfer(f, sum, specs, curve);
        // The refusal comes from the parsed file's unusable check, not from the program's road
        // below.
        out.refused = link::unusable(f, sum);
        // The program's own road, with every question answered Yes.
        m_ws.place(seed, bytes);
        app::Session s;
        s.programFolder = m_ws.home();
        base::LoggingPrompter yes; // the summary's default is Yes
        (void)app::readTransferFile(s, yes);
        std::error_code ec;
        fs::remove(m_ws.home() / seed.target, ec); // no curve waits for the next case

        return out;
    }

private:
    const Workspace& m_ws;
};

// A station reply: checked and converted for both station types, then read through the port search
// from a channel that answers every request with it.
class StationReader : public Reader {
public:
    // There is no workspace here: the case bytes are the station's reply itself.
    StationReader() {
        for (const auto& p : filesIn(fixtures() / "station"))
            m_seeds.push_back({p, ""});
    }
    std::string name() const override { return "station"; }
    std::string summary() const override { return "weather station replies through the frame decoder"; }
    Outcome run(const Seed&, const std::string& bytes) override {
        Outcome out;
        // A reply becomes a reading only when its counts pass and the weather they give can be true.
        bool usable = false;
        // The reply is decoded once without wind and once with it. The refused flag is overwritten
        // on each pass, so it ends up reflecting the decode with wind.
        for (bool wind : {false, true}) {
            const weather::Frame f = weather::decodeFrame(bytes, wind);
            out.refused = f.status != weather::Frame::Status::Good;
            if (out.refused) continue;
            const weather::StationReading r = weather::convertCounts(f.counts, {}, wind, 1000.0);
            const auto implausible = weather::implausibleReading(r);
            // Only the decode with wind sets usable, because the link below searches for a station
            // with wind. A reply that fails that decode leaves usable false.
            if (wind) usable = !implausible;
            if (implausible) continue;
            judgeReading(r, "the decoder", out);
        }
        // Each write queues the whole reply, waitForBytes reports all of it at once, and readAll
        // hands it over and empties the queue. A read without a new write therefore gets nothing,
        // and close drops anything unread.
        class Replay : public base::ByteChannel {
        public:
            explicit Replay(std::string reply) : m_reply(std::move(reply)) {}
            bool open(const std::string&) override { return m_open = true; }
            void close() override { m_open = false, m_waiting.clear(); }
            bool isOpen() const override { return m_open; }
            bool write(const std::string&) override { return m_waiting = m_reply, true; }
            size_t waitForBytes(size_t, std::chrono::milliseconds) override { return m_waiting.size(); }
            std::string readAll() override { return std::exchange(m_waiting, {}); }
            std::string lastError() const override { return {}; }
            void pause(std::chrono::milliseconds) override {}

        private:
            std::string m_reply, m_waiting;
            bool m_open = false;
        } replay(bytes);
        // Port names are just the port numbers as text, searched over kComPorts for a station with
        // wind.
        weather::StationLink link(replay, [](int p) { return std::to_string(p); }, weather::kComPorts,
                                  weather::StationType::WithWind, {});
        const weather::StationResult r = link.search(3, 0.0);
        // The search must accept exactly the replies the frame checks above found usable.
        if (r.found != usable)
            out.failures.push_back("wrong verdict: the search and the frame check disagree");
        // A search that finds nothing must say why.
        if (!r.found && r.message.empty()) out.failures.push_back("silent failure: no message");
        if (r.found) judgeReading(r.reading, "the search", out);
        return out;
    }

private:
    // What the weather screen loads and the command prints: numbers, inside what a station measures.
    static void judgeReading(const weather::StationReading& r, const std::string& who, Outcome& out) {
        // A missing vane counts as 0, so only a present vane value is tested for being finite.
        for (double v :
             {r.stationBaro, r.temperature, r.humidity, r.dewPoint, r.correctedBaro, r.vane.value_or(0.0)})
            if (!std::isfinite(v))
                out.failures.push_back("absurd success: " + who + " gives a reading that is not a number");
        // The ranges are written as negated inclusive tests, so a NaN humidity, temperature or
        // barometer fails them too.
        if (!(r.humidity >= 0 && r.humidity <= 100) ||
            !(r.temperature >= weather::kLowestTemperature &&
              r.temperature <= weather::kHighestTemperature) ||
            !(r.stationBaro >= weather::kLowestStationBaro && r.stationBaro <= weather::kHighestStationBaro))
            out.failures.push_back("absurd success: " + who + " gives " + std::to_string(r.humidity) +
                                   " %, " + std::to_string(r.temperature) + " F, " +
                                   std::to_string(r.stationBaro) + " inHg");
    }
};

// A block of sound samples through the pulse finder of every method.
class WindReader : public Reader {
public:
    // No workspace: each case is one block of samples, taken straight from the bytes.
    WindReader() {
        for (const auto& p : filesIn(fixtures() / "wind"))
            m_seeds.push_back({p, ""});
    }
    std::string name() const override { return "wind"; }
    std::string summary() const override { return "anemometer sound blocks through the pulse finder"; }
    Outcome run(const Seed&, const std::string& bytes) override {
        Outcome out;
        // The span views the case bytes as unsigned samples without copying them. Its length is
        // whatever the case has.
        const std::span<const uint8_t> s(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // Methods 0, 1 and 2 are cast to PulseMethod, and each gets the same block.
        for (int m = 0; m < 3; ++m) {
            const weather::PulseMarks marks = weather::findPulses(s, static_cast<weather::PulseMethod>(m));
            // Both marks must lie from 0 to 511 inclusive.
            if (marks.first < 0 || marks.first > 511 || marks.second < 0 || marks.second > 511)
                out.failures.push_back("overflow: a pulse mark outside the block");
            // Revolutions come from the marks. The wind speed uses a factor of 1.2, and the label
            // uses both figures.
            const double fig = weather::revolutions(marks);
            const double mph = weather::windMph(fig, 1.2);
            // The closest two marks can be is one sample: 30000 RPM, 1416 MPH at most.
            if (!std::isfinite(mph) || mph < 0.0 || fig > 30000.0 || mph > 1700.0)
                out.failures.push_back("absurd success: wind of " + std::to_string(mph) + " MPH");
            // Every result, even a calm or failed one, must have a label.
            if (weather::windLabel(fig, mph).empty()) out.failures.push_back("silent failure: no wind label");
        }
        return out;
    }
};

} // namespace

// ---- Workspace ----------------------------------------------------------------------------------------

Workspace::Workspace() {
    // The folder name joins a random number and the process id, so two harnesses on one machine
    // get separate folders.
    std::random_device rd;
    m_root = fs::temp_directory_path() /
             ("lw-fuzz-" + std::to_string(rd()) + "-" + std::to_string(static_cast<unsigned>(::getpid())));
    m_home = m_root / "home";
    fs::create_directories(m_home);
    // The delivered data is installed into home once. Cases change single files, and restore puts
    // them back.
    app::installDeliveredData(delivered(), m_home);
}

// Removal uses an error code, so a destructor never throws when the folder cannot be deleted.
Workspace::~Workspace() {
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

fs::path Workspace::place(const Seed& seed, const std::string& bytes) const {
    // A target of "LWPHelp/X.HLP" writes home/LWPHelp/X.HLP over the installed copy. An empty
    // target writes root/input/CASE, outside the program folder, and each such case overwrites the
    // previous one.
    const fs::path p = seed.target.empty() ? m_root / "input" / "CASE" : m_home / seed.target;
    writeAll(p, bytes);
    return p;
}

void Workspace::restore(const Seed& seed) const {
    // Seeds without a target have nothing to put back. Otherwise the source is read again each
    // time, so a case never leaves its bytes behind.
    if (seed.target.empty()) return;
    writeAll(m_home / seed.target, readAll(seed.source));
}

class ExamplesReader : public Reader {
public:
    // Only categories whose delivered file exists become seeds, each targeting its place in
    // LWPExmp.
    explicit ExamplesReader(const Workspace& ws) : m_ws(ws) {
        for (const auto& info : files::exampleCategories()) {
            const fs::path p = delivered() / "LWPExmp" / std::string(info.file);
            if (fs::exists(p)) m_seeds.push_back({p, "LWPExmp/" + p.filename().string()});
        }
    }
    std::string name() const override { return "examples"; }
    std::string summary() const override {
        return "example library category files: list, compare, load, rewrite";
    }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        m_ws.place(seed, bytes);
        // The category comes from the seed's file name. A name that matches no category skips
        // straight to restore.
        const auto category = files::categoryByFile(seed.source.filename().string());
        if (category) {
            base::LoggingPrompter prompter;
            const bool engine = *category == files::ExampleCategory::Engine;
            const files::ExampleFile f = files::readExampleFile(m_ws.home(), *category, &prompter);
            // A damaged file counts as a refusal, but its examples, if any were read, are still
            // listed, compared, loaded and rewritten.
            out.refused = f.damaged;
            // The list lines are built with default options, and each example loads with its own
            // line.
            const auto lines = files::listLines(f, {});
            (void)files::headingLine(f);
            spec::SpecTable t;
            spec::PowerCurveTable curve;
            // Each example is compared and then loaded into the same table and curve, so later
            // loads go over earlier ones, as repeated choices on the screen would.
            for (size_t i = 0; i < f.examples.size(); ++i) {
                (void)files::compareLines(f, {*category, files::ExampleGroup::Transmission}, t,
                                          &f.examples[i], {}, {});
                files::loadExample(t, curve, f, i, {*category, files::ExampleGroup::Transmission}, lines[i]);
            }
            // What the rewrite writes reads back as the same examples: nothing lost, nothing shifted.
            if (f.layoutRead) {
                // The file's lines are written with the engine layout when the category is Engine,
                // and then parsed again the same way.
                const files::ExampleFile back =
                    files::parseExampleFile(files::exampleFileLines(f, engine), engine);
                // A changed column count or more examples than before fails. Fewer examples pass
                // this test, and then the names are not compared.
                if (back.columns.size() != f.columns.size() || back.examples.size() > f.examples.size())
                    out.failures.push_back("corrupted rewrite: the layout or the count changed");
                // Names are compared position by position, and only when both counts agree.
                for (size_t i = 0; i < back.examples.size(); ++i)
                    if (back.examples[i].name != f.examples[i].name &&
                        back.examples.size() == f.examples.size())
                        out.failures.push_back("corrupted rewrite: example " + std::to_string(i + 1) +
                                               " renamed");
            }
        }
        m_ws.restore(seed);
        return out;
    }

private:
    const Workspace& m_ws;
};

// The clutch-arm database of the centrifugal clutch screen: the arms loaded into three set-ups picking
// each arm, then the coefficients, the graph, the report and the store. No text the screen shows, writes
// or stores may be a non-finite number.
class ClutchArmsReader : public Reader {
public:
    // The single delivered clutch-arm file, targeting its place in LWPExmp.
    explicit ClutchArmsReader(const Workspace& ws) : m_ws(ws) {
        m_seeds.push_back({delivered() / "LWPExmp" / "ClthArms.txt", "LWPExmp/ClthArms.txt"});
    }
    std::string name() const override { return "clutcharms"; }
    std::string summary() const override {
        return "the clutch-arm database of the centrifugal clutch screen";
    }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        m_ws.place(seed, bytes);
        const files::ClutchArmDatabase db = files::readClutchArms(m_ws.home());
        const int arms = static_cast<int>(db.arms.size());
        auto bad = [](const std::string& t) {
            return t.find("nan") != std::string::npos || t.find("inf") != std::string::npos;
        };
        // first runs from 0 to the smaller of the arm count and 40, inclusive. An empty database
        // still gives one pass, and a large one is capped at 41.
        for (int first = 0; first <= std::min(arms, 40); ++first) {
            spec::SpecTable t;
            t.set(spec::kCentrifugalSetupCount, "2");
            // The set-up in use cycles 1, 2, 3 as first goes 0, 1, 2, and so on.
            t.set(spec::kCentrifugalSetupInUse, std::to_string(first % 3 + 1));
            t.set(spec::kLaunchDevice, "1");
            t.set(spec::kClutchType, "2");
            t.set(spec::kClutchDiameter, "10.5");
            t.set(spec::kClutchDiscCount, "2");
            t.set(spec::kClutchInsideDiameter, "7");
            t.set(spec::kClutchFriction, ".3");
            // All three set-ups get the same force, arm count and counterweight, so any difference
            // between them comes from the arms loaded.
            for (int k = 1; k <= 3; ++k) {
                t.set(spec::setupValue(k, spec::kSetupStaticForce), "400");
                t.set(spec::setupValue(k, spec::kSetupArmCount), "6");
                t.set(spec::setupValue(k, spec::kSetupCounterWeight), "20");
            }
            // The three set-ups get arms first, (first + 1) modulo (arms + 1), and arms. With 5
            // arms and first = 5 that is {5, 0, 5}; with no arms it is {0, 0, 0}.
            const auto load = files::loadClutchArms(db, t, {first, (first + 1) % (arms + 1), arms}, 1);
            for (bool torque : {false, true}) {
                // Each comparison spans 2000 to 8000 RPM, once as force and once as torque, and
                // every set-up is checked at 6000 RPM.
                const sim::ClutchComparison c =
                    sim::makeComparison(t, load.working, torque, false, 2000, 8000, nullptr);
                for (int k = 1; k <= 3; ++k)
                    if (!std::isfinite(c.valueAt(k, 6000)))
                        out.failures.push_back("not finite: set-up " + std::to_string(k) + " force");
                // The report is checked as a whole, but the failure quotes only its first 200
                // characters.
                const std::string report = sim::clutchReportText(c, 250);
                if (bad(report))
                    out.failures.push_back("not finite: the report shows " + report.substr(0, 200));
                spec::SpecTable stored = t;
                // The store goes into a copy, and the transmission specs 3, 7 and 8 it fills must
                // not show nan or inf.
                sim::storeSetupIntoClutch(stored, c);
                for (int s : {3, 7, 8})
                    if (bad(stored.get(spec::kMenuTransmission, s)))
                        out.failures.push_back("not finite: clutch spec " + std::to_string(s) + " '" +
                                               stored.get(spec::kMenuTransmission, s) + "'");
            }
        }
        m_ws.restore(seed);
        return out;
    }

private:
    const Workspace& m_ws;
};

namespace {

// A dial-in or throttle-stop set, saved by the program, as the seed of the prediction reader: both
// previous runs and the coming run in one weather.
fs::path predictionSeed(const Workspace& ws, predict::PredictionKind kind, bool oneRun) {
    // A session on the workspace home is filled with one same-weather set, and spec 31 holds "1.5"
    // for a one-run set or is left empty.
    app::Session s;
    s.programFolder = ws.home();
    const int m = predict::menuOf(kind);
    auto& t = s.specs;
    test::fillSameWeatherSet(t, kind);
    t.set(m, 31, oneRun ? "1.5" : "");
    s.prediction.oneRun = oneRun;
    // SEEDDI, SEEDTS1 and SEEDTS2 name the three seeds. The prediction reader recognises dial-in
    // cases by the first of these names.
    const std::string name = kind == predict::PredictionKind::DialIn ? "SEEDDI"
                             : oneRun                                ? "SEEDTS1"
                                                                     : "SEEDTS2";
    app::kindFileName(s, kind) = name;
    base::LoggingPrompter p;
    (void)app::savePredictionFile(s, p, kind);
    const fs::path saved = app::kindFolder(s, app::fileKindOf(kind)) / name;
    const fs::path seed = ws.root() / "seeds" / name;
    fs::create_directories(seed.parent_path());
    // The saved file is copied under the root's seeds folder and then removed from home, so the
    // program folder holds no seed of its own.
    writeAll(seed, readAll(saved));
    std::error_code ec;
    fs::remove(saved, ec);
    return seed;
}

// The road of 'launchwise dialin FILE' and 'launchwise throttle-stop FILE': a saved set predicted for the
// program folder's vehicle. A result must be a figure a racer could use.
class PredictionReader : public Reader {
public:
    // Three seeds are made: a dial-in set, and throttle-stop sets with two previous runs and with
    // one. All have no target, so each case lies outside home.
    explicit PredictionReader(const Workspace& ws) : m_ws(ws) {
        m_seeds.push_back({predictionSeed(ws, predict::PredictionKind::DialIn, false), ""});
        m_seeds.push_back({predictionSeed(ws, predict::PredictionKind::ThrottleStop, false), ""});
        m_seeds.push_back({predictionSeed(ws, predict::PredictionKind::ThrottleStop, true), ""});
    }
    std::string name() const override { return "prediction"; }
    std::string summary() const override {
        return "dial-in and throttle-stop files through 'launchwise dialin' and 'launchwise throttle-stop'";
    }
    Outcome run(const Seed& seed, const std::string& bytes) override {
        Outcome out;
        // A case is treated as a dial-in when its seed is SEEDDI or its bytes begin with
        // "LWP-KVN-DI". A mutated throttle-stop seed that starts with that prefix therefore goes
        // to dialin.
        const bool dialIn = seed.source.filename() == "SEEDDI" || bytes.rfind("LWP-KVN-DI", 0) == 0;
        const fs::path file = m_ws.place(seed, bytes);
        std::ostringstream o, e;
        const int rc = cli::findCommand(dialIn ? "dialin" : "throttle-stop")
                           ->run({file.string(), "--json"}, m_ws.home().string(), o, e);
        if (rc != cli::kExitOk && rc != cli::kExitRefused) {
            out.failures.push_back("exit code " + std::to_string(rc));
            return out;
        }
        if (rc == cli::kExitRefused) {
            out.refused = true;
            // A refusal is told either on stderr or by a messages array whose opening bracket is
            // followed by a line break in the JSON.
            const bool told = !e.str().empty() || o.str().find("\"messages\": [\n") != std::string::npos;
            if (!told) out.failures.push_back("silent refusal: exit 1 with no message");
            return out;
        }
        const std::string text = o.str();
        const size_t at = text.find("\"result\": ");
        if (at == std::string::npos) {
            out.failures.push_back("absurd success: exit 0 without a result");
            return out;
        }
        // Up to 40 characters after the ten-character key `"result": ` are passed to base::val.
        const double result = base::val(text.substr(at + 10, 40));
        // A dial-in is an ET (the help file's 1 to 60 s) less a margin of at most a second; a throttle stop
        // is a setting like the runs' (0 to 99999), with room for the prediction to reach past them.
        const bool sane =
            std::isfinite(result) && (dialIn ? result > 0 && result <= 61 : std::abs(result) < 1e7);
        // For example, a dial-in of 11.25 passes and one of 62 fails; a throttle stop of -3e6
        // passes and one of 2e7 fails.
        if (!sane)
            out.failures.push_back("absurd success: " + std::string(dialIn ? "dial-in " : "throttle stop ") +
                                   base::str(result));
        return out;
    }

private:
    const Workspace& m_ws;
};

// The road of 'launchwise chain FILE --vary M:S=FROM:TO:STEP': each line of the case one range (two at
// most) over a delivered example. The reader counts the conditions itself, in long double, where no range
// overflows: a chain that runs must account for every one of them (a row or a refusal with its reason),
// and one too large to run must be refused or asked about, never counted as one.
class ChainRangesReader : public Reader {
public:
    // The four seeds are written under the root's seeds folder, with no target. Their counts are
    // 4, 3 × 3 = 9, 3 × 3 = 9 and 3, all small enough to run.
    explicit ChainRangesReader(const Workspace& ws) : m_ws(ws) {
        const fs::path seeds = ws.root() / "seeds";
        fs::create_directories(seeds);
        const std::pair<const char*, const char*> ranges[] = {
            {"weight", "3:0=3000:3600:200\n"},
            {"axle", "3:1=3.0:4.0:.5\n3:0=3400:3800:200\n"},
            {"weather", "6:2=40:100:30\n6:1=29:30:.5\n"},
            {"negative", "3:0=-3200:3200:3200\n"},
        };
        for (const auto& [name, text] : ranges) {
            writeAll(seeds / name, text);
            m_seeds.push_back({seeds / name, ""});
        }
    }
    std::string name() const override { return "chainranges"; }
    std::string summary() const override { return "--vary ranges through 'launchwise chain'"; }
    Outcome run(const Seed&, const std::string& bytes) override {
        Outcome out;
        // Every case varies the delivered MUSCLE70 example.
        std::vector<std::string> args{(delivered() / "LWPFiles" / "EXAMPLES" / "MUSCLE70").string()};
        long double total = 1;
        bool counted = true;
        std::istringstream lines(bytes);
        std::string line;
        int ranges = 0;
        // Only the first two non-empty lines are read, with carriage returns removed, so a CRLF
        // case reads the same. Later lines are ignored.
        while (std::getline(lines, line) && ranges < 2) {
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            if (line.empty()) continue;
            args.insert(args.end(), {"--vary", line});
            ++ranges;
            const auto n = ownCount(line);
            // A range this reader cannot count is still passed to the command, but no counts are
            // checked afterwards.
            if (!n)
                counted = false;
            else
                total *= *n;
        }
        if (ranges == 0) return out;
        // A count in between runs too long for a case; the small ones and the huge ones are the point.
        if (counted && total > 12 && total <= 1e5) return out;
        // One thread, so the case runs the same way each time.
        args.insert(args.end(), {"--json", "--threads", "1"});
        std::ostringstream o, e;
        const int rc = cli::findCommand("chain")->run(args, m_ws.home().string(), o, e);
        // A usage error counts as a refusal, like a refused run: both must explain themselves on
        // stderr.
        if (rc != cli::kExitOk && rc != cli::kExitRefused && rc != cli::kExitUsage) {
            out.failures.push_back("exit code " + std::to_string(rc));
            return out;
        }
        if (rc != cli::kExitOk) {
            out.refused = true;
            if (e.str().empty()) out.failures.push_back("silent refusal: exit " + std::to_string(rc));
            return out;
        }
        if (!counted) return out; // a range this reader does not read the way the command does
        // A counted total above 100000 that still exits Ok means the command ran without asking
        // first.
        if (total > 1e5) {
            out.failures.push_back("absurd success: " + std::to_string(static_cast<double>(total)) +
                                   " conditions ran without the question");
            return out;
        }
        const std::string text = o.str();
        // The value starts key.size() + 4 characters after the match, covering the two quotes, the
        // colon and the space. A missing key gives -1, which never equals a count of one or more.
        const auto count = [&text](const std::string& key) {
            const size_t at = text.find("\"" + key + "\": ");
            return at == std::string::npos ? -1.0 : base::val(text.substr(at + key.size() + 4, 30));
        };
        if (count("conditions") != static_cast<double>(total))
            out.failures.push_back("absurd success: " + base::str(count("conditions")) +
                                   " conditions counted, " + std::to_string(static_cast<double>(total)) +
                                   " given");
        // Every ET row and every reason accounts for one condition. Each search resumes one
        // character past the last match.
        long double accounted = 0;
        for (size_t at = text.find("\"ET,sec\": \""); at != std::string::npos;
             at = text.find("\"ET,sec\": \"", at + 1)) {
            ++accounted;
            // Eleven characters is the length of `"ET,sec": "`, so the ET text follows directly.
            const double et = base::val(text.substr(at + 11, 20));
            if (!std::isfinite(et) || et <= 0)
                out.failures.push_back("absurd success: an ET of " + base::str(et));
        }
        for (size_t at = text.find("\"reason\": "); at != std::string::npos;
             at = text.find("\"reason\": ", at + 1))
            ++accounted;
        // Rows and reasons together must match the reader's own count, so no condition disappears
        // from the output.
        if (accounted != total)
            out.failures.push_back("dropped: " + std::to_string(static_cast<double>(accounted)) + " of " +
                                   std::to_string(static_cast<double>(total)) + " conditions listed");
        return out;
    }

private:
    // 1 + Int(0.99 + (end - start) / |step|) in long double; nothing for a range the command would not
    // read as numbers (or a zero step).
    static std::optional<long double> ownCount(const std::string& word) {
        // "3:0=3000:3600:200" gives 1 + floor(0.99 + 600 / 200) = 1 + floor(3.99) = 4.
        // "6:1=29:30:.3" gives 1 + floor(0.99 + 3.333) = 5.
        const size_t eq = word.find('=');
        if (eq == std::string::npos) return std::nullopt;
        std::istringstream in(word.substr(eq + 1));
        long double v[3];
        char colon = 0;
        // Exactly three numbers separated by colons must follow the equals sign.
        if (!(in >> v[0] >> colon) || colon != ':' || !(in >> v[1] >> colon) || colon != ':' || !(in >> v[2]))
            return std::nullopt;
        in >> std::ws;
        // Trailing text after the third number, or a zero step, yields nothing.
        if (!in.eof() || v[2] == 0) return std::nullopt;
        // Each value is tested as a double, so a long double beyond double's range counts as
        // non-finite.
        for (const long double x : v)
            if (!std::isfinite(static_cast<double>(x))) return std::nullopt;
        // Absolute values are used, so a reversed range such as 3600:3000:200 counts the same as
        // the forward one, and a negative step counts as its size.
        return 1 + std::floor(0.99L + std::fabs(v[1] - v[0]) / std::fabs(v[2]));
    }

    const Workspace& m_ws;
};

} // namespace

// Constructing the readers does real work. The startup reader writes its fixtures into home, the
// prediction reader saves sets through the program, and the chain reader writes its seed files.
// The order pushed here is the readers' order in the list returned.
std::vector<std::unique_ptr<Reader>> makeReaders(const Workspace& ws) {
    std::vector<std::unique_ptr<Reader>> r;
    r.push_back(std::make_unique<CellsReader>(ws));
    r.push_back(std::make_unique<CalcReader>(ws));
    r.push_back(std::make_unique<StartupReader>(ws));
    r.push_back(std::make_unique<HelpReader>(ws));
    r.push_back(std::make_unique<ListReader>(ws));
    r.push_back(std::make_unique<LoggerReader>(ws));
    r.push_back(std::make_unique<TransferReader>(ws));
    r.push_back(std::make_unique<StationReader>());
    r.push_back(std::make_unique<WindReader>());
    r.push_back(std::make_unique<CalculatorsReader>(ws));
    r.push_back(std::make_unique<ExamplesReader>(ws));
    r.push_back(std::make_unique<ClutchArmsReader>(ws));
    r.push_back(std::make_unique<PredictionReader>(ws));
    r.push_back(std::make_unique<ChainRangesReader>(ws));
    return r;
}

} // namespace lw::fuzz
