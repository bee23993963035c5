// Vehicle files of three older program generations: recognised when a file lacks the current magic line,
// converted into the current layout, or rejected.
//
// The two DOS generations kept their values at fixed lines; the maps below are ours (those layouts were
// never written down): each keeps a value where the later layouts keep it, and a value the old file does
// not have stays empty for the racer to fill in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::files {

enum class OlderFormat { None = 0, DosPro11 = 1, Std30 = 2, DosStd22 = 3 };

// The tag a preview shows after the heading: " (Std v3.0)", " (DOS Pro v1.1)", " (DOS Std v2.2)", or
// " (unknown)" for anything else.
std::string_view olderFormatTag(OlderFormat code);

// The format line 1 (and, for the empty line 1 of DOS Std v2.2, its section marks) names; None when the
// file is of no older format either. lines are the file's lines without their ends, line 1 first.
OlderFormat recogniseOlderFormat(const std::vector<std::string>& lines);

// The question a DOS file leaves: it stores no engine size.
struct CubicInchQuestion {
    char versionDigit = '1'; // "1" for DOS Pro v1.1, "2" for DOS Std v2.2
    double peakTorque = 0;   // ft lbs, the figure the answer is checked against and the estimate made from
};

struct OlderVehicle {
    OlderFormat code = OlderFormat::None;
    spec::SpecTable cells;
    spec::PowerCurveTable curve;
    std::string vehicleComment; // CR LF after every line
    std::string engineComment;
    std::optional<CubicInchQuestion> cubicInches;
    // Barometer, temperature, dew point and elevation the DOS Pro v1.1 curve was measured in.
    std::optional<std::array<std::string, 4>> storedWeather;
};

// The converted vehicle, or nothing when the file is of no older format.
std::optional<OlderVehicle> convertOlderFormat(const std::vector<std::string>& lines);

// "Engine Cubic Inches": the prompt and what an answer gives. An answer between a tenth of the peak
// torque and the peak torque is taken; anything else, Cancel included, gives the estimate 0.9 x torque,
// at most 650. Formatted as the Engine menu keeps it.
std::string cubicInchQuestionText(const CubicInchQuestion& q);
inline constexpr std::string_view kCubicInchTitle = "Engine Cubic Inches";
std::string cubicInchesFromAnswer(const CubicInchQuestion& q, std::string_view answer);

} // namespace lw::files
