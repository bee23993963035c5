#include "files/vehicle_file.h"

#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "files/file_paths.h"
#include "files/older_format.h"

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

} // namespace

LoadedFile loadVehicleFile(FileKind kind, bool historyRecord, const std::filesystem::path& source) {
    LoadedFile f;
    std::string why;
    auto bytes = base::readFile(source, &why, kMaxVehicleFileBytes);
    if (!bytes) {
        // A file that is not there is no file of the family, as it always was; one that is there and cannot
        // be read says why.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(source, ec))) f.readError = why;
        return f;
    }
    f.status = parseVehicleFile(bytes ? std::string_view(*bytes) : std::string_view(), kind, historyRecord,
                                f.content);
    return f;
}

std::string damagedFileText(const std::filesystem::path& path, const std::string& damage) {
    return "The file " + path.string() + " is damaged (" + damage +
           "): its values are not where they belong, so it is not used.";
}

std::string cannotReadText(const std::filesystem::path& path, const std::string& why) {
    return "The file " + path.string() + " can not be read: " + why + ".";
}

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
    return base::joinCrLf(lines);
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
        // Only vehicles were written by the older program versions.
        if (kind == FileKind::Vehicle && !historyRecord)
            if (std::optional<OlderVehicle> v = convertOlderFormat(lines)) {
                out.cells = std::move(v->cells);
                out.curve = std::move(v->curve);
                out.comments[kVehicleComment] = std::move(v->vehicleComment);
                out.comments[kEngineComment] = std::move(v->engineComment);
                out.olderFormat = v->code;
                out.cubicInchQuestion = v->cubicInches;
                out.storedWeather = v->storedWeather;
                return ParseStatus::OlderFormat;
            }
        out = VehicleFileContent{};
        out.kind = kind;
        return ParseStatus::Rejected;
    }

    size_t pos = 1;
    auto next = [&]() -> std::string {
        if (pos >= n) {
            ++pos;
            return {};
        }
        const std::string& line = lines[pos++];
        return line.size() > kMaxCellChars ? line.substr(0, kMaxCellChars) : line;
    };
    const KindInfo& k = kindInfo(kind);
    if (historyRecord) {
        HistoryLines h;
        h.et = next();
        h.mph = next();
        h.firstSplit = next();
        out.history = h;
    }
    // No value is ever written as the block end (a comment line like it gets a blank): one read among the
    // values means a line was lost before it.
    size_t blockEndAmongValues = 0;
    auto value = [&]() {
        std::string v = next();
        if (v == kBlockEnd && blockEndAmongValues == 0) blockEndAmongValues = pos;
        return v;
    };
    for (int i = k.firstCell; i <= k.lastCell; ++i)
        out.cells.setAt(i, value());
    if (k.hasCurve)
        for (int r = 0; r < spec::kCurveRows; ++r)
            for (int c = 0; c < 3; ++c)
                out.curve.setCell(r, c, value());
    const bool endsInValues = pos >= n;

    int unterminatedBlocks = 0;
    auto readBlock = [&]() {
        std::string text;
        bool ended = false;
        while (pos < n) {
            const std::string& line = lines[pos++];
            if (line == kBlockEnd) {
                ended = true;
                break;
            }
            text += line;
            // A last line that the end of the file cut off gets no line end.
            if (!(pos == n && !split.lastTerminated)) text += kCrLf;
        }
        if (!ended) ++unterminatedBlocks;
        return text;
    };
    if (kind == FileKind::Vehicle) {
        for (auto& c : out.comments)
            c = readBlock();
    } else if (k.commentBlocks == 1) {
        out.comments[static_cast<size_t>(ownCommentSlot(kind))] = readBlock();
    }
    const size_t trailerStart = pos;
    if (kind != FileKind::RacingClutch && pos < n) {
        Trailer t;
        t.vehiclePath = next();
        t.dialInFile = next();
        t.throttleStopFile = next();
        t.engineFile = next();
        out.trailer = t;
    }
    // A file that ends among its values is short, and reads as it always did. One that goes on must have
    // its blocks and trailer where the count of value lines puts them.
    if (blockEndAmongValues > 0) {
        out.damage =
            "line " + std::to_string(blockEndAmongValues) + " ends a comment block where a value belongs";
    } else if (!endsInValues) {
        size_t extra = 0; // lines after the trailer, blank lines at the very end aside
        for (size_t i = std::max(pos, trailerStart); i < n; ++i)
            if (!lines[i].empty()) extra = i + 1;
        const size_t trailerLines = kind == FileKind::RacingClutch ? 0 : 4;
        if (unterminatedBlocks > 0)
            out.damage = "a comment block has no end line";
        else if (extra > 0)
            out.damage = "line " + std::to_string(extra) + " lies beyond the end of the file's last block";
        else if (n > trailerStart && n - trailerStart < trailerLines && !lines[trailerStart].empty())
            out.damage = "the last block is cut short";
    }
    return ParseStatus::CurrentFormat;
}

std::filesystem::path workingCopyPath(const std::filesystem::path& programFolder) {
    return base::resolve(programFolder, "dpcurveh.kvn");
}

std::filesystem::path historyRecordPath(const std::filesystem::path& programFolder, std::string_view fileName,
                                        bool chainResults) {
    if (!isSafeFileName(fileName)) return {};
    return base::resolve(programFolder, chainResults ? "ChainRes" : "LWHISTRY") / std::string(fileName);
}

bool previewVehicleFile(base::Prompter& prompter, FileKind kind, const std::filesystem::path& source,
                        PreviewTable& out) {
    LoadedFile f = loadVehicleFile(kind, false, source);
    out = std::move(f.content);
    if (f.status == ParseStatus::Rejected) {
        prompter.message(f.readError.empty() ? std::string(kNotLaunchwiseFileText)
                                             : cannotReadText(source, f.readError));
        return false;
    }
    return true;
}

} // namespace lw::files
