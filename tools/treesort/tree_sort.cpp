#include "tree_sort.h"

#include <cstring>
#include <utility>

namespace {

struct NumberOrder {
    static bool less(const SortNode* a, const SortNode* b) { return a->value < b->value; }
};

// The loader gives every node of a string tree a text; strcmp compares the
// bytes as unsigned values and stops at the first NUL.
struct TextOrder {
    static bool less(const SortNode* a, const SortNode* b) { return std::strcmp(a->text, b->text) < 0; }
};

// The first strictly smallest unplaced node in postorder. Postorder read
// backwards is node, right subtree, left subtree: walked that way, the pending
// left children are the only stack, a chain needs none, and among equals the
// last one met is the one that wins.
template <class Order>
SortNode* smallestUnplaced(SortNode* node, WalkStack& pendingLefts)
{
    pendingLefts.clear();
    SortNode* best = nullptr;
    for (;;) {
        if (node->placed == 0 && (best == nullptr || !Order::less(best, node))) best = node;
        SortNode* left = node->leftChild;
        SortNode* right = node->rightChild;
        if (right != nullptr) {
            if (left != nullptr) pendingLefts.push_back(left);
            node = right;
        } else if (left != nullptr) {
            node = left;
        } else if (!pendingLefts.empty()) {
            node = pendingLefts.back();
            pendingLefts.pop_back();
        } else {
            return best;
        }
    }
}

template <class Order>
void sortWith(SortNode* root)
{
    WalkStack pending;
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

SortNode* findSmallestUnplaced(SortNode* node, PayloadOrder order, WalkStack& pending)
{
    if (order == PayloadOrder::Texts) return smallestUnplaced<TextOrder>(node, pending);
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

void sortPayloads(SortNode* root, PayloadOrder order)
{
    if (order == PayloadOrder::Texts)
        sortWith<TextOrder>(root);
    else
        sortWith<NumberOrder>(root);
}
