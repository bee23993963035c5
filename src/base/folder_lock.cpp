#include "base/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace lw::base {

FolderLock::~FolderLock() {
    release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : m_fd(other.m_fd) {
    other.m_fd = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void FolderLock::release() {
    if (m_fd < 0) return;
    // The file stays: removing it while another copy waits on it would let a third take a second lock.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

FolderLock FolderLock::acquire(const std::filesystem::path& folder, std::chrono::milliseconds timeout,
                               std::string* error) {
    FolderLock lock;
    const std::filesystem::path path = folder / kFolderLockFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error) *error = "Cannot open the lock file " + path.string() + ": " + std::strerror(errno);
        return lock;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = std::chrono::milliseconds(1);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            if (error) *error = "Cannot lock " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return lock;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            char holder[32] = {};
            const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
            std::string who = n > 0 ? std::string(holder, static_cast<size_t>(n)) : std::string();
            while (!who.empty() && (who.back() == '\n' || who.back() == '\r'))
                who.pop_back();
            if (error)
                *error = "The program folder " + folder.string() + " is busy: another copy of the program" +
                         (who.empty() ? std::string() : " (process " + who + ")") + " is writing there.";
            ::close(fd);
            return lock;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    // Who holds it, for the message of a copy that waits in vain. Not needed for the lock itself.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) static_cast<void>(::pwrite(fd, pid.data(), pid.size(), 0));
    lock.m_fd = fd;
    return lock;
}

} // namespace lw::base
