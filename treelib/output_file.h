#pragma once
// Replacing an output file atomically: the new content goes to a temporary
// file beside it, which takes the final name only once it is complete and
// closed. On any failure the temporary file goes and the old file stays.
// What a failure means to the program is the frame's to say.

#include <cstddef>
#include <cstdio>
#include <string>

#include "treelib/output_buffer.h"

namespace trees {

class OutputFile final : public OutputBuffer {
public:
    explicit OutputFile(std::string finalName);  // opens the temporary file in text mode
    ~OutputFile() override;                      // an uncommitted file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Close and move into place; false (and nothing changed) on any failure.
    bool commit();

private:
    bool drain(const char* bytes, std::size_t count) override;
    void discard();

    std::string finalName_;
    std::string tempName_;
    std::FILE* stream_ = nullptr;
    bool openFailed_ = false;
};

}  // namespace trees
