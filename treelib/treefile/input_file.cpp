#include "treelib/treefile/input_file.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace trees {

void closeInput(std::FILE* stream)
{
    std::fclose(stream);  // NOLINT(cert-err33-c): see the header
}

#ifdef _WIN32

std::FILE* openInputTree(const char* name)
{
    std::FILE* stream = std::fopen(name, "r");
    if (stream == nullptr) return nullptr;
    struct stat info {};
    if (fstat(_fileno(stream), &info) != 0 || (info.st_mode & S_IFMT) != S_IFREG) {
        closeInput(stream);
        return nullptr;
    }
    return stream;
}

#else

std::FILE* openInputTree(const char* name)
{
    // Without blocking, so that a FIFO with no writer (or a device waiting
    // for a line) cannot hold the program; what was opened is looked at next.
    const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* stream = fdopen(fd, "r");
    if (stream == nullptr) close(fd);
    return stream;
}

#endif

}  // namespace trees
