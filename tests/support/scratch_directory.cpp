/*
 * Moves the process into a new temporary directory and back out again, and reads and writes whole
 * files byte for byte. Nested directories must end in reverse order, since each returns to the one
 * current at its making. A count of live objects answers current().
 */
#include "tests/support/scratch_directory.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace trees::testing {

namespace fs = std::filesystem;

namespace {

int scratchDirectories = 0;  // alive now, each the current directory in its turn

}  // namespace

bool ScratchDirectory::current() { return scratchDirectories > 0; }

ScratchDirectory::ScratchDirectory() : previous_(fs::current_path())
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("trees-test-" + std::to_string(random()));
        // False means the name is already taken, so another number is tried; other failures throw.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            fs::current_path(path_);
            ++scratchDirectories;
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch directory");
}

ScratchDirectory::~ScratchDirectory()
{
    --scratchDirectories;
    std::error_code ignored;
    // Leave before removing: Windows refuses to delete a current directory. The error code keeps
    // the destructor from throwing.
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

std::string readFileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, as the stream stays failed through write().
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace trees::testing
