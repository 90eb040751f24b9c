#include "tools/treewalk/tree_walk.h"

#include <charconv>
#include <cstring>

namespace trees {

namespace {

template <class EmitRule>
void listByRule(OutputBuffer& out, const ParentLinkedNode* root, TreeKind kind, std::string_view title,
                EmitRule emits)
{
    out.write(title);
    out.put('\n');
    climbWalk(root, [&](const ParentLinkedNode* node, CameFrom cameFrom) {
        if (emits(node, cameFrom)) writeNodeLine(out, node, kind);
    });
}

}  // namespace

bool orderForKey(int key, ListOrder& order)
{
    switch (key) {
    case '1': order = ListOrder::Preorder; return true;
    case '2': order = ListOrder::Inorder; return true;
    case '3': order = ListOrder::Postorder; return true;
    default: return false;
    }
}

void writeNodeLine(OutputBuffer& out, const ParentLinkedNode* node, TreeKind kind)
{
    if (!isStringKind(kind)) {
        // "%d" by hand: parsing the formatter's pattern for every node would be
        // a large share of listing a large tree.
        char* line = out.room(1 + 11);  // the line feed, a sign and ten digits
        line[0] = '\n';
        const std::to_chars_result written = std::to_chars(line + 1, line + 12, node->value);
        out.returnRoom(static_cast<std::size_t>(line + 12 - written.ptr));
        return;
    }
    out.put('\n');
    if (node->text != nullptr) out.write(node->text, std::strlen(node->text));
}

void writeTraversal(OutputBuffer& out, const ParentLinkedNode* root, TreeKind kind, ListOrder order)
{
    using Node = ParentLinkedNode;
    switch (order) {
    case ListOrder::Preorder: listByRule(out, root, kind, "Preorder", isPreorderVisit<Node>); break;
    case ListOrder::Inorder: listByRule(out, root, kind, "Inorder", isInorderVisit<Node>); break;
    case ListOrder::Postorder: listByRule(out, root, kind, "Postorder", isPostorderVisit<Node>); break;
    }
}

std::string listTraversal(const ParentLinkedNode* root, TreeKind kind, ListOrder order)
{
    StringOutput out;
    writeTraversal(out, root, kind, order);
    return out.text();
}

}  // namespace trees
