#include "treelib/output/output_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace trees {

namespace {

int processId()
{
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

bool isSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

// Where the last path component begins.
std::size_t nameStart(const std::string& path)
{
    for (std::size_t i = path.size(); i-- > 0;) {
        if (isSeparator(path[i])) return i + 1;
    }
    return 0;
}

#ifndef _WIN32
// The directory part with its separator ("dir/"), empty for a bare name.
std::string directoryPart(const std::string& path) { return path.substr(0, nameStart(path)); }

std::string directoryOf(const std::string& path)
{
    std::string part = directoryPart(path);
    if (part.empty()) return ".";
    if (part.size() == 1) return part;  // the root
    return part.substr(0, part.size() - 1);
}
#endif

// The longest name a component may have in the directory of `path`.
std::size_t nameLimit(const std::string& path)
{
#ifndef _WIN32
    const long limit = pathconf(directoryOf(path).c_str(), _PC_NAME_MAX);
    if (limit > 0) return static_cast<std::size_t>(limit);
#else
    (void)path;
#endif
    return 255;
}

// A name of our own beside the target; a leftover of another run is skipped.
// Where the target's own name leaves no room for the suffix, the temporary
// takes a short name of its own, so that it always fits the file system.
std::string temporaryName(const std::string& target, unsigned attempt)
{
    const std::string suffix = ".tmp" + std::to_string(processId()) + "-" + std::to_string(attempt);
    const std::size_t start = nameStart(target);
    if (target.size() - start + suffix.size() <= nameLimit(target)) return target + suffix;
    return target.substr(0, start) + "TreesOutput" + suffix;
}
constexpr unsigned NAME_ATTEMPTS = 100;

// ---- Named temporaries that a signal must remove ----
//
// A few fixed slots, so that every live OutputFile has its own: each holds a
// name while its state says so. The handler claims a slot before it reads the
// name, so that (on Windows, where it runs on a thread of its own) the slot
// cannot be given to another name under it.

// Signals that end the program while a named temporary is open: it is
// removed first, so that no half-written file is left behind. SIGXFSZ is not
// among them: it is ignored while a file is written (see below).
constexpr int CLEANUP_SIGNALS[] = {
    SIGINT, SIGTERM,
#ifdef _WIN32
    SIGBREAK,
#else
    SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#endif
};
static_assert(std::size(CLEANUP_SIGNALS) <= SignalHandlers::MAX_SIGNALS);

#ifdef SIGXFSZ
// Beyond a file size limit a write then fails (EFBIG) and takes the
// cannot-write path, instead of the signal ending the program mid-write.
constexpr int SIZE_LIMIT_SIGNALS[] = {SIGXFSZ};
#endif

enum SlotState : int { FREE, FILLING, NAMED, REMOVING };
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots' states");

constexpr std::size_t SLOTS = 4;
#ifdef PATH_MAX
constexpr std::size_t SLOT_NAME = PATH_MAX;
#else
constexpr std::size_t SLOT_NAME = 4096;
#endif

struct PendingSlot {
    std::atomic<int> state{FREE};
    char name[SLOT_NAME];
};
PendingSlot pendingSlots[SLOTS];

extern "C" void removeTemporaries(int)
{
    for (PendingSlot& slot : pendingSlots) {
        int named = NAMED;
        if (!slot.state.compare_exchange_strong(named, REMOVING)) continue;
#ifdef _WIN32
        // The file was opened for deletion by others: it goes when the
        // program's handles close, while the main thread may still write it.
        DeleteFileA(slot.name);
#else
        unlink(slot.name);
#endif
    }
}

// The clean-up is in place while any slot may hold a name.
std::optional<SignalCleanup> cleanupHandlers;
std::size_t guardedFiles = 0;

void guardTemporaries()
{
    if (guardedFiles++ == 0) cleanupHandlers.emplace(CLEANUP_SIGNALS, removeTemporaries);
}

void unguardTemporaries()
{
    if (guardedFiles != 0 && --guardedFiles == 0) cleanupHandlers.reset();
}

// A free slot, claimed; -1 when all are taken or the name does not fit (the
// temporary is then not made: the program cannot promise to remove it).
int claimSlot(const std::string& name)
{
    if (name.size() >= SLOT_NAME) return -1;
    for (std::size_t i = 0; i < SLOTS; ++i) {
        int free = FREE;
        if (!pendingSlots[i].state.compare_exchange_strong(free, FILLING)) continue;
        std::memcpy(pendingSlots[i].name, name.c_str(), name.size() + 1);
        return static_cast<int>(i);
    }
    return -1;
}

void markNamed(int slot)
{
    if (slot >= 0) pendingSlots[slot].state.store(NAMED);
}

// The slot is free again, unless the handler has it (the program is ending).
void releaseSlot(int slot)
{
    if (slot < 0) return;
    int state = pendingSlots[slot].state.load();
    while ((state == NAMED || state == FILLING) && !pendingSlots[slot].state.compare_exchange_weak(state, FREE)) {
    }
}

// While a temporary is made, named, renamed or removed, the cleanup signals
// wait, so that none comes between a file and its slot. (Windows has no such
// mask; there the slot is named before the file is made.)
class CleanupSignalsHeld {
public:
    CleanupSignalsHeld()
    {
#ifndef _WIN32
        sigset_t held;
        sigemptyset(&held);
        for (int signalNumber : CLEANUP_SIGNALS) sigaddset(&held, signalNumber);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
#endif
    }
    ~CleanupSignalsHeld()
    {
#ifndef _WIN32
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
#endif
    }
    CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
    CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

private:
#ifndef _WIN32
    sigset_t previous_;
#endif
};

#ifdef _WIN32

int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EIO;
    }
}

