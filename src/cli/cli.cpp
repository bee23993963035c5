/*
 * Holds the table of core sub-commands and the helpers each command uses to start a session and
 * read the file it was given. commands() builds its table once, and findCommand, printUsage and
 * run all work from that same table in its order. A command usually calls openProgramFolder first,
 * then readGivenBytes or readGivenFile. Both of those check the path with givenFileFault before
 * reading, so a missing file, a folder or an oversized file is reported in the same words by every
 * command. Failures are written to err, and the bool or optional result tells the caller which
 * exit code to give.
 */
#include "cli/cli.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "app/program_folder.h"
#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/os.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"

namespace lw::cli {

// Sub-commands live in files of their own; each declares its entry point here.
int cmdCells(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err);
int cmdCalc(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
            std::ostream& err);
int cmdWeather(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
               std::ostream& err);
int cmdCurve(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err);
int cmdImportLog(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                 std::ostream& err);
int cmdStation(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
               std::ostream& err);
int cmdExport(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
              std::ostream& err);
int cmdDialIn(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
              std::ostream& err);
int cmdThrottleStop(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                    std::ostream& err);
int cmdCalculator(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                  std::ostream& err);
int cmdExamples(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
                std::ostream& err);
int cmdMatch(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err);
int cmdPrint(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err);
int cmdChain(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err);

// A function-local static, built on the first call; every later call returns the same vector, so
// the Command addresses findCommand hands out stay valid for the rest of the program.
const std::vector<Command>& commands() {
    // Each entry is name, usage, summary and entry point; the order here is the order of both the
    // usage lines and the Commands summary.
    static const std::vector<Command> kCommands = {
        {"cells", "FILE", "print every cell, curve row, comment and trailer line of a vehicle-family file",
         cmdCells},
        {"calc", "FILE|--current [--json] [--trace] [--history] [--notes]",
         "calculate performance and print the time slip (--trace the run table, --notes the results screen's "
         "notes, --json for scripts)",
         cmdCalc},
        {"weather", "--baro INHG --temp F (--humidity PCT | --dew F) [--elev FT] [--mode 0-5] [--sae]",
         "correction factor, air density, pressures and altitudes of a weather reading", cmdWeather},
        {"curve", "FILE", "a vehicle's power curve corrected for the weather of its conditions menu",
         cmdCurve},
        {"import-log", "FILE [--config CFG] [--json]",
         "the run a data-logger file gives with the saved (or named) import settings", cmdImportLog},
        {"station", "--port DEV [--once] [--json] [--wind] [--elev FT]",
         "readings of the weather station on a COM port (1-8) or serial device", cmdStation},
        {"export", "[--current | --history N] [--csv] [--out FILE]",
         "a run's graph data (every channel against time) as a text table for spreadsheets", cmdExport},
        {"calculator", "N [--in INPUT=VALUE ...] [--vehicle FILE] [--rear] [--json]",
         "run spec calculator N on the current vehicle with the inputs given (a list takes an item index)",
         cmdCalculator},
        {"examples", "CATEGORY [--json]",
         "the examples of a category of the example library (ENG, CLUTCH, CONV, RCLUTCH, TRANS, BODY, FTIRE, "
         "RTIRE), one a line",
         cmdExamples},
        {"dialin", "FILE [--json]", "the dial-in a saved dial-in file predicts for the current vehicle",
         cmdDialIn},
        {"throttle-stop", "FILE [--json]",
         "the throttle-stop setting a saved throttle-stop file predicts for the current vehicle",
         cmdThrottleStop},
        {"match",
         "VEHICLE --sixty S --mph M --gear G [--stall RPM] [--rpm F] [--driveshaft D | --axle D] [--eighth] "
         "[--more-accuracy] --out FILE [--json]",
         "adjust a vehicle's specs to match a real time slip and write the matched vehicle to a new file",
         cmdMatch},
        {"print", "--what results|specs|worksheet|history|report|graph [FILE] --pdf OUT.pdf [--comment TEXT]",
         "a printout (results report, specs pages, blank worksheet, history, Analysis Report, graph) as a "
         "PDF",
         cmdPrint},
        {"chain",
         "FILE --vary M:S=FROM:TO:STEP ... [--optimise et|mph|...] [--target X] [--threads N] [--json]",
         "run every combination of the varied specs: each run listed, or the ten best ranked (--optimise)",
         cmdChain},
    };
    return kCommands;
}

const Command* findCommand(const std::string& name) {
    // An exact, case-sensitive match that stops at the first hit, so "Calc" finds nothing and a
    // name listed twice only ever reaches its first entry.
    for (const auto& c : commands())
        if (name == c.name) return &c;
    // An unknown name gives nullptr; the caller decides how to report it.
    return nullptr;
}

void printUsage(std::ostream& out, const std::vector<std::string>& extraLines) {
    out << "Usage: launchwise [--home DIR] [/E] [/M]            open the program\n";
    for (const auto& c : commands())
        out << "       launchwise " << c.name << " " << c.usage << "\n";
    // Extra lines get seven spaces, the width of "Usage: ", so they line up under "launchwise".
    for (const auto& l : extraLines)
        out << "       " << l << "\n";
#ifdef _WIN32
    out << "\n--home DIR  program folder (default %LAUNCHWISE_HOME%, else %APPDATA%\\Launchwise)\n";
#else
    out << "\n--home DIR  program folder (default $LAUNCHWISE_HOME, else $XDG_DATA_HOME/launchwise)\n";
#endif
    // With an empty table the "Commands:" heading is left out altogether.
    if (!commands().empty()) {
        out << "\nCommands:\n";
        for (const auto& c : commands())
            out << "  " << c.name << "  " << c.summary << "\n";
    }
}

int run(const Command& cmd, const std::vector<std::string>& args, const std::string& home, std::ostream& out,
        std::ostream& err) {
    // No checking happens here: the command's own parser reads its words, and its exit code is
    // returned unchanged.
    return cmd.run(args, home, out, err);
}

bool openProgramFolder(app::Session& session, const std::string& home, std::ostream& err) {
    app::InstallReport install;
    session.programFolder = app::prepareProgramFolder(home, &install);
    // A non-empty path counts as success even when the install is only partly there; only an empty
    // path means no folder could be prepared.
    if (!session.programFolder.empty()) {
        // The command may still do its work with what is there, but a half-filled folder is said.
        const std::string incomplete = app::incompleteInstallText(install, session.programFolder);
        if (!incomplete.empty()) err << incomplete << "\n";
        return true;
    }
    // The install problems are listed only on failure, one a line, before the hint about --home.
    for (const auto& p : install.problems)
        err << p << "\n";
    err << "No program folder: give --home DIR or set LAUNCHWISE_HOME.\n";
    return false;
}

std::string terminalText(std::string text) {
    // Each CR is replaced one for one, so "a\r\nb" becomes "a\n\nb".
    for (auto& c : text)
        if (c == '\r') c = '\n';
    return text;
}

// The checks run in a fixed order (lookup error, folder, not regular, size, readable), and only
// the first that applies is reported.
std::optional<std::string> givenFileFault(const std::string& file, std::uintmax_t maxBytes) {
    const base::PathFacts st = base::pathFacts(file);
    if (st.error != 0) {
        const int e = st.error;
        // A lookup error of ENOENT or ENOTDIR, or an empty name, reads as "does not exist"; any
        // other lookup error uses the system's text.
        if (e == ENOENT || e == ENOTDIR || file.empty()) return "The file " + file + " does not exist.";
        if (e == ELOOP) return files::cannotReadText(file, "its symbolic links go round in a loop");
        return files::cannotReadText(file, std::strerror(e));
    }
    // The folder test comes before the regular-file test, so a folder gets its own plain message
    // rather than the pipe/socket/device one.
    if (st.folder) return file + " is a folder, not a file.";
    if (!st.regular)
        return files::cannotReadText(file, "it is not a regular file (a pipe, a socket or a device)");
    // Only a size strictly over the limit is refused, so a file of exactly maxBytes passes.
    if (st.size > maxBytes)
        return files::cannotReadText(file, "it is " + std::to_string(st.size) +
                                               " bytes long, larger than any file of its kind (at most " +
                                               std::to_string(maxBytes) + " bytes)");
    // Readability is tested last, and its message uses its own error number, readError, not the
    // lookup error.
    if (!st.readable) return files::cannotReadText(file, std::strerror(st.readError));
    return std::nullopt;
}

std::optional<std::string> readGivenBytes(const std::string& file, std::uintmax_t maxBytes,
                                          std::ostream& err) {
    if (const auto fault = givenFileFault(file, maxBytes)) {
        err << *fault << "\n";
        return std::nullopt;
    }
    // The file may change between the look and the read; the reader holds to the same limits.
    std::string why;
    // maxBytes is passed again so the read itself stops at the same limit even if the file grew
    // after the check.
    auto bytes = base::readFile(file, &why, maxBytes);
    if (!bytes) err << files::cannotReadText(file, why) << "\n";
    return bytes;
}

bool readGivenFile(app::Session& session, base::LoggingPrompter& prompter, files::FileKind kind,
                   const std::string& file, std::ostream& err) {
    // The vehicle-file size limit is used whatever kind is asked for.
    if (const auto fault = givenFileFault(file, files::kMaxVehicleFileBytes)) {
        err << *fault << "\n";
        return false;
    }
    // The log length is noted first so that only the messages this read adds are echoed below.
    const size_t before = prompter.log().size();
    // The reader gets an absolute path, whatever the command line gave.
    if (app::readVehicleFile(session, prompter, kind, app::ReadMode::ChosenFile,
                             std::filesystem::absolute(file)))
        return true;
    for (size_t i = before; i < prompter.log().size(); ++i)
        err << terminalText(prompter.log()[i].text) << "\n";
    // A refusal that logged nothing still gets one line, so a failure never passes silently.
    if (prompter.log().size() == before) err << "Cannot read " << file << "\n";
    return false;
}

} // namespace lw::cli
