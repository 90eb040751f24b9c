/*
 * Looks at tree files through the file system and turns what it finds into plain results: a loaded
 * model or a failure text, a fault count, a stamp to compare, a reason, a list of names. No state
 * is kept between calls, so each answer holds only for the moment it was taken. Opening a file
 * classifies the path first, loads the model, then reads the file a second time to count its
 * faults. The recovery lookup walks the same name list that a session writing a recovery file goes
 * through.
 */
#include "tools/trees/edited_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "treelib/check/tree_check.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/text/escaping.h"
#include "treelib/treefile/input_file.h"

namespace trees::editor {

namespace {

namespace fs = std::filesystem;

bool isSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// Counts the plain name too: FILE.save, then FILE.save.1 up to FILE.save.9.
constexpr int RECOVERY_NAMES = 10;

}  // namespace

std::uint64_t faultCount(const std::string& file)
{
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) return 0;
    const CheckSummary summary = checkTreeFile(stream, CheckOptions{});
    std::fclose(stream);  // NOLINT(cert-err33-c): a stream only read from; what it held is read already
    // Zero also stands for a failed read, so it alone does not prove the file well formed.
    return summary.readFailed ? 0 : summary.faults;
}

Opened openTree(const std::string& file, bool strings)
{
    Opened opened;
    std::error_code error;
    const auto status = fs::status(file, error);
    // Tested before `error`, because a missing file may set that as well and would then be
    // reported as a failure instead of starting a new tree.
    if (status.type() == fs::file_type::not_found) {
        opened.model.emplace(strings ? KIND_PLAIN_STRINGS : KIND_NUMBERS);
        opened.isNew = true;
        return opened;
    }
    if (status.type() == fs::file_type::directory) {
        opened.failure = "it is a directory";
        return opened;
    }
    if (error) {
        opened.failure = "it cannot be looked at";
        return opened;
    }
    if (status.type() != fs::file_type::regular) {
        opened.failure = "it is not a regular file";
        return opened;
    }
    std::FILE* stream = openInputTree(file.c_str());
    if (stream == nullptr) {
        opened.failure = "it cannot be opened";
        return opened;
    }
    EditModel model = EditModel::load(stream);
    // The error flag belongs to the stream, so it has to be read before the close.
    const bool failed = std::ferror(stream) != 0;
    closeInput(stream);
    if (failed) {
        opened.failure = "a read error";
        return opened;
    }
    opened.model.emplace(std::move(model));
    opened.faults = faultCount(file);
    return opened;
}

FileStamp stampOf(const std::string& file)
{
    FileStamp stamp;
#ifdef _WIN32
    std::error_code error;
    const auto status = fs::status(file, error);
    if (error || !fs::exists(status)) return stamp;
    stamp.exists = true;
    const auto size = fs::file_size(file, error);
    stamp.size = error ? 0 : size;
    const auto written = fs::last_write_time(file, error);
    stamp.written = error ? 0 : static_cast<std::int64_t>(written.time_since_epoch().count());
#else
    struct stat info {};
    // Any failure, not just a missing file, leaves the default stamp with `exists` false.
    if (stat(file.c_str(), &info) != 0) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    // Seconds and the nanosecond remainder become one number: 2 s and 5 ns give 2000000005.
    stamp.written = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
#endif
    return stamp;
}

std::optional<std::string> unsavableReason(const std::string& file)
{
    if (file.empty()) return std::string("an empty name");
    // Must come before the folder check: "dir/" has the parent "dir", which may well exist, and
    // the name would pass.
    if (isSeparator(file.back())) return "a name that ends in " + std::string(1, file.back()) + " names a folder";
    const fs::path folder = fs::path(file).parent_path();
    // A bare name such as "a" has no parent part and lands in the current folder.
    if (folder.empty()) return std::nullopt;
    std::error_code error;
    const fs::file_type type = fs::status(folder, error).type();
    if (type == fs::file_type::not_found) return "there is no folder " + terminalSafe(folder.string());
    // A status that fails for another reason gives no verdict here; the save itself will tell.
    if (!error && type != fs::file_type::directory) return terminalSafe(folder.string()) + " is not a folder";
    return std::nullopt;
}

std::vector<std::string> recoveryNames(const std::string& file)
{
    std::vector<std::string> names;
    // A name that names no file has no place beside it: the recovery goes to
    // the current folder.
    const bool beside = !file.empty() && !isSeparator(file.back());
    const std::string base = beside ? file + ".save" : std::string("Trees.save");
    names.push_back(base);
    for (int i = 1; i < RECOVERY_NAMES; ++i) names.push_back(base + "." + std::to_string(i));
    return names;
}

std::optional<std::string> recoveryFor(const std::string& file)
{
    for (const std::string& name : recoveryNames(file)) {
        std::error_code error;
        // A status error yields a type that is not a regular file, so that name is passed over and
        // the search goes on.
        if (fs::is_regular_file(fs::status(name, error))) return name;
    }
    return std::nullopt;
}

}  // namespace trees::editor
