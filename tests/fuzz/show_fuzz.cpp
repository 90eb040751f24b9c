// Any bytes as a tree file for TreeShow's views: the drawing (top-down where
// it fits, else sideways), the sideways drawing, the listing and DOT, under
// a width, a depth, an encoding and flags taken from the input's last four
// bytes. None may write more than a bounded number of bytes per node beyond
// its labels, whatever the width or the depth: each label once (at most
// ESCAPE bytes for each byte of its payload), and PER_NODE bytes a node
// besides. Every node's path, quadratic on a deep tree by nature, is written
// for small trees only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "tools/treeshow/tree_show.h"
#include "treelib/drawing/payload_label.h"
#include "treelib/drawing/tree_drawing.h"
#include "treelib/notation/tree_notation.h"

namespace {

using namespace trees;
using namespace trees::treeshow;
using fuzzing::finding;

constexpr std::size_t PER_NODE = 256;

// Counts what is written and keeps nothing.
class CountingOutput final : public OutputBuffer {
public:
    std::size_t bytes()
    {
        flush();
        return bytes_;
    }

private:
    bool drain(const char*, std::size_t count) override
    {
        bytes_ += count;
        return true;
    }

    std::size_t bytes_ = 0;
};

// Widths from the smallest through the usual to the absurd.
constexpr std::size_t WIDTHS[] = {0, 1, 2, 3, 5, 10, 20, 21, 22, 40, 80, 81, 132, 200, 1000, 65535, std::size_t{1} << 31,
                                  SIZE_MAX / 2, SIZE_MAX};

// The payloads' own bytes: each text up to its first NUL, each number's
// decimal digits. A label is at most ESCAPE bytes for each of them: an
// escape, doubled in DOT, of a byte converted to UTF-8.
constexpr std::uint64_t ESCAPE = 12;

struct Sizes {
    std::uint64_t nodes = 0;
    std::uint64_t payloadBytes = 0;
};

Sizes measure(const BinaryNode* root, bool strings)
{
    Sizes sizes;
    std::vector<const BinaryNode*> pending{root};
    std::string token;
    while (!pending.empty()) {
        const BinaryNode* node = pending.back();
        pending.pop_back();
        ++sizes.nodes;
        if (strings) {
            sizes.payloadBytes += node->text != nullptr ? std::string_view(node->text).size() : 0;
        } else {
            token.clear();
            appendPayloadToken(token, *node, false, false);
            sizes.payloadBytes += token.size();
        }
        if (node->leftChild != nullptr) pending.push_back(node->leftChild);
        if (node->rightChild != nullptr) pending.push_back(node->rightChild);
    }
    return sizes;
}

void withinBound(CountingOutput& out, const Sizes& sizes, const char* view)
{
    const std::uint64_t bound = ESCAPE * sizes.payloadBytes + PER_NODE * (sizes.nodes + 1);
    if (out.bytes() > bound)
        finding(std::string(view) + " writes " + std::to_string(out.bytes()) + " bytes for " +
                std::to_string(sizes.nodes) + " nodes with " + std::to_string(sizes.payloadBytes) +
                " bytes of payloads");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) return 0;
    const std::uint8_t* settings = data + size - 4;
    const std::string_view file(reinterpret_cast<const char*>(data), size - 4);

    DrawingOptions options;
    options.width = settings[0] < 200 ? settings[0] : WIDTHS[(settings[0] - 200u) % std::size(WIDTHS)];
    if (settings[1] != 0xFF)
        options.depth = settings[1] < 0xF0 ? std::size_t{settings[1]} : SIZE_MAX - (settings[1] & 0x0Fu);
    options.sideways = (settings[2] & 1) != 0;
    options.ascii = (settings[2] & 2) != 0;
    constexpr TextEncoding ENCODINGS[] = {TextEncoding::Bytes, TextEncoding::Utf8, TextEncoding::Windows1251,
                                          TextEncoding::Windows1255};
    options.encoding = ENCODINGS[(settings[2] >> 2) & 3];

    const Tree<BinaryNode> tree = fuzzing::loadBytes<BinaryNode>(file);
    const BinaryNode* root = tree.root();
    const bool strings = isStringKind(tree.kind());
    if (!strings) options.encoding = TextEncoding::Bytes;  // as TreeShow has it
    const LabelStyle style{strings, options.ascii, options.encoding};
    const Sizes sizes = measure(root, strings);
    if (measureTree(root).nodes != sizes.nodes) finding("the drawing's measure counts other nodes");

    {
        CountingOutput out;
        writeDrawing(out, root, strings, options);
        withinBound(out, sizes, "the drawing");
    }
    {
        CountingOutput out;
        writeSidewaysDrawing(out, root, strings, options);
        withinBound(out, sizes, "the sideways drawing");
    }
    {
        CountingOutput out;
        writeLevelOrder(out, root, strings, options.ascii);
        withinBound(out, sizes, "the listing");
    }
    {
        CountingOutput out;
        writeDot(out, root, style);
        withinBound(out, sizes, "DOT");
    }
    // Every node's path is quadratic on a deep tree by nature: only written.
    if (sizes.nodes <= 4096) {
        CountingOutput out;
        writePaths(out, root, style);
    }
    return 0;
}
