/*
 * Finds up to two pulse positions in a block of sound-card samples by one of three methods. It
 * turns their spacing into revolutions a minute and then a wind speed, and formats the results.
 * pulseBlock builds a block that the desktop method reads.
 */
#include "weather/anemometer.h"

#include <cstdlib>

#include "base/text_number.h"

namespace lw::weather {

PulseMarks findPulses(std::span<const uint8_t> samples, PulseMethod method) {
    // Reads outside the block give 128, which is never below 5 and never differs by more than 220
    // from any byte, so no edge is found beyond the end.
    const auto s = [&samples](int i) -> int {
        return i >= 0 && static_cast<size_t>(i) < samples.size() ? samples[static_cast<size_t>(i)] : 128;
    };
    PulseMarks m;
    switch (method) {
    case PulseMethod::Desktop:
        // With pulseBlock({100}), sample 100 drops from 255 to 0, so first = 100 and the loop
        // resumes at 103. Without the skip, sample 101 would count again against sample 99.
        for (int i = 4; i <= 511; ++i) {
            const bool edge =
                (std::abs(s(i) - s(i - 1)) > 220 || std::abs(s(i) - s(i - 2)) > 220) && s(i) < 5;
            if (!edge) continue;
            if (m.first == 0) {
                m.first = i;
                i += 2; // the same edge, seen again against the sample before it
            } else {
                m.second = i;
                break;
            }
        }
        break;
    case PulseMethod::Laptop: {
        bool fall = false, rise = false;
        for (int i = 0; i <= 506; ++i) {
            const int d1 = s(i) - s(i + 1);
            const int d2 = s(i) - s(i + 2);
            if (std::abs(d1) <= 220 && std::abs(d2) <= 220) continue;
            // Both differences under 221 here means the big change is a rise ahead. Only the first
            // rise and the first fall are kept, so second can come before first.
            if (d1 < 221 && d2 < 221) {
                if (!rise) {
                    rise = true;
                    m.second = i;
                    i += 2;
                }
            } else if (!fall) {
                fall = true;
                m.first = i;
                i += 2;
            }
        }
        break;
    }
    case PulseMethod::LookForZero: {
        bool inPulse = false;
        int ends = 0;
        for (int i = 0; i <= 506 && ends < 2; ++i) {
            if (!inPulse && s(i) > 0 && s(i + 1) > 0) {
                inPulse = true;
            } else if (inPulse && s(i) == 0 && s(i + 1) == 0) {
                inPulse = false;
                (++ends == 1 ? m.first : m.second) = i;
            }
        }
        break;
    }
    }
    return m;
}

double revolutions(const PulseMarks& m) {
    if (m.first == 0) return m.second == 0 ? 0.0 : 1.0;
    if (m.second < m.first) return 1.0;
    if (m.second == m.first) return 0.0;
    // Marks 100 and 350 are 250 samples, half a second, apart: 120 revolutions a minute, which
    // windMph turns into 5.664 MPH.
    return 60.0 / ((m.second - m.first) / static_cast<double>(kSampleRate));
}

double windMph(double figure, double c3) {
    if (figure <= 1.0) return 0.0;
    double w = 0.0472 * figure;
    if (c3 > 0.0 && c3 < 5.0) w *= c3;
    return w;
}

std::string windLabel(double figure, double smoothedMph) {
    return figure > 1.0 ? base::fmt(smoothedMph, "#####.0") : base::fmt(figure, "0.0");
}

std::string windOutText(std::span<const uint8_t> samples) {
    std::string out;
    for (size_t i = 0; i < samples.size(); ++i)
        out += std::to_string(i) + " " + std::to_string(samples[i]) + "\r\n";
    return out;
}

std::vector<uint8_t> pulseBlock(const std::vector<int>& pulseStarts, size_t samples) {
    std::vector<uint8_t> b(samples, 255);
    for (int p : pulseStarts)
        for (int k = 0; k < 2; ++k)
            if (p + k >= 0 && static_cast<size_t>(p + k) < samples) b[static_cast<size_t>(p + k)] = 0;
    return b;
}

} // namespace lw::weather
