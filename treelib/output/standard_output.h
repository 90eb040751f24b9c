#pragma once
// Standard output as an OutputBuffer, for the command-line tools that write a
// listing or a tree file there, and what they need to know of the terminal.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "treelib/output/console_text.h"
#include "treelib/output/output_buffer.h"
#include "treelib/output/signal_handlers.h"

namespace trees {

// What the bytes written are: code-page bytes to be passed on as they are
// (the programs' texts, tree files), or UTF-8 to be shown as UTF-8.
enum class ShownText { Bytes, Utf8 };

// Bytes go to the C library's stdout as they are (text mode: a line feed is
// the platform's line end); UTF-8 goes to a Windows console as its wide
// characters instead, since the console shows bytes in its own code page. A
// failure sticks, like every OutputBuffer's; past a file size limit a write
// fails like any other, instead of the signal ending the program.
class StandardOutput final : public OutputBuffer {
public:
    explicit StandardOutput(ShownText text = ShownText::Bytes);
    ~StandardOutput() override;

    // Hands everything on and flushes stdout; false when any of it could
    // not be written.
    bool finish();

    // The errno value of the first failure, 0 while there is none.
    int error() const { return error_; }

private:
    bool drain(const char* bytes, std::size_t count) override;
    bool writeConsole(const std::u16string& units);

    std::optional<ConsoleText> console_;  // set while UTF-8 goes to a console
    int error_ = 0;
    std::optional<SignalHandlers> sizeLimit_;
};

// A UTF-8 message to standard error: to a Windows console as its wide
// characters, anywhere else as it is. Its own failure has nowhere to go.
void writeStandardError(std::string_view message);

// Whether standard output / standard input is a terminal (a console on Windows).
bool standardOutputIsTerminal();
bool standardInputIsTerminal();

// The width of the terminal that standard output is, in columns; 0 when it
// is none or does not say.
std::size_t terminalColumns();

}  // namespace trees
