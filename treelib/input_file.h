#pragma once
// Opening a program's input tree file.

#include <cstdio>

namespace trees {

// Opens `name` for reading in text mode; null when it cannot be opened or is
// no file that can be read as a tree file.
std::FILE* openInputTree(const char* name);

}  // namespace trees
