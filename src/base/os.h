// The operating system's file, clock and folder calls the core needs, in one place: a POSIX side and a
// Windows side (os.cpp). Everything else in the core is portable C++.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lw::base {

// Reads a regular file whole, in binary (CR LF stays CR LF). A folder, a pipe or a device is refused
// without waiting on it, as is a file larger than maxBytes; why (when given) says what went wrong.
[[nodiscard]] std::optional<std::string> readRegularFile(const std::filesystem::path& path,
                                                         std::uintmax_t maxBytes, std::string* why);

// Opens a file for writing in binary ("wb"), whatever the path's spelling on the system.
[[nodiscard]] std::FILE* openForWriting(const std::filesystem::path& path);

// Flushes an open file's data to the disk; false (errno set) when that fails.
bool syncToDisk(std::FILE* file);

// Makes a write over the process's file-size limit fail like any other write instead of killing the
// process (POSIX); Windows has no such limit.
void ignoreFileSizeSignal();

// Standard output and error write the bytes they are given: on Windows no LF becomes CR LF, so that the
// command line's text and --json output are the same bytes on every system. Nothing to do on POSIX.
void useBinaryStandardStreams();

// The local time of t; false when the system cannot tell it.
bool localTime(std::time_t t, std::tm& out);

// What a path names, for telling a new file from an existing one and a name the system refuses.
enum class PathKind { File, Folder, Missing, BadName, Unknown };
PathKind probePath(const std::filesystem::path& path);

// A path's kind, size and readability, for a file given on the command line. error is 0 or the errno of
// the failed look-up (ENOENT for a missing file).
struct PathFacts {
    int error = 0;
    bool folder = false;
    bool regular = false;
    std::uintmax_t size = 0;
    bool readable = false;
    int readError = 0; // errno of the failed read check
};
PathFacts pathFacts(const std::filesystem::path& path);

// The lock file of a folder: an exclusive lock held while the handle is open, released with the process.
class LockFile {
public:
    LockFile() = default;
    ~LockFile();
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Opens (creating) the file; false with the reason in why.
    bool open(const std::filesystem::path& path, std::string* why);
    enum class Try { Taken, Busy, Failed };
    // One attempt to take the lock without waiting; Failed with the reason in why.
    Try tryLock(std::string* why);
    // The holder's note written by writeHolder (the process id), as far as it can be read.
    std::string holder();
    // Replaces the file's text with this process's id.
    void writeHolder();
    // Unlocks and closes.
    void close();
    bool isOpen() const { return m_handle != kNone; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t m_handle = kNone;
};

// Runs program with args in place of this process: the same process id, terminal and exit code on POSIX
// (exec); on Windows, which has no exec, a child whose exit code this process exits with. Returns only
// when the program could not be started, with the reason.
std::string runInPlace(const std::filesystem::path& program, const std::vector<std::string>& args);

// True while the process with this id runs (a program this one started, say).
bool processIsRunning(std::int64_t processId);

// The program folder when none is given: the POSIX reading uses $XDG_DATA_HOME/launchwise, else
// ~/.local/share/launchwise; the Windows reading %APPDATA%\Launchwise. Empty when the environment tells
// neither. Both are here so that both can be tested anywhere; standardProgramFolder is this system's.
using EnvLookup = std::function<const char*(const char*)>;
std::filesystem::path posixProgramFolder(const EnvLookup& env);
std::filesystem::path windowsProgramFolder(const EnvLookup& env);
std::filesystem::path standardProgramFolder(const EnvLookup& env);

} // namespace lw::base
