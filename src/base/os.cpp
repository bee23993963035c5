/*
 * Holds one POSIX and one Windows version of each call, chosen at compile time; the
 * environment-based folder readers are the only ones built on both. Reading a file first checks
 * its type and size on the open descriptor, then both sides hand a read function to readToEnd. A
 * LockFile is used in order: open, then tryLock until it returns Taken or the caller gives up,
 * then writeHolder. close, or the destructor, unlocks it. runInPlace replaces this process, or
 * waits for a child and exits with its code, and returns only when the start failed.
 */
#include "base/os.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lw::base {

namespace {

// Stores the reason only when the caller asked for it. Each refusal then fits in one return
// statement.
std::optional<std::string> failWith(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// For example, a size of 2000 and a limit of 1000 say "it is 2000 bytes long, larger than any file
// of its kind (at most 1000 bytes)".
std::string tooLargeText(std::uintmax_t size, std::uintmax_t maxBytes) {
    return "it is " + std::to_string(size) + " bytes long, larger than any file of its kind (at most " +
           std::to_string(maxBytes) + " bytes)";
}

// Reads fd to its end; shared by both sides, which differ only in how the file is opened and checked.
template <typename ReadFn>
std::optional<std::string> readToEnd(ReadFn readSome, std::uintmax_t sizeHint, std::uintmax_t maxBytes,
                                     std::string* why) {
    std::string bytes;
    // The size from the file's status sets the reservation, so a file that keeps that size fills
    // the string without reallocating.
    bytes.reserve(static_cast<size_t>(sizeHint));
    char buffer[65536];
    for (;;) {
        const long long n = readSome(buffer, sizeof buffer);
        if (n < 0) {
            // readSome returns -1 with errno set. An interrupted or not-ready read is tried again
            // instead of ending the file.
            if (errno == EINTR || errno == EAGAIN) continue;
            return failWith(why, std::string("reading it failed: ") + std::strerror(errno));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read is no file of the program's.
        if (bytes.size() > maxBytes)
            return failWith(why, "it is larger than any file of its kind (at most " +
                                     std::to_string(maxBytes) + " bytes)");
    }
    return bytes;
}

} // namespace

// A variable that is set but empty counts as unset. So XDG_DATA_HOME="" with HOME=/h gives
// /h/.local/share plus the program's folder name.
std::filesystem::path posixProgramFolder(const EnvLookup& env) {
    auto nonEmpty = [](const char* s) { return s && *s ? s : nullptr; };
    if (const char* x = nonEmpty(env("XDG_DATA_HOME"))) return std::filesystem::path(x) / "launchwise";
    if (const char* home = nonEmpty(env("HOME")))
        return std::filesystem::path(home) / ".local" / "share" / "launchwise";
    return {};
}

std::filesystem::path windowsProgramFolder(const EnvLookup& env) {
    const char* appData = env("APPDATA");
    if (!appData || !*appData) return {};
    std::string folder = appData;
    // The empty check above ensures there is a last character. A separator is added only when
    // missing, so "D:\Data" and "D:\Data\" give the same folder.
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return std::filesystem::path(folder + "Launchwise");
}

#ifdef _WIN32

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::string* why) {
    // Windows opens no folder as a file: tell it first, as the POSIX side tells it after opening.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return failWith(why, "it is a folder");
    // _O_NOINHERIT keeps the descriptor out of any child started by runInPlace.
    const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return failWith(why, std::strerror(errno));
    // Closes the descriptor on every return after a successful open.
    struct Closer {
        int fd;
        ~Closer() { ::_close(fd); }
    } closer{fd};
    struct _stat64 st {};
    if (::_fstat64(fd, &st) != 0) return failWith(why, std::strerror(errno));
    if ((st.st_mode & _S_IFMT) == _S_IFDIR) return failWith(why, "it is a folder");
    if ((st.st_mode & _S_IFMT) != _S_IFREG)
        return failWith(why, "it is not a regular file (a pipe, a socket or a device)");
    // The size is refused before reading anything. readToEnd checks the limit again as bytes
    // arrive.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return failWith(why, tooLargeText(static_cast<std::uintmax_t>(st.st_size), maxBytes));
    // _read takes an unsigned count; the buffer of 65536 bytes always fits.
    return readToEnd([fd](char* b, size_t n) { return static_cast<long long>(::_read(fd, b, unsigned(n))); },
                     static_cast<std::uintmax_t>(st.st_size), maxBytes, why);
}

std::FILE* openForWriting(const std::filesystem::path& path) {
    return ::_wfopen(path.c_str(), L"wb");
}

// Only data already handed to the system is committed, so the caller must flush the FILE's own
// buffer first.
bool syncToDisk(std::FILE* file) {
    return ::_commit(::_fileno(file)) == 0;
}

void ignoreFileSizeSignal() {}

// Flushing first writes out text already buffered before the mode changes.
void useBinaryStandardStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

bool localTime(std::time_t t, std::tm& out) {
    return ::localtime_s(&out, &t) == 0;
}

PathKind probePath(const std::filesystem::path& path) {
    // Names Windows refuses whatever the folder: too long, or with a character it keeps for itself.
    for (const auto& part : path.relative_path()) {
        const std::wstring name = part.wstring();
        // Checks each name after the root, such as "a<b" or one longer than 255 characters, before
        // asking the file system at all.
        if (name.size() > 255 || name.find_first_of(L"<>:\"|?*") != std::wstring::npos)
            return PathKind::BadName;
        for (wchar_t c : name)
            if (c < 0x20) return PathKind::BadName;
    }
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    // not_found is tested before ec, because status can report it with an error code set.
    if (st.type() == std::filesystem::file_type::not_found) return PathKind::Missing;
    if (ec) {
        // Maps the system's error to the generic errno values so that the comparisons below work.
        const int e = ec.default_error_condition().value();
        if (e == ENOENT) return PathKind::Missing;
        if (e == ENOTDIR || e == ENAMETOOLONG || e == EINVAL) return PathKind::BadName;
        return PathKind::Unknown;
    }
    return st.type() == std::filesystem::file_type::directory ? PathKind::Folder : PathKind::File;
}

PathFacts pathFacts(const std::filesystem::path& path) {
    PathFacts f;
    struct _stat64 st {};
    if (::_wstat64(path.c_str(), &st) != 0) {
        f.error = errno;
        return f;
    }
    f.folder = (st.st_mode & _S_IFMT) == _S_IFDIR;
    f.regular = (st.st_mode & _S_IFMT) == _S_IFREG;
    f.size = static_cast<std::uintmax_t>(st.st_size);
    // _waccess mode 4 asks for read permission. On failure errno keeps its cause.
    f.readable = ::_waccess(path.c_str(), 4) == 0;
    if (!f.readable) f.readError = errno;
    return f;
}

namespace {

HANDLE asHandle(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

std::string windowsErrorText(DWORD code) {
    char buffer[256] = {};
    // FormatMessageA returns 0 when it knows the code; the text is then empty and the numeric form
    // is used.
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                     code, 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, n);
    // Trailing line breaks and a full stop are cut: "Access is denied.\r\n" becomes "Access is
    // denied".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "system error " + std::to_string(code) : text;
}

} // namespace

bool LockFile::open(const std::filesystem::path& path, std::string* why) {
    close();
    // Shared read and write, so that every copy can open the file and wait on its lock.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (why) *why = windowsErrorText(::GetLastError());
        return false;
    }
    m_handle = reinterpret_cast<std::intptr_t>(h);
    return true;
}

