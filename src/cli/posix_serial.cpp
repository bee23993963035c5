/*
 * Opens a serial device as a raw 9600 baud line (8 data bits, no parity, one stop bit, no flow
 * control) and reads it without blocking. drain moves whatever the kernel holds into m_buffer.
 * waitForBytes polls until the buffer reaches a count or time runs out, and readAll hands over the
 * buffer and empties it. Each failure leaves a message in m_error for lastError. open and close
 * both clear the buffer, so bytes from an earlier device never reach a later read.
 */
#include "cli/posix_serial.h"

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace lw::cli {

bool PosixSerial::open(const std::string& device) {
    close();
    m_error.clear();
    // O_NONBLOCK makes reads and writes return EAGAIN instead of waiting. O_NOCTTY keeps the
    // device from becoming this process's controlling terminal.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = device + ": " + std::strerror(errno);
        return false;
    }
    termios t{};
    // tcgetattr fails on anything that is not a terminal, such as a regular file.
    if (::tcgetattr(fd, &t) != 0) {
        m_error = device + " is not a serial device: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&t);
    // Clearing the size, parity and stop bits and then setting CS8 gives 8N1. CLOCAL ignores the
    // modem control lines and CREAD turns the receiver on.
    t.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CSIZE | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        m_error = device + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    m_buffer.clear();
    return true;
}

void PosixSerial::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
}

bool PosixSerial::write(const std::string& bytes) {
    if (m_fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        // When the output queue is full, the write waits up to one second for room; a timeout or
        // poll error ends the loop.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0) break;
            continue;
        }
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // errno here is the one left by the failing write or poll.
    if (done < bytes.size()) {
        m_error = std::string("the device took no more bytes: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool PosixSerial::drain() {
    if (m_fd < 0) return false;
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            m_buffer.append(buf, static_cast<size_t>(n));
            continue;
        }
        // EAGAIN means the kernel queue is empty, so everything readable is now in m_buffer.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        // End of file or an I/O error: the other end (a pty's peer, a USB adapter) went away.
        m_error = n == 0 ? "the device closed" : std::string("the device went away: ") + std::strerror(errno);
        return false;
    }
}

size_t PosixSerial::waitForBytes(size_t count, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + timeout;
    // count includes bytes already buffered before the call, so the method returns at once when
    // the buffer already holds count bytes.
    while (m_fd >= 0 && m_buffer.size() < count) {
        // The time left is worked out again on each pass, so interrupts and partial reads never
        // stretch the total wait beyond timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        // A hangup or error flag ends the wait even when drain still read bytes on this pass.
        if (!drain() || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            if (m_error.empty()) m_error = "the device went away";
            break;
        }
    }
    return m_buffer.size();
}

std::string PosixSerial::readAll() {
    drain();
    // A failing drain is not reported here; its message stays in m_error, and the bytes read so
    // far are still returned.
    return std::exchange(m_buffer, {});
}

void PosixSerial::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

} // namespace lw::cli
