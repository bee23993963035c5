// The graph set-up on the calculator form: the description the choices give, the enabling, the set-up Make
// Graph takes, and the refusal of a graph with nothing to draw.
#include <gtest/gtest.h>

#include "calc/graph_setup.h"
#include "results/graph_channels.h"
#include "support/test_support.h"

namespace lw::calc {
namespace {

using test::ScriptedPrompter;

// Both histogram descriptions end with this text, so the cases below differ only in their opening
// words: "the number of seconds" for the seconds types, and "the percent (%)" for the percent
// types.
const std::string kHistogramTail =
    " spent at various engine RPMs.  This is useful for building engines, as you want to produce the most HP "
    "at the RPMs where the engine spends the most time.";

// Opens calculator 10, not for the rear. With delivered false it gets an empty CalcDefinition
// instead of the one read from the delivered data, which the last test uses to show that the lists
// are built without it.
CalcForm openGraphSetup(const CalcEnvironment& env, ScriptedPrompter& p, bool delivered = true) {
    const CalcDefinition def = delivered ? readCalcDefinition(test::deliveredData(), 10) : CalcDefinition{};
    return openCalculator(10, false, def, env, p);
}

// Gathers the 1-based channel numbers whose flag is set, from 1 up to kGraphChannels inclusive.
// Index 0 is never looked at, so a channel number is one more than its list 3 item index: item 1
// (MPH) is channel 2. Flags at 2 and 4 give {2, 4}.
std::vector<int> channelsOf(const results::GraphSetup& s) {
    std::vector<int> out;
    for (int c = 1; c <= results::kGraphChannels; ++c)
        if (s.channels[static_cast<size_t>(c)]) out.push_back(c);
    return out;
}

TEST(GraphSetupForm, DescriptionFollowsTheChoices) {
    struct Case {
        const char* what;
        std::string type;  // list 1 item index
        std::string marks; // list 3 item indices
        std::string description;
        bool channelsEnabled;
    };
    const std::string rpm = "Eng RPM: Engine RPM", mph = "MPH: Vehicle Speed";
    // Types 1, 3, 4 and 6 replace the description with the histogram text and disable lists 2 and
    // 3, whatever is marked. In the six-mark case, items 0, 1, 3 and 4 are described in list
    // order, and 5 and 20 are dropped past the fourth.
    const Case cases[] = {
        {"two channels", "0", "0,1", "Data Types to Graph (4 max):\r\r" + rpm + "\r" + mph, true},
        {"only the first four of six, in list order", "0", "20,5,0,1,3,4",
         "Data Types to Graph (4 max):\r\r" + rpm + "\r" + mph + "\rAccel Gs: Acceleration in Gs" +
             "\rEngine HP: HP Avail at Engine Flywheel",
         true},
        {"none marked", "0", "", "Data Types to Graph (4 max):\r", true},
        {"seconds per 100 RPM", "1", "0",
         "Engine RPM Histogram: the number of seconds during the run" + kHistogramTail, false},
        {"seconds per 500 RPM", "3", "0,1",
         "Engine RPM Histogram: the number of seconds during the run" + kHistogramTail, false},
        {"percent per 100 RPM", "4", "0", "Engine RPM Histogram: the percent (%) of the run" + kHistogramTail,
         false},
        {"percent per 500 RPM", "6", "", "Engine RPM Histogram: the percent (%) of the run" + kHistogramTail,
         false},
    };
    const CalcEnvironment env{};
    for (const auto& c : cases) {
        ScriptedPrompter p;
        CalcForm f = openGraphSetup(env, p);
        // The marks are set before the type, so the histogram cases show that the type overrides a
        // description already built from the marks. A false return from setInput means the entry
        // was accepted.
        ASSERT_FALSE(setInput(f, 3, c.marks, env, p)) << c.what;
        ASSERT_FALSE(setInput(f, 1, c.type, env, p)) << c.what;
        EXPECT_EQ(f.description, c.description) << c.what;
        EXPECT_EQ(f.in(2).enabled, c.channelsEnabled) << c.what;
        EXPECT_EQ(f.in(3).enabled, c.channelsEnabled) << c.what;
        // None of these choices raises any question.
        EXPECT_TRUE(p.asked().empty()) << c.what;
    }
}

TEST(GraphSetupForm, StartsFromTheCurrentSetUpAndMakeGraphTakesTheChoices) {
    const CalcEnvironment env{};
    ScriptedPrompter p;
    CalcForm f = openGraphSetup(env, p);
    EXPECT_EQ(f.caption, "Graph Set Up");
    // This form shows no result line; its product is the set-up that chosenGraphSetup returns.
    EXPECT_FALSE(f.results.front().visible);
    ASSERT_TRUE(f.in(3).multi);
    ASSERT_EQ(f.in(3).items.size(), 21u);

    // Type 5, axis 1 and channels 4 and 21 (list items 3 and 20). multipleTests is false, a
    // setting the form has no control for, so it can only come back from current.
    results::GraphSetup current = results::defaultGraphSetup();
    current.type = 5;
    current.xAxis = 1;
    current.channels.fill(false);
    current.channels[4] = current.channels[21] = true;
    current.multipleTests = false;
    // Loads the set-up into the form: the type into list 1, the x-axis into list 2, and the
    // channel flags into the marks of list 3.
    showGraphSetup(f, current);
    EXPECT_EQ(f.in(1).selected, 5);
    EXPECT_EQ(f.in(2).selected, 1);
    // With type 5 the channel list is disabled, as it is for the histogram types in the table
    // above.
    EXPECT_FALSE(f.in(3).enabled);
    // Unchanged, Make Graph gives back what it started from, the settings it does not show included.
    auto same = chosenGraphSetup(f, current);
    ASSERT_TRUE(std::holds_alternative<results::GraphSetup>(same));
    EXPECT_EQ(std::get<results::GraphSetup>(same), current);

    // Type 0 enables the channel list again, so the marking below takes effect.
    ASSERT_FALSE(setInput(f, 1, "0", env, p));
    ASSERT_FALSE(setInput(f, 2, "0", env, p));
    markItem(f, 3, 1, true, env, p);   // MPH
    markItem(f, 3, 20, false, env, p); // Tire Slip
    EXPECT_EQ(f.description, "Data Types to Graph (4 max):\r\rMPH: Vehicle Speed\rAccel Gs: Acceleration in Gs");
    const auto made = chosenGraphSetup(f, current);
    ASSERT_TRUE(std::holds_alternative<results::GraphSetup>(made));
    const auto& s = std::get<results::GraphSetup>(made);
    EXPECT_EQ(s.type, 0);
    EXPECT_EQ(s.xAxis, 0);
    // Marking item 1 adds channel 2 and unmarking item 20 drops channel 21, leaving channel 4 from
    // the starting set-up: {2, 4}.
    EXPECT_EQ(channelsOf(s), (std::vector<int>{2, 4}));
    EXPECT_FALSE(s.multipleTests);
}

// The refusal holds whether or not the type disables the channel list. chosenGraphSetup then
// returns the message instead of a set-up.
TEST(GraphSetupForm, NothingMarkedIsRefusedWhateverTheType) {
    const CalcEnvironment env{};
    for (const char* type : {"0", "2", "6"}) {
        ScriptedPrompter p;
        CalcForm f = openGraphSetup(env, p);
        ASSERT_FALSE(setInput(f, 3, "", env, p));
        ASSERT_FALSE(setInput(f, 1, type, env, p));
        const auto made = chosenGraphSetup(f, results::defaultGraphSetup());
        ASSERT_TRUE(std::holds_alternative<std::string>(made)) << type;
        EXPECT_EQ(std::get<std::string>(made), "You must select at least 1 type of data to report.");
    }
}

TEST(GraphSetupForm, ChannelMarksAreCheckedAndAMissingDefinitionStillGivesTheLists) {
    const CalcEnvironment env{};
    ScriptedPrompter p;
    CalcForm f = openGraphSetup(env, p);
    // The entries are, in order: past the last item index, not a number, negative, an empty place
    // between commas, and a fraction. Every refusal message names the range 0 to 20.
    for (const char* bad : {"21", "0,x", "-1", "1,,2", "1.5"}) {
        const auto refused = setInput(f, 3, bad, env, p);
        ASSERT_TRUE(refused) << bad;
        EXPECT_NE(refused->find("from 0 to 20"), std::string::npos) << *refused;
    }
    // A refused entry keeps the marks it had (engine RPM and MPH to start with).
    EXPECT_EQ(channelsOf(std::get<results::GraphSetup>(chosenGraphSetup(f, {}))), (std::vector<int>{1, 2}));

    // Without a definition the same prompter is reused, and the form still builds 7 types, 2 axes
    // and 21 channels.
    CalcForm bare = openGraphSetup(env, p, false);
    ASSERT_EQ(bare.in(1).items.size(), 7u);
    ASSERT_EQ(bare.in(2).items.size(), 2u);
    ASSERT_EQ(bare.in(3).items.size(), 21u);
    // The text of the last item (index 20) comes from channelListText with the 1-based channel
    // number 21.
    EXPECT_EQ(bare.in(3).items[20], results::channelListText(21));
    EXPECT_EQ(bare.groupSizes, std::vector<int>{3});
    EXPECT_EQ(
        bare.description,
        "Data Types to Graph (4 max):\r\rEng RPM: Engine RPM\rMPH: Vehicle Speed");
}

} // namespace
} // namespace lw::calc