LockFile::Try LockFile::tryLock(std::string* why) {
    // A lock on the first byte far past any text, so that reading the holder's note is never blocked.
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFF0u;
    // LOCKFILE_FAIL_IMMEDIATELY makes a lock held elsewhere return at once as Busy, leaving the
    // waiting to the caller.
    if (::LockFileEx(asHandle(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return Try::Taken;
    const DWORD e = ::GetLastError();
    // Both codes mean another handle holds the byte; any other error is reported as Failed.
    if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) return Try::Busy;
    if (why) *why = windowsErrorText(e);
    return Try::Failed;
}

std::string LockFile::holder() {
    char text[32] = {};
    DWORD n = 0;
    OVERLAPPED at{};
    // The OVERLAPPED offset of 0 reads from the file's start. At most 31 bytes are read, and a
    // failed read gives an empty note.
    if (!::ReadFile(asHandle(m_handle), text, sizeof text - 1, &n, &at)) return {};
    return std::string(text, n);
}

void LockFile::writeHolder() {
    const std::string pid = std::to_string(::GetCurrentProcessId()) + "\n";
    HANDLE h = asHandle(m_handle);
    LARGE_INTEGER zero{};
    // Truncation comes first so an id shorter than the last one leaves no digits behind. Any
    // failure simply leaves the note unchanged.
    if (!::SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) || !::SetEndOfFile(h)) return;
    DWORD n = 0;
    OVERLAPPED at{};
    static_cast<void>(::WriteFile(h, pid.data(), static_cast<DWORD>(pid.size()), &n, &at));
}

void LockFile::close() {
    if (m_handle == kNone) return;
    OVERLAPPED at{};
    // Unlocks the same byte tryLock locked. On a handle that never took the lock, the unlock fails
    // and is ignored.
    at.Offset = 0xFFFFFFF0u;
    ::UnlockFileEx(asHandle(m_handle), 0, 1, 0, &at);
    ::CloseHandle(asHandle(m_handle));
    m_handle = kNone;
}

std::filesystem::path standardProgramFolder(const EnvLookup& env) {
    return windowsProgramFolder(env);
}

namespace {

// One argument as the C runtime of the started program splits its command line again.
std::wstring quotedArgument(const std::wstring& arg) {
    // A non-empty argument without blanks or quotes passes as it is. An empty one becomes "".
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: they are doubled and one more escapes the quote,
        // so a\"b becomes "a\\\"b".
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes are doubled so that the closing quote stays a quote: "C:\my dir\" ends
    // in \\".
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

} // namespace

bool processIsRunning(std::int64_t processId) {
    // A process that is gone, or that may not be opened, gives no handle and counts as not
    // running.
    HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    if (!h) return false;
    // A wait of zero times out only while the process has not yet ended.
    const bool running = ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    ::CloseHandle(h);
    return running;
}

std::string runInPlace(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::vector<std::wstring> words{quotedArgument(program.wstring())};
    for (const auto& a : args)
        words.push_back(quotedArgument(std::filesystem::path(a).wstring()));
    std::vector<const wchar_t*> argv;
    for (const auto& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);
    // _P_WAIT blocks until the child ends and returns its exit code; -1 means it never started.
    const intptr_t code = ::_wspawnv(_P_WAIT, program.c_str(), argv.data());
    if (code == -1) return std::strerror(errno);
    std::exit(static_cast<int>(code));
}

#else

// O_CLOEXEC keeps the descriptor out of a program started through execv.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::string* why) {
    // Non-blocking, so that opening a pipe nobody writes to returns at once; the type check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failWith(why, std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failWith(why, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return failWith(why, "it is a folder");
    if (!S_ISREG(st.st_mode)) return failWith(why, "it is not a regular file (a pipe, a socket or a device)");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return failWith(why, tooLargeText(static_cast<std::uintmax_t>(st.st_size), maxBytes));
    return readToEnd([fd](char* b, size_t n) { return static_cast<long long>(::read(fd, b, n)); },
                     static_cast<std::uintmax_t>(st.st_size), maxBytes, why);
}

std::FILE* openForWriting(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "wb");
}

