#pragma once
// TreeSort's answer on its tree: the tree before and after, each node with
// its place in inorder, the nodes whose payload moved marked.

#include "treelib/explain/answer.h"

namespace trees::treesort {

explain::Explainer explainer();

}  // namespace trees::treesort
