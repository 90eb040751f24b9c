// Programs extend the node record; the loader builds every node as the
// program's record and carries out the duties the record asks for.

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "treelib/treefile/tree_file.h"

namespace {

using namespace trees;
using namespace trees::testing;

// Asks for a parent link the moment a node is created.
struct LinkedNode : NodeFields<LinkedNode> {
    LinkedNode* parent = reinterpret_cast<LinkedNode*>(&parent);  // anything but a real parent
    void onCreated(LinkedNode* p) { parent = p; }
};

// Asks for a mark cleared the moment the node is created; reading the
// records must leave it so.
struct MarkedNode : NodeFields<MarkedNode> {
    unsigned char placed = 9;
    void onCreated(MarkedNode*) { placed = 0; }
};

// Fields of its own that the loader must leave as created.
struct OwnFieldsNode : NodeFields<OwnFieldsNode> {
    OwnFieldsNode* parent;
    std::uint32_t visitMarks;
};

const std::string FILE_TEXT = "KX-3150-t1277LRFFRF#00000001000000020000000300000004";

template <class Record>
std::vector<Record*> preorder(Record* root)
{
    std::vector<Record*> nodes;
    walkPreorder(root, [&](Record* node) { nodes.push_back(node); });
    return nodes;
}

TEST(RecordExtension, LoaderLinksEveryChildToItsParentAndTheRootToNull)
{
    ScratchDirectory scratch;
    const Tree<LinkedNode> tree = loadTreeText<LinkedNode>(FILE_TEXT);
    LinkedNode* root = tree.root();
    EXPECT_EQ(root->parent, nullptr);
    for (LinkedNode* node : preorder(root)) {
        if (node->leftChild != nullptr) {
            EXPECT_EQ(node->leftChild->parent, node);
        }
        if (node->rightChild != nullptr) {
            EXPECT_EQ(node->rightChild->parent, node);
        }
    }
    EXPECT_EQ(saveTreeText(tree, KIND_NUMBERS), FILE_TEXT);
}

TEST(RecordExtension, EveryNodeKeepsTheMarkClearedAtItsCreationAndGetsItsPayload)
{
    ScratchDirectory scratch;
    const Tree<MarkedNode> tree = loadTreeText<MarkedNode>(FILE_TEXT);
    std::vector<std::int32_t> seen;
    for (MarkedNode* node : preorder(tree.root())) {
        EXPECT_EQ(node->placed, 0);
        seen.push_back(node->value);
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(RecordExtension, FieldsWithoutLoaderDutiesStayAsCreated)
{
    ScratchDirectory scratch;
    const Tree<OwnFieldsNode> tree = loadTreeText<OwnFieldsNode>(FILE_TEXT);
    for (OwnFieldsNode* node : preorder(tree.root())) {
        EXPECT_EQ(node->parent, nullptr);
        EXPECT_EQ(node->visitMarks, 0u);
    }
}

}  // namespace
