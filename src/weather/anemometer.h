// The anemometer on the sound-card input: its pulses found in a block of samples, and the wind speed the
// time between two of them gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lw::weather {

inline constexpr int kSampleRate = 500;      // samples a second
inline constexpr size_t kBlockSamples = 512; // about one second

// The sound-card method preference: how a pulse looks on the input.
enum class PulseMethod { Desktop = 0, Laptop = 1, LookForZero = 2 };

struct PulseMarks {
    int first = 0;  // m1, sample index; 0 = not seen
    int second = 0; // m2
};

// Samples beyond the block's end count as silence (128), so a short block is read as far as it goes.
PulseMarks findPulses(std::span<const uint8_t> samples, PulseMethod method);

// 0 with no pulse, 1 with only one (the wheel turns slower than once a block), else revolutions a minute.
double revolutions(const PulseMarks& marks);

// Wind speed in MPH for a revolutions figure: 0 up to 1 revolution, else 0.0472 MPH a revolution a
// minute, times the calibration factor when it lies between 0 and 5.
double windMph(double revolutionsFigure, double c3);

// The "Wind MPH" label: the (smoothed) speed when the wheel turned, else the figure itself.
std::string windLabel(double revolutionsFigure, double smoothedMph);

// \WindOut.txt: one line per sample, its number and its value.
std::string windOutText(std::span<const uint8_t> samples);

// A block with a pulse (a drop to 0 from a resting 255 for two samples) at each given sample: what the
// anemometer's reed switch gives the desktop method. For tests and the screenshot's fake input.
std::vector<uint8_t> pulseBlock(const std::vector<int>& pulseStarts, size_t samples = kBlockSamples);

} // namespace lw::weather
