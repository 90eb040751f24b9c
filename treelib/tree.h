#pragma once
// A tree that owns its nodes, its texts and its kind. Everything goes back
// when the tree goes out of scope, on every path, in one piece.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#include "treelib/binary_node.h"
#include "treelib/tree_kind.h"
#include "treelib/tree_storage.h"

namespace trees {

template <NodeRecord Record>
class Tree {
public:
    Tree() = default;
    explicit Tree(TreeKind kind) : kind_(kind) {}
    Tree(Tree&& other) noexcept
        : storage_(std::move(other.storage_)), root_(std::exchange(other.root_, nullptr)), kind_(other.kind_)
    {
    }
    Tree& operator=(Tree&& other) noexcept
    {
        storage_ = std::move(other.storage_);
        root_ = std::exchange(other.root_, nullptr);
        kind_ = other.kind_;
        return *this;
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree() = default;  // the storage goes, and every node and text with it

    Record* root() const { return root_; }
    bool empty() const { return root_ == nullptr; }
    TreeKind kind() const { return kind_; }
    void setKind(TreeKind kind) { kind_ = kind; }

    // A new node of this tree, not yet linked anywhere. A record that asks
    // for it hears of its parent (null for a root) the moment it exists.
    Record* newNode(Record* parent = nullptr)
    {
        Record* node = ::new (storage_.allocate(sizeof(Record), alignof(Record))) Record();
        if constexpr (WantsCreatedHook<Record>) node->onCreated(parent);
        return node;
    }

    // Makes `node`, a node of this tree, its root.
    void setRoot(Record* node) { root_ = node; }

    // Room for a text of `length` characters and its terminator, which the
    // caller writes.
    char* newText(std::size_t length) { return static_cast<char*>(storage_.allocate(length + 1, 1)); }

    // A copy of `text`, terminated, owned by this tree.
    char* copyText(std::string_view text)
    {
        char* copy = newText(text.size());
        if (!text.empty()) std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        return copy;
    }

    const NodeStorage& storage() const { return storage_; }

    // Gives back every node and text; the tree is empty afterwards.
    void release() noexcept
    {
        storage_.releaseAll();
        root_ = nullptr;
    }

private:
    NodeStorage storage_;
    Record* root_ = nullptr;
    TreeKind kind_ = 0;
};

}  // namespace trees
