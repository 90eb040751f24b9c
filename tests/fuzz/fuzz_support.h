#pragma once
// What the fuzz targets share: a finding that stops the run with what was
// found, and bytes as a stream the library reads, in memory (the tests'
// helpers go through a file in the current directory).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/tree_text.h"
#include "treelib/treefile/tree_file.h"

#include <stdio.h>  // fmemopen

namespace trees::fuzzing {

[[noreturn]] inline void finding(const char* what)
{
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

[[noreturn]] inline void finding(const std::string& what) { finding(what.c_str()); }

// The bytes as a stream opened for reading, at their start. The stream
// reads from the bytes themselves, which must outlive it.
inline std::FILE* openBytes(const void* data, std::size_t size)
{
    if (size == 0) {
        // fmemopen takes no empty buffer: one byte, read at once.
        static const char one = 0;
        std::FILE* stream = fmemopen(const_cast<char*>(&one), 1, "r");
        if (stream == nullptr || std::fgetc(stream) == EOF) finding("cannot open an empty stream");
        return stream;
    }
    std::FILE* stream = fmemopen(const_cast<void*>(data), size, "r");
    if (stream == nullptr) finding("cannot open the input as a stream");
    return stream;
}

inline std::FILE* openBytes(std::string_view bytes) { return openBytes(bytes.data(), bytes.size()); }

// The bytes read as the programs read Tree1.tre.
template <NodeRecord Record>
Tree<Record> loadBytes(std::string_view bytes)
{
    std::FILE* stream = openBytes(bytes);
    Tree<Record> tree = loadTreeFile<Record>(stream);
    std::fclose(stream);
    return tree;
}

// The tree file the library writes for a tree: the tests' own helper.
using testing::saveTreeText;

}  // namespace trees::fuzzing
