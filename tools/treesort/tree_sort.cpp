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

// A postorder walk that keeps the first strictly smallest unplaced node: the
// subtrees' candidates come before the node, the left one before the right.
template <class Order>
SortNode* smallestUnplaced(SortNode* node, WalkStack& pending)
{
    pending.clear();
    SortNode* best = nullptr;
    const SortNode* visited = nullptr;  // the node visited last
    for (;;) {
        for (; node != nullptr; node = node->leftChild) pending.push_back(node);
        SortNode* top = pending.back();
        if (top->rightChild != nullptr && top->rightChild != visited) {
            node = top->rightChild;  // its left subtree is done; the right one comes next
            continue;
        }
        if (top->placed == 0 && (best == nullptr || Order::less(top, best))) best = top;
        visited = top;
        pending.pop_back();
        if (pending.empty()) return best;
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
