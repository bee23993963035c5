#include "base/folder_lock.h"

#include <string>
#include <thread>

namespace lw::base {

void FolderLock::release() {
    // The file stays: removing it while another copy waits on it would let a third take a second lock.
    m_file.close();
}

FolderLock FolderLock::acquire(const std::filesystem::path& folder, std::chrono::milliseconds timeout,
                               std::string* error) {
    FolderLock lock;
    const std::filesystem::path path = folder / kFolderLockFileName;
    LockFile file;
    std::string why;
    if (!file.open(path, &why)) {
        if (error) *error = "Cannot open the lock file " + path.string() + ": " + why;
        return lock;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const LockFile::Try got = file.tryLock(&why);
        if (got == LockFile::Try::Taken) break;
        if (got == LockFile::Try::Failed) {
            if (error) *error = "Cannot lock " + path.string() + ": " + why;
            return lock;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            std::string who = file.holder();
            while (!who.empty() && (who.back() == '\n' || who.back() == '\r'))
                who.pop_back();
            if (error)
                *error = "The program folder " + folder.string() + " is busy: another copy of the program" +
                         (who.empty() ? std::string() : " (process " + who + ")") + " is writing there.";
            return lock;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    // Who holds it, for the message of a copy that waits in vain. Not needed for the lock itself.
    file.writeHolder();
    lock.m_file = std::move(file);
    return lock;
}

} // namespace lw::base
