#include "tools/treeshow/tree_loading.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "treelib/check/tree_check.h"
#include "treelib/treefile/block_reader.h"
#include "treelib/treefile/file_bytes.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace trees::treeshow {

namespace {

// The tree the strict reading says the programs read: the shape codes open
// and close nodes below the root, and the payloads come in preorder, the
// order in which the nodes were made.
class TreeBuilder final : public ReadingObserver {
public:
    explicit TreeBuilder(Tree<BinaryNode>& tree) : tree_(tree)
    {
        BinaryNode* root = tree_.newNode(nullptr);
        tree_.setRoot(root);
        at_ = root;
        next_ = root;
    }

    void kind(TreeKind kind) override
    {
        tree_.setKind(kind);
        strings_ = isStringKind(kind);
    }

    void shape(char code) override
    {
        if (code == 'F') {
            at_ = open_.back();
            open_.pop_back();
            return;
        }
        BinaryNode* child = tree_.newNode(at_);
        (code == 'L' ? at_->leftChild : at_->rightChild) = child;
        open_.push_back(at_);
        at_ = child;
    }

    void payload(std::int32_t value, std::string_view text) override
    {
        BinaryNode* node = next_;
        // The next node in preorder: the left child, else the right one, else
        // the right child that waits below the nearest node above.
        if (node->leftChild != nullptr) {
            if (node->rightChild != nullptr) waiting_.push_back(node->rightChild);
            next_ = node->leftChild;
        } else if (node->rightChild != nullptr) {
            next_ = node->rightChild;
        } else if (!waiting_.empty()) {
            next_ = waiting_.back();
            waiting_.pop_back();
        }
        node->value = value;
        node->text = strings_ ? tree_.copyText(text) : nullptr;
    }

private:
    Tree<BinaryNode>& tree_;
    bool strings_ = false;
    BinaryNode* at_ = nullptr;            // the node whose shape code is being read
    std::vector<BinaryNode*> open_;       // the nodes above it
    BinaryNode* next_ = nullptr;          // the node the next payload is for
    std::vector<BinaryNode*> waiting_;    // right children whose payloads come later
};

}  // namespace

ShownTree readShownTree(std::FILE* stream)
{
    {
        StreamBytes bytes(stream);
        if (bytes.usable()) {
            if (std::optional<Tree<BinaryNode>> tree = loadTreeByBlocks<BinaryNode>(bytes, BlockRule::WellFormedOnly))
                return {std::move(*tree), 0, false};
        }
    }  // the stream stands at the start again
#ifdef _WIN32
    // The strict reading takes the file's bytes and does what text mode does itself.
    _setmode(_fileno(stream), _O_BINARY);
#endif
    ShownTree shown;
    TreeBuilder builder(shown.tree);
    CheckOptions options;
    options.observer = &builder;
    errno = 0;
    const CheckSummary summary = checkTreeFile(stream, options);
    shown.faults = summary.faults;
    shown.readFailed = summary.readFailed;
    return shown;
}

}  // namespace trees::treeshow