bool syncToDisk(std::FILE* file) {
    return ::fsync(::fileno(file)) == 0;
}

void ignoreFileSizeSignal() {
    // With the signal ignored, a write over the limit fails with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
}

void useBinaryStandardStreams() {}

bool localTime(std::time_t t, std::tm& out) {
    return ::localtime_r(&t, &out) != nullptr;
}

PathKind probePath(const std::filesystem::path& path) {
    // Opening the path tells folder from file in one call. An existing file that cannot be opened,
    // for example with EACCES, ends as Unknown.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        struct stat st {};
        const bool isDir = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        ::close(fd);
        return isDir ? PathKind::Folder : PathKind::File;
    }
    const int e = errno;
    // ENOTDIR means a name in the middle of the path is a file, not a folder.
    if (e == ENOTDIR || e == ENAMETOOLONG || e == EISDIR) return PathKind::BadName;
    if (e == ENOENT) return PathKind::Missing;
    return PathKind::Unknown;
}

PathFacts pathFacts(const std::filesystem::path& path) {
    PathFacts f;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        f.error = errno;
        return f;
    }
    f.folder = S_ISDIR(st.st_mode);
    f.regular = S_ISREG(st.st_mode);
    f.size = static_cast<std::uintmax_t>(st.st_size);
    f.readable = ::access(path.c_str(), R_OK) == 0;
    if (!f.readable) f.readError = errno;
    return f;
}

