#include "tools/treewalk/tree_walk.h"

#include <cstring>
#include <span>

#include "treelib/frame/report_text.h"

namespace trees::treewalk {

namespace {

using Node = ParentLinkedNode;

// A line feed and `value` in decimal, as "%d" writes it.
inline void writeNumberLine(OutputBuffer& out, std::int32_t value)
{
    char* const line = out.room(1 + DECIMAL_ROOM);
    line[0] = '\n';
    const char* const end = formatDecimal(line + 1, value);
    out.returnRoom(static_cast<std::size_t>(line + 1 + DECIMAL_ROOM - end));
}

inline void writeTextLine(OutputBuffer& out, const char* text)
{
    out.put('\n');
    if (text != nullptr) out.write(text, std::strlen(text));
}

// The rule and the line writer are passed as lambdas, not as function
// pointers, so that both fold into the walk: one call per node would be a
// large share of listing a large tree.
template <class EmitRule, class WriteLine>
void listByRule(OutputBuffer& out, const Node* root, std::string_view title, EmitRule emits, WriteLine writeLine)
{
    out.write(title);
    out.put('\n');
    climbWalk(root, [&](const Node* node, CameFrom cameFrom) {
        if (emits(node, cameFrom)) writeLine(out, node);
    });
}

template <class WriteLine>
void listInChosenOrder(OutputBuffer& out, const Node* root, ListOrder order, WriteLine writeLine)
{
    switch (order) {
    case ListOrder::Preorder:
        listByRule(out, root, orderTitle(ListOrder::Preorder), [](const Node* n, CameFrom c) { return isPreorderVisit(n, c); }, writeLine);
        break;
    case ListOrder::Inorder:
        listByRule(out, root, orderTitle(ListOrder::Inorder), [](const Node* n, CameFrom c) { return isInorderVisit(n, c); }, writeLine);
        break;
    case ListOrder::Postorder:
        listByRule(out, root, orderTitle(ListOrder::Postorder), [](const Node* n, CameFrom c) { return isPostorderVisit(n, c); },
                   writeLine);
        break;
    }
}

// Inorder and postorder from the nodes in preorder: each node comes down the
// array in turn, and only after a leaf does the listing climb the parent
// links, over the ancestors that the leaf completes (each edge once in all),
// up to the one whose right side comes next in the array. Each listing
// writes its lines from one place, so that the line writer folds into it.
template <class WriteLine>
void listInorderDown(OutputBuffer& out, std::span<const Node> nodes, WriteLine writeLine)
{
    for (const Node& node : nodes) {
        if (node.leftChild != nullptr) continue;
        // Its left side is empty: its turn is now. Then, as long as the node
        // just listed has no right side, the ancestor whose left side it ends.
        const Node* turn = &node;
        for (;;) {
            writeLine(out, turn);
            if (turn->rightChild != nullptr) break;  // next in the array
            const Node* done = turn;
            const Node* parent = done->parent;
            while (parent != nullptr && parent->leftChild != done) {
                done = parent;
                parent = parent->parent;
            }
            if (parent == nullptr) break;  // the last node
            turn = parent;
        }
    }
}

template <class WriteLine>
void listPostorderDown(OutputBuffer& out, std::span<const Node> nodes, WriteLine writeLine)
{
    for (const Node& node : nodes) {
        if (node.leftChild != nullptr || node.rightChild != nullptr) continue;
        // A leaf, and every ancestor it completes: up to one whose left side
        // it ends and whose right side is next.
        const Node* done = &node;
        for (;;) {
            writeLine(out, done);
            const Node* parent = done->parent;
            if (parent == nullptr || (parent->leftChild == done && parent->rightChild != nullptr)) break;
            done = parent;
        }
    }
}

template <class WriteLine>
void listDownThePreorder(OutputBuffer& out, std::span<const Node> nodes, ListOrder order, WriteLine writeLine)
{
    switch (order) {
    case ListOrder::Preorder:
        out.write(orderTitle(order));
        out.put('\n');
        for (const Node& node : nodes) writeLine(out, &node);
        break;
    case ListOrder::Inorder:
        out.write(orderTitle(order));
        out.put('\n');
        listInorderDown(out, nodes, writeLine);
        break;
    case ListOrder::Postorder:
        out.write(orderTitle(order));
        out.put('\n');
        listPostorderDown(out, nodes, writeLine);
        break;
    }
}

}  // namespace

std::string_view orderTitle(ListOrder order)
{
    switch (order) {
    case ListOrder::Preorder: return "Preorder";
    case ListOrder::Inorder: return "Inorder";
    case ListOrder::Postorder: return "Postorder";
    }
    return {};
}

bool orderForKey(int key, ListOrder& order)
{
    switch (key) {
    case '1': order = ListOrder::Preorder; return true;
    case '2': order = ListOrder::Inorder; return true;
    case '3': order = ListOrder::Postorder; return true;
    default: return false;
    }
}

void writeTraversal(OutputBuffer& out, const ParentLinkedNode* root, TreeKind kind, ListOrder order)
{
    // The kind is the same for every node: chosen once, outside the walk.
    if (isStringKind(kind))
        listInChosenOrder(out, root, order, [](OutputBuffer& to, const Node* node) { writeTextLine(to, node->text); });
    else
        listInChosenOrder(out, root, order, [](OutputBuffer& to, const Node* node) { writeNumberLine(to, node->value); });
}

void writeTraversal(OutputBuffer& out, const Tree<ParentLinkedNode>& tree, ListOrder order)
{
    const std::span<const ParentLinkedNode> nodes = tree.nodesInPreorder();
    if (nodes.empty()) {
        writeTraversal(out, tree.root(), tree.kind(), order);
        return;
    }
    if (isStringKind(tree.kind()))
        listDownThePreorder(out, nodes, order, [](OutputBuffer& to, const Node* node) { writeTextLine(to, node->text); });
    else
        listDownThePreorder(out, nodes, order,
                            [](OutputBuffer& to, const Node* node) { writeNumberLine(to, node->value); });
}

void visitTraversal(const Tree<ParentLinkedNode>& tree, ListOrder order,
                    const std::function<void(const ParentLinkedNode*)>& visit)
{
    StringOutput unused;  // the listing itself goes nowhere: the title alone is written
    auto seeLine = [&visit](OutputBuffer&, const Node* node) { visit(node); };
    const std::span<const ParentLinkedNode> nodes = tree.nodesInPreorder();
    if (nodes.empty())
        listInChosenOrder(unused, tree.root(), order, seeLine);
    else
        listDownThePreorder(unused, nodes, order, seeLine);
}

}  // namespace trees::treewalk
