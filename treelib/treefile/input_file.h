#pragma once
// Opening a program's input tree file.

#include <cstdio>

namespace trees {

// Opens `name` for reading in text mode; null when it cannot be opened or is
// no regular file (a directory, a FIFO, a socket, a device). Opening never
// waits: a FIFO with no writer is refused at once.
std::FILE* openInputTree(const char* name);

// Closes a stream that was only read. A read error shows in ferror before
// this; nothing that closing says could change what was read.
void closeInput(std::FILE* stream);

}  // namespace trees
