#include "tree_text.h"

#include <stdexcept>

#include "scratch_directory.h"

std::FILE* openTreeTextStream(const std::string& fileText)
{
    writeFileBytes("loaded.tre", fileText);
    std::FILE* stream = std::fopen("loaded.tre", "r");
    if (stream == nullptr) throw std::runtime_error("cannot open loaded.tre");
    return stream;
}

std::string readTree2Bytes() { return readFileBytes(TREE_OUTPUT_FILE); }
