/*
 * Moves a vehicle's specs between the session and the files of the vehicle family. A save gathers
 * the kind's cells, its curve and all four comments from the session into a content record, adds a
 * trailer of current file names when the mode calls for one, and writes it atomically through
 * writeContent, which turns any failure into a message. A read loads and parses a file, copies the
 * kind's cells back and updates the current names, comments and path. specsChanged changes only on
 * a successful vehicle save by same or chosen name, or on a read that returns true. Names that
 * come from files are kept only when isSafeFileName accepts them.
 */
#include "app/vehicle_document.h"

#include <algorithm>

#include "app/session.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "files/file_paths.h"
#include "files/name_rule.h"
#include "spec/catalogue.h"

namespace lw::app {

namespace {

// The trailer holds the vehicle path and the three companion file names; a later read takes those
// names back from it.
files::Trailer trailerFromSession(const app::Session& s) {
    return files::Trailer{s.current.vehiclePath.string(), s.current.dialInFile, s.current.throttleStopFile,
                          s.current.engineFile};
}

files::VehicleFileContent contentFromSession(const app::Session& s, files::FileKind kind) {
    files::VehicleFileContent c;
    c.kind = kind;
    const files::KindInfo& k = files::kindInfo(kind);
    // Only the kind's own cells are copied, firstCell through lastCell inclusive; all four
    // comments go in, whatever the kind.
    for (int i = k.firstCell; i <= k.lastCell; ++i)
        c.cells.setAt(i, s.specs.at(i));
    if (k.hasCurve) c.curve = s.curveTable;
    c.comments = {s.current.vehicleComment, s.current.dialInComment, s.current.throttleStopComment,
                  s.current.engineComment};
    return c;
}

// The advice depends on the kind: a vehicle is steered to answering No at the same-name question,
// and every other kind to Save As.
std::string cannotSaveText(files::FileKind kind) {
    return std::string(
               "This file probably originated on a different computer and can not be Saved to the Same "
               "Name.  Try ") +
           (kind == files::FileKind::Vehicle
                ? "answering 'No' when asked if you want to 'Save it to the Same Name?'"
                : "using the 'Save As' option") +
           " to save it to a new name.";
}

// A file that cannot be opened gets the save's own advice; a write that fails after that (a full disk, a
// size limit) says what failed and why, and ownFailure (when given) replaces the save's advice altogether.
SaveResult writeContent(base::Prompter& prompter, files::FileKind kind, const std::filesystem::path& target,
                        const files::VehicleFileContent& content,
                        base::Durability durability = base::Durability::Synced,
                        const std::string& ownFailure = {}) {
    SaveResult r;
    r.target = target;
    // An empty target never reaches writeFileAtomic, so `why` starts with that case's message;
    // atOpen starts true, so an empty target gets the kind's cannot-save advice unless ownFailure
    // replaces it.
    std::string why = "the name is not allowed here";
    bool atOpen = true;
    if (target.empty() ||
        !base::writeFileAtomic(target, files::formatVehicleFile(content), &why, durability, &atOpen)) {
        // Precedence: ownFailure wins, then a failure at open gets the advice, and a later failure
        // reports why and that the old file was kept.
        if (!ownFailure.empty())
            prompter.message(ownFailure + base::kCr + why);
        else if (atOpen)
            prompter.message(cannotSaveText(kind));
        else
            prompter.message(why + base::kCr + "The old file is kept as it was.");
        return r;
    }
    r.ok = true;
    return r;
}

// Only the three companion kinds have a stored file name; Vehicle and any other kind give nullptr,
// which callers skip.
std::string* currentNameOf(app::Session& s, files::FileKind kind) {
    switch (kind) {
    case files::FileKind::DialIn:
        return &s.current.dialInFile;
    case files::FileKind::ThrottleStop:
        return &s.current.throttleStopFile;
    case files::FileKind::Engine:
        return &s.current.engineFile;
    default:
        return nullptr;
    }
}

// Each of the four kinds has its own comment field; any other kind gives nullptr.
std::string* currentCommentOf(app::Session& s, files::FileKind kind) {
    switch (kind) {
    case files::FileKind::Vehicle:
        return &s.current.vehicleComment;
    case files::FileKind::DialIn:
        return &s.current.dialInComment;
    case files::FileKind::ThrottleStop:
        return &s.current.throttleStopComment;
    case files::FileKind::Engine:
        return &s.current.engineComment;
    default:
        return nullptr;
    }
}

// A stored name is used only when it cannot lead out of its folder.
std::string safeNameOrEmpty(const std::string& name) {
    return files::isSafeFileName(name) ? name : std::string();
}

// The name of an opened file relative to its kind folder (XENGINE for example engines); the file name
// alone when it lies elsewhere.
std::string nameInKindFolder(const app::Session& s, files::FileKind kind,
                             const std::filesystem::path& source) {
    // Engines are matched against ENGINE first and then XENGINE, so a file lying in either keeps
    // its bare name.
    std::vector<std::filesystem::path> folders{kindFolder(s, kind)};
    if (kind == files::FileKind::Engine) folders.push_back(base::resolve(s.programFolder, "XENGINE"));
    const std::filesystem::path p = source.lexically_normal();
    for (const auto& f : folders) {
        std::filesystem::path rel = p.lexically_relative(f.lexically_normal());
        // Accepts only a path one component below the folder: with folder /p/ENGINE, /p/ENGINE/FOO
        // gives "FOO", /p/ENGINE/sub/FOO has two components, and /p/OTHER/FOO gives
        // "../OTHER/FOO", both of which are refused.
        if (!rel.empty() && rel != "." && *rel.begin() != ".." && std::distance(rel.begin(), rel.end()) == 1)
            return rel.string();
    }
    // A file found in neither folder keeps its file name alone; the caller still passes that
    // through safeNameOrEmpty.
    return p.filename().string();
}

} // namespace

std::filesystem::path kindFolder(const app::Session& session, files::FileKind kind) {
    if (kind == files::FileKind::Vehicle) return files::libraryFolder(session.dataRoot);
    return base::resolve(session.programFolder, files::kindInfo(kind).folder);
}

std::filesystem::path kindFilePath(const app::Session& session, files::FileKind kind, std::string_view name,
                                   bool exampleEngine) {
    // An unsafe name gives an empty path, which writeContent reports as a failed save.
    if (!files::isSafeFileName(name)) return {};
    // exampleEngine counts only for the Engine kind; every other kind uses its own folder.
    const std::filesystem::path folder = (kind == files::FileKind::Engine && exampleEngine)
                                             ? base::resolve(session.programFolder, "XENGINE")
                                             : kindFolder(session, kind);
    return folder / std::string(name);
}

// The display and parent-folder names are derived afresh each time the path is set, so they always
// follow it.
void setCurrentVehiclePath(app::Session& session, const std::filesystem::path& path) {
    session.current.vehiclePath = path;
    session.current.displayName = files::displayName(session.dataRoot, path);
    session.current.parentFolder = files::parentFolderName(path);
}

SaveResult saveVehicleFile(app::Session& session, base::Prompter& prompter, files::FileKind kind,
                           SaveMode mode, const std::filesystem::path& chosenPath) {
    // A working copy is written as a vehicle file, whatever kind was passed.
    if (mode == SaveMode::WorkingCopy) kind = files::FileKind::Vehicle;
    std::filesystem::path target;
    switch (mode) {
    case SaveMode::WorkingCopy:
        target = files::workingCopyPath(session.programFolder);
        break;
    case SaveMode::ChosenName:
        target = chosenPath;
        break;
    case SaveMode::SameName:
        // A same-name vehicle save goes to the current vehicle path; a companion kind goes to its
        // stored name, and with no stored name the target stays empty and the save fails with the
        // kind's message.
        if (kind == files::FileKind::Vehicle) {
            target = session.current.vehiclePath;
        } else if (const std::string* name = currentNameOf(session, kind)) {
            // Saving an example engine to its own name makes it the user's engine: the folder is always
            // ENGINE, never XENGINE.
            target = kindFilePath(session, kind, *name);
            std::error_code ec;
            // The error code keeps create_directories from throwing; only the write decides
            // success.
            if (!target.empty()) std::filesystem::create_directories(target.parent_path(), ec);
        }
        break;
    }

    files::VehicleFileContent content = contentFromSession(session, kind);
    // A save under a chosen name carries no trailer; the working copy and same-name saves record
    // the current file names.
    if (mode != SaveMode::ChosenName) content.trailer = trailerFromSession(session);
    // The working copy is the program's own file, not a save the user asked for: its failure says so.
    SaveResult r = writeContent(prompter, kind, target, content, base::Durability::Synced,
                                mode == SaveMode::WorkingCopy
                                    ? "The working copy of the current vehicle could not be saved."
                                    : std::string());
    // Only a successful vehicle save by same or chosen name clears specsChanged and makes the
    // target the current vehicle; the working copy and the other kinds leave both as they were.
    if (r.ok && kind == files::FileKind::Vehicle && mode != SaveMode::WorkingCopy) {
        session.specsChanged = false;
        setCurrentVehiclePath(session, target);
    }
    return r;
}

SaveResult saveHistoryRecord(app::Session& session, base::Prompter& prompter,
                             const HistoryRecordRequest& request) {
    // historyRecordPath chooses the folder from chainResults; the folder is created first, and any
    // error there surfaces only as a failed write.
    const std::filesystem::path target =
        files::historyRecordPath(session.programFolder, request.fileName, request.chainResults);
    if (!target.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    files::VehicleFileContent content = contentFromSession(session, files::FileKind::Vehicle);
    content.history = request.lines;
    content.trailer = trailerFromSession(session);
    // A history record is made again by the next run; it is not worth a disk flush on every run.
    SaveResult r = writeContent(prompter, files::FileKind::Vehicle, target, content, base::Durability::Fast,
                                "The test history record could not be written.");
    if (r.ok && request.writeGraphCompanion && !request.writeGraphCompanion(target)) {
        // A record without its graph file is listed nowhere (the entry goes in only with both): left on
        // disk it would be an orphan that no history screen reaches or clears.
        r.ok = false;
        // No message is shown here for the companion's failure; the record is removed quietly and
        // the result says the save failed.
        std::error_code ec;
        std::filesystem::remove(target, ec);
    }
    return r;
}

SaveResult saveToFloppy(app::Session& session, base::Prompter& prompter,
                        const std::filesystem::path& floppyRoot) {
    // The file is named by the current vehicle's display name under the floppy root.
    const std::filesystem::path target = base::resolve(floppyRoot, session.current.displayName);
    SaveResult r;
    r.target = target;
    std::error_code ec;
    // An empty display name, a parent folder that does not exist, or a target that is itself a
    // folder all get the invalid-name warning and a result with ok false.
    if (base::logicalComponents(session.current.displayName).empty() ||
        !std::filesystem::is_directory(target.parent_path(), ec) ||
        std::filesystem::is_directory(target, ec)) {
        prompter.ask(base::Prompt{
            "Invalid File Name",
            std::string("You have entered an invalid file name.") + base::kCr + base::kCr +
                "File names must be from 1 to 11 characters long.  If you use a period (.), "
                "there can be no more than 8 characters before the period and no more than 3 "
                "characters after the period." +
                base::kCr + base::kCr + "Names must not include spaces or these characters:" + base::kCr +
                base::kCr + "/ \\ [ ] : | < > + = ; , * ?",
            base::Buttons::Ok, base::Icon::Warning, 1});
        return r;
    }
    // Replacing needs an explicit Yes; No and Cancel both return a failed result without writing.
    if (std::filesystem::exists(target, ec)) {
        base::Answer a = prompter.ask(base::Prompt{"File Already Exists",
                                                   "This file already exists.  Do you want to replace it?",
                                                   base::Buttons::YesNoCancel, base::Icon::Warning, 1});
        if (a != base::Answer::Yes) return r;
    }
    files::VehicleFileContent content = contentFromSession(session, files::FileKind::Vehicle);
    content.trailer = trailerFromSession(session);
    // Written with the trailer and the default synced durability; the current path and
    // specsChanged are left alone.
    return writeContent(prompter, files::FileKind::Vehicle, target, content);
}

bool readVehicleFile(app::Session& session, base::Prompter& prompter, files::FileKind kind, ReadMode mode,
                     const std::filesystem::path& source) {
    // Start-up and history-record reads always read a vehicle file, whatever kind was passed.
    if (mode == ReadMode::StartUp || mode == ReadMode::HistoryRecord) kind = files::FileKind::Vehicle;
    std::error_code ec;
    // exists with an error code returns false on an error too, so a working copy that cannot be
    // checked is treated like a missing one: empty specs, an Untitled vehicle, and success.
    if (mode == ReadMode::StartUp && !std::filesystem::exists(source, ec)) {
        session.specs.clear();
        session.curveTable.clear();
        session.current = app::CurrentFileState{};
        setCurrentVehiclePath(session, files::untitledVehiclePath(session.dataRoot));
        session.specsChanged = false;
        return true;
    }
    files::LoadedFile f = files::loadVehicleFile(kind, mode == ReadMode::HistoryRecord, source);
    if (f.status == files::ParseStatus::Rejected || !f.content.damage.empty()) {
        // A damaged file reports its damage first; otherwise a rejection with no read error gets
        // the not-this-program text, and one with a read error gets the cannot-read text.
        prompter.message(!f.content.damage.empty() ? files::damagedFileText(source, f.content.damage)
                         : f.readError.empty()     ? std::string(files::kNotLaunchwiseFileText)
                                                   : files::cannotReadText(source, f.readError));
        // A damaged working copy still leaves a vehicle to save under, as a missing one does.
        if (mode == ReadMode::StartUp && session.current.vehiclePath.empty())
            setCurrentVehiclePath(session, files::untitledVehiclePath(session.dataRoot));
        return false;
    }
    const files::VehicleFileContent& c = f.content;
    const files::KindInfo& k = files::kindInfo(kind);
    const bool older = c.olderFormat != files::OlderFormat::None;
    // An older file never had the last chain cell: it keeps what the session holds.
    const int lastCell = older ? std::min(k.lastCell, spec::kCellCount - 2) : k.lastCell;
    for (int i = k.firstCell; i <= lastCell; ++i)
        session.specs.setAt(i, c.cells.at(i));
    // The curve and the stored weather are replaced only for kinds that carry a curve.
    if (k.hasCurve) session.curveTable = c.curve;
    if (k.hasCurve) session.storedWeather = c.storedWeather;
    // A file that raises the cubic-inch question asks it at read time and sets the engine
    // displacement from the answer.
    if (c.cubicInchQuestion) {
        const std::string answer = prompter.input(base::InputPrompt{
            std::string(files::kCubicInchTitle), files::cubicInchQuestionText(*c.cubicInchQuestion), ""});
        session.specs.set(spec::kEngineDisplacement,
                          files::cubicInchesFromAnswer(*c.cubicInchQuestion, answer));
    }

    if (kind == files::FileKind::Vehicle) {
        session.current.vehicleComment = c.comments[files::kVehicleComment];
        session.current.engineComment = c.comments[files::kEngineComment];
        // An older vehicle file clears the companion names and the dial-in and throttle-stop
        // comments; the vehicle and engine comments still come from the file.
        if (older) {
            session.current.dialInFile.clear();
            session.current.throttleStopFile.clear();
            session.current.engineFile.clear();
            session.current.dialInComment.clear();
            session.current.throttleStopComment.clear();
        } else {
            session.current.dialInComment = c.comments[files::kDialInComment];
            session.current.throttleStopComment = c.comments[files::kThrottleStopComment];
            // A file without a trailer reads as an empty one, which clears all three companion
            // names.
            const files::Trailer t = c.trailer.value_or(files::Trailer{});
            session.current.dialInFile = safeNameOrEmpty(t.dialInFile);
            session.current.throttleStopFile = safeNameOrEmpty(t.throttleStopFile);
            session.current.engineFile = safeNameOrEmpty(t.engineFile);
        }
        std::filesystem::path path;
        // A chosen file becomes the current path itself, or Untitled when the source is empty;
        // start-up and history-record reads use the path stored in the trailer, mapped onto this
        // data root.
        if (mode == ReadMode::ChosenFile)
            path = source.empty() ? files::untitledVehiclePath(session.dataRoot) : source;
        else
            path = files::mapStoredVehiclePath(c.trailer ? c.trailer->vehiclePath : std::string(),
                                               session.dataRoot);
        setCurrentVehiclePath(session, path);
        // Only a history-record read leaves the specs marked changed; start-up and chosen-file
        // reads clear the flag.
        session.specsChanged = mode == ReadMode::HistoryRecord;
        return true;
    }

    // A companion file sets only its own comment and its own name, relative to its kind folder,
    // and leaves the vehicle path as it was.
    if (std::string* comment = currentCommentOf(session, kind))
        *comment = c.comments[static_cast<size_t>(files::ownCommentSlot(kind))];
    if (std::string* name = currentNameOf(session, kind))
        *name = safeNameOrEmpty(nameInKindFolder(session, kind, source));
    // Reading any companion file always marks the specs changed.
    session.specsChanged = true;
    return true;
}

// Reads the working copy in StartUp mode, so a missing working copy gives an empty Untitled
// vehicle rather than an error.
bool readWorkingCopy(app::Session& session, base::Prompter& prompter) {
    return readVehicleFile(session, prompter, files::FileKind::Vehicle, ReadMode::StartUp,
                           files::workingCopyPath(session.programFolder));
}

} // namespace lw::app
