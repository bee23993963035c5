/*
 * Supports the performance-match menu: which fields are enabled, clearing and checking entries,
 * reading its help-file limits, and laying out the results. missingEntryText and
 * entryOutsideLimitsText each report only the first problem found, and are checked before a match
 * starts. matchResultsView turns a MatchReport into parallel specified and obtained rows, shaded
 * by relative error, plus old-versus-new spec rows.
 */
#include "predict/match_forms.h"

#include <algorithm>
#include <cmath>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"
#include "spec/manual_pages.h"

namespace lw::predict {

namespace {

using base::fmt;

// Zero is shown as a blank cell.
std::string numberText(double x) {
    return x == 0 ? std::string() : base::plain(x);
}

} // namespace

// gearIndex is 0-based. Details are enabled only with a converter, in gears 2 to 6, with a
// positive ratio and no lock-up in that gear. otherKind 1 and 2 name driveshaft and axle RPM; any
// other kind gets the finish-line caption.
MatchFieldState matchFieldState(const spec::SpecTable& specs, int gearIndex, int otherKind) {
    MatchFieldState f;
    f.converter = spec::converterForRun(specs);
    f.stallEnabled = f.converter;
    const int gear = gearIndex + 1;
    f.moreDetailsEnabled = f.converter && gear >= 2 && gear <= 6 && specs.value(spec::gearRatio(gear)) > 0 &&
                           specs.value(spec::lockUpGear(gear)) == 0;
    f.otherRpmEnabled = f.moreDetailsEnabled && otherKind >= 1;
    f.otherRpmCaption = otherKind == 1   ? "Finish Driveshaft RPM"
                        : otherKind == 2 ? "Finish Axle RPM"
                                         : "Finish Line RPM";
    return f;
}

// Counts consecutive positive ratios from gear 1, up to 6. For example, gears 1 to 3 set and gear
// 4 at 0 give 3. The result is never below 1.
int finishGearChoices(const spec::SpecTable& specs) {
    int gears = 0;
    while (gears < 6 && specs.value(spec::gearRatio(gears + 1)) > 0)
        ++gears;
    return std::max(gears, 1);
}

std::string matchBeginnerHelpText() {
    return std::string(
               "Entries in this menu are left over from the last time this menu was used and may not be "
               "related to the current vehicle specs in the other menus.") +
           base::kCr + base::kCr + "Click on the Clear Entries button to clear out these entires.";
}

base::Prompt clearEntriesQuestion() {
    return base::Prompt{"Clear Out Entries", "Do you want clear out all data entries in this menu?",
                        base::Buttons::YesNo, base::Icon::Warning, 2};
}

// Gear and other-RPM kind are reset to -1, the race length to 0, and the rest to blanks.
void clearMatchEntries(spec::SpecTable& specs) {
    specs.set(spec::kMatchRaceLength, "0");
    specs.set(spec::kMatchFinishGear, "-1");
    specs.set(spec::kMatchOtherRpmKind, "-1");
    for (spec::CellRef c : {spec::kMatchStallRpm, spec::kMatchSixtyFt, spec::kMatchFinishMph,
                            spec::kMatchFinishRpm, spec::kMatchOtherRpm})
        specs.set(c, "");
}

// Checked in this order, so only the first missing entry is reported. Captions are indexed by spec
// number, with the fallback used when a caption is absent or empty. Finish RPM is not required.
std::optional<std::string> missingEntryText(const MatchEntries& e, bool stallEnabled,
                                            const std::vector<std::string>& captions) {
    auto caption = [&captions](int spec, const char* fallback) {
        const auto i = static_cast<size_t>(spec);
        return i < captions.size() && !captions[i].empty() ? captions[i] : std::string(fallback);
    };
    const std::string tail = " must be specified before performance can be matched.";
    if (stallEnabled && e.stallRpm == 0) return caption(1, "Stall RPM at Launch") + tail;
    if (e.sixtyFtS == 0) return caption(2, "60 Foot Time, sec") + tail;
    if (e.finishMph == 0) return caption(3, "Finish MPH") + tail;
    if (e.finishGear == 0) return caption(5, "Finish Trans Gear #") + tail;
    return std::nullopt;
}

spec::ScreenMetadata readMatchMetadata(const std::filesystem::path& folder) {
    // The Match menu's help file has the common record layout of the spec-menu help files.
    static const spec::HelpFileLayout kLayout{spec::HelpScreen::Driving, "help7.txt", spec::kMenuMatch, 0, 7};
    const auto lines = base::readLines(base::resolve(folder, "\\LWPHelp\\help7.txt"));
    if (!lines) return spec::ScreenMetadata(kLayout);
    spec::ScreenMetadata meta = spec::parseHelpFile(*lines, kLayout);
    meta.resolvePageRefs(spec::readManualPages(folder));
    return meta;
}

// Nothing is checked unless the help file was read. Zero entries and specs with both limits 0 are
// skipped. Stall counts only when enabled, and other RPM only for a kind above 0. A non-finite
// value fails.
std::optional<std::string> entryOutsideLimitsText(const MatchEntries& e, bool stallEnabled,
                                                  const spec::ScreenMetadata& meta) {
    if (!meta.fileRead()) return std::nullopt;
    const std::pair<int, double> entries[] = {{1, stallEnabled ? e.stallRpm : 0},
                                              {2, e.sixtyFtS},
                                              {3, e.finishMph},
                                              {4, e.finishRpm},
                                              {7, e.otherRpmKind > 0 ? e.otherRpm : 0}};
    for (const auto& [spec, value] : entries) {
        const spec::SpecMeta& m = meta.at(spec);
        if (value == 0 || (m.minimum == 0 && m.maximum == 0)) continue;
        if (value >= m.minimum && value <= m.maximum && std::isfinite(value)) continue;
        const std::string maxText =
            m.integer ? base::str(base::Int(static_cast<double>(m.maximum))) : base::str(m.maximum);
        return spec::displayName(meta, spec) + " = " + base::plain(value) + ".  Value must be between " +
               base::str(m.minimum) + " and " + maxText +
               " .  No vehicle can be matched to that: the match was not started.";
    }
    return std::nullopt;
}

// Relative error against the entry. For example, specified 10.00 and obtained 10.50 give 0.05,
// which is Blue, while 11.2 gives 0.12, which is Red. A zero entry has nothing to compare and
// stays Black.
Shade shadeFor(double obtained, double specified) {
    if (specified == 0) return Shade::Black;
    const double d = std::abs(1 - obtained / specified);
    if (d > 0.1) return Shade::Red;
    if (d > 0.03) return Shade::Blue;
    return Shade::Black;
}

// rpmError is a fraction: 0.042 shows as "4".
std::string gearNote(double rpmError, int enteredGear) {
    return "RPM would be within " + fmt(100 * std::abs(rpmError), "##0") + "% if run finished in Gear " +
           std::to_string(enteredGear) + ".";
}

std::string constructionName(int type) {
    switch (type) {
    case 0:
        return "Bias Ply";
    case 1:
        return "Radial";
    case 2:
        return "Perf Radial";
    case 3:
        return "Race";
    default:
        return "Drag Slick";
    }
}

MatchResultsView matchResultsView(const MatchReport& r) {
    MatchResultsView v;
    const MatchEntries& in = r.entered;
    // Each top column pushes one specified and one obtained cell, keeping the three rows aligned.
    if (r.converter) {
        v.topColumns.push_back("Conv Stall");
        v.specifiedRow.push_back({numberText(in.stallRpm)});
        v.obtainedRow.push_back({fmt(r.launchRpm, "######"), shadeFor(r.launchRpm, in.stallRpm)});
    }
    v.topColumns.insert(v.topColumns.end(), {"60 ft", "MPH", "RPM", "Gr"});
    v.specifiedRow.push_back({base::plain(in.sixtyFtS)});
    v.specifiedRow.push_back({base::plain(in.finishMph)});
    v.specifiedRow.push_back({base::plain(in.finishRpm)});
    v.specifiedRow.push_back({std::to_string(in.finishGear)});
    v.obtainedRow.push_back(
        {fmt(r.sixtyFtS, r.extraDecimals ? "####.000" : "####.00"), shadeFor(r.sixtyFtS, in.sixtyFtS)});
    v.obtainedRow.push_back({fmt(r.mph, "####.0"), shadeFor(r.mph, in.finishMph)});
    v.obtainedRow.push_back({fmt(r.finishRpm, "######"), shadeFor(r.finishRpm, in.finishRpm)});
    // A different finish gear is shaded red and adds the gear note after the report's own note.
    const bool otherGear = r.finishGear != in.finishGear;
    v.obtainedRow.push_back(
        {fmt(static_cast<double>(r.finishGear), "#"), otherGear ? Shade::Red : Shade::Black});
    if (r.otherRpmKnown) {
        v.topColumns.push_back(in.otherRpmKind == 1 ? "DsRPM" : "AxRPM");
        v.specifiedRow.push_back({numberText(in.otherRpm)});
        v.obtainedRow.push_back({fmt(r.otherRpm, "######")});
    }

    const std::string full = r.engineMode == EngineMode::FullCurve ? " (full curve)" : "";
    if (r.engineMode != EngineMode::PeakHpOnly)
        v.specRows.push_back(
            {"Engine Pk Tq" + full, fmt(r.oldPeakTorque, "#####.0"), fmt(r.newPeakTorque, "#####.0")});
    v.specRows.push_back({"Engine Pk HP" + full, fmt(r.oldPeakHp, "#####.0"), fmt(r.newPeakHp, "#####.0")});
    v.specRows.push_back(
        {"Eng Pk HP RPM" + full, fmt(r.oldRpmAtPeakHp, "####0"), fmt(r.newRpmAtPeakHp, "#####0")});
    if (r.converter) {
        v.specRows.push_back({"Converter Capacity", r.oldCapacity, r.newCapacity});
    } else {
        // Launch device 1 shows as User Specs and 5 as Example; anything else is Estimate. The new
        // side becomes Estimate when the match switched the clutch.
        const double device = base::val(r.oldLaunchDevice);
        const std::string old = device == 1 ? "User Specs" : device == 5 ? "Example" : "Estimate";
        v.specRows.push_back({"Clutch Specs", old, r.clutchSwitched ? "Estimate" : old});
    }
    if (r.otherRpmKnown) v.specRows.push_back({"Converter Slip Factor", r.oldSlip, r.newSlip});
    v.specRows.push_back(
        {r.frontDrive ? "Front Tire Diameter" : "Rear Tire Diameter", r.oldDiameter, r.newDiameter});
    v.specRows.push_back({"Tire Traction Factor", r.oldTraction, r.newTraction});
    v.specRows.push_back(
        {"Tire Construction Type", constructionName(r.oldConstruction), constructionName(r.newConstruction)});
    if (r.dragSlick) v.specRows.push_back({"Tire Growth", r.oldGrowth, r.newGrowth});

    v.note = r.note;
    if (otherGear) v.note += gearNote(r.rpmError, in.finishGear);
    return v;
}

} // namespace lw::predict
