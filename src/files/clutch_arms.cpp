/*
 * Gathers clutch arms from the supplied file and then from the user's file into one list, in that
 * order. Each record is twelve lines: a name and eleven ArmLines. The list items are "User
 * Defined" followed by one item per arm, so an item number is the arm's position plus one.
 * loadClutchArms copies the picked arm's lines into each of three set-ups and writes ring height,
 * description and test data into the spec table. saveUserArm appends a set-up's record, built by
 * armRecordOf, to the user's file.
 */
#include "files/clutch_arms.h"

#include <algorithm>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/catalogue.h"

namespace lw::files {

namespace {

// Arm files are a few kilobytes; anything huge is not one.
constexpr std::uintmax_t kMaxArmFileBytes = 4 * 1024 * 1024;

// A file that does not exist is skipped without a message. A file that exists but cannot be read
// adds an "err = " line and no arms. A readable file appends its complete records after any
// already in db.
void readInto(const std::filesystem::path& path, bool user, ClutchArmDatabase& db) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string why;
    const auto bytes = base::readFile(path, &why, kMaxArmFileBytes);
    if (!bytes) {
        db.errors.push_back("err = " + why);
        return;
    }
    auto arms = parseClutchArms(base::splitLines(*bytes), user);
    db.arms.insert(db.arms.end(), arms.begin(), arms.end());
}

} // namespace

std::filesystem::path suppliedArmsPath(const std::filesystem::path& programFolder) {
    return base::resolve(programFolder, "\\LWPExmp\\ClthArms.txt");
}

std::filesystem::path userArmsPath(const std::filesystem::path& programFolder) {
    return base::resolve(programFolder, "\\LWPExmp\\UsrCArms");
}

std::vector<ClutchArm> parseClutchArms(const std::vector<std::string>& lines, bool user) {
    std::vector<ClutchArm> out;
    // Steps through whole records only. With 25 lines, records start at 0 and 12, and the last
    // line, short of a record, is dropped.
    for (size_t i = 0; i + kArmRecordLines <= lines.size(); i += kArmRecordLines) {
        ClutchArm a;
        a.name = lines[i];
        // ArmLines is indexed by line number within the record, 2 to 12, so record line n sits at
        // lines[i + n - 1].
        for (int n = 2; n <= kArmRecordLines; ++n)
            a.lines.line(n) = lines[i + static_cast<size_t>(n - 1)];
        a.user = user;
        out.push_back(std::move(a));
    }
    return out;
}

ClutchArmDatabase readClutchArms(const std::filesystem::path& programFolder) {
    ClutchArmDatabase db;
    // Supplied arms are read first, so their positions, and with them their item numbers, come
    // before the user's.
    readInto(suppliedArmsPath(programFolder), false, db);
    readInto(userArmsPath(programFolder), true, db);
    return db;
}

std::string clutchArmItem(const ClutchArm& arm) {
    return (arm.user ? kUserArmPrefix : "") + arm.name + ", " + arm.lines.line(2) + " Base Ht";
}

std::vector<std::string> clutchArmItems(const ClutchArmDatabase& db) {
    // Item 0 is the user's own data, so arm i is item i + 1.
    std::vector<std::string> items{kUserDefinedArm};
    for (const auto& a : db.arms)
        items.push_back(clutchArmItem(a));
    return items;
}

ClutchArmLoad loadClutchArms(const ClutchArmDatabase& db, spec::SpecTable& t, std::array<int, 3> remembered,
                             int changedSetup) {
    ClutchArmLoad load;
    load.items = clutchArmItems(db);
    // last is the highest valid item; a remembered value above it or below 0 becomes 0.
    const int last = static_cast<int>(db.arms.size());
    for (auto& r : remembered)
        // An arm that has left the files (or no choice yet) falls back to the user's own data.
        if (r < 0 || r > last) r = 0;
    load.selected = remembered;
    for (auto& w : load.working)
        w.line(3) = "1";

    for (int i = 0; i < last; ++i) {
        const ClutchArm& arm = db.arms[static_cast<size_t>(i)];
        const int item = i + 1;
        for (int k = 1; k <= 3; ++k) {
            const auto ki = static_cast<size_t>(k - 1);
            const int picked = remembered[ki];
            if (picked != item && !(i == 0 && picked == 0)) continue;
            sim::ArmLines lines = arm.lines;
            if (picked == 0) lines.line(3) = "1";
            load.working[ki] = lines;
            // The sign of the height flag chooses the path. A positive flag writes the ring height
            // and, for the changed set-up only, the description. A negative flag sets ring limits
            // instead.
            const double flag = lines.heightFlag();
            const spec::CellRef ring = spec::setupValue(k, spec::kSetupRingHeight);
            if (flag > 0) {
                // User Defined keeps the ring height the user typed; only a blank one takes the first arm's.
                if (picked != 0 || base::trim(t.get(ring)).empty()) t.set(ring, lines.line(2));
                if (k == changedSetup) t.set(spec::setupDescription(k), lines.line(4));
            }
            // User Defined keeps its own test data; a picked arm always brings its own.
            if (picked != 0)
                for (int n = 8; n <= 12; ++n)
                    t.set(spec::setupValue(k, spec::kSetupTestArmCount + (n - 8)), lines.line(n));
            if (flag < 0) {
                const float base = static_cast<float>(lines.baseHeight());
                load.ringLimits[ki] = std::pair<float, float>{base - 0.1f, base + 0.1f};
                const double h = t.value(ring);
                if (h < base - 0.1f || h > base + 0.1f) t.set(ring, lines.line(2));
            }
        }
    }
    return load;
}

base::InputPrompt saveArmPrompt(int setup) {
    return {" Clutch Arm Name", "Enter a title for saving Clutch #" + std::to_string(setup) + " specs.", ""};
}

std::vector<std::string> armRecordOf(const spec::SpecTable& t, int k, const std::string& name) {
    std::vector<std::string> r{name, t.get(spec::setupValue(k, spec::kSetupRingHeight)),
                               "1",  t.get(spec::setupDescription(k)),
                               "1",  "1",
                               "1"};
    for (int o = spec::kSetupTestArmCount; o <= spec::kSetupTestWeightAdded; ++o)
        r.push_back(t.get(spec::setupValue(k, o)));
    return r;
}

bool saveUserArm(const std::filesystem::path& programFolder, const std::vector<std::string>& record,
                 std::string* error) {
    const auto path = userArmsPath(programFolder);
    std::vector<std::string> lines;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string why;
        const auto bytes = base::readFile(path, &why, kMaxArmFileBytes);
        if (!bytes) {
            // Rewriting from nothing would lose every arm the user saved.
            if (error) *error = why;
            return false;
        }
        lines = base::splitLines(*bytes);
        // Trims a trailing incomplete record, so the new record starts on a record boundary; 30
        // lines become 24.
        lines.resize(lines.size() / kArmRecordLines * kArmRecordLines);
    }
    // A line break inside a field would shift every later record.
    for (std::string field : record) {
        std::replace(field.begin(), field.end(), '\r', ' ');
        std::replace(field.begin(), field.end(), '\n', ' ');
        lines.push_back(field);
    }
    // The error code of create_directories is not checked. The result returned is the atomic
    // write's own.
    std::filesystem::create_directories(path.parent_path(), ec);
    return base::writeFileAtomic(path, base::joinCrLf(lines), error);
}

} // namespace lw::files
