// The sound card's input for the anemometer, through Qt Multimedia. Devices rarely record at 500 samples
// a second, so this records at a rate they take and keeps every n-th sample: plain picking, since a
// smoothing resampler would round off the pulse edges the detector looks for.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/sample_source.h"

class QAudioSource;
class QIODevice;

namespace lw::platform {

// Names of the sound input devices.
std::vector<std::string> soundInputNames();

class SoundInput : public base::SampleSource {
public:
    SoundInput();
    ~SoundInput() override;
    void setStopCheck(std::function<bool()> stop) { m_stop = std::move(stop); }
    bool start() override; // the first input device
    void stop() override;
    bool read(std::vector<uint8_t>& block, size_t count, std::chrono::milliseconds timeout) override;
    std::string lastError() const override { return m_error; }

private:
    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_io = nullptr;
    std::function<bool()> m_stop;
    std::string m_error;
    int m_step = 1; // frames recorded per sample kept
    int m_bytesPerFrame = 2;
    bool m_int16 = false;
    long m_frame = 0; // frames seen, for the picking
    std::vector<uint8_t> m_kept;
};

} // namespace lw::platform
