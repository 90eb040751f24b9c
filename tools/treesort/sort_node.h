#pragma once
// TreeSort's node record: the shared fields and the mark of a finished
// inorder position.

#include <cstdint>

#include "binary_node.h"

struct SortNode : NodeFields<SortNode> {
    // 1 once the node's inorder position holds its final payload. Cleared by
    // the loader; only claimNextInorder sets it, and nothing clears it again.
    std::uint8_t placed = 0;
    void onCreated(SortNode*) { placed = 0; }
    void onPayloadRead() { placed = 0; }
};
