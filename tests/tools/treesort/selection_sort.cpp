#include "tests/tools/treesort/selection_sort.h"

#include <cstring>
#include <utility>

namespace trees::testing {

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
template <class Order>
SortNode* smallestUnplaced(SortNode* node, WalkStack& pendingRights)
{
    pendingRights.clear();
    SortNode* best = nullptr;
    std::size_t bestLevel = 0;  // pending right subtrees when best was met
    bool insideBest = false;    // the node now met lies in best's subtree
    for (;;) {
        if (node->placed == 0) {
            const int order = best == nullptr ? -1 : Order::compare(node, best);
            if (order < 0 || (order == 0 && insideBest)) {
                best = node;
                bestLevel = pendingRights.size();
                insideBest = true;
            }
        }
        SortNode* left = node->leftChild;
        SortNode* right = node->rightChild;
        if (left != nullptr) {
            if (right != nullptr) pendingRights.push_back(right);
            node = left;
        } else if (right != nullptr) {
            node = right;
        } else if (!pendingRights.empty()) {
            node = pendingRights.back();
            pendingRights.pop_back();
            if (pendingRights.size() < bestLevel) insideBest = false;  // best's subtree is done
        } else {
            return best;
        }
    }
}

template <class Order>
void sortWith(SortNode* root)
{
    WalkStack pending;  // grown by the first pass, reused by the others
    for (;;) {
        SortNode* candidate = smallestUnplaced<Order>(root, pending);
        if (candidate == nullptr) return;
        SortNode* target = claimNextInorder(root, pending);  // exists while a candidate does
        if (target == nullptr) return;
        std::swap(candidate->value, target->value);
        std::swap(candidate->text, target->text);
    }
}

}  // namespace

SortNode* findSmallestUnplaced(SortNode* node, treesort::PayloadOrder order, WalkStack& pending)
{
    if (order == treesort::PayloadOrder::Texts) return smallestUnplaced<TextOrder>(node, pending);
    return smallestUnplaced<NumberOrder>(node, pending);
}

SortNode* claimNextInorder(SortNode* node, WalkStack& pending)
{
    pending.clear();
    for (;;) {
        for (; node != nullptr; node = node->leftChild) pending.push_back(node);
        if (pending.empty()) return nullptr;
        SortNode* next = pending.back();
        pending.pop_back();
        if (next->placed == 0) {
            next->placed = 1;
            return next;
        }
        node = next->rightChild;
    }
}

void sortBySelection(SortNode* root, treesort::PayloadOrder order)
{
    if (order == treesort::PayloadOrder::Texts)
        sortWith<TextOrder>(root);
    else
        sortWith<NumberOrder>(root);
}

}  // namespace trees::testing
