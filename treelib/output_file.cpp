#include "treelib/output_file.h"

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

// A name of our own beside the target; a leftover of another run is skipped.
std::string temporaryName(const std::string& finalName, unsigned attempt)
{
    return finalName + ".tmp" + std::to_string(processId()) + "-" + std::to_string(attempt);
}
constexpr unsigned NAME_ATTEMPTS = 100;

// Creates a new file of that name, never an existing one, in text mode.
std::FILE* createExclusive(const std::string& name)
{
#ifdef _WIN32
    int fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* stream = _fdopen(fd, "w");
    if (stream == nullptr) _close(fd);
#else
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, "w");
    if (stream == nullptr) close(fd);
#endif
    return stream;
}

bool moveOver(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// Signals that end the program while a named temporary is open: it is
// removed first, so that no half-written file is left behind.
constexpr int CLEANUP_SIGNALS[] = {
    SIGINT, SIGTERM,
#ifdef _WIN32
    SIGBREAK,
#else
    SIGHUP, SIGQUIT,
#endif
};

#ifdef SIGXFSZ
// Beyond a file size limit a write then fails (EFBIG) and takes the
// cannot-write path, instead of the signal ending the program mid-write.
constexpr int SIZE_LIMIT_SIGNALS[] = {SIGXFSZ};
#endif

char pendingTemp[1024];
#ifdef _WIN32
int pendingDescriptor = -1;  // Windows deletes no file that is still open
#endif
volatile std::sig_atomic_t tempPending = 0;

extern "C" void removeTempAndResend(int signalNumber)
{
    if (tempPending != 0) {
#ifdef _WIN32
        _close(pendingDescriptor);
        _unlink(pendingTemp);
#else
        unlink(pendingTemp);
#endif
    }
    tempPending = 0;
    resendSignal(signalNumber);
}

// Whether the handler can name the temporary; one whose name is too long is
// left unguarded rather than cut short.
bool notePendingTemp(const std::string& name, std::FILE* stream)
{
    if (name.size() >= sizeof pendingTemp) return false;
    std::memcpy(pendingTemp, name.c_str(), name.size() + 1);
#ifdef _WIN32
    pendingDescriptor = _fileno(stream);
#else
    (void)stream;
#endif
    tempPending = 1;
    return true;
}

#ifndef _WIN32

// A file that replaces another takes its permission bits; a new one keeps
// those the umask gave it. Where the bits cannot be set (a file system
// without them), the file is still written.
void keepPermissions(std::FILE* stream, const std::string& finalName)
{
    struct stat old {};
    if (stat(finalName.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    (void)fchmod(fileno(stream), old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
}

#ifdef O_TMPFILE

std::string directoryOf(const std::string& name)
{
    const std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return name.substr(0, slash);
}

// The unnamed file's path through /proc, by which it is given a name.
std::string linkablePath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// While the unnamed file has a temporary name, just before it takes the final
// one, an interrupt waits until it has.
class CleanupSignalsHeld {
public:
    CleanupSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signalNumber : CLEANUP_SIGNALS) sigaddset(&held, signalNumber);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~CleanupSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
    CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

#endif
#endif

}  // namespace

OutputFile::OutputFile(std::string finalName) : finalName_(std::move(finalName))
{
#ifdef SIGXFSZ
    sizeLimit_.emplace(SIZE_LIMIT_SIGNALS, SIG_IGN);
#endif
    if (!openUnnamed()) openNamed();
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::openUnnamed()
{
#if defined(O_TMPFILE) && !defined(_WIN32)
    const int fd = open(directoryOf(finalName_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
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

bool OutputFile::openNamed()
{
    for (unsigned attempt = 0; attempt < NAME_ATTEMPTS && stream_ == nullptr; ++attempt) {
        tempName_ = temporaryName(finalName_, attempt);
        stream_ = createExclusive(tempName_);
        if (stream_ == nullptr && errno != EEXIST) break;
    }
    if (stream_ == nullptr) {
        tempName_.clear();
        return false;
    }
    if (notePendingTemp(tempName_, stream_)) cleanup_.emplace(CLEANUP_SIGNALS, removeTempAndResend);
    return true;
}

// Gives the complete unnamed file a temporary name beside the target.
bool OutputFile::linkIntoPlace()
{
#if defined(O_TMPFILE) && !defined(_WIN32)
    const std::string from = linkablePath(fileno(stream_));
    for (unsigned attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        tempName_ = temporaryName(finalName_, attempt);
        if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, tempName_.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) break;
    }
    tempName_.clear();
#endif
    return false;
}

void OutputFile::discard()
{
    // Giving up: what the clean-up meets changes nothing of the failure.
    if (stream_ != nullptr) {
        std::fclose(stream_);  // NOLINT(cert-err33-c)
        stream_ = nullptr;
    }
    if (!tempName_.empty()) {
        std::remove(tempName_.c_str());  // NOLINT(cert-err33-c)
        tempName_.clear();
    }
    tempPending = 0;
    cleanup_.reset();
    sizeLimit_.reset();
}

bool OutputFile::drain(const char* bytes, std::size_t count)
{
    return stream_ != nullptr && std::fwrite(bytes, 1, count, stream_) == count;
}

bool OutputFile::commit()
{
    if (!flush() || stream_ == nullptr || std::fflush(stream_) != 0) {
        discard();
        return false;
    }
#ifndef _WIN32
    keepPermissions(stream_, finalName_);
#endif
    bool moved = false;
    if (unnamed_) {
#if defined(O_TMPFILE) && !defined(_WIN32)
        CleanupSignalsHeld held;
        if (linkIntoPlace()) {
            const int closed = std::fclose(stream_);
            stream_ = nullptr;
            moved = closed == 0 && moveOver(tempName_, finalName_);
            if (!moved) discard();
        }
#endif
    } else {
        const int closed = std::fclose(stream_);
        stream_ = nullptr;
        moved = closed == 0 && moveOver(tempName_, finalName_);
    }
    if (!moved) {
        discard();
        return false;
    }
    tempName_.clear();
    discard();  // nothing left to remove: the guards go
    return true;
}

}  // namespace trees
