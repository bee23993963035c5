// A serial device for the command line without Qt: the terminal interface on POSIX, the COM port API on
// Windows (serial_port.cpp).
#pragma once

#include <cstdint>

#include "base/byte_channel.h"

namespace lw::base {

// The device of COM port n (1-based) when no map names one: /dev/ttyS(n-1) on POSIX, COMn on Windows.
std::string serialDeviceOfComPort(int port);

class SerialPort : public ByteChannel {
public:
    ~SerialPort() override { close(); }
    bool open(const std::string& device) override;
    void close() override;
    bool isOpen() const override { return m_handle != kNone; }
    bool write(const std::string& bytes) override;
    size_t waitForBytes(size_t count, std::chrono::milliseconds timeout) override;
    std::string readAll() override;
    std::string lastError() const override { return m_error; }
    void pause(std::chrono::milliseconds duration) override;

private:
    // Moves what the device holds into the buffer; false when the device is gone.
    bool drain();

    static constexpr std::intptr_t kNone = -1;
    std::intptr_t m_handle = kNone; // a file descriptor on POSIX, a HANDLE on Windows
    std::string m_buffer;
    std::string m_error;
};

} // namespace lw::base
