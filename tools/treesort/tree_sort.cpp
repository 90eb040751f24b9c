#include "tools/treesort/tree_sort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "treelib/stack_walk.h"

namespace trees {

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

// Signed numbers in ascending order, a digit of 11 bits at a time from the
// lowest (the sign bit flipped, so that the unsigned order is the signed
// one): three passes over the numbers, however many there are.
void sortSigned(std::uint32_t* keys, std::uint32_t* scratch, std::size_t n)
{
    constexpr unsigned DIGIT_BITS = 11;
    constexpr std::size_t DIGITS = std::size_t{1} << DIGIT_BITS;
    for (std::size_t i = 0; i < n; ++i) keys[i] ^= 0x80000000u;
    std::uint32_t* from = keys;
    std::uint32_t* to = scratch;
    for (unsigned shift = 0; shift < 32; shift += DIGIT_BITS) {
        std::vector<std::size_t> starts(DIGITS + 1, 0);
        for (std::size_t i = 0; i < n; ++i) ++starts[((from[i] >> shift) & (DIGITS - 1)) + 1];
        for (std::size_t d = 0; d < DIGITS; ++d) starts[d + 1] += starts[d];
        for (std::size_t i = 0; i < n; ++i) to[starts[(from[i] >> shift) & (DIGITS - 1)]++] = from[i];
        std::swap(from, to);
    }
    // Three passes leave the numbers in the scratch array.
    for (std::size_t i = 0; i < n; ++i) keys[i] = from[i] ^ 0x80000000u;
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
    for (std::size_t i = 0; i < n; ++i) keys[i] = static_cast<std::uint32_t>(inorder[i]->value);
    sortSigned(keys.get(), scratch.get(), n);
    for (std::size_t i = 0; i < n; ++i) inorder[i]->value = static_cast<std::int32_t>(keys[i]);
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
    Position position;   // where the text is in inorder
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

int compareKeys(const TextKey& a, const TextKey& b, BinaryNode* const* inorder)
{
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    if ((a.prefix & 0xFFu) == 0) return 0;  // both end within their first eight bytes
    return std::strcmp(inorder[a.position]->text + 8, inorder[b.position]->text + 8);
}

// Texts sorted and laid along the inorder sequence, when that is the
// selection sort's result: false, with nothing changed, where two texts
// compare equal but differ in value.
bool sortTextsAlikeWhenEqual(BinaryNode* root)
{
    const std::size_t n = nodesBelow(root);
    const auto inorder = uninitialisedArray<BinaryNode*>(n);
    listInorder(root, n, inorder.get(), nullptr, nullptr);
    const auto keys = uninitialisedArray<TextKey>(n);
    for (std::size_t i = 0; i < n; ++i) {
        keys[i].prefix = prefixOf(inorder[i]->text);
        keys[i].position = static_cast<Position>(i);
        keys[i].value = inorder[i]->value;
    }
    std::sort(keys.get(), keys.get() + n,
              [&inorder](const TextKey& a, const TextKey& b) { return compareKeys(a, b, inorder.get()) < 0; });
    for (std::size_t i = 1; i < n; ++i) {
        if (keys[i - 1].value != keys[i].value && compareKeys(keys[i - 1], keys[i], inorder.get()) == 0) return false;
    }
    // Position i takes the payload of position keys[i].position: first every
    // text gathered into its key, then all laid out.
    for (std::size_t i = 0; i < n; ++i) keys[i].text = inorder[keys[i].position]->text;
    for (std::size_t i = 0; i < n; ++i) {
        inorder[i]->text = keys[i].text;
        inorder[i]->value = keys[i].value;
    }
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

}  // namespace trees
