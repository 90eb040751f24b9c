#pragma once
// TreeHeight's answer on its tree: each node with its value and the height
// that Tree2.tre gives it.

#include "treelib/explain/answer.h"

namespace trees::treeheight {

explain::Explainer explainer();

}  // namespace trees::treeheight
