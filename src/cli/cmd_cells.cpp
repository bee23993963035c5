// launchwise cells FILE: every cell of a vehicle, engine, dial-in, throttle-stop or racing clutch file as
// m:s=text (with the spec's name in brackets where the help files give one), then its power-curve rows,
// comments and trailer. The kind comes from the file's magic line.
#include <ostream>

#include "app/data_location.h"
#include "app/program_folder.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "files/vehicle_file.h"
#include "spec/spec_metadata.h"
#include "spec/spec_table.h"

namespace lw::cli {

namespace {

// Gives each file kind the word printed after "kind=". Non-vehicle files also use it as the label
// of their comment line. The final empty return is reached only by a value outside the five listed
// kinds.
std::string_view kindName(files::FileKind k) {
    switch (k) {
    case files::FileKind::Vehicle:
        return "vehicle";
    case files::FileKind::DialIn:
        return "dial-in";
    case files::FileKind::ThrottleStop:
        return "throttle-stop";
    case files::FileKind::Engine:
        return "engine";
    case files::FileKind::RacingClutch:
        return "racing-clutch";
    }
    return "";
}

// The menu and spec number of a global cell index.
spec::CellRef cellOf(int index) {
    // Climbs menus while the next menu's first global index is at or below index, so it stops at
    // the last menu whose base does not pass it. The spec is the offset from that base. For
    // example, if menu 2 began at 40 and menu 3 at 80, index 45 would give 2:5. The kMenuCount
    // bound keeps indices past the last base in the last menu.
    int menu = 1;
    while (menu < spec::kMenuCount && spec::base(menu + 1) <= index)
        ++menu;
    return {menu, index - spec::base(menu)};
}

// Prints one "comment LABEL: line" per CRLF-separated line. A lone "\n" or "\r" stays inside its
// line. An empty comment still prints its label with nothing after the colon, so every slot shows.
// "a\r\nb" gives two lines, and a trailing "\r\n" adds no empty line because start then equals the
// size.
void printComment(std::ostream& out, std::string_view label, const std::string& comment) {
    if (comment.empty()) {
        out << "comment " << label << ":\n";
        return;
    }
    size_t start = 0;
    while (start < comment.size()) {
        size_t end = comment.find("\r\n", start);
        std::string_view line = std::string_view(comment).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        out << "comment " << label << ": " << line << "\n";
        if (end == std::string::npos) break;
        // Skips both characters of the "\r\n" separator.
        start = end + 2;
    }
}

// Names come from the program folder's help files, or from the delivered ones before the first start.
std::filesystem::path helpFolder(const std::string& home) {
    // The program folder wins only if it holds an LWPHelp directory. Otherwise the first delivered
    // folder with one is used, and failing both the chosen folder is returned, possibly empty.
    // Passing ec makes a filesystem error count as "not a directory" rather than throw.
    std::filesystem::path folder = app::chooseProgramFolder(home);
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_directory(base::resolve(folder, "LWPHelp"), ec)) return folder;
    for (const auto& delivered : app::deliveredDataFolders())
        if (std::filesystem::is_directory(base::resolve(delivered, "LWPHelp"), ec)) return delivered;
    return folder;
}

} // namespace

int cmdCells(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err) {
    std::string file;
    CommandParser parser("cells");
    const CommandParser::Option fileWord =
        parser.option("FILE", file, "a vehicle, engine, dial-in, throttle-stop or racing-clutch file")
            .typeName("");
    parser.setWordsHint("give one file");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    if (!fileWord.given()) return parser.usageError("give one file", err);
    const std::filesystem::path source(file);
    // The raw bytes are read, under the vehicle-file size cap, only to sniff the magic line. The
    // preview below reads the file again from its path.
    const auto bytes = readGivenBytes(file, files::kMaxVehicleFileBytes, err);
    if (!bytes) return kExitRefused;
    // The magic line runs up to the first CR or LF, or is the whole buffer when there is none.
    const std::string firstLine = bytes->substr(0, bytes->find_first_of("\r\n"));
    // An unrecognised magic line is treated as a vehicle file, so the preview, not this line,
    // decides whether the file is refused.
    const files::FileKind kind = files::kindFromMagic(firstLine).value_or(files::FileKind::Vehicle);

    base::LoggingPrompter prompter;
    files::PreviewTable content;
    // On refusal, the prompter's logged messages are the only explanation the user gets, so they
    // are copied to err.
    if (!files::previewVehicleFile(prompter, kind, source, content)) {
        for (const auto& p : prompter.log())
            err << p.text << "\n";
        return kExitRefused;
    }

    const files::KindInfo& info = files::kindInfo(kind);
    // An empty name from this lookup means no bracketed name is printed for that cell.
    spec::SpecNames names(helpFolder(home));
    out << "kind=" << kindName(kind) << "\n";
    if (content.olderFormat != files::OlderFormat::None) {
        // " (Std v3.0)" and the like, without the blank and the brackets the preview puts round it.
        const std::string_view tag = files::olderFormatTag(content.olderFormat);
        // The tag " (Std v3.0)" has 11 characters, so substr(2, 8) yields "Std v3.0".
        out << "older format=" << tag.substr(2, tag.size() - 3) << "\n";
    }
    // The range firstCell to lastCell is inclusive and uses global cell indices. at() throws if an
    // index lies outside content.cells.
    for (int i = info.firstCell; i <= info.lastCell; ++i) {
        spec::CellRef c = cellOf(i);
        const std::string name = names(c.menu, c.spec);
        out << c.menu << ":" << c.spec;
        if (!name.empty()) out << " [" << name << "]";
        out << "=" << content.cells.at(i) << "\n";
    }
    // All kCurveRows rows are printed, filled or not, as columns 0 to 2: rpm, torque and hp.
    if (info.hasCurve)
        for (int r = 0; r < spec::kCurveRows; ++r)
            out << "curve " << r << ": rpm=" << content.curve.cell(r, 0)
                << " torque=" << content.curve.cell(r, 1) << " hp=" << content.curve.cell(r, 2) << "\n";
    // A vehicle file prints its four comment blocks in this fixed order. Other kinds print their
    // own slot only when the kind has exactly one block.
    if (kind == files::FileKind::Vehicle) {
        printComment(out, "vehicle", content.comments[files::kVehicleComment]);
        printComment(out, "dial-in", content.comments[files::kDialInComment]);
        printComment(out, "throttle-stop", content.comments[files::kThrottleStopComment]);
        printComment(out, "engine", content.comments[files::kEngineComment]);
    } else if (info.commentBlocks == 1) {
        printComment(out, kindName(kind), content.comments[static_cast<size_t>(files::ownCommentSlot(kind))]);
    }
    // When there is no trailer, a racing-clutch file prints nothing and every other kind prints
    // "trailer: none".
    if (content.trailer) {
        out << "trailer path=" << content.trailer->vehiclePath << "\n";
        out << "trailer dial-in=" << content.trailer->dialInFile << "\n";
        out << "trailer throttle-stop=" << content.trailer->throttleStopFile << "\n";
        out << "trailer engine=" << content.trailer->engineFile << "\n";
    } else if (kind != files::FileKind::RacingClutch) {
        out << "trailer: none\n";
    }
    return kExitOk;
}

} // namespace lw::cli
