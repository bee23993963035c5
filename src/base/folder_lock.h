// One writer at a time in a folder shared by several copies of the program (two windows, a window and the
// command line): a lock file in the folder, held for each read-modify-write of the files there.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "base/os.h"

namespace lw::base {

// Held while the object lives. The lock is the kernel's lock on the open lock file, so a lock file left
// behind by a copy that was killed is stale by nature: nobody holds it and the next copy takes it at once.
// The holder's process id is written into the file so that a copy that waits in vain can say who holds it.
// Works between threads of one process too (each lock opens the file anew).
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept = default;
    FolderLock& operator=(FolderLock&& other) noexcept = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits up to timeout for the folder's lock. On failure the returned lock is not held and error
    // (when given) says why.
    [[nodiscard]] static FolderLock acquire(const std::filesystem::path& folder,
                                            std::chrono::milliseconds timeout = std::chrono::seconds(10),
                                            std::string* error = nullptr);

    [[nodiscard]] bool held() const { return m_file.isOpen(); }
    void release();

private:
    LockFile m_file; // open only while the lock is held
};

// The lock file's name in the folder.
inline constexpr const char* kFolderLockFileName = "launchwise.lock";

} // namespace lw::base
