#include "files/vehicle_file.h"

#include "app/prompter.h"
#include "app/session.h"
#include "files/file_paths.h"
#include "files/logical_path.h"
#include "files/older_format.h"
#include "files/text_io.h"

namespace lw::files {

namespace {

constexpr std::string_view kBlockEnd = "-9999";
constexpr std::string_view kCrLf = "\r\n";

const std::array<KindInfo, 5> kKinds{{
    {"LWP-KVN*2.00", 0, spec::kCellCount - 1, true, 4, "LWPFiles", "Vehicle"},
    {"LWP-KVN-DI*2.00", 340, 379, false, 1, "DIALIN", "Dial In"},
    {"LWP-KVN-TS*2.00", 297, 339, false, 1, "THRTLSTP", "Throttle Stop"},
    {"LWP-KVN-Eng*2.00", 0, 44, true, 1, "ENGINE", "Engine"},
    {"LWP-KVN-RC*2.00", 45, 53, false, 0, "rclutch", "Racing Cent Clutch"},
}};

struct SplitLines {
    std::vector<std::string> lines;
    bool lastTerminated = true;
};

// Lines without their ends (CR LF or LF); remembers whether the last line had an end of its own.
SplitLines splitLines(std::string_view bytes) {
    SplitLines out;
    std::string cur;
    for (char c : bytes) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            out.lines.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) {
        if (cur.back() == '\r') cur.pop_back();
        out.lines.push_back(std::move(cur));
        out.lastTerminated = false;
    }
    return out;
}

// One item per line: a line break inside an item would shift every later item of the file.
std::string oneLine(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// The lines of a comment block. One trailing CR LF is dropped: reading gives every line a CR LF, so
// writing it again must not add an empty line each program run. A line that reads as the block end
// would cut the block short and shift the later comments into the wrong places, so it gets a blank.
void appendCommentLines(std::vector<std::string>& lines, std::string_view comment) {
    if (comment.empty()) return;
    if (comment.size() >= 2 && comment.substr(comment.size() - 2) == kCrLf) comment.remove_suffix(2);
    std::string cur;
    auto flush = [&] {
        lines.push_back(cur == kBlockEnd ? " " + cur : cur);
        cur.clear();
    };
    for (size_t i = 0; i < comment.size(); ++i) {
        char c = comment[i];
        if (c == '\r') {
            if (i + 1 < comment.size() && comment[i + 1] == '\n') ++i;
            flush();
        } else if (c == '\n') {
            flush();
        } else {
            cur.push_back(c);
        }
    }
    flush();
}

Trailer trailerFromSession(const app::Session& s) {
    return Trailer{s.current.vehiclePath.string(), s.current.dialInFile, s.current.throttleStopFile,
                   s.current.engineFile};
}

VehicleFileContent contentFromSession(const app::Session& s, FileKind kind) {
    VehicleFileContent c;
    c.kind = kind;
    const KindInfo& k = kindInfo(kind);
    for (int i = k.firstCell; i <= k.lastCell; ++i)
        c.cells.setAt(i, s.specs.at(i));
    if (k.hasCurve) c.curve = s.curveTable;
    c.comments = {s.current.vehicleComment, s.current.dialInComment, s.current.throttleStopComment,
                  s.current.engineComment};
    return c;
}

std::string cannotSaveText(FileKind kind) {
    return std::string(
               "This file probably originated on a different computer and can not be Saved to the Same "
               "Name.  Try ") +
           (kind == FileKind::Vehicle ? "answering 'No' when asked if you want to 'Save it to the Same Name?'"
                                      : "using the 'Save As' option") +
           " to save it to a new name.";
}

SaveResult writeContent(app::Prompter& prompter, FileKind kind, const std::filesystem::path& target,
                        const VehicleFileContent& content, Durability durability = Durability::Synced) {
    SaveResult r;
    r.target = target;
    if (target.empty() || !writeFileAtomic(target, formatVehicleFile(content), nullptr, durability)) {
        prompter.message(cannotSaveText(kind));
        return r;
    }
    r.ok = true;
    return r;
}

std::string* currentNameOf(app::Session& s, FileKind kind) {
    switch (kind) {
    case FileKind::DialIn:
        return &s.current.dialInFile;
    case FileKind::ThrottleStop:
        return &s.current.throttleStopFile;
    case FileKind::Engine:
        return &s.current.engineFile;
    default:
        return nullptr;
    }
}

std::string* currentCommentOf(app::Session& s, FileKind kind) {
    switch (kind) {
    case FileKind::Vehicle:
        return &s.current.vehicleComment;
    case FileKind::DialIn:
        return &s.current.dialInComment;
    case FileKind::ThrottleStop:
        return &s.current.throttleStopComment;
    case FileKind::Engine:
        return &s.current.engineComment;
    default:
        return nullptr;
    }
}

// A stored name is used only when it cannot lead out of its folder.
std::string safeNameOrEmpty(const std::string& name) {
    return isSafeFileName(name) ? name : std::string();
}

// The name of an opened file relative to its kind folder (XENGINE for example engines); the file name
// alone when it lies elsewhere.
std::string nameInKindFolder(const app::Session& s, FileKind kind, const std::filesystem::path& source) {
    std::vector<std::filesystem::path> folders{kindFolder(s, kind)};
    if (kind == FileKind::Engine) folders.push_back(resolve(s.programFolder, "XENGINE"));
    const std::filesystem::path p = source.lexically_normal();
    for (const auto& f : folders) {
        std::filesystem::path rel = p.lexically_relative(f.lexically_normal());
        if (!rel.empty() && rel != "." && *rel.begin() != ".." && std::distance(rel.begin(), rel.end()) == 1)
            return rel.string();
    }
    return p.filename().string();
}

struct LoadedFile {
    ParseStatus status = ParseStatus::Rejected;
    VehicleFileContent content;
};

LoadedFile loadFile(FileKind kind, bool historyRecord, const std::filesystem::path& source) {
    LoadedFile f;
    auto bytes = readBytes(source);
    f.status = parseVehicleFile(bytes ? std::string_view(*bytes) : std::string_view(), kind, historyRecord,
                                f.content);
    return f;
}

} // namespace

const KindInfo& kindInfo(FileKind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

int ownCommentSlot(FileKind kind) {
    switch (kind) {
    case FileKind::DialIn:
        return kDialInComment;
    case FileKind::ThrottleStop:
        return kThrottleStopComment;
    case FileKind::Engine:
        return kEngineComment;
    default:
        return kVehicleComment;
    }
}

bool hasMagic(std::string_view firstLine, FileKind kind) {
    const std::string_view magic = kindInfo(kind).magic;
    return firstLine.substr(0, magic.size()) == magic;
}

std::optional<FileKind> kindFromMagic(std::string_view firstLine) {
    for (FileKind k : {FileKind::Engine, FileKind::DialIn, FileKind::ThrottleStop, FileKind::RacingClutch,
                       FileKind::Vehicle})
        if (hasMagic(firstLine, k)) return k;
    return std::nullopt;
}

std::string formatVehicleFile(const VehicleFileContent& content) {
    const KindInfo& k = kindInfo(content.kind);
    std::vector<std::string> lines;
    lines.emplace_back(k.magic);
    if (content.history) {
        lines.push_back(oneLine(content.history->et));
        lines.push_back(oneLine(content.history->mph));
        lines.push_back(oneLine(content.history->firstSplit));
    }
    for (int i = k.firstCell; i <= k.lastCell; ++i)
        lines.push_back(oneLine(content.cells.at(i)));
    if (k.hasCurve)
        for (int r = 0; r < spec::kCurveRows; ++r)
            for (int c = 0; c < 3; ++c)
                lines.push_back(oneLine(content.curve.cell(r, c)));
    if (content.kind == FileKind::Vehicle) {
        for (int slot = 0; slot < 4; ++slot) {
            appendCommentLines(lines, content.comments[static_cast<size_t>(slot)]);
            lines.emplace_back(kBlockEnd);
        }
    } else if (k.commentBlocks == 1) {
        appendCommentLines(lines, content.comments[static_cast<size_t>(ownCommentSlot(content.kind))]);
        lines.emplace_back(kBlockEnd);
    }
    if (content.trailer && content.kind != FileKind::RacingClutch) {
        lines.push_back(oneLine(content.trailer->vehiclePath));
        lines.push_back(oneLine(content.trailer->dialInFile));
        lines.push_back(oneLine(content.trailer->throttleStopFile));
        lines.push_back(oneLine(content.trailer->engineFile));
    }
    return joinCrLf(lines);
}

ParseStatus parseVehicleFile(std::string_view bytes, FileKind kind, bool historyRecord,
                             VehicleFileContent& out) {
    out = VehicleFileContent{};
    out.kind = kind;
    SplitLines split = splitLines(bytes);
    const auto& lines = split.lines;
    const size_t n = lines.size();
    const std::string firstLine = n > 0 ? lines[0] : std::string();
    if (!hasMagic(firstLine, kind)) {
        if (convertOlderFormat(lines, kind, out)) {
            out.kind = kind;
            out.olderFormat = true;
            return ParseStatus::OlderFormat;
        }
        out = VehicleFileContent{};
        out.kind = kind;
        return ParseStatus::Rejected;
    }

    size_t pos = 1;
    auto next = [&]() -> std::string { return pos < n ? lines[pos++] : (++pos, std::string()); };
    const KindInfo& k = kindInfo(kind);
    if (historyRecord) {
        HistoryLines h;
        h.et = next();
        h.mph = next();
        h.firstSplit = next();
        out.history = h;
    }
    for (int i = k.firstCell; i <= k.lastCell; ++i)
        out.cells.setAt(i, next());
    if (k.hasCurve)
        for (int r = 0; r < spec::kCurveRows; ++r)
            for (int c = 0; c < 3; ++c)
                out.curve.setCell(r, c, next());

    auto readBlock = [&]() {
        std::string text;
        while (pos < n) {
            const std::string& line = lines[pos++];
            if (line == kBlockEnd) break;
            text += line;
            // A last line that the end of the file cut off gets no line end.
            if (!(pos == n && !split.lastTerminated)) text += kCrLf;
        }
        return text;
    };
    if (kind == FileKind::Vehicle) {
        for (auto& c : out.comments)
            c = readBlock();
    } else if (k.commentBlocks == 1) {
        out.comments[static_cast<size_t>(ownCommentSlot(kind))] = readBlock();
    }
    if (kind != FileKind::RacingClutch && pos < n) {
        Trailer t;
        t.vehiclePath = next();
        t.dialInFile = next();
        t.throttleStopFile = next();
        t.engineFile = next();
        out.trailer = t;
    }
    return ParseStatus::CurrentFormat;
}

std::filesystem::path workingCopyPath(const std::filesystem::path& programFolder) {
    return resolve(programFolder, "dpcurveh.kvn");
}

std::filesystem::path historyRecordPath(const std::filesystem::path& programFolder, std::string_view fileName,
                                        bool chainResults) {
    if (!isSafeFileName(fileName)) return {};
    return resolve(programFolder, chainResults ? "ChainRes" : "LWHISTRY") / std::string(fileName);
}

std::filesystem::path kindFolder(const app::Session& session, FileKind kind) {
    if (kind == FileKind::Vehicle) return libraryFolder(session.dataRoot);
    return resolve(session.programFolder, kindInfo(kind).folder);
}

std::filesystem::path kindFilePath(const app::Session& session, FileKind kind, std::string_view name,
                                   bool exampleEngine) {
    if (!isSafeFileName(name)) return {};
    const std::filesystem::path folder = (kind == FileKind::Engine && exampleEngine)
                                             ? resolve(session.programFolder, "XENGINE")
                                             : kindFolder(session, kind);
    return folder / std::string(name);
}

void setCurrentVehiclePath(app::Session& session, const std::filesystem::path& path) {
    session.current.vehiclePath = path;
    session.current.displayName = displayName(session.dataRoot, path);
    session.current.parentFolder = parentFolderName(path);
}

SaveResult saveVehicleFile(app::Session& session, app::Prompter& prompter, FileKind kind, SaveMode mode,
                           const std::filesystem::path& chosenPath) {
    if (mode == SaveMode::WorkingCopy) kind = FileKind::Vehicle;
    std::filesystem::path target;
    switch (mode) {
    case SaveMode::WorkingCopy:
        target = workingCopyPath(session.programFolder);
        break;
    case SaveMode::ChosenName:
        target = chosenPath;
        break;
    case SaveMode::SameName:
        if (kind == FileKind::Vehicle) {
            target = session.current.vehiclePath;
        } else if (const std::string* name = currentNameOf(session, kind)) {
            // Saving an example engine to its own name makes it the user's engine: the folder is always
            // ENGINE, never XENGINE.
            target = kindFilePath(session, kind, *name);
            std::error_code ec;
            if (!target.empty()) std::filesystem::create_directories(target.parent_path(), ec);
        }
        break;
    }

    VehicleFileContent content = contentFromSession(session, kind);
    if (mode != SaveMode::ChosenName) content.trailer = trailerFromSession(session);
    SaveResult r = writeContent(prompter, kind, target, content);
    if (r.ok && kind == FileKind::Vehicle && mode != SaveMode::WorkingCopy) {
        session.specsChanged = false;
        setCurrentVehiclePath(session, target);
    }
    return r;
}

SaveResult saveHistoryRecord(app::Session& session, app::Prompter& prompter,
                             const HistoryRecordRequest& request) {
    const std::filesystem::path target =
        historyRecordPath(session.programFolder, request.fileName, request.chainResults);
    if (!target.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    VehicleFileContent content = contentFromSession(session, FileKind::Vehicle);
    content.history = request.lines;
    content.trailer = trailerFromSession(session);
    // A history record is made again by the next run; it is not worth a disk flush on every run.
    SaveResult r = writeContent(prompter, FileKind::Vehicle, target, content, Durability::Fast);
    if (r.ok && request.writeGraphCompanion) r.ok = request.writeGraphCompanion(target);
    return r;
}

SaveResult saveToFloppy(app::Session& session, app::Prompter& prompter,
                        const std::filesystem::path& floppyRoot) {
    const std::filesystem::path target = resolve(floppyRoot, session.current.displayName);
    SaveResult r;
    r.target = target;
    std::error_code ec;
    if (logicalComponents(session.current.displayName).empty() ||
        !std::filesystem::is_directory(target.parent_path(), ec) ||
        std::filesystem::is_directory(target, ec)) {
        prompter.ask(app::Prompt{
            "Invalid File Name",
            std::string("You have entered an invalid file name.") + app::kCr + app::kCr +
                "File names must be from 1 to 11 characters long.  If you use a period (.), "
                "there can be no more than 8 characters before the period and no more than 3 "
                "characters after the period." +
                app::kCr + app::kCr + "Names must not include spaces or these characters:" + app::kCr +
                app::kCr + "/ \\ [ ] : | < > + = ; , * ?",
            app::Buttons::Ok, app::Icon::Warning, 1});
        return r;
    }
    if (std::filesystem::exists(target, ec)) {
        app::Answer a = prompter.ask(app::Prompt{"File Already Exists",
                                                 "This file already exists.  Do you want to replace it?",
                                                 app::Buttons::YesNoCancel, app::Icon::Warning, 1});
        if (a != app::Answer::Yes) return r;
    }
    VehicleFileContent content = contentFromSession(session, FileKind::Vehicle);
    content.trailer = trailerFromSession(session);
    return writeContent(prompter, FileKind::Vehicle, target, content);
}

bool readVehicleFile(app::Session& session, app::Prompter& prompter, FileKind kind, ReadMode mode,
                     const std::filesystem::path& source) {
    if (mode == ReadMode::StartUp || mode == ReadMode::HistoryRecord) kind = FileKind::Vehicle;
    std::error_code ec;
    if (mode == ReadMode::StartUp && !std::filesystem::exists(source, ec)) {
        session.specs.clear();
        session.curveTable.clear();
        session.current = app::CurrentFileState{};
        setCurrentVehiclePath(session, untitledVehiclePath(session.dataRoot));
        session.specsChanged = false;
        return true;
    }
    LoadedFile f = loadFile(kind, mode == ReadMode::HistoryRecord, source);
    if (f.status == ParseStatus::Rejected) {
        prompter.message(std::string(kNotLaunchwiseFileText));
        // A damaged working copy still leaves a vehicle to save under, as a missing one does.
        if (mode == ReadMode::StartUp && session.current.vehiclePath.empty())
            setCurrentVehiclePath(session, untitledVehiclePath(session.dataRoot));
        return false;
    }
    const VehicleFileContent& c = f.content;
    const KindInfo& k = kindInfo(kind);
    for (int i = k.firstCell; i <= k.lastCell; ++i)
        session.specs.setAt(i, c.cells.at(i));
    if (k.hasCurve) session.curveTable = c.curve;

    if (kind == FileKind::Vehicle) {
        session.current.vehicleComment = c.comments[kVehicleComment];
        session.current.engineComment = c.comments[kEngineComment];
        if (c.olderFormat) {
            session.current.dialInFile.clear();
            session.current.throttleStopFile.clear();
            session.current.engineFile.clear();
            session.current.dialInComment.clear();
            session.current.throttleStopComment.clear();
        } else {
            session.current.dialInComment = c.comments[kDialInComment];
            session.current.throttleStopComment = c.comments[kThrottleStopComment];
            const Trailer t = c.trailer.value_or(Trailer{});
            session.current.dialInFile = safeNameOrEmpty(t.dialInFile);
            session.current.throttleStopFile = safeNameOrEmpty(t.throttleStopFile);
            session.current.engineFile = safeNameOrEmpty(t.engineFile);
        }
        std::filesystem::path path;
        if (mode == ReadMode::ChosenFile)
            path = source.empty() ? untitledVehiclePath(session.dataRoot) : source;
        else
            path = mapStoredVehiclePath(c.trailer ? c.trailer->vehiclePath : std::string(), session.dataRoot);
        setCurrentVehiclePath(session, path);
        session.specsChanged = mode == ReadMode::HistoryRecord;
        return true;
    }

    if (std::string* comment = currentCommentOf(session, kind))
        *comment = c.comments[static_cast<size_t>(ownCommentSlot(kind))];
    if (std::string* name = currentNameOf(session, kind))
        *name = safeNameOrEmpty(nameInKindFolder(session, kind, source));
    session.specsChanged = true;
    return true;
}

bool readWorkingCopy(app::Session& session, app::Prompter& prompter) {
    return readVehicleFile(session, prompter, FileKind::Vehicle, ReadMode::StartUp,
                           workingCopyPath(session.programFolder));
}

bool previewVehicleFile(app::Prompter& prompter, FileKind kind, const std::filesystem::path& source,
                        PreviewTable& out) {
    LoadedFile f = loadFile(kind, false, source);
    out = std::move(f.content);
    if (f.status == ParseStatus::Rejected) {
        prompter.message(std::string(kNotLaunchwiseFileText));
        return false;
    }
    return true;
}

} // namespace lw::files
