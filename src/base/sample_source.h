// Sound input as the anemometer reading sees it: blocks of 8-bit unsigned samples (128 = silence) of the
// left channel at 500 samples a second. The screens implement it over the sound card or a WAV file, the
// tests with generated blocks.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace lw::base {

class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Starts capturing; false, with lastError() saying why, when the device won't open.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // Fills `block` with the next `count` samples, waiting at most `timeout`. False on a timeout or
    // when the device went away; what arrived so far stays in `block`.
    virtual bool read(std::vector<uint8_t>& block, size_t count, std::chrono::milliseconds timeout) = 0;
    virtual std::string lastError() const = 0;
};

} // namespace lw::base
