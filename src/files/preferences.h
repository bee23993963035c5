// The preference file pref: printout heading lines, the 40 preference switches, the data location and
// the graph colour table. Read at start and by the preference screen, written by that screen.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace lw::files {

inline constexpr int kSwitchCount = 40;
inline constexpr int kColourLines = 48;
inline constexpr int kColourBackgrounds = 3;

// Which switch means what (the others are kept and written back as read).
enum PreferenceSwitch {
    kSwitchAutoscale = 0,
    kSwitchHistoryLength = 2,
    kSwitchTimeStep = 3,
    kSwitchWeatherStation = 4,
    kSwitchCommPort = 5,
    kSwitchPrinterFont = 6,
    kSwitchTireWeightReminder = 7,
    kSwitchGraphWidth = 8,
    kSwitchFloppyDrive = 12,
    kSwitchSoundCard = 13,
    kSwitchAlternateLocation = 14,
    kSwitchEngineGraphLines = 15,
    kSwitchWeatherGraph = 16,
    kSwitchAirDensity = 18,
};

// Graph backgrounds in the order of the colour table's rows.
enum ColourBackground { kBackgroundBlack = 0, kBackgroundWhite = 1, kBackgroundGrey = 2 };

using ColourTable = std::array<std::array<int, kColourLines>, kColourBackgrounds>;

// Built-in line colour code (0..15) of line 1..48 on a background.
int defaultLineColour(int line, ColourBackground background);
ColourTable defaultColourTable();

struct Preferences {
    std::array<std::string, 2> headings;
    std::array<int, kSwitchCount> switches{};
    std::string folderWord = "Folder";
    std::string storedDataRoot;
    int graphColourOption = 0;
    ColourTable colours = defaultColourTable();

    int sw(int n) const { return n >= 0 && n < kSwitchCount ? switches[static_cast<size_t>(n)] : 0; }
    bool operator==(const Preferences&) const = default;
};

// History length: 25, 50, 75 or 100 entries, never fewer than 25.
int historyLength(const Preferences& prefs);
// The data root: the stored one when the alternate location is chosen and set, else the program folder.
std::filesystem::path dataRootFor(const Preferences& prefs, const std::filesystem::path& programFolder);

// Parses the file's bytes; returns the number of read errors. A colour table cut short gives the built-in
// table; the folder word always becomes "Folder".
[[nodiscard]] int parsePreferences(std::string_view bytes, Preferences& prefs);
std::string formatPreferences(const Preferences& prefs);

std::filesystem::path preferencesPath(const std::filesystem::path& programFolder);
[[nodiscard]] int readPreferences(const std::filesystem::path& programFolder, Preferences& prefs);
[[nodiscard]] bool writePreferences(const std::filesystem::path& programFolder, const Preferences& prefs,
                                    std::string* error = nullptr);

} // namespace lw::files
