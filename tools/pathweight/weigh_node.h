#pragma once
// PathWeight's node: the shared fields, the marks of the walk and a link back
// to the parent. The loader leaves both as created; linkParents fills them.

#include <cstdint>

#include "binary_node.h"

inline constexpr std::uint32_t LEFT_DONE = 1;   // the walk has gone down to the left child
inline constexpr std::uint32_t RIGHT_DONE = 2;  // the walk has gone down to the right child

struct WeighNode : NodeFields<WeighNode> {
    std::uint32_t visitMarks = 0;
    WeighNode* parent = nullptr;  // not owned; null at the root
};
