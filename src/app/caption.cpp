/*
 * Builds the main window caption from the program title and the current vehicle's display name,
 * and holds the fixed names of the 21 results channels. channelText pads each short name to
 * kChannelNameColumn before its description, and channelTexts gathers these texts indexed by
 * channel number. refreshCaption can rewrite the session's display name before it returns the
 * caption.
 */
#include "app/caption.h"

#include "app/session.h"
#include "base/text_number.h"
#include "files/file_paths.h"

namespace lw::app {

namespace {
constexpr std::array<ChannelName, kChannelCount> kChannels{{
    {"Eng RPM", "Engine RPM"},
    {"MPH", "Vehicle Speed"},
    {"Feet", "Distance"},
    {"Accel Gs", "Acceleration in Gs"},
    {"Engine HP", "HP Avail at Engine Flywheel"},
    {"% Throttle", "% Avail HP being delivered"},
    {"% Clutch", "% Avail Clutch Tq allowed"},
    {"Clutch RPM", "Clutch Output RPM"},
    {"FrtWhl RPM", "Front Wheel RPM"},
    {"Clutch HP", "HP Lost in Clutch/Converter"},
    {"DS RPM", "Driveshaft RPM"},
    {"AeroDyn HP", "HP to Overcome Aero Drag"},
    {"TireRad", "Driving Tire Radius, inches"},
    {"% Trctv Wt", "% Veh Wt on Driving tires"},
    {"% Steer Wt", "% Veh Wt on Steering tires"},
    {"Torque Ratio", "Tq Mult Ratio of Converter"},
    {"Speed Ratio", "Cltch/Conv Speed Ratio"},
    {"C Effcy", "Cltch/Conv Efficiency"},
    {"C+Aero HP", "Cltch/Conv HP + Aero HP"},
    {"AC+C+Ar HP", "Accel+Cltch/Conv+Aero HP"},
    {"Tire Slip", "Tire Slip in %"},
}};
} // namespace

std::string captionText(std::string_view displayName) {
    std::string title(kProgramTitle);
    // Example: a 40-character name keeps 20 title characters, giving 20 + 5 + 40 + 2 = 67
    // characters in all.
    if (displayName.size() > 30) title = base::left(title, 20);
    return title + "   [ " + std::string(displayName) + " ]";
}

std::string refreshCaption(Session& session) {
    // The recomputed name is stored back in the session, so a later caption reuses it unless it
    // still holds a backslash.
    if (session.current.displayName.find('\\') != std::string::npos)
        session.current.displayName = files::displayName(session.dataRoot, session.current.vehiclePath);
    return captionText(session.current.displayName);
}

ChannelName channelName(int channel) {
    // Channels are 1-based, so channel 1 is kChannels[0]. Channel 0, 22 or a negative channel
    // yields empty views, which channelText turns into an empty string.
    if (channel < 1 || channel > kChannelCount) return {};
    return kChannels[static_cast<size_t>(channel - 1)];
}

std::string channelText(int channel) {
    ChannelName c = channelName(channel);
    if (c.shortName.empty()) return {};
    std::string s(c.shortName);
    // Example: "MPH" gets 15 blanks so that "Vehicle Speed" starts at column 18; a short name of
    // 18 characters or more would get none.
    if (s.size() < kChannelNameColumn) s.append(kChannelNameColumn - s.size(), ' ');
    return s + std::string(c.description);
}

std::array<std::string, kChannelCount + 1> channelTexts() {
    std::array<std::string, kChannelCount + 1> out;
    // Index 0 is never filled and stays an empty string.
    for (int i = 1; i <= kChannelCount; ++i)
        out[static_cast<size_t>(i)] = channelText(i);
    return out;
}

} // namespace lw::app
