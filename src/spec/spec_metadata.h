// Per-screen spec metadata from the delivered help files: name, help tag and limits of every spec a menu
// screen edits. A missing or short file leaves the missing entries empty with both limits 0.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::spec {

class ManualPages;

struct SpecMeta {
    std::string name;
    std::string helpTag;
    std::string maximumText; // raw text of the maximum, kept because the integer marker is tested on it
    float maximum = 0.0f;
    float minimum = 0.0f;
    bool integer = false; // maximum text contains ".001": entries are rounded to whole numbers
};

// The screens whose metadata comes from one help file each.
enum class HelpScreen {
    GeneralEngine,
    EngineDetails,
    Transmission,
    CentrifugalClutch,
    Vehicle,
    WheelsTires,
    Driving
};

struct HelpFileLayout {
    HelpScreen screen;
    std::string_view fileName; // under \LWPHelp\ of the program folder
    int menu;
    int firstSpec;
    int lastSpec;
};

const HelpFileLayout& helpLayout(HelpScreen screen);
const std::vector<HelpFileLayout>& helpLayouts();
// The help file that holds spec s of menu m; nullptr when no screen of menus 1 to 5 shows it.
const HelpFileLayout* helpLayoutFor(int menu, int spec);

// Whether the record of this spec starts with a name line; the second-column entries of Engine Details and
// the fixed-caption rows of the centrifugal clutch screen have none.
bool hasNameLine(HelpScreen screen, int spec);

class ScreenMetadata {
public:
    ScreenMetadata() = default;
    explicit ScreenMetadata(const HelpFileLayout& layout) : m_layout(&layout) {
        m_specs.resize(static_cast<size_t>(layout.lastSpec - layout.firstSpec + 1));
    }

    const HelpFileLayout* layout() const { return m_layout; }
    // Entry of spec s (numbered within the menu); an empty entry for a spec outside the screen.
    const SpecMeta& at(int spec) const;
    SpecMeta* find(int spec);
    bool contains(int spec) const;
    // False when the help file could not be read at all.
    bool fileRead() const { return m_fileRead; }
    void setFileRead(bool read) { m_fileRead = read; }
    // Records complete in the file (a short file leaves the later ones empty).
    int recordsRead() const { return m_recordsRead; }
    void setRecordsRead(int n) { m_recordsRead = n; }
    // Turns every help tag's manual reference into a page of the given manual (or leaves it out).
    void resolvePageRefs(const ManualPages& pages);

private:
    const HelpFileLayout* m_layout = nullptr;
    std::vector<SpecMeta> m_specs;
    bool m_fileRead = false;
    int m_recordsRead = 0;
};

// Parses the lines of a help file laid out for the given screen.
ScreenMetadata parseHelpFile(const std::vector<std::string>& lines, const HelpFileLayout& layout);

std::filesystem::path helpFilePath(const std::filesystem::path& programFolder, HelpScreen screen);

// Reads one screen's metadata with the manual references of its tags resolved against the program folder's
// manual; re-read on every activation, so no caching here.
ScreenMetadata readScreenMetadata(const std::filesystem::path& programFolder, HelpScreen screen);

// The conditions menu's help file (help6.txt, specs 0 to 25), in the common record layout, and its metadata
// with page references resolved.
const HelpFileLayout& conditionsHelpLayout();
ScreenMetadata readConditionsMetadata(const std::filesystem::path& programFolder);

// The name a message or listing uses for spec s of menu m: the help file's name, or for the records without a
// name line the caption the screen shows for that row. Empty when none.
std::string specName(const std::filesystem::path& programFolder, int menu, int spec);

// The same, from metadata already read (the screen's own metadata).
std::string displayName(const ScreenMetadata& meta, int spec);

// specName() for many cells at once (a listing of a whole vehicle): each help file is read once.
class SpecNames {
public:
    explicit SpecNames(std::filesystem::path programFolder) : m_folder(std::move(programFolder)) {}
    std::string operator()(int menu, int spec);

private:
    std::filesystem::path m_folder;
    std::vector<std::pair<HelpScreen, ScreenMetadata>> m_read;
};

} // namespace lw::spec
