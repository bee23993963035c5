/*
 * Checks the window caption and channel list texts. A display name of up to 30 characters gets the
 * full title, and a longer one drops the title's middle segment. refreshCaption rebuilds a stored
 * display name that contains a backslash from the vehicle path. Each channel line holds the short
 * name padded out to kChannelNameColumn, followed by the description.
 */
#include "app/caption.h"

#include <gtest/gtest.h>

#include "app/session.h"
#include "base/text_number.h"
#include "files/vehicle_file.h"
#include "support/test_support.h"

namespace lw::app {
namespace {

TEST(Caption, ShortensTheTitleForLongDisplayNames) {
    EXPECT_EQ(captionText("EXAMPLES\\STOCK35"), " Launchwise Pro v2.0   Korvane   [ EXAMPLES\\STOCK35 ]");
    const std::string thirty(30, 'A');
    EXPECT_EQ(captionText(thirty), " Launchwise Pro v2.0   Korvane   [ " + thirty + " ]");
    // At 31 characters the shorter title takes over. An empty name still gets the full title, with
    // empty brackets.
    const std::string thirtyOne(31, 'A');
    EXPECT_EQ(captionText(thirtyOne), " Launchwise Pro v2.0   [ " + thirtyOne + " ]");
    EXPECT_EQ(captionText(""), " Launchwise Pro v2.0   Korvane   [  ]");
}

TEST(Caption, DisplayNameWithABackslashIsRecomputedFromThePath) {
    test::TempDir dir;
    Session s;
    s.dataRoot = dir.path();
    s.current.vehiclePath = dir.path() / "LWPFiles" / "My-Cars" / "nova";
    s.current.displayName = "C:\\OLD\\NOVA";
    EXPECT_EQ(refreshCaption(s), " Launchwise Pro v2.0   Korvane   [ MY-CARS\\NOVA ]");
    EXPECT_EQ(s.current.displayName, "MY-CARS\\NOVA");
}

TEST(Caption, ChannelNamesSitInTheirColumns) {
    auto t = channelTexts();
    EXPECT_EQ(t[0], "");
    EXPECT_EQ(t[1], "Eng RPM           Engine RPM");
    EXPECT_EQ(t[16], "Torque Ratio      Tq Mult Ratio of Converter");
    EXPECT_EQ(t[21], "Tire Slip         Tire Slip in %");
    // Index 0 and anything past kChannelCount give empty text, so only 1..kChannelCount is checked
    // column by column.
    for (int i = 1; i <= kChannelCount; ++i) {
        EXPECT_EQ(t[static_cast<size_t>(i)].substr(kChannelNameColumn), channelName(i).description) << i;
        EXPECT_EQ(base::trim(t[static_cast<size_t>(i)].substr(0, kChannelNameColumn)),
                  channelName(i).shortName);
    }
    EXPECT_EQ(channelText(22), "");
}

} // namespace
} // namespace lw::app
