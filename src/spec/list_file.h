// The item lists of list specs, read from the delivered \COMBO\CMBm-s files, and the list a screen shows
// for a list spec: file items, the example name of an active link appended, and the item selected.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "spec/spec_table.h"

namespace lw::spec {

constexpr int kMaxListItems = 301;

// Items of a list file's lines: up to 301, ending at a "-9999" line; when the lines end without one the
// last line read is not an item.
std::vector<std::string> parseListLines(const std::vector<std::string>& lines);

// The spec number whose file a list spec reads: the Driving lists 5 and 0 of a converter car read the file
// of the spec numbered one lower.
int listFileSpec(int menu, int spec, bool converterCar);

std::filesystem::path listFilePath(const std::filesystem::path& programFolder, int menu, int fileSpec);

// Which list files a program folder holds, its COMBO folder read once: a check of every spec would
// otherwise search the folder for each one (most of a command-line calc's time).
class ListFileSet {
public:
    explicit ListFileSet(const std::filesystem::path& programFolder);
    // True when listFilePath(programFolder, menu, fileSpec) exists.
    bool has(int menu, int fileSpec) const;

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_names;
};

// Items of \COMBO\CMBm-s; nullopt when the file cannot be read.
[[nodiscard]] std::optional<std::vector<std::string>> readListFile(const std::filesystem::path& programFolder,
                                                                   int menu, int fileSpec);

// The message shown when a list file cannot be read (numbers with their leading blank).
base::Prompt unreadableListPrompt(int menu, int fileSpec);

// The clutch-arm choices of the centrifugal clutch set-ups come from the clutch-arm database, not a file.
bool listFromClutchArms(int menu, int spec);
using ClutchArmSource = std::function<std::vector<std::string>()>;

struct BuiltList {
    std::vector<std::string> items;
    int selected = -1;                   // -1: no selection
    std::optional<std::string> cellText; // new cell text when building changed the cell (appended name)
    std::optional<base::Prompt> error;   // the unreadable-list message, when the file could not be read
    bool fromClutchArms = false;
};

// Which item a list shows for a cell text: "", "-1", a fraction or an index past the items select nothing;
// other text reads leniently, so a text that is no number selects item 0 as it reads 0 everywhere else.
int selectionFor(const std::string& cellText, size_t itemCount);

// Builds the list of list spec s of menu m as a screen shows it. Clutch-arm lists take their items from
// arms (empty when not given).
BuiltList buildList(const std::filesystem::path& programFolder, const SpecTable& table, int menu, int spec,
                    bool converterCar, const ClutchArmSource& arms = {});

} // namespace lw::spec
