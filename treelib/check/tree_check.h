#pragma once
// A strict reading of a tree file's bytes (TreeShow --check; Trees counts the
// faults of a file it opens). It follows the library's lenient reader step
// by step, so that at every place where the file departs from the format it
// can say both what is wrong (with the byte offset) and what the programs
// read there instead, since that is what a student sees in their answers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "treelib/output/output_buffer.h"
#include "treelib/tree/tree_kind.h"

namespace trees {

enum class FaultKind {
    Signature,       // the first nine bytes are not KX-3150-t
    Kind,            // the kind is not four upper-case hexadecimal digits
    Shape,           // a byte other than L/R where a child could open, or other than F/# where a node closes
    EarlyEnd,        // the file ends before the tree does
    TrailingBytes,   // bytes after the last record
    Number,          // a payload number that is not eight upper-case hexadecimal digits
    NegativeLength,  // a text length below zero
    LengthPastEnd,   // a text length that runs past the end of the file
    LineFeedInText,  // a line feed inside a text
    NulInText,       // a NUL byte inside a text
};

struct Fault {
    FaultKind kind;
    std::uint64_t offset;      // of the byte where it stands, from 0
    std::string what;          // what is wrong there
    std::string programsRead;  // what the programs read instead
};

// What the programs read, in the order a tree file writer would put it back:
// the kind, L, R and F of the shape code, then each node's payload in preorder.
class ReadingObserver {
public:
    ReadingObserver() = default;
    ReadingObserver(const ReadingObserver&) = delete;
    ReadingObserver& operator=(const ReadingObserver&) = delete;
    virtual ~ReadingObserver() = default;
    virtual void kind(TreeKind kind) { static_cast<void>(kind); }
    virtual void shape(char code) = 0;
    virtual void payload(std::int32_t value, std::string_view text) = 0;
};

// Windows reads Tree1.tre in text mode: carriage return plus line feed comes
// as one line feed, and a Ctrl-Z byte ends the file.
#ifdef _WIN32
inline constexpr bool PROGRAMS_READ_TEXT_MODE = true;
#else
inline constexpr bool PROGRAMS_READ_TEXT_MODE = false;
#endif

struct CheckOptions {
    bool textMode = PROGRAMS_READ_TEXT_MODE;
    bool ascii = false;                       // excerpts with bytes above 127 escaped
    std::function<void(const Fault&)> onFault;  // every fault, as it is found
    ReadingObserver* observer = nullptr;
};

struct CheckSummary {
    TreeKind kind = 0;
    std::uint64_t nodes = 0;
    std::uint64_t height = 0;
    std::uint64_t faults = 0;
    bool readFailed = false;  // the stream reported an error: nothing above can be trusted
};

// Reads the whole of `stream` (opened in binary mode, at its start).
CheckSummary checkTreeFile(std::FILE* stream, const CheckOptions& options);

// The report of --check: every fault with its offset and what the programs
// read, then what the programs make of the file as a whole, then
// "well-formed" or the number of faults.
CheckSummary writeCheckReport(OutputBuffer& out, std::string_view name, std::FILE* stream, CheckOptions options);

}  // namespace trees
