/*
 * Records from the first audio input through QAudioSource and hands out unsigned 8-bit samples at
 * about kWantedRate a second. start picks a format the device accepts, trying unsigned 8-bit
 * stereo first and then signed 16-bit, and sets the picking step. read drains the device, keeps
 * one frame in every m_step and buffers the kept samples in m_kept until the caller's block can be
 * filled. m_frame keeps counting across reads, so the picking stays evenly spaced from block to
 * block.
 */
#include "platform/sound_input.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QThread>
#include <cstring>

namespace lw::platform {

namespace {
// Samples per second the readers want.
constexpr int kWantedRate = 500;
}

std::vector<std::string> soundInputNames() {
    std::vector<std::string> names;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        names.push_back(d.description().toStdString());
    return names;
}

SoundInput::SoundInput() = default;
SoundInput::~SoundInput() {
    stop();
}

bool SoundInput::start() {
    stop();
    m_error.clear();
    const QList<QAudioDevice> devices = QMediaDevices::audioInputs();
    if (devices.isEmpty()) {
        m_error = "You have no audio input devices, wind measurements are not possible.";
        return false;
    }
    const QAudioDevice device = devices.first();
    QAudioFormat format;
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::UInt8);
    int rate = 0;
    // Rates are tried in order, so 500 wins whenever the device takes it; otherwise the first
    // listed rate that works is used.
    for (int r : {kWantedRate, 8000, 11025, 22050, 44100, 48000}) {
        format.setSampleRate(r);
        if (device.isFormatSupported(format)) {
            rate = r;
            break;
        }
    }
    if (rate == 0) { // 16-bit samples are the common case; each becomes 8 bits
        format.setSampleFormat(QAudioFormat::Int16);
        // 500 is not tried for 16-bit samples.
        for (int r : {8000, 11025, 22050, 44100, 48000}) {
            format.setSampleRate(r);
            if (device.isFormatSupported(format)) {
                rate = r;
                break;
            }
        }
    }
    if (rate == 0) {
        m_error = "Wave input device didn't open!";
        return false;
    }
    m_int16 = format.sampleFormat() == QAudioFormat::Int16;
    m_bytesPerFrame = format.bytesPerFrame();
    // This is integer division. At 8000 Hz the step is 16, which keeps exactly 500 samples a
    // second. At 11025 Hz the step is 22, which keeps about 501 a second.
    m_step = rate / kWantedRate;
    m_frame = 0;
    m_kept.clear();
    // The source is rebuilt on every start. Its start returns the pull-mode QIODevice that read
    // drains.
    m_source = std::make_unique<QAudioSource>(device, format);
    m_io = m_source->start();
    if (!m_io || m_source->error() != QAudio::NoError) {
        m_error = "Wave input device didn't open!";
        m_source.reset();
        m_io = nullptr;
        return false;
    }
    return true;
}

void SoundInput::stop() {
    if (m_source) m_source->stop();
    m_source.reset();
    m_io = nullptr;
}

// Returns true only when count samples were handed out. After a timeout, a stop or an error, block
// gets whatever is buffered up to count, possibly nothing. Samples kept beyond count stay in
// m_kept for the next read.
bool SoundInput::read(std::vector<uint8_t>& block, size_t count, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    while (m_kept.size() < count) {
        if (!m_io || !m_source || m_source->error() == QAudio::IOError) {
            m_error = "The sound input stopped.";
            break;
        }
        if (clock.elapsed() >= timeout.count() || (m_stop && m_stop())) break;
        const QByteArray bytes = m_io->readAll();
        const int frames = static_cast<int>(bytes.size()) / m_bytesPerFrame;
        for (int f = 0; f < frames; ++f, ++m_frame) {
            // With m_step 16, frames 0, 16, 32 and so on are kept, counted across reads.
            if (m_frame % m_step != 0) continue;
            const char* p = bytes.constData() + static_cast<qsizetype>(f) * m_bytesPerFrame;
            if (m_int16) {
                int16_t v;
                std::memcpy(&v, p, sizeof v);
                // Takes the high byte of the left channel's signed sample and shifts it by 128 to
                // unsigned: -32768 gives 0, 0 gives 128 and 32767 gives 255.
                m_kept.push_back(static_cast<uint8_t>((v >> 8) + 128));
            } else {
                m_kept.push_back(static_cast<uint8_t>(*p)); // the left channel comes first
            }
        }
        // The loop lets events run and sleeps only when no whole frame was ready, so data that is
        // already arriving is read without delay.
        if (frames == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }
    const size_t n = std::min(count, m_kept.size());
    block.assign(m_kept.begin(), m_kept.begin() + static_cast<long>(n));
    m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<long>(n));
    return n == count;
}

} // namespace lw::platform
