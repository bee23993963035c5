/*
 * Holds the fixed list texts of the 21 graph channels and derives each series name from them. Each
 * text begins with a short name, padded with blanks, followed by a description; the series name is
 * the text's first 12 characters with the blanks trimmed.
 */
#include "results/graph_channels.h"

#include "base/text_number.h"

namespace lw::results {

const std::string& channelListText(int channel) {
    // Entry 0 is an empty text that stands for any channel outside 1..21, so the table has
    // kGraphChannels + 1 entries and every call gets a valid reference.
    static const std::array<std::string, kGraphChannels + 1> kTexts{
        "",
        "Eng RPM           Engine RPM",
        "MPH                  Vehicle Speed",
        "Feet                   Distance",
        "Accel Gs            Acceleration in Gs",
        "Engine HP         HP Avail at Engine Flywheel",
        "% Throttle          % Avail HP being delivered",
        "% Clutch            % Avail Clutch Tq allowed",
        "Clutch RPM       Clutch Output RPM",
        "FrtWhl RPM       Front Wheel RPM",
        "Clutch HP          HP Lost in Clutch/Converter",
        "DS RPM            Driveshaft RPM",
        "AeroDyn HP       HP to Overcome Aero Drag",
        "TireRad              Driving Tire Radius, inches",
        "% Trctv Wt        % Veh Wt on Driving tires",
        "% Steer Wt        % Veh Wt on Steering tires",
        "Torque Ratio     Tq Mult Ratio of Converter",
        "Speed Ratio      Cltch/Conv Speed Ratio",
        "C Effcy               Cltch/Conv Efficiency",
        "C+Aero HP         Cltch/Conv HP + Aero HP",
        "AC+C+Ar HP      Accel+Cltch/Conv+Aero HP",
        "Tire Slip             Tire Slip in %",
    };
    return channel >= 1 && channel <= kGraphChannels ? kTexts[static_cast<size_t>(channel)] : kTexts[0];
}

std::string channelName(int channel) {
    // Example: channel 16 gives exactly "Torque Ratio" (12 characters), and channel 1 gives "Eng
    // RPM"; a short name longer than 12 characters would be cut here.
    return base::trim(base::left(channelListText(channel), 12));
}

} // namespace lw::results
