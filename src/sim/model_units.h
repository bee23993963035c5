// Unit constants the car's physics share, as the model writes them (gravity rounded to 32.2 ft/s^2).
#pragma once

namespace lw::sim {

inline constexpr double kG = 32.2;            // ft/s^2
inline constexpr double kRpmToRadS = 0.10472; // rad/s per RPM

} // namespace lw::sim
