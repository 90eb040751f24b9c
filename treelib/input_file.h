#pragma once
// Opening a program's input tree file.

#include <cstdio>

namespace trees {

// Opens `name` for reading in text mode; null when it cannot be opened or is
// no regular file (a directory, a FIFO, a socket, a device). Opening never
// waits: a FIFO with no writer is refused at once.
std::FILE* openInputTree(const char* name);

}  // namespace trees
