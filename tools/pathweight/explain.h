#pragma once
// PathWeight's answer on its tree: the heaviest and the lightest path from
// the root to a leaf, each node on them with the running sum of the path.

#include "treelib/explain/answer.h"

namespace trees::pathweight {

explain::Explainer explainer();

}  // namespace trees::pathweight
