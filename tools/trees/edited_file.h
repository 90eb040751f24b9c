#pragma once
// The file Trees edits, as the disk has it: opening it (a missing one is a
// new tree), how it stood when it was last read or written (so that a save
// can tell another program changed it meanwhile), why a new name could never
// be saved, and the recovery files a session that ended unsaved leaves
// beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/trees/edit_model.h"

namespace trees::editor {

// The tree in a file, or why it cannot be read; a missing file is a new tree.
struct Opened {
    std::optional<EditModel> model;
    std::string failure;
    bool isNew = false;
    std::uint64_t faults = 0;  // places where the file departs from the format
};

// Reads `file` as every program reads it; a new tree holds texts where
// `strings` says so.
Opened openTree(const std::string& file, bool strings);

// How many faults TreeShow --check finds in the file; none where it cannot
// be read.
std::uint64_t faultCount(const std::string& file);

// What tells one state of a file from another: whether the name leads to
// one, which one (device and inode where the system has them), its size and
// the time it was last written.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t written = 0;  // nanoseconds, or the system's own finest unit
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const std::string& file);

// Why a file of that name can never be written ("there is no folder nodir"),
// or nothing where it may be.
std::optional<std::string> unsavableReason(const std::string& file);

// The names a tree kept for recovery takes beside `file`, the first one
// free is used; FILE.save first.
std::vector<std::string> recoveryNames(const std::string& file);
// The first recovery file there is for `file`.
std::optional<std::string> recoveryFor(const std::string& file);

}  // namespace trees::editor
