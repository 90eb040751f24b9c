#pragma once
// Standard output as an OutputBuffer, for the command-line tools that write a
// listing or a tree file there, and what they need to know of the terminal.

#include <cstddef>

#include "treelib/output_buffer.h"

namespace trees {

// Bytes go to the C library's stdout as they are (text mode: a line feed is
// the platform's line end). A failure sticks, like every OutputBuffer's.
class StandardOutput final : public OutputBuffer {
public:
    StandardOutput() = default;
    ~StandardOutput() override;

    // Hands everything on and flushes stdout; false when any of it could
    // not be written.
    bool finish();

private:
    bool drain(const char* bytes, std::size_t count) override;
};

// Whether standard output / standard input is a terminal (a console on Windows).
bool standardOutputIsTerminal();
bool standardInputIsTerminal();

// The width of the terminal that standard output is, in columns; 0 when it
// is none or does not say.
std::size_t terminalColumns();

}  // namespace trees
