// What the match entry and results screens show, as data: which entry fields are open, the checks of the
// OK command, Clear Entries, and the rows, colours and note of the results, so the screens and the command
// line show the same.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "predict/match_search.h"
#include "spec/spec_metadata.h"
#include "spec/spec_table.h"

namespace lw::predict {

// Entry-field availability for the vehicle and the choices on the screen.
struct MatchFieldState {
    bool converter = false;
    bool stallEnabled = false;
    bool moreDetailsEnabled = false; // the "More Details" frame and its "Know Another RPM?"
    bool otherRpmEnabled = false;
    std::string otherRpmCaption; // "Finish Line RPM", "Finish Driveshaft RPM" or "Finish Axle RPM"
};
// gearIndex and otherKind are the screen's list choices (-1 none).
MatchFieldState matchFieldState(const spec::SpecTable& specs, int gearIndex, int otherKind);

// How many finish gears the "Finish Trans Gear #" list offers: the vehicle's own gears, those with a ratio
// counted from 1st up to the first without one; at least 1st, so a car without ratios is told why it cannot
// be matched.
int finishGearChoices(const spec::SpecTable& specs);

inline constexpr const char* kMatchEntryCaption = "Match Vehicle Performance";
inline constexpr const char* kMatchResultsCaption = "Modifications Required to Match your Performance";
inline constexpr const char* kMatchTip =
    "Tip:  If you are not sure of 'Finish Engine RPM' or do not want tire diameter changed, just leave it "
    "blank "
    "or set it to 0.  The program will not adjust tire growth or diameter to match this RPM.";
inline constexpr const char* kBeginnerHelpTitle = "Beginner Level Help";
std::string matchBeginnerHelpText();
base::Prompt clearEntriesQuestion();
// Clear Entries answered Yes: quarter mile, no gear and no "Know Another RPM?" chosen, every number empty.
void clearMatchEntries(spec::SpecTable& specs);

// The OK command's check: the message for the first required entry missing, or nothing. Captions come from
// the help file (empty: the built-in ones).
std::optional<std::string> missingEntryText(const MatchEntries& e, bool stallEnabled,
                                            const std::vector<std::string>& captions = {});

// The match menu's help file (help7.txt): names and limits of the entries.
spec::ScreenMetadata readMatchMetadata(const std::filesystem::path& programFolder);

// Targets no vehicle can reach: the first entry outside the limits the help file gives it (a 60 ft of
// 867 s, 5000 MPH), as the refusal to show, or nothing. Unknown RPMs (0) are not checked, nor entries the
// vehicle does not use (the stall of a clutch car, an other RPM not chosen).
std::optional<std::string> entryOutsideLimitsText(const MatchEntries& e, bool stallEnabled,
                                                  const spec::ScreenMetadata& meta);

// Results screen.
enum class Shade { Black, Blue, Red };
// By how far an obtained figure is from the specified one: above 10 % red, above 3 % blue.
Shade shadeFor(double obtained, double specified);

struct ResultCell {
    std::string text;
    Shade shade = Shade::Black;
};
struct MatchResultsView {
    std::vector<std::string> topColumns; // "Conv Stall" (converter cars), "60 ft", "MPH", "RPM", "Gr" [, ...]
    std::vector<ResultCell> specifiedRow;           // "Specified Vehicle Perf"
    std::vector<ResultCell> obtainedRow;            // "Perf Obtained from New Specs"
    std::vector<std::vector<std::string>> specRows; // Spec Name, Old, New
    std::string note;
};
inline constexpr const char* kSpecifiedRowCaption = "Specified Vehicle Perf";
inline constexpr const char* kObtainedRowCaption = "Perf Obtained from New Specs";

// Over the time slip of the new specs run with the vehicle's own race length and shift RPMs, and in place of
// it when that run was not made.
inline constexpr const char* kOwnRaceHeading = "With the vehicle's own race length and shift RPMs:";
inline constexpr const char* kOwnRaceNotRun =
    "The run with the vehicle's own race length and shift RPMs was not made.";

// The gear note: "RPM would be within 4% if run finished in Gear 3."
std::string gearNote(double rpmError, int enteredGear);
std::string constructionName(int type);
MatchResultsView matchResultsView(const MatchReport& report);

} // namespace lw::predict
