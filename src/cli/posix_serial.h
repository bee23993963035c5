// A serial device for the command line, over the terminal interface: no Qt there.
#pragma once

#include "base/byte_channel.h"

namespace lw::cli {

class PosixSerial : public base::ByteChannel {
public:
    ~PosixSerial() override { close(); }
    bool open(const std::string& device) override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }
    bool write(const std::string& bytes) override;
    size_t waitForBytes(size_t count, std::chrono::milliseconds timeout) override;
    std::string readAll() override;
    std::string lastError() const override { return m_error; }
    void pause(std::chrono::milliseconds duration) override;

private:
    // Moves what the device holds into the buffer; false when the device is gone.
    bool drain();

    int m_fd = -1;
    std::string m_buffer;
    std::string m_error;
};

} // namespace lw::cli
