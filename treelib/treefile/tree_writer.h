#pragma once
// Writing a tree as a tree file to an output it is given: the signature, the
// kind, the shape code with its end mark, the payload records in preorder.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/text/digits.h"
#include "treelib/output/output_buffer.h"
#include "treelib/walks/stack_walk.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TREES_WRITER_SSE2 1
#else
#define TREES_WRITER_SSE2 0
#endif

// The writer's step per node is called from two loops; left to itself the
// compiler makes it a call, and its state then lives in memory.
#if defined(__GNUC__) || defined(__clang__)
#define TREES_WRITER_INLINE __attribute__((always_inline))
#else
#define TREES_WRITER_INLINE
#endif

namespace trees {

namespace tree_writer_detail {

// A number field, "%08X", and the kind, "%04X".
inline void writeHex8(OutputBuffer& out, std::uint32_t number) { formatHex(out.room(8), number, 8); }
inline void writeHex4(OutputBuffer& out, std::uint16_t number) { formatHex(out.room(4), number, 4); }

// `count` copies of `c`.
inline void writeRepeated(OutputBuffer& out, char c, std::size_t count)
{
    while (count > 0) {
        char* const at = out.space(1);
        const std::size_t now = std::min(count, static_cast<std::size_t>(out.spaceEnd() - at));
        std::memset(at, c, now);
        out.filled(at + now);
        count -= now;
    }
}

// Eight hexadecimal digits ("%08X") of each of `count` numbers at `at`, one
// after another: where they end.
inline char* formatHexRun(char* at, const std::uint32_t* numbers, std::size_t count)
{
    std::size_t i = 0;
#if TREES_WRITER_SSE2
    // Four numbers a step: their bytes highest first, each byte split into
    // its two nibbles side by side, every nibble turned into its digit.
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i letterGap = _mm_set1_epi8('A' - '9' - 1);
    for (; i + 4 <= count; i += 4) {
        const __m128i bytes = _mm_set_epi32(static_cast<int>(__builtin_bswap32(numbers[i + 3])),
                                            static_cast<int>(__builtin_bswap32(numbers[i + 2])),
                                            static_cast<int>(__builtin_bswap32(numbers[i + 1])),
                                            static_cast<int>(__builtin_bswap32(numbers[i])));
        const __m128i highNibbles = _mm_and_si128(_mm_srli_epi16(bytes, 4), low);
        const __m128i lowNibbles = _mm_and_si128(bytes, low);
        const __m128i first = _mm_unpacklo_epi8(highNibbles, lowNibbles);
        const __m128i second = _mm_unpackhi_epi8(highNibbles, lowNibbles);
        const __m128i firstDigits =
            _mm_add_epi8(_mm_add_epi8(first, zero), _mm_and_si128(_mm_cmpgt_epi8(first, nine), letterGap));
        const __m128i secondDigits =
            _mm_add_epi8(_mm_add_epi8(second, zero), _mm_and_si128(_mm_cmpgt_epi8(second, nine), letterGap));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), firstDigits);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16), secondDigits);
        at += 32;
    }
#endif
    for (; i < count; ++i) at = formatHex(at, numbers[i], 8);
    return at;
}

// The number records of `nodes`, in their order.
template <TreeNode Node>
void writeNumberRecords(std::span<Node> nodes, OutputBuffer& out)
{
    // A batch of values gathered from the records, then written in one run.
    constexpr std::size_t BATCH = 256;
    std::uint32_t values[BATCH];
    std::size_t i = 0;
    while (i < nodes.size()) {
        const std::size_t now = std::min(BATCH, nodes.size() - i);
        for (std::size_t j = 0; j < now; ++j) values[j] = static_cast<std::uint32_t>(nodes[i + j].value);
        char* const at = out.space(8 * BATCH);
        out.filled(formatHexRun(at, values, now));
        i += now;
    }
}

// The right child of a node whose left subtree is being written (its
// address), and that child's depth (the root is at depth 0).
struct WaitingRight {
    std::uintptr_t right;
    std::size_t depth;
};

