// The Preferences screen's rules: the switches it shows with their list entries, which are enabled, and
// what OK does (the time-step notice, the two data-location questions, storing and writing pref).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "files/preferences.h"

namespace lw::app {

struct Session;

struct PreferenceItem {
    int sw;
    const char* frame;
    const char* caption;
    std::vector<std::string> entries;
    const char* tip;
};

inline constexpr const char* kFrameTitles = "Program Title Comments";
inline constexpr const char* kFrameMisc = "Miscellaneous";
inline constexpr const char* kFrameWeather = "Weather Station";
inline constexpr const char* kFrameLocation = "Location of Test Library Files";

// The visible switches in screen order.
const std::vector<PreferenceItem>& preferenceItems();

inline constexpr int kHeadingLength = 28;
inline constexpr int kPathLength = 60;

// The user level: not a preference switch but the configuration file's beginner-level field, switched on
// this screen beside the Miscellaneous switches. Entry index = field value (0 Experienced, 1 Beginner).
inline constexpr const char* kUserLevelCaption = "User Level";
const std::vector<std::string>& userLevelEntries();
inline constexpr const char* kUserLevelTip =
    "Beginner Level hides or refuses a few advanced commands and explains more as you go.";

// Whether the control of a switch (or, with sw = -1, the "Path to Files" box; -2 the Test and Calibrate
// buttons) is enabled for the values being edited.
bool preferenceEnabled(int sw, const files::Preferences& edited);

// What the screen remembers when it opens.
struct PreferencesAtOpen {
    int timeStep = 0;
    int alternateLocation = 0;
    std::string path;
};
PreferencesAtOpen rememberAtOpen(const files::Preferences& p);

enum class OkOutcome { Store, StayOpen };

// Runs OK's questions. On a refused location switch it puts switch 14 of edited back to its value at
// opening (the screen shows that) and the screen stays open with nothing stored.
OkOutcome decidePreferencesOk(files::Preferences& edited, const PreferencesAtOpen& atOpen,
                              const std::filesystem::path& programFolder, base::Prompter& prompter);

// Stores the accepted values into the session (heading lines, switches 0 to 18, the alternate path, the
// user level), sets the data root and writes pref. False (with the program's message) when pref could not
// be written. The user level goes to the configuration file with the other settings at exit.
[[nodiscard]] bool acceptPreferences(Session& session, const files::Preferences& edited, bool beginnerLevel,
                       base::Prompter& prompter);

inline constexpr std::string_view kTipsRestarted = "Info Tips will start being displayed again.";

} // namespace lw::app
