// The 21 channels of a run's graph table: their list texts (short name and description) and the series
// name a graph gives each.
#pragma once

#include <array>
#include <string>

namespace lw::results {

inline constexpr int kGraphChannels = 21; // channel c is column c of the graph table; column 0 is time
inline constexpr int kChannelEngineRpm = 1;
inline constexpr int kChannelFeet = 3;

// List text of channel c (1..21); empty outside.
const std::string& channelListText(int channel);
// Series name: the list text's first 12 characters, trimmed.
std::string channelName(int channel);

} // namespace lw::results
