/*
 * Converts between a binary tree and its heap-indexed list. Reading keeps a queue of slots, nulls
 * included, and finds each node's parent by index arithmetic. Writing first measures the highest
 * index, giving up at the limit, and only then walks the tree level by level, filling the gaps
 * between indices with nulls. The walks use their own stacks and queues instead of recursion, so a
 * deep tree does not exhaust the call stack. The root passed to the measuring and writing
 * functions must not be null.
 */
#include "treelib/notation/heap_list.h"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "treelib/notation/tree_notation.h"

namespace trees {

namespace {

struct Slot {
    const BinaryNode* node;
    std::uint64_t index;
};

// The index of a child of `index`, or nothing past `limit` (which is below
// 2^63, so neither 2i+1 nor 2i+2 can wrap while i is within it).
bool childIndex(std::uint64_t index, bool right, std::uint64_t limit, std::uint64_t& child)
{
    // Tested before doubling, so the product stays small. With a limit of 1048576, index 524287
    // passes: its left child 1048575 is the last slot allowed, and its right child 1048576 is
    // refused below.
    if (index > (limit - 1) / 2) return false;
    child = 2 * index + (right ? 2 : 1);
    return child < limit;
}

std::uint64_t countNodes(const BinaryNode* root)
{
    std::uint64_t nodes = 0;
    std::vector<const BinaryNode*> pending{root};
    while (!pending.empty()) {
        const BinaryNode* node = pending.back();
        pending.pop_back();
        ++nodes;
        if (node->rightChild != nullptr) pending.push_back(node->rightChild);
        if (node->leftChild != nullptr) pending.push_back(node->leftChild);
    }
    return nodes;
}

}  // namespace

Tree<BinaryNode> makeHeapTree(std::string_view notation, bool strings, TreeKind kind)
{
    Tree<BinaryNode> tree(kind);
    ListReader reader(notation, strings);
    BinaryNode* root = reader.readRoot(tree);
    // The slots from the current parent's on; a parent's index grows half
    // as fast as its children's, so half the list is held at most.
    std::deque<BinaryNode*> slots{root};
    std::uint64_t first = 0;  // the index of slots.front()
    std::uint64_t index = 0;
    while (reader.next()) {
        ++index;
        const std::uint64_t parent = (index - 1) / 2;
        // Entries before the parent can have no more children. At index 5 the parent is 2, so
        // slots 0 and 1 are gone and the front is slot 2. The queue cannot run empty here, as a
        // parent's index is below its child's and each entry read adds a slot.
        for (; first < parent; ++first) slots.pop_front();
        BinaryNode* up = slots.front();
        BinaryNode* node = nullptr;
        if (!reader.null()) {
            // A null below a null parent is accepted and takes its slot; only a real node needs a
            // parent. In [1,null,3,4] the 4 has index 3, whose parent is the null at index 1, so
            // it is an error.
            if (up == nullptr)
                throw NotationError{reader.offset(), "index " + std::to_string(index) + " has no parent: its parent's slot, index " +
                                                         std::to_string(parent) +
                                                         ", is null (in a heap list the children of index i are at "
                                                         "2i+1 and 2i+2)"};
            node = reader.newNode(tree);
            (index % 2 == 1 ? up->leftChild : up->rightChild) = node;
        }
        slots.push_back(node);
    }
    return tree;
}

HeapListSize measureHeapList(const BinaryNode* root)
{
    HeapListSize size;
    size.nodes = countNodes(root);
    // The floor decides up to 131072 nodes, where 8 slots a node also come to 1048576; beyond that
    // the per-node limit is the larger.
    size.limit = std::max(HEAP_LIST_FLOOR, size.nodes * HEAP_LIST_PER_NODE);
    std::uint64_t last = 0;
    // Only the highest index matters, so the order of the visit is free and a stack will do.
    std::vector<Slot> pending{{root, 0}};
    while (!pending.empty()) {
        const Slot slot = pending.back();
        pending.pop_back();
        last = std::max(last, slot.index);
        for (const bool right : {false, true}) {
            const BinaryNode* child = right ? slot.node->rightChild : slot.node->leftChild;
            if (child == nullptr) continue;
            std::uint64_t index = 0;
            if (!childIndex(slot.index, right, size.limit, index)) {
                size.overLimit = true;
                size.slots = size.limit + 1;
                return size;
            }
            pending.push_back({child, index});
        }
    }
    size.slots = last + 1;
    return size;
}

bool writeHeapList(OutputBuffer& out, const BinaryNode* root, bool strings, bool ascii)
{
    // Measuring comes before the first byte, so a refused tree leaves the output untouched.
    const HeapListSize size = measureHeapList(root);
    if (size.overLimit) return false;
    // Level by level, left to right, is the order of the indices.
    static constexpr std::string_view NULLS = ",null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null";
    static constexpr std::uint64_t NULLS_AT_ONCE = NULLS.size() / 5;
    std::string token;
    std::deque<Slot> waiting{{root, 0}};
    std::uint64_t next = 0;  // the index the next entry stands at
    while (!waiting.empty()) {
        const Slot slot = waiting.front();
        waiting.pop_front();
        // Indices leave the queue in rising order, so the difference cannot wrap. A root with only
        // a right child has next at 1 and the child at 2: one null is written, as in [1,null,3].
        // Long gaps go out in blocks cut from NULLS, five characters to a null.
        for (std::uint64_t gap = slot.index - next; gap != 0;) {
            const std::uint64_t now = std::min(gap, NULLS_AT_ONCE);
            out.write(NULLS.substr(0, static_cast<std::size_t>(now) * 5));
            gap -= now;
        }
        out.put(slot.index == 0 ? '[' : ',');
        token.clear();
        appendPayloadToken(token, *slot.node, strings, ascii);
        out.write(token);
        next = slot.index + 1;
        for (const bool right : {false, true}) {
            const BinaryNode* child = right ? slot.node->rightChild : slot.node->leftChild;
            std::uint64_t index = 0;
            // After the measuring, childIndex succeeds for every child here; it is called for the
            // index it computes.
            if (child != nullptr && childIndex(slot.index, right, size.limit, index)) waiting.push_back({child, index});
        }
    }
    // Gaps are filled only in front of a node, so nothing stands for empty slots after the last
    // one.
    out.write("]\n");
    return true;
}

}  // namespace trees
