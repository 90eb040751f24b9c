#include "tools/treesort/tree_sort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "treelib/walks/stack_walk.h"

namespace trees::treesort {

namespace {

// An inorder position. Positions are held in 32 bits: a tree with more nodes
// than that cannot be indexed, and is treated as one too large for memory.
using Position = std::uint32_t;

std::size_t nodesBelow(const BinaryNode* root)
{
    std::size_t count = 0;
    walkPreorder(root, [&count](const BinaryNode*) { ++count; });
    if (count > std::numeric_limits<Position>::max()) throw std::bad_alloc();
    return count;
}

template <class T>
std::unique_ptr<T[]> uninitialisedArray(std::size_t size)
{
    return std::unique_ptr<T[]>(new T[size]);
}

// Lists the n nodes below `root` in inorder and, where `ranks` is given,
// each one's rank in postorder. The walk keeps its pending nodes in the
// arrays it fills, so that a deep tree costs no memory beyond them: the
// nodes not yet listed at the end of `inorder` (the listed ones never reach
// them), and the positions of listed nodes whose right subtree is being
// walked in `waiting`, which holds n.
void listInorder(BinaryNode* root, std::size_t n, BinaryNode** inorder, Position* ranks, Position* waiting)
{
    std::size_t listed = 0;
    std::size_t pendingFrom = n;  // inorder[pendingFrom .. n) waits to be listed, the top first
    std::size_t waitingCount = 0;
    Position nextRank = 0;
    BinaryNode* node = root;
    for (;;) {
        for (; node != nullptr; node = node->leftChild) inorder[--pendingFrom] = node;
        if (pendingFrom == n) return;
        BinaryNode* current = inorder[pendingFrom++];
        const auto position = static_cast<Position>(listed++);
        inorder[position] = current;
        node = current->rightChild;
        if (ranks == nullptr) continue;
        if (node != nullptr) {
            waiting[waitingCount++] = position;
            continue;
        }
        // current ends its subtree, and with it every waiting node whose right subtree this was.
        ranks[position] = nextRank++;
        const BinaryNode* done = current;
        while (waitingCount > 0 && inorder[waiting[waitingCount - 1]]->rightChild == done) {
            const Position parent = waiting[--waitingCount];
            ranks[parent] = nextRank++;
            done = inorder[parent];
        }
    }
}

// Three-way comparisons of two nodes' payloads: below, equal to or above zero.
struct NumberOrder {
    int operator()(const BinaryNode* a, const BinaryNode* b) const { return (a->value > b->value) - (a->value < b->value); }
};

// strcmp compares the bytes as unsigned values and stops at the first NUL.
struct TextOrder {
    int operator()(const BinaryNode* a, const BinaryNode* b) const { return std::strcmp(a->text, b->text); }
};

// The sign bit flipped, the unsigned order of numbers is their signed order.
constexpr std::uint32_t SIGN = 0x80000000u;

std::uint32_t keyOf(std::int32_t value) { return static_cast<std::uint32_t>(value) ^ SIGN; }
std::int32_t valueOf(std::uint32_t key) { return static_cast<std::int32_t>(key ^ SIGN); }

// The n keys in ascending order, a byte at a time from the lowest: four
// passes however many keys there are, their counts taken in one read, and a
// pass skipped where every key has the same byte (it would move nothing).
// A byte's 256 places to write to stay in the cache where 2,048 would not.
// The result is in `keys` or in `scratch`, whichever it returns; the other
// is free.
std::uint32_t* sortKeys(std::uint32_t* keys, std::uint32_t* scratch, std::size_t n)
{
    constexpr unsigned DIGIT_BITS = 8;
    constexpr unsigned PASSES = 32 / DIGIT_BITS;
    constexpr std::size_t DIGITS = std::size_t{1} << DIGIT_BITS;
    constexpr std::uint32_t MASK = DIGITS - 1;
    std::vector<std::size_t> counts(PASSES * DIGITS, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t key = keys[i];
        for (unsigned pass = 0; pass < PASSES; ++pass) ++counts[pass * DIGITS + ((key >> (pass * DIGIT_BITS)) & MASK)];
    }
    std::uint32_t* from = keys;
    std::uint32_t* to = scratch;
    for (unsigned pass = 0; pass < PASSES; ++pass) {
        std::size_t* const starts = counts.data() + pass * DIGITS;
        const unsigned shift = pass * DIGIT_BITS;
        if (n == 0 || starts[(from[0] >> shift) & MASK] == n) continue;
        std::size_t start = 0;
        for (std::size_t d = 0; d < DIGITS; ++d) start += std::exchange(starts[d], start);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t key = from[i];
            to[starts[(key >> shift) & MASK]++] = key;
        }
        std::swap(from, to);
    }
    return from;
}

// Numbers that are equal cannot be told apart: the sorted values, laid
// along the inorder sequence, are the selection sort's result.
void sortNumbers(BinaryNode* root)
{
    const std::size_t n = nodesBelow(root);
    const auto inorder = uninitialisedArray<BinaryNode*>(n);
    listInorder(root, n, inorder.get(), nullptr, nullptr);
    const auto keys = uninitialisedArray<std::uint32_t>(n);
    const auto scratch = uninitialisedArray<std::uint32_t>(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = keyOf(inorder[i]->value);
    const std::uint32_t* const sorted = sortKeys(keys.get(), scratch.get(), n);
    for (std::size_t i = 0; i < n; ++i) inorder[i]->value = valueOf(sorted[i]);
}

// The nodes of a tree held in preorder (the root first), each handed to
// visit in inorder. The walk's pending nodes are their places in `nodes`,
// kept in `pending`, which has room for one per node.
template <class Visit>
void visitInorder(std::span<BinaryNode> nodes, Position* pending, Visit visit)
{
    BinaryNode* const first = nodes.data();
    std::size_t waiting = 0;
    BinaryNode* node = first;
    for (;;) {
        for (; node != nullptr; node = node->leftChild) pending[waiting++] = static_cast<Position>(node - first);
        if (waiting == 0) return;
        BinaryNode& current = first[pending[--waiting]];
        visit(current);
        node = current.rightChild;
    }
}

std::size_t countOf(std::span<BinaryNode> nodes)
{
    if (nodes.size() > std::numeric_limits<Position>::max()) throw std::bad_alloc();
    return nodes.size();
}

// The numbers read in the order they lie, sorted, and laid out along one
// inorder walk, whose pending nodes take the array the sort leaves free:
// eight bytes a node beyond the tree.
void sortNumbers(std::span<BinaryNode> nodes)
{
    const std::size_t n = countOf(nodes);
    const auto keys = uninitialisedArray<std::uint32_t>(n);
    const auto scratch = uninitialisedArray<std::uint32_t>(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = keyOf(nodes[i].value);
    const std::uint32_t* const sorted = sortKeys(keys.get(), scratch.get(), n);
    Position* const pending = sorted == keys.get() ? scratch.get() : keys.get();
    std::size_t next = 0;
    visitInorder(nodes, pending, [&](BinaryNode& node) { node.value = valueOf(sorted[next++]); });
}

// A text as it sorts: its first eight bytes, big-endian with zeros after
// its NUL, decide most comparisons without reaching the text. Once sorted,
// a key holds the text itself in place of the prefix, so that laying the
// payloads out reads each node once, in any order the memory serves best.
struct TextKey {
    union {
        std::uint64_t prefix;  // while sorting
        char* text;            // once sorted
    };
    Position position;   // the node it was made from, as the one who made it counts them
    std::int32_t value;  // the node's value, which travels with its text
};

std::uint64_t prefixOf(const char* text)
{
    std::uint64_t prefix = 0;
    bool ended = false;
    for (std::size_t i = 0; i < 8; ++i) {
        unsigned char byte = 0;
        if (!ended) {
            byte = static_cast<unsigned char>(text[i]);
            ended = byte == 0;
        }
        prefix = (prefix << 8) | byte;
    }
    return prefix;
}

// nodeAt(p) is the node whose text key p was made from.
template <class NodeAt>
int compareKeys(const TextKey& a, const TextKey& b, NodeAt nodeAt)
{
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    if ((a.prefix & 0xFFu) == 0) return 0;  // both end within their first eight bytes
    return std::strcmp(nodeAt(a.position)->text + 8, nodeAt(b.position)->text + 8);
}

// The payloads of the n nodes nodeAt(0) to nodeAt(n - 1) in ascending order
// in `keys`, each key holding its text: false, with no node changed, where
// two texts compare equal but differ in value (the order among equals then
// matters, and only the passes tell it).
template <class NodeAt>
bool sortTextKeys(TextKey* keys, std::size_t n, NodeAt nodeAt)
{
    for (std::size_t i = 0; i < n; ++i) {
        const BinaryNode* node = nodeAt(i);
        keys[i].prefix = prefixOf(node->text);
        keys[i].position = static_cast<Position>(i);
        keys[i].value = node->value;
    }
    std::sort(keys, keys + n, [&](const TextKey& a, const TextKey& b) { return compareKeys(a, b, nodeAt) < 0; });
    for (std::size_t i = 1; i < n; ++i) {
        if (keys[i - 1].value != keys[i].value && compareKeys(keys[i - 1], keys[i], nodeAt) == 0) return false;
    }
    // First every text gathered into its key, then all laid out: each node
    // is read once in any order the memory serves best.
    for (std::size_t i = 0; i < n; ++i) keys[i].text = nodeAt(keys[i].position)->text;
    return true;
}

// Texts sorted and laid along the inorder sequence, when that is the
// selection sort's result: false, with nothing changed, otherwise.
bool sortTextsAlikeWhenEqual(BinaryNode* root)
{
    const std::size_t n = nodesBelow(root);
    const auto inorder = uninitialisedArray<BinaryNode*>(n);
    listInorder(root, n, inorder.get(), nullptr, nullptr);
    const auto keys = uninitialisedArray<TextKey>(n);
    if (!sortTextKeys(keys.get(), n, [&inorder](std::size_t p) { return inorder[p]; })) return false;
    for (std::size_t i = 0; i < n; ++i) {
        inorder[i]->text = keys[i].text;
        inorder[i]->value = keys[i].value;
    }
    return true;
}

// The same for a tree held in preorder: the keys made in the order the
// nodes lie, the payloads laid out along one inorder walk.
bool sortTextsAlikeWhenEqual(std::span<BinaryNode> nodes)
{
    const std::size_t n = countOf(nodes);
    const auto keys = uninitialisedArray<TextKey>(n);
    if (!sortTextKeys(keys.get(), n, [nodes](std::size_t p) { return &nodes[p]; })) return false;
    const auto pending = uninitialisedArray<Position>(n);
    std::size_t next = 0;
    visitInorder(nodes, pending.get(), [&](BinaryNode& node) {
        node.text = keys[next].text;
        node.value = keys[next].value;
        ++next;
    });
    return true;
}

// A tournament over the inorder positions: winners[i] is the position that
// leads the positions below slot i, where slots n to 2n - 1 stand for the
// positions themselves. Placed positions come last; the others by payload,
// then by postorder rank.
template <class Order>
void replayPasses(BinaryNode* root, Order order)
{
    const std::size_t n = nodesBelow(root);
    const auto inorder = uninitialisedArray<BinaryNode*>(n);
    const auto ranks = uninitialisedArray<Position>(n);
    const auto winners = uninitialisedArray<Position>(n);  // also the walk's waiting room
    listInorder(root, n, inorder.get(), ranks.get(), winners.get());

    std::size_t placed = 0;  // positions below it hold their final payloads
    auto leader = [&](Position p, Position q) {
        if (p < placed) return q;
        if (q < placed) return p;
        const int payloads = order(inorder[p], inorder[q]);
        if (payloads != 0) return payloads < 0 ? p : q;
        return ranks[p] < ranks[q] ? p : q;
    };
    auto entrant = [&](std::size_t slot) { return slot >= n ? static_cast<Position>(slot - n) : winners[slot]; };
    auto replay = [&](std::size_t position) {
        for (std::size_t slot = (position + n) / 2; slot >= 1; slot /= 2)
            winners[slot] = leader(entrant(2 * slot), entrant(2 * slot + 1));
    };
    for (std::size_t slot = n - 1; slot >= 1; --slot) winners[slot] = leader(entrant(2 * slot), entrant(2 * slot + 1));

    // Pass k: the leader moves into position k, whose payload goes where the leader was.
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const Position candidate = winners[1];
        BinaryNode* target = inorder[k];
        BinaryNode* source = inorder[candidate];
        std::swap(target->value, source->value);
        std::swap(target->text, source->text);
        placed = k + 1;
        if (candidate != k) replay(candidate);
        replay(k);
    }
}

}  // namespace

void sortPayloadsPassByPass(BinaryNode* root, PayloadOrder order)
{
    if (order == PayloadOrder::Texts)
        replayPasses(root, TextOrder{});
    else
        replayPasses(root, NumberOrder{});
}

void sortPayloads(BinaryNode* root, PayloadOrder order)
{
    if (order == PayloadOrder::Numbers)
        sortNumbers(root);
    else if (!sortTextsAlikeWhenEqual(root))
        replayPasses(root, TextOrder{});
}

void sortTreePayloads(Tree<BinaryNode>& tree, PayloadOrder order)
{
    const std::span<BinaryNode> nodes = tree.nodesInPreorder();
    if (nodes.empty())
        sortPayloads(tree.root(), order);
    else if (order == PayloadOrder::Numbers)
        sortNumbers(nodes);
    else if (!sortTextsAlikeWhenEqual(nodes))
        replayPasses(tree.root(), TextOrder{});
}

}  // namespace trees::treesort
