/*
 * Supplies the Preferences screen with its switch list, its enable rules, its OK questions and the
 * storing of accepted values. The screen takes a snapshot with rememberAtOpen when it opens and
 * checks the edits with decidePreferencesOk at OK. On Store it passes them to acceptPreferences,
 * which copies them into the session and writes the preference file. decidePreferencesOk asks at
 * most one question per OK: a time-step change returns before any location check, and a
 * location-switch change returns before the path check.
 */
#include "app/preference_choices.h"

#include "app/session.h"
#include "base/prompter.h"
#include "base/text_number.h"

namespace lw::app {

const std::vector<PreferenceItem>& preferenceItems() {
    // Built once on the first call. Each item's leading number is its switch index, not its
    // position; the vector's order is the screen order.
    static const std::vector<PreferenceItem> kItems = [] {
        // Width entries: 100% first, then 70% to 130% in steps of 5, for 14 entries in all.
        std::vector<std::string> width{"100%"};
        for (int w = 70; w <= 130; w += 5)
            width.push_back(base::plain(static_cast<double>(w)) + "%");
        // Port entries are the numbers 1 to 8 as plain text.
        std::vector<std::string> ports;
        for (int p = 1; p <= 8; ++p)
            ports.push_back(base::plain(static_cast<double>(p)));
        return std::vector<PreferenceItem>{
            {0,
             kFrameMisc,
             "Always Autoscale New Graph",
             {"Yes", "No"},
             "Yes: a new graph is scaled to fit its data."},
            {2,
             kFrameMisc,
             "# Tests Kept in History Log",
             {"25", "50", "75", "100"},
             "How many recent runs the History Log keeps."},
            {3,
             kFrameMisc,
             "Time Step for Calculations, sec",
             {".01", ".001"},
             ".001 gives three decimals in the results; runs take longer."},
            {6,
             kFrameMisc,
             "Printer Fonts",
             {"Arial Font", "MSSansSerif Font", "Universal Font", "Times New Roman Font"},
             "The font for printouts."},
            {7,
             kFrameMisc,
             "Remind on Tire Wt Change",
             {"No", "Yes"},
             "Yes: after changing wheel and tire weights, offer to change the vehicle weight too."},
            {8, kFrameMisc, "Printed Graph Width, % of Page", width, "Width of printed graphs on the page."},
            {12,
             kFrameMisc,
             "Default Floppy Disk Drive",
             {"A", "B"},
             "The drive of the Open from Floppy and Save to Floppy commands."},
            {15,
             kFrameMisc,
             "Engine Graph Lines",
             {"Thin", "Thick"},
             "Line thickness of the Engine menu's power-curve graph."},
            {4,
             kFrameWeather,
             "Type",
             {"None", "Climabox, no Wind Monitoring", "Climabox, with Wind Monitoring"},
             "The weather station connected to this computer, if any."},
            {5, kFrameWeather, "Comm Port Reading Station", ports,
             "The serial port the station is connected to."},
            {13,
             kFrameWeather,
             "Sound Card",
             {"Typical Desk Top Computer", "Typical Lap Top Computer", "Simple, Look for 0"},
             "How wind-meter pulses are found in the sound-card signal."},
            {16,
             kFrameWeather,
             "Graph",
             {"Last 4 minutes of readings", "Last 8 minutes of readings", "Last 16 minutes of readings",
              "Last 32 minutes of readings", "Last 64 minutes of readings", "Last 128 minutes of readings"},
             "How much of the weather history the weather graph shows."},
            {18,
             kFrameWeather,
             "Rel. Air Density",
             {"Standard Definition", "Correct for humidity also", "Match Engine Airflow/HP"},
             "How the relative air density is figured."},
            {14,
             kFrameLocation,
             "Use Alternate Location for Files",
             {"No", "Yes"},
             "Yes: the Vehicle Library is looked up under the Path to Files."},
        };
    }();
    return kItems;
}

const std::vector<std::string>& userLevelEntries() {
    static const std::vector<std::string> kEntries{"Experienced Level", "Beginner Level"};
    return kEntries;
}

// A weather-station value of 0 disables the comm port, weather graph, air density, and the Test
// and Calibrate buttons (-2). The sound card needs station value 2. The path box (-1) needs the
// alternate-location switch at 1. Every other switch is always enabled.
bool preferenceEnabled(int sw, const files::Preferences& p) {
    const int station = p.sw(files::kSwitchWeatherStation);
    switch (sw) {
    case files::kSwitchCommPort:
    case files::kSwitchWeatherGraph:
    case files::kSwitchAirDensity:
    case -2:
        return station != 0;
    case files::kSwitchSoundCard:
        return station == 2;
    case -1:
        return p.sw(files::kSwitchAlternateLocation) == 1;
    default:
        return true;
    }
}

PreferencesAtOpen rememberAtOpen(const files::Preferences& p) {
    return {p.sw(files::kSwitchTimeStep), p.sw(files::kSwitchAlternateLocation), p.storedDataRoot};
}

namespace {

// w names the location being switched to, and r the condition the racer must have met.
// defaultButton is passed through as the prompt's default button.
base::Prompt locationQuestion(const std::string& w, const std::string& r, int defaultButton) {
    base::Prompt p;
    p.title = "Major Errors Are Possible if You Continue!";
    p.text =
        "You have selected to now use the " + w + " Location for your data files:" + base::kCr + base::kCr +
        "    Vehicle Library (the 'LWPFiles' folder and all subfolders)" + base::kCr + base::kCr +
        "Unless you " + r +
        "  (or will do so immediately after quitting the program soon), you will produce MAJOR ERRORS when "
        "saving or opening files." +
        base::kCr + base::kCr + "Do you still want to keep this change?";
    p.buttons = base::Buttons::YesNo;
    p.defaultButton = defaultButton;
    return p;
}

} // namespace

OkOutcome decidePreferencesOk(files::Preferences& edited, const PreferencesAtOpen& atOpen,
                              const std::filesystem::path& programFolder, base::Prompter& prompter) {
    // A time-step change shows its notice and returns Store at once, so the location questions
    // below are not asked for that OK.
    if (edited.sw(files::kSwitchTimeStep) != atOpen.timeStep) {
        prompter.message(
            "Just changing the calculation time increment will have a minor effect on the results.  "
            "Do not compare data calculated at 2 different time increments.",
            "Time Increment Affects Results Slightly");
        return OkOutcome::Store;
    }
    const int location = edited.sw(files::kSwitchAlternateLocation);
    if (location != atOpen.alternateLocation) {
        const bool on = location == 1;
        const std::string w = on ? "Alternate" : "original default";
        const std::string r =
            on ? "have copied these folders to the new path of   " + edited.storedDataRoot
               : "are correcting a mistake, or have copied these folders to the original default path of   " +
                     programFolder.string();
        // Any answer but Yes reverts only the switch, not the typed path, and keeps the screen
        // open.
        if (prompter.ask(locationQuestion(w, r, 2)) != base::Answer::Yes) {
            edited.switches[files::kSwitchAlternateLocation] = atOpen.alternateLocation;
            return OkOutcome::StayOpen;
        }
        return OkOutcome::Store;
    }
    // Reached only when the switch is unchanged. With the alternate location on, a path that
    // differs from the one at opening asks again. The comparison ignores case and surrounding
    // spaces.
    if (location == 1 &&
        !base::equalsIgnoreCase(base::trim(edited.storedDataRoot), base::trim(atOpen.path))) {
        const std::string w =
            "Alternate Location " + edited.storedDataRoot + " instead of the " + atOpen.path;
        const std::string r = "are correcting a mistake, or have copied these folders to the new path   " +
                              edited.storedDataRoot;
        // Refusing here leaves the edited path as typed and keeps the screen open.
        if (prompter.ask(locationQuestion(w, r, 1)) != base::Answer::Yes) return OkOutcome::StayOpen;
    }
    return OkOutcome::Store;
}

bool acceptPreferences(Session& session, const files::Preferences& edited, bool beginnerLevel,
                       base::Prompter& prompter) {
    // The user level, heading lines, switches, path and data root all go into the session before
    // the write, so they stay there even when the file cannot be written.
    session.beginnerLevel = beginnerLevel;
    files::Preferences& p = session.prefs;
    p.headings = edited.headings;
    // Switches 0 to 18 are copied one by one; any other switch in the session is left as it was.
    for (int i = 0; i <= 18; ++i)
        p.switches[static_cast<size_t>(i)] = edited.switches[static_cast<size_t>(i)];
    p.storedDataRoot = edited.storedDataRoot;
    // The data root is recomputed from the new switches and path.
    session.dataRoot = files::dataRootFor(p, session.programFolder);
    std::string why;
    // On failure, why receives the reason, which follows the message after one carriage return.
    if (!files::writePreferences(session.programFolder, p, &why)) {
        prompter.message("The preference file could not be written." + std::string(1, base::kCr) + why);
        return false;
    }
    return true;
}

} // namespace lw::app