// A stream in text mode over a handle; the handle is the stream's then.
std::FILE* streamOver(HANDLE handle)
{
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "w");
    if (stream == nullptr) _close(fd);
    return stream;
}

// Creates a new file of that name, never an existing one, in text mode; it
// may be deleted while open (by the signal handler).
std::FILE* createExclusive(const std::string& name, int& error)
{
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = errnoOf(GetLastError());
        return nullptr;
    }
    std::FILE* stream = streamOver(handle);
    if (stream == nullptr) error = errno != 0 ? errno : EIO;
    return stream;
}

bool moveOver(const std::string& from, const std::string& to, int& error)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    error = errnoOf(GetLastError());
    return false;
}

#else

std::FILE* createExclusive(const std::string& name, int& error)
{
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "w");
    if (stream == nullptr) {
        error = errno;  // before close() may change it
        close(fd);
        unlink(name.c_str());
    }
    return stream;
}

bool moveOver(const std::string& from, const std::string& to, int& error)
{
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

// What a symbolic link holds; empty (with errno set) when it cannot be read.
std::string readLink(const std::string& path)
{
    std::string target(256, '\0');
    for (;;) {
        const ssize_t got = readlink(path.c_str(), target.data(), target.size());
        if (got < 0) return {};
        if (static_cast<std::size_t>(got) < target.size()) {
            target.resize(static_cast<std::size_t>(got));
            if (target.empty()) errno = ENOENT;
            return target;
        }
        target.resize(target.size() * 2);
    }
}

constexpr int MAX_LINKS = 40;  // as the kernel follows them

#ifdef O_TMPFILE
// The unnamed file's path through /proc, by which it is given a name.
std::string linkablePath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }
#endif

#endif

}  // namespace