// The shape code of the subtree below `root`, and after it one byte more
// (the caller's to keep or take back). Between one node and the next in
// preorder come the F's of every subtree that ends at the first, then the
// next node's side: L when it is the first's left child, R otherwise. After
// a leaf the walk goes on at the right child waiting on the nearest node
// with two children above it, at that child's depth; the bottom entry of
// the waiting list, no node at depth 1, closes every node but the root
// after the last leaf. The next node and the F's are chosen by arithmetic,
// not by a branch on the node's kind, which a random tree makes
// unpredictable.
//
// Where `preorder` holds the nodes in preorder (a tree read in one piece),
// the walk takes them from there, one after another, and only checks that
// the links lead to the same next node: it then waits on no load of a
// link. Where they part (the tree was changed since), the walk goes on by
// the links. True when every node was found in `preorder`, all of them, in
// turn: the records can then be written from it without another walk.
template <TreeNode Node>
bool writeShapeAndMark(Node* root, OutputBuffer& out, std::span<Node> preorder)
{
    // Pointers as numbers, so that the next node is chosen by masks; every
    // number chosen is one of the pointers it came from.
    using Address = std::uintptr_t;
    std::vector<WaitingRight> waiting(64);
    waiting[0] = {0, 1};
    WaitingRight* stack = waiting.data();
    std::size_t room = waiting.size();
    std::size_t top = 0;  // stack[top] is the nearest waiting right child
    std::size_t depth = 0;
    // Room for one node's step without a check: eight F's stored at once, and the next side.
    constexpr std::size_t STEP = 9;
    char* at = out.space(STEP);
    char* end = out.spaceEnd();
    // One node's step: its F's and the next node's side written, the next node returned (0 after the last).
    const auto step = [&](const Node& current) TREES_WRITER_INLINE {
        const auto left = reinterpret_cast<Address>(current.leftChild);
        const auto right = reinterpret_cast<Address>(current.rightChild);
        const std::size_t hasLeft = left != 0 ? 1 : 0;
        const std::size_t hasRight = right != 0 ? 1 : 0;
        // Stored always, kept only for a node with two children.
        stack[top + 1] = {right, depth + 1};
        top += hasLeft & hasRight;
        const std::size_t leaf = (hasLeft | hasRight) ^ 1u;
        const std::size_t leafMask = 0u - leaf;
        const WaitingRight resumed = stack[top];
        // A leaf closes its own subtree and those of its parents below the depth resumed.
        const std::size_t closings = (depth + 1 - resumed.depth) & leafMask;
        depth = depth + 1 - closings;
        top -= leaf & (top != 0 ? 1u : 0u);
        const Address leftMask = 0u - static_cast<Address>(hasLeft);
        const Address rightMask = 0u - static_cast<Address>(hasRight);
        if (top + 2 > room) {  // a slot for the next push
            waiting.resize(2 * room);
            stack = waiting.data();
            room = waiting.size();
        }
        if (static_cast<std::size_t>(end - at) < STEP) {
            out.filled(at);
            at = out.space(STEP);
            end = out.spaceEnd();
        }
        if (closings < STEP) {
            constexpr std::uint64_t EIGHT_FS = 0x4646464646464646u;  // "FFFFFFFF"
            std::memcpy(at, &EIGHT_FS, 8);
            at += closings;
        } else {
            out.filled(at);
            writeRepeated(out, 'F', closings);
            at = out.space(STEP);
            end = out.spaceEnd();
        }
        *at++ = static_cast<char>('R' - ('R' - 'L') * hasLeft);
        return (left & leftMask) | (~leftMask & ((right & rightMask) | (~rightMask & resumed.right)));
    };
    Address node = reinterpret_cast<Address>(root);
    bool inPreorder = false;
    if (!preorder.empty() && node == reinterpret_cast<Address>(preorder.data())) {
        // After this many nodes of one child each, the walk takes the chain it is in by itself.
        constexpr std::size_t CHAIN_RUN = 16;
        std::size_t run = 0;  // nodes of one child each just taken
        std::size_t i = 0;
        for (;;) {
            const Node& current = preorder[i];
            node = step(current);
            ++i;
            if (node == 0) {
                inPreorder = i == preorder.size();
                break;
            }
            if (i == preorder.size() || node != reinterpret_cast<Address>(&preorder[i])) break;
            const bool single = (current.leftChild != nullptr) != (current.rightChild != nullptr);
            run = (run + 1) & (0u - static_cast<std::size_t>(single));
            if (run < CHAIN_RUN) continue;
            // A chain: as long as a node's one child is the next in the array,
            // only that child's side is written.
            run = 0;
            for (; i + 1 < preorder.size(); ++i) {
                const auto left = reinterpret_cast<Address>(preorder[i].leftChild);
                const auto right = reinterpret_cast<Address>(preorder[i].rightChild);
                if ((left != 0) == (right != 0) || (left | right) != reinterpret_cast<Address>(&preorder[i + 1])) break;
                if (at == end) {
                    out.filled(at);
                    at = out.space(STEP);
                    end = out.spaceEnd();
                }
                *at++ = left != 0 ? 'L' : 'R';
                ++depth;
            }
        }
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the number is one of the node pointers it was chosen from
    while (node != 0) node = step(*reinterpret_cast<const Node*>(node));
    out.filled(at);
    return inPreorder;
}

}  // namespace tree_writer_detail

