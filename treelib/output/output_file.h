#pragma once
// Writing an output file where its name leads, as opening the name for
// writing would take it:
// - a regular file, or a name not there yet, is replaced atomically: the new
//   content goes to a file beside it that takes the final name only once it
//   is complete. Where the system offers it (Linux), that file has no name at
//   all until then, so a killed run leaves nothing behind; elsewhere it is a
//   temporary of its own name, removed on any failure and when a signal ends
//   the program. The replaced file keeps its permission bits and, where the
//   process may set them, its owner and group; other hard links to it keep
//   the old content.
// - a symbolic link is followed, through every link, to its target, which is
//   replaced (or created, where the link dangles); the link stays.
// - a device, a FIFO or a socket is written straight into: opened as a shell
//   opens it, waiting for a FIFO's reader, or where the program asks so,
//   never waiting (a FIFO with no reader is then a failure, ENXIO).
// - a directory, or a file the process may not write, is a failure.
// On any failure an old file stays as it was. What a failure means to the
// program is the frame's to say; error() tells the system's reason.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "treelib/output/output_buffer.h"
#include "treelib/output/signal_handlers.h"

namespace trees {

// Whether opening a FIFO waits for its reader.
enum class OutputWait { ForReader, Never };

class OutputFile final : public OutputBuffer {
public:
    // Opens the new file in text mode.
    explicit OutputFile(std::string finalName, OutputWait wait = OutputWait::ForReader);
    ~OutputFile() override;                      // an uncommitted file goes
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Moves the complete file into place (or finishes writing straight into
    // a device); false (and nothing replaced) on any failure.
    bool commit();

    // The errno value of the first failure, 0 while there is none (or where
    // the system gave no reason).
    int error() const { return error_; }

private:
    enum class Way { Replace, Straight };

    bool drain(const char* bytes, std::size_t count) override;
    void open();
#ifndef _WIN32
    bool openStraight();  // a FIFO or a device, written into
    bool openUnnamed();   // a file with no name until it is complete
    void keepOwnerAndMode();
#endif
    bool openNamed();
    bool linkIntoPlace();
    bool closeStream();
    void discard();
    void fail(int error);

    std::string finalName_;  // as given
    std::string target_;     // what is replaced: the final name with its links followed
    Way way_ = Way::Replace;
    OutputWait wait_ = OutputWait::ForReader;
    std::string tempName_;   // the named temporary, while there is one
    std::FILE* stream_ = nullptr;
    bool unnamed_ = false;
    int slot_ = -1;          // where the signal handler finds the temporary's name
    bool guarded_ = false;   // the cleanup handlers count this file
    int error_ = 0;
    bool replacesFile_ = false;  // an old regular file is there to take owner and mode from
    std::optional<SignalHandlers> sizeLimit_;  // past a file size limit, a write fails
};

}  // namespace trees
