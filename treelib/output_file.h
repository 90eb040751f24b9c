#pragma once
// Replacing an output file atomically: the new content goes to a temporary
// file beside it, which takes the final name only once it is complete and
// closed. On any failure the temporary file goes and the old file stays.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

class OutputFile {
public:
    explicit OutputFile(std::string finalName);  // opens the temporary file in text mode
    ~OutputFile();                               // an uncommitted file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const char* bytes, std::size_t count);
    void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
    void put(char c)
    {
        if (used_ == sizeof buffer_) flush();
        buffer_[used_++] = c;
    }

    // Room for `count` (at most 64) bytes that the caller fills at once.
    char* room(std::size_t count)
    {
        if (count > sizeof buffer_ - used_) flush();
        char* at = buffer_ + used_;
        used_ += count;
        return at;
    }

    // Close and move into place; false (and nothing changed) on any failure.
    bool commit();

private:
    void flush();
    void discard();

    std::string finalName_;
    std::string tempName_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
    std::size_t used_ = 0;
    char buffer_[1 << 16];
};

// Stops the program with "\nError: cannot write <name>.".
void failWriting(std::string_view name);
