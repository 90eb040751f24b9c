#pragma once
// TreeWalk's node: the shared fields and a link back to the parent, which the
// loader sets as each node is created, so that the walks need no stack.

#include "binary_node.h"

struct WalkNode : NodeFields<WalkNode> {
    WalkNode* parent = nullptr;  // not owned; null at the root
    void onCreated(WalkNode* p) { parent = p; }
};
