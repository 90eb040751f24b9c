#pragma once
// The tree file reader in its plainest form, the yardstick the library's
// reader is compared with: one character at a time from the stream, the
// shape code with a stack of open nodes, then a preorder walk that fills
// every node's payload. It also notes how many characters each text took,
// so that a comparison can look at the stored bytes, not only up to a NUL.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/walks/stack_walk.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

namespace trees::testing {

// A record may ask the reference reader to hear of each payload record, right
// after it was read: the order in which records reach the nodes shows in it.
template <class Record>
concept WantsPayloadHook = requires(Record& node) { node.onPayloadRead(); };

namespace reference_detail {

class CharacterInput {
public:
    explicit CharacterInput(std::FILE* stream) : stream_(stream) {}

    int get() { return std::getc(stream_); }  // EOF at the end, and there after

    // At most maxChars characters, up to and including a line feed.
    std::string readLine(std::size_t maxChars)
    {
        std::string line;
        while (line.size() < maxChars) {
            const int c = get();
            if (c == EOF) break;
            line.push_back(static_cast<char>(c));
            if (c == '\n') break;
        }
        return line;
    }

    // "%<width>X" without the sign or 0x prefix it would take: white space
    // skipped, then at most `width` digits; 0 when no digit follows.
    std::uint32_t readHex(int width)
    {
        int c = get();
        while (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') c = get();
        std::uint32_t number = 0;
        for (int taken = 0; taken < width; ++taken) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) break;
            number = (number << 4) | static_cast<std::uint32_t>(digit);
            c = get();
        }
        if (c != EOF) std::ungetc(c, stream_);
        return number;
    }

private:
    std::FILE* stream_;
};

template <NodeRecord Record>
void readShape(Tree<Record>& tree, Record* node, CharacterInput& input)
{
    struct Open {
        Record* node;
        bool rightTaken;
    };
    std::vector<Open> open;
    int c = input.get();
    for (;;) {
        while (c == 'L') {
            Record* left = tree.newNode(node);
            node->leftChild = left;
            open.push_back({node, false});
            node = left;
            c = input.get();
        }
        if (c == 'R') {
            Record* right = tree.newNode(node);
            node->rightChild = right;
            open.push_back({node, true});
            node = right;
            c = input.get();
            continue;
        }
        for (;;) {
            if (open.empty()) return;
            const Open step = open.back();
            open.pop_back();
            node = step.node;
            if (!step.rightTaken) break;
            input.get();  // the character after a right subtree
        }
        c = input.get();      // the character after a left subtree
        if (c == 'L') c = 0;  // only R is tested there
    }
}

}  // namespace reference_detail

template <NodeRecord Record>
struct ReferenceLoad {
    Tree<Record> tree;
    std::vector<std::size_t> textLengths;  // in preorder, for string trees
};

template <NodeRecord Record>
ReferenceLoad<Record> loadTreeFileByReference(std::FILE* stream)
{
    reference_detail::CharacterInput input(stream);
    input.readLine(9);
    ReferenceLoad<Record> load{Tree<Record>(static_cast<TreeKind>(static_cast<std::uint16_t>(input.readHex(4) & 0xFFFFu))),
                               {}};
    Tree<Record>& tree = load.tree;
    Record* root = tree.newNode(nullptr);
    tree.setRoot(root);
    reference_detail::readShape(tree, root, input);
    const bool strings = isStringKind(tree.kind());
    walkPreorder(root, [&](Record* node) {
        node->value = static_cast<std::int32_t>(input.readHex(8));
        if constexpr (WantsPayloadHook<Record>) node->onPayloadRead();
        if (!strings) return;
        const std::string line = input.readLine(node->value > 0 ? static_cast<std::size_t>(node->value) : 0);
        node->text = tree.copyText(line);
        load.textLengths.push_back(line.size());
    });
    return load;
}

}  // namespace trees::testing
