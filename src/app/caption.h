// The main window's caption and the names of the results channels shown by the results grid and graphs.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lw::app {

struct Session;

inline constexpr std::string_view kProgramTitle = " Launchwise Pro v2.0   Korvane";

// The title (its first 20 characters when the display name is longer than 30), three blanks, and the
// display name in brackets.
std::string captionText(std::string_view displayName);

// The caption of the session's current vehicle; a display name that still holds a backslash is first
// recomputed from the current vehicle path.
std::string refreshCaption(Session& session);

inline constexpr int kChannelCount = 21;
inline constexpr int kChannelNameColumn = 18;

struct ChannelName {
    std::string_view shortName;
    std::string_view description;
};

// Channel 1..21; an empty name outside that range.
ChannelName channelName(int channel);
// The stored text: the short name padded with blanks to the description's column, then the description.
std::string channelText(int channel);
// Index 0 is unused, so index i is channel i.
std::array<std::string, kChannelCount + 1> channelTexts();

} // namespace lw::app
