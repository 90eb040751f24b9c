#pragma once
// The node record shared by every program, and the hooks through which a
// program's own record extends it.

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace trees {

// The four shared fields. A program's record derives from NodeFields<itself>,
// so its own fields follow these and the links point at the full record.
template <class Record>
struct NodeFields {
    std::int32_t value = 0;  // the number; in a string tree the length of text
    char* text = nullptr;    // text of a string tree (owned by the tree), null in a number tree
    Record* leftChild = nullptr;
    Record* rightChild = nullptr;
};

// The record of every program that needs no extra field.
struct BinaryNode : NodeFields<BinaryNode> {};

// A record may ask the loader for one duty:
//   void onCreated(Record* parent)  right after the node exists (parent null at the root)
// A tree gives its storage back in one piece, so a record holds nothing that
// needs a destructor.
template <class Record>
concept NodeRecord = std::derived_from<Record, NodeFields<Record>> && std::is_trivially_destructible_v<Record>;

// A record, or a record seen through a const pointer.
template <class Node>
concept TreeNode = NodeRecord<std::remove_const_t<Node>>;

template <class Record>
concept WantsCreatedHook = requires(Record& node, Record* parent) { node.onCreated(parent); };

}  // namespace trees
