// launchwise calc FILE|--current [--json] [--trace] [--history] [--notes]: Calculate Performance for a
// vehicle file (or the working copy of the program folder) and print the time slip a racer reads, the run
// table, the notes of the results screen, or JSON for scripts. Nothing is written unless --history asks
// for the run button's history entry and working-copy save.
#include <ostream>

#include "app/calc_driver.h"
#include "app/program_folder.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "cli/cli.h"
#include "files/vehicle_file.h"
#include "results/notes.h"

namespace lw::cli {

namespace {

using base::fmt;

struct CalcArgs {
    std::string file;
    bool current = false;
    bool json = false;
    bool trace = false;
    bool history = false;
    bool notes = false;
};

bool parseArgs(const std::vector<std::string>& args, CalcArgs& a) {
    for (const auto& w : args) {
        if (w == "--json") {
            a.json = true;
        } else if (w == "--trace") {
            a.trace = true;
        } else if (w == "--current") {
            a.current = true;
        } else if (w == "--history") {
            a.history = true;
        } else if (w == "--notes") {
            a.notes = true;
        } else if (!w.empty() && w[0] == '-') {
            return false;
        } else if (a.file.empty()) {
            a.file = w;
        } else {
            return false;
        }
    }
    return a.current != !a.file.empty() && !(a.notes && a.json);
}

std::string display(std::string text) {
    for (auto& c : text)
        if (c == '\r') c = '\n';
    return text;
}

std::string markLabel(double ft) {
    if (ft == 660) return "1/8 mile";
    if (ft == 1320) return "1/4 mile";
    if (ft == 2640) return "1/2 mile";
    if (ft == 5280) return "1 mile";
    if (ft == 10560) return "2 miles";
    return fmt(ft, "####0") + " ft";
}

std::string padLeft(const std::string& s, size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
std::string padRight(const std::string& s, size_t w) {
    return s.size() >= w ? s : s + std::string(w - s.size(), ' ');
}

// JSON numbers need a digit before the point.
std::string num(double x, int decimals) {
    std::string pattern = "0";
    if (decimals > 0) pattern += "." + std::string(static_cast<size_t>(decimals), '0');
    return fmt(x, pattern);
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char* kHex = "0123456789abcdef";
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

const char* kHeadings[sim::kTraceColumns] = {"Gear",   "Time",   "MPH",     "Accel Gs", "Feet",
                                             "C RPM",  "EngRPM", "Tq Mult", "C Slip",   "Eng HP",
                                             "% Thrt", "T Slip", "Tr Wt",   "Str Wt"};

void printTrace(std::ostream& out, const sim::RunResult& r) {
    const int last = std::min(r.code, sim::kTraceLastRow);
    const bool miles = r.summary.graphSampleRate < 3;
    for (int c = 0; c < sim::kTraceColumns; ++c)
        out << padLeft(c == sim::kColFeet && miles ? "Miles" : kHeadings[c], c == 0 ? 5 : 9);
    out << "\n";
    for (int row = 1; row <= last; ++row) {
        for (int c = 0; c < sim::kTraceColumns; ++c)
            out << padLeft(r.trace.cell(row, c), c == 0 ? 5 : 9);
        out << "\n";
    }
}

void printSlip(std::ostream& out, const app::Session& s, const sim::RunResult& r) {
    const auto& sum = r.summary;
    const bool extra = sum.extraDecimals;
    const char* tp = extra ? "##0.000" : "##0.00";
    const char* mp = extra ? "##0.00" : "##0.0";
    out << "Launchwise time slip: "
        << (s.current.displayName.empty() ? s.current.vehiclePath.filename().string() : s.current.displayName)
        << "\n\n";
    for (const auto& m : sim::timeSlipMarks(r)) {
        out << "  " << padRight(markLabel(m.distanceFt), 10) << padLeft(fmt(m.timeS, tp), 8);
        const bool showMph = m.distanceFt >= 600;
        if (showMph)
            out << "  @ " << padLeft(fmt(m.distanceFt == sum.raceLengthFt ? sum.mph : m.mph, mp), 6)
                << " MPH";
        out << "\n";
    }
    if (sum.hasSpecialTimer)
        out << "  Timer     " << padLeft(fmt(sum.specialTimerS, tp), 8) << "  (" << sum.specialTimerDefinition
            << ")\n";
    out << "\nVehicle:    " << fmt(sum.weightLb, "####0") << " lb, " << fmt(sum.peakHp, "####0") << " HP at "
        << fmt(sum.rpmAtPeakHp, "####0") << " RPM, " << (sum.converter ? "torque converter" : "clutch")
        << "\n";
    const auto& w = s.calc.weather;
    out << "Conditions: " << s.specs.get(spec::kMenuConditions, 1) << " inHg, "
        << s.specs.get(spec::kMenuConditions, 2) << " F, correction factor "
        << fmt(w.correctionFactor, "0.000") << "\n";
    out << "Altitudes:  density " << fmt(w.densityAltitudeFt, "####0") << " ft, dry density "
        << fmt(w.dryDensityAltitudeFt, "####0") << " ft, pressure " << fmt(w.pressureAltitudeFt, "####0")
        << " ft, dry pressure " << fmt(w.dryPressureAltitudeFt, "####0") << " ft\n";
}

void printJson(std::ostream& out, const app::Session& s, const sim::RunResult& r, bool withTrace,
               const std::vector<base::Prompt>& messages) {
    const auto& sum = r.summary;
    const auto& w = s.calc.weather;
    out << "{\n";
    out << "  \"vehicle\": " << jsonString(s.current.displayName) << ",\n";
    out << "  \"result_code\": " << r.code << ",\n";
    out << "  \"et\": " << num(sum.etS, 3) << ",\n";
    out << "  \"et_text\": " << jsonString(sum.et) << ",\n";
    out << "  \"mph\": " << num(sum.mph, 2) << ",\n";
    out << "  \"sixty_ft\": " << num(sum.sixtyFtS, 3) << ",\n";
    out << "  \"marks\": [";
    const auto marks = sim::timeSlipMarks(r);
    for (size_t i = 0; i < marks.size(); ++i) {
        const auto& m = marks[i];
        out << (i ? ", " : "") << "{\"distance_ft\": " << num(m.distanceFt, 0)
            << ", \"time\": " << num(m.timeS, 3)
            << ", \"mph\": " << num(i + 1 == marks.size() ? sum.mph : m.mph, 2) << "}";
    }
    out << "],\n";
    out << "  \"race_length_ft\": " << num(sum.raceLengthFt, 0) << ",\n";
    out << "  \"weight_lb\": " << num(sum.weightLb, 0) << ",\n";
    out << "  \"peak_hp\": " << num(sum.peakHp, 1) << ",\n";
    out << "  \"rpm_at_peak_hp\": " << num(sum.rpmAtPeakHp, 0) << ",\n";
    out << "  \"launch_device\": " << jsonString(sum.converter ? "converter" : "clutch") << ",\n";
    out << "  \"correction_factor\": " << num(w.correctionFactor, 4) << ",\n";
    out << "  \"density_altitude_ft\": " << num(w.densityAltitudeFt, 0) << ",\n";
    out << "  \"dry_density_altitude_ft\": " << num(w.dryDensityAltitudeFt, 0) << ",\n";
    out << "  \"pressure_altitude_ft\": " << num(w.pressureAltitudeFt, 0) << ",\n";
    out << "  \"messages\": [";
    for (size_t i = 0; i < messages.size(); ++i)
        out << (i ? ", " : "") << jsonString(display(messages[i].text));
    out << "]";
    if (withTrace) {
        out << ",\n  \"trace\": [";
        const int last = std::min(r.code, sim::kTraceLastRow);
        for (int row = 1; row <= last; ++row) {
            out << (row > 1 ? ",\n    [" : "\n    [");
            for (int c = 0; c < sim::kTraceColumns; ++c)
                out << (c ? ", " : "") << jsonString(r.trace.cell(row, c));
            out << "]";
        }
        out << "\n  ]";
    }
    out << "\n}\n";
}

} // namespace

int cmdCalc(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
            std::ostream& err) {
    CalcArgs a;
    if (!parseArgs(args, a)) {
        err << "Usage: launchwise calc FILE|--current [--json] [--trace] [--history] [--notes]\n";
        return kExitUsage;
    }
    app::Session session;
    session.programFolder = app::prepareProgramFolder(home);
    if (session.programFolder.empty()) {
        err << "No program folder: give --home DIR or set LAUNCHWISE_HOME.\n";
        return kExitUsage;
    }
    base::LoggingPrompter prompter;
    app::startUp(session, prompter);
    if (!a.current) {
        const size_t before = prompter.log().size();
        if (!app::readVehicleFile(session, prompter, files::FileKind::Vehicle, app::ReadMode::ChosenFile,
                                  std::filesystem::absolute(a.file))) {
            for (size_t i = before; i < prompter.log().size(); ++i)
                err << display(prompter.log()[i].text) << "\n";
            if (prompter.log().size() == before) err << "Cannot read " << a.file << "\n";
            return kExitRefused;
        }
    }
    const size_t firstMessage = prompter.log().size();
    app::CalcOptions options;
    options.writeHistory = a.history;
    const app::CalcOutcome outcome = app::calculatePerformance(session, prompter, options);
    const std::vector<base::Prompt> messages(prompter.log().begin() + static_cast<long>(firstMessage),
                                             prompter.log().end());
    for (const auto& m : messages)
        err << (m.title.empty() ? "" : m.title + ": ") << display(m.text) << "\n";
    if (outcome.code <= 0) {
        // The run ends silently only when the car rolled back (nothing here can cancel) or the engine
        // could not be evaluated; say which.
        if (messages.empty()) {
            err << (outcome.code == sim::kResultEngineFailed
                        ? "The engine could not be evaluated: the run ended with result -5.\n"
                        : "The vehicle did not reach the finish line (it rolled back or could not move off): "
                          "the run ended with result -1.\n");
        }
        return kExitRefused;
    }
    if (a.history) files::writeConfiguration(session.programFolder, session.config);
    const sim::RunResult& r = session.calc.last;
    if (a.json) {
        printJson(out, session, r, a.trace, messages);
    } else {
        printSlip(out, session, r);
        if (a.trace) {
            out << "\n";
            printTrace(out, r);
        }
        if (a.notes) {
            // What the results screen's summary panel and Notes button show.
            const results::Notes n =
                results::judgeNotes(results::notesInputFor(r, session.specs, session.beginnerLevel, 0));
            out << "\n";
            if (!n.caption.empty()) out << n.caption << "\n\n";
            out << display(results::notesWindowText(n)) << "\n";
        }
    }
    return kExitOk;
}

} // namespace lw::cli
