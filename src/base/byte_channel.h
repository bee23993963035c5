// A serial line as the weather station and the loop-back test see it: open a device, send bytes, wait a
// bounded time for bytes to arrive, take what is waiting. The screens implement it over QSerialPort, the
// command line over a terminal device, the tests with scripted replies.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace lw::base {

class ByteChannel {
public:
    virtual ~ByteChannel() = default;
    // Opens the device at 9600 baud, 8 data bits, no parity, one stop bit, no handshake, and drops
    // whatever an earlier exchange left waiting. False, with lastError() saying why, when it can't.
    virtual bool open(const std::string& device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool write(const std::string& bytes) = 0;
    // Waits until at least `count` bytes are waiting or the timeout passes, and returns how many are
    // waiting. Returns early when the device goes away or the wait is cancelled.
    virtual size_t waitForBytes(size_t count, std::chrono::milliseconds timeout) = 0;
    // Takes everything waiting.
    virtual std::string readAll() = 0;
    // Why the last open, write or read failed ("" when none did).
    virtual std::string lastError() const = 0;
    // Sleeps for a while, keeping the program responsive if the implementation can.
    virtual void pause(std::chrono::milliseconds duration) = 0;
    // True once the user asked to stop: every wait returns at once from then on.
    virtual bool cancelled() const { return false; }
};

} // namespace lw::base