bool LockFile::open(const std::filesystem::path& path, std::string* why) {
    close();
    // O_NOFOLLOW makes open fail when the lock path is a symbolic link. 0644 applies only when the
    // file is created.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    m_handle = fd;
    return true;
}

LockFile::Try LockFile::tryLock(std::string* why) {
    // flock locks belong to the open file description, so two LockFiles in one process, each with
    // its own open, still exclude each other.
    if (::flock(static_cast<int>(m_handle), LOCK_EX | LOCK_NB) == 0) return Try::Taken;
    // An interrupted attempt counts as Busy so that the caller simply tries again.
    if (errno == EWOULDBLOCK || errno == EINTR) return Try::Busy;
    if (why) *why = std::strerror(errno);
    return Try::Failed;
}

std::string LockFile::holder() {
    char text[32] = {};
    // pread reads at offset 0 without moving the file offset.
    const ssize_t n = ::pread(static_cast<int>(m_handle), text, sizeof text - 1, 0);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

void LockFile::writeHolder() {
    const std::string pid = std::to_string(::getpid()) + "\n";
    const int fd = static_cast<int>(m_handle);
    // Without truncating, writing "99\n" over "12345\n" would leave "99\n45\n".
    if (::ftruncate(fd, 0) == 0) static_cast<void>(::pwrite(fd, pid.data(), pid.size(), 0));
}

void LockFile::close() {
    if (m_handle == kNone) return;
    // The file stays: removing it while another copy waits on it would let a third take a second lock.
    ::flock(static_cast<int>(m_handle), LOCK_UN);
    ::close(static_cast<int>(m_handle));
    m_handle = kNone;
}

std::filesystem::path standardProgramFolder(const EnvLookup& env) {
    return posixProgramFolder(env);
}

// Any failure, including one for a process of another user, gives false.
bool processIsRunning(std::int64_t processId) {
    // Signal 0 only asks whether the process is still there.
    return ::kill(static_cast<pid_t>(processId), 0) == 0;
}

std::string runInPlace(const std::filesystem::path& program, const std::vector<std::string>& args) {
    const std::string path = program.string();
    std::vector<char*> argv;
    // argv[0] is the program's path, followed by args unchanged.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    return std::strerror(errno);
}

#endif

// The lock's handle is a file descriptor or a Windows handle; only opening and closing it differ.
LockFile::~LockFile() {
    // Closing unlocks, so a LockFile's lock ends with the object.
    close();
}

// The source is left at kNone so its destructor closes nothing.
LockFile::LockFile(LockFile&& other) noexcept : m_handle(std::exchange(other.m_handle, kNone)) {}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
    // Without the self check, close() would shut the handle that is about to be kept.
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, kNone);
    }
    return *this;
}

} // namespace lw::base