// Writes the shape code of the subtree (without the root's closing "#").
// Every child's code is its side's letter, its own children's codes and an
// F. Only nodes with two children are remembered on the way down, so that
// a chain needs no memory at all.
template <TreeNode Node>
void writeShape(Node* node, OutputBuffer& out)
{
    tree_writer_detail::writeShapeAndMark(node, out, std::span<Node>());
    out.returnRoom(1);
}

// A string record: the node's text up to its terminator, under the number of
// characters written: a text cut off in the input, or ended early by a NUL,
// would otherwise claim more than follows it and every later record would
// be misread.
template <TreeNode Node>
void writeTextRecord(const Node& node, OutputBuffer& out)
{
    const std::size_t length = node.text != nullptr ? std::strlen(node.text) : 0;
    // A longer text has no record that reads back: only as much as one can say is written.
    const std::size_t written = std::min<std::size_t>(length, INT32_MAX);
    tree_writer_detail::writeHex8(out, static_cast<std::uint32_t>(written));
    out.write(node.text, written);
}

// Writes the payload records of the subtree in preorder. A number record is
// value as it stands; a string record as writeTextRecord writes it.
template <TreeNode Node>
void writePayloads(const Node* node, OutputBuffer& out, TreeKind kind)
{
    if (!isStringKind(kind)) {
        walkPreorder(node, [&out](const Node* current) {
            tree_writer_detail::writeHex8(out, static_cast<std::uint32_t>(current->value));
        });
        return;
    }
    walkPreorder(node, [&out](const Node* current) { writeTextRecord(*current, out); });
}

// The tree below `root` (never null) as a whole tree file under `kind`. Where
// the caller has the tree's nodes in preorder in one array (a tree read in
// one piece), the records are written from it, in memory's order, once the
// shape's walk has found the nodes there; otherwise through another walk.
template <TreeNode Node>
void saveTreeFile(Node* root, TreeKind kind, OutputBuffer& out, std::span<Node> preorder = {})
{
    out.write(TREE_SIGNATURE, sizeof TREE_SIGNATURE - 1);
    tree_writer_detail::writeHex4(out, static_cast<std::uint16_t>(kind));
    const bool inPreorder = tree_writer_detail::writeShapeAndMark(root, out, preorder);
    out.returnRoom(1);
    out.put('#');
    if (!inPreorder) {
        writePayloads(root, out, kind);
    } else if (!isStringKind(kind)) {
        tree_writer_detail::writeNumberRecords(preorder, out);
    } else {
        for (const Node& node : preorder) writeTextRecord(node, out);
    }
}

// The same for a whole tree (not empty), under `kind`.
template <NodeRecord Record>
void saveTreeFile(const Tree<Record>& tree, TreeKind kind, OutputBuffer& out)
{
    const std::span<const Record> nodes = tree.nodesInPreorder();
    saveTreeFile(static_cast<const Record*>(tree.root()), kind, out, nodes);
}

}  // namespace trees
