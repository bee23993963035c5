/*
 * Reads each spec screen's help file into per-spec metadata: a name, a help tag, a minimum, a
 * maximum and whether the spec is an integer. kLayouts ties each screen to its file, menu and spec
 * range. parseHelpFile walks that range record by record, and readScreenMetadata adds the
 * resolution of manual page references in the help tags. displayName builds the names the screens
 * show, deriving those of specs whose records carry no name line, and SpecNames caches the screens
 * it has read so each file is read once.
 */
#include "spec/spec_metadata.h"

#include <array>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/manual_pages.h"
#include "spec/spec_table.h"

namespace lw::spec {

namespace {

// Each entry holds the screen, file name, menu, and first and last spec. helpLayoutFor takes the
// first entry whose menu and range contain a spec, so engine specs 7 to 14 have no layout.
const std::vector<HelpFileLayout> kLayouts{
    {HelpScreen::GeneralEngine, "help1.txt", kMenuEngine, 0, 6},
    {HelpScreen::EngineDetails, "help1b.txt", kMenuEngine, 15, 37},
    {HelpScreen::Transmission, "help2.txt", kMenuTransmission, 0, 23},
    {HelpScreen::CentrifugalClutch, "help2b.txt", kMenuTransmission, 30, 64},
    {HelpScreen::Vehicle, "help3.txt", kMenuVehicle, 0, 17},
    {HelpScreen::WheelsTires, "help4.txt", kMenuTires, 0, 9},
    {HelpScreen::Driving, "help5.txt", kMenuDriving, 0, 24},
};

// Row captions the centrifugal clutch screen shows for set-up 1 instead of help-file names.
std::string_view clutchRowCaption(int spec) {
    static constexpr std::array<std::string_view, 8> kCaptions{
        "Number of Arms",      "Counter Weight, gms", "Ring Height, inches", "Number of Arms",
        "RPM Producing Force", "Force, Arms Only",    "Force, with Weight",  "Weight Added, gms"};
    // Captions exist only for specs 35 to 42; any other spec gets an empty view.
    if (spec < 35 || spec > 42) return {};
    return kCaptions[static_cast<size_t>(spec - 35)];
}

// Returned by at() for specs outside the screen, so callers always get a reference.
const SpecMeta& emptyMeta() {
    static const SpecMeta kEmpty;
    return kEmpty;
}

} // namespace

const std::vector<HelpFileLayout>& helpLayouts() {
    return kLayouts;
}

const HelpFileLayout& helpLayout(HelpScreen screen) {
    for (const auto& l : kLayouts)
        if (l.screen == screen) return l;
    // An unlisted screen falls back to the first layout.
    return kLayouts.front();
}

const HelpFileLayout* helpLayoutFor(int menu, int spec) {
    for (const auto& l : kLayouts)
        if (l.menu == menu && spec >= l.firstSpec && spec <= l.lastSpec) return &l;
    return nullptr;
}

bool hasNameLine(HelpScreen screen, int spec) {
    switch (screen) {
    case HelpScreen::EngineDetails:
        // The records of these specs carry no name line, and displayName derives their names
        // instead.
        return !((spec >= 24 && spec <= 26) || (spec >= 35 && spec <= 37));
    case HelpScreen::CentrifugalClutch:
        return spec >= 30 && spec <= 34;
    default:
        return true;
    }
}

const SpecMeta& ScreenMetadata::at(int spec) const {
    // Outside the layout's range, or with no layout, at() returns the shared empty record and
    // find() returns null.
    if (!contains(spec)) return emptyMeta();
    return m_specs[static_cast<size_t>(spec - m_layout->firstSpec)];
}

SpecMeta* ScreenMetadata::find(int spec) {
    if (!contains(spec)) return nullptr;
    return &m_specs[static_cast<size_t>(spec - m_layout->firstSpec)];
}

void ScreenMetadata::resolvePageRefs(const ManualPages& pages) {
    for (auto& m : m_specs)
        m.helpTag = spec::resolvePageRefs(m.helpTag, pages);
}

bool ScreenMetadata::contains(int spec) const {
    return m_layout && spec >= m_layout->firstSpec && spec <= m_layout->lastSpec;
}

ScreenMetadata parseHelpFile(const std::vector<std::string>& lines, const HelpFileLayout& layout) {
    ScreenMetadata meta(layout);
    meta.setFileRead(true);
    base::FreeFormatReader in(lines);
    int complete = 0;
    for (int s = layout.firstSpec; s <= layout.lastSpec; ++s) {
        SpecMeta& m = *meta.find(s);
        // A record is an optional name line, a help tag line, then the maximum and minimum fields.
        // A file that ends mid-record stops the read, and only complete records are counted, so
        // recordsRead can fall short of the range. find() cannot be null here because s stays
        // inside the layout.
        if (hasNameLine(layout.screen, s) && !in.nextLine(m.name)) break;
        if (!in.nextLine(m.helpTag)) break;
        std::string maxText;
        if (!in.nextField(maxText)) break;
        m.maximumText = maxText;
        m.maximum = static_cast<float>(base::val(maxText));
        // Tested on the text: as a single the marker itself does not survive (30000.001 reads 30000.002).
        m.integer = maxText.find(".001") != std::string::npos;
        std::string minText;
        if (!in.nextField(minText)) break;
        m.minimum = static_cast<float>(base::val(minText));
        ++complete;
    }
    meta.setRecordsRead(complete);
    return meta;
}

std::filesystem::path helpFilePath(const std::filesystem::path& programFolder, HelpScreen screen) {
    return base::resolve(programFolder, "\\LWPHelp\\" + std::string(helpLayout(screen).fileName));
}

ScreenMetadata readScreenMetadata(const std::filesystem::path& programFolder, HelpScreen screen) {
    const HelpFileLayout& layout = helpLayout(screen);
    auto lines = base::readLines(helpFilePath(programFolder, screen));
    // When the file cannot be read, the result has the layout but no records, and the manual pages
    // are not read.
    if (!lines) return ScreenMetadata(layout);
    ScreenMetadata meta = parseHelpFile(*lines, layout);
    meta.resolvePageRefs(readManualPages(programFolder));
    return meta;
}

const HelpFileLayout& conditionsHelpLayout() {
    // Not one of the spec-menu screens above: its file has their record layout and every record its name.
    static const HelpFileLayout kLayout{HelpScreen::Driving, "help6.txt", kMenuConditions, 0, 25};
    return kLayout;
}

ScreenMetadata readConditionsMetadata(const std::filesystem::path& programFolder) {
    const auto lines = base::readLines(base::resolve(programFolder, "\\LWPHelp\\help6.txt"));
    if (!lines) return ScreenMetadata(conditionsHelpLayout());
    ScreenMetadata meta = parseHelpFile(*lines, conditionsHelpLayout());
    meta.resolvePageRefs(readManualPages(programFolder));
    return meta;
}

std::string displayName(const ScreenMetadata& meta, int spec) {
    const HelpFileLayout* layout = meta.layout();
    if (!layout || !meta.contains(spec)) return {};
    switch (layout->screen) {
    case HelpScreen::EngineDetails:
        // The second column shares the row names of the first.
        if (spec >= 24 && spec <= 26) return "2nd Stop " + meta.at(spec - 3).name;
        if (spec >= 35 && spec <= 37) return meta.at(spec - 3).name + " HP Rating";
        break;
    case HelpScreen::CentrifugalClutch:
        // Set-ups 2 and 3 are named by the same row of set-up 1.
        if (spec >= 43 && spec <= 51) return displayName(meta, spec - 9);
        if (spec >= 52 && spec <= 60) return displayName(meta, spec - 18);
        if (spec >= 35 && spec <= 42) return std::string(clutchRowCaption(spec));
        if (spec == 61) return "Clutch to Use";
        break;
    default:
        break;
    }
    return meta.at(spec).name;
}

// Reads and parses the help file again on every call, whereas SpecNames keeps the screens it has
// already read.
std::string specName(const std::filesystem::path& programFolder, int menu, int spec) {
    const HelpFileLayout* layout = helpLayoutFor(menu, spec);
    if (!layout) return {};
    return displayName(readScreenMetadata(programFolder, layout->screen), spec);
}

std::string SpecNames::operator()(int menu, int spec) {
    const HelpFileLayout* layout = helpLayoutFor(menu, spec);
    if (!layout) return {};
    // A linear search over the screens read so far. A screen whose file could not be read is
    // cached as well, so it is not retried.
    for (const auto& [screen, meta] : m_read)
        if (screen == layout->screen) return displayName(meta, spec);
    m_read.emplace_back(layout->screen, readScreenMetadata(m_folder, layout->screen));
    return displayName(m_read.back().second, spec);
}

} // namespace lw::spec
