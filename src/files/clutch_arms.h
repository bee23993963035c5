// The clutch-arm database of the centrifugal clutch screen: the supplied arms (\LWPExmp\ClthArms.txt) and
// the user's (\LWPExmp\UsrCArms), 12-line records each; the arm lists the set-ups pick from, loading the
// picked arms into the set-ups, and saving a set-up's arm to the user's file.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/prompter.h"
#include "sim/centrifugal_clutch.h"
#include "spec/spec_table.h"

namespace lw::files {

inline constexpr int kArmRecordLines = 12;
inline constexpr const char* kUserDefinedArm = "User Defined";
inline constexpr const char* kUserArmPrefix = "User Spec. ";

struct ClutchArm {
    std::string name;    // line 1
    sim::ArmLines lines; // lines 2 to 12
    bool user = false;   // from the user's file
};

struct ClutchArmDatabase {
    std::vector<ClutchArm> arms;     // supplied arms first
    std::vector<std::string> errors; // "err = " and the reason, per file that could not be read
};

std::filesystem::path suppliedArmsPath(const std::filesystem::path& programFolder);
std::filesystem::path userArmsPath(const std::filesystem::path& programFolder);

// Complete records of a file's lines; a trailing incomplete record is dropped.
std::vector<ClutchArm> parseClutchArms(const std::vector<std::string>& lines, bool user);
// Both files; a missing file gives no arms and no error.
ClutchArmDatabase readClutchArms(const std::filesystem::path& programFolder);

// "name, base Base Ht" ("User Spec. " first for the user's arms).
std::string clutchArmItem(const ClutchArm& arm);
// "User Defined", then one item per arm: the list of each set-up (item index = arm position + 1).
std::vector<std::string> clutchArmItems(const ClutchArmDatabase& db);

// What loading the arms gives the screen.
struct ClutchArmLoad {
    std::vector<std::string> items;
    std::array<int, 3> selected{};          // item of set-ups 1..3
    std::array<sim::ArmLines, 3> working{}; // the picked arm's lines 2..12 per set-up
    std::array<std::optional<std::pair<float, float>>, 3> ringLimits{}; // height-dependent arms: base ± .1
};

// Loads the picked arms into set-ups 1..3 (remembered: the items picked; changedSetup 1..3 the set-up
// whose list was just changed, 0 none): its working lines, and from its data the ring height, the
// description (changed set-up only) and the test data.
ClutchArmLoad loadClutchArms(const ClutchArmDatabase& db, spec::SpecTable& t, std::array<int, 3> remembered,
                             int changedSetup);

// The Save button of set-up k.
base::InputPrompt saveArmPrompt(int setup);
// The record a save appends: the name, the set-up's ring height, "1", its description, "1", "1", "1" and
// its test data.
std::vector<std::string> armRecordOf(const spec::SpecTable& t, int setup, const std::string& name);
// Rewrites the user's file safely with its complete records and the new one appended; on failure the old
// file stays and error says why.
[[nodiscard]] bool saveUserArm(const std::filesystem::path& programFolder,
                               const std::vector<std::string>& record, std::string* error);

} // namespace lw::files
