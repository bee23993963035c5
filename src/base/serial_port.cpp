/*
 * Implements a byte channel over a serial device set to 9600 baud, 8 data bits, no parity, one
 * stop bit and no flow control, with one branch for the Windows COM API and one for POSIX
 * terminals. open configures the device and discards old input, drain moves whatever has arrived
 * into m_buffer without blocking, waitForBytes repeats drain until enough bytes are buffered or
 * time runs out, and readAll drains once more and hands over the whole buffer. Errors are kept as
 * text in m_error, and m_handle equal to kNone marks a closed port, on which write and drain
 * return false.
 */
#include "base/serial_port.h"

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace lw::base {

void SerialPort::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// Draining first includes bytes that arrived since the last wait; the exchange leaves m_buffer
// empty, so the next call returns only newer bytes.
std::string SerialPort::readAll() {
    drain();
    return std::exchange(m_buffer, {});
}

#ifdef _WIN32

namespace {

HANDLE asHandle(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

std::string errorText(DWORD code) {
    char buffer[256] = {};
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                     code, 0, buffer, sizeof buffer, nullptr);
    // n is the count FormatMessageA wrote, zero when it fails, so an unknown code leaves text
    // empty and the fallback names the number.
    std::string text(buffer, n);
    // System messages end with a period and CR LF; trimming them lets the text sit inside a longer
    // message.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "system error " + std::to_string(code) : text;
}

} // namespace

std::string serialDeviceOfComPort(int port) {
    return "COM" + std::to_string(port);
}

bool SerialPort::open(const std::string& device) {
    // Closing first means a second open never leaks the earlier handle and never keeps its
    // buffered bytes.
    close();
    m_error.clear();
    // The device namespace reaches COM10 and above too, which the plain name does not.
    const bool plainName = device.rfind("\\\\", 0) != 0;
    const std::string name = plainName ? "\\\\.\\" + device : device;
    HANDLE h =
        ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        m_error = device + ": " + errorText(::GetLastError());
        return false;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // GetCommState fails on a handle that is not a communications device, which tells a wrong file
    // apart from a failed open.
    if (!::GetCommState(h, &dcb)) {
        m_error = device + " is not a serial device: " + errorText(::GetLastError());
        ::CloseHandle(h);
        return false;
    }
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    // Reads return at once with what is waiting; waitForBytes does the waiting.
    COMMTIMEOUTS timeouts{};
    // ReadIntervalTimeout MAXDWORD with zero total read timeouts makes ReadFile return at once;
    // writes may wait 1000 ms in total before giving up.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = 1000;
    if (!::SetCommState(h, &dcb) || !::SetCommTimeouts(h, &timeouts)) {
        m_error = device + ": " + errorText(::GetLastError());
        ::CloseHandle(h);
        return false;
    }
    ::PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
    m_handle = reinterpret_cast<std::intptr_t>(h);
    m_buffer.clear();
    return true;
}

void SerialPort::close() {
    if (m_handle != kNone) ::CloseHandle(asHandle(m_handle));
    m_handle = kNone;
    m_buffer.clear();
}

bool SerialPort::write(const std::string& bytes) {
    if (m_handle == kNone) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        // WriteFile may take fewer bytes than asked, so the loop resumes at done; n of 0 means the
        // write timeout passed with nothing taken.
        if (!::WriteFile(asHandle(m_handle), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                         nullptr) ||
            n == 0)
            break;
        done += n;
    }
    if (done < bytes.size()) {
        m_error = "the device took no more bytes: " + errorText(::GetLastError());
        return false;
    }
    return true;
}

bool SerialPort::drain() {
    if (m_handle == kNone) return false;
    char buf[256];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(asHandle(m_handle), buf, sizeof buf, &n, nullptr)) {
            // A USB adapter pulled out fails every read from then on.
            m_error = "the device went away: " + errorText(::GetLastError());
            return false;
        }
        // With the immediate-return read timeouts, a zero-byte read means nothing more is waiting,
        // which ends a drain that succeeded.
        if (n == 0) return true;
        m_buffer.append(buf, n);
    }
}

size_t SerialPort::waitForBytes(size_t count, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + timeout;
    // The COM API has no wait with a timeout short of overlapped reads: look every few milliseconds.
    while (m_handle != kNone && m_buffer.size() < count) {
        if (!drain()) break;
        if (m_buffer.size() >= count || Clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_buffer.size();
}

#else

std::string serialDeviceOfComPort(int port) {
    // COM port n maps to ttyS n-1: port 1 gives /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(port - 1);
}

bool SerialPort::open(const std::string& device) {
    close();
    m_error.clear();
    // O_NONBLOCK keeps open from waiting on modem lines and makes reads and writes return EAGAIN
    // instead of blocking; O_NOCTTY keeps the device from becoming the controlling terminal.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = device + ": " + std::strerror(errno);
        return false;
    }
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        m_error = device + " is not a serial device: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&t);
    // After cfmakeraw turns off echo, line editing and character translation, parity, two stop
    // bits, size bits and hardware flow control are cleared; CLOCAL ignores modem lines and CREAD
    // enables the receiver.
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
    m_handle = fd;
    m_buffer.clear();
    return true;
}

void SerialPort::close() {
    if (m_handle != kNone) ::close(static_cast<int>(m_handle));
    m_handle = kNone;
    m_buffer.clear();
}

bool SerialPort::write(const std::string& bytes) {
    if (m_handle == kNone) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(static_cast<int>(m_handle), bytes.data() + done, bytes.size() - done);
        // EAGAIN means the output queue is full: poll waits up to one second for room, and a
        // timeout or poll failure ends the loop so write returns false.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{static_cast<int>(m_handle), POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0) break;
            continue;
        }
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (done < bytes.size()) {
        m_error = std::string("the device took no more bytes: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool SerialPort::drain() {
    if (m_handle == kNone) return false;
    char buf[256];
    for (;;) {
        // The descriptor is non-blocking, so read returns -1 with EAGAIN once nothing is waiting,
        // the normal end of a drain.
        const ssize_t n = ::read(static_cast<int>(m_handle), buf, sizeof buf);
        if (n > 0) {
            m_buffer.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        // End of file or an I/O error: the other end (a pty's peer, a USB adapter) went away.
        m_error = n == 0 ? "the device closed" : std::string("the device went away: ") + std::strerror(errno);
        return false;
    }
}

size_t SerialPort::waitForBytes(size_t count, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + timeout;
    while (m_handle != kNone && m_buffer.size() < count) {
        // The time left is recomputed each round so several polls together stay within timeout;
        // duration_cast truncates, so under 1 ms left ends the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{static_cast<int>(m_handle), POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        // r of 0 is the timeout; any other poll failure also ends the wait with what is buffered.
        if (r <= 0) break;
        // Draining before looking at revents keeps bytes that arrived together with a hangup, yet
        // the hangup still ends the wait.
        if (!drain() || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            // drain writes its own message when it fails; this fills one in only when drain
            // succeeded but revents flagged the device.
            if (m_error.empty()) m_error = "the device went away";
            break;
        }
    }
    return m_buffer.size();
}

#endif

} // namespace lw::base
