#include "traversal_list.h"

#include <charconv>
#include <cstring>

namespace {

// From where the walk reached the current node.
enum class CameFrom : unsigned char { Parent = 0, LeftChild = 1, RightChild = 2 };

// One walk for all three orders; `emits` says at which of its up to three
// visits a node is listed.
template <class EmitRule>
void listByRule(const WalkNode* root, TreeKind kind, std::string& reportText, const char* title, EmitRule emits)
{
    reportText.assign(title);
    reportText.push_back('\n');
    const WalkNode* node = root;
    CameFrom cameFrom = CameFrom::Parent;
    for (;;) {
        if (emits(node, cameFrom)) appendNodeLine(reportText, node, kind);
        if (cameFrom == CameFrom::Parent && node->leftChild != nullptr) {
            node = node->leftChild;
            continue;
        }
        if (node->rightChild != nullptr && cameFrom != CameFrom::RightChild) {
            node = node->rightChild;
            cameFrom = CameFrom::Parent;
            continue;
        }
        const WalkNode* parent = node->parent;
        if (parent == nullptr) return;
        cameFrom = parent->leftChild == node ? CameFrom::LeftChild : CameFrom::RightChild;
        node = parent;
    }
}

}  // namespace

void appendNodeLine(std::string& reportText, const WalkNode* node, TreeKind kind)
{
    if (!isStringKind(kind)) {
        // "%d" by hand: parsing the formatter's pattern for every node would be
        // a large share of listing a large tree.
        char line[1 + 11];  // the line feed, a sign and ten digits
        line[0] = '\n';
        const std::to_chars_result written = std::to_chars(line + 1, line + sizeof line, node->value);
        reportText.append(line, written.ptr);
        return;
    }
    reportText.push_back('\n');
    if (node->text != nullptr) reportText.append(node->text, std::strlen(node->text));
}

void listPreorder(const WalkNode* root, TreeKind kind, std::string& reportText)
{
    listByRule(root, kind, reportText, "Preorder",
                [](const WalkNode*, CameFrom cameFrom) { return cameFrom == CameFrom::Parent; });
}

void listInorder(const WalkNode* root, TreeKind kind, std::string& reportText)
{
    listByRule(root, kind, reportText, "Inorder", [](const WalkNode* node, CameFrom cameFrom) {
        return cameFrom == CameFrom::LeftChild || (cameFrom == CameFrom::Parent && node->leftChild == nullptr);
    });
}

void listPostorder(const WalkNode* root, TreeKind kind, std::string& reportText)
{
    listByRule(root, kind, reportText, "Postorder", [](const WalkNode* node, CameFrom cameFrom) {
        return cameFrom == CameFrom::RightChild ||
               (node->rightChild == nullptr && (node->leftChild == nullptr || cameFrom == CameFrom::LeftChild));
    });
}
