#pragma once
// A fresh directory for one test, made the current directory while it lives.

#include <filesystem>
#include <string>

namespace trees::testing {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Whether one is the current directory now: helpers that write files
    // there refuse to write anywhere else.
    static bool current();

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Whole-file helpers, binary so that tests see the exact bytes.
std::string readFileBytes(const std::filesystem::path& file);
void writeFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace trees::testing
