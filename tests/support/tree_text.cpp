#include "tests/support/tree_text.h"

#include <filesystem>
#include <stdexcept>

#include "tests/support/scratch_directory.h"

namespace trees::testing {

namespace {

// A new file each time: overwriting one in place makes some file systems
// write it out to disk on close, which many thousands of loads wait for.
void writeFreshFile(const char* name, const std::string& bytes)
{
    // A test writes in its own temporary directory, never where it was started.
    if (!ScratchDirectory::current()) throw std::logic_error(std::string(name) + " written outside a ScratchDirectory");
    std::filesystem::remove(name);
    writeFileBytes(name, bytes);
}

}  // namespace

std::FILE* openTreeTextStream(const std::string& fileText)
{
    writeFreshFile("loaded.tre", fileText);
    std::FILE* stream = std::fopen("loaded.tre", "r");
    if (stream == nullptr) throw std::runtime_error("cannot open loaded.tre");
    return stream;
}

std::FILE* openTreeBytesStream(const std::string& fileBytes)
{
    writeFreshFile("loaded.tre", fileBytes);
    std::FILE* stream = std::fopen("loaded.tre", "rb");
    if (stream == nullptr) throw std::runtime_error("cannot open loaded.tre");
    return stream;
}

}  // namespace trees::testing