OutputFile::OutputFile(std::string finalName, OutputWait wait)
    : finalName_(std::move(finalName)), target_(finalName_), wait_(wait)
{
#ifdef SIGXFSZ
    sizeLimit_.emplace(SIZE_LIMIT_SIGNALS, SIG_IGN);
#endif
    // The handlers come before any temporary exists that a signal would leave.
    guardTemporaries();
    guarded_ = true;
    open();
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::fail(int error)
{
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

#ifdef _WIN32

// No links or FIFOs to follow here: a device (NUL, CON) or a pipe is written
// straight into, a file that opens for writing is replaced, a directory or a
// read-only file is refused.
void OutputFile::open()
{
    // A read-only file is refused before it is opened, as replacing it would
    // be: the attribute says so (an emulator's root may open it regardless).
    const DWORD attributes = GetFileAttributesA(finalName_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return fail(EACCES);
    HANDLE handle = CreateFileA(finalName_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        if (GetFileType(handle) != FILE_TYPE_DISK) {
            way_ = Way::Straight;
            stream_ = streamOver(handle);
            if (stream_ == nullptr) fail(errno);
            return;
        }
        CloseHandle(handle);
        replacesFile_ = true;
    } else {
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED) {
            const bool isDirectory =
                attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            fail(isDirectory ? EISDIR : EACCES);
            return;
        }
        if (error != ERROR_FILE_NOT_FOUND) {
            fail(errnoOf(error));
            return;
        }
    }
    openNamed();
}

bool OutputFile::linkIntoPlace() { return false; }  // no file is unnamed here

#else

void OutputFile::open()
{
    // What the name leads to, through every link: anything that is neither a
    // regular file nor a directory is opened by the name itself, as a shell
    // would (/dev/stdout leads through /proc to a pipe that has no path).
    struct stat info {};
    if (stat(finalName_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return fail(EISDIR);
        if (!S_ISREG(info.st_mode)) {
            way_ = Way::Straight;
            openStraight();
            return;
        }
    } else if (errno != ENOENT) {
        return fail(errno);
    }

    // A regular file or nothing at the end: find the name to replace, so that
    // the links stay links.
    int links = 0;
    for (;;) {
        if (lstat(target_.c_str(), &info) != 0) {
            if (errno != ENOENT) return fail(errno);
            break;  // a new file, where a link may dangle
        }
        if (!S_ISLNK(info.st_mode)) {
            if (S_ISDIR(info.st_mode)) return fail(EISDIR);
            if (access(target_.c_str(), W_OK) != 0) return fail(errno);
            replacesFile_ = true;
            break;
        }
        if (++links > MAX_LINKS) return fail(ELOOP);
        std::string next = readLink(target_);
        if (next.empty()) return fail(errno);
        target_ = next.front() == '/' ? std::move(next) : directoryPart(target_) + next;
    }
    if (!openUnnamed()) openNamed();
}

bool OutputFile::openStraight()
{
    const bool never = wait_ == OutputWait::Never;
    const int fd = ::open(finalName_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (never ? O_NONBLOCK : 0));
    if (fd < 0) {
        fail(errno);
        return false;
    }
    // Open now; the writes wait as any others do.
    const int flags = never ? fcntl(fd, F_GETFL) : -1;
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    stream_ = fdopen(fd, "w");
    if (stream_ == nullptr) {
        fail(errno);
        close(fd);
        return false;
    }
    return true;
}

bool OutputFile::openUnnamed()
{
#ifdef O_TMPFILE
    const int fd = ::open(directoryOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return false;  // not offered here: the named temporary
    struct stat info {};
    if (stat(linkablePath(fd).c_str(), &info) != 0) {  // no /proc to give it a name by
        close(fd);
        return false;
    }
    stream_ = fdopen(fd, "w");
    if (stream_ == nullptr) {
        close(fd);
        return false;
    }
    unnamed_ = true;
    return true;
#else
    return false;
#endif
}

// Gives the complete unnamed file a temporary name beside the target.
bool OutputFile::linkIntoPlace()
{
#ifdef O_TMPFILE
    const std::string from = linkablePath(fileno(stream_));
    for (unsigned attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        const std::string name = temporaryName(target_, attempt);
        slot_ = claimSlot(name);
        if (slot_ < 0) {
            fail(ENAMETOOLONG);
            return false;
        }
        if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            tempName_ = name;
            markNamed(slot_);
            return true;
        }
        const int error = errno;
        releaseSlot(slot_);
        slot_ = -1;
        if (error != EEXIST) {
            fail(error);
            return false;
        }
    }
    fail(EEXIST);
#endif
    return false;
}

// A file that replaces another takes its owner and group where the process
// may give them, then its permission bits (a change of owner may clear some);
// a new one keeps what the umask gave it. Where the bits cannot be set (a
// file system without them), the file is still written.
void OutputFile::keepOwnerAndMode()
{
    struct stat old {};
    if (!replacesFile_ || stat(target_.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    const int fd = fileno(stream_);
    struct stat now {};
    if (fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    (void)fchmod(fd, old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
}

#endif

bool OutputFile::openNamed()
{
    for (unsigned attempt = 0; attempt < NAME_ATTEMPTS && stream_ == nullptr; ++attempt) {
        const std::string name = temporaryName(target_, attempt);
        CleanupSignalsHeld held;
        slot_ = claimSlot(name);
        if (slot_ < 0) {
            fail(ENAMETOOLONG);
            break;
        }
#ifdef _WIN32
        markNamed(slot_);  // no signal mask here: the name first
#endif
        int error = 0;
        stream_ = createExclusive(name, error);
        if (stream_ != nullptr) {
            tempName_ = name;
            markNamed(slot_);
            break;
        }
        releaseSlot(slot_);
        slot_ = -1;
        if (error != EEXIST) {
            fail(error);
            break;
        }
        if (attempt + 1 == NAME_ATTEMPTS) fail(EEXIST);
    }
    return stream_ != nullptr;
}

bool OutputFile::closeStream()
{
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) fail(errno);
    return closed == 0;
}

void OutputFile::discard()
{
    // Giving up: what the clean-up meets changes nothing of the failure.
    {
        CleanupSignalsHeld held;
        if (stream_ != nullptr) {
            std::fclose(stream_);  // NOLINT(cert-err33-c): giving up, see above
            stream_ = nullptr;
        }
        if (!tempName_.empty()) {
            std::remove(tempName_.c_str());  // NOLINT(cert-err33-c): giving up, see above
            tempName_.clear();
        }
        releaseSlot(slot_);
        slot_ = -1;
    }
    if (guarded_) unguardTemporaries();
    guarded_ = false;
    sizeLimit_.reset();
}

bool OutputFile::drain(const char* bytes, std::size_t count)
{
    if (stream_ == nullptr) return false;
    if (std::fwrite(bytes, 1, count, stream_) == count) return true;
    fail(errno);
    return false;
}

bool OutputFile::commit()
{
    if (!flush() || stream_ == nullptr || std::fflush(stream_) != 0) {
        if (stream_ != nullptr) fail(errno);
        discard();
        return false;
    }
    if (way_ == Way::Straight) {
        const bool closed = closeStream();
        discard();
        return closed;
    }
#ifndef _WIN32
    keepOwnerAndMode();
#endif
    bool moved = false;
    {
        CleanupSignalsHeld held;
        int error = 0;
        if (!unnamed_ || linkIntoPlace()) moved = closeStream() && moveOver(tempName_, target_, error);
        if (error != 0) fail(error);
        if (moved) {
            tempName_.clear();
            releaseSlot(slot_);
            slot_ = -1;
        }
    }
    discard();
    return moved;
}

}  // namespace trees
