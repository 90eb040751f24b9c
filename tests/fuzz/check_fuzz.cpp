// Any bytes as a tree file for TreeShow --check, which reads them strictly
// while following the programs' reader step by step. It must find a fault
// exactly where the file is not what the library writes for the tree the
// programs read from it (a file that saves back as itself, with no line feed
// in a text, is well-formed, and every other is not), and what it says the
// programs read must be that
// tree, node for node. Its report, too, is written for every input. Both
// ways the programs read: as the bytes are (Linux), and in text mode
// (Windows), where the programs read what text mode makes of the bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "treelib/check/tree_check.h"
#include "treelib/walks/stack_walk.h"
#include "treelib/tree/tree_kind.h"

namespace {

using namespace trees;
using fuzzing::finding;

constexpr char UPPER_HEX[] = "0123456789ABCDEF";

void appendHex(std::string& out, std::uint32_t value, int digits)
{
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += UPPER_HEX[(value >> shift) & 0xFu];
}

// What --check says the programs read, written as a tree file the way the
// library writes one: the shape code, the root's "#", the payload records
// (a text up to its first NUL, under the length of what is written).
class ReadingRecorder final : public ReadingObserver {
public:
    void shape(char code) override
    {
        if (inPayloads_) finding("--check tells of a shape code after a payload");
        if (code != 'L' && code != 'R' && code != 'F') finding("--check tells of a shape code other than L, R and F");
        shape_ += code;
    }
    void payload(std::int32_t value, std::string_view text) override
    {
        inPayloads_ = true;
        ++payloads_;
        values_.push_back(value);
        texts_.emplace_back(text.substr(0, text.find('\0')));
    }

    std::uint64_t payloads() const { return payloads_; }

    std::string treeFile(TreeKind kind) const
    {
        std::string file = "KX-3150-t";
        appendHex(file, static_cast<std::uint16_t>(kind), 4);
        file += shape_;
        file += '#';
        const bool strings = isStringKind(kind);
        for (std::size_t i = 0; i < values_.size(); ++i) {
            if (strings) {
                appendHex(file, static_cast<std::uint32_t>(texts_[i].size()), 8);
                file += texts_[i];
            } else {
                appendHex(file, static_cast<std::uint32_t>(values_[i]), 8);
            }
        }
        return file;
    }

private:
    bool inPayloads_ = false;
    std::uint64_t payloads_ = 0;
    std::string shape_;
    std::vector<std::int32_t> values_;
    std::vector<std::string> texts_;
};

// The bytes as a program reads them in text mode, as on Windows: carriage
// return plus line feed as one line feed, and a Ctrl-Z byte ending the file.
std::string inTextMode(std::string_view bytes)
{
    std::string read;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        read += bytes[i];
    }
    return read;
}

// One reading: `bytes` as they are (binary) or as text mode gives them.
void checkReading(std::string_view bytes, bool textMode)
{
    // What the programs read, and the file the library would write for it.
    const std::string read = textMode ? inTextMode(bytes) : std::string(bytes);
    const Tree<BinaryNode> tree = fuzzing::loadBytes<BinaryNode>(read);
    const std::string programsFile = fuzzing::saveTreeText(tree, tree.kind());

    ReadingRecorder recorder;
    std::uint64_t told = 0;
    CheckOptions options;
    options.textMode = textMode;
    options.observer = &recorder;
    options.onFault = [&told](const Fault& fault) {
        ++told;
        if (fault.what.empty() || fault.programsRead.empty()) finding("a fault that says nothing");
    };
    std::FILE* stream = fuzzing::openBytes(bytes);
    const CheckSummary summary = checkTreeFile(stream, options);
    std::fclose(stream);

    if (summary.readFailed) finding("--check reports a read error on bytes in memory");
    if (told != summary.faults) finding("--check counts other faults than it tells");
    if (summary.kind != tree.kind()) finding("--check says the programs read another kind");
    if (recorder.payloads() != summary.nodes) finding("--check tells of another number of payloads than nodes");
    if (recorder.treeFile(summary.kind) != programsFile)
        finding("the tree --check says the programs read is not the tree they read");
    // Well-formed: the file the library writes for its tree, with no line
    // feed in a text (the format has none; the reader keeps one only as a
    // text's last byte).
    bool lineFeedInText = false;
    if (isStringKind(tree.kind()))
        walkPreorder(tree.root(), [&](const BinaryNode* node) {
            if (node->text != nullptr && std::string_view(node->text).find('\n') != std::string_view::npos)
                lineFeedInText = true;
        });
    // Judged on the bytes themselves: text mode changes nothing in a
    // well-formed file, and what it drops (after a Ctrl-Z) is still there.
    const bool wellFormed = programsFile == bytes && !lineFeedInText;
    if (wellFormed && summary.faults != 0) finding("--check finds a fault in a file that saves back as itself");
    if (!wellFormed && summary.faults == 0) finding("--check finds no fault in a file that is not what is written for its tree");

    // The report, in both forms of its excerpts.
    for (const bool ascii : {false, true}) {
        StringOutput report;
        CheckOptions reportOptions;
        reportOptions.textMode = textMode;
        reportOptions.ascii = ascii;
        std::FILE* again = fuzzing::openBytes(bytes);
        const CheckSummary reported = writeCheckReport(report, "Tree1.tre", again, reportOptions);
        std::fclose(again);
        if (reported.faults != summary.faults) finding("the report counts other faults than the check");
        if (report.text().empty() || report.text().back() != '\n') finding("the report does not end its last line");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkReading(bytes, false);
    checkReading(bytes, true);
    return 0;
}
