#include "tests/support/tree_text.h"

#include <stdexcept>

#include "tests/support/scratch_directory.h"

namespace trees::testing {

std::FILE* openTreeTextStream(const std::string& fileText)
{
    writeFileBytes("loaded.tre", fileText);
    std::FILE* stream = std::fopen("loaded.tre", "r");
    if (stream == nullptr) throw std::runtime_error("cannot open loaded.tre");
    return stream;
}

std::FILE* openTreeBytesStream(const std::string& fileBytes)
{
    writeFileBytes("loaded.tre", fileBytes);
    std::FILE* stream = std::fopen("loaded.tre", "rb");
    if (stream == nullptr) throw std::runtime_error("cannot open loaded.tre");
    return stream;
}

}  // namespace trees::testing
