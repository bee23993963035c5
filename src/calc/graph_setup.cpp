/*
 * Fills and reads the graph set-up form (calculator 10) and its chain form. prepareGraphSetup puts
 * the built-in lists where the definition left none, sets the description box and makes list 3
 * multi-select; showGraphSetup copies a GraphSetup's type, X axis and channel marks onto the form
 * and calls describeGraphSetup. describeGraphSetup rebuilds the description and greys lists 2 and
 * 3 for histograms. chosenGraphSetup reads the form back, with list item i standing for channel
 * i+1. prepareChainGraphSetup swaps list 1 for the chain data items and drops lists 2 and 3;
 * isChainGraphSetup knows that form only by list 1's caption.
 */
#include "calc/graph_setup.h"

#include <algorithm>

#include "base/text_number.h"
#include "results/graph_channels.h"

namespace lw::calc {

namespace {

// Index 0 is the line graph and 1..6 the histograms: describeGraphSetup reads 1..3 as seconds and
// 4..6 as percent, and chosenGraphSetup caps the type at 6.
const char* const kTypeItems[] = {
    "Line Graph of Data vs Time or Distance",     "Engine RPM Histogram, seconds per 100 RPM",
    "Engine RPM Histogram, seconds per 250 RPM",  "Engine RPM Histogram, seconds per 500 RPM",
    "Engine RPM Histogram, % of run per 100 RPM", "Engine RPM Histogram, % of run per 250 RPM",
    "Engine RPM Histogram, % of run per 500 RPM"};

// A list that already exists with items is kept as it is, so a list from the definition file wins
// over the built-in one; otherwise the whole input is reset to CalcInput defaults before the
// caption and items are set.
void fillList(CalcInput& in, const std::string& caption, std::vector<std::string> items) {
    if (in.exists && in.list && !in.items.empty()) return;
    in = CalcInput{};
    in.exists = true;
    in.list = true;
    in.caption = caption;
    in.items = std::move(items);
}

// No selection (-1) counts as type 0, the line graph.
int typeIndex(const CalcForm& f) {
    return std::max(0, f.in(kGraphTypeList).selected);
}

// A channel as the description names it: the list's short name and its meaning, which the list keeps
// apart with a run of blanks, as "Eng RPM: Engine RPM".
std::string describedChannel(const std::string& item) {
    const std::string t = base::trim(item);
    // Only a double blank splits the item, so a short name with one blank inside, such as "Eng
    // RPM", stays whole; with no double blank the trimmed item is returned unchanged.
    const size_t gap = t.find("  ");
    if (gap == std::string::npos) return t;
    return base::trim(t.substr(0, gap)) + ": " + base::trim(t.substr(gap));
}

} // namespace

void prepareGraphSetup(CalcForm& f) {
    // Counts the inputs the definition's groups put on screen. Fewer than three means input 3, the
    // channel list, has no place, so the form gets one "Graph" group of three inputs. For example,
    // groupSizes {2} gives 2 < 3 and the built-in layout.
    int shown = 0;
    for (int n : f.groupSizes)
        shown += n;
    const bool hadLists = shown >= kGraphChannelList;
    fillList(f.in(kGraphTypeList), "Graph Type", {std::begin(kTypeItems), std::end(kTypeItems)});
    fillList(f.in(kGraphAxisList), "X Axis", {"Time, sec", "Distance, ft"});
    // Items are built for channels 1..kGraphChannels, so item i stands for channel i+1;
    // showGraphSetup and chosenGraphSetup both rely on this offset.
    std::vector<std::string> channels;
    for (int c = 1; c <= results::kGraphChannels; ++c)
        channels.push_back(results::channelListText(c));
    fillList(f.in(kGraphChannelList), "Data Types to Graph", channels);
    if (!hadLists) {
        if (f.caption.empty()) f.caption = "Graph Set Up";
        f.groupCaptions = {"Graph"};
        f.groupSizes = {3};
    }
    // The box holds the channels or the histogram's explanation under its own heading: a caption that
    // repeats the heading (an older delivered definition) gives way to one that fits both.
    if (!f.hasDescription || f.descriptionCaption == kChannelsHeading) {
        f.hasDescription = true;
        f.descriptionCaption = kGraphDescriptionCaption;
        // Eight lines is the default when the definition gives no height.
        if (f.descriptionLines < 1) f.descriptionLines = 8;
    }
    // The multi flag and marks are set after fillList because a rebuilt input starts from
    // CalcInput defaults. Marks get one entry per item, all off, ready for showGraphSetup. front()
    // needs the form to have at least one result.
    CalcInput& list = f.in(kGraphChannelList);
    list.multi = true;
    list.marks.assign(list.items.size(), false);
    f.results.front().visible = false;
}

void showGraphSetup(CalcForm& f, const results::GraphSetup& s) {
    // An index that is negative or past the items becomes -1, no selection.
    auto pick = [](CalcInput& in, int index) {
        in.selected = index >= 0 && index < static_cast<int>(in.items.size()) ? index : -1;
    };
    pick(f.in(kGraphTypeList), s.type);
    // Any X axis other than 1 is shown as time (item 0).
    pick(f.in(kGraphAxisList), s.xAxis == 1 ? 1 : 0);
    CalcInput& list = f.in(kGraphChannelList);
    list.marks.assign(list.items.size(), false);
    // s.channels[0] has no list item; channel c marks item c-1, and the loop stops at whichever
    // side runs out first.
    for (size_t i = 0; i < list.items.size() && i + 1 < s.channels.size(); ++i)
        list.marks[i] = s.channels[i + 1];
    describeGraphSetup(f);
}

void describeGraphSetup(CalcForm& f) {
    // The chain form has no description box, so its text is only emptied.
    if (isChainGraphSetup(f)) {
        f.description.clear();
        return;
    }
    const int type = typeIndex(f);
    // Type 1 to 6 is a histogram; for example, type 5 is past 3 and gives "percent (%) of the
    // run".
    const bool histogram = type >= 1;
    // A histogram always counts engine RPM over the run, so the X axis and channel choices are
    // greyed out.
    f.in(kGraphAxisList).enabled = !histogram;
    f.in(kGraphChannelList).enabled = !histogram;
    if (histogram) {
        f.description = std::string("Engine RPM Histogram: the ") +
                        (type <= 3 ? "number of seconds during the run" : "percent (%) of the run") +
                        " spent at various engine RPMs.  This is useful for building engines, as you want "
                        "to produce the most HP at the RPMs where the engine spends the most time.";
        return;
    }
    // The heading is followed by "\r" twice before the first channel, leaving a blank line. Only
    // the first four marked channels are listed, even when more are marked.
    f.description = std::string(kChannelsHeading) + "\r";
    const CalcInput& list = f.in(kGraphChannelList);
    int shown = 0;
    for (size_t i = 0; i < list.marks.size() && shown < 4; ++i)
        if (list.marks[i]) {
            f.description += "\r" + describedChannel(list.items[i]);
            ++shown;
        }
}

std::variant<results::GraphSetup, std::string> chosenGraphSetup(const CalcForm& f,
                                                                const results::GraphSetup& current) {
    const CalcInput& list = f.in(kGraphChannelList);
    // An empty mark list also counts as nothing marked and returns the refusal text.
    if (std::none_of(list.marks.begin(), list.marks.end(), [](bool m) { return m; }))
        return std::string(results::kNoChannelText);
    // Starting from current keeps every GraphSetup field the form does not hold.
    results::GraphSetup s = current;
    // Types past 6 are capped at 6.
    s.type = std::min(typeIndex(f), 6);
    // Anything but item 1, including no selection, means time.
    s.xAxis = f.in(kGraphAxisList).selected == 1 ? 1 : 0;
    // Every channel is cleared first, then item i sets channel i+1, so channel 0 always ends up
    // false.
    s.channels.fill(false);
    for (size_t i = 0; i < list.marks.size() && i + 1 < s.channels.size(); ++i)
        s.channels[i + 1] = list.marks[i];
    return s;
}

void prepareChainGraphSetup(CalcForm& f, int current) {
    CalcInput& list = f.in(kGraphTypeList);
    // List 1 is rebuilt from nothing, so any item or caption from the definition is dropped;
    // current outside 0..3 leaves no selection.
    list = CalcInput{};
    list.exists = true;
    list.list = true;
    list.caption = kChainDataCaption;
    list.items.assign(std::begin(kChainDataItems), std::end(kChainDataItems));
    list.selected = current >= 0 && current < static_cast<int>(list.items.size()) ? current : -1;
    f.in(kGraphAxisList).exists = false;
    f.in(kGraphChannelList).exists = false;
    f.caption = "Chain Graph";
    // The first group caption gets "Chain" in front, for example "Graph" becomes "Chain Graph";
    // with no captions, "Graph" is used. One input per group leaves only list 1 on screen.
    const std::string group = f.groupCaptions.empty() ? std::string("Graph") : f.groupCaptions.front();
    f.groupCaptions = {"Chain " + group};
    f.groupSizes = {1};
    f.hasDescription = false;
    f.description.clear();
    f.results.front().visible = false;
}

bool isChainGraphSetup(const CalcForm& f) {
    // Matching by caption alone means any list 1 captioned "Chain Data" counts as the chain form.
    return f.in(kGraphTypeList).caption == kChainDataCaption;
}

std::variant<int, std::string> chosenChainData(const CalcForm& f) {
    const CalcInput& list = f.in(kGraphTypeList);
    // No selection or one outside the items gives the refusal text, not an index.
    if (list.selected < 0 || list.selected >= static_cast<int>(list.items.size()))
        return std::string(kNoChainDataText);
    return list.selected;
}

} // namespace lw::calc
