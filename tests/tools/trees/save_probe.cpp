// Trees with a signal raised in the middle of a save: linked with
// --wrap=fwrite, so that the program itself stays as it is and the moment is
// exact, with no timing involved. The first write into a file other than the
// standard streams goes through, and then, while the named temporary is
// there beside it (which the probe makes sure of), PROBE_SIGNAL is raised.
// Without such a temporary the write goes on and the save ends as usual.

#include <csignal>
#include <cstdio>
#include <cstring>

#include <dirent.h>

extern "C" std::size_t __real_fwrite(const void* bytes, std::size_t size, std::size_t count, std::FILE* stream);

namespace {

bool raised = false;

bool temporaryHere()
{
    DIR* directory = opendir(".");
    if (directory == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(directory)) {
        if (std::strstr(entry->d_name, ".tmp") != nullptr) found = true;
    }
    closedir(directory);
    return found;
}

}  // namespace

extern "C" std::size_t __wrap_fwrite(const void* bytes, std::size_t size, std::size_t count, std::FILE* stream)
{
    const std::size_t written = __real_fwrite(bytes, size, count, stream);
    if (!raised && stream != stdout && stream != stderr) {
        raised = true;
        std::fflush(stream);  // NOLINT(cert-err33-c): the part written so far on disk, if it can be
        if (temporaryHere()) std::raise(PROBE_SIGNAL);
    }
    return written;
}
