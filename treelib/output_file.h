#pragma once
// Replacing an output file atomically: the new content goes to a file beside
// it that takes the final name only once it is complete. Where the system
// offers it (Linux), that file has no name at all until then, so a killed
// run leaves nothing behind; elsewhere it is a temporary of its own name,
// removed on any failure and when an interrupt or termination ends the
// program. On any failure the old file stays as it was; a replaced file keeps
// its permission bits. What a failure means to the program is the frame's to
// say.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "treelib/output_buffer.h"
#include "treelib/signal_handlers.h"

namespace trees {

class OutputFile final : public OutputBuffer {
public:
    explicit OutputFile(std::string finalName);  // opens the new file in text mode
    ~OutputFile() override;                      // an uncommitted file goes
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Moves the complete file into place; false (and nothing changed) on any
    // failure.
    bool commit();

private:
    bool drain(const char* bytes, std::size_t count) override;
    bool openUnnamed();
    bool openNamed();
    bool linkIntoPlace();
    void discard();

    std::string finalName_;
    std::string tempName_;  // the named temporary, while there is one
    std::FILE* stream_ = nullptr;
    bool unnamed_ = false;
    std::optional<SignalHandlers> sizeLimit_;  // past a file size limit, a write fails
    std::optional<SignalHandlers> cleanup_;    // a named temporary goes with the program
};

}  // namespace trees
