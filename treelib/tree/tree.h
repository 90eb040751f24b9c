#pragma once
// A tree that owns its nodes, its texts and its kind. Everything goes back
// when the tree goes out of scope, on every path, in one piece.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree_kind.h"
#include "treelib/tree/tree_storage.h"

namespace trees {

// What the shape code of a loaded tree says about it, counted as it was read.
struct ShapeCounts {
    std::uint64_t nodes = 0;
    std::uint64_t leaves = 0;
    std::uint64_t leftChildren = 0;
    std::uint64_t rightChildren = 0;
};

template <NodeRecord Record>
class Tree {
public:
    Tree() = default;
    explicit Tree(TreeKind kind) : kind_(kind) {}
    Tree(Tree&& other) noexcept
        : storage_(std::move(other.storage_)),
          root_(std::exchange(other.root_, nullptr)),
          kind_(other.kind_),
          counts_(std::exchange(other.counts_, std::nullopt)),
          nodes_(std::exchange(other.nodes_, {})),
          textsReadAhead_(std::exchange(other.textsReadAhead_, false))
    {
    }
    Tree& operator=(Tree&& other) noexcept
    {
        storage_ = std::move(other.storage_);
        root_ = std::exchange(other.root_, nullptr);
        kind_ = other.kind_;
        counts_ = std::exchange(other.counts_, std::nullopt);
        nodes_ = std::exchange(other.nodes_, {});
        textsReadAhead_ = std::exchange(other.textsReadAhead_, false);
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

    // Room for `count` records one after another, none of them made yet:
    // the caller makes each (placement new) before it is used.
    Record* newNodeRoom(std::size_t count)
    {
        if (count > SIZE_MAX / sizeof(Record)) throw std::bad_alloc();
        return static_cast<Record*>(storage_.allocate(count * sizeof(Record), alignof(Record)));
    }

    // Makes `node`, a node of this tree, its root.
    void setRoot(Record* node) { root_ = node; }

    // A tree read in one piece keeps its nodes in the order they were made,
    // which is preorder, root first, and its shape's counts. Both go as soon
    // as the tree may have changed shape: whoever changes it says so.
    void keepShape(std::span<Record> preorder, const ShapeCounts& counts)
    {
        nodes_ = preorder;
        counts_ = counts;
    }
    void forgetShape()
    {
        nodes_ = {};
        counts_.reset();
    }
    // Every node in preorder, or empty when the tree was not read in one piece.
    std::span<Record> nodesInPreorder() const { return nodes_; }
    const std::optional<ShapeCounts>& shapeCounts() const { return counts_; }

    // Room for a text of `length` characters and its terminator, which the
    // caller writes. A text made here may have no readable byte after it.
    char* newText(std::size_t length)
    {
        textsReadAhead_ = false;
        return static_cast<char*>(storage_.allocate(length + 1, 1));
    }

    // Whether TEXT_READ_AHEAD bytes may be read from the start of every text
    // (beyond its terminator they hold anything): a reader that places its
    // texts so says so once they are all made; the next text made here
    // ends it.
    static constexpr std::size_t TEXT_READ_AHEAD = 16;
    void textsMayBeReadAhead() { textsReadAhead_ = true; }
    bool textsReadAhead() const { return textsReadAhead_; }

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
        textsReadAhead_ = false;
        forgetShape();
    }

private:
    NodeStorage storage_;
    Record* root_ = nullptr;
    TreeKind kind_ = 0;
    std::optional<ShapeCounts> counts_;
    std::span<Record> nodes_;
    bool textsReadAhead_ = false;
};

}  // namespace trees
