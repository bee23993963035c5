// A serial port through QSerialPort for the weather station and the port test. Every wait is cut into
// short slices that keep the screens painting and stop as soon as the screen asks.
#pragma once

#include <functional>
#include <memory>

#include "base/byte_channel.h"

class QSerialPort;

namespace lw::platform {

class SerialChannel : public base::ByteChannel {
public:
    SerialChannel();
    ~SerialChannel() override;
    // A check the waits make between slices: true stops them (a screen closing).
    void setStopCheck(std::function<bool()> stop) { m_stop = std::move(stop); }

    bool open(const std::string& device) override;
    void close() override;
    bool isOpen() const override;
    bool write(const std::string& bytes) override;
    size_t waitForBytes(size_t count, std::chrono::milliseconds timeout) override;
    std::string readAll() override;
    std::string lastError() const override { return m_error; }
    void pause(std::chrono::milliseconds duration) override;
    bool cancelled() const override { return m_stop && m_stop(); }

private:
    std::unique_ptr<QSerialPort> m_port;
    std::function<bool()> m_stop;
    std::string m_error;
};

} // namespace lw::platform
