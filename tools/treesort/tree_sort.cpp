#include "tree_sort.h"

#include <cstring>
#include <utility>

namespace {

// Three-way comparisons of two payloads: below, equal to or above zero.
struct NumberOrder {
    static int compare(const SortNode* a, const SortNode* b) { return (a->value > b->value) - (a->value < b->value); }
};

// The loader gives every node of a string tree a text; strcmp compares the
// bytes as unsigned values and stops at the first NUL.
struct TextOrder {
    static int compare(const SortNode* a, const SortNode* b) { return std::strcmp(a->text, b->text); }
};

// The first smallest unplaced node in postorder, found by a preorder walk:
// preorder follows the order in which the loader made the nodes, so the walk
// runs forward through memory. A node met later in preorder comes earlier in
// postorder exactly when it lies in the subtree of the one met before, so an
// equal payload takes over from the best so far only inside that subtree.
//
// The steps from node to node are written as selections, so that they need
// no branch that a tree's irregular shape would mispredict at most nodes.
template <class Order>
SortNode* smallestUnplaced(SortNode* node, WalkRoom& room)
{
    SortNode** pendingRights = room.slots.data();
    pendingRights[0] = nullptr;  // below every pending subtree: the end of the walk
    std::size_t top = 1;         // the next free slot
    SortNode* best = nullptr;
    std::size_t bestLevel = 0;  // top when best was met
    bool insideBest = false;    // the node now met lies in best's subtree
    do {
        if (node->placed == 0) {
            const int order = best == nullptr ? -1 : Order::compare(node, best);
            if (order < 0 || (order == 0 && insideBest)) {
                best = node;
                bestLevel = top;
                insideBest = true;
            }
        }
        SortNode* left = node->leftChild;
        SortNode* right = node->rightChild;
        pendingRights[top] = right;  // kept only when the left side goes first
        top += static_cast<std::size_t>(left != nullptr && right != nullptr);
        SortNode* next = left != nullptr ? left : right;
        const bool leaf = next == nullptr;
        top -= static_cast<std::size_t>(leaf);
        SortNode* resumed = pendingRights[top];
        node = leaf ? resumed : next;
        insideBest = insideBest && top >= bestLevel;  // below bestLevel: best's subtree is done
    } while (node != nullptr);
    return best;
}

template <class Order>
void sortWith(SortNode* root)
{
    WalkRoom room = makeWalkRoom(root);
    for (;;) {
        SortNode* candidate = smallestUnplaced<Order>(root, room);
        if (candidate == nullptr) return;
        SortNode* target = claimNextInorder(root, room);  // exists while a candidate does
        if (target == nullptr) return;
        std::swap(candidate->value, target->value);
        std::swap(candidate->text, target->text);
    }
}

// The number of levels of the tree: the depth of its deepest node, plus one.
std::size_t levelsOf(const SortNode* node)
{
    struct Pending {
        const SortNode* node;
        std::size_t depth;
    };
    std::vector<Pending> pendingRights;
    std::size_t depth = 0;
    std::size_t deepest = 0;
    for (;;) {
        if (depth > deepest) deepest = depth;
        if (node->leftChild != nullptr) {
            if (node->rightChild != nullptr) pendingRights.push_back({node->rightChild, depth + 1});
            node = node->leftChild;
            ++depth;
        } else if (node->rightChild != nullptr) {
            node = node->rightChild;
            ++depth;
        } else if (!pendingRights.empty()) {
            node = pendingRights.back().node;
            depth = pendingRights.back().depth;
            pendingRights.pop_back();
        } else {
            return deepest + 1;
        }
    }
}

}  // namespace

WalkRoom makeWalkRoom(const SortNode* root)
{
    // The preorder walk keeps at most one pending right subtree per level
    // above the node it is at, plus its end mark and one slot written ahead;
    // the inorder walk one node per level.
    return WalkRoom{std::vector<SortNode*>(levelsOf(root) + 2)};
}

SortNode* findSmallestUnplaced(SortNode* node, PayloadOrder order, WalkRoom& room)
{
    if (order == PayloadOrder::Texts) return smallestUnplaced<TextOrder>(node, room);
    return smallestUnplaced<NumberOrder>(node, room);
}

SortNode* claimNextInorder(SortNode* node, WalkRoom& room)
{
    SortNode** pending = room.slots.data();
    std::size_t top = 0;
    for (;;) {
        for (; node != nullptr; node = node->leftChild) pending[top++] = node;
        if (top == 0) return nullptr;
        SortNode* next = pending[--top];
        if (next->placed == 0) {
            next->placed = 1;
            return next;
        }
        node = next->rightChild;
    }
}

void sortPayloads(SortNode* root, PayloadOrder order)
{
    if (order == PayloadOrder::Texts)
        sortWith<TextOrder>(root);
    else
        sortWith<NumberOrder>(root);
}
