/*
 * Opens the input tree for reading and leaves closing the stream to the caller.
 */
#include "treelib/input_file.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#endif

namespace trees {

namespace {

int descriptorOf(std::FILE* stream)
{
#ifdef _WIN32
    return _fileno(stream);
#else
    return fileno(stream);
#endif
}

}  // namespace

std::FILE* openInputTree(const char* name)
{
    std::FILE* stream = std::fopen(name, "r");
    if (stream == nullptr) return nullptr;
    struct stat info {};
    // On some platforms fopen succeeds on a directory, so the open descriptor is asked for its
    // type.
    if (fstat(descriptorOf(stream), &info) != 0 || (info.st_mode & S_IFMT) == S_IFDIR) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

}  // namespace trees
