#include "treelib/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>


#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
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

// While a temporary file is open, an interrupt or termination removes it
// before the program ends, so that no half-written file is left behind.
constexpr int CLEANUP_SIGNALS[] = {
    SIGINT, SIGTERM,
#ifdef _WIN32
    SIGBREAK,
#else
    SIGHUP, SIGQUIT,
#endif
};
constexpr std::size_t CLEANUP_SIGNAL_COUNT = sizeof CLEANUP_SIGNALS / sizeof CLEANUP_SIGNALS[0];

char pendingTemp[1024];
#ifdef _WIN32
int pendingDescriptor = -1;  // Windows deletes no file that is still open
#endif
volatile std::sig_atomic_t tempPending = 0;
void (*previousHandlers[CLEANUP_SIGNAL_COUNT])(int);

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
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void guardTemp(const std::string& name, std::FILE* stream)
{
    if (name.size() >= sizeof pendingTemp) return;  // left unguarded rather than cut short
    std::memcpy(pendingTemp, name.c_str(), name.size() + 1);
#ifdef _WIN32
    pendingDescriptor = _fileno(stream);
#else
    (void)stream;
#endif
    tempPending = 1;
    for (std::size_t i = 0; i < CLEANUP_SIGNAL_COUNT; ++i) {
        previousHandlers[i] = std::signal(CLEANUP_SIGNALS[i], removeTempAndResend);
        if (previousHandlers[i] == SIG_ERR) previousHandlers[i] = SIG_DFL;
    }
}

void releaseTempGuard()
{
    if (tempPending == 0) return;
    for (std::size_t i = 0; i < CLEANUP_SIGNAL_COUNT; ++i) std::signal(CLEANUP_SIGNALS[i], previousHandlers[i]);
    tempPending = 0;
}

}  // namespace

OutputFile::OutputFile(std::string finalName) : finalName_(std::move(finalName))
{
    // A name of our own beside the target; a leftover of another run is skipped.
    for (unsigned attempt = 0; attempt < 100 && stream_ == nullptr; ++attempt) {
        tempName_ = finalName_ + ".tmp" + std::to_string(processId()) + "-" + std::to_string(attempt);
        stream_ = createExclusive(tempName_);
        if (stream_ == nullptr && errno != EEXIST) break;
    }
    if (stream_ == nullptr) {
        tempName_.clear();
        openFailed_ = true;
        return;
    }
    guardTemp(tempName_, stream_);
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard()
{
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!tempName_.empty()) {
        std::remove(tempName_.c_str());
        tempName_.clear();
    }
    releaseTempGuard();
}

bool OutputFile::drain(const char* bytes, std::size_t count)
{
    return stream_ != nullptr && std::fwrite(bytes, 1, count, stream_) == count;
}

bool OutputFile::commit()
{
    if (!flush() || openFailed_ || stream_ == nullptr) {
        discard();
        return false;
    }
    int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0 || !moveOver(tempName_, finalName_)) {
        discard();
        return false;
    }
    tempName_.clear();
    releaseTempGuard();
    return true;
}

}  // namespace trees
